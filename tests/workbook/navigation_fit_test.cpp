// Titles to form names, captions through throwaway instances, and fitting
// forms to the monitor.
#include <gtest/gtest.h>

#include "embedded/forms_runtime.h"
#include "host/form_design.h"
#include "support/program_fixture.h"

namespace kalvo {
namespace {

using testing::ProgramFixture;

class NavigationTest : public ProgramFixture {
protected:
    // The result comes back through the second argument by reference. It is preset to "unchanged",
    // so a title with no match shows that nothing was written.
    std::string FromTitle(const std::string& title) {
        std::vector<rt::Variant> args{title, "unchanged"};
        EXPECT_EQ(RunWith("FormNameFromTitle", args), kEntryCompleted);
        return rt::CStr(args[1]);
    }
};

// Matching is exact: a case change, a trailing space, an empty title and an unknown title all
// leave the output untouched.
TEST_F(NavigationTest, TitlesToFormNames) {
    EXPECT_EQ(FromTitle("Trim & Flashing"), "fmTriAndFla");
    EXPECT_EQ(FromTitle("Project Information"), "fmProInf");
    EXPECT_EQ(FromTitle("Chequered Plate"), "fmChePla");
    for (const char* title : {"trim & flashing", "", "Trim & Flashing ", "Connections"}) {
        EXPECT_EQ(FromTitle(title), "unchanged") << title;
    }
}

// Each candidate form is created as a throwaway to read its caption and is then terminated, so the
// Initialize and Terminate counts match. "Tube Section" is reached after 10 candidates; a caption
// that yields "" costs 24. The live fmTubSec stays in its slot as the only loaded form.
TEST_F(NavigationTest, CaptionLookupUsesThrowawayInstances) {
    int initialized = 0;
    int terminated = 0;
    stub.onInvoke = [&](std::string_view name, int32_t) {
        if (name.ends_with(".UserForm_Initialize")) ++initialized;
        if (name.ends_with(".UserForm_Terminate")) ++terminated;
    };
    // The live instance's own Initialize is discounted by resetting the counter right afterwards.
    host::Form* live = dynamic_cast<host::Form*>(Call("GetOrCreateFormInstance", {"fmTubSec"}).AsObject());
    initialized = 0;
    EXPECT_EQ(Call("FormNameFromCaption", {"Tube Section"}), rt::Variant("fmTubSec"));
    EXPECT_EQ(initialized, 10);
    EXPECT_EQ(terminated, 10);
    EXPECT_EQ(Call("GetFormInstance", {"fmTubSec"}).AsObject(), live);
    EXPECT_EQ(host.Forms().Count(), 1);

    initialized = terminated = 0;
    EXPECT_EQ(Call("FormNameFromCaption", {"Project Information"}), rt::Variant(""));
    EXPECT_EQ(initialized, 24);
    EXPECT_EQ(terminated, 24);
    EXPECT_EQ(Call("FormNameFromCaption", {"Section Profile"}), rt::Variant(""));
    EXPECT_EQ(Show("fmTubSec").Name(), "fmTubSec");
    EXPECT_EQ(Loaded("fmTubSec"), live);
}

// One display setup, plus the form size and the position expected after fitting. Sizes and
// positions are in points; the work area is in pixels.
struct FitCase {
    const char* what;
    int32_t dpi;
    std::optional<host::PixelRect> work;  // nullopt: no monitor
    double formWidth, formHeight;
    double width, height;
    int32_t scrollBars;
    double scrollWidth, scrollHeight;  // 0: the inside size
    double left, top;
};

class FitFormTest : public ProgramFixture, public ::testing::WithParamInterface<FitCase> {};

// Fits a bare registered design with the limits 400 and 600. The usable size of 1000 x 600 is what
// the expectations fall back on when there is no monitor or no dpi.
TEST_P(FitFormTest, FitsToTheWorkArea) {
    const FitCase& c = GetParam();
    host.Display().SetPixelsPerInch(c.dpi, c.dpi);
    if (c.work) host.Display().SetWorkArea(*c.work);
    else host.Display().SetNoMonitor();
    host.Application().SetUsableSize(1000, 600);
    host::FormDesign design;
    design.className = "fmFit";
    design.width = c.formWidth;
    design.height = c.formHeight;
    host.Forms().RegisterDesign(design);
    host::Form& form = host.Forms().Add("fmFit");
    Run("FitFormToScreen", {rt::Variant(static_cast<rt::Object*>(&form)), 400, 600});
    EXPECT_DOUBLE_EQ(form.Width(), c.width) << c.what;
    EXPECT_DOUBLE_EQ(form.Height(), c.height) << c.what;
    EXPECT_EQ(form.ScrollBars(), c.scrollBars) << c.what;
    // A zero in the case means the scroll area must equal the form's inside size.
    EXPECT_DOUBLE_EQ(form.ScrollWidth(), c.scrollWidth > 0 ? c.scrollWidth : form.InsideWidth()) << c.what;
    EXPECT_DOUBLE_EQ(form.ScrollHeight(), c.scrollHeight > 0 ? c.scrollHeight : form.InsideHeight()) << c.what;
    EXPECT_DOUBLE_EQ(form.Left(), c.left) << c.what;
    EXPECT_DOUBLE_EQ(form.Top(), c.top) << c.what;
    EXPECT_EQ(form.StartUpPosition(), 0);
}

// At 96 dpi, 1920 x 1040 pixels is 1440 x 780 points.
const host::PixelRect kFullHd{0, 0, 1920, 1040};

// For "fits", Left is (1440 - 500) / 2 = 470 and Top is (780 - 350) / 2 = 215. For "tall", the
// height is clipped to 780 - 10 = 770, with Top 5. At 120 dpi the area is 1152 x 624 points, so a
// width of 1300 becomes 1142 and Top is (624 - 500) / 2 = 62. The left monitor starts at -1440
// points, giving Left -970. With no monitor or no dpi, the usable size gives width 990 and Top
// 150. Scroll bar 1 marks width over 600, 3 marks both limits passed.
INSTANTIATE_TEST_SUITE_P(
    Displays, FitFormTest,
    ::testing::Values(FitCase{"fits", 96, kFullHd, 500, 350, 500, 350, 0, 0, 0, 470, 215},
                      FitCase{"wide", 96, kFullHd, 700, 350, 700, 350, 1, 720, 0, 370, 215},
                      FitCase{"tall", 96, kFullHd, 800, 900, 800, 770, 3, 820, 940, 320, 5},
                      FitCase{"120 dpi", 120, kFullHd, 1300, 500, 1142, 500, 3, 1320, 540, 5, 62},
                      FitCase{"left monitor", 96, host::PixelRect{-1920, 0, 0, 1040}, 500, 350, 500, 350, 0, 0, 0,
                              -970, 215},
                      FitCase{"no monitor", 96, std::nullopt, 1200, 300, 990, 300, 1, 1220, 0, 5, 150},
                      FitCase{"no dpi", 0, kFullHd, 1200, 300, 990, 300, 1, 1220, 0, 5, 150}));

// Points are pixels times 72 over the dpi: 1366 x 72 / 120 = 819.6, and 120 x 72 / 120 = 72. A dpi
// of 0 yields 0 rather than an error.
TEST_F(NavigationTest, PixelsToPoints) {
    host.Display().SetPixelsPerInch(120, 120);
    EXPECT_DOUBLE_EQ(rt::CDbl(Call("PixelsToPointsX", {1366})), 819.6);
    EXPECT_DOUBLE_EQ(rt::CDbl(Call("PixelsToPointsY", {120})), 72.0);
    host.Display().SetPixelsPerInch(0, 0);
    EXPECT_DOUBLE_EQ(rt::CDbl(Call("PixelsToPointsX", {1366})), 0.0);
}

// Showing fmIRol runs its Initialize, which fits the form. It is narrower than 600 but higher than
// 400, so only scroll bar value 2 is set.
TEST_F(NavigationTest, InitializeFitsTheForm) {
    host.Display().SetPixelsPerInch(96, 96);
    host::Form& form = Show("fmIRol");  // 584 x 636: higher than 400
    EXPECT_DOUBLE_EQ(form.Left(), 428);
    EXPECT_DOUBLE_EQ(form.Top(), 72);
    EXPECT_EQ(form.ScrollBars(), 2);
}

}  // namespace
}  // namespace kalvo
