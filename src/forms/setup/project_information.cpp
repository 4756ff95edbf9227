#include "forms/setup/project_information.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/entry_args.h"
#include "base/message_texts.h"
#include "base/messages.h"
#include "base/screen_updating.h"
#include "forms/setup/setup_controls.h"
#include "host/form_design.h"
#include "host/workbook.h"
#include "host/worksheet.h"
#include "runtime/error.h"
#include "runtime/msgbox.h"
#include "store/backup.h"
#include "store/store_contract.h"
#include "workbook/clearing.h"
#include "workbook/navigation.h"
#include "workbook/show_forms.h"

namespace kalvo {
namespace project_information {

namespace {

constexpr std::string_view kFormName = "fmProInf";
constexpr std::string_view kSkipBox = "chkSki";
// FormData CV1: a logo path that the logo placement falls back on.
constexpr int32_t kLogoCellRow = 1;
constexpr int32_t kLogoCellColumn = 100;
// The picture picker's large-icon view.
constexpr int32_t kLargeIconsView = 6;

void OnSkipClick(Library& lib, host::Form& form) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { InitMessageConstants(lib); });
    bool ticked = false;
    rt::Step([&] { ticked = setup::IsTicked(form, kSkipBox); });
    if (ticked) rt::Step([&] { ClearFormInputs(lib, form); });
}

// No error handling of its own: a failing step ends the click, and the
// logo path keeps what it held. The host tries the chosen file as a picture
// at once: one it cannot take (no picture, or over its size limits) is
// refused here with a message, rather than missing silently from the output.
void OnPickLogoClick(Library& lib, host::Form& form) {
    host::FileDialog& picker = lib.App().FileDialog(host::msoFileDialogFilePicker);
    picker.SetTitle(texts::kProgramTitle);
    picker.SetInitialView(kLargeIconsView);
    picker.Filters().Clear();
    picker.Filters().Add("Images", "*.gif; *.jpg; *.jpeg; *.png");
    picker.SetAllowMultiSelect(false);
    if (picker.Show() != -1) return;
    const std::string chosen = picker.SelectedItem(1);
    if (rt::Step([&] { lib.App().LoadPicture(chosen); })) {
        lib.state.strLogoPath = chosen;
        return;
    }
    InitMessageConstants(lib);
    rt::Variant prompt = std::string(texts::kLogoRefused);
    ShowMessage(lib, &form, prompt, lib.state.varMsgExcl);
}

void OnClearClick(Library& lib, host::Form& form) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { ClearFormInputs(lib, form); });
    lib.state.strLogoPath.clear();
    rt::Step([&] {
        lib.ThisWorkbook().Sheets().Item("FormData").Cells(kLogoCellRow, kLogoCellColumn).SetValue(rt::Variant());
    });
}

void OnNeedHelpClick(Library& lib, host::Form&) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { InitMessageConstants(lib); });
    ProgramState& state = lib.state;
    state.intCheckFailed = 0;
    rt::Variant tips = texts::ProjectInformationTips();
    rt::Variant style = int32_t{rt::kStyleInfo};
    rt::Step([&] { ShowMessageClear(lib, tips, style, state.intCheckFailed); });
}

void OnNextClick(Library& lib, host::Form& form) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { InitMessageConstants(lib); });
    ProgramState& state = lib.state;
    state.intCheckFailed = 0;
    bool skip = false;
    rt::Step([&] { skip = setup::IsTicked(form, kSkipBox); });
    if (!skip) {
        rt::Step([&] { ValidateProjectInformation(lib, form); });
        if (state.intCheckFailed == 1) return;
        rt::Step([&] { CheckProjectInformationEntered(lib, form); });
        if (state.intCheckFailed == 1) return;
    }
    std::string current(kFormName);
    std::string target = "fmSecPro";
    SwitchToForm(lib, form, current, target);
}

// No error handling of its own, as the logo button.
void OnRetrieveBackupClick(Library& lib, host::Form& form) {
    InitMessageConstants(lib);
    ProgramState& state = lib.state;
    state.varMsg = texts::BackupRetrievalWarning();
    rt::Variant style = int32_t{rt::kStyleYesNoExclDefaultNo};
    ShowMessage(lib, &form, state.varMsg, style);
    if (state.lngMsgAnswer != rt::vbYes) return;
    // Every form shows the backup: what they held before is not stored over
    // it. Without a backup retrieved nothing changes, on screen or in the store.
    if (RetrieveBackupIntoStore(lib)) ShowReplacedInputForm(lib, std::string(kFormName));
}

void UserFormQueryClose(Library& lib, host::Form&, int16_t& cancel, int16_t& closeMode) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { BlockFormCloseButton(lib, cancel, closeMode); });
}

// A label and its text box per field ("CliNam" gives lblCliNam, txtCliNam).
std::vector<host::ControlDesign> Boxes(std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
    std::vector<host::ControlDesign> controls;
    for (const auto& [field, label] : fields) {
        controls.push_back(host::Label("lbl" + std::string(field), std::string(label)));
        controls.push_back(host::TextBox("txt" + std::string(field)));
    }
    return controls;
}

// The revision table in the state of no row in use: only chkYesNo1 can be
// ticked, every caption "N", every box blank and disabled.
std::vector<host::ControlDesign> RevisionTable() {
    std::vector<host::TableField> fields{{host::ControlKind::CheckBox, "YesNo"}};
    for (std::string_view field : kRevisionFields) fields.push_back({host::ControlKind::TextBox, std::string(field)});
    std::vector<host::ControlDesign> controls{host::Label("lblRev", "Rev"), host::Label("lblPreBy", "Prepared by"),
                                              host::Label("lblPreDat", "Date"), host::Label("lblCheBy", "Checked by"),
                                              host::Label("lblCheDat", "Date")};
    for (host::ControlDesign& control : host::Table("", fields, kRevisionRows)) {
        if (control.kind == host::ControlKind::CheckBox) {
            control.caption = "N";
            if (control.name != RevisionControl("chkYesNo", 1)) control.Disabled();
        } else {
            control.Disabled();
        }
        controls.push_back(std::move(control));
    }
    return controls;
}

host::FormDesign Design() {
    host::FormDesign d;
    d.className = std::string(kFormName);
    d.caption = std::string(TitleOf(kFormName));
    d.width = 560;
    d.height = 430;
    d.Add(host::Frame("fraPro", "Project",
                      Boxes({{"CliNam", "Client name"},
                             {"ProNum", "Project number"},
                             {"DocNum", "Document number"},
                             {"ProTit", "Project title"}})));
    d.Add(host::Frame("fraMem", "Structure",
                      Boxes({{"StrNam", "Structure name"},
                             {"StrTyp", "Structure type"},
                             {"StrMem", "Structural member"},
                             {"LocGri", "Location / grid"},
                             {"MemDes", "Member designation"}})));
    d.Add(host::Frame("fraRev", "Revisions", RevisionTable()));
    d.Add(host::CheckBox(std::string(kSkipBox), "Skip"));
    d.Add(host::CommandButton("cmdLogo", "Logo . . ."))
        .Add(host::CommandButton("cmdClear", "Clear"))
        .Add(host::CommandButton("cmdDefault", "Default"))
        .Add(host::CommandButton("cmdSetDefault", "Set these values as default"))
        .Add(host::CommandButton("cmdRestoreFactory", "Restore factory settings"))
        .Add(host::CommandButton("cmdHelp", "I need help"))
        .Add(host::CommandButton("cmdNext", "Next"))
        .Add(host::CommandButton("cmdRetrieveBackup", "Retrieve Data Backup . . ."));
    return d;
}

constexpr EntryDecl kEntries[] = {
    FormHandler<&UserFormQueryClose>("fmProInf.UserForm_QueryClose"),
    FormHandler<&OnSkipClick>("fmProInf.chkSki_Change"),
    FormHandler<&OnPickLogoClick>("fmProInf.cmdLogo_Click"),
    FormHandler<&OnClearClick>("fmProInf.cmdClear_Click"),
    FormHandler<&OnDefaultClick>("fmProInf.cmdDefault_Click"),
    FormHandler<&OnSetAsDefaultClick>("fmProInf.cmdSetDefault_Click"),
    FormHandler<&OnRestoreFactorySettingsClick>("fmProInf.cmdRestoreFactory_Click"),
    FormHandler<&OnNeedHelpClick>("fmProInf.cmdHelp_Click"),
    FormHandler<&OnNextClick>("fmProInf.cmdNext_Click"),
    FormHandler<&OnRetrieveBackupClick>("fmProInf.cmdRetrieveBackup_Click"),
    FormProcedure<&SwitchToForm>("fmProInf.SwitchToForm"),
    FormProcedure<&ValidateProjectInformation>("fmProInf.ValidateProjectInformation"),
    FormProcedure<&CheckProjectInformationEntered>("fmProInf.CheckProjectInformationEntered"),
};

constexpr RowHandlerDecl kRowHandlers[] = {
    RowHandler<&OnRevisionTickChange>("fmProInf", "chkYesNo", "Change", kRevisionRows),
};

}  // namespace

std::string RevisionControl(std::string_view stem, int32_t row) { return std::string(stem) + std::to_string(row); }

void SwitchToForm(Library& lib, host::Form&, std::string& currentName, std::string& targetName) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { SaveFormData(lib, currentName); });
    rt::Step([&] { ShowInputForm(lib, targetName, ""); });
}

// One handler for the three rows. Unticking a row empties and disables it
// and unticks every row below (each of those runs this handler nested, at
// once); ticking it enables its boxes and the next row's tick box. No
// suspend flag is consulted: a restore and the defaults buttons run it too.
void OnRevisionTickChange(Library& lib, host::Form& form, int16_t row) {
    LeaveScreenUpdatingOff(lib);
    const std::string tick = RevisionControl("chkYesNo", row);
    bool unticked = true;
    rt::Step([&] { unticked = form.Controls(tick).Value() == rt::Variant(false); });
    for (int32_t later = row + 1; later <= kRevisionRows; ++later)
        setup::Set(form, RevisionControl("chkYesNo", later), [](host::Control& c) { c.SetValue(false); });
    const auto eachBox = [&](auto&& write) {
        for (std::string_view field : kRevisionFields)
            setup::Set(form, RevisionControl("txt" + std::string(field), row), write);
    };
    if (unticked) {
        setup::Set(form, tick, [](host::Control& c) { c.SetCaption("N"); });
        eachBox([](host::Control& c) { c.SetText(""); });
        for (int32_t later = row + 1; later <= kRevisionRows; ++later)
            setup::Set(form, RevisionControl("chkYesNo", later), [](host::Control& c) { c.SetEnabled(false); });
        eachBox([](host::Control& c) { c.SetEnabled(false); });
        return;
    }
    if (row + 1 <= kRevisionRows)
        setup::Set(form, RevisionControl("chkYesNo", row + 1), [](host::Control& c) { c.SetEnabled(true); });
    if (row + 2 <= kRevisionRows)
        setup::Set(form, RevisionControl("chkYesNo", row + 2), [](host::Control& c) { c.SetEnabled(false); });
    setup::Set(form, tick, [](host::Control& c) { c.SetCaption("Y"); });
    eachBox([](host::Control& c) { c.SetEnabled(true); });
}

}  // namespace project_information

extern const FormModule kProjectInformationForm{
    "fmProInf",
    &project_information::Design,
    project_information::kEntries,
    project_information::kRowHandlers,
    {},
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace kalvo
