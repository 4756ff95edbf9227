// The two last steps of the bill of quantities on its output sheets: the
// logo picture and the PDF file.
#pragma once

#include <string>

namespace kalvo {

class Library;

// The picture at strLogoPath (or FormData CV1) into the shape picLogo of
// every sheet whose name begins with "out" in any case. Silent: a step that
// fails ends it.
void ApplyLogoToOutputSheets(Library& lib);

// Every sheet whose name begins with "Out" printed into one PDF in the
// workbook's folder, named after the structure name (or baseName) and the
// minute; the size-wise sheet as many pages tall as needed.
void ExportOutputSheetsToPdf(Library& lib, std::string& baseName, std::string& sizeSheetName);

// The file name's stem: the structure name without path separators, "..",
// control characters and \ / : * ? " < > |, trimmed; baseName when nothing
// is left.
std::string PdfFileStem(const std::string& structureName, const std::string& baseName);

}  // namespace kalvo
