#include "embedded/io/xlsx_reader.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <set>

#include "embedded/cell_address.h"
#include "embedded/io/xlsx_bounds.h"
#include "embedded/io/xlsx_package.h"
#include "embedded/io/xlsx_scan.h"
#include "embedded/io/xlsx_sheet.h"
#include "embedded/io/xlsx_styles.h"
#include "embedded/io/xlsx_text.h"
#include "embedded/io/xlsx_work_count.h"
#include "embedded/io/xlsx_workers.h"
#include "embedded/io/xlsx_writer.h"
#include "embedded/names.h"
#include "runtime/error.h"
#include "runtime/worksheet.h"

namespace kalvo::embedded::xlsx {

namespace {

[[noreturn]] void TooManyStrings(const ReadLimits& limits) {
    CannotOpen("more than " + rt::wsf::Fixed(static_cast<double>(limits.maxSharedStrings), 0) + " shared strings");
}

// Why a shared string cannot be a cell's text, or "".
std::string StringProblem(const std::string& text) {
    if (TooLongForACell(text)) return "a shared string is longer than 32,767 characters";
    if (const std::string problem = TextProblem(text); !problem.empty()) return "a shared string: " + problem;
    return "";
}

// The shared strings scanned from the part's text, as parsing it gives them
// and refused as parsing refuses them: every item is counted before any is
// found wrong. nullopt when the scan leaves the part to the parser.
std::optional<SharedStrings> ScannedSharedStrings(const std::string& text, const ReadLimits& limits) {
    SharedStrings strings;
    strings.Reserve(0, text.size());
    size_t count = 0;
    std::string problem;
    const bool scanned = ScanSharedStrings(text, [&](std::string_view raw) {
        if (++count > limits.maxSharedStrings || !problem.empty()) return;
        const std::string plain = UnescapeText(raw);
        problem = StringProblem(plain);
        if (problem.empty()) strings.Add(plain);
    });
    if (!scanned) return std::nullopt;
    if (count > limits.maxSharedStrings) TooManyStrings(limits);
    if (!problem.empty()) Fail(problem);
    return strings;
}

SharedStrings ReadSharedStrings(const Package& package, const Relationship* rel, const ReadLimits& limits) {
    SharedStrings strings;
    if (!rel) return strings;
    if (const std::string* text = package.Find(rel->target); text && limits.scanCells)
        if (auto scanned = ScannedSharedStrings(*text, limits)) return std::move(*scanned);
    const ParsedXml doc = package.Xml(rel->target);
    const pugi::xml_node table = Child(doc, "sst");
    size_t count = 0;
    for (pugi::xml_node item = Child(table, "si"); item; item = item.next_sibling())
        if (LocalName(item) == "si" && ++count > limits.maxSharedStrings) TooManyStrings(limits);
    strings.Reserve(count, package.Find(rel->target)->size());
    for (pugi::xml_node item : table.children()) {
        if (LocalName(item) != "si") continue;
        const std::string text = ItemText(item);
        if (const std::string problem = StringProblem(text); !problem.empty()) Fail(problem);
        strings.Add(text);
    }
    return strings;
}

// Custom document properties "KalvoOrigin:<sheet>", by sheet name.
std::map<std::string, std::string> ReadOrigins(const Package& package, const Relationships& rootRels) {
    std::map<std::string, std::string> origins;
    const Relationship* rel = rootRels.OfType("custom-properties");
    if (!rel || !package.Find(rel->target)) return origins;
    const ParsedXml doc = package.Xml(rel->target);
    for (pugi::xml_node property : Child(doc, "Properties").children()) {
        const std::string_view name = property.attribute("name").value();
        if (name.substr(0, kOriginProperty.size()) != kOriginProperty) continue;
        origins[LowerKey(name.substr(kOriginProperty.size()))] = Child(property, "lpwstr").text().get();
    }
    return origins;
}

// A defined name's reference without its sheet: "'Out 1'!$A$1:$E$9" -> "$A$1:$E$9".
std::string_view WithoutSheet(std::string_view ref) {
    const size_t bang = ref.find_last_of('!');
    return bang == std::string_view::npos ? ref : ref.substr(bang + 1);
}

// Each part of a list of references, without its sheet: commas inside a
// quoted sheet name do not part it.
template <typename Visit>
void ForEachReference(std::string_view ref, Visit visit) {
    bool quoted = false;
    size_t start = 0;
    for (size_t at = 0; at <= ref.size(); ++at) {
        if (at < ref.size() && ref[at] == '\'') quoted = !quoted;
        if (at < ref.size() && (quoted || ref[at] != ',')) continue;
        visit(WithoutSheet(ref.substr(start, at - start)));
        start = at + 1;
    }
}

// The rows of print titles, which may also name columns:
// "'Out 1'!$A:$A,'Out 1'!$1:$1" -> "$1:$1"; "" when it names no rows.
std::string TitleRows(std::string_view ref) {
    std::string found;
    ForEachReference(ref, [&](std::string_view rows) {
        if (found.empty() && !rows.empty() && rows.find_first_not_of("$0123456789:") == std::string_view::npos)
            found = rows;
    });
    return found;
}

// A block of whole columns or whole rows as cells: "A:B" -> "A1:B1048576",
// "1:3" -> "A1:XFD3", as the save writes such a print area; any other
// reference as it is.
std::string WholeLines(const std::string& area) {
    const size_t colon = area.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == area.size()) return area;
    const auto only = [&](const char* set) {
        return area.find_first_not_of(std::string(set) + ":") == std::string::npos;
    };
    if (only("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
        return area.substr(0, colon) + "1:" + area.substr(colon + 1) + std::to_string(host::kSheetRows);
    if (only("0123456789"))
        return "A" + area.substr(0, colon) + ":" + ColumnLetters(host::kSheetColumns) + area.substr(colon + 1);
    return area;
}

// A print area of one block or several, in order, without sheets or $:
// "'Out 1'!$A$1:$E$10,'Out 1'!$A$20:$E$30" -> "A1:E10,A20:E30".
std::string PrintAreas(std::string_view ref) {
    std::string areas;
    ForEachReference(ref, [&](std::string_view reference) {
        std::string area;
        for (const char c : reference)
            if (c != '$') area += c;
        if (!areas.empty()) areas += ',';
        areas += WholeLines(area);
    });
    return areas;
}

// Print areas and print titles by sheet position (the "_xlnm." names with
// localSheetId), for the sheets the workbook lists only.
std::map<size_t, PrintNames> ReadPrintNames(const std::string& part, const pugi::xml_node& workbook) {
    constexpr size_t kMostNames = 65536;
    const pugi::xml_node list = Child(workbook, "definedNames");
    if (CountChildren(list, "definedName") > kMostNames)
        CannotOpen("the part '" + part + "' defines more than " + rt::wsf::Fixed(static_cast<double>(kMostNames), 0) +
                   " names");
    const size_t sheets = CountChildren(Child(workbook, "sheets"), "sheet");
    std::map<size_t, PrintNames> names;
    for (pugi::xml_node name : list.children()) {
        const std::string_view kind = name.attribute("name").value();
        const size_t sheet = name.attribute("localSheetId").as_uint(0);
        if (sheet >= sheets) continue;
        if (kind == "_xlnm.Print_Area") {
            names[sheet].area = PrintAreas(name.text().get());
        } else if (kind == "_xlnm.Print_Titles") {
            names[sheet].titleRows = TitleRows(name.text().get());
        }
    }
    return names;
}

int32_t Visibility(std::string_view state) {
    if (state == "hidden") return host::xlSheetHidden;
    if (state == "veryHidden") return host::xlSheetVeryHidden;
    return host::xlSheetVisible;
}

// A sheet the workbook part lists, checked, before its part is read.
struct SheetPlan {
    std::string name;
    int32_t visibility;
    std::string part;
    PrintNames printNames;
};

// What the sheets are read with, besides the part of each.
struct SheetSources {
    const Package& package;
    const std::string& workbookPart;
    const pugi::xml_node workbook;
    const Relationships& rels;
    const SharedStrings& strings;
    const std::vector<CellStyle>& styles;
    const std::map<std::string, std::string>& origins;
    const std::map<size_t, PrintNames>& printNames;
    const ReadLimits& limits;
};

// The sheets the workbook lists, planned once in its order and checked,
// chart sheets left out; the first plan that fails is kept, to be raised
// once the sheets before it are read, so that what fails first in the
// workbook's order is what the reader reports. Each worksheet part is read
// once: sheets naming one part (by any spelling the package finds it under)
// are refused, as reading it again for each would multiply what the file
// costs.
struct SheetPlans {
    std::vector<SheetPlan> plans;
    std::optional<Refusal> failure;
};

SheetPlans PlanSheets(const SheetSources& sources) {
    const pugi::xml_node list = Child(sources.workbook, "sheets");
    // Each entry, a chart sheet's too, names a part of its own.
    if (CountChildren(list, "sheet") > sources.limits.maxParts)
        CannotOpen("the part '" + sources.workbookPart + "' lists more than " +
                   rt::wsf::Fixed(static_cast<double>(sources.limits.maxParts), 0) + " sheets");
    SheetPlans planned;
    std::set<std::string> names;
    std::set<const std::string*> parts;
    size_t position = 0;
    try {
        for (pugi::xml_node sheet : list.children()) {
            if (LocalName(sheet) != "sheet") continue;
            const size_t index = position++;
            const Relationship* rel = sources.rels.ById(Attribute(sheet, "id").value());
            if (!rel || rel->target.empty()) Fail("a sheet has no part");
            if (rel->type == "chartsheet") continue;  // chart sheets are left out
            const std::string* part = sources.package.Find(rel->target);
            if (!part) Fail("the relationship target '" + rel->target + "' is missing");
            if (!parts.insert(part).second) Fail("more than one sheet names the part '" + rel->target + "'");
            std::string name = sheet.attribute("name").value();
            if (name.empty() || !names.insert(LowerKey(name)).second) Fail("a sheet name is empty or repeated");
            if (const std::string problem = SheetNameProblem(name); !problem.empty())
                CannotOpen("the sheet '" + name + "': " + problem);
            const int32_t visibility = Visibility(sheet.attribute("state").value());
            const auto found = sources.printNames.find(index);
            PrintNames printNames = found == sources.printNames.end() ? PrintNames{} : found->second;
            // The save gives a hidden sheet no print area.
            if (visibility != host::xlSheetVisible) printNames.area.clear();
            planned.plans.push_back({std::move(name), visibility, rel->target, std::move(printNames)});
        }
    } catch (const Refusal& refusal) {
        planned.failure = refusal;
    }
    return planned;
}

// The area the program fills itself on the sheet, if any.
std::optional<host::CellArea> WrittenArea(const std::string& sheet, const ProgramWork& program) {
    for (const ProgramWork::Area& area : program.writtenAreas)
        if (SameName(area.sheet, sheet)) return area.cells;
    return std::nullopt;
}

SheetImage ReadPlanned(const SheetPlan& plan, const SheetSources& sources, CellBudget& budget, SharedDrawings& drawings,
                       CellTally& tally) {
    const SheetContext context{sources.package, sources.strings, sources.styles, sources.limits, budget, drawings};
    tally = CellTally{WrittenArea(plan.name, sources.limits.program)};
    SheetImage item{plan.name, plan.visibility, ReadSheet(plan.name, plan.part, plan.printNames, context, tally)};
    if (const auto origin = sources.origins.find(LowerKey(plan.name)); origin != sources.origins.end()) {
        if (const std::string problem = OriginProblem(origin->second); !problem.empty())
            CannotOpen("the sheet '" + plan.name + "': " + problem);
        item.data.SetTemplateOrigin(origin->second);
    }
    return item;
}

CellBudget WorkbookBudget(const SheetSources& sources) {
    return CellBudget(sources.limits.maxCells, sources.package.FileBytes());
}

// One sheet after the other: what fails first in the workbook's order is
// what the reader reports.
std::vector<SheetImage> ReadSheetsInOrder(const SheetSources& sources, const SheetPlans& planned,
                                          std::vector<CellTally>& tallies) {
    CellBudget budget = WorkbookBudget(sources);
    SharedDrawings drawings(sources.package);
    std::vector<SheetImage> sheets;
    for (size_t i = 0; i < planned.plans.size(); ++i)
        sheets.push_back(ReadPlanned(planned.plans[i], sources, budget, drawings, tallies[i]));
    if (planned.failure) throw *planned.failure;
    return sheets;
}

// The sheets read at the same time, the largest parts first, on one budget;
// nullopt when anything fails, for ReadSheetsInOrder to find what failed
// first, or when they are too few to be worth the threads. The budget keeps
// every limit over all the sheets together, so a read that succeeds here
// succeeds in order too, with the same sheets.
std::optional<std::vector<SheetImage>> ReadSheetsAtOnce(const SheetSources& sources, const SheetPlans& planned,
                                                        std::vector<CellTally>& tallies) {
    if (planned.failure) return std::nullopt;
    const std::vector<SheetPlan>& plans = planned.plans;
    const auto bytes = [&](size_t plan) { return sources.package.Find(plans[plan].part)->size(); };
    size_t total = 0;
    for (size_t i = 0; i < plans.size(); ++i) total += bytes(i);
    const size_t perThread = std::max<size_t>(sources.limits.sheetBytesPerThread, 1);
    const size_t threads = std::min(WorkerCount(plans.size()), std::max<size_t>(total / perThread, 1));
    if (threads < 2) return std::nullopt;
    std::vector<size_t> order(plans.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bytes(a) > bytes(b); });
    CellBudget budget = WorkbookBudget(sources);
    SharedDrawings drawings(sources.package);
    std::vector<std::optional<SheetImage>> read(plans.size());
    std::atomic<bool> failed{false};
    RunJobs(order.size(), threads, [&](size_t job) {
        if (failed.load(std::memory_order_relaxed)) return;
        try {
            read[order[job]] = ReadPlanned(plans[order[job]], sources, budget, drawings, tallies[order[job]]);
        } catch (...) {
            failed = true;
        }
    });
    if (failed) return std::nullopt;
    std::vector<SheetImage> sheets;
    sheets.reserve(read.size());
    for (std::optional<SheetImage>& sheet : read) sheets.push_back(std::move(*sheet));
    return sheets;
}

WorkbookImage ReadPackage(const Package& package, const ReadLimits& limits, WorkCount& counted) {
    if (!package.Find("[Content_Types].xml")) Fail("the content types part is missing");
    package.Xml("[Content_Types].xml");
    const Relationships rootRels = package.RelationshipsOf("");
    const Relationship* main = rootRels.OfType("officeDocument");
    if (!main) Fail("the package has no workbook part");
    if (!package.Find(main->target)) Fail("the relationship target '" + main->target + "' is missing");
    const ParsedXml doc = package.Xml(main->target);
    const pugi::xml_node workbook = Child(doc, "workbook");
    if (!workbook) Fail("the workbook part is not a workbook");
    const Relationships rels = package.RelationshipsOf(main->target);
    const SharedStrings strings = ReadSharedStrings(package, rels.OfType("sharedStrings"), limits);
    const Relationship* stylesRel = rels.OfType("styles");
    const std::vector<CellStyle> styles =
        stylesRel ? ReadStyles(Child(package.Xml(stylesRel->target), "styleSheet")) : std::vector<CellStyle>(1);
    const auto origins = ReadOrigins(package, rootRels);
    const auto printNames = ReadPrintNames(main->target, workbook);
    const SheetSources sources{package, main->target, workbook, rels, strings, styles, origins, printNames, limits};
    const SheetPlans planned = PlanSheets(sources);
    WorkbookImage image;
    std::vector<CellTally> tallies(planned.plans.size());
    if (auto sheets = ReadSheetsAtOnce(sources, planned, tallies)) {
        image.sheets = std::move(*sheets);
    } else {
        image.sheets = ReadSheetsInOrder(sources, planned, tallies);
    }
    if (image.sheets.empty()) Fail("the workbook has no worksheet");
    if (std::none_of(image.sheets.begin(), image.sheets.end(),
                     [](const SheetImage& sheet) { return sheet.visible == host::xlSheetVisible; }))
        Fail("the workbook has no visible worksheet");
    counted = CheckWorkAfterReading(image, tallies, strings.SavedBytes(), limits);
    return image;
}

}  // namespace

WorkbookImage ReadWorkbookBytes(std::string_view bytes, std::string_view fileName, const ReadLimits& limits) {
    WorkCount counted;
    return ReadWorkbookBytes(bytes, fileName, limits, counted);
}

WorkbookImage ReadWorkbookBytes(std::string_view bytes, std::string_view fileName, const ReadLimits& limits,
                                WorkCount& counted) {
    std::optional<WorkbookImage> image;
    if (const auto refusal = WhyRefused(bytes, limits, image, counted))
        throw rt::Error(rt::errHostRefused, "'" + std::string(fileName) +
                                                (refusal->damaged ? "' is damaged: " : "' cannot be opened: ") +
                                                refusal->reason);
    return std::move(*image);
}

std::optional<Refusal> WhyRefused(std::string_view bytes, const ReadLimits& limits, std::optional<WorkbookImage>& image,
                                  WorkCount& counted) {
    try {
        if (bytes.size() > limits.maxFileBytes) CannotOpen("the file is larger than 64 MB");
        const size_t trees = limits.treeFloorBytes + limits.treeBytesPerFileByte * bytes.size();
        image = ReadPackage(Package(ReadZip(bytes, limits), trees, bytes.size()), limits, counted);
        return std::nullopt;
    } catch (const Refusal& refusal) {
        return refusal;
    } catch (const std::bad_alloc&) {
        return Refusal{"it does not fit in memory", false};
    }
}

}  // namespace kalvo::embedded::xlsx
