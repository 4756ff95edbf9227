#include "embedded/io/xlsx_reader.h"

#include <map>
#include <set>

#include "embedded/io/xlsx_package.h"
#include "embedded/io/xlsx_sheet.h"
#include "embedded/io/xlsx_styles.h"
#include "embedded/io/xlsx_text.h"
#include "embedded/io/xlsx_writer.h"
#include "embedded/names.h"
#include "runtime/error.h"
#include "runtime/worksheet.h"

namespace kalvo::embedded::xlsx {

namespace {

SharedStrings ReadSharedStrings(const Package& package, const Relationship* rel, const ReadLimits& limits) {
    SharedStrings strings;
    if (!rel) return strings;
    const pugi::xml_document doc = package.Xml(rel->target);
    const pugi::xml_node table = Child(doc, "sst");
    size_t count = 0;
    for (pugi::xml_node item = Child(table, "si"); item; item = item.next_sibling())
        if (LocalName(item) == "si" && ++count > limits.maxSharedStrings)
            Fail("more than " + rt::wsf::Fixed(static_cast<double>(limits.maxSharedStrings), 0) + " shared strings");
    strings.Reserve(count, package.Find(rel->target)->size());
    for (pugi::xml_node item : table.children()) {
        if (LocalName(item) != "si") continue;
        const std::string text = ItemText(item);
        if (CodePointCount(text) > kMaxCellText) Fail("a shared string is longer than 32,767 characters");
        strings.Add(text);
    }
    return strings;
}

// Custom document properties "KalvoOrigin:<sheet>", by sheet name.
std::map<std::string, std::string> ReadOrigins(const Package& package, const std::vector<Relationship>& rootRels) {
    std::map<std::string, std::string> origins;
    const Relationship* rel = FindRelationship(rootRels, "custom-properties");
    if (!rel || !package.Find(rel->target)) return origins;
    const pugi::xml_document doc = package.Xml(rel->target);
    for (pugi::xml_node property : Child(doc, "Properties").children()) {
        const std::string_view name = property.attribute("name").value();
        if (name.substr(0, kOriginProperty.size()) != kOriginProperty) continue;
        origins[LowerKey(name.substr(kOriginProperty.size()))] = Child(property, "lpwstr").text().get();
    }
    return origins;
}

// Print areas by sheet position ("_xlnm.Print_Area" with localSheetId).
std::map<size_t, std::string> ReadPrintAreas(const pugi::xml_node& workbook) {
    std::map<size_t, std::string> areas;
    for (pugi::xml_node name : Child(workbook, "definedNames").children()) {
        if (std::string_view(name.attribute("name").value()) != "_xlnm.Print_Area") continue;
        std::string_view ref = name.text().get();
        if (const size_t bang = ref.find_last_of('!'); bang != std::string_view::npos) ref = ref.substr(bang + 1);
        std::string address;
        for (const char c : ref)
            if (c != '$') address += c;
        areas[name.attribute("localSheetId").as_uint(0)] = address;
    }
    return areas;
}

int32_t Visibility(std::string_view state) {
    if (state == "hidden") return host::xlSheetHidden;
    if (state == "veryHidden") return host::xlSheetVeryHidden;
    return host::xlSheetVisible;
}

WorkbookImage ReadPackage(const Package& package, const ReadLimits& limits) {
    if (!package.Find("[Content_Types].xml")) Fail("the content types part is missing");
    package.Xml("[Content_Types].xml");
    const std::vector<Relationship> rootRels = package.Relationships("");
    const Relationship* main = FindRelationship(rootRels, "officeDocument");
    if (!main) Fail("the package has no workbook part");
    if (!package.Find(main->target)) Fail("the relationship target '" + main->target + "' is missing");
    const pugi::xml_document doc = package.Xml(main->target);
    const pugi::xml_node workbook = Child(doc, "workbook");
    if (!workbook) Fail("the workbook part is not a workbook");
    const std::vector<Relationship> rels = package.Relationships(main->target);
    const SharedStrings strings = ReadSharedStrings(package, FindRelationship(rels, "sharedStrings"), limits);
    const Relationship* stylesRel = FindRelationship(rels, "styles");
    const std::vector<CellStyle> styles =
        stylesRel ? ReadStyles(Child(package.Xml(stylesRel->target), "styleSheet")) : std::vector<CellStyle>(1);
    const auto origins = ReadOrigins(package, rootRels);
    const auto printAreas = ReadPrintAreas(workbook);
    SheetContext context{package, strings, styles, limits, package.InflatedBytes()};
    WorkbookImage image;
    std::set<std::string> names;
    size_t position = 0;
    for (pugi::xml_node sheet : Child(workbook, "sheets").children()) {
        if (LocalName(sheet) != "sheet") continue;
        const size_t index = position++;
        const Relationship* rel = FindRelationshipById(rels, Attribute(sheet, "id").value());
        if (!rel || rel->target.empty()) Fail("a sheet has no part");
        if (rel->type == "chartsheet") continue;  // chart sheets are left out
        if (!package.Find(rel->target)) Fail("the relationship target '" + rel->target + "' is missing");
        const std::string name = sheet.attribute("name").value();
        if (name.empty() || !names.insert(LowerKey(name)).second) Fail("a sheet name is empty or repeated");
        const auto area = printAreas.find(index);
        SheetImage item{name, Visibility(sheet.attribute("state").value()),
                        ReadSheet(rel->target, area == printAreas.end() ? "" : area->second, context)};
        if (const auto origin = origins.find(LowerKey(name)); origin != origins.end())
            item.data.SetTemplateOrigin(origin->second);
        image.sheets.push_back(std::move(item));
    }
    if (image.sheets.empty()) Fail("the workbook has no worksheet");
    return image;
}

}  // namespace

WorkbookImage ReadWorkbookBytes(std::string_view bytes, std::string_view fileName, const ReadLimits& limits) {
    try {
        if (bytes.size() > limits.maxFileBytes) Fail("the file is larger than 64 MB");
        return ReadPackage(Package(ReadZip(bytes, limits)), limits);
    } catch (const Damaged& damaged) {
        throw rt::Error(rt::errHostRefused, "'" + std::string(fileName) + "' is damaged: " + damaged.reason);
    } catch (const std::bad_alloc&) {
        throw rt::Error(rt::errHostRefused, "'" + std::string(fileName) + "' is damaged: it does not fit in memory");
    }
}

}  // namespace kalvo::embedded::xlsx
