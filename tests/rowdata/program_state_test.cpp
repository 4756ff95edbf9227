#include "rowdata/program_state.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "embedded/forms_runtime.h"
#include "runtime/error.h"
#include "support/error_number.h"
#include "support/forms_test_design.h"

namespace kalvo {
namespace {

template <class T>
bool AllInitial(const PublicArray<T>& array) {
    for (int32_t i = array.LBound(); i <= array.UBound(); ++i) {
        if (array[i] != T{}) return false;
    }
    return true;
}

using testing::ErrorNumberOf;

TEST(PublicArrayTest, BoundsAndErrors) {
    PublicArray<int32_t> array;
    EXPECT_FALSE(array.IsAllocated());
    EXPECT_EQ(ErrorNumberOf([&] { (void)array[0]; }), rt::errSubscript);
    EXPECT_EQ(ErrorNumberOf([&] { (void)array.UBound(); }), rt::errSubscript);

    array.Allocate(1, 37);
    EXPECT_EQ(array.LBound(), 1);
    EXPECT_EQ(array.UBound(), 37);
    EXPECT_EQ(array.Size(), 37u);
    EXPECT_EQ(ErrorNumberOf([&] { (void)array[0]; }), rt::errSubscript);
    EXPECT_EQ(ErrorNumberOf([&] { (void)array[38]; }), rt::errSubscript);
    array[37] = 1;

    array.Allocate(1, 37);  // a new array, not a resize
    EXPECT_EQ(array[37], 0);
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
    EXPECT_FALSE(state.arrLngTableUsed.IsAllocated());
    EXPECT_FALSE(state.arrStrRefSheets.IsAllocated());
    int unallocated = 0;
    state.ForEachRowArray([&](std::string_view, const auto& array) { unallocated += !array.IsAllocated(); });
    EXPECT_EQ(unallocated, 93);
}

TEST(ProgramStateTest, InitPublicArraysCreatesEveryArrayEmpty) {
    ProgramState state;
    InitPublicArrays(state);
    int count = 0;
    state.ForEachRowArray([&](std::string_view name, const auto& array) {
        ++count;
        ASSERT_TRUE(array.IsAllocated()) << name;
        EXPECT_EQ(array.LBound(), 0) << name;
        EXPECT_EQ(array.UBound(), 31) << name;
        EXPECT_TRUE(AllInitial(array)) << name;
    });
    EXPECT_EQ(count, 93);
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
        const std::string_view letters = name.substr(3, 3);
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
    state.forms.fmIRol = form;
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
    EXPECT_EQ(state.forms.fmIRol, form);
}

TEST(FormInstancesTest, SlotsByExactNameInNavigationOrder) {
    FormInstances forms;
    ASSERT_NE(forms.Slot("fmChePla"), nullptr);
    EXPECT_EQ(forms.Slot("fmChePla"), &forms.fmChePla);
    EXPECT_EQ(forms.Slot("fmTapIBea"), &forms.fmTapIBea);
    EXPECT_EQ(forms.Slot("fmcheplA"), nullptr);
    EXPECT_EQ(forms.Slot("Sheet1"), nullptr);
    EXPECT_EQ(FormInstances::NameAt(0), "fmProInf");
    EXPECT_EQ(FormInstances::NameAt(2), "fmBasPla");
    EXPECT_EQ(FormInstances::NameAt(FormInstances::kCount - 1), "fmChePla");
    for (int i = 0; i < FormInstances::kCount; ++i) {
        EXPECT_EQ(&forms.At(i), forms.Slot(FormInstances::NameAt(i))) << i;
    }
}

}  // namespace
}  // namespace kalvo
