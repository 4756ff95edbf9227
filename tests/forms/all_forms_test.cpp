// Every form file plugged into the library, whichever family it belongs to:
// its design is one the host accepts, named and captioned as the form, and
// every handler it registers names a control of that design raising that
// event. Grows by itself as form files join AllForms().
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/library.h"
#include "embedded/form_design.h"
#include "embedded/forms_runtime.h"
#include "forms/form_module.h"
#include "support/bound_handlers.h"
#include "workbook/navigation.h"

namespace kalvo {
namespace {

TEST(AllFormsTest, EveryModuleHasAValidDesignAndBindsOnlyRealControls) {
    Library lib;
    embedded::FormsRuntime forms;
    std::set<std::string> names;
    for (const FormModule* module : AllForms()) {
        SCOPED_TRACE(std::string(module->name));
        EXPECT_TRUE(names.insert(std::string(module->name)).second) << "listed twice";
        EXPECT_FALSE(TitleOf(module->name).empty()) << "not one of the program's forms";
        EXPECT_EQ(FindFormModule(lib, module->name), module);
        ASSERT_NE(module->design, nullptr);
        host::FormDesign design = module->design();
        EXPECT_EQ(design.className, module->name);
        EXPECT_EQ(design.caption, TitleOf(module->name));
        EXPECT_NO_THROW(embedded::Validate(design));
        forms.RegisterDesign(std::move(design));
    }
    for (const std::string& name : names)
        EXPECT_THAT(testing::UnboundHandlers(lib.registry, forms, name + "."), ::testing::IsEmpty());
    EXPECT_THAT(lib.registry.Rejected(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace kalvo
