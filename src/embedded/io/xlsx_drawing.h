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

// True when some sheet holds a control that a file must show.
bool HasShownControls(const WorkbookImage& image);

// Adds the text boxes of the image's controls to the package libxlsxwriter
// wrote at `path`, beside the pictures of each sheet's drawing (a sheet
// without one gets a drawing part). 1004 on failure.
void AddControlShapes(const std::string& path, const WorkbookImage& image);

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
