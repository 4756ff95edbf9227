// Numbers meet text the same way whatever the process locale says: a
// European desktop's comma decimal point must not change a shown weight.
//
// The test below switches to a comma-decimal locale itself. With the variable
// KALVO_TEST_LOCALE set (the runtime_tests_comma_locale run), every runtime
// test runs under that locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "runtime/convert.h"
#include "runtime/variant.h"
#include "runtime/worksheet.h"

namespace kalvo::rt {
namespace {

// Switches the whole process to the first comma-decimal locale installed;
// puts the previous one back when it goes.
class CommaLocale {
public:
    CommaLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
                name_ = name;
                return;
            }
        }
        std::setlocale(LC_ALL, previous_.c_str());
    }
    ~CommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool Active() const { return !name_.empty(); }

private:
    std::string previous_;
    std::string name_;
};

TEST(RtLocale, NumbersIgnoreACommaDecimalLocale) {
    CommaLocale locale;
    if (!locale.Active()) GTEST_SKIP() << "no comma-decimal locale installed (such as de_DE.UTF-8): not checked";
    EXPECT_EQ(wsf::Ceiling(1.11, 0.01), 1.11);
    EXPECT_EQ(wsf::Ceiling(0.07, 0.01), 0.07);
    EXPECT_EQ(wsf::Ceiling(9.8 * 4.5 * 3, 0.01), 132.3);
    EXPECT_EQ(CStr(0.1 + 0.2), "0.3");
    EXPECT_EQ(CStr(1.5e-7), "1.5E-07");
    EXPECT_EQ(CStr(Variant(12.25)), "12.25");
    EXPECT_EQ(Val("1.5"), 1.5);
    // The point is the decimal mark, always; a decimal comma is no number.
    EXPECT_EQ(Val("1,5"), 0.0);
    EXPECT_FALSE(IsNumeric(Variant("1,5")));
    EXPECT_EQ(CDbl("1,234.5"), 1234.5);
    EXPECT_EQ(Val("1,250"), 1250.0);
    EXPECT_EQ(wsf::Fixed(1234.567, 2), "1,234.57");
    EXPECT_EQ(DebugString(Variant(0.5)), "Double(0.5)");
}

// The whole suite under KALVO_TEST_LOCALE, when set: a missing locale skips
// every test with a message rather than failing.
class LocaleEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const char* name = std::getenv("KALVO_TEST_LOCALE");
        if (name == nullptr || *name == '\0') return;
        if (std::setlocale(LC_ALL, name) == nullptr)
            GTEST_SKIP() << "locale " << name << " is not installed: the run under it is skipped";
    }
};

const auto* const kLocaleEnvironment = ::testing::AddGlobalTestEnvironment(new LocaleEnvironment);

}  // namespace
}  // namespace kalvo::rt
