// A form file plugs in with one module: private state per instance, the
// module's Initialize and Terminate bodies inside the framework's.
#include <gtest/gtest.h>

#include "forms/form_module.h"
#include "support/program_designs.h"
#include "support/program_fixture.h"

namespace kalvo {
namespace {

using testing::ProgramFixture;

struct GratingState {
    int rows = 0;
};

int terminated = 0;

std::any MakeState() { return GratingState{30}; }
void Initialize(Library& lib, host::Form& form) { StateOf<GratingState>(lib, form).rows += 1; }
void Terminate(Library&, host::Form&) { ++terminated; }
host::FormDesign Design() { return testing::StandInDesign("fmGra"); }

constexpr FormModule kGrating{"fmGra", &Design, {}, {}, {}, &MakeState, &Initialize, &Terminate};

class FormModuleTest : public ProgramFixture {
protected:
    FormModuleTest() { InstallFormModule(Lib(), kGrating); }
    ~FormModuleTest() override { Lib().formModules.erase("fmGra"); }
};

TEST_F(FormModuleTest, StatePerInstanceAndTheBodiesRun) {
    terminated = 0;
    host::Form& first = Show("fmGra");
    host::Form& second = host.Forms().Add("fmGra");
    EXPECT_EQ(StateOf<GratingState>(Lib(), first).rows, 31);
    StateOf<GratingState>(Lib(), second).rows = 5;
    EXPECT_EQ(StateOf<GratingState>(Lib(), first).rows, 31);
    host.Forms().Unload(second);
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(Lib().formStates.count(&second), 0u);
    EXPECT_EQ(Call("GetFormInstance", {"fmGra"}).AsObject(), &first);
}

}  // namespace
}  // namespace kalvo
