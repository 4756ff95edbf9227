// The one engine behind every reader: a descriptor lists the form and, per
// output in reading order, the control, the property read and the
// conversion. The typed readers hand their out-parameters to it.
//
// Each output is a step of its own: a control that cannot be taken, or a
// text that does not convert, leaves that output as the caller passed it
// and the next output is still read. Where an output has a blank test, an
// empty text gives its blank value, and so does a control that cannot be
// taken (the failing test counts as met). No other control is ever read,
// and nothing is written but the outputs and the screen-updating switch
// (off, and left off).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace kalvo {

class Library;

// The conversion of an output: S the text as it is, D CDbl, I CInt, L CLng,
// B CBool.
enum class As { S, D, I, L, B };
// The property read: Text, or Value (tick boxes, option buttons, and the
// controls that a reader takes by Value).
enum class Via { Text, Value };

struct FieldSpec {
    std::string_view control;  // the name, or its stem for a row reader
    As as;
    Via via = Via::Text;
    // Non-null: the blank test. An empty Text gives this text (S) or 0.
    const char* blank = nullptr;
};

struct ReaderSpec {
    std::string_view form;
    std::span<const FieldSpec> fields;
};

using Output = std::variant<std::string*, double*, int16_t*, int32_t*, bool*>;

// A row reader: control names are the stem followed by the row number.
void ReadRowFields(Library& lib, const ReaderSpec& spec, int16_t row, std::initializer_list<Output> outputs);
// A form-wide reader: control names as they stand.
void ReadFormFields(Library& lib, const ReaderSpec& spec, std::initializer_list<Output> outputs);

// The field constructors the descriptor tables use.
constexpr FieldSpec S(std::string_view c) { return {c, As::S}; }
constexpr FieldSpec D(std::string_view c) { return {c, As::D}; }
constexpr FieldSpec I(std::string_view c) { return {c, As::I}; }
constexpr FieldSpec L(std::string_view c) { return {c, As::L}; }
// Read through Value: tick boxes and option buttons, and combo boxes and
// boxes that a reader takes by Value.
constexpr FieldSpec BValue(std::string_view c) { return {c, As::B, Via::Value}; }
constexpr FieldSpec SValue(std::string_view c) { return {c, As::S, Via::Value}; }
constexpr FieldSpec IValue(std::string_view c) { return {c, As::I, Via::Value}; }
// The same with the blank test: empty text gives "" or 0.
constexpr FieldSpec SBlank(std::string_view c) { return {c, As::S, Via::Text, ""}; }
constexpr FieldSpec DBlank(std::string_view c) { return {c, As::D, Via::Text, ""}; }
constexpr FieldSpec LBlank(std::string_view c) { return {c, As::L, Via::Text, ""}; }
// The member designation: an empty box gives "Zemt".
constexpr FieldSpec SZemt(std::string_view c) { return {c, As::S, Via::Text, "Zemt"}; }

}  // namespace kalvo
