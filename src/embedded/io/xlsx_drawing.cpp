/*
 * Writes sheet controls as text boxes, and merged areas, into a package already saved, and reads
 * text boxes back from a drawing part. AmendPackage loads the whole package into a PackageEditor,
 * and PackageAmender walks the workbook's sheet list in order, pairing each sheet element with the
 * image's sheet at the same position and editing that sheet's part, drawing part and relationships
 * in place. Content-type overrides gather in one parsed document that is written once, after the
 * last sheet. A Refusal from the package code and each failed step here end as an rt::Error with
 * errHostRefused. On reading, ShapeText joins paragraphs back into LF-separated lines.
 */
#include "embedded/io/xlsx_drawing.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include "embedded/io/xlsx_bounds.h"
#include "embedded/io/xlsx_merges.h"
#include "embedded/io/xlsx_package.h"
#include "embedded/io/xlsx_text.h"
#include "embedded/names.h"
#include "runtime/error.h"

namespace kalvo::embedded::xlsx {

namespace {

constexpr const char* kDrawingNs = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
constexpr const char* kMainNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kRelationshipNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPackageRelationshipNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kDrawingType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
constexpr const char* kDrawingContentType = "application/vnd.openxmlformats-officedocument.drawing+xml";
// The summary sheets print their controls' texts in 9 points.
constexpr const char* kTextSize = "900";

// ---- writing ----

[[noreturn]] void CannotAdd(const std::string& reason) {
    // The reason is spliced into one sentence that ends in a full stop, so callers pass it without
    // one.
    throw rt::Error(rt::errHostRefused, "The file could not be written (text boxes and merged areas): " + reason + ".");
}

// Only a control with both an anchor and a shown text gets a box; the order of Controls() fixes
// the order of the boxes and of their shape ids.
std::vector<const EmbeddedOleObject*> ShownControls(const SheetData& data) {
    std::vector<const EmbeddedOleObject*> shown;
    for (const EmbeddedOleObject& control : data.Controls())
        if (control.Anchor() && control.ShownText()) shown.push_back(&control);
    return shown;
}

// The cells a control covers: its anchor, widened to the merged area a
// single anchor cell belongs to (as the sheet shows it).
host::CellArea PlaceOf(const SheetData& data, const host::CellArea& anchor) {
    // Only a one-cell anchor widens; a larger anchor stays as it is. The first merged area holding
    // the cell wins.
    if (anchor.RowCount() == 1 && anchor.ColumnCount() == 1)
        for (const host::CellArea& merged : data.MergedAreas())
            if (merged.Contains(anchor.top, anchor.left)) return merged;
    return anchor;
}

pugi::xml_document Parse(const std::string& text, const std::string& part) {
    pugi::xml_document doc;
    // parse_declaration keeps the XML declaration so Serialize writes it back, and parse_ws_pcdata
    // keeps text nodes that are only whitespace, such as a run of spaces.
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata))
        CannotAdd("the part '" + part + "' is not well-formed");
    return doc;
}

std::string Serialize(const pugi::xml_document& doc) {
    std::ostringstream out;
    // format_raw adds no indentation, so no whitespace enters the text nodes.
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

// A relative target from one part's folder to another part.
std::string RelativeTarget(const std::string& fromPart, const std::string& toPart) {
    // Example: from "xl/worksheets/sheet1.xml" to "xl/drawings/drawing1.xml" gives the folders xl,
    // worksheets and the parts xl, drawings, drawing1.xml; only "xl" is shared, so one "../" is
    // added and the result is "../drawings/drawing1.xml".
    std::vector<std::string_view> from;
    std::vector<std::string_view> to;
    const auto split = [](std::string_view path, std::vector<std::string_view>& into) {
        for (size_t at = 0, slash; (slash = path.find('/', at)) != std::string_view::npos; at = slash + 1)
            into.push_back(path.substr(at, slash - at));
        // A path without a slash yields npos + 1, which is 0, so the whole path becomes the one
        // segment.
        into.push_back(path.substr(path.find_last_of('/') + 1));
    };
    split(fromPart, from);
    from.pop_back();  // the folder only
    split(toPart, to);
    size_t common = 0;
    while (common < from.size() && common + 1 < to.size() && from[common] == to[common]) ++common;
    std::string target;
    for (size_t i = common; i < from.size(); ++i) target += "../";
    for (size_t i = common; i < to.size(); ++i) target += std::string(to[i]) + (i + 1 < to.size() ? "/" : "");
    return target;
}

// Column and row are zero-based, and the zero offsets put the corner exactly on the cell's edge.
void AddCell(pugi::xml_node corner, int32_t column, int32_t row) {
    corner.append_child("xdr:col").text().set(column);
    corner.append_child("xdr:colOff").text().set(0);
    corner.append_child("xdr:row").text().set(row);
    corner.append_child("xdr:rowOff").text().set(0);
}

void AddParagraph(pugi::xml_node body, std::string_view line) {
    pugi::xml_node p = body.append_child("a:p");
    // An empty line still gets a paragraph so the count of lines survives; endParaRPr carries the
    // 9-point size where there is no run.
    if (line.empty()) {
        p.append_child("a:endParaRPr").append_attribute("sz") = kTextSize;
        return;
    }
    pugi::xml_node run = p.append_child("a:r");
    run.append_child("a:rPr").append_attribute("sz") = kTextSize;
    // EscapeText runs before pugixml's own escaping; ShapeText's UnescapeText undoes it on
    // reading.
    const std::string stored = EscapeText(line);
    run.append_child("a:t").text().set(stored.c_str());
}

// One paragraph a line; a line break is CR LF, LF or CR.
void AddText(pugi::xml_node body, std::string_view text) {
    // Example: "a\r\nb\rc" gives the paragraphs "a", "b" and "c"; a trailing break adds a last
    // empty paragraph, so "a\n" gives "a" and "".
    for (size_t at = 0;;) {
        const size_t end = text.find_first_of("\r\n", at);
        AddParagraph(body, text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return;
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

void AddTextBox(pugi::xml_node drawing, const host::CellArea& place, const EmbeddedOleObject& control, int id) {
    pugi::xml_node anchor = drawing.append_child("xdr:twoCellAnchor");
    // The from corner is the top-left cell made zero-based; the to corner is the zero-based cell
    // just past the bottom-right one, so B2:C3 runs from column 1, row 1 to column 3, row 3 and
    // the box covers the whole area.
    AddCell(anchor.append_child("xdr:from"), place.left - 1, place.top - 1);
    AddCell(anchor.append_child("xdr:to"), place.right, place.bottom);
    pugi::xml_node sp = anchor.append_child("xdr:sp");
    sp.append_attribute("macro") = "";
    sp.append_attribute("textlink") = "";
    pugi::xml_node nv = sp.append_child("xdr:nvSpPr");
    pugi::xml_node props = nv.append_child("xdr:cNvPr");
    props.append_attribute("id") = id;
    // ReadTextBoxes keeps only names that XmlName leaves unchanged, so a name written through it
    // is one that reads back.
    props.append_attribute("name") = XmlName(control.Name()).c_str();
    // txBox="1" marks the shape as a text box rather than a drawn shape.
    nv.append_child("xdr:cNvSpPr").append_attribute("txBox") = "1";
    pugi::xml_node shape = sp.append_child("xdr:spPr");
    pugi::xml_node geometry = shape.append_child("a:prstGeom");
    geometry.append_attribute("prst") = "rect";
    geometry.append_child("a:avLst");
    shape.append_child("a:noFill");
    shape.append_child("a:ln").append_child("a:noFill");
    pugi::xml_node body = sp.append_child("xdr:txBody");
    pugi::xml_node bodyProps = body.append_child("a:bodyPr");
    // No wrapping; 36000 EMU is 1 mm of inset on the left and right, none above or below, and the
    // text is centred vertically.
    bodyProps.append_attribute("wrap") = "none";
    bodyProps.append_attribute("lIns") = 36000;
    bodyProps.append_attribute("tIns") = 0;
    bodyProps.append_attribute("rIns") = 36000;
    bodyProps.append_attribute("bIns") = 0;
    bodyProps.append_attribute("anchor") = "ctr";
    body.append_child("a:lstStyle");
    AddText(body, *control.ShownText());
    anchor.append_child("xdr:clientData");
}

// The next free shape id of a drawing.
int NextShapeId(const pugi::xml_node& drawing) {
    // Visits every node below the drawing, pictures included; an id that is not a number counts as
    // 0, so a drawing without shapes yields 1.
    struct Walker : pugi::xml_tree_walker {
        int last = 0;
        bool for_each(pugi::xml_node& node) override {
            if (LocalName(node) == "cNvPr") last = std::max(last, node.attribute("id").as_int(0));
            return true;
        }
    } walker;
    pugi::xml_node(drawing).traverse(walker);
    return walker.last + 1;
}

void Declare(pugi::xml_node root, const char* attribute, const char* ns) {
    // A declaration the root already has for the prefix is left untouched.
    if (!root.attribute(attribute)) root.append_attribute(attribute) = ns;
}

// Lives for one AmendPackage call; holds the editor and, once a new drawing needs it, the parsed
// content-types document, so every override goes into one copy.
class PackageAmender {
public:
    explicit PackageAmender(PackageEditor& editor) : editor_(editor) {}

    void Add(const WorkbookImage& image) {
        // The package's own relationships, of the part named "", point to the workbook part
        // through the type officeDocument.
        const Relationships root = RelationshipsOf("");
        const Relationship* main = root.OfType("officeDocument");
        if (!main) CannotAdd("the package has no workbook part");
        const pugi::xml_document workbook = Parse(Require(main->target), main->target);
        const Relationships rels = RelationshipsOf(main->target);
        size_t index = 0;
        for (pugi::xml_node sheet : Child(Child(workbook, "workbook"), "sheets").children()) {
            // index advances only on sheet elements, pairing them with the image's sheets by
            // position; sheet elements past the image's last sheet are skipped.
            if (LocalName(sheet) != "sheet" || index >= image.sheets.size()) continue;
            const SheetData& data = image.sheets[index++].data;
            const Relationship* rel = rels.ById(Attribute(sheet, "id").value());
            if (!rel) CannotAdd("a sheet has no part");
            // Merged areas come first: NewDrawing re-reads the sheet part through Require, so the
            // drawing element lands in the already amended part and both changes are kept.
            if (HasMergedAreas(data.MergedAreas())) AddMergedAreas(rel->target, data.MergedAreas());
            if (const auto controls = ShownControls(data); !controls.empty()) AddToSheet(rel->target, data, controls);
        }
        // Written only when some sheet got a new drawing part.
        if (contentTypes_) editor_.Put("[Content_Types].xml", Serialize(*contentTypes_));
    }

private:
    std::string Require(const std::string& part) {
        auto data = editor_.Find(part);
        if (!data) CannotAdd("the part '" + part + "' is missing");
        return std::move(*data);
    }

    // Builds a Package holding just that part's relationships file, when the editor has one, so
    // Package's parsing serves a part being edited.
    Relationships RelationshipsOf(const std::string& part) {
        const std::string name = RelationshipsPartName(part);
        std::map<std::string, std::string, std::less<>> parts;
        if (auto data = editor_.Find(name)) parts.emplace(name, std::move(*data));
        return Package(std::move(parts)).RelationshipsOf(part);
    }

    void AddMergedAreas(const std::string& sheetPart, const std::vector<host::CellArea>& areas) {
        auto amended = WithMergedAreas(Require(sheetPart), areas);
        if (!amended) CannotAdd("the part '" + sheetPart + "' has no sheet data");
        editor_.Put(sheetPart, std::move(*amended));
    }

    void AddToSheet(const std::string& sheetPart, const SheetData& data,
                    const std::vector<const EmbeddedOleObject*>& controls) {
        const Relationships rels = RelationshipsOf(sheetPart);
        const Relationship* rel = rels.OfType("drawing");
        // The sheet's first drawing relationship is reused, so the boxes join its pictures;
        // otherwise a part is made.
        const std::string drawingPart = rel ? rel->target : NewDrawing(sheetPart);
        pugi::xml_document doc;
        if (rel) {
            doc = Parse(Require(drawingPart), drawingPart);
        } else {
            // A new part starts from a declaration and an empty xdr:wsDr root; its namespaces are
            // declared below, as for an existing part.
            doc.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
            doc.first_child().append_attribute("encoding") = "UTF-8";
            doc.first_child().append_attribute("standalone") = "yes";
            doc.append_child("xdr:wsDr");
        }
        pugi::xml_node drawing = doc.document_element();
        Declare(drawing, "xmlns:xdr", kDrawingNs);
        Declare(drawing, "xmlns:a", kMainNs);
        // Ids continue after the highest one in the drawing, so added boxes never take a picture's
        // id.
        int id = NextShapeId(drawing);
        for (const EmbeddedOleObject* control : controls)
            AddTextBox(drawing, PlaceOf(data, *control->Anchor()), *control, id++);
        editor_.Put(drawingPart, Serialize(doc));
    }

    // A drawing part of its own for a sheet without one: the part, its
    // relationship from the sheet, the sheet's drawing element and its
    // content type.
    std::string NewDrawing(const std::string& sheetPart) {
        std::string part;
        // Takes the first unused drawingN.xml; the empty Put reserves the name, so a later sheet
        // in the same Add gets the next number, and AddToSheet overwrites it.
        for (int n = 1; part.empty() || editor_.Find(part); ++n) part = "xl/drawings/drawing" + std::to_string(n) + ".xml";
        editor_.Put(part, "");  // taken
        const std::string relsName = RelationshipsPartName(sheetPart);
        pugi::xml_document rels;
        if (auto data = editor_.Find(relsName)) {
            rels = Parse(*data, relsName);
        } else {
            rels.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
            rels.append_child("Relationships").append_attribute("xmlns") = kPackageRelationshipNs;
        }
        pugi::xml_node list = rels.document_element();
        std::set<std::string> ids;
        for (pugi::xml_node r : list.children()) ids.insert(r.attribute("Id").value());
        std::string id;
        // The first rIdN that no existing relationship of the sheet holds.
        for (int n = 1; id.empty() || ids.count(id); ++n) id = "rId" + std::to_string(n);
        pugi::xml_node added = list.append_child("Relationship");
        added.append_attribute("Id") = id.c_str();
        added.append_attribute("Type") = kDrawingType;
        added.append_attribute("Target") = RelativeTarget(sheetPart, part).c_str();
        editor_.Put(relsName, Serialize(rels));
        // Runs after the relationships file is stored, so the sheet's new r:id names a
        // relationship that exists.
        editor_.Put(sheetPart, WithDrawingElement(Require(sheetPart), id));
        AddContentType(part);
        return part;
    }

    // The sheet's <drawing> goes before the elements the format puts after
    // it. libxlsxwriter writes no such element as text, so a plain search
    // for the start tags is safe.
    static std::string WithDrawingElement(std::string sheet, const std::string& id) {
        static constexpr std::string_view kLater[] = {"<legacyDrawing", "<drawingHF", "<picture", "<oleObjects",
                                                      "<controls", "<webPublishItems", "<tableParts", "<extLst",
                                                      "</worksheet>"};
        size_t at = std::string::npos;
        // The insertion point is the earliest of these tags; "</worksheet>" gives one when none of
        // the others is present.
        for (std::string_view tag : kLater) at = std::min(at, sheet.find(tag));
        if (at == std::string::npos) CannotAdd("a sheet part is not a worksheet");
        const size_t rootEnd = sheet.find('>', sheet.find("<worksheet"));
        // Only the root start tag is searched for an r: declaration; without one, the drawing
        // element declares the prefix itself.
        const bool declared = sheet.substr(0, rootEnd).find("xmlns:r=") != std::string::npos;
        sheet.insert(at, std::string("<drawing ") + (declared ? "" : "xmlns:r=\"" + std::string(kRelationshipNs) + "\" ") +
                             "r:id=\"" + id + "\"/>");
        return sheet;
    }

    void AddContentType(const std::string& part) {
        // The content types are parsed once, on the first new drawing, and later overrides append
        // to that copy.
        if (!contentTypes_) {
            contentTypes_.emplace();
            *contentTypes_ = Parse(Require("[Content_Types].xml"), "[Content_Types].xml");
        }
        pugi::xml_node type = contentTypes_->document_element().append_child("Override");
        // Part names in content types are absolute, hence the leading slash.
        type.append_attribute("PartName") = ("/" + part).c_str();
        type.append_attribute("ContentType") = kDrawingContentType;
    }

    PackageEditor& editor_;
    std::optional<pugi::xml_document> contentTypes_;
};

// ---- reading ----

std::optional<uint32_t> Index(const pugi::xml_node& node) {
    // Only spaces and LFs are trimmed; then the whole rest must be an unsigned decimal, so "-1",
    // "3x", an empty text or a value past uint32_t gives nullopt.
    std::string_view text = node.text().get();
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.remove_suffix(1);
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The cell under the shape's top-left corner, when the anchor names one.
std::optional<host::CellArea> TopLeftCell(const pugi::xml_node& anchor) {
    const pugi::xml_node from = Child(anchor, "from");
    const auto column = Index(Child(from, "col"));
    const auto row = Index(Child(from, "row"));
    // The zero-based indices must fall inside the sheet's columns and rows; they then become
    // one-based.
    if (!column || !row || *column >= static_cast<uint32_t>(host::kSheetColumns) ||
        *row >= static_cast<uint32_t>(host::kSheetRows))
        return std::nullopt;
    const auto c = static_cast<int32_t>(*column) + 1;
    const auto r = static_cast<int32_t>(*row) + 1;
    return host::CellArea{r, c, r, c};
}

// Paragraphs joined by LF; a line break inside one is an LF too, and so is
// one the text holds (CR LF, CR), as the save writes each line as a paragraph.
std::string ShapeText(const pugi::xml_node& body) {
    std::string text;
    bool first = true;
    for (pugi::xml_node p : body.children()) {
        // Only p children count; within one, runs and fields add their t text, br adds an LF, and
        // other children such as paragraph properties add nothing.
        if (LocalName(p) != "p") continue;
        if (!first) text += '\n';
        first = false;
        for (pugi::xml_node part : p.children()) {
            const std::string_view kind = LocalName(part);
            if (kind == "r" || kind == "fld") text += Child(part, "t").text().get();
            if (kind == "br") text += '\n';
        }
    }
    // Unescaping comes after joining, so an escape split across runs still reads as one.
    std::string plain = UnescapeText(text);
    if (plain.find('\r') == std::string::npos) return plain;
    std::string lines;
    // CR LF becomes LF and a lone CR becomes LF: "a\r\nb\rc" reads as "a\nb\nc".
    for (size_t at = 0; at < plain.size(); ++at) {
        if (plain[at] != '\r') {
            lines += plain[at];
        } else if (at + 1 == plain.size() || plain[at + 1] != '\n') {
            lines += '\n';
        }
    }
    return lines;
}

}  // namespace

// Makes the same two checks Add makes for each sheet.
bool NeedsAmending(const WorkbookImage& image) {
    for (const SheetImage& sheet : image.sheets)
        if (!ShownControls(sheet.data).empty() || HasMergedAreas(sheet.data.MergedAreas())) return true;
    return false;
}

void AmendPackage(const std::string& path, const WorkbookImage& image) {
    // The whole package is read into memory; a file that cannot be opened is refused.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) CannotAdd("the package cannot be read back");
    try {
        PackageEditor editor(bytes.str());
        PackageAmender(editor).Add(image);
        // The package is written through the C library: a failed write
        // leaves its reason (a full disk, a quota) in errno.
        errno = 0;
        if (const std::string failed = editor.Write(path); !failed.empty())
            CannotAdd(errno == 0 ? failed : failed + ": " + std::generic_category().message(errno));
    } catch (const Refusal& refusal) {
        CannotAdd(refusal.reason);
    }
}

std::vector<DrawnTextBox> ReadTextBoxes(const pugi::xml_node& drawing) {
    std::set<std::string> names;
    std::vector<DrawnTextBox> boxes;
    for (pugi::xml_node anchor : drawing.children()) {
        // Anchors whose shape has no text body, such as pictures, are skipped.
        const pugi::xml_node sp = Child(anchor, "sp");
        const pugi::xml_node body = Child(sp, "txBody");
        if (!body) continue;
        // A name the save would write otherwise names no box.
        std::string name = Child(Child(sp, "nvSpPr"), "cNvPr").attribute("name").value();
        // Names are compared through LowerKey, so two that differ only in case count as one and
        // the first box keeps it.
        if (name.empty() || XmlName(name) != name || !names.insert(LowerKey(name)).second) continue;
        std::string text = ShapeText(body);
        // A bad text fails the whole read, naming the box, rather than dropping the box.
        if (const std::string problem = TextProblem(text); !problem.empty())
            Fail("the text box '" + name + "': " + problem);
        // The anchor stays empty when the from corner names no cell inside the sheet.
        boxes.push_back({std::move(name), TopLeftCell(anchor), rt::SharedText(std::move(text))});
    }
    return boxes;
}

}  // namespace kalvo::embedded::xlsx
