// The section list of a rolled member row: the sections that the catalogue
// sheet lists under the row's profile. One routine serves every rolled
// table; a family names its form, boxes and sheet.
#pragma once

#include <cstdint>
#include <string>

#include "base/registry.h"
#include "base/table_index.h"

namespace kalvo {

class Library;

// The profile and section boxes are the table's profile and key fields.
struct SectionListFamily {
    TableIndex table;
    const char* sheet;  // "WeiIRol"
    // The tee filler: trims the profile, never blanks a box, leaves out blank
    // cells, does nothing without a loaded form.
    bool tee;
};

extern const SectionListFamily kRolledISections;
extern const SectionListFamily kTeeSections;
extern const SectionListFamily kEqualAngleHrSections;
extern const SectionListFamily kUnequalAngleHrSections;
extern const SectionListFamily kChannelHrSections;
extern const SectionListFamily kShsSections;
extern const SectionListFamily kRhsSections;
extern const SectionListFamily kCircularHollowSections;

// Rebuilds the section list of one row (row is not changed). A profile of
// "0" or empty blanks the row's profile and section (not for tees); a profile
// that row 2 of the sheet does not hold leaves the list empty. Raises to the
// caller when the form is not loaded (not for tees) or lacks the row's boxes.
void FillRowSectionList(Library& lib, const SectionListFamily* family, std::string& formName, int16_t& row);

inline void FillRolledISectionList(Library& lib, std::string& formName, int16_t& row) {
    FillRowSectionList(lib, &kRolledISections, formName, row);
}
inline void FillTeeSectionList(Library& lib, std::string& formName, int16_t& row) {
    FillRowSectionList(lib, &kTeeSections, formName, row);
}
inline void FillEqualAngleHrSectionList(Library& lib, std::string& formName, int16_t& row) {
    FillRowSectionList(lib, &kEqualAngleHrSections, formName, row);
}
inline void FillUnequalAngleHrSectionList(Library& lib, std::string& formName, int16_t& row) {
    FillRowSectionList(lib, &kUnequalAngleHrSections, formName, row);
}
inline void FillChannelHrSectionList(Library& lib, std::string& formName, int16_t& row) {
    FillRowSectionList(lib, &kChannelHrSections, formName, row);
}
inline void FillShsSectionList(Library& lib, std::string& formName, int16_t& row) {
    FillRowSectionList(lib, &kShsSections, formName, row);
}
inline void FillRhsSectionList(Library& lib, std::string& formName, int16_t& row) {
    FillRowSectionList(lib, &kRhsSections, formName, row);
}
inline void FillCircularHollowSectionList(Library& lib, std::string& formName, int16_t& row) {
    FillRowSectionList(lib, &kCircularHollowSections, formName, row);
}

// The handrail's rail and post section lists (cmbHanRaiHSec, cmbHanRaiPSec)
// from its one profile box, both with the same items.
void FillHandrailSectionLists(Library& lib, std::string& formName);

void RegisterSectionListEntries(Registry& registry);

}  // namespace kalvo
