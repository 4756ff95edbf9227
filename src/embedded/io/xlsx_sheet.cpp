#include "embedded/io/xlsx_sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

#include "embedded/cell_address.h"
#include "embedded/cell_store.h"
#include "embedded/io/xlsx_bounds.h"
#include "embedded/io/xlsx_drawing.h"
#include "embedded/io/xlsx_merges.h"
#include "embedded/io/xlsx_scan.h"
#include "embedded/io/xlsx_text.h"
#include "runtime/error.h"
#include "runtime/worksheet.h"

namespace kalvo::embedded::xlsx {

namespace {

constexpr double kEmuPerPoint = 12700;
// A drawing's text boxes and pictures beyond this many are refused as hostile.
constexpr size_t kMostShapes = 10000;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool ParseIndex(std::string_view text, uint64_t& out) {
    text = Trimmed(text);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::optional<std::string_view> Value(const pugi::xml_attribute& attribute) {
    return attribute ? std::optional<std::string_view>(attribute.value()) : std::nullopt;
}

rt::Variant CellValue(const RawCell& cell, const CellStyle& style, const SheetContext& context) {
    if (cell.f)
        if (const auto error = ErrorFromFormula(*cell.f)) return rt::ErrorValue{*error};
    const std::string_view type = cell.t.value_or("");
    if (type == "inlineStr") return rt::Variant(UnescapeText(cell.inlineText));
    if (!cell.v) return {};
    const std::string_view text = *cell.v;
    // An empty value is no value, as spreadsheet applications read it: not
    // the first shared string, not False. Only a text keeps its blanks.
    if (type != "str" && Trimmed(text).empty()) return {};
    if (type == "s") {
        uint64_t index = 0;
        if (!ParseIndex(text, index) || index >= context.sharedStrings.Count())
            Fail("the shared string index '" + std::string(Trimmed(text)) + "' is out of range");
        return context.sharedStrings.Value(index);
    }
    if (type == "str") return rt::Variant(UnescapeText(text));
    if (type == "b") return rt::Variant(Trimmed(text) == "1" || Trimmed(text) == "true");
    if (type == "e") {
        const auto error = ErrorFromText(text);
        return error ? rt::Variant(rt::ErrorValue{*error}) : rt::Variant();
    }
    const std::string_view number = Trimmed(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        Fail("a cell holds '" + std::string(number.substr(0, 40)) + "' as a number");
    if (style.isDate && IsDateSerial(value)) return rt::Date{value};
    return value;
}

// Rows and cells into the sheet, whether scanned or parsed.
class CellReader final : public CellSink {
public:
    CellReader(const std::string& sheetName, SheetData& data, const SheetContext& context, CellTally& tally)
        : sheetName_(sheetName), data_(data), context_(context), tally_(tally) {}
    ~CellReader() { context_.budget.GiveBack(heldCells_); }
    CellReader(const CellReader&) = delete;
    CellReader& operator=(const CellReader&) = delete;

    // Hands the cells read to the sheet. They are gathered apart from it, as
    // a sheet's every write takes a stamp from a counter of the whole process
    // that sheets read side by side would all meet on.
    void Finish() {
        // The formats first: their waiting list is gone before the cells' is sorted in.
        if (!lateFormats_.empty()) formats_.PutAll(std::move(lateFormats_));
        lateFormats_ = {};
        if (!late_.empty()) cells_.PutAll(std::move(late_));
        late_ = {};
        if (!cells_.Empty()) data_.AdoptCells(std::move(cells_));
        cells_ = CellStore();
        if (formats_.CellCount() > 0) data_.AdoptFormats(std::move(formats_));
        formats_ = FormatStore();
    }

    // Gives back all it counted: for a scan whose cells are read again.
    void Refund() {
        context_.budget.GiveBack(heldCells_ + usedCells_);
        heldCells_ = usedCells_ = 0;
        tally_ = CellTally{tally_.area};
    }

    void Row(const RawRow& raw) override {
        uint64_t number = static_cast<uint64_t>(row_) + 1;
        if (raw.r && !ParseIndex(*raw.r, number)) number = 0;
        if (number < 1 || number > static_cast<uint64_t>(host::kSheetRows))
            Fail("a row number lies outside 1 to 1,048,576");
        row_ = static_cast<int32_t>(number);
        // As the parser reads a boolean attribute: by its first character.
        const char custom = raw.customHeight && !raw.customHeight->empty() ? raw.customHeight->front() : '0';
        if (std::string_view("1tTyY").find(custom) != std::string_view::npos) {
            const double height = raw.ht ? NumberText(*raw.ht, -1) : -1;
            if (height >= 0 && height <= kMostRowHeight) data_.SetRowHeight(row_, height);
        }
        column_ = 0;
    }

    void Cell(const RawCell& raw) override {
        if (heldCells_ == 0 && (heldCells_ = context_.budget.TakeCells(kCellBatch)) == 0)
            CannotOpen("the workbook has more than " +
                       rt::wsf::Fixed(static_cast<double>(context_.limits.maxCells), 0) + " cells");
        --heldCells_;
        ++usedCells_;
        int32_t row = row_;
        if (!raw.r) {
            if (column_ >= host::kSheetColumns) Fail("a cell lies past the sheet's last column");
            ++column_;
        } else {
            const auto place = ParseCellRef(*raw.r);
            if (!place) Fail("the cell reference '" + std::string(*raw.r) + "' lies outside the sheet");
            row = place->row;
            column_ = place->column;
        }
        Store(raw, row);
    }

private:
    void Store(const RawCell& raw, int32_t row) {
        uint64_t styleIndex = 0;
        if (raw.s && !ParseIndex(*raw.s, styleIndex)) styleIndex = UINT64_MAX;
        if (styleIndex >= context_.styles.size()) Fail("a cell style index is out of range");
        const CellStyle& style = context_.styles[styleIndex];
        rt::Variant value = CellValue(raw, style, context_);
        if (value.IsString()) CheckText(value, raw.t.value_or("") == "s", row);
        // A date in a General cell was saved with the date format.
        const bool dated = value.Type() == rt::VarType::Date && style.format.numberFormat == kDateFormat;
        const uint32_t format = FormatNumber(styleIndex, dated, row);
        if (value.IsEmpty() && format == kNoFormat) return;
        Count(row, value);
        if (value.IsString() && raw.t.value_or("") != "s") tally_.ownSavedBytes += SavedTextBytes(value.AsString());
        // Cells read in the sheet's order append; from the first that would
        // not, the rest wait to be sorted in once, at the end.
        const bool inOrder =
            late_.empty() && lateFormats_.empty() && (row > lastRow_ || (row == lastRow_ && column_ > lastColumn_));
        if (inOrder) {
            lastRow_ = row;
            lastColumn_ = column_;
        }
        if (!value.IsEmpty()) {
            if (inOrder) {
                cells_.Put(row, column_, std::move(value));
            } else {
                late_.push_back({row, column_, std::move(value)});
            }
        }
        if (format == kNoFormat) return;
        if (inOrder) {
            formats_.Set({row, column_, row, column_}, format);
        } else {
            lateFormats_.push_back({row, column_, format});
        }
    }

    void Count(int32_t row, const rt::Variant& value) {
        const uint64_t bytes = value.IsString() ? value.AsString().size() : 0;
        ++tally_.cells;
        tally_.textBytes += bytes;
        if (tally_.area && tally_.area->Contains(row, column_)) {
            ++tally_.cellsInside;
            tally_.textBytesInside += bytes;
        }
    }

    // The sheet's number for the format of the style (kNoFormat for General),
    // worked out once for each style the sheet uses.
    uint32_t FormatNumber(uint64_t styleIndex, bool dated, int32_t row) {
        const auto found = formatNumbers_.find({styleIndex, dated});
        if (found != formatNumbers_.end()) return found->second;
        static const CellFormat kGeneral;
        CellFormat format = context_.styles[styleIndex].format;
        if (dated) format.numberFormat = GeneralNumberFormat();
        if (const std::string problem = FormatProblem(format); !problem.empty()) CannotOpen(Where(row) + problem);
        const uint32_t number = format == kGeneral ? kNoFormat : formats_.Intern(format);
        formatNumbers_.emplace(std::pair{styleIndex, dated}, number);
        return number;
    }

    // A cell's own text costs no more than the file's bytes of it, and a
    // shared string's is held once and checked with the shared strings:
    // only a cell's limit applies. An empty text leaves the cell empty.
    void CheckText(rt::Variant& value, bool shared, int32_t row) const {
        if (value.AsString().empty()) {
            value = rt::Variant();
            return;
        }
        if (shared) return;
        if (TooLongForACell(value.AsString())) CannotOpen("a cell text is longer than 32,767 characters");
        if (const std::string problem = TextProblem(value.AsString()); !problem.empty()) Fail(Where(row) + problem);
    }

    // The cell a refusal names, as the save names it.
    std::string Where(int32_t row) const { return sheetName_ + "!" + CellName(row, column_) + ": "; }

    static constexpr size_t kCellBatch = 4096;
    static constexpr uint32_t kNoFormat = UINT32_MAX;

    const std::string& sheetName_;
    SheetData& data_;
    const SheetContext& context_;
    CellTally& tally_;
    CellStore cells_;
    std::vector<CellStore::Placed> late_;
    FormatStore formats_;
    std::vector<FormatStore::Placed> lateFormats_;
    std::map<std::pair<uint64_t, bool>, uint32_t> formatNumbers_;  // by style index and whether dated
    // The place of the last cell put in order.
    int32_t lastRow_ = 0, lastColumn_ = 0;
    int32_t row_ = 0;
    int32_t column_ = 0;
    // Taken from the budget and not yet spent, and spent.
    size_t heldCells_ = 0, usedCells_ = 0;
};

// The cells from the parsed tree of the part.
void ReadCells(const pugi::xml_node& sheetData, CellReader& reader) {
    std::string inlineText;
    for (pugi::xml_node rowNode : sheetData.children()) {
        if (LocalName(rowNode) != "row") continue;
        reader.Row({Value(rowNode.attribute("r")), Value(rowNode.attribute("customHeight")),
                    Value(rowNode.attribute("ht"))});
        for (pugi::xml_node cell : rowNode.children()) {
            if (LocalName(cell) != "c") continue;
            const pugi::xml_node f = Child(cell, "f");
            const pugi::xml_node v = Child(cell, "v");
            inlineText = ItemRawText(Child(cell, "is"));
            reader.Cell({Value(cell.attribute("r")), Value(cell.attribute("s")), Value(cell.attribute("t")),
                         f ? std::optional<std::string_view>(f.text().get()) : std::nullopt,
                         v ? std::optional<std::string_view>(v.text().get()) : std::nullopt, inlineText});
        }
    }
}

void ReadColumns(const pugi::xml_node& cols, SheetData& data) {
    size_t entries = 0;
    for (pugi::xml_node col : cols.children()) {
        if (LocalName(col) != "col" || !col.attribute("width")) continue;
        if (++entries > static_cast<size_t>(host::kSheetColumns)) Fail("too many column entries");
        const uint32_t first = col.attribute("min").as_uint(0);
        const uint32_t last = col.attribute("max").as_uint(0);
        if (first < 1 || last < first || last > static_cast<uint32_t>(host::kSheetColumns))
            Fail("a column range lies outside the sheet");
        // A width a file cannot give a column leaves it as it was, as a
        // height a row cannot have does.
        const double width = StoredWidthToCharacters(NumberAttribute(col.attribute("width"), 0));
        if (width <= kMostColumnWidth)
            data.SetColumnWidths(static_cast<int32_t>(first), static_cast<int32_t>(last), width);
    }
}

// A merge of one cell is none, as the file keeps it; areas that share a
// cell are refused, as the save refuses them.
void ReadMerges(const std::string& sheetName, const pugi::xml_node& merges, SheetData& data, const ReadLimits& limits) {
    size_t count = 0;
    for (pugi::xml_node merge : merges.children()) {
        if (LocalName(merge) != "mergeCell") continue;
        if (++count > limits.maxMergedAreas) CannotOpen("a sheet has too many merged areas");
        const auto area = ParseAddress(merge.attribute("ref").value());
        if (!area) Fail("a merged area lies outside the sheet");
        if (area->RowCount() > 1 || area->ColumnCount() > 1) data.Merge(*area);
    }
    const auto& areas = data.MergedAreas();
    if (const auto pair = FirstOverlappingMerges(areas))
        Fail("the merged area " + sheetName + "!" + FormatAddress(areas[pair->second]) + " overlaps the merged area " +
             FormatAddress(areas[pair->first]));
}

// Page set-up values the host would refuse are left at its defaults.
template <class F>
void Try(F&& apply) {
    try {
        apply();
    } catch (const rt::Error&) {
    }
}

void ReadPageSetup(const pugi::xml_node& sheet, const PrintNames& printNames, EmbeddedPageSetup& setup) {
    if (pugi::xml_node margins = Child(sheet, "pageMargins")) {
        Try([&] { setup.SetLeftMargin(NumberAttribute(margins.attribute("left"), setup.LeftMargin() / 72) * 72); });
        Try([&] { setup.SetRightMargin(NumberAttribute(margins.attribute("right"), setup.RightMargin() / 72) * 72); });
        Try([&] { setup.SetTopMargin(NumberAttribute(margins.attribute("top"), setup.TopMargin() / 72) * 72); });
        Try([&] { setup.SetBottomMargin(NumberAttribute(margins.attribute("bottom"), setup.BottomMargin() / 72) * 72); });
    }
    const pugi::xml_node options = Child(sheet, "printOptions");
    setup.SetCenterHorizontally(options.attribute("horizontalCentered").as_bool(false));
    setup.SetCenterVertically(options.attribute("verticalCentered").as_bool(false));
    setup.SetPrintGridlines(options.attribute("gridLines").as_bool(false));
    const pugi::xml_node page = Child(sheet, "pageSetup");
    if (const int32_t paper = page.attribute("paperSize").as_int(-1); paper >= 0 && paper <= kMostPaperSize)
        setup.SetPaperSize(paper);
    if (std::string_view(page.attribute("orientation").value()) == "landscape") setup.SetOrientation(host::xlLandscape);
    const bool fit = Child(Child(sheet, "sheetPr"), "pageSetUpPr").attribute("fitToPage").as_bool(false);
    const auto pages = [](const pugi::xml_attribute& a) {
        const int32_t n = a.as_int(1);
        return n <= 0 ? rt::Variant(false) : rt::Variant(n);
    };
    if (fit) {
        Try([&] { setup.SetZoom(false); });
        Try([&] { setup.SetFitToPagesWide(pages(page.attribute("fitToWidth"))); });
        Try([&] { setup.SetFitToPagesTall(pages(page.attribute("fitToHeight"))); });
    } else {
        Try([&] { setup.SetZoom(page.attribute("scale").as_int(100)); });
    }
    if (!printNames.area.empty()) Try([&] { setup.SetPrintArea(printNames.area); });
    if (!printNames.titleRows.empty()) Try([&] { setup.SetPrintTitleRows(printNames.titleRows); });
    const HeaderParts header = SplitHeaderCodes(Child(Child(sheet, "headerFooter"), "oddHeader").text().get());
    setup.SetLeftHeader(header.left);
    setup.SetRightHeader(header.right);
}

DrawnPicture ReadPicture(const pugi::xml_node& pic, std::shared_ptr<const std::vector<unsigned char>> bytes) {
    const pugi::xml_node props = Child(Child(pic, "nvPicPr"), "cNvPr");
    std::string name = props.attribute("descr").value();
    if (name.empty()) name = props.attribute("name").value();
    const pugi::xml_node xfrm = Child(Child(pic, "spPr"), "xfrm");
    const auto points = [](const pugi::xml_attribute& emu) { return NumberAttribute(emu, 0) / kEmuPerPoint; };
    return {std::move(name),
            points(Child(xfrm, "off").attribute("x")),
            points(Child(xfrm, "off").attribute("y")),
            points(Child(xfrm, "ext").attribute("cx")),
            points(Child(xfrm, "ext").attribute("cy")),
            std::move(bytes)};
}

// The drawing's shapes on the sheet: each picture's bytes and each text's
// box held once, shared with every other sheet and anchor that shows it.
void PlaceDrawing(const std::string& part, const Drawing& drawing, SheetData& data, CellBudget& budget) {
    budget.TakeShapes(part, drawing.pictures.size() + drawing.textBoxes.size());
    for (const DrawnPicture& picture : drawing.pictures) {
        EmbeddedShape& shape =
            data.Shapes().emplace_back(picture.name, picture.left, picture.top, picture.width, picture.height);
        shape.FillState().SetPicture("", picture.bytes);
    }
    for (const DrawnTextBox& box : drawing.textBoxes) {
        EmbeddedOleObject& control = data.Controls().emplace_back(box.name, EmbeddedOleObject::Kind::TextBox);
        control.ShareText(box.text);
        if (box.anchor) control.SetAnchor(*box.anchor);
    }
}

}  // namespace

std::string ItemRawText(const pugi::xml_node& item) {
    if (pugi::xml_node t = Child(item, "t")) return t.text().get();
    std::string text;
    for (pugi::xml_node run : item.children())
        if (LocalName(run) == "r") text += Child(run, "t").text().get();
    return text;
}

std::string ItemText(const pugi::xml_node& item) { return UnescapeText(ItemRawText(item)); }

void CellBudget::TakeShapes(const std::string& part, size_t wanted) {
    if (Take(shapes_, wanted) < wanted)
        CannotOpen("the drawing '" + part + "' places more shapes than a file of its size may hold (" +
                   std::to_string(kShapeFloor) + " and one for every " + std::to_string(kBytesPerShape) + " bytes)");
}

const Drawing& SharedDrawings::Get(const std::string& part) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (const auto it = drawings_.find(part); it != drawings_.end()) return it->second;
    return Read(part);
}

// Called with the mutex held: sheets sharing the drawing wait for this read.
const Drawing& SharedDrawings::Read(const std::string& part) {
    const ParsedXml doc = package_.Xml(part);
    const Relationships rels = package_.RelationshipsOf(part);
    const pugi::xml_node root = Child(doc, "wsDr");
    // Counted before any is read; each becomes a shape on every sheet the
    // drawing is on.
    size_t shapes = 0;
    for (pugi::xml_node anchor : root.children())
        if (Child(anchor, "pic") || Child(Child(anchor, "sp"), "txBody")) ++shapes;
    if (shapes > kMostShapes)
        CannotOpen("the drawing '" + part + "' has more than " + rt::wsf::Fixed(static_cast<double>(kMostShapes), 0) +
                   " text boxes and pictures");
    Drawing drawing;
    for (pugi::xml_node anchor : root.children()) {
        const pugi::xml_node pic = Child(anchor, "pic");
        if (!pic) continue;
        const Relationship* rel = rels.ById(Attribute(Child(Child(pic, "blipFill"), "blip"), "embed").value());
        if (!rel || rel->target.empty()) continue;  // a linked picture is not followed
        // Nor is one the save could not write: a file keeps no such picture.
        DrawnPicture picture = ReadPicture(pic, Picture(rel->target));
        if (PictureProblem(picture.name, picture.left, picture.top, picture.width, picture.height, *picture.bytes)
                .empty())
            drawing.pictures.push_back(std::move(picture));
    }
    drawing.textBoxes = ReadTextBoxes(root);
    return drawings_.emplace(part, std::move(drawing)).first->second;
}

std::shared_ptr<const std::vector<unsigned char>> SharedDrawings::Picture(const std::string& part) {
    if (const auto it = pictures_.find(part); it != pictures_.end()) return it->second;
    const std::string* bytes = package_.Find(part);
    if (!bytes) Fail("the relationship target '" + part + "' is missing");
    auto picture = std::make_shared<const std::vector<unsigned char>>(bytes->begin(), bytes->end());
    pictures_.emplace(part, picture);
    return picture;
}

SheetData ReadSheet(const std::string& sheetName, const std::string& partName, const PrintNames& printNames,
                    const SheetContext& context, CellTally& tally) {
    SheetData data;
    // The scan's remainder: the text the tree below is parsed in.
    std::string remainder;
    ParsedXml doc;
    bool scanned = false;
    if (const std::string* text = context.package.Find(partName); text && context.limits.scanCells) {
        CellReader reader(sheetName, data, context, tally);
        ScanResult scan = ScanSheetData(*text, reader);
        scanned = scan.scanned;
        if (scanned) {
            reader.Finish();
            remainder = std::move(scan.remainder);
            doc = context.package.XmlInPlace(partName, remainder);
            if (scan.fault) throw *scan.fault;
        } else {
            data = SheetData();
            reader.Refund();
        }
    }
    if (!scanned) doc = context.package.Xml(partName);
    const pugi::xml_node sheet = Child(doc, "worksheet");
    if (!sheet) Fail("the part '" + partName + "' is not a worksheet");
    if (!scanned) {
        CellReader reader(sheetName, data, context, tally);
        ReadCells(Child(sheet, "sheetData"), reader);
        reader.Finish();
    }
    ReadColumns(Child(sheet, "cols"), data);
    ReadMerges(sheetName, Child(sheet, "mergeCells"), data, context.limits);
    ReadPageSetup(sheet, printNames, data.PageSetup());
    const Relationships rels = context.package.RelationshipsOf(partName);
    if (pugi::xml_node drawing = Child(sheet, "drawing")) {
        const Relationship* rel = rels.ById(Attribute(drawing, "id").value());
        if (!rel) Fail("the drawing of '" + partName + "' has no relationship");
        if (!rel->target.empty()) PlaceDrawing(rel->target, context.drawings.Get(rel->target), data, context.budget);
    }
    return data;
}

}  // namespace kalvo::embedded::xlsx
