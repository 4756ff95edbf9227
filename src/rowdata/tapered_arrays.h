// The per-row working arrays of the two tapered tables, with each table's
// reader: the tapered row routine and the bill of quantities both weigh a row
// into them, so both take them from here.
#pragma once

#include <cstdint>

#include "base/program_state.h"
#include "rowdata/readers.h"

namespace kalvo {

class Library;

using TaperedReader = void (*)(Library& lib, int16_t& row, double& flaWid, double& flaThi, double& webDepSta,
                               double& webDepEnd, double& webThi, double& len, double& num, double& ext, double& wei,
                               int16_t& sst, double& flangeWeight, double& webWeight);

// The twelve arrays of a table, in the reader's output order, and the reader.
struct TaperedArrays {
    PublicArray<double> ProgramState::*dims[8];  // flange width .. extra
    PublicArray<double> ProgramState::*wei;
    PublicArray<int16_t> ProgramState::*sst;
    PublicArray<double> ProgramState::*flangeWeight;
    PublicArray<double> ProgramState::*webWeight;
    TaperedReader read;

    // Runs the reader on the row, into the row's element of each array.
    void ReadRow(Library& lib, int16_t row) const;
};

inline constexpr TaperedArrays kTaperedColumnArrays{
    {&ProgramState::arrDblIColFlaWid, &ProgramState::arrDblIColFlaThi, &ProgramState::arrDblIColWebDepSta,
     &ProgramState::arrDblIColWebDepEnd, &ProgramState::arrDblIColWebThi, &ProgramState::arrDblIColLen,
     &ProgramState::arrDblIColNum, &ProgramState::arrDblIColExt},
    &ProgramState::arrDblIColWei,
    &ProgramState::arrIntIColSST,
    &ProgramState::arrDblIColFlaWei,
    &ProgramState::arrDblIColWebWei,
    &ReadTaperedColumnRow};
inline constexpr TaperedArrays kTaperedBeamArrays{
    {&ProgramState::arrDblIRafFlaWid, &ProgramState::arrDblIRafFlaThi, &ProgramState::arrDblIRafWebDepSta,
     &ProgramState::arrDblIRafWebDepEnd, &ProgramState::arrDblIRafWebThi, &ProgramState::arrDblIRafLen,
     &ProgramState::arrDblIRafNum, &ProgramState::arrDblIRafExt},
    &ProgramState::arrDblIRafWei,
    &ProgramState::arrIntIRafSST,
    &ProgramState::arrDblIRafFlaWei,
    &ProgramState::arrDblIRafWebWei,
    &ReadTaperedBeamRow};

}  // namespace kalvo
