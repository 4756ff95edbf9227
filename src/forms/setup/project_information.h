// The project information form fmProInf: project and structure data, three
// revision rows, the logo choice, Skip, the backup retrieval, the checks of
// Next and the three defaults buttons over the sheet ProInf_Default.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/form_module.h"

namespace kalvo {

extern const FormModule kProjectInformationForm;

namespace project_information {

// The fields of a revision row's five text boxes, in table order; the boxes
// of row n are "txt" + field + n, its tick box "chkYesNo" + n.
inline constexpr std::array<std::string_view, 5> kRevisionFields{"RevNum", "PreBy", "PreDat", "CheBy", "CheDat"};
inline constexpr int16_t kRevisionRows = 3;
// "txtRevNum2", "chkYesNo3" ...
std::string RevisionControl(std::string_view stem, int32_t row);

// Saves this form into FormData and shows the target; no check runs here.
void SwitchToForm(Library& lib, host::Form& form, std::string& currentName, std::string& targetName);

// The member designation and the consistency of the revision rows.
void ValidateProjectInformation(Library& lib, host::Form& form);
// Refuses an empty form unless Skip is ticked; otherwise brings fmSecPro forward.
void CheckProjectInformationEntered(Library& lib, host::Form& form);

// The change handler of chkYesNo1 .. chkYesNo3.
void OnRevisionTickChange(Library& lib, host::Form& form, int16_t row);

// The defaults buttons: the 43 properties from and to ProInf_Default.
void OnDefaultClick(Library& lib, host::Form& form);
void OnSetAsDefaultClick(Library& lib, host::Form& form);
void OnRestoreFactorySettingsClick(Library& lib, host::Form& form);

}  // namespace project_information
}  // namespace kalvo
