// The section profile form fmSecPro: the catalogue of each of the seven
// rolled section families and the BOQ split-up switch, kept in FormData
// B1:B8 when the form is left.
#pragma once

#include <cstdint>
#include <string>

#include "forms/form_module.h"

namespace kalvo {

extern const FormModule kSectionProfileForm;

namespace section_profile {

// intCheckFailed = 1, with a message, when any of the seven lists is empty.
void ValidateSectionProfile(Library& lib, host::Form& form);
// skipCheck 1 leaves without the check (Previous); then saves this form
// into FormData and shows the target.
void SwitchToForm(Library& lib, host::Form& form, std::string& ownName, std::string& targetName,
                  int32_t& skipCheck);

}  // namespace section_profile
}  // namespace kalvo
