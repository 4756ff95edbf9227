// The schema of the 37 member tables: per table its form, its stem, its
// bill-of-quantities label and its fields in order, each with its control
// kind, its roles and how the bill's readers take it. Everything that names
// a table's controls (the form designs, the input store, the readers, the
// list fillers, the row routines' clear and write-back orders, the bill's
// prefixes) is derived from here, so a field is added or renamed in one
// place. Plain constexpr data: no routines, nothing above the host's
// control kinds.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/table_index.h"
#include "host/form_design.h"
#include "host/forms.h"

namespace kalvo::schema {

// What a field means to the routines that use it; a field may have several.
enum class FieldRole : uint16_t {
    None = 0,
    Key = 1 << 0,  // the catalogue key of the row
    UnitWeight = 1 << 1,
    Length = 1 << 2,
    Number = 1 << 3,
    Extra = 1 << 4,  // extra percentage
    Sst = 1 << 5,
    Weight = 1 << 6,
    Remark = 1 << 7,
    Size = 1 << 8,      // the size-wise list's size (tapered: the flange thickness)
    WebSize = 1 << 9,   // tapered: the web thickness
    Profile = 1 << 10,  // the profile list a section list follows
};
constexpr FieldRole operator|(FieldRole a, FieldRole b) {
    return static_cast<FieldRole>(static_cast<uint16_t>(a) | static_cast<uint16_t>(b));
}
constexpr bool Has(FieldRole roles, FieldRole role) {
    return (static_cast<uint16_t>(roles) & static_cast<uint16_t>(role)) != 0;
}

// How the bill of quantities' row readers take a field: not at all, its
// text, CDbl, CInt or CLng; "OrBlank" gives "" or 0 for an empty text.
enum class FieldRead : uint8_t { None, Text, Number, Integer, Long, TextOrBlank, NumberOrBlank, LongOrBlank };

struct SchemaField {
    host::ControlKind kind;  // list (ComboBox), text (TextBox) or tick (CheckBox)
    std::string_view name;   // "Len": the control of row r is prefix + stem + name + r
    FieldRole roles = FieldRole::None;
    FieldRead read = FieldRead::None;
    bool locked = false;  // Locked in the design besides the unit weight and weight
    double width = 0;     // 0: the design grid's width for the name
};

constexpr SchemaField List(std::string_view name, FieldRead read, FieldRole roles = FieldRole::None) {
    return {host::ControlKind::ComboBox, name, roles, read};
}
constexpr SchemaField Text(std::string_view name, FieldRead read, FieldRole roles = FieldRole::None) {
    return {host::ControlKind::TextBox, name, roles, read};
}
constexpr SchemaField Locked(SchemaField field) {
    field.locked = true;
    return field;
}
constexpr SchemaField Width(SchemaField field, double width) {
    field.width = width;
    return field;
}

struct MemberSchema {
    TableIndex index;
    std::string_view form;                // "fmIRol"
    std::string_view stem;                // "IRol"
    std::string_view label;               // its classification in the bill of quantities
    int16_t rows;                         // its input rows, the one source of every row count
    std::span<const SchemaField> fields;  // in design, store and reader order
    // The order a rolled row routine blanks the row in; empty: the fields in
    // order without the profile.
    std::span<const std::string_view> clearOrder = {};
    std::string_view sizeSuffix = {};  // appended to a size in the size-wise list
};

namespace fields {

// Short names for the tables below.
inline constexpr FieldRead kAsText = FieldRead::Text, kAsNumber = FieldRead::Number, kAsInteger = FieldRead::Integer,
                           kAsLong = FieldRead::Long, kAsTextOrBlank = FieldRead::TextOrBlank,
                           kAsNumberOrBlank = FieldRead::NumberOrBlank, kAsLongOrBlank = FieldRead::LongOrBlank;
inline constexpr FieldRole kKey = FieldRole::Key, kUnitWeight = FieldRole::UnitWeight, kLength = FieldRole::Length,
                           kNumber = FieldRole::Number, kExtra = FieldRole::Extra, kSize = FieldRole::Size,
                           kWebSize = FieldRole::WebSize, kProfile = FieldRole::Profile;

// The last three fields of every table.
constexpr SchemaField WeightField(FieldRead read) { return Text("Wei", read, FieldRole::Weight); }
constexpr SchemaField SstField(FieldRead read) { return List("SST", read, FieldRole::Sst); }
constexpr SchemaField RemarkField() { return Text("Rem", FieldRead::None, FieldRole::Remark); }

inline constexpr SchemaField kRolledProfile[] = {List("Pro", kAsText, kProfile),
                                                 List("Sec", kAsText, kKey | kSize),
                                                 Text("UniWei", kAsNumber, kUnitWeight),
                                                 Text("Len", kAsNumber, kLength),
                                                 Text("Num", kAsNumber, kNumber),
                                                 Text("Ext", kAsNumber, kExtra),
                                                 WeightField(kAsNumber),
                                                 SstField(kAsInteger),
                                                 RemarkField()};
inline constexpr SchemaField kRolledPlain[] = {List("Pro", kAsText, kProfile),
                                               List("Sec", kAsText, kKey | kSize),
                                               Text("UniWei", kAsNumber, kUnitWeight),
                                               Text("Len", kAsNumber, kLength),
                                               Text("Num", kAsNumber, kNumber),
                                               WeightField(kAsNumber),
                                               SstField(kAsInteger),
                                               RemarkField()};
inline constexpr SchemaField kRolledTyped[] = {List("Pro", kAsText, kProfile),
                                               List("Sec", kAsText, kKey | kSize),
                                               Text("UniWei", kAsNumber, kUnitWeight),
                                               List("Typ", kAsText),
                                               Text("Len", kAsNumber, kLength),
                                               Text("Num", kAsNumber, kNumber),
                                               WeightField(kAsNumber),
                                               SstField(kAsInteger),
                                               RemarkField()};
inline constexpr SchemaField kColdFormedTyped[] = {List("Sec", kAsText, kKey | kSize),
                                                   Text("UniWei", kAsNumber, kUnitWeight),
                                                   List("Typ", kAsText),
                                                   Text("Len", kAsNumber, kLength),
                                                   Text("Num", kAsNumber, kNumber),
                                                   WeightField(kAsNumber),
                                                   SstField(kAsInteger),
                                                   RemarkField()};
inline constexpr SchemaField kRoundBar[] = {Text("Dia", kAsNumber, kSize),
                                            Text("Len", kAsNumber, kLength),
                                            Text("Num", kAsNumber, kNumber),
                                            WeightField(kAsNumber),
                                            SstField(kAsInteger),
                                            RemarkField()};
inline constexpr SchemaField kTapered[] = {Text("FlaWid", kAsNumber),
                                           Text("FlaThi", kAsNumber, kSize),
                                           Text("WebDepSta", kAsNumber),
                                           Text("WebDepEnd", kAsNumber),
                                           Text("WebThi", kAsNumber, kWebSize),
                                           Text("Len", kAsNumber, kLength),
                                           Text("Num", kAsNumber, kNumber),
                                           Text("Ext", kAsNumber, kExtra),
                                           WeightField(kAsNumber),
                                           SstField(kAsInteger),
                                           RemarkField()};
// A plate's thickness column is narrower than a sheet's.
inline constexpr double kPlateThicknessWidth = 42;
inline constexpr SchemaField kPlate[] = {List("Sha", kAsText),
                                         Width(Text("Thi", kAsNumber, kSize), kPlateThicknessWidth),
                                         Text("Wid", kAsNumber),
                                         Text("Len", kAsNumber, kLength),
                                         Text("Dia", kAsNumber),
                                         Text("Are", kAsNumber),
                                         Text("Num", kAsNumber, kNumber),
                                         Text("Ext", kAsNumber, kExtra),
                                         WeightField(kAsNumber),
                                         SstField(kAsInteger),
                                         RemarkField()};
inline constexpr SchemaField kBolt[] = {List("Dia", kAsText, kKey | kSize),
                                        Text("UniWei", kAsNumber, kUnitWeight),
                                        Text("Num", kAsNumber, kNumber),
                                        WeightField(kAsNumber),
                                        SstField(kAsInteger),
                                        RemarkField()};
// Gratings and chequered plates, sheets and deck sheets: the area is
// computed, so it is locked like the weights.
constexpr std::array<SchemaField, 10> AreaFields(SchemaField key) {
    return {key,
            Text("UniWei", kAsNumber, kUnitWeight),
            Text("Len", kAsNumber, kLength),
            Text("Wid", kAsNumber),
            Locked(Text("Are", kAsNumber)),
            Text("Num", kAsNumber, kNumber),
            Text("Ext", kAsNumber, kExtra),
            WeightField(kAsNumber),
            SstField(kAsInteger),
            RemarkField()};
}
inline constexpr auto kGrating = AreaFields(List("Siz", kAsText, kKey | kSize));
inline constexpr auto kChequeredPlate = AreaFields(Width(List("Thi", kAsText, kKey | kSize), kPlateThicknessWidth));
inline constexpr auto kSheet = AreaFields(List("Thi", kAsText, kKey | kSize));
inline constexpr SchemaField kPurlin[] = {List("Sec", kAsText, kKey | kSize),
                                          Text("UniWei", kAsNumber, kUnitWeight),
                                          List("Mod", kAsText),
                                          Text("Len", kAsNumber, kLength),
                                          Text("Num", kAsNumber, kNumber),
                                          Text("Bay", kAsNumber),
                                          Text("Ext", kAsNumber, kExtra),
                                          WeightField(kAsNumber),
                                          SstField(kAsInteger),
                                          RemarkField()};
// Eave struts and trims: an item by length and number.
constexpr std::array<SchemaField, 7> ItemFields(SchemaField key) {
    return {key,
            Text("UniWei", kAsNumber, kUnitWeight),
            Text("Len", kAsNumber, kLength),
            Text("Num", kAsNumber, kNumber),
            WeightField(kAsNumber),
            SstField(kAsInteger),
            RemarkField()};
}
inline constexpr auto kEaveStrut = ItemFields(List("Sec", kAsText, kKey | kSize));
inline constexpr SchemaField kSagRod[] = {Text("Dia", kAsNumber, kSize), Text("Len", kAsNumber, kLength),
                                          List("LinPerBay", kAsNumber),  Text("Bay", kAsNumber),
                                          Text("PerLin", kAsNumber),     WeightField(kAsNumber),
                                          SstField(kAsInteger),          RemarkField()};
inline constexpr auto kTrim = ItemFields(List("Typ", kAsText, kKey | kSize));
inline constexpr SchemaField kHandrail[] = {Text("Len", kAsNumberOrBlank, kLength | kSize),
                                            List("BT", kAsText),
                                            Text("Ext", kAsNumberOrBlank, kExtra),
                                            WeightField(kAsNumberOrBlank),
                                            SstField(kAsInteger),
                                            RemarkField()};
inline constexpr SchemaField kCagedLadder[] = {Text("Hei", kAsNumberOrBlank, kLength | kSize),
                                               Text("Num", kAsNumberOrBlank, kNumber),
                                               Text("Ext", kAsNumberOrBlank, kExtra),
                                               WeightField(kAsNumberOrBlank),
                                               SstField(kAsInteger),
                                               RemarkField()};
inline constexpr SchemaField kStaircase[] = {List("ID", kAsTextOrBlank, kKey | kSize),
                                             List("FliID", kAsTextOrBlank),
                                             Text("A", kAsNumberOrBlank),
                                             Text("B", kAsNumberOrBlank),
                                             Text("C", kAsNumberOrBlank),
                                             Text("H", kAsNumberOrBlank),
                                             Text("RisNum", kAsLongOrBlank),
                                             List("FloTyp", kAsTextOrBlank),
                                             List("GraSiz", kAsTextOrBlank),
                                             List("CheThi", kAsTextOrBlank),
                                             Text("FliNum", kAsLongOrBlank, kNumber),
                                             Text("Ext", kAsNumberOrBlank, kExtra),
                                             WeightField(kAsNumberOrBlank),
                                             SstField(kAsLong),
                                             RemarkField()};

// Rolled rows that blank the SST (and the type) straight after the section.
inline constexpr std::string_view kRolledIClear[] = {"Sec", "SST", "UniWei", "Len", "Num", "Ext", "Wei", "Rem"};
inline constexpr std::string_view kHotRolledAngleClear[] = {"Sec", "Typ", "SST", "UniWei", "Len", "Num", "Wei", "Rem"};

}  // namespace fields

inline constexpr MemberSchema kMemberSchemas[kTableCount] = {
    {lngIdxBasPla, "fmBasPla", "BasPla", "Baseplate", 15, fields::kPlate, {}, "MM THK. PLATE"},
    {lngIdxAncBol, "fmAncBol", "AncBol", "Anchor Bolt", 10, fields::kBolt, {}, "MM DIA. ANCHOR ROD"},
    {lngIdxIRol, "fmIRol", "IRol", "I-Section (Rolled)", 30, fields::kRolledProfile, fields::kRolledIClear},
    {lngIdxICol, "fmTapICol", "ICol", "I-Column (Tapered)", 15, fields::kTapered, {}, "MM THK. PLATE"},
    {lngIdxIRaf, "fmTapIBea", "IRaf", "I-Beam (Tapered)", 20, fields::kTapered, {}, "MM THK. PLATE"},
    {lngIdxTee, "fmTRol", "Tee", "T-Rolled", 15, fields::kRolledPlain},
    {lngIdxAngEquAngHR, "fmAngHR", "AngEquAngHR", "Equal Angle (HR)", 15, fields::kRolledTyped,
     fields::kHotRolledAngleClear},
    {lngIdxAngUneAngHR, "fmAngHR", "AngUneAngHR", "Unequal Angle (HR)", 10, fields::kRolledTyped,
     fields::kHotRolledAngleClear},
    {lngIdxAngEquAngCF, "fmAngCF", "AngEquAngCF", "L-Rolled (CF)", 10, fields::kColdFormedTyped},
    {lngIdxCSecChaHR, "fmCRol", "CSecChaHR", "Channel (HR)", 10, fields::kRolledTyped},
    {lngIdxCSecChaCF, "fmCRol", "CSecChaCF", "Channel (CF)", 5, fields::kColdFormedTyped},
    {lngIdxTubSecSHS, "fmTubSec", "TubSecSHS", "Square Hollow Section", 15, fields::kRolledPlain},
    {lngIdxTubSecRHS, "fmTubSec", "TubSecRHS", "Rectangular Hollow Section", 15, fields::kRolledPlain},
    {lngIdxCirSecRod, "fmCirSec", "CirSecRod", "Circular Rod", 5, fields::kRoundBar, {}, "MM DIA. ROD"},
    {lngIdxCirSecCHS, "fmCirSec", "CirSecCHS", "Circular Hollow Section", 15, fields::kRolledPlain},
    {lngIdxHanRai, "fmHanRai", "HanRai", "Handrailing", 15, fields::kHandrail, {}, "M SEGMENT"},
    {lngIdxCagLad, "fmCagLad", "CagLad", "Caged Ladders", 15, fields::kCagedLadder, {}, "M HEIGHT"},
    {lngIdxStaCas, "fmStaCas", "StaCas", "Staircase", 20, fields::kStaircase, {}, " (ALL FLIGHTS)"},
    {lngIdxConPla, "fmCon", "ConPla", "Connection Plate", 30, fields::kPlate, {}, "MM THK. PLATE"},
    {lngIdxConBol, "fmCon", "ConBol", "Connection Bolt", 30, fields::kBolt, {}, "MM DIA. BOLT"},
    {lngIdxPur, "fmPur", "Pur", "Z-Purlin", 10, fields::kPurlin, {}, " (MM)"},
    {lngIdxGir, "fmGir", "Gir", "Z-Girt", 10, fields::kPurlin, {}, " (MM)"},
    {lngIdxEavStr, "fmEavStr", "EavStr", "Eave Strut", 10, fields::kEaveStrut, {}, " (MM)"},
    {lngIdxSagRod, "fmSagRod", "SagRod", "Sag Rod", 10, fields::kSagRod, {}, "MM DIA. ROD"},
    {lngIdxTriEavGut, "fmTriAndFla", "TriEavGut", "Eave Gutter", 3, fields::kTrim, {}, "MM THK. SHEET"},
    {lngIdxTriValGut, "fmTriAndFla", "TriValGut", "Valley Gutter", 3, fields::kTrim, {}, "MM THK. SHEET"},
    {lngIdxTriEavTri, "fmTriAndFla", "TriEavTri", "Eave Trim", 3, fields::kTrim, {}, "MM THK. SHEET"},
    {lngIdxTriRakTri, "fmTriAndFla", "TriRakTri", "Gable Trim", 3, fields::kTrim, {}, "MM THK. SHEET"},
    {lngIdxTriRidCap, "fmTriAndFla", "TriRidCap", "Ridge Cap", 3, fields::kTrim, {}, "MM THK. SHEET"},
    {lngIdxTriPeaPan, "fmTriAndFla", "TriPeaPan", "Peak Cap", 3, fields::kTrim, {}, "MM THK. SHEET"},
    {lngIdxTriMasTri, "fmTriAndFla", "TriMasTri", "Masonry Trim", 3, fields::kTrim, {}, "MM THK. SHEET"},
    {lngIdxTriDow, "fmTriAndFla", "TriDow", "Downspout", 3, fields::kTrim, {}, " (MM)"},
    {lngIdxSheRoo, "fmShe", "SheRoo", "Roof Sheet", 10, fields::kSheet, {}, "MM THK. SHEET"},
    {lngIdxSheSid, "fmShe", "SheSid", "Side Sheet", 10, fields::kSheet, {}, "MM THK. SHEET"},
    {lngIdxDecShe, "fmDecShe", "DecShe", "Deck Sheet", 10, fields::kSheet, {}, "MM THK. SHEET"},
    {lngIdxGra, "fmGra", "Gra", "Grating", 15, fields::kGrating, {}, " BAR SIZE (INCH)"},
    {lngIdxChePla, "fmChePla", "ChePla", "Chequered Plate", 15, fields::kChequeredPlate, {}, "MM THK. CHQD. PLATE"},
};

// SchemaOf indexes the table by position: row i must be table i + 1.
constexpr bool InIndexOrder(std::span<const MemberSchema> schemas) {
    for (size_t i = 0; i < schemas.size(); ++i) {
        if (static_cast<size_t>(schemas[i].index) != i + 1) return false;
    }
    return true;
}
static_assert(InIndexOrder(kMemberSchemas), "kMemberSchemas must list the tables in index order");

// The tables one row routine binds (the sag rods alone; the base and
// connection plates), as a value a template can be keyed on.
struct TableSet {
    uint64_t bits = 0;

    constexpr TableSet(std::initializer_list<TableIndex> tables) {
        for (const TableIndex table : tables) bits |= uint64_t{1} << static_cast<unsigned>(table);
    }
    constexpr bool Holds(TableIndex table) const { return (bits >> static_cast<unsigned>(table) & 1) != 0; }
};
static_assert(kTableCount < 64, "a TableSet holds a bit per table index");

// True when every table of the set (Every) or at least one (Some) has a
// field of that name.
enum class InTables : uint8_t { Every, Some };
constexpr bool TablesHaveField(TableSet tables, std::string_view name, InTables which) {
    bool every = true, some = false;
    for (const MemberSchema& table : kMemberSchemas) {
        if (!tables.Holds(table.index)) continue;
        bool has = false;
        for (const SchemaField& field : table.fields) has = has || field.name == name;
        every = every && has;
        some = some || has;
    }
    return which == InTables::Every ? every && some : some;
}

// A field name of the tables a row binds, checked against their own field
// lists when it is compiled: a name only another table has ("Num" in a sag
// rod row) fails the build. With InTables::Some a field some of the tables
// lack is accepted, for the routines that look a field up and skip it when
// the bound table has none. A name read from the tables' own schema lists
// comes in through FromSchema.
template <TableSet Tables, InTables Which = InTables::Every>
class FieldOf {
public:
    consteval FieldOf(const char* name) : name_(name) {
        if (!TablesHaveField(Tables, name_, Which)) throw "the row's table has no field of this name";
    }
    static constexpr FieldOf FromSchema(std::string_view name) { return FieldOf(name, 0); }
    // A field every table has is one some table has.
    constexpr operator FieldOf<Tables, InTables::Some>() const requires(Which == InTables::Every) {
        return FieldOf<Tables, InTables::Some>::FromSchema(name_);
    }

    constexpr std::string_view view() const { return name_; }
    friend constexpr bool operator==(FieldOf a, FieldOf b) { return a.name_ == b.name_; }

private:
    constexpr FieldOf(std::string_view name, int) : name_(name) {}
    std::string_view name_;
};
template <TableSet Tables>
using OptionalFieldOf = FieldOf<Tables, InTables::Some>;

// The schema of a table index (1 to 37).
constexpr const MemberSchema& SchemaOf(TableIndex index) { return kMemberSchemas[static_cast<size_t>(index) - 1]; }

// A list field whose items are a block of a catalogue sheet: every row's
// list offers the block's first column from row 3 down, and the row
// routines look the chosen item's unit weight up in that column. One entry
// per field (the staircase has two), in index order.
struct ItemBlock {
    TableIndex table;
    std::string_view field;  // "Dia": the list field of the table
    std::string_view sheet;  // "WeiNonRolSec" or "WeiTri"
    int16_t column;          // the block's first column
};

inline constexpr std::string_view kNonRolledItems = "WeiNonRolSec", kTrimItems = "WeiTri";
inline constexpr ItemBlock kItemBlocks[] = {
    {lngIdxAncBol, "Dia", kNonRolledItems, 1},     {lngIdxAngEquAngCF, "Sec", kNonRolledItems, 28},
    {lngIdxCSecChaCF, "Sec", kNonRolledItems, 4},  {lngIdxStaCas, "GraSiz", kNonRolledItems, 22},
    {lngIdxStaCas, "CheThi", kNonRolledItems, 25}, {lngIdxConBol, "Dia", kNonRolledItems, 7},
    {lngIdxPur, "Sec", kNonRolledItems, 10},       {lngIdxGir, "Sec", kNonRolledItems, 10},
    {lngIdxEavStr, "Sec", kNonRolledItems, 13},    {lngIdxTriEavGut, "Typ", kTrimItems, 1},
    {lngIdxTriValGut, "Typ", kTrimItems, 4},       {lngIdxTriEavTri, "Typ", kTrimItems, 7},
    {lngIdxTriRakTri, "Typ", kTrimItems, 10},      {lngIdxTriRidCap, "Typ", kTrimItems, 13},
    {lngIdxTriPeaPan, "Typ", kTrimItems, 16},      {lngIdxTriMasTri, "Typ", kTrimItems, 19},
    {lngIdxTriDow, "Typ", kTrimItems, 22},         {lngIdxSheRoo, "Thi", kNonRolledItems, 16},
    {lngIdxSheSid, "Thi", kNonRolledItems, 16},    {lngIdxDecShe, "Thi", kNonRolledItems, 19},
    {lngIdxGra, "Siz", kNonRolledItems, 22},       {lngIdxChePla, "Thi", kNonRolledItems, 25},
};

// True when the table has a list box (a combo box) field of this name.
constexpr bool HasListField(TableIndex table, std::string_view name) {
    for (const SchemaField& field : SchemaOf(table).fields) {
        if (field.name == name && field.kind == host::ControlKind::ComboBox) return true;
    }
    return false;
}

// Every block names a list field of its table, and the blocks run in index
// order (a form's lists are filled in that order).
constexpr bool ItemBlocksNameListFields() {
    TableIndex previous = lngIdxBasPla;
    for (const ItemBlock& block : kItemBlocks) {
        if (block.table < previous || !HasListField(block.table, block.field)) return false;
        previous = block.table;
    }
    return true;
}
static_assert(ItemBlocksNameListFields(), "every item block names a list field of its table, in index order");

// The block of a table's list field. Asked for a table and field that have
// none, it throws: a descriptor or constant that asks fails the build.
constexpr const ItemBlock& ItemBlockOf(TableIndex table, std::string_view field) {
    for (const ItemBlock& block : kItemBlocks) {
        if (block.table == table && block.field == field) return block;
    }
    throw "the table has no item block for this field";
}
// The block of a table's catalogue key.
constexpr const ItemBlock& KeyBlockOf(TableIndex table) {
    for (const SchemaField& field : SchemaOf(table).fields) {
        if (Has(field.roles, FieldRole::Key)) return ItemBlockOf(table, field.name);
    }
    throw "the table has no catalogue key";
}

// Its place among its form's tables, from 1 (fmShe: the roof sheets 1, the
// side sheets 2), and how many tables its form holds.
constexpr int16_t PartOf(TableIndex index) {
    int16_t part = 0;
    for (const MemberSchema& other : kMemberSchemas) {
        if (other.form == SchemaOf(index).form && other.index <= index) ++part;
    }
    return part;
}
constexpr int16_t FormTableCount(TableIndex index) {
    int16_t count = 0;
    for (const MemberSchema& other : kMemberSchemas) {
        if (other.form == SchemaOf(index).form) ++count;
    }
    return count;
}

// The control name of a field without its row number: "cmbIRolSec".
std::string ControlStem(const MemberSchema& table, const SchemaField& field);
// The first field that has the role; nullptr when none has it.
const SchemaField* FieldWith(const MemberSchema& table, FieldRole role);
// The control stem of that field; "" when none has the role.
std::string ControlStemWith(TableIndex index, FieldRole role);
// The control name of a list field without its row number: "cmbAncBolDia".
std::string ListStem(TableIndex table, std::string_view field);
// Every field's control stem, in field order.
std::vector<std::string> ControlStems(TableIndex index);
// The fields a rolled row routine blanks, in order.
std::vector<std::string_view> ClearOrder(TableIndex index);
// The fields a catalogue row routine writes back after its lookup, in
// order: every field but the key, the weight, the SST and the remark.
std::vector<std::string_view> WriteBackOrder(TableIndex index);

}  // namespace kalvo::schema

namespace kalvo {

// The input rows of each member table (designs, row handler tables, InitGlobals).
constexpr int16_t RowCountOf(TableIndex index) { return schema::SchemaOf(index).rows; }

}  // namespace kalvo
