// Every control name the library asks a form for while the examples play
// exists in that form's design. A missing control is skipped on purpose in
// many routines, so a misspelt name in a handler, a store block, a reader
// or the bill of quantities would otherwise make a row silently do nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "cli_fixture.h"
#include "embedded/form.h"
#include "forms/form_module.h"
#include "host/form_design.h"

namespace kalvo::testing {
namespace {

// The look-ups seen, by form, as the host compares names: without case.
std::map<std::string, std::set<std::string>>& Seen() {
    static std::map<std::string, std::set<std::string>> seen;
    return seen;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

void Record(std::string_view form, std::string_view name) { Seen()[std::string(form)].insert(Lower(name)); }

void AddNames(const std::vector<host::ControlDesign>& controls, std::set<std::string>& names) {
    for (const host::ControlDesign& c : controls) {
        names.insert(Lower(c.name));
        AddNames(c.children, names);
    }
}

// The control names of every form design, by form.
std::map<std::string, std::set<std::string>> DesignNames() {
    std::map<std::string, std::set<std::string>> names;
    for (const FormModule* module : AllForms()) AddNames(module->design().controls, names[std::string(module->name)]);
    return names;
}

class ControlNamesTest : public CliTest {
protected:
    ControlNamesTest() {
        Seen().clear();
        embedded::SetControlLookupObserver(&Record);
    }
    ~ControlNamesTest() override { embedded::SetControlLookupObserver(nullptr); }
};

TEST_F(ControlNamesTest, EveryNameTheShedAsksForIsInItsFormsDesign) {
    CliResult r = Run({.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .save = File("shed.xlsx")});
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    const auto designs = DesignNames();
    size_t asked = 0;
    for (const auto& [form, names] : Seen()) {
        const auto design = designs.find(form);
        ASSERT_NE(design, designs.end()) << form;
        for (const std::string& name : names) {
            ++asked;
            EXPECT_TRUE(design->second.contains(name)) << form << " has no control " << name;
        }
    }
    // The run went through the forms' rows, the store and the bill.
    EXPECT_GT(Seen().size(), 20u);
    EXPECT_GT(asked, 2000u);
}

}  // namespace
}  // namespace kalvo::testing
