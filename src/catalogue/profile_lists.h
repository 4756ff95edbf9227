// The profile lists of the rolled member rows: the row-2 profiles of the
// blocks of the catalogue chosen for the section family (FormData B1 to
// B7), up to a column limit of each sheet.
#pragma once

#include <cstdint>
#include <string>

#include "base/program_state.h"
#include "base/registry.h"
#include "base/table_index.h"

namespace kalvo {

class Library;

// A table's family fills the profile box of every row (the table's profile
// field); a family without a table fills the one box it names.
struct ProfileListFamily {
    TableIndex table;  // 0: none
    const char* box;   // the one box, without a table
    const char* sheet;
    int32_t choiceRow;   // FormData column B
    int32_t lastColumn;  // the first column of the last block offered
};

// Clears every profile list of the family on the named form, then adds, to
// every row, the profile of each matching block in column order. Screen
// updating is on again at the end; a form that is not loaded changes nothing.
void FillProfileFamily(Library& lib, const ProfileListFamily* family, std::string& formName);

// The profile lists of the named form (the rolled forms and the handrail).
void FillRolledProfileListsFor(Library& lib, std::string& formName);

void FillRolledIProfileLists(Library& lib, std::string& formName);
void FillTeeProfileLists(Library& lib, std::string& formName);
void FillEqualAngleHrProfileLists(Library& lib, std::string& formName);
void FillUnequalAngleHrProfileLists(Library& lib, std::string& formName);
void FillChannelHrProfileLists(Library& lib, std::string& formName);
void FillShsProfileLists(Library& lib, std::string& formName);
void FillRhsProfileLists(Library& lib, std::string& formName);
void FillCircularHollowProfileLists(Library& lib, std::string& formName);
void FillHandrailProfileList(Library& lib, std::string& formName);

void RegisterProfileListEntries(Registry& registry);

}  // namespace kalvo
