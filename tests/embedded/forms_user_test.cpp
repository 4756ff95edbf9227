// The scripted user: typing key by key, pasting, selecting, ticking,
// choosing, clicking, closing; AfterUpdate only for the user's edits; the
// after-action hook.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/strings.h"
#include "support/forms_fixture.h"

namespace kalvo::testing {
namespace {

using rt::Variant;

// Counts how often the forms collection runs its after-user-action hook.
class FormsUserTest : public FormsFixture {
protected:
    FormsUserTest() {
        // Installed in the constructor, so every scripted action of every test in this fixture is
        // counted.
        forms.afterUserAction = [this] { ++hookRuns; };
    }
    int hookRuns = 0;
};

// The value set from code is not built upon: the first Change already shows "1". The control is
// found by the upper-cased name. Each key raises Change, and the edit ends with one AfterUpdate
// and one hook run.
TEST_F(FormsUserTest, TypingWritesKeyByKeyThenCommitsOnce) {
    embedded::EmbeddedForm& form = Shown();
    form.Controls("txtRowLen1").SetValue("9");
    std::vector<std::string> seen;
    sink.On("txtRowLen1", "Change", [&](host::Form& f, auto&) { seen.push_back(f.Controls("txtRowLen1").Text()); });
    user.Type(form, "TXTROWLEN1", "12.5");
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "12", "12.", "12.5"}));
    EXPECT_EQ(sink.Trace({"Change", "AfterUpdate"}).back(), "txtRowLen1.AfterUpdate");
    EXPECT_EQ(sink.Count("txtRowLen1", "AfterUpdate"), 1);
    EXPECT_EQ(hookRuns, 1);
}

// Each key goes after what the box holds when it is pressed: a Change
// handler that rewrites the box (a number written back as its CStr text)
// changes what the rest of the typing builds on.
TEST_F(FormsUserTest, KeysGoAfterTheTextAHandlerLeft) {
    // Trace: "1", "12", "12.", then the handler writes 12.0, whose text "12" raises one more
    // Change. The last key then appends "5" to that, giving "125" and five Change events in all.
    embedded::EmbeddedForm& form = Shown();
    std::vector<std::string> seen;
    sink.On("txtRowLen1", "Change", [&](host::Form& f, auto&) {
        host::Control& box = f.Controls("txtRowLen1");
        seen.push_back(box.Text());
        if (box.Text() == "12.") box.SetValue(12.0);
    });
    user.Type(form, "txtRowLen1", "12.5");
    EXPECT_EQ(form.Controls("txtRowLen1").Text(), "125");
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "12", "12.", "12", "125"}));
    EXPECT_EQ(sink.Count("txtRowLen1", "AfterUpdate"), 1);
}

// After "ab" each case puts the box out of the user's reach, so "c" and "d" are never typed. The
// edit still commits once with AfterUpdate.
TEST_F(FormsUserTest, KeysStopWhenAHandlerTakesTheBoxAway) {
    struct Case {
        const char* what;
        std::function<void(host::Form&)> takeAway;
    };
    const Case cases[] = {
        {"box disabled", [](host::Form& f) { f.Controls("txtRowLen1").SetEnabled(false); }},
        {"frame hidden", [](host::Form& f) { f.Controls("fraRows").SetVisible(false); }},
        {"form hidden", [](host::Form& f) { f.Hide(); }},
        {"focus moved", [](host::Form& f) { f.Controls("txtName").SetFocus(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        embedded::EmbeddedForm& form = Shown();
        sink.On("txtRowLen1", "Change", [&](host::Form& f, auto&) {
            if (f.Controls("txtRowLen1").Text() == "ab") c.takeAway(f);
        });
        user.Type(form, "txtRowLen1", "abcd");
        EXPECT_EQ(form.Controls("txtRowLen1").Text(), "ab");
        EXPECT_EQ(sink.Count("txtRowLen1", "Change"), 2);
        EXPECT_EQ(sink.Count("txtRowLen1", "AfterUpdate"), 1);
        // Unloading after each case keeps the loaded count from growing across iterations.
        forms.Unload(form);
    }
}

// "Ø5" takes three bytes in UTF-8 but is two characters, so it is typed as two keys.
TEST_F(FormsUserTest, TypingCountsCharactersNotBytes) {
    embedded::EmbeddedForm& form = Shown();
    user.Type(form, "txtName", "Ø5");
    EXPECT_EQ(sink.Count("txtName", "Change"), 2);
    EXPECT_EQ(form.Controls("txtName").Text(), "Ø5");
}

// Malformed text is typed one key per character as the string functions
// count them: a truncated or stray sequence is one byte, one key.
TEST_F(FormsUserTest, MalformedTextTypesAsManyKeysAsLenCounts) {
    // The Change count per string must equal rt::Len of it, and the box ends holding the exact
    // bytes.
    for (const std::string& text : {std::string("a\xE2\x82"), std::string("\xC3("), std::string("\x80\x80x")}) {
        embedded::EmbeddedForm& form = Shown();
        const int before = sink.Count("txtName", "Change");
        user.Type(form, "txtName", text);
        EXPECT_EQ(sink.Count("txtName", "Change") - before, rt::Len(text)) << text;
        EXPECT_EQ(form.Controls("txtName").Text(), text);
        forms.Unload(form);
    }
}

// One scripted edit with the Change and AfterUpdate counts it must raise on the named control.
struct EditCase {
    const char* what;
    std::function<void(embedded::ScriptedUser&, host::Form&)> act;
    const char* control;
    int changes;
    int afterUpdates;
};

TEST_F(FormsUserTest, EachEditCommitsOnlyWhenItChangedTheValue) {
    // An edit that leaves the value as it was raises neither event, e.g. pasting "" into the empty
    // name box or typing nothing. Selecting a page raises Change but no AfterUpdate.
    const EditCase cases[] = {
        {"paste", [](auto& u, auto& f) { u.Paste(f, "txtName", "abc"); }, "txtName", 1, 1},
        {"paste same", [](auto& u, auto& f) { u.Paste(f, "txtName", ""); }, "txtName", 0, 0},
        {"delete", [](auto& u, auto& f) { u.Type(f, "cmbKind", ""); }, "cmbKind", 0, 0},
        {"select by text", [](auto& u, auto& f) { u.Select(f, "cmbKind", "B"); }, "cmbKind", 1, 1},
        {"select by index", [](auto& u, auto& f) { u.Select(f, "cmbKind", 0); }, "cmbKind", 1, 1},
        {"tick", [](auto& u, auto& f) { u.Tick(f, "chkSki"); }, "chkSki", 1, 1},
        {"untick unticked", [](auto& u, auto& f) { u.Tick(f, "chkSki", false); }, "chkSki", 0, 0},
        {"choose", [](auto& u, auto& f) { u.Choose(f, "optHooPar"); }, "optHooPar", 1, 1},
        {"choose chosen", [](auto& u, auto& f) { u.Choose(f, "optHooCon"); }, "optHooCon", 0, 0},
        {"page", [](auto& u, auto& f) { u.SelectPage(f, "mpgMain", 1); }, "mpgMain", 1, 0},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        embedded::EmbeddedForm& form = Shown();
        // Reset per case. The hook must run once even when the action changed nothing.
        hookRuns = 0;
        c.act(user, form);
        EXPECT_EQ(sink.Count(c.control, "Change"), c.changes);
        EXPECT_EQ(sink.Count(c.control, "AfterUpdate"), c.afterUpdates);
        EXPECT_EQ(hookRuns, 1);
        forms.Unload(form);
    }
}

// The paste leaves focus on txtName, so the click raises Exit there, then Enter and Click on the
// button, and the button becomes the active control.
TEST_F(FormsUserTest, ClickMovesTheFocusThenClicks) {
    embedded::EmbeddedForm& form = Shown();
    user.Paste(form, "txtName", "x");
    sink.events.clear();
    user.Click(form, "cmdNext");
    EXPECT_EQ(sink.Trace(), (std::vector<std::string>{"txtName.Exit", "cmdNext.Enter", "cmdNext.Click"}));
    EXPECT_EQ(form.ActiveControl(), &form.Controls("cmdNext"));
}

// Each refused action throws UserActionError before raising any event or running the hook, as the
// zero counts at the end show.
TEST_F(FormsUserTest, UnreachableControlsRefuseTheUser) {
    embedded::EmbeddedForm& form = Shown();
    EXPECT_THROW(user.Type(form, "txtDisabled", "1"), embedded::UserActionError);
    EXPECT_THROW(user.Type(form, "txtHidden", "1"), embedded::UserActionError);
    EXPECT_THROW(user.Type(form, "txtInOff", "1"), embedded::UserActionError);  // hidden frame
    EXPECT_THROW(user.Type(form, "txtLocked", "1"), embedded::UserActionError);
    EXPECT_THROW(user.Select(form, "cmbKind", "Q"), embedded::UserActionError);  // not an item
    EXPECT_THROW(user.Click(form, "txtName"), embedded::UserActionError);        // not a button
    EXPECT_THROW(user.Type(form, "txtNope", "1"), embedded::UserActionError);
    form.Hide();
    EXPECT_THROW(user.Paste(form, "txtName", "1"), embedded::UserActionError);
    EXPECT_EQ(hookRuns, 0);
    EXPECT_EQ(sink.Count("txtLocked", "Change"), 0);
}

// The close box asks with mode vbFormControlMenu. Close returns true when nothing cancels, the
// form is unloaded, and the hook runs once.
TEST_F(FormsUserTest, CloseBoxAsksWithCloseModeZero) {
    embedded::EmbeddedForm& form = Shown();
    EXPECT_TRUE(user.Close(form));
    ASSERT_FALSE(sink.events.empty());
    EXPECT_EQ(sink.events[0].event, "QueryClose");
    EXPECT_EQ(sink.events[0].args[1], Variant(embedded::vbFormControlMenu));
    EXPECT_EQ(forms.Count(), 0);
    EXPECT_EQ(hookRuns, 1);
}

}  // namespace
}  // namespace kalvo::testing
