// Component weights of the handrail, the caged ladder and the staircase,
// from their worked examples, with the catalogue's bolts.
#include "weights/components.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/table_index.h"
#include "support/weights_fixture.h"

namespace kalvo {
namespace {

// The fixture registers bolt weights by size in item block 7, and every component routine here
// takes its bolts from there.
class ComponentsTest : public testing::WeightsFixture {
protected:
    ComponentsTest() {
        // Bolt sizes 12, 16 and 20 are the catalogue's bolts; later tests re-register the block to
        // drop or reprice some of them.
        Items(7, {{"12", 0.113}, {"16", 0.226}, {"20", 0.352}});
        InitGlobals(Lib());
    }
};

TEST_F(ComponentsTest, HandrailRailsPostsToePlateAndBases) {
    // End and middle spacings and the toe-plate gap are passed as variants, while the other
    // dimensions are plain doubles passed by reference.
    rt::Variant end(300.0), middle(1500.0), gap(100.0);
    double side = 1100.0, rail = 3.0, height = 1000.0, post = 2.44, width = 100.0, thickness = 6.0;
    double rails = 0.0, toePlate = 0.0;
    CalcHandrailRailWeight(Lib(), end, middle, side, rail, rails);
    // An exact comparison: the rail weight for these inputs must come out as 18.69 with no
    // rounding noise.
    EXPECT_DOUBLE_EQ(rails, 18.69);
    CalcHandrailToePlateWeight(Lib(), end, middle, gap, width, thickness, toePlate);
    // The toe plate counts its bolts as well as its plate; the missing-bolt test below shows the
    // split 10.5975 plate plus 0.58875 bolts when some bolt sizes are absent.
    EXPECT_NEAR(toePlate, 11.41625, 1e-9);

    struct Case {
        const char* baseType;
        double posts;
        double bases;
    };
    // Only base types 7 and 8 change the post weight here; "0" and "8" give no base weight, and
    // unlisted or oddly written types such as "A" and "3.0" weigh like "1".
    const Case cases[] = {
        {"1", 6.01, 5.3425}, {"3", 6.01, 5.3425}, {"6", 6.01, 5.3425}, {"7", 4.81, 6.434},
        {"8", 6.30, 0.0},    {"0", 6.01, 0.0},    {"A", 6.01, 5.3425}, {"3.0", 6.01, 5.3425},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseType);
        std::string baseType = c.baseType;
        double posts = 0.0, bases = 0.0;
        // Post and base weights are computed independently from the same base-type string, so each
        // case checks both outputs.
        CalcHandrailPostWeight(Lib(), height, baseType, post, posts);
        CalcHandrailBaseWeight(Lib(), baseType, bases);
        EXPECT_NEAR(posts, c.posts, 1e-9);
        EXPECT_NEAR(bases, c.bases, 1e-9);
    }
}

TEST_F(ComponentsTest, AMissingBoltWeighsNothingRatherThanTheLastLookup) {
    // Sizes 99 and 98 are decoys; with 12 and 20 gone, a routine that reused the last found weight
    // would wrongly add the 0.226 of size 16.
    Items(7, {{"16", 0.226}, {"99", 5.0}, {"98", 1.0}});  // no "12", no "20"
    rt::Variant end(300.0), middle(1500.0), gap(100.0);
    double width = 100.0, thickness = 6.0, toePlate = 0.0, bases = 0.0;
    std::string one = "1", seven = "7";
    // A lookup of "16" just before must not lend its weight to the missing bolts.
    CalcHandrailBaseWeight(Lib(), one, bases);
    // Base type 1 gives the same 5.3425 as with the full catalogue, so it does not depend on the
    // removed sizes.
    EXPECT_NEAR(bases, 5.3425, 1e-9);
    CalcHandrailToePlateWeight(Lib(), end, middle, gap, width, thickness, toePlate);
    EXPECT_NEAR(toePlate, 10.5975 + 0.58875, 1e-9);
    CalcHandrailBaseWeight(Lib(), seven, bases);
    // Base type 7 drops from 6.434 to 5.024, so exactly the removed bolts are counted as zero.
    EXPECT_NEAR(bases, 5.024, 1e-9);
}

TEST_F(ComponentsTest, CagedLadderOfTheWorkedExample) {
    double height = 6.0, base = 2200.0, radius = 450.0, unused = 0.0, innerW = 50.0, innerT = 6.0, spacing = 700.0;
    double endW = 65.0, endT = 8.0, barW = 50.0, barT = 6.0, rungDia = 20.0, rungSpacing = 300.0, rungLength = 450.0;
    bool yes = true, no = false;
    double hoops = 0.0, verticals = 0.0, rungs = 0.0, brackets = 0.0, stringers = 0.0, stringerUnit = 5.42;
    // The two booleans choose the hoop kind; radius and the unused slot follow, then inner bar
    // size, spacing and the end hoops' bar size.
    CalcCagedLadderHoopWeight(Lib(), height, base, yes, no, radius, unused, innerW, innerT, spacing, endW, endT, hoops);
    CalcCagedLadderVerticalWeight(Lib(), height, base, no, yes, no, barW, barT, verticals);
    CalcCagedLadderRungWeight(Lib(), height, rungDia, rungSpacing, yes, no, rungLength, unused, rungs);
    CalcCagedLadderBracketWeight(Lib(), height, brackets);
    CalcCagedLadderStringerWeight(Lib(), height, stringerUnit, stringers);
    // Tolerances of 1e-6 cover values that involve pi; the straight products are checked to 1e-9.
    EXPECT_NEAR(hoops, 52.560797, 1e-6);
    EXPECT_NEAR(verticals, 62.643, 1e-9);
    EXPECT_NEAR(rungs, 18.866049, 1e-6);
    EXPECT_NEAR(brackets, 16.5884, 1e-9);
    EXPECT_NEAR(stringers, 65.04, 1e-9);
}

TEST_F(ComponentsTest, CagedLadderCounts) {
    struct Case {
        double height;
        double brackets;  // bracket weight: n x 5.8875 + bolts, plus the fixed item 3.0034
        double rungs;     // rung count x one rung
    };
    // One 20 mm rung 450 mm long: steel at 7850 kg/m³ times length times the circle's area, scaled
    // from mm³ to m³.
    const double rung = 7850.0 * 450.0 * (3.141592653589793 * 400.0 / 4.0) / 1e9;
    // A value of -1 means that field is not checked for that height.
    const Case cases[] = {
        {9.5, 4 * 5.8875 + 3.62 + 3.0034, -1},
        {0.25, 3.0034, 0.0},
        {0.0, 3.0034, 0.0},
        {1.35, -1, 0.0},
        {1.36, -1, 2 * rung},
    };
    bool yes = true, no = false;
    double spacing = 300.0, dia = 20.0, length = 450.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        double height = c.height, brackets = 0.0, rungs = 0.0;
        CalcCagedLadderBracketWeight(Lib(), height, brackets);
        CalcCagedLadderRungWeight(Lib(), height, dia, spacing, yes, no, length, length, rungs);
        if (c.brackets >= 0) {
            EXPECT_NEAR(brackets, c.brackets, 1e-9);
        }
        if (c.rungs >= 0) {
            EXPECT_NEAR(rungs, c.rungs, 1e-9);
        }
    }
}

TEST_F(ComponentsTest, ZeroOrNegativeSpacingCountsNoHoopsButKeepsTheEndHoops) {
    bool yes = true, no = false;
    double height = 6.0, base = 2200.0, radius = 450.0, w = 50.0, t = 6.0, endW = 65.0, endT = 8.0;
    // The expected weight is the end hoops alone, built from a 65 × 8 bar.
    const double endHoops = 15700.0 * 2772.7170 * 65.0 * 8.0 / 1e9;
    // Zero and negative spacing count no intermediate hoops; 3800 is the height above the base,
    // 6000 − 2200 mm, and also leaves only the end hoops.
    for (double spacing : {0.0, -700.0, 3800.0}) {
        SCOPED_TRACE(spacing);
        // Starting at -1 shows that the routine writes the result rather than adding to it.
        double hoops = -1.0;
        CalcCagedLadderHoopWeight(Lib(), height, base, yes, no, radius, radius, w, t, spacing, endW, endT, hoops);
        EXPECT_NEAR(hoops, endHoops, 1e-4);
    }
    double rungs = 7.0, zero = 0.0, dia = 20.0, length = 450.0;
    // A zero rung spacing with a hoop type selected counts no rungs and writes 0.
    CalcCagedLadderRungWeight(Lib(), height, dia, zero, yes, no, length, length, rungs);
    EXPECT_EQ(rungs, 0.0);
    // No hoop type: the rung result is left as it was.
    CalcCagedLadderRungWeight(Lib(), height, dia, zero, no, no, length, length, rungs = 7.0);
    EXPECT_EQ(rungs, 7.0);
}

class StaircaseComponentsTest : public ComponentsTest {
protected:
    // Staircase cases price bolt sizes 12 and 16 at 0.25 and 0.2.
    StaircaseComponentsTest() { Items(7, {{"12", 0.25}, {"16", 0.2}}); }
};

TEST_F(StaircaseComponentsTest, FlightOfTheWorkedExample) {
    double a = 1, b = 3, c = 1, h = 2, stringerUnit = 10, widthAll = 1.2, widthFlight = 1.0, tread = 250, nosing = 25,
           floorUnit = 30, bracingUnit = 3, plateW = 200, plateT = 10;
    int32_t risers = 12;
    std::string grating = "1";
    double stringers = 0, landings = 0, treads = 0, fixings = 0, bolts = 0, bracing = 0, plate = 0;
    CalcStaircaseStringerWeight(Lib(), a, b, c, h, stringerUnit, stringers);
    // Landing weight: 1.2 m overall width times the two landings a + c = 2 m times 30 kg/m² gives
    // 72.
    CalcStaircaseLandingWeight(Lib(), widthAll, a, c, floorUnit, landings);
    // Tread weight: 12 risers give 11 treads, each 1.0 m by (250 + 25) mm at 30 kg/m², so 11 ×
    // 0.275 × 30 = 90.75.
    CalcStaircaseTreadWeight(Lib(), risers, widthFlight, tread, nosing, floorUnit, treads);
    CalcStaircaseTreadFixingWeight(Lib(), grating, risers, tread, nosing, fixings);
    CalcStaircaseTreadBoltWeight(Lib(), risers, bolts);
    CalcStaircaseBracingWeight(Lib(), a, b, c, widthFlight, bracingUnit, bracing);
    // Flat plate: 200 × 10 mm at 7850 kg/m³ over a = 1 and width 1 gives 0.2 × 0.01 × 7850 = 15.7.
    CalcStaircaseFlatPlateWeight(Lib(), a, widthFlight, plateW, plateT, plate);
    EXPECT_NEAR(stringers, 112.111026, 1e-6);
    EXPECT_DOUBLE_EQ(landings, 72.0);
    EXPECT_DOUBLE_EQ(treads, 90.75);
    EXPECT_NEAR(fixings, 18.522075, 1e-9);
    EXPECT_DOUBLE_EQ(bolts, 11.0);
    EXPECT_DOUBLE_EQ(bracing, 37.11);
    EXPECT_DOUBLE_EQ(plate, 15.7);
}

TEST_F(StaircaseComponentsTest, BracingWithoutALandingOrAFlight) {
    struct Case {
        double a, b, c, width;
        double bracing;
    };
    // Dropping either the first landing (a = 0) or the flight (b = 0) still gives a finite bracing
    // weight.
    const Case cases[] = {
        {0, 3, 1, 1, 33.26},
        {1, 0, 1, 1, 7.65},
        // A zero flight width: no bays, the division fails and counts none.
        {1, 3, 1, 0, -1},
    };
    double unit = 3.0;
    for (const Case& c : cases) {
        double a = c.a, b = c.b, cc = c.c, w = c.width, result = 0.0;
        CalcStaircaseBracingWeight(Lib(), a, b, cc, w, unit, result);
        if (c.bracing >= 0) {
            EXPECT_DOUBLE_EQ(result, c.bracing);
        } else {
            // For the zero width only finiteness is checked; the result must not be infinite or
            // NaN.
            EXPECT_TRUE(std::isfinite(result));
        }
    }
}

TEST_F(StaircaseComponentsTest, TreadFixingsByFloorType) {
    double tread = 250, nosing = 25;
    struct Case {
        const char* floorType;
        int32_t risers;
        double fixings;  // -1: left as passed
    };
    // Floor type "1" and "2" price fixings differently, an empty or space-led type leaves the
    // result at 42, and one riser or none gives 0.
    const Case cases[] = {{"1", 12, 18.522075}, {"2", 12, 22.07106}, {"", 12, -1},
                          {" 1", 12, -1},       {"1", 1, 0.0},       {"2", 0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floorType);
        std::string type = c.floorType;
        int32_t risers = c.risers;
        double result = 42.0;
        CalcStaircaseTreadFixingWeight(Lib(), type, risers, tread, nosing, result);
        EXPECT_NEAR(result, c.fixings < 0 ? 42.0 : c.fixings, 1e-9);
    }
    int32_t one = 1;
    double bolts = 5.0;
    CalcStaircaseTreadBoltWeight(Lib(), one, bolts);
    // A single riser means no treads, so the bolt weight is overwritten with 0.
    EXPECT_EQ(bolts, 0.0);
}

TEST_F(ComponentsTest, ScreenUpdatingIsLeftOff) {
    // Screen updating is switched on first so that the check shows the routine turning it off and
    // leaving it off.
    host.Application().SetScreenUpdating(true);
    double a = 1, w = 1, pw = 200, pt = 10, plate = 0;
    CalcStaircaseFlatPlateWeight(Lib(), a, w, pw, pt, plate);
    EXPECT_FALSE(host.Application().ScreenUpdating());
}

}  // namespace
}  // namespace kalvo
