// The seven information pages shown when the workbook opens: three of the
// user guide, four on the product.
#pragma once

#include <string>
#include <vector>

namespace kalvo {

// Each page as one message text: 29 spaces, the heading and a space, three
// line breaks, then the bulleted paragraphs one empty line apart.
std::vector<std::string> InformationPages();

}  // namespace kalvo
