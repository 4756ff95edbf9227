// Lists whose items the program fixes itself: plate shapes, SINGLE/DOUBLE,
// sag-rod lines, handrail base types, the stringer and bracing types and
// the staircase rows' identifiers and floor types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/registry.h"
#include "base/table_index.h"

namespace kalvo {

class Library;

// The items of a fixed list: the texts, or numbers counted from 1 (with a
// letter before each: "F1" .. "F99"; without: the numbers themselves).
struct FixedItems {
    const char* const* texts;  // nullptr-terminated; nullptr for a counted list
    const char* letter;        // counted lists: "S", "F", or nullptr for numbers
    int16_t count;
};

// A family: a list field of a member table, one box a row ("cmbBasPlaSha"
// + row, the stem and row count from the schema), or one box of the table's
// form that no row has (the assemblies' profile types).
struct FixedListFamily {
    TableIndex table;             // its form, and with a field its rows
    std::string_view field = {};  // "Sha"; empty: the single box `box`
    const char* box = nullptr;    // the single box's name
    FixedItems items = {};
    const FixedListFamily* next = nullptr;  // a second single box the same filler fills
};

// Clears each box of the family and appends its items; failing steps are
// passed over. Row families take their row count after InitGlobals.
void FillFixedFamily(Library& lib, const FixedListFamily* family, std::string& formName);

void FillPlateShapeListsFor(Library& lib, std::string& formName);
void FillTypeListsFor(Library& lib, std::string& formName);
void FillHandrailListsFor(Library& lib, std::string& formName);
void FillCagedLadderListsFor(Library& lib, std::string& formName);
// Also registered as FillStaircaseLists.
void FillStaircaseListsFor(Library& lib, std::string& formName);

void FillCagedLadderStringerTypeList(Library& lib, std::string& formName);
void FillStringerBracingTypeLists(Library& lib, std::string& formName);

void RegisterFixedListEntries(Registry& registry);

}  // namespace kalvo
