// The output sheets printed into one PDF file in the workbook's folder.
#include <optional>
#include <string>
#include <vector>

#include "base/library.h"
#include "base/message_texts.h"
#include "base/screen_updating.h"
#include "boq/bill_writes.h"
#include "boq/output_files.h"
#include "host/application.h"
#include "host/workbook.h"
#include "runtime/convert.h"
#include "runtime/datetime.h"
#include "runtime/error.h"
#include "runtime/msgbox.h"
#include "runtime/strings.h"

namespace kalvo {

namespace {

// A message box; the stored answer is reset first, so a box that cannot
// be shown leaves none.
void Message(Library& lib, const std::string& prompt, int32_t style, std::optional<std::string> title) {
    lib.state.lngMsgAnswer = 0;
    rt::Step([&] {
        std::optional<std::string_view> caption;
        if (title) caption = *title;
        lib.state.lngMsgAnswer = lib.App().UserInterface().MsgBox(prompt, style, caption);
    });
}

bool Forbidden(unsigned char c) {
    if (c < 0x20 || c == 0x7F) return true;
    for (char f : std::string_view("\\/:*?\"<>|")) {
        if (c == static_cast<unsigned char>(f)) return true;
    }
    return false;
}

// The page set-up of one sheet, in the order the host is given it.
void SetUpPage(Library& lib, host::Worksheet& sheet, bool sizeWise) {
    host::PageSetup& page = sheet.PageSetup();
    host::Application& app = lib.App();
    page.SetZoom(false);
    page.SetFitToPagesWide(int32_t{1});
    page.SetFitToPagesTall(sizeWise ? rt::Variant(false) : rt::Variant(int32_t{1}));
    page.SetPaperSize(host::xlPaperA4);
    page.SetOrientation(host::xlPortrait);
    page.SetCenterHorizontally(true);
    page.SetCenterVertically(!sizeWise);
    page.SetLeftMargin(app.InchesToPoints(0.75));
    page.SetRightMargin(app.InchesToPoints(0.25));
    page.SetTopMargin(app.InchesToPoints(0.5));
    page.SetBottomMargin(app.InchesToPoints(0.25));
    page.SetPrintGridlines(false);
    // A summary prints its template's print area, carried by the copy.
    if (!sizeWise) return;
    static_assert(kSizeListColumns == 5, "the size-wise list prints columns A to E");
    const int32_t lastRow = sheet.Cells(sheet.RowsCount(), 1).End(host::xlUp).Row();
    page.SetPrintArea("A1:E" + std::to_string(lastRow));
    // A long list runs over several pages: each repeats the column headings
    // and carries a header line with the structure and its page of the list,
    // never a sheet number, which is the summaries' alone.
    page.SetPrintTitleRows("$1:$1");
    page.SetLeftHeader(rt::Replace(lib.state.strPdfName, "&", "&&"));
    page.SetRightHeader("Page &P of &N");
}

// The collected sheets are made visible, set up with printer communication
// off (restored whatever happens), selected together and exported as one PDF.
void PrintSheets(Library& lib, const std::vector<host::Worksheet*>& sheets, const std::string& sizeSheetName,
                 const std::string& fullPath) {
    host::Application& app = lib.App();
    std::vector<std::string> names;
    for (host::Worksheet* sheet : sheets) {
        names.push_back(sheet->Name());
        sheet->SetVisible(host::xlSheetVisible);
    }
    bool saved = false;
    rt::Step([&] { saved = app.PrintCommunication(); });
    rt::Step([&] { app.SetPrintCommunication(false); });
    try {
        for (host::Worksheet* sheet : sheets) SetUpPage(lib, *sheet, sheet->Name() == sizeSheetName);
    } catch (...) {
        rt::Step([&] { app.SetPrintCommunication(saved); });
        throw;
    }
    rt::Step([&] { app.SetPrintCommunication(saved); });
    if (sheets.size() == 1) sheets.front()->Select();
    else lib.ThisWorkbook().Worksheets().Select(names);
    host::Worksheet* active = app.ActiveSheet();
    if (active == nullptr) throw rt::Error(rt::errObjectNotSet);
    host::FixedFormatExport options;
    options.fileName = fullPath;
    active->ExportAsFixedFormat(options);
    Message(lib, texts::PdfCreated(fullPath), rt::vbInformation, lib.state.strMsgTitle);
}

}  // namespace

std::string PdfFileStem(const std::string& structureName, const std::string& baseName) {
    std::string stem;
    for (char c : structureName) {
        if (!Forbidden(static_cast<unsigned char>(c))) stem += c;
    }
    for (size_t at = stem.find(".."); at != std::string::npos; at = stem.find("..")) stem.erase(at, 2);
    stem = rt::Trim(stem);
    return stem.empty() ? baseName : stem;
}

void ExportOutputSheetsToPdf(Library& lib, std::string& baseName, std::string& sizeSheetName) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { lib.App().SetDisplayAlerts(false); });
    try {
        host::Workbook& book = lib.ThisWorkbook();
        book.Activate();
        std::vector<host::Worksheet*> sheets;
        host::Sheets& all = book.Worksheets();
        for (int32_t i = 1; i <= all.Count(); ++i) {
            if (rt::Left(all.Item(i).Name(), 3) == "Out") sheets.push_back(&all.Item(i));
        }
        if (sheets.empty()) {
            Message(lib, std::string(texts::kNoOutputSheets), rt::vbExclamation, std::nullopt);
        } else if (book.Path().empty()) {
            Message(lib, std::string(texts::kSaveWorkbookFirst), rt::vbExclamation, std::nullopt);
        } else {
            const std::string fileName =
                PdfFileStem(lib.state.strPdfName, baseName) + rt::Format(lib.App().Now(), "_yyyy-mm-dd_hhmm") + ".pdf";
            PrintSheets(lib, sheets, sizeSheetName, book.Path() + lib.App().PathSeparator() + fileName);
        }
    } catch (const rt::Error& error) {
        Message(lib, texts::PdfExportError(error.Description()), rt::vbCritical,
                std::string(texts::kPdfExportFailedTitle));
    }
    rt::Step([&] { lib.ThisWorkbook().Worksheets().Item(1).Select(); });
}

}  // namespace kalvo
