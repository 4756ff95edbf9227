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

#include "base/table_index.h"

namespace kalvo {

class Library;

// The conversion of an output: S the text as it is, D CDbl, I CInt, L CLng,
// B CBool.
enum class As { S, D, I, L, B };
// The property read: Text, or Value (tick boxes, option buttons, and the
// controls that a reader takes by Value).
enum class Via { Text, Value };

struct ReaderField {
    std::string_view control;  // the name, or its stem for a row reader
    As as;
    Via via = Via::Text;
    // Non-null: the blank test. An empty Text gives this text (S) or 0.
    const char* blank = nullptr;
};

struct ReaderDecl {
    std::string_view form;
    std::span<const ReaderField> fields;
};

using Output = std::variant<std::string*, double*, int16_t*, int32_t*, bool*>;

// A row reader: control names are the stem followed by the row number.
void ReadRowFields(Library& lib, const ReaderDecl& reader, int16_t row, std::initializer_list<Output> outputs);
// A member table's row reader: the fields its schema gives a reading, in
// schema order, from the table's form.
void ReadTableRow(Library& lib, TableIndex table, int16_t row, std::initializer_list<Output> outputs);
// A form-wide reader: control names as they stand.
void ReadFormFields(Library& lib, const ReaderDecl& reader, std::initializer_list<Output> outputs);

// The field constructors the descriptor tables use.
constexpr ReaderField S(std::string_view c) { return {c, As::S}; }
constexpr ReaderField D(std::string_view c) { return {c, As::D}; }
constexpr ReaderField I(std::string_view c) { return {c, As::I}; }
constexpr ReaderField L(std::string_view c) { return {c, As::L}; }
// Read through Value: tick boxes and option buttons, and combo boxes and
// boxes that a reader takes by Value.
constexpr ReaderField BValue(std::string_view c) { return {c, As::B, Via::Value}; }
constexpr ReaderField SValue(std::string_view c) { return {c, As::S, Via::Value}; }
// The same with the blank test: empty text gives "" or 0.
constexpr ReaderField SBlank(std::string_view c) { return {c, As::S, Via::Text, ""}; }
constexpr ReaderField DBlank(std::string_view c) { return {c, As::D, Via::Text, ""}; }
constexpr ReaderField LBlank(std::string_view c) { return {c, As::L, Via::Text, ""}; }
// The member designation: an empty box gives "Zemt".
constexpr ReaderField SZemt(std::string_view c) { return {c, As::S, Via::Text, "Zemt"}; }

}  // namespace kalvo
