/*
 * Builds control names and field orders from the constexpr schema tables, reached through
 * SchemaOf. A control stem is the control kind's prefix, then the table's stem, then the field
 * name; the row number is left for the caller to append.
 */
#include "base/member_schema.h"

namespace kalvo::schema {

std::string ControlStem(const MemberSchema& table, const SchemaField& field) {
    std::string name(host::NamePrefix(field.kind));
    name += table.stem;
    name += field.name;
    return name;
}

// Returns the first match in field order. Has tests for any shared bit, so a combined role matches
// a field that holds either role.
const SchemaField* FieldWith(const MemberSchema& table, FieldRole role) {
    for (const SchemaField& field : table.fields) {
        if (Has(field.roles, role)) return &field;
    }
    return nullptr;
}

std::string ControlStemWith(TableIndex index, FieldRole role) {
    const MemberSchema& table = SchemaOf(index);
    const SchemaField* field = FieldWith(table, role);
    // A table without the role gives "", e.g. a round bar asked for Key.
    return field == nullptr ? std::string() : ControlStem(table, *field);
}

std::string ListStem(TableIndex table, std::string_view field) {
    // Always the combo-box prefix; the field name is not checked against the schema.
    std::string name(host::NamePrefix(host::ControlKind::ComboBox));
    name += SchemaOf(table).stem;
    name += field;
    return name;
}

std::vector<std::string> ControlStems(TableIndex index) {
    const MemberSchema& table = SchemaOf(index);
    std::vector<std::string> stems;
    for (const SchemaField& field : table.fields) stems.push_back(ControlStem(table, field));
    return stems;
}

std::vector<std::string_view> ClearOrder(TableIndex index) {
    const MemberSchema& table = SchemaOf(index);
    // An explicit clear order wins: IRol blanks SST straight after Sec.
    if (!table.clearOrder.empty()) return {table.clearOrder.begin(), table.clearOrder.end()};
    std::vector<std::string_view> order;
    for (const SchemaField& field : table.fields) {
        if (!Has(field.roles, FieldRole::Profile)) order.push_back(field.name);
    }
    return order;
}

std::vector<std::string_view> WriteBackOrder(TableIndex index) {
    // Any one of these roles excludes a field: for kRolledProfile this leaves Pro, UniWei, Len,
    // Num, Ext.
    constexpr FieldRole kNotWritten = FieldRole::Key | FieldRole::Weight | FieldRole::Sst | FieldRole::Remark;
    std::vector<std::string_view> order;
    for (const SchemaField& field : SchemaOf(index).fields) {
        if (!Has(field.roles, kNotWritten)) order.push_back(field.name);
    }
    return order;
}

}  // namespace kalvo::schema
