/*
 * Shrinks a form to the monitor's work area, gives it scroll bars and a scroll area for what no
 * longer shows, and centres it there. FindWorkArea turns the display's pixel work area into points
 * with ToPoints, or falls back to the application's usable size, and FitFormToScreen works only in
 * those points.
 */
#include "workbook/fit_form.h"

#include "base/entry_args.h"
#include "base/library.h"
#include "host/application.h"
#include "host/display.h"
#include "host/forms.h"

namespace kalvo {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kShrinkMargin = 10.0;
constexpr double kExtraScrollWidth = 20.0;
constexpr double kExtraScrollHeight = 40.0;

// Gives 0 when the density is not positive; 1920 pixels at 96 per inch give 1920 * 72 / 96 = 1440
// points.
double ToPoints(int32_t pixels, int32_t dpi) { return dpi > 0 ? pixels * kPointsPerInch / dpi : 0.0; }

struct WorkArea {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The monitor's work area in points; without a monitor, or without a pixel
// density to convert it, the application's usable size from 0, 0 (a work
// area of 0 x 0 points would shrink every form to a refused size).
WorkArea FindWorkArea(Library& lib) {
    host::Application& app = lib.App();
    const host::Display& display = app.Display();
    const std::optional<host::PixelRect> work = display.MonitorWorkArea();
    const int32_t dpiX = display.PixelsPerInchX();
    const int32_t dpiY = display.PixelsPerInchY();
    if (work && dpiX > 0 && dpiY > 0) {
        return {ToPoints(work->left, dpiX), ToPoints(work->top, dpiY), ToPoints(work->right - work->left, dpiX),
                ToPoints(work->bottom - work->top, dpiY)};
    }
    return {0.0, 0.0, app.UsableWidth(), app.UsableHeight()};
}

}  // namespace

double PixelsToPointsX(Library& lib, int32_t& pixels) { return ToPoints(pixels, lib.App().Display().PixelsPerInchX()); }

double PixelsToPointsY(Library& lib, int32_t& pixels) { return ToPoints(pixels, lib.App().Display().PixelsPerInchY()); }

void FitFormToScreen(Library& lib, host::Form& form, int32_t& lngHeightLimit, int32_t& lngWidthLimit) {
    // Read before any shrinking, so the scroll decisions below compare against the designed size.
    const double designedWidth = form.Width();
    const double designedHeight = form.Height();
    const WorkArea area = FindWorkArea(lib);

    // A form taller or wider than the area is cut to 10 points less than the area: in an area 600
    // high, a 700-high form becomes 590.
    if (form.Height() > area.height) form.SetHeight(area.height - kShrinkMargin);
    if (form.Width() > area.width) form.SetWidth(area.width - kShrinkMargin);

    // A bar is also needed when the designed size exceeds the caller's limit, even if the form
    // fits the screen.
    const bool vertical = designedHeight > form.Height() || designedHeight > lngHeightLimit;
    const bool horizontal = designedWidth > form.Width() || designedWidth > lngWidthLimit;
    // Both bars give 3, horizontal alone 1, vertical alone 2, none 0.
    form.SetScrollBars(horizontal && vertical ? 3 : horizontal ? 1 : vertical ? 2 : 0);
    form.SetScrollWidth(horizontal ? designedWidth + kExtraScrollWidth : form.InsideWidth());
    form.SetScrollHeight(vertical ? designedHeight + kExtraScrollHeight : form.InsideHeight());

    form.SetScrollLeft(0);
    form.SetScrollTop(0);
    form.SetStartUpPosition(0);
    // With area left 0 and width 1000, a form 590 wide gets Left 205; the clamps below keep Left
    // and Top from falling before the area's left and top edges.
    form.SetLeft(area.left + (area.width - form.Width()) / 2);
    form.SetTop(area.top + (area.height - form.Height()) / 2);
    if (form.Left() < area.left) form.SetLeft(area.left);
    if (form.Top() < area.top) form.SetTop(area.top);
    // Zeroed again after placing, so the form opens scrolled to its top-left corner.
    form.SetScrollLeft(0);
    form.SetScrollTop(0);
}

void RegisterFitFormEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&FitFormToScreen>("FitFormToScreen"),
        StandardFunction<&PixelsToPointsX>("PixelsToPointsX"),
        StandardFunction<&PixelsToPointsY>("PixelsToPointsY"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
