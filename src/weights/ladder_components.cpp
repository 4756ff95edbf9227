// Caged ladder components of one ladder: stringers, hoops, vertical bars,
// rungs and wall brackets.
#include <cstdint>

#include "base/library.h"
#include "base/screen_updating.h"
#include "base/steel.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/worksheet.h"
#include "weights/components.h"
#include "weights/weight_support.h"

namespace kalvo {

// Two stringers of the full height in metres, each at the unit weight per metre.
void CalcCagedLadderStringerWeight(Library& lib, double& height, double& stringerUnitWeight, double& result) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { result = Finite(2.0 * height * stringerUnitWeight); });
}

void CalcCagedLadderBracketWeight(Library& lib, double& height, double& result) {
    LeaveScreenUpdatingOff(lib);
    int32_t brackets = 0;
    double steel = 0.0;
    double bracketBolts = 0.0;
    double fixedBolts = 0.0;
    // The height less 3.25, divided by 3, plus one, rounded up: height 10 gives (10 − 3.25) / 3 +
    // 1 = 3.25, so 4 brackets.
    rt::Step([&] { brackets = rt::CLng(rt::wsf::Ceiling((height - 2.2 - 1.05) / 3.0 + 1.0, 1.0)); });
    // Each bracket is 750000 mm3 of steel.
    rt::Step([&] { steel = kSteelDensity * brackets * 750000.0 / 1e9; });
    const double bolt = BoltUnitWeight(lib, "16");
    // Four bolts "16" per bracket, rounded up to 0.01 as one sum.
    rt::Step([&] { bracketBolts = rt::wsf::Ceiling(brackets * 4.0 * bolt, 0.01); });
    const double first = steel + bracketBolts;
    // One fixed item of 2.5434 kg per ladder, with two bolts.
    const double fixedItem = 2543.4 / 1000.0;
    rt::Step([&] { fixedBolts = rt::wsf::Ceiling(2.0 * BoltUnitWeight(lib, "16"), 0.01); });
    const double second = fixedItem + fixedBolts;
    rt::Step([&] { result = Finite(first + second); });
}

void CalcCagedLadderHoopWeight(Library& lib, double& height, double& baseHeight, bool& connected, bool& parallel,
                               double& connectedRadius, double& parallelRadius, double& innerWidth,
                               double& innerThickness, double& spacing, double& endWidth, double& endThickness,
                               double& result) {
    LeaveScreenUpdatingOff(lib);
    const double pi = rt::wsf::Pi();
    double cage = 0.0;
    int16_t hoops = 0;
    // Cage height in mm above the base height, never below 0.
    rt::Step([&] { cage = rt::wsf::Max({0.0, Finite(1000.0 * height - baseHeight)}); });
    if (cage > 0.0) {
        // Cage over spacing less one, rounded up and kept at least 0: height 10, base 2200 and
        // spacing 700 give 7800 / 700 − 1 = 10.14, so 11 hoops.
        rt::Step([&] { hoops = rt::CInt(rt::wsf::Ceiling(Divide(cage, spacing) - 1.0, 1.0)); });
        if (hoops < 0) hoops = 0;
    }
    // Half a circle plus straight legs; the connected type takes 0.9 of both.
    double inner = 0.0;
    double outer = 0.0;
    // With neither hoop type set, both lengths stay 0 and the hoops weigh nothing.
    if (connected) {
        inner = 0.9 * (2.0 * pi * connectedRadius / 2.0 + 1410.0);
        outer = 0.9 * (2.0 * pi * (connectedRadius + 100.0) / 2.0 + 1610.0);
    } else if (parallel) {
        inner = 2.0 * pi * parallelRadius / 2.0 + 1410.0;
        outer = 2.0 * pi * (parallelRadius + 100.0) / 2.0 + 1610.0;
    }
    // Each end hoop is taken at the mean of the inner and outer lengths.
    const double endLength = (inner + outer) / 2.0;
    double intermediate = 0.0;
    double ends = 0.0;
    rt::Step([&] { intermediate = Finite(kSteelDensity * (hoops * (inner * (innerWidth * innerThickness))) / 1e9); });
    // Two end hoops.
    rt::Step([&] { ends = Finite(2.0 * kSteelDensity * endLength * endWidth * endThickness / 1e9); });
    rt::Step([&] { result = Finite(intermediate + ends); });
}

void CalcCagedLadderRungWeight(Library& lib, double& height, double& diameter, double& spacing, bool& connected,
                               bool& parallel, double& connectedLength, double& parallelLength, double& result) {
    LeaveScreenUpdatingOff(lib);
    const double pi = rt::wsf::Pi();
    int16_t rungs = 0;
    // The rung count works in metres from the spacing in mm; there are no rungs when this
    // clearance is not positive.
    const double clearance = height - spacing / 1000.0 - 1.05;
    if (clearance > 0.0) {
        rt::Step([&] {
            // Height 10 and spacing 300 give (10 − 0.3 − 1.05) / 0.3 + 1 = 29.83, so 30 rungs.
            rungs = rt::CInt(rt::wsf::Ceiling(Divide(height - spacing / 1000.0 - 1.05, spacing / 1000.0) + 1.0, 1.0));
        });
    }
    // Round bar cross-section in mm², later multiplied by a length in mm and divided by 1e9 to
    // give m³.
    const double section = pi * diameter * diameter / 4.0;
    // With neither type set, result is not written and keeps the caller's value.
    if (connected) {
        rt::Step([&] { result = Finite(rungs * kSteelDensity * connectedLength * section / 1e9); });
    } else if (parallel) {
        rt::Step([&] { result = Finite(rungs * kSteelDensity * parallelLength * section / 1e9); });
    }
}

void CalcCagedLadderVerticalWeight(Library& lib, double& height, double& baseHeight, bool& bars5, bool& bars7,
                                   bool& bars9, double& width, double& thickness, double& result) {
    LeaveScreenUpdatingOff(lib);
    // The first option set decides the bar count; none set gives 0 bars.
    const int32_t bars = bars5 ? 5 : bars7 ? 7 : bars9 ? 9 : 0;
    // Bars run from the base height, in mm, up to the ladder height, in metres.
    const double length = height - baseHeight / 1000.0;
    if (length > 0.0) {
        rt::Step([&] { result = Finite(kSteelDensity * bars * length * width * thickness / 1e6); });
    } else {
        result = 0.0;
    }
}

}  // namespace kalvo
