// The tapered member readers: the row, then its flange and web weights.
#include <cmath>

#include "base/library.h"
#include "base/screen_updating.h"
#include "base/steel.h"
#include "host/application.h"
#include "rowdata/readers.h"
#include "rowdata/row_reader.h"
#include "rowdata/tapered_arrays.h"
#include "runtime/error.h"

namespace kalvo {

namespace {

// Absurd inputs overflow; such a plate weighs nothing, as a row weight that
// overflows does.
double FiniteOrZero(double weight) { return std::isfinite(weight) ? weight : 0.0; }

// Shared body of the column and beam weight routines: both plates of a row are weighed from the
// same dimensions, length, count and extra percentage.
void ComputeTaperedWeights(Library& lib, double& flaWid, double& flaThi, double& webDepSta, double& webDepEnd,
                           double& webThi, double& len, double& num, double& ext, double& flangeWeight,
                           double& webWeight) {
    LeaveScreenUpdatingOff(lib);
    const TaperedPlateAreas areas = TaperedAreas(flaWid, flaThi, webDepSta, webDepEnd, webThi);
    // A non-finite weight, from inputs large enough to overflow, is stored as 0. The flange and
    // web are checked separately, so one can be 0 while the other is finite.
    flangeWeight = FiniteOrZero(TaperedPlateWeight(areas.flange, len, num, ext));
    webWeight = FiniteOrZero(TaperedPlateWeight(areas.web, len, num, ext));
}

}  // namespace

// The flange area counts two flanges of width flaWid and thickness flaThi/1000, and the web area
// is webThi/1000 times the mean of the start and end depths. With flaWid 200 and flaThi 10 the
// flange gives 2*200*0.01 = 4; with webThi 8 and depths 400 and 600 the web gives 0.008*0.5*1000 =
// 4.
TaperedPlateAreas TaperedAreas(double flaWid, double flaThi, double webDepSta, double webDepEnd, double webThi) {
    return {(2.0 * flaWid) * (flaThi / 1000.0), ((webThi / 1000.0) * 0.5) * (webDepSta + webDepEnd)};
}

// Density times area times length times count, raised by ext percent: area 4, len 6, num 2 and ext
// 5 give kSteelDensity*4*6*2*1.05 = 50.4*kSteelDensity.
double TaperedPlateWeight(double area, double len, double num, double ext) {
    return (((kSteelDensity * area) * len) * num) * (1.0 + ext / 100.0);
}

void ReadTaperedColumnRow(Library& lib, int16_t& row, double& flaWid, double& flaThi, double& webDepSta,
                          double& webDepEnd, double& webThi, double& len, double& num, double& ext, double& wei,
                          int16_t& sst, double& flangeWeight, double& webWeight) {
    // Reads the ten table outputs in schema order. The weights are then computed from whatever the
    // dimensions hold, so a dimension whose read failed contributes the caller's old value.
    ReadTableRow(lib, lngIdxICol, row,
                 {&flaWid, &flaThi, &webDepSta, &webDepEnd, &webThi, &len, &num, &ext, &wei, &sst});
    ComputeTaperedColumnWeights(lib, flaWid, flaThi, webDepSta, webDepEnd, webThi, len, num, ext, flangeWeight,
                                webWeight);
}

void ReadTaperedBeamRow(Library& lib, int16_t& row, double& flaWid, double& flaThi, double& webDepSta,
                        double& webDepEnd, double& webThi, double& len, double& num, double& ext, double& wei,
                        int16_t& sst, double& flangeWeight, double& webWeight) {
    ReadTableRow(lib, lngIdxIRaf, row,
                 {&flaWid, &flaThi, &webDepSta, &webDepEnd, &webThi, &len, &num, &ext, &wei, &sst});
    ComputeTaperedBeamWeights(lib, flaWid, flaThi, webDepSta, webDepEnd, webThi, len, num, ext, flangeWeight,
                              webWeight);
}

// Each member pointer picks an array of lib.state, and [row] binds that array's element by
// reference, so the reader writes the row straight into the twelve arrays.
void TaperedArrays::ReadRow(Library& lib, int16_t row) const {
    ProgramState& s = lib.state;
    read(lib, row, (s.*dims[0])[row], (s.*dims[1])[row], (s.*dims[2])[row], (s.*dims[3])[row], (s.*dims[4])[row],
         (s.*dims[5])[row], (s.*dims[6])[row], (s.*dims[7])[row], (s.*wei)[row], (s.*sst)[row], (s.*flangeWeight)[row],
         (s.*webWeight)[row]);
}

void ComputeTaperedColumnWeights(Library& lib, double& flaWid, double& flaThi, double& webDepSta, double& webDepEnd,
                                 double& webThi, double& len, double& num, double& ext, double& flangeWeight,
                                 double& webWeight) {
    ComputeTaperedWeights(lib, flaWid, flaThi, webDepSta, webDepEnd, webThi, len, num, ext, flangeWeight, webWeight);
}

void ComputeTaperedBeamWeights(Library& lib, double& flaWid, double& flaThi, double& webDepSta, double& webDepEnd,
                               double& webThi, double& len, double& num, double& ext, double& flangeWeight,
                               double& webWeight) {
    ComputeTaperedWeights(lib, flaWid, flaThi, webDepSta, webDepEnd, webThi, len, num, ext, flangeWeight, webWeight);
}

}  // namespace kalvo
