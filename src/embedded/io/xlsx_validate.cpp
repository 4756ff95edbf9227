// What the format cannot hold is refused before anything is written.
#include <cmath>
#include <set>

#include "embedded/cell_address.h"
#include "embedded/io/xlsx_bounds.h"
#include "embedded/io/xlsx_merges.h"
#include "embedded/io/xlsx_text.h"
#include "embedded/io/xlsx_writer.h"
#include "embedded/names.h"
#include "runtime/error.h"
#include "runtime/per_shared_text.h"

namespace kalvo::embedded::xlsx {

namespace {

// Every refusal is an rt::Error of errHostRefused reading "Cannot save <where>: <reason>.".
[[noreturn]] void Refuse(const std::string& where, const std::string& reason) {
    throw rt::Error(rt::errHostRefused, "Cannot save " + where + ": " + reason + ".");
}

// For example "Sheet1!B8".
std::string Where(const std::string& sheet, int32_t row, int32_t column) {
    return sheet + "!" + CellName(row, column);
}

// Why a value cannot be saved, or "" when it can. A text is checked once
// for all the cells that show it.
std::string ValueProblem(const rt::Variant& value, rt::PerSharedText<std::string>& texts) {
    if (value.IsString()) return texts.Of(value, TextProblem);
    switch (value.Type()) {
        case rt::VarType::Double: {
            const double d = value.AsDouble();
            // NaN and infinity are refused with different reasons; every finite double passes.
            if (std::isnan(d)) return "the number is not a number (NaN)";
            // A finite number is written as the file keeps it (WrittenNumber).
            if (std::isinf(d)) return "the number is too large for a file";
            return "";
        }
        case rt::VarType::Date: {
            if (!IsDateSerial(value.AsDate().serial)) return "the date lies outside the years 1899 to 9999";
            return "";
        }
        // Only codes in the error table have a form a file can hold.
        case rt::VarType::Error:
            return ErrorFormula(value.AsError().code) ? "" : "error code " + std::to_string(value.AsError().code) +
                                                                  " has no form in a file";
        case rt::VarType::Object:
        case rt::VarType::Array: return "a cell cannot hold an object or an array";
        // Other types, such as Empty, are always accepted.
        default: return "";
    }
}

// Names are compared by their LowerKey, so two names with the same key clash even if they are
// spelt differently.
void CheckSheetName(const SheetImage& sheet, std::set<std::string>& taken) {
    const std::string& name = sheet.name;
    if (const std::string problem = SheetNameProblem(name); !problem.empty()) Refuse("sheet '" + name + "'", problem);
    if (!taken.insert(LowerKey(name)).second) Refuse("sheet '" + name + "'", "another sheet has that name");
    if (const std::string problem = OriginProblem(sheet.data.TemplateOrigin()); !problem.empty())
        Refuse("sheet '" + name + "'", problem);
}

void CheckMerges(const SheetImage& sheet) {
    const auto& areas = sheet.data.MergedAreas();
    // The later area of the pair is named as the place, and the earlier one as what it overlaps.
    if (const auto pair = FirstOverlappingMerges(areas))
        Refuse(sheet.name + "!" + FormatAddress(areas[pair->second]),
               "it overlaps the merged area " + FormatAddress(areas[pair->first]));
}

void CheckLayout(const SheetImage& sheet) {
    // The negated range tests also refuse NaN widths and heights.
    for (const auto& [column, run] : sheet.data.ColumnWidths())
        if (!(run.width >= 0 && run.width <= kMostColumnWidth))
            Refuse(sheet.name + " column " + ColumnLetters(column), "the width lies outside 0 to 255");
    for (const auto& [row, height] : sheet.data.RowHeights())
        if (!(height >= 0 && height <= kMostRowHeight))
            Refuse(sheet.name + " row " + std::to_string(row), "the height lies outside 0 to 409");
    const auto& setup = sheet.data.PageSetup();
    if (setup.PaperSize() < 0 || setup.PaperSize() > kMostPaperSize)
        Refuse("sheet '" + sheet.name + "'", "unknown paper size");
    // Shapes without picture bytes are not checked here.
    for (const auto& shape : sheet.data.Shapes()) {
        const auto& bytes = shape.FillState().PictureBytes();
        if (bytes.empty()) continue;
        const std::string problem =
            PictureProblem(shape.Name(), shape.Left(), shape.Top(), shape.Width(), shape.Height(), bytes);
        if (!problem.empty()) Refuse("picture '" + XmlName(shape.Name()) + "' on " + sheet.name, problem);
    }
    for (const auto& control : sheet.data.Controls()) {
        const auto shown = control.ShownText();
        // Controls without shown text or without an anchor are skipped.
        if (!shown || !control.Anchor()) continue;
        if (!IsValidUtf8(control.Name())) Refuse("a control on " + sheet.name, "its name is not UTF-8");
        if (!IsValidUtf8(*shown)) Refuse("control '" + control.Name() + "' on " + sheet.name, "its text is not valid UTF-8");
    }
}

}  // namespace

// Checks each sheet in turn: its name, its values, its formats, its merges, then its layout. The
// first problem throws, so nothing is written. The visible-sheet check runs only after every sheet
// has passed.
void ValidateImage(const WorkbookImage& image) {
    if (image.sheets.empty()) Refuse("the workbook", "it has no sheets");
    std::set<std::string> taken;
    // Shared by all sheets, so a text repeated across sheets is checked only once.
    rt::PerSharedText<std::string> texts;
    bool anyVisible = false;
    for (const auto& sheet : image.sheets) {
        CheckSheetName(sheet, taken);
        anyVisible = anyVisible || sheet.visible == host::xlSheetVisible;
        sheet.data.ForEachCell([&](int32_t row, int32_t column, const rt::Variant& value) {
            if (const std::string problem = ValueProblem(value, texts); !problem.empty())
                Refuse(Where(sheet.name, row, column), problem);
        });
        sheet.data.ForEachFormat([&](int32_t row, int32_t column, const CellFormat& format) {
            if (const std::string problem = FormatProblem(format); !problem.empty())
                Refuse(Where(sheet.name, row, column), problem);
        });
        CheckMerges(sheet);
        CheckLayout(sheet);
    }
    if (!anyVisible) Refuse("the workbook", "it has no visible sheet");
}

}  // namespace kalvo::embedded::xlsx
