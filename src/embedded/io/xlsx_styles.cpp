/*
 * Turns a styles part into the CellStyle list a cell's style number indexes. Fonts, fills and
 * borders are first read into lists by position, and custom number formats into a map by id. Each
 * xf of cellXfs then picks its entries from those lists by fontId, fillId and borderId, and its
 * format by numFmtId. A format's code and whether it shows dates are worked out once per id, and a
 * font's name is held once, so styles sharing either share the text. An id past a non-empty list
 * is refused; an empty list with id 0 gives the default.
 */
#include "embedded/io/xlsx_styles.h"

#include <charconv>
#include <map>
#include <optional>
#include <string>

#include "embedded/io/xlsx_bounds.h"
#include "embedded/io/xlsx_text.h"

namespace kalvo::embedded::xlsx {

namespace {

struct Font {
    bool bold = false;
    double size = 11.0;
    rt::SharedText name;  // held once, however many styles use the font
};

// A missing element is off. A present one is on unless its val is "0" or "false", so <b/> with no
// val counts as bold, because pugixml gives "" for a missing attribute.
bool FlagOn(const pugi::xml_node& node) {
    if (!node) return false;
    const std::string_view val = node.attribute("val").value();
    return val != "0" && val != "false";
}

// An eight-digit ARGB code drops its alpha pair, and anything that is not then six hex digits
// gives no colour. For example, "FF112233" becomes 0x112233 and is packed as 0x332211, with red
// 0x11 in the low byte.
std::optional<int32_t> PackedRgb(std::string_view argb) {
    if (argb.size() == 8) argb.remove_prefix(2);
    uint32_t rgb = 0;
    if (argb.size() != 6 || std::from_chars(argb.data(), argb.data() + 6, rgb, 16).ptr != argb.data() + 6)
        return std::nullopt;
    // The host packs red in the low byte.
    return static_cast<int32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// Positions follow the order of the <font> children because fontId indexes them; other elements
// are skipped and take no position.
std::vector<Font> ReadFonts(const pugi::xml_node& fonts) {
    std::vector<Font> list;
    for (pugi::xml_node font : fonts.children()) {
        if (LocalName(font) != "font") continue;
        Font f;
        f.bold = FlagOn(Child(font, "b"));
        if (pugi::xml_node sz = Child(font, "sz")) f.size = NumberAttribute(sz.attribute("val"), 11.0);
        // Written as a negated range test, so a NaN size also falls back to 11.
        f.size = KeptNumber(f.size);
        if (!(f.size >= kLeastFontSize && f.size <= kMostFontSize)) f.size = 11.0;
        f.name = rt::SharedText(Child(font, "name").attribute("val").value());
        list.push_back(f);
    }
    return list;
}

// Only a solid pattern gives a colour. Every other fill still takes its place as nullopt, so
// fillId positions stay aligned.
std::vector<std::optional<int32_t>> ReadFills(const pugi::xml_node& fills) {
    std::vector<std::optional<int32_t>> list;
    for (pugi::xml_node fill : fills.children()) {
        if (LocalName(fill) != "fill") continue;
        const pugi::xml_node pattern = Child(fill, "patternFill");
        std::optional<int32_t> color;
        if (std::string_view(pattern.attribute("patternType").value()) == "solid")
            color = PackedRgb(Child(pattern, "fgColor").attribute("rgb").value());
        list.push_back(color);
    }
    return list;
}

// Each border becomes a bit set of the sides whose style attribute is present and not "none".
std::vector<uint8_t> ReadBorders(const pugi::xml_node& borders) {
    std::vector<uint8_t> list;
    for (pugi::xml_node border : borders.children()) {
        if (LocalName(border) != "border") continue;
        uint8_t edges = 0;
        const std::pair<const char*, BorderEdge> sides[] = {
            {"left", kBorderLeft}, {"top", kBorderTop}, {"right", kBorderRight}, {"bottom", kBorderBottom}};
        for (const auto& [side, bit] : sides) {
            const std::string_view style = Child(border, side).attribute("style").value();
            if (!style.empty() && style != "none") edges |= bit;
        }
        list.push_back(edges);
    }
    return list;
}

int32_t Alignment(std::string_view horizontal) {
    if (horizontal == "left") return xlLeft;
    if (horizontal == "center") return xlCenter;
    if (horizontal == "right") return xlRight;
    // Any other value, or no alignment element at all, is general.
    return xlGeneral;
}

// Index 0 into an empty list gives the fallback, so a part with no fonts, fills or borders still
// reads; any other index past the end refuses through Fail.
template <class T>
T Pick(const std::vector<T>& list, size_t index, const T& fallback, const char* what) {
    if (list.empty() && index == 0) return fallback;
    if (index >= list.size()) Fail(std::string("a cell style refers to a missing ") + what);
    return list[index];
}

// A number format and whether it shows dates, worked out once however many
// styles use it.
struct NumberFormat {
    rt::SharedText code;
    bool isDate;
};

// Custom formats take precedence over built-in ids. Built-in ones are added on first use, which is
// why operator[] is not const; std::map keeps earlier references valid across those insertions.
class NumberFormats {
public:
    explicit NumberFormats(const pugi::xml_node& numFmts) {
        for (pugi::xml_node fmt : numFmts.children()) {
            if (LocalName(fmt) != "numFmt") continue;
            // A numFmt without numFmtId is stored under -1, and a repeated id keeps the last one
            // read.
            const int32_t id = fmt.attribute("numFmtId").as_int(-1);
            std::string code = UnescapeText(fmt.attribute("formatCode").value());
            const bool isDate = IsDateFormat(code);
            custom_[id] = {Code(std::move(code)), isDate};
        }
    }
    const NumberFormat& operator[](int32_t id) {
        if (const auto it = custom_.find(id); it != custom_.end()) return it->second;
        auto it = builtin_.find(id);
        if (it == builtin_.end()) {
            // An id that is neither custom nor built-in gives "", which Code turns into the
            // general format; IsDateFormat("") is false.
            const std::string_view code = BuiltinNumberFormat(id);
            it = builtin_.emplace(id, NumberFormat{Code(std::string(code)), IsDateFormat(code)}).first;
        }
        return it->second;
    }

private:
    static rt::SharedText Code(std::string code) {
        return code.empty() ? GeneralNumberFormat() : rt::SharedText(std::move(code));
    }
    std::map<int32_t, NumberFormat> custom_, builtin_;
};

}  // namespace

std::vector<CellStyle> ReadStyles(const pugi::xml_node& styleSheet) {
    NumberFormats numberFormats(Child(styleSheet, "numFmts"));
    const std::vector<Font> fonts = ReadFonts(Child(styleSheet, "fonts"));
    const std::vector<std::optional<int32_t>> fills = ReadFills(Child(styleSheet, "fills"));
    const std::vector<uint8_t> borders = ReadBorders(Child(styleSheet, "borders"));
    std::vector<CellStyle> styles;
    for (pugi::xml_node xf : Child(styleSheet, "cellXfs").children()) {
        if (LocalName(xf) != "xf") continue;
        CellStyle style;
        // An xf without numFmtId uses format 0.
        const NumberFormat& number = numberFormats[xf.attribute("numFmtId").as_int(0)];
        style.format.numberFormat = number.code;
        style.isDate = number.isDate;
        const Font font = Pick(fonts, xf.attribute("fontId").as_uint(0), Font{}, "font");
        style.format.bold = font.bold;
        style.format.fontSize = font.size;
        // The first font is the workbook's standard one: "" in the host. So
        // is the one a saved workbook names as its standard font.
        if (!fonts.empty() && font.name != fonts.front().name && font.name != kSavedStandardFont)
            style.format.fontName = font.name;
        style.format.fillColor = Pick(fills, xf.attribute("fillId").as_uint(0), std::optional<int32_t>{}, "fill");
        style.format.borders = Pick(borders, xf.attribute("borderId").as_uint(0), uint8_t{0}, "border");
        style.format.horizontalAlignment = Alignment(Child(xf, "alignment").attribute("horizontal").value());
        styles.push_back(std::move(style));
    }
    // A part with no xf still yields one default style, so index 0 always exists.
    if (styles.empty()) styles.emplace_back();
    return styles;
}

}  // namespace kalvo::embedded::xlsx
