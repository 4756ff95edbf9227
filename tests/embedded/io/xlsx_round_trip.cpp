/*
 * Reads an xlsx file's bytes, saves what was read, reads the saved file again and reports the
 * first difference between the two workbooks in what a file can keep. KeptDifference walks the
 * sheets in order, comparing name, shown-or-not and template origin, then cells, formats and
 * layout through the helpers in the anonymous namespace. Each helper returns "" when its part
 * matches, so the first non-empty message is the one reported. Values on the first side are passed
 * through Kept before comparing, so they are judged as the save stores them, and Same then
 * compares doubles and dates bit for bit. ReadSaveReadAgain records whether the first read
 * succeeded and turns a refused save or a refused second read into a difference message.
 */
#include "xlsx_round_trip.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <tuple>
#include <vector>

#include "embedded/cell_address.h"
#include "embedded/io/xlsx_bounds.h"
#include "embedded/io/xlsx_text.h"
#include "embedded/io/xlsx_writer.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded::testing {

namespace {

// A value as a file keeps it: a number to its 16 digits, a whole number
// of the program's as a number, and a date as a number unless its cell's
// format shows dates (or is General, which the save gives a date's).
rt::Variant Kept(const rt::Variant& value, const CellFormat& format) {
    // Examples: Integer 5 comes back as Double 5.0; a Date in a "0.00" cell comes back as its
    // plain number; the same Date in a General cell stays a Date.
    switch (value.Type()) {
    case rt::VarType::Integer:
    case rt::VarType::Long:
    // Integers and Longs become Doubles, as the reader gives them back; KeptNumber supplies the
    // rounding to the digits a file holds.
    case rt::VarType::Double: return xlsx::KeptNumber(rt::CDbl(value));
    case rt::VarType::Date: {
        const double serial = xlsx::KeptNumber(value.AsDate().serial);
        const std::string code = format.numberFormat.Str();
        // A format that is neither General nor a date format shows the serial as a number, so the
        // value read back is a Double.
        if (code != "General" && !xlsx::IsDateFormat(code)) return serial;
        return rt::Date{serial};
    }
    default: return value;
    }
}

// The value and its kind: a date and its number read alike otherwise.
std::string Shown(const rt::Variant& value) {
    // Used in every cell message, so a Date read back as a Double shows which side is the date.
    return ValueText(value) + (value.Type() == rt::VarType::Date ? " (a date)" : "");
}

// Values of different kinds never match, so a Date read back as a Double counts as a difference.
// Doubles and dates compare by bit pattern: 0.0 and -0.0 differ, and a NaN matches a NaN with the
// same bits. Every other kind uses Variant's ==.
bool Same(const rt::Variant& a, const rt::Variant& b) {
    if (a.Type() != b.Type()) return false;
    const auto bits = [](double d) {
        uint64_t out = 0;
        std::memcpy(&out, &d, sizeof out);
        return out;
    };
    if (a.Type() == rt::VarType::Double) return bits(a.AsDouble()) == bits(b.AsDouble());
    if (a.Type() == rt::VarType::Date) return bits(a.AsDate().serial) == bits(b.AsDate().serial);
    return a == b;
}

// For example, sheet "Data", row 12, column 3 gives "Data!" followed by column 3's letters and
// "12".
std::string Where(const std::string& sheet, int32_t row, int32_t column) {
    return sheet + "!" + ColumnLetters(column) + std::to_string(row);
}

// A cell's place and value, listed so the two sheets can be walked side by side.
struct Placed {
    int32_t row, column;
    rt::Variant value;
};

// Both sheets are listed in ForEachCell's order and compared pair by pair, so equal sheets must
// list in the same order. The first mismatch decides the message. Example: first holds A1 and B1
// and back holds only A1; at i = 1, is.size() is 1, so the result is "Data!B1 was lost".
std::string CellDifference(const std::string& sheet, const SheetData& first, const SheetData& back) {
    std::vector<Placed> was, is;
    first.ForEachCell([&](int32_t r, int32_t c, const rt::Variant& v) {
        // Only the first side goes through Kept, using that cell's own format; back's values have
        // already been through the file.
        was.push_back({r, c, Kept(v, first.FormatAt(r, c))});
    });
    back.ForEachCell([&](int32_t r, int32_t c, const rt::Variant& v) { is.push_back({r, c, v}); });
    for (size_t i = 0; i < std::max(was.size(), is.size()); ++i) {
        if (i == was.size()) return Where(sheet, is[i].row, is[i].column) + " came back: " + Shown(is[i].value);
        if (i == is.size()) return Where(sheet, was[i].row, was[i].column) + " was lost: " + Shown(was[i].value);
        if (was[i].row != is[i].row || was[i].column != is[i].column)
            return Where(sheet, was[i].row, was[i].column) + " came back at " + Where(sheet, is[i].row, is[i].column);
        if (!Same(was[i].value, is[i].value))
            return Where(sheet, was[i].row, was[i].column) + ": " + Shown(was[i].value) + " came back as " +
                   Shown(is[i].value);
    }
    return "";
}

// A dropped or added format is reported as a count before any place is compared. Equal counts are
// then walked in ForEachFormat order and compared with the whole CellFormat ==, though the message
// shows only the number format, font name and size.
std::string FormatDifference(const std::string& sheet, const SheetData& first, const SheetData& back) {
    std::vector<std::tuple<int32_t, int32_t, CellFormat>> was, is;
    first.ForEachFormat([&](int32_t r, int32_t c, const CellFormat& f) { was.emplace_back(r, c, f); });
    back.ForEachFormat([&](int32_t r, int32_t c, const CellFormat& f) { is.emplace_back(r, c, f); });
    if (was.size() != is.size())
        return sheet + ": " + std::to_string(was.size()) + " formatted cells came back as " + std::to_string(is.size());
    for (size_t i = 0; i < was.size(); ++i) {
        const auto& [row, column, format] = was[i];
        const auto& [backRow, backColumn, backFormat] = is[i];
        if (row != backRow || column != backColumn || !(format == backFormat))
            return Where(sheet, row, column) + ": its format (number format '" + format.numberFormat.Str() +
                   "', font '" + format.fontName.Str() + "' " + ValueText(format.fontSize) + ") came back as " +
                   Where(sheet, backRow, backColumn) + "'s ('" + backFormat.numberFormat.Str() + "', font '" +
                   backFormat.fontName.Str() + "' " + ValueText(backFormat.fontSize) + ")";
    }
    return "";
}

// The cell a control is drawn from in a file: the top-left one of the
// merged area its cell belongs to.
host::CellArea DrawnFrom(const SheetData& data, host::CellArea anchor) {
    // Only a single-cell anchor is widened to a merged area containing it, and the result is
    // always that area's top-left cell. Example: an anchor at B2 inside merged A1:C3 gives A1:A1.
    for (const host::CellArea& merged : data.MergedAreas())
        if (anchor.RowCount() == 1 && anchor.ColumnCount() == 1 && merged.Contains(anchor.top, anchor.left))
            anchor = merged;
    return {anchor.top, anchor.left, anchor.top, anchor.left};
}

// The controls a file shows, as "name@cell: text" lines.
std::string ShownControls(const SheetData& data) {
    std::string out;
    for (const EmbeddedOleObject& control : data.Controls()) {
        const auto text = control.ShownText();
        // A control with no shown text or no anchor adds no line, so it takes no part in the
        // comparison.
        if (!text || !control.Anchor()) continue;
        // The drawn-from cell is used on both sides, so a control anchored inside a merge reads as
        // the merge's top-left cell either way.
        out += control.Name() + "@" + FormatAddress(DrawnFrom(data, *control.Anchor())) + ": " + *text + "\n";
    }
    return out;
}

std::string LayoutDifference(const SheetImage& first, const SheetData& back) {
    const SheetData& was = first.data;
    // Merged areas and row heights are compared as whole containers, order included.
    if (was.MergedAreas() != back.MergedAreas()) return first.name + ": its merged areas changed";
    if (was.RowHeights() != back.RowHeights()) return first.name + ": its row heights changed";
    const auto widths = [](const SheetData& data) {
        std::vector<std::tuple<int32_t, int32_t, double>> runs;
        // Each width run is reduced to first column, last column and width; any other field of a
        // run is left out.
        for (const auto& [column, run] : data.ColumnWidths()) runs.emplace_back(column, run.last, run.width);
        return runs;
    };
    if (widths(was) != widths(back)) return first.name + ": its column widths changed";
    const auto areas = [](const SheetData& data) {
        // Print areas are compared as parsed blocks rather than text. Text that does not parse
        // counts as no blocks, so it matches an empty area.
        return ParseAreas(data.PageSetup().PrintArea()).value_or(std::vector<host::CellArea>{});
    };
    if (areas(was) != areas(back))
        return first.name + ": its print area '" + was.PageSetup().PrintArea() + "' came back as '" +
               back.PageSetup().PrintArea() + "'";
    // Title rows are compared as spans, not as their text.
    if (was.PageSetup().TitleRowSpan() != back.PageSetup().TitleRowSpan())
        return first.name + ": its title rows changed";
    // On a mismatch the message lists both sides in full, one control per line.
    if (ShownControls(was) != ShownControls(back))
        return first.name + ": its controls\n" + ShownControls(was) + "came back as\n" + ShownControls(back);
    return "";
}

}  // namespace

// Sheet counts are compared first, then each pair by index, so a reordered workbook reports a name
// change.
std::string KeptDifference(const WorkbookImage& first, const WorkbookImage& back) {
    if (first.sheets.size() != back.sheets.size())
        return std::to_string(first.sheets.size()) + " sheets came back as " + std::to_string(back.sheets.size());
    for (size_t i = 0; i < first.sheets.size(); ++i) {
        const SheetImage& was = first.sheets[i];
        const SheetImage& is = back.sheets[i];
        // A file keeps a very hidden sheet as a hidden one.
        const auto shown = [](int32_t visible) { return visible == host::xlSheetVisible; };
        if (was.name != is.name) return "sheet '" + was.name + "' came back as '" + is.name + "'";
        if (shown(was.visible) != shown(is.visible)) return was.name + ": its visibility changed";
        if (was.data.TemplateOrigin() != is.data.TemplateOrigin()) return was.name + ": its template changed";
        // All three comparisons are built before the first non-empty one is taken, so each sheet
        // pays for every comparison even when its cells already differ.
        for (const auto& difference : {CellDifference(was.name, was.data, is.data),
                                       FormatDifference(was.name, was.data, is.data), LayoutDifference(was, is.data)})
            if (!difference.empty()) return difference;
    }
    return "";
}

RoundTrip ReadSaveReadAgain(std::string_view bytes, const std::string& folder, const xlsx::ReadLimits& limits) {
    RoundTrip trip;
    WorkbookImage first;
    try {
        // A refused first read returns with read false and an empty difference.
        first = xlsx::ReadWorkbookBytes(bytes, "first.xlsx", limits);
    } catch (const rt::Error&) {
        return trip;
    }
    trip.read = true;
    const std::string path = folder + "/saved.xlsx";
    try {
        // Validation runs before writing, so a refusal is reported as "the save refused it"
        // without a file being written.
        xlsx::ValidateImage(first);
        // Clears a saved.xlsx left in the folder by an earlier call before writing a new one.
        std::remove(path.c_str());
        xlsx::WriteWorkbook(path, first);
    } catch (const rt::Error& e) {
        trip.difference = "the save refused it: " + e.Description();
        return trip;
    }
    // The saved file is read whole in binary mode, then parsed with the same limits as the first
    // read.
    std::ifstream in(path, std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        // On success the difference is "" when nothing changed, or the first thing that did.
        trip.difference = KeptDifference(first, xlsx::ReadWorkbookBytes(saved, "saved.xlsx", limits));
    } catch (const rt::Error& e) {
        trip.difference = "the saved file was refused: " + e.Description();
    }
    return trip;
}

}  // namespace kalvo::embedded::testing
