// What happens when a row's profile changes: the row's section list is
// rebuilt and the inputs that belonged to the old section are emptied. One
// routine serves the eight rolled tables; the handrail and the staircase
// stringer type have their own.
#pragma once

#include <cstdint>
#include <string>

#include "base/registry.h"
#include "base/table_index.h"

namespace kalvo {

class Library;
struct SectionListFamily;

// A rolled table whose rows start with a profile and a section: its form
// and its row's fields (profile, section, then the rest) come from its schema.
struct ProfileRowFamily {
    TableIndex table;
    const SectionListFamily* sections;
};

extern const ProfileRowFamily kRolledIProfileRow;
extern const ProfileRowFamily kTeeProfileRow;
extern const ProfileRowFamily kEqualAngleHrProfileRow;
extern const ProfileRowFamily kUnequalAngleHrProfileRow;
extern const ProfileRowFamily kChannelHrProfileRow;
extern const ProfileRowFamily kShsProfileRow;
extern const ProfileRowFamily kRhsProfileRow;
extern const ProfileRowFamily kCircularHollowProfileRow;

// While a form is being filled nothing happens. A profile of "0" or empty
// (after trimming) empties the whole row. Otherwise the row's section list
// is rebuilt, the section emptied when blank is True, and every field after
// the section emptied. Errors go to the caller.
void OnProfileRowChange(Library& lib, const ProfileRowFamily* family, int16_t& row, bool blank);

inline void OnRolledIProfileChange(Library& lib, int16_t& row, bool blank) {
    OnProfileRowChange(lib, &kRolledIProfileRow, row, blank);
}
inline void OnTeeProfileChange(Library& lib, int16_t& row, bool blank) {
    OnProfileRowChange(lib, &kTeeProfileRow, row, blank);
}
inline void OnEqualAngleHrProfileChange(Library& lib, int16_t& row, bool blank) {
    OnProfileRowChange(lib, &kEqualAngleHrProfileRow, row, blank);
}
inline void OnUnequalAngleHrProfileChange(Library& lib, int16_t& row, bool blank) {
    OnProfileRowChange(lib, &kUnequalAngleHrProfileRow, row, blank);
}
inline void OnChannelHrProfileChange(Library& lib, int16_t& row, bool blank) {
    OnProfileRowChange(lib, &kChannelHrProfileRow, row, blank);
}
inline void OnShsProfileChange(Library& lib, int16_t& row, bool blank) {
    OnProfileRowChange(lib, &kShsProfileRow, row, blank);
}
inline void OnRhsProfileChange(Library& lib, int16_t& row, bool blank) {
    OnProfileRowChange(lib, &kRhsProfileRow, row, blank);
}
inline void OnCircularHollowProfileChange(Library& lib, int16_t& row, bool blank) {
    OnProfileRowChange(lib, &kCircularHollowProfileRow, row, blank);
}

// Refills the handrail's rail and post lists; blank empties both sections.
void OnHandrailProfileChange(Library& lib, bool blank);

// Refills the staircase stringer profile list with the form's handlers held
// off (blnEventsOn False, put back afterwards, also after an error); blank
// empties the stringer profile, section and unit weight.
void OnStaircaseStringerProfileTypeChange(Library& lib, std::string formName, bool blank);

void RegisterProfileChangeEntries(Registry& registry);

}  // namespace kalvo
