// The 26 user form classes of the program's workbook, listed once: their
// names in navigation order, each with its class number in the host's
// create-object service (the numbers the workbook's stub and the library
// agree on; 26 is Collection). Form names compare exactly.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kalvo::host {

struct FormClass {
    std::string_view name;
    int32_t classNumber;
};

inline constexpr int kFormClassCount = 26;

inline constexpr std::array<FormClass, kFormClassCount> kFormClasses{{
    {"fmProInf", 25}, {"fmSecPro", 7},  {"fmBasPla", 9},     {"fmAncBol", 0},  {"fmIRol", 20},
    {"fmTapICol", 17}, {"fmTapIBea", 16}, {"fmTRol", 18},    {"fmAngHR", 8},   {"fmAngCF", 1},
    {"fmCRol", 11},   {"fmTubSec", 19}, {"fmCirSec", 2},     {"fmHanRai", 21}, {"fmCagLad", 22},
    {"fmStaCas", 23}, {"fmCon", 24},    {"fmPur", 3},        {"fmGir", 4},     {"fmEavStr", 13},
    {"fmSagRod", 5},  {"fmTriAndFla", 6}, {"fmShe", 15},     {"fmDecShe", 12}, {"fmGra", 14},
    {"fmChePla", 10},
}};

// Position of a form name in navigation order (0-based), -1 for any other name.
constexpr int FormIndex(std::string_view name) {
    for (int i = 0; i < kFormClassCount; ++i)
        if (kFormClasses[static_cast<size_t>(i)].name == name) return i;
    return -1;
}

// The form name of a class number, "" for any other number.
constexpr std::string_view FormClassName(int32_t classNumber) {
    for (const FormClass& c : kFormClasses)
        if (c.classNumber == classNumber) return c.name;
    return {};
}

namespace form_classes_detail {
constexpr bool ClassNumbersAreAPermutation() {
    for (int32_t n = 0; n < kFormClassCount; ++n)
        if (FormClassName(n).empty()) return false;
    return true;
}
}  // namespace form_classes_detail
static_assert(form_classes_detail::ClassNumbersAreAPermutation(), "each class number 0..25 names one form");

}  // namespace kalvo::host
