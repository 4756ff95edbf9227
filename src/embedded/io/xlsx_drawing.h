// Sheet controls in a workbook file. A file cannot hold embedded controls,
// so every control holding a value is saved as a text box of the same name
// in the sheet's drawing part, at the control's cells, showing its text (a
// tick box shows kTickMark or nothing). Common readers show those text
// boxes; our reader gives their texts back to the controls.
#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

#include "embedded/persistence.h"

namespace kalvo::embedded::xlsx {

// True when the package libxlsxwriter writes of the image lacks something
// AmendPackage adds: a control that a file must show, or a merged area.
bool NeedsAmending(const WorkbookImage& image);

// Adds to the package libxlsxwriter wrote at `path` what it cannot write
// well: the text boxes of the image's controls, beside the pictures of each
// sheet's drawing (a sheet without one gets a drawing part), and each
// sheet's merged areas, which libxlsxwriter's own call would visit cell by
// cell however large the area. 1004 on failure.
void AmendPackage(const std::string& path, const WorkbookImage& image);

// A text box of a drawing part: its name, the cell under its top-left
// corner (when the anchor names one) and its text, held once for every
// sheet the drawing is on.
struct DrawnTextBox {
    std::string name;
    std::optional<host::CellArea> anchor;
    rt::SharedText text;
};

// The text boxes of a drawing part's root (xdr:wsDr) in its order; a box
// without a name, or with one an earlier box holds, is left out. The caller
// bounds how many there are.
std::vector<DrawnTextBox> ReadTextBoxes(const pugi::xml_node& drawing);

}  // namespace kalvo::embedded::xlsx
