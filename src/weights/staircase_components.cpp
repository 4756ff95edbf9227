// Staircase components of one flight: stringers, landing floor, treads,
// tread fixings and bolts, plan bracing, flat plate.
#include <cstdint>
#include <string>

#include "base/library.h"
#include "base/screen_updating.h"
#include "base/steel.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/worksheet.h"
#include "weights/components.h"
#include "weights/weight_support.h"

namespace kalvo {

namespace {

// Long arithmetic: a result outside 32 bits raises 6.
int32_t LongResult(int64_t value) {
    // The test runs on the 64-bit value, so risers - 1 with risers at INT32_MIN (giving
    // -2147483649) raises here instead of wrapping round.
    if (value < INT32_MIN || value > INT32_MAX) throw rt::Error(rt::errOverflow);
    return static_cast<int32_t>(value);
}

// Two node plates of 0.12 x 0.12 x 0.008 m, the product taken left to right.
constexpr double kNodePlate = kSteelDensity * 0.12 * 0.12 * 0.008;

}  // namespace

// Two stringers, each the landing lengths a and c plus the slope length sqrt(b² + h²); for a = 1,
// b = 3, h = 4, c = 1 and unitWeight 10 the length is 7 and the result 140.
void CalcStaircaseStringerWeight(Library& lib, double& a, double& b, double& c, double& h, double& unitWeight,
                                 double& result) {
    LeaveScreenUpdatingOff(lib);
    double length = 0.0;
    // Each Step runs its statement under resume-next; if this one raises, length stays 0 and the
    // result falls to 0 below.
    rt::Step([&] { length = Finite(a + Sqr(b * b + h * h) + c); });
    if (length > 0.0) {
        rt::Step([&] { result = Finite(2.0 * length * unitWeight); });
    } else {
        result = 0.0;
    }
}

void CalcStaircaseLandingWeight(Library& lib, double& overallWidth, double& a, double& c, double& floorUnitWeight,
                                double& result) {
    LeaveScreenUpdatingOff(lib);
    double area = 0.0;
    rt::Step([&] { area = Finite(overallWidth * (a + c)); });
    if (area > 0.0) {
        rt::Step([&] { result = Finite(area * floorUnitWeight); });
    } else {
        result = 0.0;
    }
}

// Treads are risers - 1, and tread width and nosing are in millimetres: 11 risers, flight width
// 1.0, tread 250 and nosing 25 give an area of 10 × 1.0 × 0.275 = 2.75.
void CalcStaircaseTreadWeight(Library& lib, int32_t& risers, double& flightWidth, double& treadWidth, double& nosing,
                              double& floorUnitWeight, double& result) {
    LeaveScreenUpdatingOff(lib);
    double area = 0.0;
    rt::Step([&] { area = Finite(LongResult(int64_t{risers} - 1) * flightWidth * ((treadWidth + nosing) / 1000.0)); });
    if (area > 0.0) {
        rt::Step([&] { result = Finite(area * floorUnitWeight); });
    } else {
        result = 0.0;
    }
}

void CalcStaircaseTreadFixingWeight(Library& lib, std::string& floorType, int32_t& risers, double& treadWidth,
                                    double& nosing, double& result) {
    LeaveScreenUpdatingOff(lib);
    if (int64_t{risers} - 1 <= 0) {
        result = 0.0;
        return;
    }
    const double treads = static_cast<double>(int64_t{risers} - 1);
    // Only floor types "1" and "2" write result; any other type leaves it as passed in.
    if (floorType == "1") {
        // Two flats of 65 x 6 mm per grating tread.
        rt::Step([&] { result = Finite(2.0 * treads * kSteelDensity * (treadWidth + nosing) * 65.0 * 6.0 / 1e9); });
    } else if (floorType == "2") {
        // Two supports of 4.4588 kg/m, 50 mm short, per chequered plate tread.
        rt::Step([&] {
            // 2 × risers - 2 is two supports per tread; 10 treads with tread plus nosing of 275 mm
            // give 20 × 0.225 × 4.4588 ≈ 20.06.
            result = Finite(LongResult(2 * int64_t{risers} - 2) * ((treadWidth + nosing - 50.0) / 1000.0) * 4.4588);
        });
    }
}

void CalcStaircaseTreadBoltWeight(Library& lib, int32_t& risers, double& result) {
    LeaveScreenUpdatingOff(lib);
    const double bolt = BoltUnitWeight(lib, "12");
    if (int64_t{risers} - 1 > 0) {
        // Four bolts per tread, rounded up to the next 0.01.
        rt::Step([&] { result = rt::wsf::Ceiling((int64_t{risers} - 1) * 4.0 * bolt, 0.01); });
    } else {
        result = 0.0;
    }
}

void CalcStaircaseBracingWeight(Library& lib, double& a, double& b, double& c, double& flightWidth, double& unitWeight,
                                double& result) {
    LeaveScreenUpdatingOff(lib);
    int32_t bays = 0;
    double bay = 0.0;
    double diagonal = 0.0;
    double members = 0.0;
    double landingA = 0.0;
    double landingC = 0.0;
    // The bay count is b over the flight width rounded by rt::CLng; a failed division leaves it 0,
    // and with no bays the division below raises so bay stays 0.
    rt::Step([&] { bays = rt::CLng(Divide(b, flightWidth)); });
    if (bays < 0) bays = 0;
    rt::Step([&] { bay = Divide(b, bays); });
    rt::Step([&] { diagonal = Sqr(flightWidth * flightWidth + bay * bay); });
    // n diagonals and n - 1 cross members.
    rt::Step([&] { members = Finite(bays * (diagonal - 0.15) + (int64_t{bays} - 1) * (flightWidth - 0.15)); });
    rt::Step([&] { landingA = Sqr(a * a + flightWidth * flightWidth) - 0.15; });
    rt::Step([&] { landingC = Sqr(c * c + flightWidth * flightWidth) - 0.15; });
    const double length = members + landingA + landingC;
    const double memberWeight = length * unitWeight;
    // Worked case: b = 3 and flight width 1 give 3 bays of 1, diagonals of √2 and 5.49 of members;
    // with a and b both non-zero there are 5 nodes, so 10 plates and 20 bolts.
    const int64_t nodes = (a == 0.0 || b == 0.0) ? int64_t{bays} + 1 : int64_t{bays} + 2;
    const double plates = static_cast<double>(2 * nodes) * kNodePlate;
    const double bolts = 4.0 * static_cast<double>(nodes) * BoltUnitWeight(lib, "16");
    rt::Step([&] { result = rt::wsf::Ceiling(memberWeight + plates + bolts, 0.01); });
}

void CalcStaircaseFlatPlateWeight(Library& lib, double& a, double& flightWidth, double& plateWidth,
                                  double& plateThickness, double& result) {
    LeaveScreenUpdatingOff(lib);
    // Width and thickness are in millimetres and the flight width in metres, hence / 1e6; only a
    // landing (a > 0) gets the plate.
    if (a > 0.0) {
        rt::Step([&] { result = Finite(kSteelDensity * plateWidth * plateThickness * flightWidth / 1e6); });
    } else {
        result = 0.0;
    }
}

}  // namespace kalvo
