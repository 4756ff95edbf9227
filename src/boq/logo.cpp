// The logo picture on the output sheets.
#include <string>

#include "base/library.h"
#include "boq/output_files.h"
#include "host/workbook.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/strings.h"
#include "store/store_cells.h"

namespace kalvo {

void ApplyLogoToOutputSheets(Library& lib) {
    ProgramState& s = lib.state;
    // The first step that fails ends the placement, silently: the output
    // simply has no logo.
    try {
        host::Workbook& book = lib.ThisWorkbook();
        if (s.strLogoPath.empty()) s.strLogoPath = StoredText(book.Worksheets().Item("FormData").Cells(1, 100).Value());
        if (s.strLogoPath.empty()) return;
        if (rt::Dir(s.strLogoPath, rt::vbNormal).empty()) return;
        host::Sheets& sheets = book.Worksheets();
        for (int32_t i = 1; i <= sheets.Count(); ++i) {
            host::Worksheet& sheet = sheets.Item(i);
            if (rt::LCase(rt::Left(sheet.Name(), 3)) != "out") continue;
            host::Shape* logo = nullptr;
            rt::Step([&] { logo = &sheet.Shapes("picLogo"); });
            if (logo != nullptr) logo->Fill().UserPicture(s.strLogoPath);
        }
    } catch (const rt::Error&) {
    }
}

}  // namespace kalvo
