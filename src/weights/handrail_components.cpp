// Handrail segment components: one rail frame, two posts with their bases,
// one toe plate.
#include <cstdint>
#include <string>

#include "base/library.h"
#include "base/member_schema.h"
#include "base/screen_updating.h"
#include "base/steel.h"
#include "catalogue/lookup.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/worksheet.h"
#include "weights/components.h"
#include "weights/weight_support.h"

namespace kalvo {

namespace {

// The base type compared as a number with 1, 2, ... last, the first match
// deciding; a text that is not a number fails the first test, which then
// counts as met (type 1). 0 when nothing matches.
int32_t BaseTypeNumber(const std::string& baseType, int32_t last) {
    const rt::Variant text(baseType);
    // Types are tried in order up to last. With last 8, the text "3" fails at 1 and 2 and returns
    // 3, while "9" runs out and returns 0.
    for (int32_t type = 1; type <= last; ++type) {
        if (rt::TestOrMet([&] { return rt::CDbl(text) == type; })) return type;
    }
    return 0;
}

// Extra length in millimetres added to each post's height: type 7 shortens it by 16, type 8 adds
// 290, and every other result, including no match, adds 230.
double ExtraPostLength(const std::string& baseType) {
    switch (BaseTypeNumber(baseType, 8)) {
    case 7: return -16.0;
    case 8: return 290.0;
    default: return 230.0;
    }
}

// Dimensions in millimetres, since the weight divides their product by 1e9, with the bolt count
// per plate and the bolt text used as the lookup item.
struct BasePlate {
    double length = 0.0;
    double width = 0.0;
    double thickness = 0.0;
    int32_t bolts = 0;
    const char* bolt = "";
};

BasePlate BasePlateOf(const std::string& baseType) {
    // Tried only up to 7, so type 8 and unmatched texts get the zero plate with no bolts.
    const int32_t type = BaseTypeNumber(baseType, 7);
    if (type >= 1 && type <= 6) return {150.0, 150.0, 10.0, 4, "16"};
    if (type == 7) return {200.0, 100.0, 16.0, 2, "20"};
    return {};
}

}  // namespace

// Finds the unit weight of the bolt text in the sheet and column of the connection bolt block;
// unitWeight stays 0 unless the lookup writes it.
double BoltUnitWeight(Library& lib, const char* bolt) {
    double unitWeight = 0.0;
    std::string item = bolt;
    // The assemblies' bolts are the connection bolts' diameters.
    constexpr const schema::ItemBlock& kBolts = schema::KeyBlockOf(lngIdxConBol);
    rt::Step([&] { LookupUnitWeightInColumn(lib, item, std::string(kBolts.sheet), kBolts.column, unitWeight); });
    return unitWeight;
}

void CalcHandrailRailWeight(Library& lib, rt::Variant& endDistance, rt::Variant& middleDistance, double& verticalSide,
                            double& railUnitWeight, double& result) {
    LeaveScreenUpdatingOff(lib);
    double run = 0.0;
    double side = 0.0;
    double bend = 0.0;
    double length = 0.0;
    double weight = 0.0;
    rt::Step([&] {
        const double e = rt::CDbl(endDistance);
        run = Finite((e - 100.0) + rt::CDbl(middleDistance) + (e - 100.0));
    });
    rt::Step([&] { side = Finite(verticalSide - 200.0); });
    // Uses the pi kept in the program state, not the worksheet's Pi used by the other routines.
    rt::Step([&] { bend = (2.0 * lib.state.dblPi * 100.0) / 4.0; });
    // Two runs, two sides and four quarter bends of radius 100, taken from mm to m. End 500,
    // middle 1000 and vertical 1000 give run 1800, side 800, bend 157.08 and 5.828 m; at unit
    // weight 2 that is 11.657, rounded up to 11.66.
    rt::Step([&] { length = Finite((2.0 * run + 2.0 * side + 4.0 * bend) / 1000.0); });
    rt::Step([&] { weight = Finite(railUnitWeight * length); });
    rt::Step([&] { result = rt::wsf::Ceiling(weight, 0.01); });
}

void CalcHandrailPostWeight(Library& lib, double& height, std::string& baseType, double& postUnitWeight,
                            double& result) {
    LeaveScreenUpdatingOff(lib);
    const double extra = ExtraPostLength(baseType);
    double length = 0.0;
    double weight = 0.0;
    // Two posts, each its height plus the base type's extra, in metres: height 1100 with the
    // default extra gives 2 × 1330 / 1000 = 2.66 m.
    rt::Step([&] { length = Finite(2.0 * (extra + height) / 1000.0); });
    rt::Step([&] { weight = Finite(postUnitWeight * length); });
    rt::Step([&] { result = rt::wsf::Ceiling(weight, 0.01); });
}

void CalcHandrailToePlateWeight(Library& lib, rt::Variant& endDistance, rt::Variant& middleDistance,
                                rt::Variant& clearGap, double& plateWidth, double& plateThickness, double& result) {
    LeaveScreenUpdatingOff(lib);
    double length = 0.0;
    double plate = 0.0;
    double piece = 0.0;
    double bolts = 0.0;
    rt::Step([&] {
        const double e = rt::CDbl(endDistance);
        // Both end distances, the middle distance, and the gap plus 50 (the 2 and /2 cancel): end
        // 500, middle 1000 and gap 10 give 2060 mm.
        length = Finite(e + rt::CDbl(middleDistance) + e + 2.0 * (rt::CDbl(clearGap) + 50.0) / 2.0);
    });
    rt::Step([&] { plate = Finite(kSteelDensity * plateWidth * plateThickness * length / 1e9); });
    // 125 mm more of the same plate.
    rt::Step([&] { piece = Finite(981250.0 * plateWidth * plateThickness / 1e9); });
    const double bolt = BoltUnitWeight(lib, "12");
    // Only the pair of bolts is rounded up to 0.01; the plate weights and the total are not.
    rt::Step([&] { bolts = rt::wsf::Ceiling(2.0 * bolt, 0.01); });
    rt::Step([&] { result = Finite(plate + piece + bolts); });
}

void CalcHandrailBaseWeight(Library& lib, std::string& baseType, double& result) {
    LeaveScreenUpdatingOff(lib);
    const BasePlate base = BasePlateOf(baseType);
    // Both posts.
    const double plates = 2.0 * kSteelDensity * base.length * base.width * base.thickness / 1e9;
    const double bolt = BoltUnitWeight(lib, base.bolt);
    double bolts = 0.0;
    // Two posts times the plate's bolts, for example 2 × 4 = 8 bolts for types 1 to 6, rounded up
    // to 0.01 as one sum.
    rt::Step([&] { bolts = rt::wsf::Ceiling(2.0 * base.bolts * bolt, 0.01); });
    rt::Step([&] { result = Finite(plates + bolts); });
}

}  // namespace kalvo
