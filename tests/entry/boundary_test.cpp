/*
 * Tests for the library's entry boundary: SetThisWorkbook with a workbook binds the runtime and
 * initialises the modules, SetThisWorkbook with nullptr resets the public state but keeps the
 * binding, and TearDown releases every binding and forgets the host. Each test sees whether an
 * entry ran through RaiseEvent, which invokes a registered handler that adds one to a state
 * counter. Initialisation is seen through the allocation of one state array. Further tests cover
 * which host object kinds and service types the library stores, and when the runtime folder is
 * known.
 */
#include "entry/boundary.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/lifecycle.h"
#include "base/table_index.h"
#include "embedded/forms_runtime.h"
#include "embedded/host.h"
#include "embedded/workbook.h"
#include "support/forms_test_design.h"
#include "support/paths.h"

namespace kalvo {
namespace {

// intCheckFailed serves as a counter of how often the handler ran.
void CountEvent(Library& lib) { lib.state.intCheckFailed += 1; }
constexpr EntryDecl kEvent = WorkbookHandler<&CountEvent>("Workbook_Count");

class BoundaryTest : public ::testing::Test {
protected:
    // The fixture registers a workbook under kHostObjectWorkbook, so hostObjects starts each test
    // with one entry.
    BoundaryTest() {
        lib.registry.Add(kEvent);
        testing::RegisterFormsTestDesigns(host.Forms());
        RegisterHostObject(lib, kHostObjectWorkbook, Workbook());
    }
    // Each call adds a new workbook to the host.
    rt::Object* Workbook() { return &host.Workbooks().Add(std::nullopt); }
    int32_t RaiseEvent() {
        std::vector<rt::Variant> none;
        return Invoke(lib, "Workbook_Count", nullptr, none, nullptr);
    }
    // Allocation of arrLngTableUsed marks that module initialisation ran.
    bool Initialised() const { return lib.state.arrLngTableUsed.IsAllocated(); }

    embedded::EmbeddedHost host;
    Library lib;
};

TEST_F(BoundaryTest, BindingWithAWorkbookInitialisesTheModules) {
    // Before any binding, Invoke returns kEntryNotRun and the handler does not run.
    EXPECT_EQ(RaiseEvent(), kEntryNotRun);
    EXPECT_EQ(lib.state.intCheckFailed, 0);

    EXPECT_EQ(SetThisWorkbook(lib, Workbook()), 1);
    EXPECT_TRUE(lib.runtime.IsBound());
    EXPECT_EQ(lib.runtime.CloseEntry(), "Workbook_BeforeClose");
    EXPECT_EQ(lib.strings.crlf, "\r\n");
    EXPECT_EQ(lib.application, &host.Application());
    EXPECT_EQ(lib.constants.lngLogPixelsY, 90);
    EXPECT_TRUE(Initialised());
    EXPECT_TRUE(lib.state.arrDblIRafWebWei.IsAllocated());
    EXPECT_EQ(RaiseEvent(), kEntryCompleted);
    EXPECT_EQ(lib.state.intCheckFailed, 1);
}

TEST_F(BoundaryTest, NothingResetsThePublicStateButKeepsTheRuntimeBound) {
    ASSERT_EQ(SetThisWorkbook(lib, Workbook()), 1);
    InitGlobals(lib);
    lib.state.blnLoading = true;
    lib.state.arrLngTableUsed[3] = 1;
    host::Form* form = &host.Forms().Add("fmTest");
    ASSERT_TRUE(lib.state.forms.Set("fmIRol", form));

    // Unbinding with nullptr clears state, strings and allocations, but form slots and the runtime
    // binding stay.
    EXPECT_EQ(SetThisWorkbook(lib, nullptr), kRuntimeAccepted);
    EXPECT_TRUE(lib.runtime.IsBound());
    EXPECT_FALSE(lib.state.blnLoading);
    EXPECT_EQ(lib.state.intIRolRows, 0);
    EXPECT_FALSE(Initialised());
    EXPECT_EQ(lib.strings.crlf, "");
    EXPECT_EQ(lib.state.forms.Held("fmIRol"), form);
    EXPECT_EQ(RaiseEvent(), kEntryCompleted);  // still bound

    // Binding again initialises from scratch, so slot 3 set earlier reads 0.
    EXPECT_EQ(SetThisWorkbook(lib, Workbook()), 1);  // initialises again, fresh
    EXPECT_EQ(lib.state.arrLngTableUsed[3], 0);
}

TEST_F(BoundaryTest, RuntimeThatCannotBeBoundLeavesEverythingAlone) {
    lib.runtime.SimulateUnavailable(true);
    // When the runtime cannot be bound, SetThisWorkbook returns 0 and nothing is initialised.
    EXPECT_EQ(SetThisWorkbook(lib, Workbook()), 0);
    EXPECT_FALSE(lib.runtime.IsBound());
    EXPECT_FALSE(Initialised());
    EXPECT_EQ(RaiseEvent(), kEntryNotRun);
    EXPECT_TRUE(GetRuntimeFolder(lib).IsEmpty());
}

TEST_F(BoundaryTest, OtherRuntimeStatusIsReturnedWithoutInitialising) {
    lib.runtime.SimulateRegistrationStatus(7);
    // A registration status other than accepted is returned unchanged.
    EXPECT_EQ(SetThisWorkbook(lib, Workbook()), 7);
    EXPECT_FALSE(Initialised());
    lib.runtime.SimulateRegistrationStatus(kRuntimeAccepted);
    // An object that is no workbook.
    EXPECT_EQ(SetThisWorkbook(lib, &host.Application()), kRuntimeNotAWorkbook);
    EXPECT_FALSE(Initialised());
}

TEST_F(BoundaryTest, TearDownReleasesEveryBindingAndForgetsTheHost) {
    // The fixture's host object stays, since nothing is released while unbound.
    kalvo::TearDown(lib);  // not bound: nothing happens
    EXPECT_EQ(lib.hostObjects.size(), 1u);

    rt::Object* book = Workbook();
    ASSERT_EQ(SetThisWorkbook(lib, book), 1);
    ASSERT_EQ(SetThisWorkbook(lib, book), 1);
    // Binding the same workbook twice counts two bindings.
    EXPECT_EQ(lib.runtime.BindCount(), 2);
    host::Form* form = &host.Forms().Add("fmTest");
    ASSERT_TRUE(lib.state.forms.Set("fmChePla", form));

    kalvo::TearDown(lib);
    EXPECT_FALSE(lib.runtime.IsBound());
    EXPECT_EQ(lib.runtime.BindCount(), 0);
    EXPECT_FALSE(Initialised());
    EXPECT_TRUE(lib.hostObjects.empty());
    EXPECT_EQ(lib.application, nullptr);
    // No slot may outlive the host its form belongs to.
    EXPECT_EQ(lib.state.forms.Held("fmChePla"), nullptr);
    EXPECT_EQ(RaiseEvent(), kEntryNotRun);
    EXPECT_EQ(lib.state.intCheckFailed, 0);
}

// 101 bindings, one TearDown: the release loop stops at 100, yet the library
// is not bound afterwards.
TEST_F(BoundaryTest, TearDownReleasesAtMostAHundredTimesAndUnbinds) {
    rt::Object* book = Workbook();
    for (int i = 0; i <= kMaxRuntimeReleases; ++i) ASSERT_EQ(SetThisWorkbook(lib, book), 1);
    kalvo::TearDown(lib);
    // One of the bindings is still counted after the teardown.
    EXPECT_EQ(lib.runtime.BindCount(), 1);
    EXPECT_FALSE(lib.runtime.IsBound());
    EXPECT_FALSE(Initialised());
    EXPECT_EQ(RaiseEvent(), kEntryNotRun);
    EXPECT_EQ(lib.state.intCheckFailed, 0);
    // After the teardown, binding succeeds again and entries run.
    EXPECT_EQ(SetThisWorkbook(lib, Workbook()), 1);  // binds again
    EXPECT_EQ(RaiseEvent(), kEntryCompleted);
}

// A workbook whose Application cannot be reached: module initialisation fails.
class BrokenWorkbook : public host::Workbook {
public:
    std::string Name() const override { return "Broken.xlsm"; }
    std::string Path() const override { return {}; }
    host::Sheets& Sheets() override { throw rt::Error(rt::errHostRefused); }
    host::Sheets& Worksheets() override { throw rt::Error(rt::errHostRefused); }
    // Reaching Application throws, which makes module initialisation fail.
    host::Application& Application() override { throw rt::Error(rt::errHostRefused); }
    void Activate() override {}
    void Save() override {}
    void SaveAs(std::string_view, std::optional<int32_t>) override {}
    bool Close(std::optional<bool>) override { return true; }
};

TEST_F(BoundaryTest, AFailedInitialisationLeavesNothingBound) {
    BrokenWorkbook broken;
    // The failed initialisation returns 0 and leaves the runtime unbound.
    EXPECT_EQ(SetThisWorkbook(lib, &broken), 0);
    EXPECT_FALSE(lib.runtime.IsBound());
    EXPECT_FALSE(Initialised());
    EXPECT_EQ(RaiseEvent(), kEntryNotRun);
    EXPECT_EQ(lib.state.intCheckFailed, 0);
}

TEST_F(BoundaryTest, HostObjectsAreStoredOnlyUnderKnownKinds) {
    struct Case {
        uint32_t kind;
        bool stored;
    };
    const Case cases[] = {{1, true},   {2, false}, {3, true},   {4, true},  {14, true},  {15, false},
                          {22, false}, {23, true}, {37, true},  {42, true}, {43, false}, {44, true},
                          {45, true},  {46, true}, {47, false}, {0, false}};
    rt::Object* workbook = Workbook();
    // The fixture's entry is removed so that each count reflects only the current case.
    lib.hostObjects.clear();
    for (const Case& c : cases) {
        // Every kind is returned unchanged, whether it is stored or not.
        EXPECT_EQ(RegisterHostObject(lib, c.kind, workbook), c.kind);
        EXPECT_EQ(lib.hostObjects.count(c.kind), c.stored ? 1u : 0u) << c.kind;
    }
}

TEST_F(BoundaryTest, ServicesAreStoredUnderTypes1To5) {
    // The static gives the callback argument an address that outlives the loop.
    static int marker = 0;
    for (uint32_t type : {0u, 1u, 2u, 3u, 4u, 5u, 6u}) {
        EXPECT_EQ(RegisterHostCallback(lib, type, &marker, DirectServiceCalls()), type);
        // Types 0 and 6 are returned but not stored.
        EXPECT_EQ(lib.hostServices.count(type), (type >= 1 && type <= 5) ? 1u : 0u) << type;
    }
}

TEST_F(BoundaryTest, MissingServicesAndObjectsRaiseObjectNotSet) {
    // A fresh Library has nothing registered, so each accessor throws; lib has the fixture's
    // workbook.
    Library bare;
    EXPECT_THROW(bare.LoadedForms(), rt::Error);
    EXPECT_THROW(bare.App(), rt::Error);
    EXPECT_THROW(bare.ThisWorkbook(), rt::Error);
    EXPECT_NO_THROW(lib.ThisWorkbook());
}

TEST_F(BoundaryTest, RuntimeFolderOnlyWhileBound) {
    EXPECT_TRUE(GetRuntimeFolder(lib).IsEmpty());
    ASSERT_EQ(SetThisWorkbook(lib, Workbook()), 1);
    const rt::Variant folder = GetRuntimeFolder(lib);
    ASSERT_TRUE(folder.IsString());
    // While the runtime is bound, the folder is a string ending in the path separator.
    EXPECT_EQ(folder.AsString().back(), testing::kPathSeparator);
    kalvo::TearDown(lib);
    EXPECT_TRUE(GetRuntimeFolder(lib).IsEmpty());
}

}  // namespace
}  // namespace kalvo
