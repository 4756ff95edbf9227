/*
 * Implements the shared row helpers: showing a weight rounded up to the next 0.01, deciding
 * whether a box's typed text may stay, writing numbers into boxes, and the runtime-style Divide,
 * Sqr and Finite checks. WriteBackNumber relies on KeepsTypedText, which accepts partial entries
 * first and then only a plain decimal equal to the number.
 */
#include "weights/weight_support.h"

#include <cmath>

#include "base/library.h"
#include "host/application.h"
#include "host/forms.h"
#include "host/workbook.h"
#include "host/worksheet.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/strings.h"
#include "runtime/worksheet.h"
#include "store/store_cells.h"

namespace kalvo {

void ShowWeight(host::Control& box, double weight, ZeroWeight zero) {
    if (!std::isfinite(weight) || (weight == 0.0 && zero == ZeroWeight::Blank)) {
        box.SetValue(std::string());
        return;
    }
    // Ceiling rounds up to the next 0.01, so 12.341 shows as 12.35.
    box.SetValue(rt::wsf::Ceiling(weight, 0.01));
}

namespace {

// Optional sign, digits with at most one point, at least one digit.
bool IsPlainDecimal(const std::string& text) {
    // Accepts "+.5" and "5." but not ".", "1.2.3" or an empty text, since at least one digit is
    // required.
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (rt::IsDigit(c)) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

bool IsSignOrPointAlone(const std::string& text) {
    return text == "-" || text == "+" || text == "." || text == "-." || text == "+.";
}

// A comma alone (after a sign), as the user starts typing ",5".
bool IsCommaAlone(const std::string& text) { return text == "," || text == "-," || text == "+,"; }

}  // namespace

bool KeepsTypedText(const std::string& text, double number) {
    const std::string trimmed = rt::Trim(text);
    if (IsSignOrPointAlone(trimmed) || IsCommaAlone(trimmed) || rt::IsNumberButForComma(trimmed)) return true;
    if (!IsPlainDecimal(trimmed)) return false;
    double typed = 0.0;
    // A text that cannot be converted counts as not kept, so the number gets written.
    if (!rt::Step([&] { typed = rt::CDbl(rt::Variant(trimmed)); })) return false;
    // Exact comparison: "0.50" is kept for 0.5, while "0.5000001" is replaced.
    return typed == number;
}

void WriteNumberOrBlank(host::Control& box, double number) {
    if (number == 0.0) {
        box.SetValue(std::string());
    } else {
        box.SetValue(number);
    }
}

void WriteNumber(host::Control& box, double number) {
    rt::Step([&] { box.SetValue(number); });
}

void WriteBackNumber(host::Control& box, double number) {
    if (!KeepsTypedText(box.Text(), number)) WriteNumberOrBlank(box, number);
}

bool HoldsCommaText(const host::Control& box) {
    bool holds = false;
    rt::Step([&] { holds = rt::IsNumberButForComma(box.Text()); });
    return holds;
}

bool HoldsCommaText(host::Form& form, const std::string& name) {
    host::Control* box = nullptr;
    // If the form has no such control, the lookup fails inside Step and box stays null.
    rt::Step([&] { box = &form.Controls(name); });
    return box != nullptr && HoldsCommaText(*box);
}

std::string CatalogueChoice(Library& lib, int32_t row) {
    // Reads column 2 of the FormData sheet at the given row in the program's own workbook,
    // whichever workbook is active.
    return StoredText(lib.ThisWorkbook().Worksheets().Item("FormData").Cells(row, 2).Value());
}

double Divide(double numerator, double divisor) {
    if (divisor == 0.0) throw rt::Error(numerator == 0.0 ? rt::errOverflow : rt::errDivByZero);
    return Finite(numerator / divisor);
}

double Sqr(double x) {
    if (x < 0.0) throw rt::Error(rt::errInvalidCall);
    return Finite(std::sqrt(x));
}

double Finite(double x) {
    if (!std::isfinite(x)) throw rt::Error(rt::errOverflow);
    return x;
}

}  // namespace kalvo
