// What a file keeps of each value and property: the one bound that the
// reader and the save both hold a workbook to, so that whatever the program
// opens it can save, and what it saves reads back as the program keeps it.
// A value past a bound is refused when read, naming where it is, or read as
// the file keeps it; the save refuses the same values, or writes them the
// same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "embedded/cell_formats.h"

namespace kalvo::embedded::xlsx {

// A file keeps a number to 16 significant digits: the largest of those that
// reads back as a number.
inline constexpr double kLargestKept = 1.797693134862315e308;
// The number a finite number reads back as once saved: its 16-digit form,
// or the largest the file keeps, of its sign, where that form would pass
// the largest number there is.
double KeptNumber(double value);
// What the save hands the file for a finite number: the same 16 digits
// once the file prints it, cheaply.
inline double WrittenNumber(double value) {
    return value > kLargestKept ? kLargestKept : value < -kLargestKept ? -kLargestKept : value;
}

// 9999-12-31 23:59:59 is the last date a file can show: a cell holds a
// date from 1899-12-30 while it, and the number it is saved as, split to the
// second stay on or before that; a number past it is read as a number.
inline constexpr double kLastDate = 2958466.0;
bool IsDateSerial(double serial);

// The sizes a file gives a cell's font, a row and a column, and the paper
// sizes its page set-up names.
inline constexpr double kLeastFontSize = 1;
inline constexpr double kMostFontSize = 409;
inline constexpr double kMostRowHeight = 409;
inline constexpr double kMostColumnWidth = 255;
inline constexpr int32_t kMostPaperSize = 255;

// The font a saved workbook names as its standard one, which a cell without
// a font of its own shows.
inline constexpr std::string_view kSavedStandardFont = "Calibri";

// Why a text a cell holds cannot be in a file, or "".
std::string TextProblem(std::string_view text);
// Why a cell's format cannot be saved so that it reads back, or "".
std::string FormatProblem(const CellFormat& format);
// Why a sheet cannot have that name in a file, or "".
std::string SheetNameProblem(std::string_view name);
// Why a sheet's record of its template cannot be in a file, or "".
std::string OriginProblem(std::string_view origin);
// Why a picture of that name, place and size in points cannot be saved, or
// "" when it can.
std::string PictureProblem(std::string_view name, double left, double top, double width, double height,
                           const std::vector<unsigned char>& bytes);
// True when markup carries the text as it is, in an attribute as in an
// element: UTF-8 without control characters (an attribute turns tabs and
// line breaks into spaces), U+FFFE, U+FFFF or what would read as an escape.
bool CarriedAsIs(std::string_view text);

}  // namespace kalvo::embedded::xlsx
