// A section a Default or factory button writes from the sheet Default is
// shown from the catalogue chosen on Section Profile: the section the sheet
// names may come from another catalogue (the factory bracing is European,
// a user default was set under another choice), and a section the lists do
// not offer would weigh nothing.
#pragma once

#include <string>

#include "catalogue/stringer_lists.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;

// The boxes of one section choice on an assembly form.
struct SectionBoxes {
    const StairProfileFamily* family;  // its types and its type and profile boxes
    const char* sectionBox;
    const char* unitWeightBox;
    // Refills the section list for the profile shown.
    void (*refillSections)(Library& lib, host::Form& form);
};

// Among the profiles the list offers (the one shown first, when offered)
// the first section with the dimensions of the section shown ("60x60x6.0"
// is "60 x 60 x 6"), with its unit weight in the chosen catalogue. When the
// catalogue has none, profile and section become blank: a section shown is
// always one that is weighed. An empty section or an unknown type changes
// nothing.
void TakeSectionFromChosenCatalogue(Library& lib, host::Form& form, const SectionBoxes& boxes);

// The same as a hook of the sheet Default's rows.
template <const SectionBoxes* Boxes>
void ChosenCatalogueSection(Library& lib, host::Form& form) {
    TakeSectionFromChosenCatalogue(lib, form, *Boxes);
}

}  // namespace kalvo
