/*
 * Binds a table row's controls by name and writes through them, each write its own rt::Step; also
 * tests whether a row's weight inputs hold comma-blocked number text and whether a key box blanks
 * its row.
 */
#include "weights/row_controls.h"

#include <string>

#include "host/form_design.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/strings.h"
#include "weights/weight_support.h"

namespace kalvo {

RowControls::RowControls(host::Form& form, std::string_view stem, RowFields fields, int16_t row) {
    const std::string suffix = std::to_string(row);
    controls_.reserve(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const RowField f = fields[i];
        std::string name(host::NamePrefix(f.kind));
        // The name joins the kind's prefix, the stem, the field and the row, so stem "Tee", field
        // "Len", row 15 ends in "TeeLen15".
        name.append(stem).append(f.field).append(suffix);
        host::Control* control = nullptr;
        // A missing control is kept as nullptr so field order is unchanged, and marks the row
        // incomplete.
        if (!rt::Step([&] { control = &form.Controls(name); })) complete_ = false;
        controls_.emplace_back(f.field, control);
    }
}

host::Control* RowControls::Find(std::string_view field) const {
    for (const auto& [name, control] : controls_) {
        if (name == field) return control;
    }
    return nullptr;
}

host::Control& RowControls::At(std::string_view field) const {
    host::Control* control = Find(field);
    if (control == nullptr) throw rt::Error(rt::errSubscript);
    return *control;
}

void RowControls::Empty() const {
    for (const auto& entry : controls_) {
        host::Control* control = entry.second;
        if (control != nullptr) rt::Step([&] { control->SetValue(std::string()); });
    }
}

void RowControls::WriteTo(std::string_view field, const rt::Variant& value) const {
    if (host::Control* control = Find(field)) rt::Step([&] { control->SetValue(value); });
}

void RowControls::WriteNumberTo(std::string_view field, double number) const {
    host::Control* control = Find(field);
    if (control != nullptr && !HoldsCommaText(*control)) rt::Step([&] { control->SetValue(number); });
}

void RowControls::DisableAt(std::string_view field) const {
    if (host::Control* control = Find(field)) rt::Step([&] { control->SetEnabled(false); });
}

// Row 0 and rows past the table's count lie outside.
bool RowInTable(TableIndex table, int16_t row) { return row >= 1 && row <= RowCountOf(table); }

namespace {

// Weight, unit weight and SST never count; a field read as a number does, and a field read as text
// only when it is the key.
bool IsWeightInput(const schema::SchemaField& field) {
    using schema::FieldRole;
    if (schema::Has(field.roles, FieldRole::Weight) || schema::Has(field.roles, FieldRole::UnitWeight) ||
        schema::Has(field.roles, FieldRole::Sst)) {
        return false;
    }
    switch (field.read) {
    case schema::FieldRead::Number:
    case schema::FieldRead::Integer:
    case schema::FieldRead::Long:
    case schema::FieldRead::NumberOrBlank:
    case schema::FieldRead::LongOrBlank: return true;
    case schema::FieldRead::Text: return schema::Has(field.roles, FieldRole::Key);
    case schema::FieldRead::TextOrBlank:
    case schema::FieldRead::None: break;
    }
    return false;
}

}  // namespace

bool RowHoldsCommaText(host::Form& form, TableIndex table, int16_t row) {
    const schema::MemberSchema& schema = schema::SchemaOf(table);
    const std::string suffix = std::to_string(row);
    for (const schema::SchemaField& field : schema.fields) {
        if (IsWeightInput(field) && HoldsCommaText(form, schema::ControlStem(schema, field) + suffix)) return true;
    }
    return false;
}

// Example: "0.50" reads 0.5 and keeps the row; "" or "0" reads as blank; a text that fails only on
// a comma is checked first and keeps the row.
bool BlankByLeadingNumber(const host::Control& key) {
    return rt::TestOrMet([&] {
        const std::string text = key.Text();
        if (rt::IsNumberButForComma(text)) return false;
        const bool empty = rt::Trim(text).empty();
        const bool zero = rt::Val(text) == 0.0;
        return empty || zero;
    });
}

bool BlankByText(const host::Control& key) {
    return rt::TestOrMet([&] { return rt::IsZeroOrEmpty(rt::Trim(key.Text())); });
}

}  // namespace kalvo
