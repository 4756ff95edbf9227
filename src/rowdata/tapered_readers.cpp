// The tapered member readers: the row, then its flange and web weights.
#include <cmath>

#include "base/library.h"
#include "host/application.h"
#include "rowdata/readers.h"
#include "rowdata/row_reader.h"
#include "runtime/error.h"

namespace kalvo {

namespace {

// Absurd inputs overflow; such a plate weighs nothing, as a row weight that
// overflows does.
double FiniteOrZero(double weight) { return std::isfinite(weight) ? weight : 0.0; }

void ComputeTaperedWeights(Library& lib, double& flaWid, double& flaThi, double& webDepSta, double& webDepEnd,
                           double& webThi, double& len, double& num, double& ext, double& flangeWeight,
                           double& webWeight) {
    rt::Step([&] { lib.App().SetScreenUpdating(false); });
    const double flangeArea = (2.0 * flaWid) * (flaThi / 1000.0);
    flangeWeight = FiniteOrZero(7850.0 * flangeArea * len * num * (1.0 + ext / 100.0));
    const double webArea = (webThi / 1000.0) * 0.5 * (webDepSta + webDepEnd);
    webWeight = FiniteOrZero(7850.0 * webArea * len * num * (1.0 + ext / 100.0));
}

}  // namespace

void ReadTaperedColumnRow(Library& lib, int16_t& row, double& flaWid, double& flaThi, double& webDepSta,
                          double& webDepEnd, double& webThi, double& len, double& num, double& ext, double& wei,
                          int16_t& sst, double& flangeWeight, double& webWeight) {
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

void ComputeTaperedColumnWeights(Library& lib, double& flaWid, double& flaThi, double& webDepSta,
                                 double& webDepEnd, double& webThi, double& len, double& num, double& ext,
                                 double& flangeWeight, double& webWeight) {
    ComputeTaperedWeights(lib, flaWid, flaThi, webDepSta, webDepEnd, webThi, len, num, ext, flangeWeight,
                          webWeight);
}

void ComputeTaperedBeamWeights(Library& lib, double& flaWid, double& flaThi, double& webDepSta, double& webDepEnd,
                               double& webThi, double& len, double& num, double& ext, double& flangeWeight,
                               double& webWeight) {
    ComputeTaperedWeights(lib, flaWid, flaThi, webDepSta, webDepEnd, webThi, len, num, ext, flangeWeight,
                          webWeight);
}

}  // namespace kalvo
