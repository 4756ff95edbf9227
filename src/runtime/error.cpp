#include "runtime/error.h"

#include <string_view>

namespace kalvo::rt {
namespace {

struct Description {
    int32_t number;
    std::string_view text;
};

constexpr Description kDescriptions[] = {
    {errInvalidCall, "Invalid procedure call or argument"},
    {errOverflow, "Overflow"},
    {errOutOfMemory, "Out of memory"},
    {errSubscript, "Subscript out of range"},
    {errDivByZero, "Division by zero"},
    {errTypeMismatch, "Type mismatch"},
    {errObjectNotSet, "Object variable or With block variable not set"},
    {errInvalidPattern, "Invalid pattern string"},
    {errInvalidNull, "Invalid use of Null"},
    {errObjectRequired, "Object required"},
    {errInvalidPicture, "Invalid picture"},
    {errNoMember, "Object doesn't support this property or method"},
    {errHostRefused, "Application-defined or object-defined error"},
};

std::string WhatText(int32_t number, const std::string& description) {
    return "Error " + std::to_string(number) + ": " + description;
}

}  // namespace

std::string DefaultDescription(int32_t number) {
    for (const Description& d : kDescriptions)
        if (d.number == number) return std::string(d.text);
    // The language answers any number it has no text for like this.
    return "Application-defined or object-defined error";
}

Error::Error(int32_t number) : Error(number, DefaultDescription(number)) {}

Error::Error(int32_t number, std::string description)
    : std::runtime_error(WhatText(number, description)),
      number_(number),
      description_(std::move(description)) {}

void ErrObject::Clear() noexcept {
    number_ = 0;
    description_.clear();
}

void ErrObject::Set(const Error& e) {
    number_ = e.Number();
    description_ = e.Description();
}

void ErrObject::Raise(int32_t number, std::string description) {
    Error e = description.empty() ? Error(number) : Error(number, std::move(description));
    Set(e);
    throw e;
}

ErrObject& Err() {
    static ErrObject err;  // the library runs on the host's one thread
    return err;
}

}  // namespace kalvo::rt
