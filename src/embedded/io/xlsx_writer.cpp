#include "embedded/io/xlsx_writer.h"

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "embedded/cell_address.h"
#include "embedded/io/xlsx_bounds.h"
#include "embedded/io/xlsx_drawing.h"
#include "embedded/io/xlsx_picture.h"
#include "embedded/io/xlsx_text.h"
#include "embedded/io/xlsxwriter_library.h"
#include "runtime/convert.h"
#include "runtime/datetime.h"
#include "runtime/error.h"
#include "runtime/per_shared_text.h"

namespace kalvo::embedded::xlsx {

namespace {

// libxlsxwriter prints numbers with the C library, which follows LC_NUMERIC.
// The writing thread uses the C locale for the while; the process locale is
// never touched.
class CLocaleScope {
public:
    CLocaleScope() : c_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (c_) previous_ = uselocale(c_);
    }
    ~CLocaleScope() {
        if (!c_) return;
        uselocale(previous_);
        freelocale(c_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t c_;
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

// systemError: errno after the call, the reason of a failed file operation.
void Check(lxw_error result, const std::string& what, int systemError = 0) {
    if (result == LXW_NO_ERROR) return;
    std::string reason = systemError != 0 ? std::strerror(systemError) : Lxw().lxw_strerror(result);
    if (systemError != 0 && !reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    while (!reason.empty() && reason.back() == '.') reason.pop_back();
    throw rt::Error(rt::errHostRefused, "The file could not be written (" + what + "): " + reason + ".");
}

bool IsFileError(lxw_error result) {
    return result == LXW_ERROR_CREATING_XLSX_FILE || result == LXW_ERROR_CREATING_TMPFILE ||
           result == LXW_ERROR_ZIP_FILE_OPERATION || result == LXW_ERROR_ZIP_FILE_ADD || result == LXW_ERROR_ZIP_CLOSE;
}

// libxlsxwriter also tells of a failed close on stderr, in its own words;
// the error raised here says it once, with the system's reason (a full
// disk: "no space left on device").
void CloseWorkbook(lxw_workbook* book) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
    if (sink >= 0) close(sink);
    errno = 0;
    const lxw_error result = Lxw().workbook_close(book);
    const int systemError = errno;
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    Check(result, "closing", IsFileError(result) ? systemError : 0);
}

lxw_color_t LxwColor(int32_t rgb) {
    // The host packs red in the low byte; libxlsxwriter wants 0xRRGGBB and
    // reserves 0 for "no colour".
    const lxw_color_t color = static_cast<lxw_color_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    return color == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : color;
}

uint8_t LxwAlignment(int32_t alignment) {
    switch (alignment) {
        case xlLeft: return LXW_ALIGN_LEFT;
        case xlCenter: return LXW_ALIGN_CENTER;
        case xlRight: return LXW_ALIGN_RIGHT;
        default: return LXW_ALIGN_NONE;
    }
}

// The instant a local clock time names; never 0, which libxlsxwriter takes
// for "now".
time_t Instant(rt::Date local) {
    std::tm parts{};
    parts.tm_year = rt::Year(local) - 1900;
    parts.tm_mon = rt::Month(local) - 1;
    parts.tm_mday = rt::Day(local);
    parts.tm_hour = rt::Hour(local);
    parts.tm_min = rt::Minute(local);
    parts.tm_sec = rt::Second(local);
    parts.tm_isdst = -1;
    return std::max<time_t>(std::mktime(&parts), 1);
}

class Writer {
public:
    explicit Writer(const std::string& path) {
        lxw_workbook_options options{};
        book_ = Lxw().workbook_new_opt(path.c_str(), &options);
        if (!book_) throw rt::Error(rt::errHostRefused, "The file could not be created.");
    }
    ~Writer() {
        if (book_) Lxw().lxw_workbook_free(book_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Write(const WorkbookImage& image) {
        bool activated = false;
        for (const auto& sheet : image.sheets) {
            lxw_worksheet* ws = Lxw().workbook_add_worksheet(book_, sheet.name.c_str());
            if (!ws) throw rt::Error(rt::errHostRefused, "The file could not be written: sheet '" + sheet.name + "'.");
            if (sheet.visible != host::xlSheetVisible) {
                Lxw().worksheet_hide(ws);  // a very hidden sheet is saved as hidden
            } else if (!activated) {
                Lxw().worksheet_activate(ws);
                activated = true;
            }
            WriteSheet(ws, sheet);
            const std::string& origin = sheet.data.TemplateOrigin();
            if (!origin.empty())
                Check(Lxw().workbook_set_custom_property_string(
                          book_, (std::string(kOriginProperty) + sheet.name).c_str(), origin.c_str()),
                      "origin of " + sheet.name);
        }
        if (image.savedAt) {
            lxw_doc_properties properties{};
            properties.created = Instant(*image.savedAt);
            Check(Lxw().workbook_set_properties(book_, &properties), "document properties");
        }
        PutLongTextsInPlace();
        lxw_workbook* book = book_;
        book_ = nullptr;  // workbook_close frees it, whatever the outcome
        CloseWorkbook(book);
    }

private:
    lxw_format* Format(const CellFormat& f) {
        static const CellFormat kDefault;
        if (f == kDefault) return nullptr;
        auto [it, added] = formats_.try_emplace(f, nullptr);
        if (!added) return it->second;
        lxw_format* format = Lxw().workbook_add_format(book_);
        if (f.bold) Lxw().format_set_bold(format);
        if (f.fontSize != 11.0) Lxw().format_set_font_size(format, f.fontSize);
        if (!f.fontName.empty()) Lxw().format_set_font_name(format, f.fontName.c_str());
        if (f.fillColor) {
            Lxw().format_set_pattern(format, LXW_PATTERN_SOLID);
            Lxw().format_set_bg_color(format, LxwColor(*f.fillColor));
        }
        if (f.borders & kBorderLeft) Lxw().format_set_left(format, LXW_BORDER_THIN);
        if (f.borders & kBorderTop) Lxw().format_set_top(format, LXW_BORDER_THIN);
        if (f.borders & kBorderRight) Lxw().format_set_right(format, LXW_BORDER_THIN);
        if (f.borders & kBorderBottom) Lxw().format_set_bottom(format, LXW_BORDER_THIN);
        if (const uint8_t align = LxwAlignment(f.horizontalAlignment)) Lxw().format_set_align(format, align);
        if (f.numberFormat != "General") Lxw().format_set_num_format(format, f.numberFormat.c_str());
        it->second = format;
        return format;
    }

    void WriteCell(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const rt::Variant& value, const CellFormat& look) {
        const auto where = [&](lxw_error result) {
            if (result != LXW_NO_ERROR) Check(result, CellName(static_cast<int32_t>(row + 1), col + 1));
        };
        switch (value.Type()) {
            case rt::VarType::String: {
                const std::string& text = value.AsString();
                if (text.empty()) break;
                const std::optional<std::string>& handed =
                    handed_.Of(value, [this](const std::string& plain) { return Handed(plain); });
                where(
                    Lxw().worksheet_write_string(ws, row, col, handed ? handed->c_str() : text.c_str(), Format(look)));
                return;
            }
            case rt::VarType::Boolean:
                where(Lxw().worksheet_write_boolean(ws, row, col, value.AsBool() ? 1 : 0, Format(look)));
                return;
            case rt::VarType::Integer:
            case rt::VarType::Long:
            case rt::VarType::Double:
                where(Lxw().worksheet_write_number(ws, row, col, WrittenNumber(rt::CDbl(value)), Format(look)));
                return;
            case rt::VarType::Date: {
                CellFormat dated = look;
                if (dated.numberFormat == "General") dated.numberFormat = std::string(kDateFormat);
                where(Lxw().worksheet_write_number(ws, row, col, value.AsDate().serial, Format(dated)));
                return;
            }
            case rt::VarType::Error: {
                // The formula yields the error wherever it is calculated; a
                // reader that shows cached results shows the error's text.
                const int32_t code = value.AsError().code;
                const std::string formula = "=" + std::string(*ErrorFormula(code));
                where(Lxw().worksheet_write_formula_str(ws, row, col, formula.c_str(), Format(look),
                                                        std::string(*ErrorText(code)).c_str()));
                return;
            }
            default: break;
        }
        if (lxw_format* format = Format(look)) where(Lxw().worksheet_write_blank(ws, row, col, format));
    }

    // The merged areas join the package afterwards (AmendPackage).
    void WriteCells(lxw_worksheet* ws, const SheetData& data) {
        data.ForEachCell([&](int32_t row, int32_t column, const rt::Variant& value) {
            WriteCell(ws, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1), value,
                      data.FormatAt(row, column));
        });
        // Formatted cells without a value.
        data.ForEachFormat([&](int32_t row, int32_t column, const CellFormat& format) {
            if (data.Get(row, column).IsEmpty())
                WriteCell(ws, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column - 1), rt::Variant(),
                          format);
        });
    }

    // libxlsxwriter takes every "&G" and "&[" in a header for a picture's
    // place, also the letter after a literal "&&" ("P&&G"), and refuses a
    // header whose pictures it was not given. It is given a stand-in for
    // such letters, then the header itself, of the same length, in its place.
    static void SetHeader(lxw_worksheet* ws, const std::string& header) {
        std::string standIn = header;
        for (size_t at = 0; at + 1 < standIn.size(); ++at) {
            if (standIn[at] != '&') continue;
            const size_t letter = standIn[at + 1] == '&' ? at + 2 : at + 1;
            if (letter < standIn.size() && (standIn[letter] == 'G' || standIn[letter] == '[')) standIn[letter] = '_';
            ++at;
        }
        Check(Lxw().worksheet_set_header(ws, standIn.c_str()), "page header");
        if (ws->header != nullptr && std::strlen(ws->header) == header.size())
            std::memcpy(ws->header, header.data(), header.size());
    }

    // The sheet's print area of several blocks, as its defined name; false
    // when the writer refuses it.
    bool DefinePrintAreas(lxw_worksheet* ws, const std::vector<host::CellArea>& areas) {
        // The formula quotes the sheet's name as formulas do; the writer
        // finds the name's sheet by its name between plain quotes.
        std::string sheet = "'";
        for (const char c : std::string_view(ws->name)) sheet += c == '\'' ? std::string("''") : std::string(1, c);
        sheet += "'!";
        const auto corner = [](int32_t row, int32_t column) {
            return "$" + ColumnLetters(column) + "$" + std::to_string(row);
        };
        std::string formula = "=";
        for (const host::CellArea& area : areas) {
            if (formula.size() > 1) formula += ',';
            formula += sheet + corner(area.top, area.left);
            if (area.bottom != area.top || area.right != area.left) formula += ":" + corner(area.bottom, area.right);
        }
        const std::string name = "'" + std::string(ws->name) + "'!_xlnm.Print_Area";
        return Lxw().workbook_define_name(book_, name.c_str(), formula.c_str()) == LXW_NO_ERROR;
    }

    // A hidden sheet gets no print area: some programs print every sheet
    // that has one, hidden or not.
    void WritePageSetup(lxw_worksheet* ws, const EmbeddedPageSetup& setup, bool hidden) {
        if (setup.Orientation() == host::xlLandscape) Lxw().worksheet_set_landscape(ws);
        Lxw().worksheet_set_paper(ws, static_cast<uint8_t>(setup.PaperSize()));
        Lxw().worksheet_set_margins(ws, setup.LeftMargin() / 72, setup.RightMargin() / 72, setup.TopMargin() / 72,
                                    setup.BottomMargin() / 72);
        if (setup.CenterHorizontally()) Lxw().worksheet_center_horizontally(ws);
        if (setup.CenterVertically()) Lxw().worksheet_center_vertically(ws);
        if (setup.PrintGridlines()) Lxw().worksheet_gridlines(ws, LXW_SHOW_ALL_GRIDLINES);
        const auto pages = [](const rt::Variant& v) -> uint16_t {
            if (v.Type() == rt::VarType::Boolean) return 0;  // False: as many as needed
            return static_cast<uint16_t>(std::clamp(std::lround(rt::CDbl(v)), 0L, 32767L));
        };
        const rt::Variant zoom = setup.Zoom();
        if (zoom.Type() == rt::VarType::Boolean) {
            Lxw().worksheet_fit_to_pages(ws, pages(setup.FitToPagesWide()), pages(setup.FitToPagesTall()));
        } else {
            Lxw().worksheet_set_print_scale(ws,
                                            static_cast<uint16_t>(std::clamp(std::lround(rt::CDbl(zoom)), 10L, 400L)));
        }
        // A print area of several blocks goes in as the name itself; where the
        // writer cannot take that name (a sheet name it cannot quote), the
        // first block stays.
        if (const auto areas = ParseAreas(setup.PrintArea()); areas && !hidden) {
            const host::CellArea& area = areas->front();
            if (areas->size() == 1 || !DefinePrintAreas(ws, *areas))
                Check(Lxw().worksheet_print_area(ws, area.top - 1, static_cast<lxw_col_t>(area.left - 1),
                                                 area.bottom - 1, static_cast<lxw_col_t>(area.right - 1)),
                      "print area");
        }
        // The header line and the repeated rows, so that any program prints
        // the pages as the PDF shows them. The host numbers each sheet's
        // pages from 1; other programs number on across the sheets they
        // print together unless told.
        if (const std::string header = HeaderCodes(setup.LeftHeader(), setup.RightHeader()); !header.empty()) {
            SetHeader(ws, header);
            Lxw().worksheet_set_start_page(ws, 1);
        }
        if (const auto titles = setup.TitleRowSpan())
            Check(Lxw().worksheet_repeat_rows(ws, static_cast<lxw_row_t>(titles->first - 1),
                                              static_cast<lxw_row_t>(titles->second - 1)),
                  "print titles");
    }

    void WritePicture(lxw_worksheet* ws, const EmbeddedShape& shape) {
        const auto& bytes = shape.FillState().PictureBytes();
        const PictureInfo info = *ReadPictureInfo(bytes);
        // From A1 by the shape's position in pixels: libxlsxwriter finds the
        // cell under the corner from the widths and heights it was given.
        lxw_image_options options{};
        options.x_offset = static_cast<int32_t>(std::lround(shape.Left() * 4 / 3));
        options.y_offset = static_cast<int32_t>(std::lround(shape.Top() * 4 / 3));
        options.x_scale = shape.Width() * 4 / 3 / (info.width * 96 / info.xDpi);
        options.y_scale = shape.Height() * 4 / 3 / (info.height * 96 / info.yDpi);
        std::string name = XmlName(shape.Name());
        options.description = name.data();
        Check(Lxw().worksheet_insert_image_buffer_opt(ws, 0, 0, bytes.data(), bytes.size(), &options),
              "picture " + shape.Name());
    }

    void WriteSheet(lxw_worksheet* ws, const SheetImage& sheet) {
        const SheetData& data = sheet.data;
        for (const auto& [column, run] : data.ColumnWidths())
            Check(Lxw().worksheet_set_column(ws, static_cast<lxw_col_t>(column - 1),
                                             static_cast<lxw_col_t>(run.last - 1), run.width, nullptr),
                  "column width");
        for (const auto& [row, height] : data.RowHeights())
            Check(Lxw().worksheet_set_row(ws, static_cast<lxw_row_t>(row - 1), height, nullptr), "row height");
        WriteCells(ws, data);
        WritePageSetup(ws, data.PageSetup(), sheet.visible != host::xlSheetVisible);
        for (const auto& shape : data.Shapes())
            if (!shape.FillState().PictureBytes().empty()) WritePicture(ws, shape);
    }

    // What libxlsxwriter is handed for a text, when not the text itself: its
    // escaped form, or a stand-in for a long one. libxlsxwriter counts and
    // compares the whole of each cell's text it is handed, and refuses one of
    // more characters than a cell holds, its escapes counted; a stand-in costs
    // it a few bytes a cell however long the text, and cannot be the text of
    // any cell (its first byte is no UTF-8). Each long text takes its
    // stand-in's place in the shared strings just before they are written.
    std::optional<std::string> Handed(const std::string& plain) {
        // Longer texts cost libxlsxwriter more than a look-up of their own.
        constexpr size_t kLongText = 256;
        std::optional<std::string> escaped;
        if (NeedsEscape(plain)) escaped = EscapeText(plain);
        const std::string& text = escaped ? *escaped : plain;
        if (text.size() <= kLongText) return escaped;
        const auto [it, added] = standInOf_.try_emplace(text, longTexts_.size());
        if (added) longTexts_.push_back(&it->first);
        return kStandIn + std::to_string(it->second);
    }

    void PutLongTextsInPlace() {
        if (longTexts_.empty() || book_->sst == nullptr) return;
        sst_element* element = nullptr;
        STAILQ_FOREACH(element, book_->sst->order_list, sst_order_pointers) {
            if (element->string == nullptr || element->string[0] != kStandIn[0]) continue;
            const std::string& text = *longTexts_.at(std::stoul(element->string + 1));
            char* whole = static_cast<char*>(std::malloc(text.size() + 1));  // the library frees it
            if (whole == nullptr) throw rt::Error(rt::errOutOfMemory);
            std::memcpy(whole, text.c_str(), text.size() + 1);
            // The stand-in stays alive until the cells that point at it are gone.
            standIns_.emplace_back(element->string, std::free);
            element->string = whole;
        }
    }

    static constexpr const char* kStandIn = "\xFF";

    lxw_workbook* book_ = nullptr;
    // Each shared text is escaped and handed over once, however many cells
    // show it.
    rt::PerSharedText<std::optional<std::string>> handed_;
    // The long texts, escaped, each once: their stand-ins' numbers, and the
    // texts by number; and the stand-ins replaced.
    std::unordered_map<std::string, size_t> standInOf_;
    std::vector<const std::string*> longTexts_;
    std::vector<std::unique_ptr<char, decltype(&std::free)>> standIns_;
    // Each distinct format becomes one libxlsxwriter format.
    std::map<CellFormat, lxw_format*, FormatOrder> formats_;
};

}  // namespace

void WriteWorkbook(const std::string& path, const WorkbookImage& image) {
    {
        CLocaleScope locale;
        Writer writer(path);
        writer.Write(image);
    }
    // libxlsxwriter writes no text boxes, and merged areas only cell by cell.
    if (NeedsAmending(image)) AmendPackage(path, image);
}

}  // namespace kalvo::embedded::xlsx
