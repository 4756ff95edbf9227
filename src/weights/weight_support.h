// What the row calculations share: showing a weight, writing a number back
// into a box, the catalogue choice of a section family, and arithmetic that
// refuses to produce infinities or NaN.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace kalvo::host {
class Control;
class Form;
}  // namespace kalvo::host

namespace kalvo {

class Library;

// How a zero weight shows: an empty box, or the number itself ("0").
enum class ZeroWeight { Blank, Shown };

// A weight a row cannot form: ShowWeight shows it as an empty box.
inline constexpr double kNoWeight = std::numeric_limits<double>::quiet_NaN();

// Writes Ceiling(weight, 0.01) into the box's Value. A zero weight shows as
// `zero` says. A weight that is not finite (an overflow upstream) blanks the
// box: no stale figure stays shown and counted.
void ShowWeight(host::Control& box, double weight, ZeroWeight zero = ZeroWeight::Blank);

// Writes a number into the box's Value, or "" when it is 0.
void WriteNumberOrBlank(host::Control& box, double number);
// Writes a number into the box's Value as one statement under resume-next:
// an error is recorded in Err and the caller goes on.
void WriteNumber(host::Control& box, double number);

// Writes the number used back into a box (empty for 0), unless the box
// already says it: a plain decimal equal to the number ("22.", "0.50",
// "0"), a sign, point or comma alone while the user is still typing ("-",
// ".", "-.", ","), or a text that is no number only because of a comma
// ("2,5", "2,"), which the user is still mending. A box holding anything else ("abc",
// "12abc") shows the number.
void WriteBackNumber(host::Control& box, double number);
// True when the trimmed text is kept by WriteBackNumber for that number.
bool KeepsTypedText(const std::string& text, double number);

// A text that is no number only because of a comma (rt::IsNumberButForComma)
// is never read as another number: a row that reads one shows no weight
// and keeps the text as typed. True when the box's Text is one; a box whose
// text cannot be read holds none.
bool HoldsCommaText(const host::Control& box);
// The same for a form's box by name; a box the form lacks holds none.
bool HoldsCommaText(host::Form& form, const std::string& name);
// True when one of the form's boxes holds one: each entry of the list names
// its box first (a pair of name and what the box is read into).
template <class Entries>
bool AnyHoldsCommaText(host::Form& form, const Entries& boxes) {
    for (const auto& entry : boxes) {
        if (HoldsCommaText(form, entry.first)) return true;
    }
    return false;
}

// The catalogue (country or manufacturer) chosen for a section family:
// FormData B<row> of the program's own workbook, as text (an error value
// as its own), untrimmed.
std::string CatalogueChoice(Library& lib, int32_t row);

// Division and square root as the runtime does them: a zero divisor raises
// 11 (6 for 0 / 0), a negative root 5, and a result that is not finite 6.
double Divide(double numerator, double divisor);
double Sqr(double x);
// Raises 6 when x is not finite (the runtime's overflow).
double Finite(double x);

}  // namespace kalvo
