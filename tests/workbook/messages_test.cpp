// Message boxes with the program title, the answer and the flag, and the
// deferred refocus through the host's timer.
#include <gtest/gtest.h>

#include "embedded/forms_runtime.h"
#include "runtime/convert.h"
#include "runtime/datetime.h"
#include "runtime/msgbox.h"
#include "support/program_fixture.h"

namespace kalvo {
namespace {

using testing::ProgramFixture;

class MessagesTest : public ProgramFixture {};

// Before InitMessageConstants, the title is passed as an empty string rather than left out, so the
// host does not supply its own title.
TEST_F(MessagesTest, ConstantsAndTitle) {
    Run("ShowMessage", {rt::Variant::Nothing(), "before", rt::vbInformation});
    ASSERT_EQ(host.Ui().Messages().size(), 1u);
    ASSERT_TRUE(host.Ui().Messages()[0].title.has_value());
    EXPECT_EQ(*host.Ui().Messages()[0].title, "");  // not the host's own title

    // Screen updating is switched on first, so the check below proves that InitMessageConstants
    // turns it off.
    host.Application().SetScreenUpdating(true);
    Run("InitMessageConstants");
    EXPECT_FALSE(host.Application().ScreenUpdating());
    const ProgramState& s = State();
    EXPECT_EQ(s.strMsgTitle, "Wendlor Technologies");
    // The eight style variants are converted to Long and compared, in order, with the combined
    // button and icon constants.
    const std::vector<rt::Variant> styles{s.varMsgInfo,
                                          s.varMsgExcl,
                                          s.varMsgCrit,
                                          s.varMsgOkCancelInfo,
                                          s.varMsgOkCancelExcl,
                                          s.varMsgOkCancelCrit,
                                          s.varMsgYesNoCancelQuest,
                                          s.varMsgYesNoQuest};
    using namespace rt;
    const std::vector<int32_t> expected{vbInformation,
                                        vbExclamation,
                                        vbCritical,
                                        vbOKCancel | vbInformation,
                                        vbOKCancel | vbExclamation,
                                        vbOKCancel | vbCritical,
                                        vbYesNoCancel | vbQuestion,
                                        vbYesNo | vbQuestion};
    for (size_t i = 0; i < styles.size(); ++i) EXPECT_EQ(rt::CLng(styles[i]), expected[i]) << i;

    Run("ShowMessage", {rt::Variant::Nothing(), "after", rt::vbExclamation});
    EXPECT_EQ(*host.Ui().Messages().back().title, "Wendlor Technologies");
    EXPECT_EQ(host.Ui().Messages().back().style, rt::vbExclamation);
    EXPECT_EQ(State().lngMsgAnswer, rt::vbOK);
}

// The third argument is the flag, passed by reference, so RunWith writes its new value back into
// args. OK clears the flag to 0. Cancel, or a box that fails to show, keeps it at 1. lngMsgAnswer
// records the answer, or 0 when the box fails.
TEST_F(MessagesTest, ClearTheFlagOnlyOnOk) {
    struct Case {
        int32_t style;
        int32_t answer;  // 0: the box fails to show
        int16_t flagAfter;
        int32_t lngMsgAnswer;
    };
    const Case cases[] = {
        {64, rt::vbOK, 0, 1},
        {65, rt::vbCancel, 1, 2},
        {65, 0, 1, 0},
    };
    for (const Case& c : cases) {
        State().lngMsgAnswer = 1;  // an earlier OK must not count
        // A failing box is forced for this one call; otherwise the queued answer is what the user
        // clicks.
        if (c.answer == 0) host.Ui().FailNextMessageBoxes(1);
        else host.Ui().QueueAnswer(c.answer);
        std::vector<rt::Variant> args{"text", c.style, int16_t{1}};
        // Even when the box fails to show, no error may escape the entry.
        EXPECT_EQ(RunWith("ShowMessageClear", args), kEntryCompleted);
        EXPECT_EQ(args[2], rt::Variant(c.flagAfter)) << c.style << "/" << c.answer;
        EXPECT_EQ(State().lngMsgAnswer, c.lngMsgAnswer);
    }
    EXPECT_EQ(host.Ui().Messages().back().title, "Wendlor Technologies");
}

// The text box sits inside the frame fraMem. The frame, not the form, is stored as the refocus
// target, together with the box's name. Focus moves only when the host timer falls due one second
// later, so no timer runs before the clock advances.
TEST_F(MessagesTest, OkRefocusesTheFramedBoxASecondLater) {
    host::Form& form = host.Forms().Add("fmProInf");
    form.Show(0);
    host::Control& box = form.Controls("txtMemDes");
    host.Ui().QueueAnswer(rt::vbOK);
    Run("InitMessageConstants");
    Run("ShowMessageAndRefocus", {"Enter it", 65, rt::Variant(static_cast<rt::Object*>(&box))});
    EXPECT_EQ(State().objRefocusForm, &form.Controls("fraMem"));
    EXPECT_EQ(State().strRefocusCtl, "txtMemDes");
    EXPECT_NE(form.ActiveControl(), &box);
    EXPECT_EQ(host.RunDueTimers(), 0);
    host.Clock().AdvanceSeconds(1);
    EXPECT_EQ(host.RunDueTimers(), 1);
    EXPECT_EQ(form.ActiveControl(), &box);
}

// Cancel still records the frame but leaves the control name empty. No timer is scheduled, even
// five seconds on.
TEST_F(MessagesTest, CancelStoresTheFrameAndSchedulesNothing) {
    host::Form& form = host.Forms().Add("fmProInf");
    form.Show(0);
    host.Ui().QueueAnswer(rt::vbCancel);
    Run("ShowMessageAndRefocus", {"Enter it", 65, rt::Variant(static_cast<rt::Object*>(&form.Controls("txtMemDes")))});
    EXPECT_EQ(State().objRefocusForm, &form.Controls("fraMem"));
    EXPECT_EQ(State().strRefocusCtl, "");
    host.Clock().AdvanceSeconds(5);
    EXPECT_EQ(host.RunDueTimers(), 0);
}

// With no stored target, the call does nothing. After the form is unloaded the stored target is
// stale, and the call must neither raise nor set an active control.
TEST_F(MessagesTest, RefocusWithoutTargetOrAfterUnloadDoesNothing) {
    Run("RefocusAnyControl");
    host::Form& form = host.Forms().Add("fmProInf");
    form.Show(0);
    host.Ui().QueueAnswer(rt::vbOK);
    Run("ShowMessageAndRefocus", {"Enter it", 65, rt::Variant(static_cast<rt::Object*>(&form.Controls("txtMemDes")))});
    host.Forms().Unload(form);
    Run("RefocusAnyControl");
    EXPECT_EQ(form.ActiveControl(), nullptr);
}

}  // namespace
}  // namespace kalvo
