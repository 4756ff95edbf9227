// The checks that Next runs on fmProInf before it leaves: the member
// designation, the revision table, and that something was entered at all.
// Each reports at most one message and leaves intCheckFailed 0 or 1; none
// changes a control.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "base/library.h"
#include "base/message_texts.h"
#include "base/messages.h"
#include "base/screen_updating.h"
#include "forms/setup/project_information.h"
#include "forms/setup/setup_controls.h"
#include "runtime/convert.h"
#include "runtime/strings.h"
#include "workbook/show_forms.h"

namespace kalvo::project_information {

namespace {

constexpr std::string_view kDesignationBox = "txtMemDes";
// The nine characters a designation may not hold anywhere.
constexpr std::string_view kForbidden = "\\/:*?\"<>|";

constexpr std::array<std::string_view, 9> kProjectBoxes{"txtCliNam", "txtProNum", "txtDocNum", "txtProTit", "txtStrNam",
                                                        "txtStrTyp", "txtStrMem", "txtLocGri", "txtMemDes"};

// Exactly A-Z, a-z and 0-9 by character code. A byte of a multi-byte UTF-8
// character is never one of them, so an accented letter at either end fails.
bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool DesignationIsValid(std::string_view designation) {
    return IsLetterOrDigit(designation.front()) && IsLetterOrDigit(designation.back()) &&
           designation.find_first_of(kForbidden) == std::string_view::npos;
}

bool Ticked(host::Form& form, int32_t row) { return setup::IsTicked(form, RevisionControl("chkYesNo", row)); }
bool Unticked(host::Form& form, std::string_view tick) { return form.Controls(tick).Value() == rt::Variant(false); }
bool Unticked(host::Form& form, int32_t row) { return Unticked(form, RevisionControl("chkYesNo", row)); }
std::string RevisionNumber(host::Form& form, int32_t row) {
    return setup::TextOf(form, RevisionControl("txtRevNum", row));
}
// The number a revision text stands for; a text that is no number (blank
// included) raises 13.
double AsNumber(const std::string& text) { return rt::CDbl(rt::Variant(text)); }
bool NotOneMore(host::Form& form, int32_t later) {
    return AsNumber(RevisionNumber(form, later)) - AsNumber(RevisionNumber(form, later - 1)) != 1.0;
}

// The six revision tests in order; each returns true when the table fails it.
using RevisionTest = std::function<bool(host::Form&)>;
const std::array<RevisionTest, 6>& RevisionTests() {
    static const std::array<RevisionTest, 6> tests{
        // 1: a ticked row without its number (the three rows in one condition).
        [](host::Form& f) {
            bool failed = false;
            for (int32_t n = 1; n <= kRevisionRows; ++n) failed |= Ticked(f, n) & RevisionNumber(f, n).empty();
            return failed;
        },
        // 2 to 4: rows taken into use in order.
        [](host::Form& f) { return Ticked(f, 2) & Unticked(f, 1); },
        [](host::Form& f) { return Ticked(f, 3) & Unticked(f, 1); },
        [](host::Form& f) { return Ticked(f, 3) & Unticked(f, 2); },
        // 5 and 6: the numbers rise by one, whether their rows are ticked or not.
        [](host::Form& f) {
            if (!RevisionNumber(f, 2).empty()) return NotOneMore(f, 2);
            return !RevisionNumber(f, 3).empty();
        },
        [](host::Form& f) { return !RevisionNumber(f, 3).empty() && NotOneMore(f, 3); },
    };
    return tests;
}

// The first failing test ends the run. A test that cannot be evaluated (a
// revision number that is no number in tests 5 and 6, a missing control)
// counts as met, as the failure branch of a skipped-step test is entered:
// the table is then refused.
bool RevisionTableFails(host::Form& form) {
    for (const RevisionTest& test : RevisionTests()) {
        if (rt::TestOrMet([&] { return test(form); })) return true;
    }
    return false;
}

// Every one of the 16 reads is made (the condition is one expression), so a
// control that cannot be read makes the whole test raise.
bool NothingEntered(host::Form& form) {
    bool nothing = Unticked(form, "chkSki") & Unticked(form, 1);
    for (std::string_view box : kProjectBoxes) nothing &= setup::TextOf(form, box).empty();
    for (std::string_view field : kRevisionFields)
        nothing &= setup::TextOf(form, RevisionControl("txt" + std::string(field), 1)).empty();
    return nothing;
}

void StartCheck(Library& lib) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { InitMessageConstants(lib); });
    lib.state.intCheckFailed = 0;
}

}  // namespace

void ValidateProjectInformation(Library& lib, host::Form& form) {
    StartCheck(lib);
    ProgramState& state = lib.state;
    std::string designation;
    rt::Step([&] { designation = rt::Trim(setup::TextOf(form, kDesignationBox)); });
    if (!designation.empty() && !DesignationIsValid(designation)) {
        state.intCheckFailed = 1;
        state.varMsg = std::string(texts::kDesignationRefused);
        host::Control* box = nullptr;
        rt::Step([&] { box = &form.Controls(kDesignationBox); });
        rt::Step([&] { ShowMessageAndRefocus(lib, state.varMsg, state.varMsgOkCancelInfo, box); });
        return;
    }
    rt::Variant style;
    if (RevisionTableFails(form)) {
        state.intCheckFailed = 1;
        style = state.varMsgInfo;
        state.varMsg = std::string(texts::kRevisionRefused);
    }
    if (state.intCheckFailed == 1) rt::Step([&] { ShowMessage(lib, &form, state.varMsg, style); });
}

void CheckProjectInformationEntered(Library& lib, host::Form& form) {
    StartCheck(lib);
    ProgramState& state = lib.state;
    // A form that cannot be read counts as empty (the test is met).
    if (rt::TestOrMet([&] { return NothingEntered(form); })) {
        state.intCheckFailed = 1;
        state.varMsg = std::string(texts::kNothingEntered);
        rt::Step([&] { ShowMessage(lib, &form, state.varMsg, state.varMsgInfo); });
        return;
    }
    rt::Step([&] { ShowOnlyForm(lib, "fmSecPro"); });
}

}  // namespace kalvo::project_information
