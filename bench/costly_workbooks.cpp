// Writes the workbooks of costly shapes whose work after reading
// bench/work_after_reading.sh times: the saved shed with one thing added (a
// merged area of the rest of a sheet, one long shared text in many cells or
// in the printed cells of a template, many formatted empty cells on a
// template), and a small workbook of one long text in 100,000 cells; the
// printing and the writing Finish does (many short rows below the size-wise
// template's cleared rows; the default workbook without its summary's result
// cells, near the cell limit).
//   costly_workbooks SHED.xlsx FOLDER [DEFAULT.xlsx]
// writes FOLDER/<shape>.xlsx and prints "<shape> <sheet to show>" a line;
// the shapes made from the default workbook only when it is given.
#include <cstdint>
#include <cstdio>
#include <regex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "embedded/io/xlsx_zip.h"
#include "xlsx_test_files.h"

namespace {

using kalvo::embedded::testing::ZipPart;
using Parts = std::vector<ZipPart>;

Parts ReadParts(const std::string& path) {
    kalvo::embedded::xlsx::ZipLimits limits;
    Parts parts;
    for (auto& [name, data] : kalvo::embedded::xlsx::ReadZip(kalvo::embedded::testing::ReadBytes(path), limits))
        parts.push_back({name, std::move(data)});
    return parts;
}

std::string& Part(Parts& parts, const std::string& name) {
    for (ZipPart& part : parts)
        if (part.name == name) return part.data;
    throw std::runtime_error("no part " + name);
}

std::string Between(const std::string& text, const std::string& before, const std::string& after, size_t from = 0) {
    const size_t start = text.find(before, from);
    if (start == std::string::npos) throw std::runtime_error("no " + before);
    const size_t end = text.find(after, start + before.size());
    return text.substr(start + before.size(), end - start - before.size());
}

// The worksheet part of a sheet of the shed, by its name.
std::string SheetPart(Parts& parts, const std::string& sheet) {
    const std::string id = Between(Part(parts, "xl/workbook.xml"), "<sheet name=\"" + sheet + "\"", "/>");
    const std::string rel = Between(id, "r:id=\"", "\"");
    const std::string& rels = Part(parts, "xl/_rels/workbook.xml.rels");
    return "xl/" + Between(rels, "Target=\"", "\"", rels.find("Id=\"" + rel + "\""));
}

void AddMergedArea(std::string& sheet, const std::string& ref) {
    const std::string merge = "<mergeCell ref=\"" + ref + "\"/>";
    if (const size_t end = sheet.find("</mergeCells>"); end != std::string::npos) {
        sheet.insert(end, merge);
    } else {
        sheet.insert(sheet.find("</sheetData>") + 12, "<mergeCells>" + merge + "</mergeCells>");
    }
}

// Rows of `perRow` copies of a cell's markup from `firstRow` down, the
// cells and the later rows numbered by their order, as a file may leave them.
std::string Rows(size_t cells, size_t perRow, int firstRow, const std::string& cell) {
    std::string row;
    for (size_t i = 0; i < perRow; ++i) row += cell;
    std::string rows = "<row r=\"" + std::to_string(firstRow) + "\">" + row + "</row>";
    for (size_t r = 1; r < cells / perRow; ++r) rows += "<row>" + row + "</row>";
    return rows;
}

void AddRows(std::string& sheet, const std::string& rows) { sheet.insert(sheet.find("</sheetData>"), rows); }

std::string LongText() { return std::string(32767, 'x'); }

// Bytes that do not deflate.
std::string Filler(size_t bytes) {
    std::string filler(bytes, '\0');
    uint32_t state = 1;
    for (char& c : filler) c = static_cast<char>((state = state * 1664525 + 1013904223) >> 24);
    return filler;
}

// The shed's shared strings with one more item; its index.
size_t AddSharedString(Parts& parts, const std::string& text, const std::string& attributes = "") {
    std::string& table = Part(parts, "xl/sharedStrings.xml");
    const size_t index = std::stoul(Between(table, "uniqueCount=\"", "\""));
    table.insert(table.find("</sst>"), "<si><t" + attributes + ">" + text + "</t></si>");
    return index;
}

// Texts of 32,767 characters that a PDF cannot print as one run: one with
// a tab, Hebrew letters (right to left), and mixed scripts (Latin, Hebrew,
// Greek and Chinese, the last in a fallback font).
std::string TabText() { return std::string(16383, 'x') + '\t' + std::string(16383, 'x'); }

std::string Repeated(const std::vector<std::string>& letters) {
    std::string text;
    for (size_t i = 0; i < 32767; ++i) text += letters[i % letters.size()];
    return text;
}

std::string HebrewText() {
    return Repeated({"\u05D0", "\u05D1", "\u05D2", "\u05D3", "\u05D4", "\u05D5", "\u05D6", "\u05D7"});
}

std::string MixedText() {
    return Repeated({"B", "e", "a", "m", " ", "\u05E9", "\u05DC", "\u05D5", "\u05DD", " ", "\u03A9", "\u03BC", " ",
                     "\u92FC", "\u6750", " "});
}

struct NamedText {
    const char* name;
    std::string text;
};

std::vector<NamedText> PrintedTexts() {
    return {{"text-printed-master1", LongText()},
            {"tab-printed-master1", TabText()},
            {"hebrew-printed-master1", HebrewText()},
            {"mixed-printed-master1", MixedText()}};
}

// The text in every cell of the summary template's printed area that
// holds a text or a format.
void FillPrintedMaster1(Parts& parts, const std::string& text) {
    const std::string item = std::to_string(AddSharedString(parts, text));
    std::string& sheet = Part(parts, SheetPart(parts, "Master1"));
    sheet = std::regex_replace(sheet, std::regex("t=\"s\"><v>[0-9]+</v>"), "t=\"s\"><v>" + item + "</v>");
    sheet = std::regex_replace(sheet, std::regex("<c r=\"([A-R][1-9]|[A-R][1-5][0-9]|[A-R]6[01])\" s=\"([0-9]+)\"/>"),
                               "<c r=\"$1\" s=\"$2\" t=\"s\"><v>" + item + "</v></c>");
}

// Distinct texts of `length` characters, `perRow` a row from row 1001: each
// is laid out on its own, so each costs what laying it out costs. Each is
// its number, then the letters given in turn (a carriage return written as
// the file format escapes it); `style` a cell format's number, or none.
std::string DistinctTexts(size_t cells, const std::vector<std::string>& letters, size_t perRow = 5,
                          size_t length = 32767, const std::string& style = "") {
    const std::string cell = style.empty() ? "<c t=\"inlineStr\">" : "<c s=\"" + style + "\" t=\"inlineStr\">";
    std::string rows;
    for (size_t i = 0; i < cells; ++i) {
        std::string text = std::to_string(10000 + i);
        for (size_t n = text.size(); n < length; ++n) {
            const std::string& letter = letters[n % letters.size()];
            text += letter == "\r" ? "_x000D_" : letter;
        }
        if (i % perRow == 0) rows += (i == 0 ? "<row r=\"1001\">" : "</row><row>");
        rows += cell + "<is><t xml:space=\"preserve\">" + text + "</t></is></c>";
    }
    return rows + "</row>";
}

// A cell format of the shed's with that horizontal alignment added; its number.
std::string AddAlignment(Parts& parts, const std::string& alignment) {
    std::string& styles = Part(parts, "xl/styles.xml");
    const size_t count = std::stoul(Between(styles, "<cellXfs count=\"", "\""));
    styles.insert(styles.find("</cellXfs>"),
                  "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                  "applyAlignment=\"1\"><alignment horizontal=\"" +
                      alignment + "\"/></xf>");
    const std::string was = "<cellXfs count=\"" + std::to_string(count) + "\"";
    styles.replace(styles.find(was), was.size(), "<cellXfs count=\"" + std::to_string(count + 1) + "\"");
    return std::to_string(count);
}

struct TextBelow {
    const char* name;
    std::string text;
    size_t cells;  // five a row from row 1001
};

std::vector<TextBelow> TextsBelowMaster3() {
    return {{"tab-1000-master3", TabText(), 1000},
            {"tab-30000-master3", TabText(), 30000},
            {"text-30000-master3", LongText(), 30000},
            {"hebrew-1000-master3", HebrewText(), 1000}};
}

struct Shape {
    const char* name;
    const char* show;  // the sheet `show` prints
};

void Write(const std::string& folder, const Shape& shape, const Parts& parts) {
    kalvo::embedded::testing::WriteBytes(folder + "/" + shape.name + ".xlsx", kalvo::embedded::testing::MakeZip(parts));
    std::printf("%s %s\n", shape.name, shape.show);
}

// What Finish prints and writes: 80,000 rows of five short cells below the
// rows Finish clears on its copy of the size-wise template, which the PDF
// prints whole (a number, a text of 100 letters, a text of 20 short lines
// with tabs); the default workbook with its first summary's 114 result cells
// removed, which Finish writes into the template before copying it, and
// 898,943 numbers on the main sheet.
void WriteFinishShapes(const std::string& shed, const std::string& defaults, const std::string& folder) {
    std::string lines;
    for (int i = 1; i <= 20; ++i) lines += "Line " + std::to_string(i) + "\tkg\n";
    struct RowsShape {
        const char* name;
        std::string text;  // "" for a number
        size_t rows;
    };
    // The 80,000 rows, and 6,300, near the most the reader takes.
    for (const RowsShape& shape : {RowsShape{"sizewise-numbers-80000-master3", "", 80000},
                                   RowsShape{"sizewise-letters-80000-master3", std::string(100, 'w'), 80000},
                                   RowsShape{"sizewise-lines-80000-master3", lines, 80000},
                                   RowsShape{"sizewise-letters-6300-master3", std::string(100, 'w'), 6300},
                                   RowsShape{"sizewise-lines-6300-master3", lines, 6300}}) {
        Parts parts = ReadParts(shed);
        // Tabs and line breaks kept as they are.
        const std::string cell =
            shape.text.empty()
                ? "<c><v>1</v></c>"
                : "<c t=\"s\"><v>" + std::to_string(AddSharedString(parts, shape.text, " xml:space=\"preserve\"")) +
                      "</v></c>";
        AddRows(Part(parts, SheetPart(parts, "Master3")), Rows(shape.rows * 5, 5, 1001, cell));
        Write(folder, {shape.name, "Master3"}, parts);
        // Both costs at once: those lines, and as many numbers on the main
        // sheet again as the cells the workbook may hold leave room for.
        if (shape.rows == 6300 && !shape.text.empty()) {
            AddRows(Part(parts, SheetPart(parts, "Kalvo")), Rows(800000, 100, 100, "<c><v>1</v></c>"));
            Write(folder,
                  {shape.text.size() > 100 ? "numbers-800000-lines-6300" : "numbers-800000-letters-6300", "Master3"},
                  parts);
        }
    }
    if (defaults.empty()) return;
    Parts parts = ReadParts(defaults);
    std::string& sheet = Part(parts, SheetPart(parts, "Master1"));
    sheet = std::regex_replace(sheet, std::regex("<c r=\"[MPR]([5-9]|[1-3][0-9]|4[0-2])\"[^>]*/>"), "");
    AddRows(Part(parts, SheetPart(parts, "Kalvo")),
            Rows(898943, 100, 100, "<c><v>1</v></c>") +
                Rows(898943 % 100, 898943 % 100, 100 + 898943 / 100, "<c><v>1</v></c>"));
    Write(folder, {"results-removed-898943-main", "Kalvo"}, parts);
}

// Texts that cost the PDF's layouts: distinct texts one a row in column A
// below the size-wise template's rows, which the PDF prints. Line
// separators of each kind, right and centre alignment, embeddings,
// overrides and isolates, right-to-left paragraphs, fallback characters,
// each as many as a file near the reader's distinct-text limit holds; 5,965
// distinct right-aligned texts of 1,024 characters; one long text in boxes
// of two shapes, row after row.
void WriteLayoutShapes(const std::string& shed, const std::string& folder) {
    struct Kind {
        const char* name;
        std::vector<std::string> letters;
        const char* alignment = "";
        size_t count = 0;  // 0: as many as fit the reader's distinct texts
    };
    const std::vector<std::string> tabs{"x", "\t"};
    const Kind kinds[] = {
        {"lsep", {"\u2028", "a", "\t"}, "", 10},
        {"lsep", {"\u2028", "a", "\t"}, "", 40},
        {"lsep", {"\u2028", "a", "\t"}, "", 100},
        {"lsep", {"\u2028", "a", "\t"}, "", 188},
        {"lsep", {"\u2028", "a", "\t"}},
        {"nel", {"\u0085", "a", "\t"}, "", 40},
        {"nel", {"\u0085", "a", "\t"}},
        {"psep", {"\u2029", "a", "\t"}},
        {"cr", {"\r", "a", "\t"}},
        {"right", tabs, "right"},
        {"centre", tabs, "center"},
        {"embedding", {"a", "\u202B", "\u05D0", "\u202C", "\t"}},
        {"override", {"a", "\u202E", "b", "\u202C", "\t"}},
        {"isolate", {"a", "\u2067", "\u05D0", "\u2069", "\t"}},
        {"rtl-paragraphs", {"\u05D0", "b", "\t", "\n"}},
        {"fallback", {"x", "\u4E00", "\u0532"}},
    };
    for (const Kind& kind : kinds) {
        Parts parts = ReadParts(shed);
        const std::string style = *kind.alignment ? AddAlignment(parts, kind.alignment) : "";
        const size_t count = kind.count ? kind.count : (size_t{11} << 19) / DistinctTexts(1, kind.letters, 1).size();
        AddRows(Part(parts, SheetPart(parts, "Master3")), DistinctTexts(count, kind.letters, 1, 32767, style));
        const std::string shape = std::string("layout-") + kind.name + "-" + std::to_string(count) + "-master3";
        Write(folder, {shape.c_str(), "Out_Sheet3"}, parts);
    }
    {
        Parts parts = ReadParts(shed);
        const std::string style = AddAlignment(parts, "right");
        AddRows(Part(parts, SheetPart(parts, "Master3")), DistinctTexts(5965, {"\t"}, 1, 1024, style));
        Write(folder, {"layout-short-right-5965-master3", "Out_Sheet3"}, parts);
    }
    // A low row with the text in A, then a row 200 points high with it in
    // E, columns A to E 255 wide: one text, or one in each shape.
    std::string lines;
    for (int i = 0; i < 20; ++i) lines += (i ? "\n" : "") + std::string(1600, static_cast<char>('a' + i));
    for (const auto& [name, pairs, texts] :
         {std::tuple{"layout-pairs-one-3000-master3", 3000, 1}, std::tuple{"layout-pairs-one-1000-master3", 1000, 1},
          std::tuple{"layout-pairs-two-1000-master3", 1000, 2}}) {
        Parts parts = ReadParts(shed);
        const size_t low = AddSharedString(parts, lines, " xml:space=\"preserve\"");
        const size_t high = texts == 1 ? low : AddSharedString(parts, "B" + lines, " xml:space=\"preserve\"");
        std::string& sheet = Part(parts, SheetPart(parts, "Master3"));
        const size_t cols = sheet.find("<cols>");
        sheet.replace(cols, sheet.find("</cols>") - cols,
                      "<cols><col min=\"1\" max=\"5\" width=\"255\" customWidth=\"1\"/>");
        std::string rows;
        for (int i = 0; i < pairs; ++i) {
            const std::string top = std::to_string(1001 + 2 * i), next = std::to_string(1002 + 2 * i);
            rows += "<row r=\"" + top + "\"><c r=\"A" + top + "\" t=\"s\"><v>" + std::to_string(low) +
                    "</v></c></row><row r=\"" + next + "\" ht=\"200\" customHeight=\"1\"><c r=\"E" + next +
                    "\" t=\"s\"><v>" + std::to_string(high) + "</v></c></row>";
        }
        AddRows(sheet, rows);
        Write(folder, {name, "Out_Sheet3"}, parts);
    }
}

// A cell format of the shed's in a font of that size; its number.
std::string AddFontSize(Parts& parts, const std::string& points) {
    std::string& styles = Part(parts, "xl/styles.xml");
    const size_t fonts = std::stoul(Between(styles, "<fonts count=\"", "\""));
    styles.insert(styles.find("</fonts>"), "<font><sz val=\"" + points + "\"/><name val=\"Calibri\"/></font>");
    const std::string wasFonts = "<fonts count=\"" + std::to_string(fonts) + "\"";
    styles.replace(styles.find(wasFonts), wasFonts.size(), "<fonts count=\"" + std::to_string(fonts + 1) + "\"");
    const size_t count = std::stoul(Between(styles, "<cellXfs count=\"", "\""));
    styles.insert(styles.find("</cellXfs>"), "<xf numFmtId=\"0\" fontId=\"" + std::to_string(fonts) +
                                                 "\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>");
    const std::string was = "<cellXfs count=\"" + std::to_string(count) + "\"";
    styles.replace(styles.find(was), was.size(), "<cellXfs count=\"" + std::to_string(count + 1) + "\"");
    return std::to_string(count);
}

// Texts that cost the PDF's drawing more than their layout: one text of
// 1,024 characters in rows from row 1001 of the size-wise template, columns
// A to E 255 wide, at 1 point (hundreds of rows a page) or the standard
// size. Han characters, which no font of a machine without CJK fonts has
// (each drawn as a box), and Latin and Hebrew letters in turn (each a glyph
// run of its own).
void WriteDrawingShapes(const std::string& shed, const std::string& folder) {
    std::string han, alternating;
    for (int i = 0; i < 1024; ++i) {
        const char32_t c = 0x4E00 + static_cast<char32_t>(i);
        han += static_cast<char>(0xE0 | (c >> 12));
        han += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        han += static_cast<char>(0x80 | (c & 0x3F));
    }
    for (int i = 0; i < 512; ++i) alternating += "a\u05D0";
    struct DrawingShape {
        const char* name;
        const std::string& text;
        int rows, columns;
        const char* points;  // "" for the standard size
    };
    for (const DrawingShape& shape : {DrawingShape{"draw-han-1pt-1000x1-master3", han, 1000, 1, "1"},
                                      DrawingShape{"draw-han-1pt-500x5-master3", han, 500, 5, "1"},
                                      DrawingShape{"draw-runs-1pt-500x5-master3", alternating, 500, 5, "1"},
                                      DrawingShape{"draw-han-11pt-1000x1-master3", han, 1000, 1, ""}}) {
        Parts parts = ReadParts(shed);
        const std::string style = *shape.points ? " s=\"" + AddFontSize(parts, shape.points) + "\"" : "";
        const std::string item = std::to_string(AddSharedString(parts, shape.text));
        std::string& sheet = Part(parts, SheetPart(parts, "Master3"));
        const size_t cols = sheet.find("<cols>");
        sheet.replace(cols, sheet.find("</cols>") - cols,
                      "<cols><col min=\"1\" max=\"5\" width=\"255\" customWidth=\"1\"/>");
        AddRows(sheet, Rows(static_cast<size_t>(shape.rows * shape.columns), static_cast<size_t>(shape.columns), 1001,
                            "<c" + style + " t=\"s\"><v>" + item + "</v></c>"));
        Write(folder, {shape.name, "Out_Sheet3"}, parts);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: costly_workbooks SHED.xlsx FOLDER [DEFAULT.xlsx]\n");
        return 2;
    }
    const std::string shed = argv[1];
    const std::string folder = argv[2];
    try {
        for (const char* sheet : {"Kalvo", "Master1"}) {
            Parts parts = ReadParts(shed);
            AddMergedArea(Part(parts, SheetPart(parts, sheet)), "B100:XFD1048576");
            Write(folder, {sheet == std::string("Kalvo") ? "merged-main" : "merged-master1", "Out_Sheet1"}, parts);
        }
        // One text of 32,767 letters in many cells of the main sheet: as
        // many as the save takes within the goal, more than that, and 15
        // times that, the last beside filler that does not deflate, so that
        // the file (near 1 MB) may inflate to the markup of so many cells.
        for (const auto& [name, cells] :
             {std::pair{"text-65536-main", size_t{65536}}, std::pair{"text-100000-main", size_t{100000}},
              std::pair{"text-983040-main", size_t{983040}}}) {
            Parts parts = ReadParts(shed);
            const size_t item = AddSharedString(parts, LongText());
            AddRows(Part(parts, SheetPart(parts, "Kalvo")),
                    Rows(cells, 16, 100, "<c t=\"s\"><v>" + std::to_string(item) + "</v></c>"));
            if (cells > 100000) parts.push_back({"xl/media/filler.bin", Filler(700 << 10), false});
            Write(folder, {name, "Kalvo"}, parts);
        }
        // Formatted empty cells on the summary template, which Finish copies:
        // the most the reader takes, and the 1.39 million once taken.
        for (const auto& [name, cells] : {std::pair{"formats-440000-master1", size_t{440000}},
                                          std::pair{"formats-1390000-master1", size_t{1390000}}}) {
            Parts parts = ReadParts(shed);
            AddRows(Part(parts, SheetPart(parts, "Master1")), Rows(cells, 100, 100, "<c s=\"3\"/>"));
            Write(folder, {name, "Master1"}, parts);
        }
        // The most numbers the main sheet takes.
        {
            Parts parts = ReadParts(shed);
            AddRows(Part(parts, SheetPart(parts, "Kalvo")), Rows(880000, 100, 100, "<c><v>1</v></c>"));
            Write(folder, {"numbers-880000-main", "Kalvo"}, parts);
        }
        // A long text in every cell of the summary template's printed area
        // that holds a text or a format: Finish copies them into the
        // summary, which the PDF prints.
        for (const auto& [name, text] : PrintedTexts()) {
            Parts parts = ReadParts(shed);
            FillPrintedMaster1(parts, text);
            Write(folder, {name, "Out_Sheet1"}, parts);
        }
        // Long texts below row 1000 of the size-wise template: Finish blanks
        // only its own rows, so the PDF prints every one of them.
        for (const auto& [name, text, cells] : TextsBelowMaster3()) {
            Parts parts = ReadParts(shed);
            const size_t item = AddSharedString(parts, text);
            AddRows(Part(parts, SheetPart(parts, "Master3")),
                    Rows(cells, 5, 1001, "<c t=\"s\"><v>" + std::to_string(item) + "</v></c>"));
            Write(folder, {name, "Out_Sheet3"}, parts);
        }
        // Distinct texts: a tab every other letter; Hebrew letters; left to
        // right, right to left and another font at every letter, with tabs.
        // As many as the reader takes (near 6 MB of them), and 400, which it
        // refuses.
        for (const auto& [name, letters] :
             {std::pair{"tabs-distinct", std::vector<std::string>{"x", "\t"}},
              std::pair{"hebrew-distinct", std::vector<std::string>{"\u05D0", "\u05D1", "\u05D2"}},
              std::pair{"mixed-distinct", std::vector<std::string>{"x", "\u05D0", "\u4E00", "\t"}}}) {
            const size_t most = (size_t{11} << 19) / DistinctTexts(1, letters).size();
            for (const size_t count : {most, size_t{400}}) {
                Parts parts = ReadParts(shed);
                AddRows(Part(parts, SheetPart(parts, "Master3")), DistinctTexts(count, letters));
                const std::string shape = std::string(name) + "-" + std::to_string(count) + "-master3";
                Write(folder, {shape.c_str(), "Out_Sheet3"}, parts);
            }
        }
        // A small workbook of one long text in 100,000 cells, shown only.
        Parts small = kalvo::embedded::testing::MinimalWorkbookParts(Rows(100000, 16, 1, "<c t=\"s\"><v>0</v></c>"),
                                                                     "<si><t>" + LongText() + "</t></si>");
        Write(folder, {"text-100000-small", "Data"}, small);
        WriteLayoutShapes(shed, folder);
        WriteDrawingShapes(shed, folder);
        WriteFinishShapes(shed, argc == 4 ? argv[3] : "", folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "costly_workbooks: %s\n", e.what());
        return 1;
    }
    return 0;
}
