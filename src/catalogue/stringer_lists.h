// The stringer and bracing choices of the caged ladder and the staircase:
// profile type, then profile (the blocks of the chosen catalogue), then
// section, and what happens when the user changes a type or a profile.
#pragma once

#include <cstdint>
#include <string>

#include "base/registry.h"

namespace kalvo::host {
class Control;
class Worksheet;
}  // namespace kalvo::host

namespace kalvo {

class Library;

// A profile type: its list text, its catalogue sheet and the FormData row
// (column B) that holds the catalogue chosen for that section family.
struct SectionType {
    const char* text;
    const char* sheet;
    int32_t choiceRow;
};

// The program's catalogue sheet for a type text (trimmed, compared as it
// stands); nullptr for any other text or when the sheet is missing.
host::Worksheet* GetSectionSheetForType(Library& lib, const std::string& profileType);
// True when an item of the list, trimmed, equals the value, trimmed.
bool ComboListContains(Library& lib, host::Control& combo, const std::string& value);

void FillCagedLadderStringerProfileList(Library& lib, std::string& formName);
void FillCagedLadderStringerSectionList(Library& lib, std::string& formName);

struct StairProfileFamily {
    const char* typeBox;
    const char* profileBox;
    const SectionType* types[4];  // in test order; nullptr ends the list
};
extern const StairProfileFamily kStairStringerProfiles;
extern const StairProfileFamily kStairBracingProfiles;
// The caged ladder's rolled stringer: its types and boxes.
extern const StairProfileFamily kCagedLadderStringerProfiles;
// The type of a family whose list text is `text`, or nullptr.
const SectionType* FamilyType(const StairProfileFamily& family, const std::string& text);
// Refills a staircase profile list, keeping the profile shown when the new
// list still offers it.
void FillStairProfileList(Library& lib, const StairProfileFamily* family, std::string& formName);
inline void FillStaircaseStringerProfileList(Library& lib, std::string& formName) {
    FillStairProfileList(lib, &kStairStringerProfiles, formName);
}
inline void FillStaircaseBracingProfileList(Library& lib, std::string& formName) {
    FillStairProfileList(lib, &kStairBracingProfiles, formName);
}

// The section list of the named section box from the profile and type boxes,
// keeping the section shown when the new list still offers it.
void FillSectionList(Library& lib, const std::string& formName, const std::string& typeControl,
                     const std::string& profileControl, const std::string& sectionControl);
void RefreshSectionList(Library& lib, const std::string& formName, const std::string& typeControl,
                        const std::string& profileControl, const std::string& sectionControl, bool blank);

// A type or profile change of the assembly forms: the refill runs with the
// form's handlers held off; blank empties the dependent boxes after it.
struct StringerChange {
    void (*refill)(Library& lib, const std::string& formName, bool blank);
    const char* emptied[4];  // nullptr ends the list
};
extern const StringerChange kCagedLadderStringerTypeChange;
extern const StringerChange kStaircaseBracingTypeChange;
extern const StringerChange kStaircaseBracingProfileChange;
extern const StringerChange kStringerProfileChange;
void OnStringerChange(Library& lib, const StringerChange* change, const std::string& formName, bool blank);
inline void OnCagedLadderStringerProfileTypeChange(Library& lib, const std::string& formName, bool blank) {
    OnStringerChange(lib, &kCagedLadderStringerTypeChange, formName, blank);
}
inline void OnStaircaseBracingProfileTypeChange(Library& lib, const std::string& formName, bool blank) {
    OnStringerChange(lib, &kStaircaseBracingTypeChange, formName, blank);
}
inline void OnStaircaseBracingProfileChange(Library& lib, const std::string& formName, bool blank) {
    OnStringerChange(lib, &kStaircaseBracingProfileChange, formName, blank);
}
inline void OnStringerProfileChange(Library& lib, const std::string& formName, bool blank) {
    OnStringerChange(lib, &kStringerProfileChange, formName, blank);
}
// The caged ladder's profile change: no hold on the handlers, so the
// refill's writes reach the form's own handlers.
void OnCagedLadderStringerProfileChange(Library& lib, const std::string& formName, bool blank);

void RegisterStringerListEntries(Registry& registry);

}  // namespace kalvo
