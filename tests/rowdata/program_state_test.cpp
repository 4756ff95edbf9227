/*
 * Checks the shared program state: `PublicArray` bounds and errors, the `ProgramState` defaults,
 * `InitPublicArrays` and `ResetPublicVariables`, and the `FormInstances` slots with the form class
 * list. Each test builds its own `ProgramState` or `FormInstances`, so no test depends on another
 * having run first. The row arrays are visited through `ForEachRowArray`, whose callback gets each
 * array's name and the array itself. The count of 93 and the 0..31 bounds pin how many arrays that
 * walk visits and how `InitPublicArrays` sizes them. Tests that need real form instances register
 * the test designs on a `FormsRuntime` before adding forms.
 */
#include "base/program_state.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "embedded/forms_runtime.h"
#include "runtime/error.h"
#include "support/error_number.h"
#include "support/forms_test_design.h"

namespace kalvo {
namespace {

// True when every element from `LBound` to `UBound` equals a value-initialised `T` (0, 0.0 or an
// empty string). Call it only on an allocated array, since `UBound` of an unallocated one raises
// the subscript error, as `BoundsAndErrors` shows.
template <class T>
bool AllInitial(const PublicArray<T>& array) {
    // The loop includes `UBound`, so an array allocated 1..37 checks 37 elements.
    for (int32_t i = array.LBound(); i <= array.UBound(); ++i) {
        if (array[i] != T{}) return false;
    }
    return true;
}

using testing::ErrorNumberOf;

TEST(PublicArrayTest, BoundsAndErrors) {
    PublicArray<int32_t> array;
    EXPECT_FALSE(array.IsAllocated());
    // `ErrorNumberOf` runs the lambda and yields the runtime error number it raises, here the
    // subscript error, because nothing is allocated yet.
    EXPECT_EQ(ErrorNumberOf([&] { (void)array[0]; }), rt::errSubscript);
    EXPECT_EQ(ErrorNumberOf([&] { (void)array.UBound(); }), rt::errSubscript);

    // Both bounds are inclusive, so `Size` is 37 - 1 + 1 = 37.
    array.Allocate(1, 37);
    EXPECT_EQ(array.LBound(), 1);
    EXPECT_EQ(array.UBound(), 37);
    EXPECT_EQ(array.Size(), 37u);
    // Indexes 0 and 38 sit one step outside each end of 1..37, and both raise the subscript error.
    EXPECT_EQ(ErrorNumberOf([&] { (void)array[0]; }), rt::errSubscript);
    EXPECT_EQ(ErrorNumberOf([&] { (void)array[38]; }), rt::errSubscript);
    array[37] = 1;

    array.Allocate(1, 37);  // a new array, not a resize
    // The 1 written at index 37 before the second `Allocate` is gone.
    EXPECT_EQ(array[37], 0);
    // After `Release` the array is unallocated again, so even index 1, valid a moment ago, raises
    // the subscript error.
    array.Release();
    EXPECT_EQ(ErrorNumberOf([&] { (void)array[1]; }), rt::errSubscript);
}

TEST(ProgramStateTest, StartsInitialWithoutArrays) {
    ProgramState state;
    EXPECT_FALSE(state.blnLoading);
    EXPECT_FALSE(state.blnEventsOn);  // the assembly handlers stay quiet until a fill
    EXPECT_EQ(state.intIRolRows, 0);
    EXPECT_EQ(state.intMaxSST, 0);
    EXPECT_TRUE(state.varMsgInfo.IsEmpty());
    EXPECT_EQ(state.objRefocusForm, nullptr);
    // These two arrays are outside the `ForEachRowArray` walk: it visits 93 arrays, all bounded
    // 0..31 after init, while these two get 1..37 and 1..7.
    EXPECT_FALSE(state.arrLngTableUsed.IsAllocated());
    EXPECT_FALSE(state.arrStrRefSheets.IsAllocated());
    int unallocated = 0;
    // The generic lambda is instantiated for each element type the walk passes, and adds 1 per
    // unallocated array.
    state.ForEachRowArray([&](std::string_view, const auto& array) { unallocated += !array.IsAllocated(); });
    EXPECT_EQ(unallocated, 93);
}

TEST(ProgramStateTest, InitPublicArraysCreatesEveryArrayEmpty) {
    ProgramState state;
    InitPublicArrays(state);
    int count = 0;
    state.ForEachRowArray([&](std::string_view name, const auto& array) {
        ++count;
        // An `ASSERT` inside the lambda only leaves this call, so the walk still goes on to the
        // next array.
        ASSERT_TRUE(array.IsAllocated()) << name;
        EXPECT_EQ(array.LBound(), 0) << name;
        EXPECT_EQ(array.UBound(), 31) << name;
        EXPECT_TRUE(AllInitial(array)) << name;
    });
    EXPECT_EQ(count, 93);
    // The two fixed arrays get their own 1-based bounds rather than the row arrays' 0..31.
    EXPECT_EQ(state.arrStrRefSheets.LBound(), 1);
    EXPECT_EQ(state.arrStrRefSheets.UBound(), 7);
    EXPECT_TRUE(AllInitial(state.arrStrRefSheets));
    EXPECT_EQ(state.arrLngTableUsed.LBound(), 1);
    EXPECT_EQ(state.arrLngTableUsed.UBound(), 37);
    EXPECT_TRUE(AllInitial(state.arrLngTableUsed));
}

TEST(ProgramStateTest, ElementTypesFollowTheNames) {
    ProgramState state;
    static_assert(std::is_same_v<decltype(state.arrIntIRolSST), PublicArray<int16_t>>);
    static_assert(std::is_same_v<decltype(state.arrLngStaCasSST), PublicArray<int32_t>>);
    static_assert(std::is_same_v<decltype(state.arrStrStaCasRem), PublicArray<std::string>>);
    static_assert(std::is_same_v<decltype(state.arrDblIRafWebWei), PublicArray<double>>);
    state.ForEachRowArray([](std::string_view name, const auto& array) {
        using T = typename std::remove_cvref_t<decltype(array)>;
        // Characters 3 to 5 follow the "arr" prefix, so "arrIntIRolSST" gives "Int".
        const std::string_view letters = name.substr(3, 3);
        // `if constexpr` compiles each check only for its own element type, and an array of any
        // other type is checked by none.
        if constexpr (std::is_same_v<T, PublicArray<double>>) {
            EXPECT_EQ(letters, "Dbl") << name;
        }
        if constexpr (std::is_same_v<T, PublicArray<int16_t>>) {
            EXPECT_EQ(letters, "Int") << name;
        }
        if constexpr (std::is_same_v<T, PublicArray<int32_t>>) {
            EXPECT_EQ(letters, "Lng") << name;
        }
        if constexpr (std::is_same_v<T, PublicArray<std::string>>) {
            EXPECT_EQ(letters, "Str") << name;
        }
    });
}

TEST(ProgramStateTest, SecondInitialisationStartsAfresh) {
    ProgramState state;
    InitPublicArrays(state);
    state.arrStrIRolSec[3] = "UB 203x133x25";
    state.arrDblIRolWei[3] = 25.5;
    state.arrLngTableUsed[3] = 1;
    // The second call reallocates, so the three values written at index 3 go back to "", 0.0 and
    // 0.
    InitPublicArrays(state);
    EXPECT_EQ(state.arrStrIRolSec[3], "");
    EXPECT_EQ(state.arrDblIRolWei[3], 0.0);
    EXPECT_EQ(state.arrLngTableUsed[3], 0);
}

TEST(ProgramStateTest, ResetReturnsEverythingButTheFormInstances) {
    ProgramState state;
    InitPublicArrays(state);
    state.blnLoading = state.blnEventsOn = state.blnClosing = state.blnSplitUp = true;
    state.intCheckFailed = 1;
    state.strLastForm = "fmIRol";
    state.lngRefSheetCount = 2;
    state.intIRolRows = 30;
    state.dblPi = 3.14;
    state.varMsgInfo = rt::Variant(int32_t{64});
    state.lngMsgAnswer = 6;
    state.strHanRaiPro = "CHS";
    state.dblStaCasTreNsg = 4;
    embedded::FormsRuntime forms;
    testing::RegisterFormsTestDesigns(forms);
    host::Form* form = &forms.Add("fmTest");
    state.forms.Set("fmIRol", form);
    state.objRefocusForm = form;

    ResetPublicVariables(state);

    EXPECT_FALSE(state.blnLoading || state.blnEventsOn || state.blnClosing || state.blnSplitUp);
    EXPECT_EQ(state.intCheckFailed, 0);
    EXPECT_EQ(state.strLastForm, "");
    EXPECT_EQ(state.lngRefSheetCount, 0);
    EXPECT_EQ(state.intIRolRows, 0);
    EXPECT_EQ(state.dblPi, 0.0);
    EXPECT_TRUE(state.varMsgInfo.IsEmpty());
    EXPECT_EQ(state.lngMsgAnswer, 0);
    EXPECT_EQ(state.strHanRaiPro, "");
    EXPECT_EQ(state.dblStaCasTreNsg, 0.0);
    EXPECT_EQ(state.objRefocusForm, nullptr);
    EXPECT_FALSE(state.arrLngTableUsed.IsAllocated());
    EXPECT_FALSE(state.arrDblIColWei.IsAllocated());
    // The reset clears `objRefocusForm`, yet the `fmIRol` slot still holds the same form, so
    // `forms` is outside what `ResetPublicVariables` clears.
    EXPECT_EQ(state.forms.Held("fmIRol"), form);
}

TEST(FormInstancesTest, OneListOfTheFormsInNavigationOrder) {
    // `kFormClasses` is in navigation order, starting at `fmProInf`.
    EXPECT_EQ(host::kFormClasses.front().name, "fmProInf");
    EXPECT_EQ(host::kFormClasses[2].name, "fmBasPla");
    EXPECT_EQ(host::kFormClasses.back().name, "fmChePla");
    // The last class's index equals `kCount - 1`, so the class list and the slot count agree.
    EXPECT_EQ(host::FormIndex("fmChePla"), FormInstances::kCount - 1);
    // `FormIndex` matches the exact name only: a change of case or a trailing blank gives -1.
    EXPECT_EQ(host::FormIndex("fmcheplA"), -1);
    EXPECT_EQ(host::FormIndex("fmChePla "), -1);
    // The create-object service's numbers.
    EXPECT_EQ(host::FormClassName(0), "fmAncBol");
    // This numbering differs from `kFormClasses`: 0 is `fmAncBol` and 25 is `fmProInf`, which is
    // first in the navigation list.
    EXPECT_EQ(host::FormClassName(10), "fmChePla");
    EXPECT_EQ(host::FormClassName(25), "fmProInf");
    EXPECT_EQ(host::FormClassName(26), "");  // Collection is no form
}

// A slot holds a form only while it is loaded: one unloaded since (close box
// or code) reads as Nothing, and the next show creates a fresh instance.
TEST(FormInstancesTest, ASlotHoldsAFormOnlyWhileItIsLoaded) {
    embedded::FormsRuntime forms;
    testing::RegisterFormsTestDesigns(forms);
    FormInstances slots;
    host::Form* live = &forms.Add("fmTest");
    host::Form* throwaway = &forms.Add("fmTest");

    // An empty slot reads as `nullptr` through `Get`, which also takes the runtime to check
    // whether the form is loaded.
    EXPECT_EQ(slots.Get("fmIRol", forms), nullptr);
    // `Set` returns true when the name matches a slot.
    EXPECT_TRUE(slots.Set("fmIRol", live));
    EXPECT_FALSE(slots.Set("fmirol", live));  // exact names only
    EXPECT_EQ(slots.Get("fmIRol", forms), live);
    EXPECT_EQ(slots.Get("fmirol", forms), nullptr);

    slots.ReleaseIf("fmIRol", throwaway);  // another instance leaves the slot alone
    // `Held` reads the slot as stored, without asking the runtime.
    EXPECT_EQ(slots.Held("fmIRol"), live);

    forms.Unload(*live);
    // After the unload, `Get` finds the form no longer loaded, returns `nullptr` and clears the
    // slot.
    EXPECT_EQ(slots.Get("fmIRol", forms), nullptr);
    EXPECT_EQ(slots.Held("fmIRol"), nullptr);  // emptied on the way

    slots.Set("fmChePla", throwaway);
    slots.Set("fmTRol", throwaway);
    // `Release` empties the named slot whatever it holds.
    slots.Release("fmTRol");
    slots.Release("Sheet1");  // no such slot: nothing happens
    EXPECT_EQ(slots.Held("fmTRol"), nullptr);
    EXPECT_EQ(slots.Held("fmChePla"), throwaway);
    // `ReleaseIf` empties the slot only because it holds this very instance.
    slots.ReleaseIf("fmChePla", throwaway);
    EXPECT_EQ(slots.Held("fmChePla"), nullptr);
    slots.Set("fmProInf", throwaway);
    // `ReleaseAll` empties every slot.
    slots.ReleaseAll();
    EXPECT_EQ(slots.Held("fmProInf"), nullptr);
}

}  // namespace
}  // namespace kalvo
