// The member-table index: the 37 member tables by their place in the bill of
// quantities, their row-count variables and weight-box prefixes, and the
// table-in-use flags.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/program_state.h"
#include "runtime/error.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;
class Registry;

// TableIndex. The values never change, so they are compile-time constants
// rather than variables set by InitModuleConstants.
enum TableIndex : int32_t {
    lngIdxBasPla = 1,
    lngIdxAncBol = 2,
    lngIdxIRol = 3,
    lngIdxICol = 4,
    lngIdxIRaf = 5,
    lngIdxTee = 6,
    lngIdxAngEquAngHR = 7,
    lngIdxAngUneAngHR = 8,
    lngIdxAngEquAngCF = 9,
    lngIdxCSecChaHR = 10,
    lngIdxCSecChaCF = 11,
    lngIdxTubSecSHS = 12,
    lngIdxTubSecRHS = 13,
    lngIdxCirSecRod = 14,
    lngIdxCirSecCHS = 15,
    lngIdxHanRai = 16,
    lngIdxCagLad = 17,
    lngIdxStaCas = 18,
    lngIdxConPla = 19,
    lngIdxConBol = 20,
    lngIdxPur = 21,
    lngIdxGir = 22,
    lngIdxEavStr = 23,
    lngIdxSagRod = 24,
    lngIdxTriEavGut = 25,
    lngIdxTriValGut = 26,
    lngIdxTriEavTri = 27,
    lngIdxTriRakTri = 28,
    lngIdxTriRidCap = 29,
    lngIdxTriPeaPan = 30,
    lngIdxTriMasTri = 31,
    lngIdxTriDow = 32,
    lngIdxSheRoo = 33,
    lngIdxSheSid = 34,
    lngIdxDecShe = 35,
    lngIdxGra = 36,
    lngIdxChePla = 37,
};
inline constexpr int32_t kTableCount = 37;

// How the bill of quantities reads a table's row weights: from the weight
// box, or through the tapered readers (which also give flange and web).
enum class RowReader : uint8_t { WeightBox, TaperedColumn, TaperedBeam };

// What hangs on a table index: the one list of member tables, their forms
// and control prefixes, for the framework and the bill of quantities alike.
struct MemberTable {
    TableIndex index;
    std::string_view form;          // the form the bill of quantities hands to MarkTableInUse
    std::string_view weightPrefix;  // the weight box of row n is prefix & n
    int16_t ProgramState::*rows;    // its row-count variable
    int16_t rowCount;               // the value InitGlobals gives it
    std::string_view label;         // its classification in the bill of quantities (item label)
    RowReader reader = RowReader::WeightBox;
    std::string_view sstPrefix;      // the SST box of row n
    int16_t part = 1;                // its place among its form's tables, from 1
    int16_t formTables = 1;          // how many tables its form holds
    std::string_view sizePrefix;     // the size-wise list's size box (tapered: the flange thickness)
    std::string_view webSizePrefix;  // tapered: the web thickness; "" otherwise
    std::string_view sizeSuffix;     // appended to a size in the size-wise list
};

// The 37 tables in index order.
std::span<const MemberTable> MemberTables();

// Errors of the two look-ups, in the object-defined range.
inline constexpr int32_t kErrNoWeightPrefix = rt::vbObjectError + 1000;  // 0x800403E8
inline constexpr int32_t kErrNoRowCount = rt::vbObjectError + 1001;      // 0x800403E9

// The 37 row counts, intMaxSST and dblPi; screen updating off (and left off).
// Every step is skipped when it fails.
void InitGlobals(Library& lib);

// Raise kErrNoRowCount / kErrNoWeightPrefix for an index outside 1 to 37.
int32_t GetTableRowCount(Library& lib, int32_t index);
std::string GetTableWeightPrefix(Library& lib, int32_t index);

// flags(index) = 1 when a weight box of the table holds a non-zero number,
// else 0. Errors (an unknown index, a missing control) go to the caller and
// leave the flag as it was.
void MarkTableInUse(Library& lib, host::Form& form, PublicArray<int32_t>& flags, int32_t index);
void MarkTableHasWeights(Library& lib, host::Form& form, PublicArray<int32_t>& flags, int32_t index, std::string prefix,
                         int32_t rows);

// Adds the entry points of this module.
void RegisterTableIndexEntries(Registry& registry);

}  // namespace kalvo
