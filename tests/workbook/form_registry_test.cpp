// The form registry through the stub: loaded forms by exact name, the slots
// the registry keeps, and the slot rule of a form's Terminate.
#include <gtest/gtest.h>

#include "base/form_registry.h"
#include "embedded/forms_runtime.h"
#include "support/program_fixture.h"

namespace kalvo {
namespace {

using testing::ProgramFixture;

// Fixture helpers that call into the program through the stub and unwrap the returned Variant. A
// non-object result records a failure tagged with the name and comes back as nullptr, so the later
// comparisons still run.
class FormRegistryTest : public ProgramFixture {
protected:
    // Goes through GetOrCreateFormInstance, so repeated calls for one name show whether the
    // registry reuses its slot. The dynamic_cast yields nullptr if the object is not a host::Form.
    host::Form* Create(std::string_view name) {
        rt::Variant form = Call("GetOrCreateFormInstance", {std::string(name)});
        EXPECT_TRUE(form.IsObject()) << name;
        return form.IsObject() ? dynamic_cast<host::Form*>(form.AsObject()) : nullptr;
    }
    // Looks the name up among the loaded forms, apart from the registry's slots.
    rt::Object* Found(std::string_view name) {
        rt::Variant form = Call("FindLoadedForm", {std::string(name)});
        EXPECT_TRUE(form.IsObject()) << name;
        return form.IsObject() ? form.AsObject() : nullptr;
    }
};

// Before any form exists, both flags are false and the lookup finds nothing. Afterwards the lookup
// matches only the exact spelling, so a lower-case name or a trailing space finds nothing.
TEST_F(FormRegistryTest, FindsLoadedFormsByExactName) {
    EXPECT_EQ(Call("AnyFormLoaded"), rt::Variant(false));
    EXPECT_EQ(Call("IsChequeredPlateFormLoaded"), rt::Variant(false));
    EXPECT_EQ(Found("fmChePla"), nullptr);

    host::Form* form = Create("fmChePla");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Found("fmChePla"), form);
    EXPECT_EQ(Found("fmchepla"), nullptr);
    EXPECT_EQ(Found("fmChePla "), nullptr);
    EXPECT_EQ(Call("AnyFormLoaded"), rt::Variant(true));
    EXPECT_EQ(Call("IsChequeredPlateFormLoaded"), rt::Variant(true));
}

// A second Create returns the same instance and adds no form. ReleaseForm empties only the slot,
// so the old form stays loaded and the next Create adds another, making two.
TEST_F(FormRegistryTest, SlotsAreCreatedOnceAndReleased) {
    EXPECT_TRUE(Call("GetFormInstance", {"fmIRol"}).IsNothing());
    host::Form* first = Create("fmIRol");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Create("fmIRol"), first);
    EXPECT_EQ(Call("GetFormInstance", {"fmIRol"}).AsObject(), first);
    EXPECT_EQ(host.Forms().Count(), 1);

    Run("ReleaseForm", {"fmIRol"});
    EXPECT_TRUE(Call("GetFormInstance", {"fmIRol"}).IsNothing());
    EXPECT_EQ(Found("fmIRol"), first);  // still loaded
    host::Form* second = Create("fmIRol");
    EXPECT_NE(second, first);
    EXPECT_EQ(host.Forms().Count(), 2);
}

// Only an Initialize that finished counts. The repeated Create reuses the slot and runs none,
// while the Create after ReleaseForm builds a new instance and runs Initialize again.
TEST_F(FormRegistryTest, InitializeRunsAgainAfterRelease) {
    int initialized = 0;
    stub.onInvoke = [&](std::string_view name, int32_t status) {
        if (name == "fmIRol.UserForm_Initialize" && status == kEntryCompleted) ++initialized;
    };
    Create("fmIRol");
    Create("fmIRol");
    EXPECT_EQ(initialized, 1);
    Run("ReleaseForm", {"fmIRol"});
    Create("fmIRol");
    EXPECT_EQ(initialized, 2);
}

// Lower-case spellings, an empty name and unlisted names give Nothing from both getters. Releasing
// them, one by one or all at once, must run with no form ever created.
TEST_F(FormRegistryTest, NamesOutsideTheTableCreateNothing) {
    for (const char* name : {"fmXyz", "", "fmirol", "fmTest"}) {
        EXPECT_TRUE(Call("GetOrCreateFormInstance", {name}).IsNothing()) << name;
        EXPECT_TRUE(Call("GetFormInstance", {name}).IsNothing()) << name;
        Run("ReleaseForm", {name});
    }
    EXPECT_EQ(host.Forms().Count(), 0);
    Run("ReleaseAllForms");
}

// A second instance of the same class, added and unloaded directly on the host, must not clear the
// slot that points at the live form.
TEST_F(FormRegistryTest, AThrowawayInstanceLeavesTheLiveSlot) {
    host::Form* live = Create("fmTubSec");
    host::Form& throwaway = host.Forms().Add("fmTubSec");
    host.Forms().Unload(throwaway);
    EXPECT_EQ(Call("GetFormInstance", {"fmTubSec"}).AsObject(), live);
    EXPECT_EQ(Create("fmTubSec"), live);
    EXPECT_EQ(host.Forms().Count(), 1);
}

// A slot whose form was unloaded reads Nothing. The next Create replaces it with a new instance,
// which the loaded-form lookup then finds.
TEST_F(FormRegistryTest, AnUnloadedSlotFormIsCreatedAnew) {
    host::Form* first = Create("fmSecPro");
    host.Forms().Unload(*first);
    EXPECT_TRUE(Call("GetFormInstance", {"fmSecPro"}).IsNothing());
    host::Form* second = Create("fmSecPro");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Found("fmSecPro"), second);
}

// Nothing is accepted and ignored. A loaded form passed in is unloaded, and its slot is cleared as
// well.
TEST_F(FormRegistryTest, UnloadFormIfLoadedIgnoresNothing) {
    Run("UnloadFormIfLoaded", {rt::Variant::Nothing()});
    host::Form* form = Create("fmGra");
    Run("UnloadFormIfLoaded", {rt::Variant(static_cast<rt::Object*>(form))});
    EXPECT_EQ(host.Forms().Count(), 0);
    EXPECT_TRUE(Call("GetFormInstance", {"fmGra"}).IsNothing());
}

}  // namespace
}  // namespace kalvo
