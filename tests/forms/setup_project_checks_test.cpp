// The revision rows of fmProInf and the checks its Next button runs, typed
// and clicked through the scripted user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/setup_fixture.h"
#include "runtime/msgbox.h"

namespace kalvo {
namespace {

using testing::Box;
using testing::Tick;

// The escaped backslash and quote print as one backslash and one double quote in the message text.
constexpr const char* kDesignationMessage =
    "Member Designation must start/end with a letter or number and cannot contain: \\ / : * ? \" < > |";
constexpr const char* kRevisionMessage = "Incorrect input in 'Rev' table.";
constexpr const char* kNothingMessage = "Select 'Skip' on bottom left corner to proceed.";

class RevisionRowsTest : public testing::ProjectInformationFixture {};

TEST_F(RevisionRowsTest, BoxesAreOutOfReachUntilTheirRowIsTicked) {
    // The scripted user throws UserActionError on a box of an unticked row and on row 2's tick
    // while row 1 is still unticked.
    EXPECT_THROW(user.Type(form, Box("PreBy", 1), "x"), embedded::UserActionError);
    EXPECT_THROW(user.Tick(form, Tick(2)), embedded::UserActionError);
    user.Tick(form, Tick(1));
    user.Type(form, Box("PreBy", 1), "x");
    EXPECT_EQ(Text(Box("PreBy", 1)), "x");
}

TEST_F(RevisionRowsTest, StatesAndTheUntickingCascade) {
    ExpectRevisionState(0);
    user.Tick(form, Tick(1));
    ExpectRevisionState(1);
    user.Type(form, Box("RevNum", 1), "1");
    user.Tick(form, Tick(2));
    ExpectRevisionState(2);
    EXPECT_EQ(Text(Box("RevNum", 1)), "1") << "ticking never touches the row's texts";
    user.Type(form, Box("CheDat", 2), "2/3");
    user.Tick(form, Tick(3));
    ExpectRevisionState(3);
    user.Type(form, Box("PreBy", 3), "AB");

    // Unticking row 1 runs row 2's handler inside it, and row 3's inside
    // that; the innermost ends first.
    std::vector<std::string> finished;
    // Records the change handlers in the order they finish; it is reset to nullptr afterwards
    // because it captures finished, a local, by reference.
    stub.onInvoke = [&](std::string_view name, int32_t) {
        if (name.find("chkYesNo") != std::string_view::npos && name.ends_with("_Change")) finished.emplace_back(name);
    };
    user.Tick(form, Tick(1), false);
    stub.onInvoke = nullptr;
    EXPECT_EQ(finished, (std::vector<std::string>{"fmProInf.chkYesNo3_Change", "fmProInf.chkYesNo2_Change",
                                                  "fmProInf.chkYesNo1_Change"}));
    // Unticking row 1 leaves all three rows unticked, with their boxes blanked and disabled.
    ExpectRevisionState(0);
}

TEST_F(RevisionRowsTest, UntickingALaterRowLeavesTheRowsAbove) {
    TickRows({"1", "2", "3"});
    user.Tick(form, Tick(3), false);
    ExpectRevisionState(2);
    // Row 3's tick box stays enabled because row 2 is still ticked.
    EXPECT_TRUE(form.Controls(Tick(3)).Enabled());
    EXPECT_EQ(Text(Box("RevNum", 2)), "2");

    user.Tick(form, Tick(3));
    user.Type(form, Box("RevNum", 3), "3");
    user.Tick(form, Tick(2), false);
    ExpectRevisionState(1);
    EXPECT_EQ(Text(Box("RevNum", 1)), "1");
    // Unticking row 2 also clears row 3, whose number comes back blank.
    EXPECT_EQ(Text(Box("RevNum", 3)), "");
}

TEST_F(RevisionRowsTest, ARestoreRunsTheHandlersOnlyForTicksThatChange) {
    embedded::EmbeddedWorksheet& store = Sheet("FormData");
    // A11 ticks row 1 and A12 is row 1's number; A17:A21 are set true here and false below, where
    // false leaves RevNum1 disabled.
    store.Range("A11").SetValue(true);
    store.Range("A12").SetValue("1");
    for (int row = 17; row <= 21; ++row) store.Cells(row, 1).SetValue(true);
    // The store is replaced while the form is away (a form on screen would
    // store what it holds before a reload).
    form.Hide();
    Show("fmProInf");
    ExpectRevisionState(1);
    EXPECT_EQ(Text(Box("RevNum", 1)), "1");

    // The same tick again: no handler, so the stored disabled states stand
    // beside a ticked row, and the tick boxes keep caption and state.
    for (int row = 17; row <= 21; ++row) store.Cells(row, 1).SetValue(false);
    form.Hide();
    Show("fmProInf");
    EXPECT_EQ(Value(Tick(1)), rt::Variant(true));
    EXPECT_EQ(form.Controls(Tick(1)).Caption(), "Y");
    EXPECT_TRUE(form.Controls(Tick(2)).Enabled());
    // RevNum1 stays disabled beside a ticked row because no handler ran to enable it.
    EXPECT_FALSE(form.Controls(Box("RevNum", 1)).Enabled());
    EXPECT_EQ(Text(Box("RevNum", 1)), "1");
}

// --- member designation ----------------------------------------------------

struct DesignationCase {
    const char* designation;
    bool passes;
};

class DesignationTest : public testing::ProjectInformationFixture,
                        public ::testing::WithParamInterface<DesignationCase> {};

TEST_P(DesignationTest, NextChecksTheEnds) {
    const DesignationCase& c = GetParam();
    // A client name is typed so the form counts as filled and the nothing-entered check does not
    // answer first.
    user.Type(form, "txtCliNam", "Client");
    user.Type(form, "txtMemDes", c.designation);
    user.Click(form, "cmdNext");
    if (c.passes) {
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmSecPro"});
        // The stored designation is the text exactly as typed, so "  A1  " keeps its spaces.
        EXPECT_EQ(rt::CStr(Sheet("FormData").Range("A10").Value()), c.designation);
        return;
    }
    ExpectOneMessage(kDesignationMessage, rt::vbOKCancel | rt::vbInformation);
    EXPECT_EQ(State().intCheckFailed, 1);
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmProInf"});
    EXPECT_TRUE(Sheet("FormData").Range("A2").Value().IsEmpty()) << "nothing saved";
    // The OK answer brings the focus back to the box a second later.
    EXPECT_EQ(form.ActiveControl()->Name(), "cmdNext");
    host.Clock().AdvanceSeconds(1);
    host.RunDueTimers();
    EXPECT_EQ(form.ActiveControl()->Name(), "txtMemDes");
}

// Only the first and last characters matter besides the listed signs: "a(b)c" passes and "A)"
// fails, blank text passes, and the two byte-escaped cases fail, one at the start and one at the
// end.
INSTANTIATE_TEST_SUITE_P(
    Designations, DesignationTest,
    ::testing::Values(DesignationCase{"A1", true}, DesignationCase{"B-12", true}, DesignationCase{"C 3", true},
                      DesignationCase{"7", true}, DesignationCase{"  A1  ", true}, DesignationCase{"", true},
                      DesignationCase{"   ", true}, DesignationCase{"a(b)c", true}, DesignationCase{"-A", false},
                      DesignationCase{"_A", false}, DesignationCase{"A.", false}, DesignationCase{"A)", false},
                      DesignationCase{"\xC3\x89"
                                      "1",
                                      false},
                      DesignationCase{"1\xC3\xA9", false}, DesignationCase{"A/B", false}, DesignationCase{"A|B", false},
                      DesignationCase{"A\\B", false}, DesignationCase{"A:B", false}, DesignationCase{"A*B", false},
                      DesignationCase{"A?B", false}, DesignationCase{"A\"B", false}, DesignationCase{"A<B", false},
                      DesignationCase{"A>B", false}));

class ChecksTest : public testing::ProjectInformationFixture {};

TEST_F(ChecksTest, CancelOnTheDesignationMessageSchedulesNoRefocus) {
    user.Type(form, "txtMemDes", "-A");
    // With Cancel answered no refocus is scheduled, so five seconds later the focus is still on
    // cmdNext.
    host.Ui().QueueAnswer(rt::vbCancel);
    user.Click(form, "cmdNext");
    ExpectOneMessage(kDesignationMessage, rt::vbOKCancel | rt::vbInformation);
    host.Clock().AdvanceSeconds(5);
    host.RunDueTimers();
    EXPECT_EQ(form.ActiveControl()->Name(), "cmdNext");
}

// Row 1 is ticked without a number, yet the designation message comes, so the designation is
// checked before the revision table.
TEST_F(ChecksTest, ABadDesignationStopsBeforeTheRevisionTests) {
    user.Tick(form, Tick(1));
    user.Type(form, "txtMemDes", "A/");
    user.Click(form, "cmdNext");
    ExpectOneMessage(kDesignationMessage, rt::vbOKCancel | rt::vbInformation);
}

// --- revision numbers --------------------------------------------------------

struct RevisionCase {
    std::vector<std::string> numbers;  // rows ticked in order, each with its number
    bool passes;
};

class RevisionNumbersTest : public testing::ProjectInformationFixture,
                            public ::testing::WithParamInterface<RevisionCase> {};

TEST_P(RevisionNumbersTest, NextChecksTheTable) {
    TickRows(GetParam().numbers);
    user.Click(form, "cmdNext");
    if (GetParam().passes) {
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmSecPro"});
        return;
    }
    ExpectOneMessage(kRevisionMessage, rt::vbInformation);
    EXPECT_EQ(State().intCheckFailed, 1);
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmProInf"});
    EXPECT_EQ(form.ActiveControl()->Name(), "cmdNext") << "no control is focused";
}

// Passing cases run 1, 2, 3 in order or start from 0, and a single row may hold "A" or "4"; a gap,
// a descent, two letters or any blank number fails.
INSTANTIATE_TEST_SUITE_P(Numbers, RevisionNumbersTest,
                         ::testing::Values(RevisionCase{{"1", "2"}, true}, RevisionCase{{"1", "2", "3"}, true},
                                           RevisionCase{{"0", "1"}, true}, RevisionCase{{"A"}, true},
                                           RevisionCase{{"4"}, true}, RevisionCase{{"1", "3"}, false},
                                           RevisionCase{{"2", "1"}, false}, RevisionCase{{"A", "B"}, false},
                                           RevisionCase{{"1", "", "3"}, false}, RevisionCase{{""}, false},
                                           RevisionCase{{"1", ""}, false}, RevisionCase{{"", "1"}, false}));

// Stored states that the user cannot click together: put in through the
// Default button, which applies the sheet without any order check.
class StoredRevisionsTest : public testing::ProjectInformationFixture {
protected:
    // Sets column A of ProInf_Default from FormData-style rows (1..43).
    void Preset(std::initializer_list<std::pair<int, rt::Variant>> cells) {
        // ProInf_Default row n + 2 holds FormData row n, so the pairs are written in FormData
        // numbering.
        for (const auto& [row, value] : cells) Defaults().Cells(row + 2, 1).SetValue(value);
        user.Click(form, "cmdDefault");
    }
};

TEST_F(StoredRevisionsTest, RowsOutOfOrderFail) {
    // A22 ticks row 2, as the next line checks, while row 1 stays unticked.
    Preset({{22, true}, {23, "1"}, {28, true}});  // row 2 ticked, row 1 not
    EXPECT_EQ(Value(Tick(2)), rt::Variant(true));
    user.Type(form, "txtCliNam", "Client");
    user.Click(form, "cmdNext");
    ExpectOneMessage(kRevisionMessage, rt::vbInformation);
}

TEST_F(StoredRevisionsTest, NumbersOfUntickedRowsStillCount) {
    // A12 is row 1's number and A23 the number beside row 2's tick; with no row ticked, 1 followed
    // by 3 still fails like the ticked {"1", "3"} case.
    Preset({{12, "1"}, {23, "3"}});
    user.Type(form, "txtCliNam", "Client");
    user.Click(form, "cmdNext");
    ExpectOneMessage(kRevisionMessage, rt::vbInformation);
}

TEST_F(StoredRevisionsTest, ALaterRowAloneIsNotSomethingEntered) {
    Preset({{24, "Someone"}});
    user.Click(form, "cmdNext");
    ExpectOneMessage(kNothingMessage, rt::vbInformation);
}

TEST_F(StoredRevisionsTest, ABoxOfRowOneIsSomethingEntered) {
    Preset({{15, "Checker"}});
    user.Click(form, "cmdNext");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmSecPro"});
}

// --- something entered ---------------------------------------------------------

TEST_F(ChecksTest, AnEmptyFormNeedsSkip) {
    // Preset to 1, so the test shows the failing check leaves it at 1 rather than resetting it.
    State().intCheckFailed = 1;
    user.Click(form, "cmdNext");
    ExpectOneMessage(kNothingMessage, rt::vbInformation);
    EXPECT_EQ(State().intCheckFailed, 1);
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmProInf"});
}

TEST_F(ChecksTest, ASingleSpaceCountsAsFilled) {
    for (const char* box : testing::kProjectBoxes) {
        SCOPED_TRACE(box);
        // fmProInf is shown again on each pass because the previous Next moved on to fmSecPro.
        Show("fmProInf");
        host.Ui().ClearLog();
        user.Type(form, box, " ");
        user.Click(form, "cmdNext");
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmSecPro"});
        Show("fmProInf");
        // The box is emptied again so that the next pass tests a single filled box.
        user.Type(form, box, "");
    }
}

TEST_F(ChecksTest, OnlyTheFirstTickFailsEarlierInTheRevisionTests) {
    // A lone ticked row 1 with no number gets the revision message rather than the nothing-entered
    // one.
    user.Tick(form, Tick(1));
    user.Click(form, "cmdNext");
    ExpectOneMessage(kRevisionMessage, rt::vbInformation);
}

TEST_F(ChecksTest, SkipRunsNoCheck) {
    user.Tick(form, "chkSki");
    user.Tick(form, Tick(1));  // a ticked row without its number
    user.Type(form, "txtMemDes", "-A");
    user.Click(form, "cmdNext");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmSecPro"});
    // Skip still stores the form: A1 holds the skip tick and A10 keeps the unchecked designation.
    EXPECT_EQ(Sheet("FormData").Range("A1").Value(), rt::Variant(true));
    EXPECT_EQ(Sheet("FormData").Range("A10").Value(), rt::Variant("-A"));
}

TEST_F(ChecksTest, TheChecksAsEntryPoints) {
    std::vector<rt::Variant> none;
    // RunWith calls the routine directly; on an empty form the validation passes and leaves
    // intCheckFailed at 0, while the entered check fails and sets it to 1.
    EXPECT_EQ(RunWith("fmProInf.ValidateProjectInformation", none, &form), kEntryCompleted);
    EXPECT_EQ(State().intCheckFailed, 0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(RunWith("fmProInf.CheckProjectInformationEntered", none, &form), kEntryCompleted);
    ExpectOneMessage(kNothingMessage, rt::vbInformation);
    EXPECT_EQ(State().intCheckFailed, 1);

    // Passed, the check brings a loaded fmSecPro forward and hides the rest.
    Show("fmSecPro");
    Show("fmProInf");
    user.Type(form, "txtProTit", "Hall");
    EXPECT_EQ(RunWith("fmProInf.CheckProjectInformationEntered", none, &form), kEntryCompleted);
    EXPECT_EQ(State().intCheckFailed, 0);
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmSecPro"});
}

}  // namespace
}  // namespace kalvo
