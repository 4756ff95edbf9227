// Fitting a form into the work area of the monitor that shows the host's
// window: shrunk when larger, scroll bars and a scroll area, centred.
#pragma once

#include <cstdint>

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;
class Registry;

// Every form's Initialize ends with FitFormToScreen(form, 400, 600).
void FitFormToScreen(Library& lib, host::Form& form, int32_t& lngHeightLimit, int32_t& lngWidthLimit);
// Pixels to points along each axis; 0 when the screen reports no density.
double PixelsToPointsX(Library& lib, int32_t& pixels);
double PixelsToPointsY(Library& lib, int32_t& pixels);

void RegisterFitFormEntries(Registry& registry);

}  // namespace kalvo
