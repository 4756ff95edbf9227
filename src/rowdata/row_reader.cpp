/*
 * Reads the member tables' rows and form-wide inputs from form controls into caller outputs. A
 * TableReaders object is built once from the member schemas and holds each table's ordered reader
 * fields. ReadTableRow pairs a table's fields with its form's name. ReadRowFields adds the row
 * number to each control stem, and ReadFormFields uses the bare stem. ReadFields then checks that
 * the outputs match the fields, switches screen updating off and finds the form. Each field is
 * then read in order: a blank check first, then the conversion.
 */
#include "rowdata/row_reader.h"

#include <array>
#include <deque>
#include <stdexcept>
#include <vector>

#include "base/form_registry.h"
#include "base/library.h"
#include "base/member_schema.h"
#include "base/screen_updating.h"
#include "host/application.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/error.h"

namespace kalvo {

namespace {

// Stores the field's blank value (its text for a String, else 0).
void StoreBlank(const ReaderField& field, const Output& out) {
    // A String output gets the field's blank text; any other type is value-initialised, giving 0
    // or false.
    std::visit(
        [&](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, std::string>) {
                *target = field.blank;
            } else {
                *target = T{};
            }
        },
        out);
}

// Converts the control's property into the output; raises when it does not convert.
void StoreConverted(const ReaderField& field, host::Control& control, const Output& out) {
    // A field read via Text converts the control's text; any other field converts its Value.
    const rt::Variant raw = field.via == Via::Text ? rt::Variant(control.Text()) : control.Value();
    switch (field.as) {
    // A string read via Text takes the text as it is and skips CStr.
    case As::S: *std::get<std::string*>(out) = field.via == Via::Text ? control.Text() : rt::CStr(raw); break;
    case As::D: *std::get<double*>(out) = rt::CDbl(raw); break;
    case As::I: *std::get<int16_t*>(out) = rt::CInt(raw); break;
    case As::L: *std::get<int32_t*>(out) = rt::CLng(raw); break;
    case As::B: *std::get<bool*>(out) = rt::CBool(raw); break;
    }
}

// A null form raises errObjectNotSet inside the first step, and a failed lookup leaves control
// null.
void ReadOne(host::Form* form, const std::string& name, const ReaderField& field, const Output& out) {
    host::Control* control = nullptr;
    rt::Step([&] {
        if (form == nullptr) throw rt::Error(rt::errObjectNotSet);
        control = &form->Controls(name);
    });
    // Only fields that carry a blank value test for empty text; an empty box stores the blank and
    // skips conversion.
    if (field.blank != nullptr) {
        const bool blank = rt::TestOrMet([&] {
            if (control == nullptr) throw rt::Error(rt::errObjectNotSet);
            return control->Text().empty();
        });
        if (blank) {
            StoreBlank(field, out);
            return;
        }
    }
    // Without a control nothing is converted, so the output keeps the caller's value.
    if (control == nullptr) return;
    rt::Step([&] { StoreConverted(field, *control, out); });
}

void ReadFields(Library& lib, const ReaderDecl& reader, const std::string& suffix,
                std::initializer_list<Output> outputs) {
    // Outputs pair with fields by position, so a count mismatch throws before screen updating is
    // touched or any control is read.
    if (outputs.size() != reader.fields.size()) throw std::logic_error("reader outputs do not match its fields");
    LeaveScreenUpdatingOff(lib);
    host::Form* form = nullptr;
    rt::Step([&] { form = FindLoadedForm(lib, reader.form); });
    const Output* out = outputs.begin();
    for (const ReaderField& field : reader.fields) {
        // Each control is named by its stem plus the suffix, so stem "W" in row 12 reads control
        // "W12".
        ReadOne(form, std::string(field.control) + suffix, field, *out++);
    }
}

// A field marked None is never passed here, because the constructor skips it; this function throws
// logic_error for it.
ReaderField ReaderFieldOf(schema::FieldRead read, std::string_view control) {
    switch (read) {
    case schema::FieldRead::Text: return S(control);
    case schema::FieldRead::Number: return D(control);
    case schema::FieldRead::Integer: return I(control);
    case schema::FieldRead::Long: return L(control);
    case schema::FieldRead::TextOrBlank: return SBlank(control);
    case schema::FieldRead::NumberOrBlank: return DBlank(control);
    case schema::FieldRead::LongOrBlank: return LBlank(control);
    case schema::FieldRead::None: break;
    }
    throw std::logic_error("a field the readers do not read");
}

// The row readers of the 37 tables, built once from the schema.
struct TableReaders {
    // A deque keeps each earlier name at its address as more are added, so the control names the
    // fields were built from stay valid.
    std::deque<std::string> names;
    std::array<std::vector<ReaderField>, kTableCount> fields;

    TableReaders() {
        for (const schema::MemberSchema& table : schema::kMemberSchemas) {
            for (const schema::SchemaField& field : table.fields) {
                if (field.read == schema::FieldRead::None) continue;
                const std::string& name = names.emplace_back(schema::ControlStem(table, field));
                // Schema table indices start at 1, so table 1 fills slot 0.
                fields[static_cast<size_t>(table.index) - 1].push_back(ReaderFieldOf(field.read, name));
            }
        }
    }
};

}  // namespace

void ReadTableRow(Library& lib, TableIndex table, int16_t row, std::initializer_list<Output> outputs) {
    // Built on the first call only, and shared by every later call.
    static const TableReaders readers;
    const ReaderDecl reader{schema::SchemaOf(table).form, readers.fields[static_cast<size_t>(table) - 1]};
    ReadRowFields(lib, reader, row, outputs);
}

void ReadRowFields(Library& lib, const ReaderDecl& reader, int16_t row, std::initializer_list<Output> outputs) {
    // The row number becomes a decimal suffix, so row 7 appends "7".
    ReadFields(lib, reader, std::to_string(row), outputs);
}

void ReadFormFields(Library& lib, const ReaderDecl& reader, std::initializer_list<Output> outputs) {
    ReadFields(lib, reader, std::string(), outputs);
}

}  // namespace kalvo
