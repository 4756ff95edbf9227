#include "embedded/io/xlsx_bounds.h"

#include <charconv>
#include <cmath>

#include "embedded/io/xlsx_picture.h"
#include "embedded/io/xlsx_text.h"
#include "runtime/datetime.h"

namespace kalvo::embedded::xlsx {

namespace {

// The longest font name a file holds, in characters.
constexpr size_t kMostFontNameCharacters = 31;
// The longest number format the writing library keeps, in bytes.
constexpr size_t kMostNumberFormatBytes = 127;
// The longest text a file's document property holds, in characters.
constexpr size_t kMostPropertyCharacters = 255;
constexpr size_t kMostSheetNameCharacters = 31;

}  // namespace

double KeptNumber(double value) {
    // The 16 digits as the C library prints them, correctly rounded, and
    // read back as the reader reads them.
    char digits[32];
    const auto printed = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 15);
    double kept = 0;
    const auto [end, ec] = std::from_chars(digits, printed.ptr, kept);
    if (ec == std::errc::result_out_of_range && std::fabs(value) > 1) return std::copysign(kLargestKept, value);
    return end == printed.ptr && ec == std::errc() ? kept : value;
}

bool IsDateSerial(double serial) {
    // The serial and the number it is saved as must both show as a date,
    // split to the second as the display and the PDF split it.
    return serial >= 0 && serial < kLastDate && rt::IsShownDate(serial) && rt::IsShownDate(KeptNumber(serial));
}

std::string TextProblem(std::string_view text) {
    if (!IsValidUtf8(text)) return "the text is not valid UTF-8";
    return "";
}

bool CarriedAsIs(std::string_view text) {
    return IsValidUtf8(text) && !NeedsEscape(text) && text.find_first_of("\t\n") == std::string_view::npos;
}

// Why a font name or number format cannot be saved so that it reads back,
// or "": `what` names it, `most` is its longest and `unit` what that counts.
std::string NamedTextProblem(std::string_view text, std::string_view what, size_t length, size_t most,
                             std::string_view unit) {
    const std::string named = "its " + std::string(what);
    if (text.empty()) return named + " is empty";
    if (length > most)
        return named + " is longer than the " + std::to_string(most) + " " + std::string(unit) +
               " a saved workbook keeps";
    if (!CarriedAsIs(text)) return named + " holds a character a saved workbook cannot keep";
    return "";
}

std::string FormatProblem(const CellFormat& format) {
    if (!(format.fontSize >= kLeastFontSize && format.fontSize <= kMostFontSize))
        return "its font size lies outside the 1 to 409 points a saved workbook keeps";
    if (format.fillColor && (*format.fillColor < 0 || *format.fillColor > 0xFFFFFF))
        return "its fill colour is not an RGB colour";
    const std::string_view font = format.fontName.Str();
    // A cell may show the standard font, named by none.
    if (!font.empty())
        if (std::string problem =
                NamedTextProblem(font, "font name", CodePointCount(font), kMostFontNameCharacters, "characters");
            !problem.empty())
            return problem;
    const std::string_view code = format.numberFormat.Str();
    return NamedTextProblem(code, "number format", code.size(), kMostNumberFormatBytes, "bytes");
}

std::string SheetNameProblem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (CodePointCount(name) > kMostSheetNameCharacters)
        return "the name is longer than the 31 characters a sheet name may have";
    if (!CarriedAsIs(name) || name.find_first_of(":\\/?*[]") != std::string_view::npos || name.front() == '\'' ||
        name.back() == '\'')
        return "the name holds what a sheet name may not (a control character, one of : \\ / ? * [ ], or a quote at "
               "either end)";
    return "";
}

std::string OriginProblem(std::string_view origin) {
    if (CodePointCount(origin) > kMostPropertyCharacters)
        return "the name of its template is longer than the 255 characters a document property keeps";
    if (!CarriedAsIs(origin)) return "the name of its template holds a character a document property cannot keep";
    return "";
}

std::string PictureProblem(std::string_view name, double left, double top, double width, double height,
                           const std::vector<unsigned char>& bytes) {
    if (!ReadPictureInfo(bytes)) return "its format is not known";
    if (!IsValidUtf8(name)) return "its name is not UTF-8";
    if (!(width > 0 && height > 0 && left >= 0 && top >= 0)) return "its position or size is out of range";
    return "";
}

}  // namespace kalvo::embedded::xlsx
