#include "template/catalogue_sheets.h"

#include <algorithm>
#include <map>

#include "runtime/convert.h"
#include "template/embedded_data.h"

namespace kalvo::tmpl {
namespace {

constexpr std::string_view kManifest = "rolled_blocks.csv";
constexpr size_t kFirstSectionRow = 4;

struct Section {
    rt::Variant designation;
    double mass = 0;
    double size = 0;  // the h column where the file has one, else the mass
};

std::vector<std::vector<std::string>> ReadRecords(std::string_view path) {
    const auto text = DataFile(path);
    if (!text) throw DataFileError("no embedded data file " + std::string(path));
    return ParseCsvRecords(*text, path);
}

[[noreturn]] void Fail(std::string_view where, const std::string& what) {
    throw DataFileError(std::string(where) + ": " + what);
}

// The sections of one file in its own order; a mass must be a number.
std::vector<Section> ReadSectionFile(const std::string& source) {
    const std::string path = "sections/" + source;
    const auto records = ReadRecords(path);
    if (records.empty() || records[0].size() < 2 || records[0][0] != "designation" || records[0][1] != "kg_per_m")
        Fail(path, "header is not designation,kg_per_m");
    const auto hColumn = std::find(records[0].begin(), records[0].end(), "h");
    const auto hIndex = static_cast<size_t>(hColumn - records[0].begin());
    std::vector<Section> sections;
    for (size_t i = 1; i < records.size(); ++i) {
        const auto& record = records[i];
        const rt::Variant mass = TypedField(record.size() > 1 ? record[1] : "");
        if (record[0].empty() || mass.Type() != rt::VarType::Double || mass.AsDouble() <= 0)
            Fail(path, "line " + std::to_string(i + 1) + " has no designation or no mass");
        Section section{TypedField(record[0]), mass.AsDouble(), mass.AsDouble()};
        if (hIndex < record.size()) section.size = rt::Val(record[hIndex]);
        sections.push_back(std::move(section));
    }
    return sections;
}

void SortBy(std::vector<Section>& sections, bool bySize) {
    std::stable_sort(sections.begin(), sections.end(), [bySize](const Section& a, const Section& b) {
        if (bySize && a.size != b.size) return a.size < b.size;
        return a.mass < b.mass;
    });
}

// A repeated designation in a block gets its mass appended, so that each
// name has one weight.
void MarkRepeatedDesignations(std::vector<Section>& sections) {
    std::map<std::string, int> counts;
    for (const auto& s : sections) ++counts[rt::CStr(s.designation)];
    for (auto& s : sections) {
        const std::string name = rt::CStr(s.designation);
        if (counts[name] > 1) s.designation = name + " (" + rt::CStr(s.mass) + ")";
    }
}

std::vector<Section> BlockSections(const RolledBlockSpec& entry) {
    std::vector<Section> sections;
    for (const auto& source : entry.sources) {
        auto part = ReadSectionFile(source);
        if (entry.order == "reverse") std::reverse(part.begin(), part.end());
        if (entry.order == "size") SortBy(part, true);
        sections.insert(sections.end(), part.begin(), part.end());
    }
    if (entry.order == "mass") SortBy(sections, false);
    for (auto& s : sections) {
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

Grid BuildRolledGrid(const std::string& sheetName, const std::vector<RolledBlockSpec>& manifest) {
    std::vector<const RolledBlockSpec*> entries;
    std::vector<std::vector<Section>> blocks;
    size_t rows = kFirstSectionRow - 1;
    for (const auto& entry : manifest) {
        if (entry.sheet != sheetName) continue;
        entries.push_back(&entry);
        blocks.push_back(BlockSections(entry));
        rows = std::max(rows, kFirstSectionRow - 1 + blocks.back().size());
    }
    // Sized once: growing cell by cell would copy the grid on every row.
    Grid grid(static_cast<int32_t>(rows), static_cast<int32_t>(3 * entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const int32_t column = static_cast<int32_t>(3 * i + 1);
        grid.Set(1, column, entries[i]->catalogue);
        grid.Set(2, column, entries[i]->profile);
        grid.Set(3, column, "Section");
        grid.Set(3, column + 1, "kg/m");
        grid.Set(3, column + 2, entries[i]->basis);
        auto row = static_cast<int32_t>(kFirstSectionRow);
        for (auto& section : blocks[i]) {
            grid.Set(row, column, std::move(section.designation));
            grid.Set(row, column + 1, section.mass);
            ++row;
        }
    }
    return grid;
}

std::map<std::string, Grid, std::less<>> BuildAllGrids() {
    std::map<std::string, Grid, std::less<>> grids;
    const auto manifest = LoadRolledBlockManifest();
    for (const auto& name : CatalogueSheetNames()) {
        grids[name] = IsRolledCatalogueSheet(name) ? BuildRolledGrid(name, manifest) : LoadDataGrid(name + ".csv");
    }
    return grids;
}

}  // namespace

std::vector<RolledBlockSpec> LoadRolledBlockManifest() {
    const auto text = DataFile(kManifest);
    if (!text) throw DataFileError("no embedded data file " + std::string(kManifest));
    return ParseRolledBlockManifest(*text);
}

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
    return std::find(names.begin(), names.begin() + 8, sheetName) != names.begin() + 8;
}

const Grid& CatalogueGrid(std::string_view sheetName) {
    static const auto grids = BuildAllGrids();
    const auto found = grids.find(sheetName);
    if (found == grids.end()) throw DataFileError("not a catalogue sheet: " + std::string(sheetName));
    return found->second;
}

void WriteCatalogueSheet(host::Worksheet& sheet, std::string_view sheetName) {
    WriteGrid(sheet, CatalogueGrid(sheetName));
}

}  // namespace kalvo::tmpl
