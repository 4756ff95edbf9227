/*
 * Builds the ten catalogue sheets once per process and hands out their cells. The eight rolled
 * sheets are assembled from the block manifest: each line names section files, which are read once
 * into a shared map, ordered, adjusted by method and prefix, and written as a three-column block
 * of designation, kg/m and a basis header. The other two sheets come straight from their CSV
 * grids. All sheets are built together on the first request and kept in a static map, from which
 * CatalogueCells shares the cell store and CatalogueGrid builds and caches a grid copy.
 */
#include "template/catalogue_sheets.h"

#include <algorithm>
#include <map>

#include "embedded/worksheet.h"
#include "runtime/convert.h"

namespace kalvo::tmpl {
namespace {

constexpr std::string_view kManifest = "rolled_blocks.csv";
// Rows 1 to 3 carry the catalogue, profile and column headers; sections start at row 4.
constexpr size_t kFirstSectionRow = 4;

struct Section {
    rt::Variant designation;
    double mass = 0;
    double size = 0;  // the h column where the file has one, else the mass
};

[[noreturn]] void Fail(std::string_view where, const std::string& what) {
    throw DataFileError(std::string(where) + ": " + what);
}

// The sections of one file in its own order; a mass must be a number.
std::vector<Section> ReadSectionFile(const std::string& source) {
    const std::string path = "sections/" + source;
    std::vector<Section> sections;
    size_t line = 0;
    // Holds the h column's index, or the header's width when the header has no h.
    size_t hIndex = 0;
    ForEachCsvRecord(RequiredDataFile(path), path, [&](const std::vector<CsvField>& record) {
        if (++line == 1) {
            if (record.size() < 2 || record[0].text != "designation" || record[1].text != "kg_per_m")
                Fail(path, "header is not designation,kg_per_m");
            hIndex = static_cast<size_t>(
                std::find_if(record.begin(), record.end(), [](const CsvField& f) { return f.text == "h"; }) -
                record.begin());
            return;
        }
        const rt::Variant mass = TypedField(record.size() > 1 ? record[1].text : std::string());
        // record[0] always exists, since every record has at least one field; the mass must parse
        // as a positive Double, so text or 0 fails.
        if (record[0].text.empty() || mass.Type() != rt::VarType::Double || mass.AsDouble() <= 0)
            Fail(path, "line " + std::to_string(line) + " has no designation or no mass");
        // Size starts as the mass and is replaced by the h value when the row has that column.
        Section& section = sections.emplace_back(Section{TypedField(record[0].text), mass.AsDouble(), mass.AsDouble()});
        if (hIndex < record.size()) section.size = rt::Val(record[hIndex].text);
    });
    // An empty file has no header line at all.
    if (line == 0) Fail(path, "header is not designation,kg_per_m");
    return sections;
}

using SectionIterator = std::vector<Section>::iterator;

void SortBy(SectionIterator first, SectionIterator last, bool bySize) {
    std::stable_sort(first, last, [bySize](const Section& a, const Section& b) {
        // Sorting by size falls back to mass for equal sizes; stable_sort keeps file order for
        // full ties.
        if (bySize && a.size != b.size) return a.size < b.size;
        return a.mass < b.mass;
    });
}

// A repeated designation in a block gets its mass appended, so that each
// name has one weight.
void MarkRepeatedDesignations(std::vector<Section>& sections) {
    std::vector<std::string> names;
    names.reserve(sections.size());
    for (const auto& s : sections) names.push_back(rt::CStr(s.designation));
    // Equal names side by side in a sorted list of positions.
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Positions 0, 1, 2 named A, B, A sort to 0, 2, 1, so 0 and 2 each have an equal neighbour and
    // get their masses appended, while B stays as it is.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return names[a] < names[b]; });
    for (size_t i = 0; i < order.size(); ++i) {
        const bool repeated = (i > 0 && names[order[i - 1]] == names[order[i]]) ||
                              (i + 1 < order.size() && names[order[i + 1]] == names[order[i]]);
        Section& s = sections[order[i]];
        if (repeated) s.designation = names[order[i]] + " (" + rt::CStr(s.mass) + ")";
    }
}

// Section files by name, each read once however many blocks draw on it.
using SectionFiles = std::map<std::string, std::vector<Section>, std::less<>>;

const std::vector<Section>& SectionsOf(const std::string& source, SectionFiles& files) {
    auto found = files.find(source);
    // The first block needing a file reads it; later blocks reuse the stored copy.
    if (found == files.end()) found = files.emplace(source, ReadSectionFile(source)).first;
    return found->second;
}

std::vector<Section> BlockSections(const RolledBlockSpec& entry, SectionFiles& files) {
    std::vector<Section> sections;
    for (const auto& source : entry.sources) {
        const auto& part = SectionsOf(source, files);
        const auto from = static_cast<std::ptrdiff_t>(sections.size());
        sections.insert(sections.end(), part.begin(), part.end());
        // Reverse and size apply to each source's part alone, so the parts keep their manifest
        // order; mass sorts the whole block afterwards.
        if (entry.order == "reverse") std::reverse(sections.begin() + from, sections.end());
        if (entry.order == "size") SortBy(sections.begin() + from, sections.end(), true);
    }
    if (entry.order == "mass") SortBy(sections.begin(), sections.end(), false);
    for (auto& s : sections) {
        // Halving comes after sorting and the prefix before marking repeats, so repeated names are
        // compared with their prefix.
        if (entry.method == "half") s.mass /= 2;
        if (!entry.prefix.empty()) s.designation = entry.prefix + " " + rt::CStr(s.designation);
    }
    MarkRepeatedDesignations(sections);
    return sections;
}

RolledBlockSpec ParseManifestLine(const std::vector<std::string>& fields, size_t line) {
    const std::string where = std::string(kManifest) + ", line " + std::to_string(line);
    if (fields.size() != 8) Fail(where, "expected 8 fields");
    RolledBlockSpec entry{fields[0], fields[1], fields[2], {}, fields[4], fields[5], fields[6], fields[7]};
    for (size_t start = 0; start <= fields[3].size();) {
        // Splits the sources on ';': "a;b" gives a and b, while an empty field or a trailing ';'
        // yields an empty source, which the check below refuses.
        const size_t stop = std::min(fields[3].find(';', start), fields[3].size());
        entry.sources.push_back(fields[3].substr(start, stop - start));
        start = stop + 1;
    }
    const bool anyEmptySource = std::find(entry.sources.begin(), entry.sources.end(), "") != entry.sources.end();
    const bool known = IsRolledCatalogueSheet(entry.sheet) && !entry.catalogue.empty() && !entry.profile.empty() &&
                       !anyEmptySource &&
                       (entry.order == "source" || entry.order == "reverse" || entry.order == "size" ||
                        entry.order == "mass") &&
                       (entry.method == "copy" || entry.method == "half");
    if (!known) Fail(where, "unknown sheet, order or method, or an empty name or source");
    return entry;
}

// A catalogue sheet's cells and the size of the block they came from.
struct CatalogueSheet {
    std::shared_ptr<embedded::CellStore> cells = std::make_shared<embedded::CellStore>();
    int32_t rows = 0;
    int32_t columns = 0;
};

// What a block write of the value would leave: Empty and "" leave no cell.
void PutCell(embedded::CellStore& cells, int32_t row, int32_t column, rt::Variant value) {
    if (value.IsEmpty() || (value.IsString() && value.AsString().empty())) return;
    cells.Put(row, column, std::move(value));
}

// Block by block, each column from the top: every write appends.
CatalogueSheet BuildRolledSheet(const std::string& sheetName, const std::vector<RolledBlockSpec>& manifest,
                                SectionFiles& files) {
    CatalogueSheet sheet;
    // Starts at the header rows, so a sheet with no blocks still spans rows 1 to 3.
    sheet.rows = static_cast<int32_t>(kFirstSectionRow - 1);
    for (const auto& entry : manifest) {
        if (entry.sheet != sheetName) continue;
        // Each block takes three columns: the first uses 1 to 3, the second 4 to 6.
        const int32_t column = sheet.columns + 1;
        sheet.columns += 3;
        auto sections = BlockSections(entry, files);
        embedded::CellStore& cells = *sheet.cells;
        PutCell(cells, 1, column, entry.catalogue);
        PutCell(cells, 2, column, entry.profile);
        PutCell(cells, 3, column, "Section");
        // Room for the three header rows and every section in this column; the kg/m column needs
        // only its header row and the sections.
        cells.Reserve(column, 3 + sections.size());
        auto row = static_cast<int32_t>(kFirstSectionRow);
        for (auto& section : sections) PutCell(cells, row++, column, std::move(section.designation));
        // A block of five sections fills rows 4 to 8, leaving row at 9, so rows becomes at least
        // 8.
        sheet.rows = std::max(sheet.rows, row - 1);
        PutCell(cells, 3, column + 1, "kg/m");
        cells.Reserve(column + 1, 1 + sections.size());
        row = static_cast<int32_t>(kFirstSectionRow);
        for (const auto& section : sections) PutCell(cells, row++, column + 1, section.mass);
        // The third column holds only the basis header; an empty basis leaves no cell.
        PutCell(cells, 3, column + 2, entry.basis);
    }
    return sheet;
}

CatalogueSheet GridSheet(Grid grid) {
    CatalogueSheet sheet{.rows = grid.Rows(), .columns = grid.Columns()};
    // Writes column by column from the top, the same order the rolled sheets use.
    for (int32_t column = 1; column <= grid.Columns(); ++column)
        for (int32_t row = 1; row <= grid.Rows(); ++row) PutCell(*sheet.cells, row, column, grid.At(row, column));
    return sheet;
}

const std::map<std::string, CatalogueSheet, std::less<>>& AllSheets() {
    // If building throws, the static stays uninitialised and the next call tries again.
    static const auto sheets = [] {
        std::map<std::string, CatalogueSheet, std::less<>> built;
        const auto manifest = LoadRolledBlockManifest();
        SectionFiles files;
        for (const auto& name : CatalogueSheetNames()) {
            CatalogueSheet sheet = IsRolledCatalogueSheet(name) ? BuildRolledSheet(name, manifest, files)
                                                                : GridSheet(LoadDataGrid(name + ".csv"));
            sheet.cells->ShrinkToFit();
            built.emplace(name, std::move(sheet));
        }
        return built;
    }();
    return sheets;
}

const CatalogueSheet& FindSheet(std::string_view sheetName) {
    const auto& sheets = AllSheets();
    const auto found = sheets.find(sheetName);
    if (found == sheets.end()) throw DataFileError("not a catalogue sheet: " + std::string(sheetName));
    return found->second;
}

}  // namespace

std::vector<RolledBlockSpec> LoadRolledBlockManifest() { return ParseRolledBlockManifest(RequiredDataFile(kManifest)); }

std::vector<RolledBlockSpec> ParseRolledBlockManifest(std::string_view text) {
    const auto records = ParseCsvRecords(text, kManifest);
    if (records.empty() || records[0].empty() || records[0][0] != "sheet") Fail(kManifest, "no header line");
    std::vector<RolledBlockSpec> entries;
    for (size_t i = 1; i < records.size(); ++i) entries.push_back(ParseManifestLine(records[i], i + 1));
    return entries;
}

const std::vector<std::string>& CatalogueSheetNames() {
    static const std::vector<std::string> names = {"WeiIRol",  "WeiTee", "WeiEquAngHR", "WeiUneAngHR",  "WeiChaHR",
                                                   "WeiSHS",   "WeiRHS", "WeiCHS",      "WeiNonRolSec", "WeiTri"};
    return names;
}

bool IsRolledCatalogueSheet(std::string_view sheetName) {
    const auto& names = CatalogueSheetNames();
    // The first eight names are the rolled sheets, so the search covers only those.
    return std::find(names.begin(), names.begin() + 8, sheetName) != names.begin() + 8;
}

std::shared_ptr<const embedded::CellStore> CatalogueCells(std::string_view sheetName) {
    return FindSheet(sheetName).cells;
}

const Grid& CatalogueGrid(std::string_view sheetName) {
    static std::map<std::string, Grid, std::less<>> grids;
    const CatalogueSheet& sheet = FindSheet(sheetName);
    // FindSheet runs first so that an unknown name throws before the cache is consulted.
    auto found = grids.find(sheetName);
    if (found != grids.end()) return found->second;
    // Built once per name from the sheet's full block of rows and columns, then kept for later
    // calls.
    Grid grid(sheet.rows, sheet.columns);
    sheet.cells->ForEachIn({1, 1, sheet.rows, sheet.columns},
                           [&](int32_t row, int32_t column, const rt::Variant& value) { grid.Set(row, column, value); });
    return grids.emplace(std::string(sheetName), std::move(grid)).first->second;
}

void WriteCatalogueSheet(embedded::EmbeddedWorksheet& sheet, std::string_view sheetName) {
    sheet.Data().ShareCells(CatalogueCells(sheetName));
}

}  // namespace kalvo::tmpl
