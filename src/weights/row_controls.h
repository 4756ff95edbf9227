// The controls of one table row, taken by field from the loaded form: prefix
// of the field's kind + stem + field + row. A row routine binds its whole row
// first and, but for the rolled rows (which skip a missing box), touches
// nothing when one control is missing, so a stale binding can never write
// into another row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/member_schema.h"
#include "base/table_index.h"
#include "host/form_design.h"
#include "runtime/variant.h"

namespace kalvo::host {
class Control;
class Form;
}  // namespace kalvo::host

namespace kalvo {

// One field of a table as a row binds it: its control kind and its name.
struct RowField {
    host::ControlKind kind;
    std::string_view field;
};

// A table's fields in order, viewed from any contiguous list whose elements
// carry .kind and .field (a form's own field list, a table description, or
// RowField), so the kind always comes from where the table is described.
// The list must outlive the view (a constexpr table does).
class RowFields {
public:
    constexpr RowFields() = default;
    template <class List>
    requires requires(const List& list) {
        std::data(list)->kind;
        std::data(list)->field;
        std::size(list);
    }
    constexpr RowFields(const List& list)  // implicit, like a span
        : data_(std::data(list)), size_(std::size(list)), at_(&At<std::remove_cvref_t<decltype(*std::data(list))>>) {}
    // A temporary list would leave the view dangling.
    template <class List>
    requires(!std::is_lvalue_reference_v<List>) RowFields(List&&)
    = delete;

    constexpr size_t size() const { return size_; }
    RowField operator[](size_t i) const { return at_(data_, i); }

private:
    template <class Field>
    static RowField At(const void* data, size_t i) {
        const Field& f = static_cast<const Field*>(data)[i];
        return {f.kind, f.field};
    }

    const void* data_ = nullptr;
    size_t size_ = 0;
    RowField (*at_)(const void*, size_t) = nullptr;
};

// A table's fields as its schema lists them, as a constexpr list RowFields can view.
template <TableIndex Index>
inline constexpr auto kSchemaRowFields = [] {
    constexpr std::span<const schema::SchemaField> fields = schema::SchemaOf(Index).fields;
    std::array<RowField, fields.size()> out{};
    for (size_t i = 0; i < fields.size(); ++i) out[i] = {fields[i].kind, fields[i].name};
    return out;
}();

// The controls of one row. A row routine binds it as a TableRow, which
// names fields only as its tables have them.
class RowControls {
public:
    bool Complete() const { return complete_; }
    // The row's controls in field order.
    const std::vector<std::pair<std::string_view, host::Control*>>& All() const { return controls_; }
    // Each control's Value becomes "", in field order, one skipped step each.
    void Empty() const;

protected:
    // Takes every field's control of the row; Complete() says whether all were found.
    RowControls(host::Form& form, std::string_view stem, RowFields fields, int16_t row);

    // The control of a field; nullptr when the row has no such field or the
    // form lacks its control.
    host::Control* Find(std::string_view field) const;
    host::Control& At(std::string_view field) const;
    void WriteTo(std::string_view field, const rt::Variant& value) const;
    void DisableAt(std::string_view field) const;

    // Writes the number used back into a number field the same way, but a
    // box holding a text that is no number only because of a comma keeps it.
    void WriteNumberTo(std::string_view field, double number) const;
    bool complete_ = true;

private:
    std::vector<std::pair<std::string_view, host::Control*>> controls_;
};

// A row of one of the tables Tables: its fields are named by
// schema::FieldOf<Tables>, so a name the bound tables lack does not compile
// ("Num" in a sag-rod row). A table outside the set binds incomplete.
template <schema::TableSet Tables>
class TableRow : public RowControls {
public:
    using Field = schema::FieldOf<Tables>;
    using OptionalField = schema::OptionalFieldOf<Tables>;

    // The controls of the table's row, by its schema's stem.
    TableRow(host::Form& form, TableIndex table, RowFields fields, int16_t row)
        : RowControls(form, schema::SchemaOf(table).stem, fields, row) {
        if (!Tables.Holds(table)) complete_ = false;
    }

    // The control of a field; nullptr when the bound table has no such field
    // or the form lacks its control.
    host::Control* Get(OptionalField field) const { return Find(field.view()); }
    // The control of a field; raises 9 when the form lacks it, as the
    // form's own collection does.
    host::Control& operator[](Field field) const { return At(field.view()); }
    // Sets the field's Value (the failing step skipped); nothing when absent.
    void Write(OptionalField field, const rt::Variant& value) const { WriteTo(field.view(), value); }
    // Writes the number used back the same way, but a box holding a text
    // that is no number only because of a comma keeps it.
    void WriteNumber(OptionalField field, double number) const { WriteNumberTo(field.view(), number); }
    // The box is disabled (the failing step skipped); nothing when absent.
    void Disable(OptionalField field) const { DisableAt(field.view()); }
};

// A row of one table.
template <TableIndex Index>
using RowOf = TableRow<schema::TableSet{Index}>;

// True when the row lies inside the table.
bool RowInTable(TableIndex table, int16_t row);

// True when one of the row's weight inputs holds a text that is no number
// only because of a comma, so the row shows no weight: the fields its schema
// reads as numbers (but the weight, unit weight and SST) and a catalogue key
// read as text. The staircase's texts (its ID and lists) are names, not
// numbers.
bool RowHoldsCommaText(host::Form& form, TableIndex table, int16_t row);

// The key test of the round-bar, tapered and sag-rod rows: the trimmed text
// is empty or its leading number is 0, but a text that is no number only
// because of a comma does not blank the row. A test that fails (an
// overflowing number) counts as met, so the row is blanked.
bool BlankByLeadingNumber(const host::Control& key);
// The key test of the catalogue rows: the trimmed text is "" or "0".
bool BlankByText(const host::Control& key);

}  // namespace kalvo
