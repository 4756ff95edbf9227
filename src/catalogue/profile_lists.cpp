/*
 * Fills the profile combo boxes of the rolled member forms and of the handrail from the program
 * sheets. A ProfileListFamily names either a table, whose rows each have a profile box, or one
 * box, along with a sheet, a FormData choice row and a column limit. FillProfileFamily gathers the
 * family's boxes, clears them and adds the profiles of the sheet's blocks that match the chosen
 * catalogue. FillRolledProfileListsFor hands kProfileForms, the form name and FillProfileFamily to
 * DispatchFillers.
 */
#include "catalogue/profile_lists.h"

#include <optional>
#include <vector>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/member_schema.h"
#include "base/screen_updating.h"
#include "base/table_index.h"
#include "catalogue/catalogue_cells.h"
#include "catalogue/form_dispatch.h"
#include "host/application.h"
#include "host/forms.h"
#include "host/worksheet.h"
#include "runtime/error.h"

namespace kalvo {
namespace {

// Fields in order: table, lone box (nullptr, since the table's rows give the boxes), sheet, choice
// row, limit. The two angle families share choice row 3 and limit 49 but read different sheets.
constexpr ProfileListFamily kRolledI{lngIdxIRol, nullptr, "WeiIRol", 1, 214};
constexpr ProfileListFamily kTee{lngIdxTee, nullptr, "WeiTee", 2, 13};
constexpr ProfileListFamily kEqualAngleHr{lngIdxAngEquAngHR, nullptr, "WeiEquAngHR", 3, 49};
constexpr ProfileListFamily kUnequalAngleHr{lngIdxAngUneAngHR, nullptr, "WeiUneAngHR", 3, 49};
constexpr ProfileListFamily kChannelHr{lngIdxCSecChaHR, nullptr, "WeiChaHR", 4, 88};
constexpr ProfileListFamily kShs{lngIdxTubSecSHS, nullptr, "WeiSHS", 5, 61};
constexpr ProfileListFamily kRhs{lngIdxTubSecRHS, nullptr, "WeiRHS", 6, 58};
constexpr ProfileListFamily kCircularHollow{lngIdxCirSecCHS, nullptr, "WeiCHS", 7, 67};
// The default TableIndex makes ProfileBoxes return only cmbHanRaiPro. Sheet, choice row and limit
// equal those of kCircularHollow, so the handrail offers the same profiles as the circular hollow
// rows.
constexpr ProfileListFamily kHandrail{TableIndex{}, "cmbHanRaiPro", "WeiCHS", 7, 67};

using ProfileForm = FormFillers<ProfileListFamily, 2>;
// Each entry pairs a form name with the families whose lists sit on it, at most two by the
// template argument; fmAngHR and fmTubSec use both slots.
constexpr ProfileForm kProfileForms[] = {
    {"fmIRol", {&kRolledI}},    {"fmTRol", {&kTee}},          {"fmAngHR", {&kEqualAngleHr, &kUnequalAngleHr}},
    {"fmCRol", {&kChannelHr}},  {"fmTubSec", {&kShs, &kRhs}}, {"fmCirSec", {&kCircularHollow}},
    {"fmHanRai", {&kHandrail}},
};

// MemberTables is indexed by table minus one, and the row count is read from lib.state through
// that entry's member pointer. The boxes are the profile stem followed by 1 to rows, so three rows
// and stem S give S1, S2, S3. A row count of 0 gives no boxes, and then nothing is cleared or
// filled.
std::vector<host::Control*> ProfileBoxes(Library& lib, host::Form& form, const ProfileListFamily& family) {
    if (family.table == TableIndex{}) return {&form.Controls(family.box)};
    std::vector<host::Control*> boxes;
    const std::string prefix = schema::ControlStemWith(family.table, schema::FieldRole::Profile);
    const int16_t rows = lib.state.*MemberTables()[static_cast<size_t>(family.table) - 1].rows;
    for (int32_t row = 1; row <= rows; ++row) boxes.push_back(&form.Controls(prefix + std::to_string(row)));
    return boxes;
}

}  // namespace

void FillProfileFamily(Library& lib, const ProfileListFamily* family, std::string& formName) {
    ScreenUpdatingOffScope screen(lib);
    // Runs before ProfileBoxes because the row counts read from lib.state are the ones InitGlobals
    // sets.
    InitGlobals(lib);
    host::Form* form = LoadedForm(lib, formName);
    if (form == nullptr) {
        // On this early return the screen scope is told to leave updating off instead of ending as
        // usual.
        screen.LeaveOff();
        return;
    }
    // A missing sheet or an error value in the choice offers no profile.
    const std::optional<std::string> choice = CatalogueChoice(lib, family->choiceRow);
    host::Worksheet* sheet = ProgramSheet(lib, family->sheet);
    const std::vector<host::Control*> boxes = ProfileBoxes(lib, *form, *family);
    // The boxes are cleared before the choice and sheet are checked, so a missing sheet or a bad
    // choice leaves empty lists rather than stale ones.
    for (host::Control* box : boxes) box->Clear();
    if (choice && sheet != nullptr) {
        // Every profile goes into every box in the same order, so all rows of a table offer one
        // list; the last argument turns trimming on.
        for (const std::string& profile : BlockProfiles(*sheet, *choice, family->lastColumn, true))
            for (host::Control* box : boxes) box->AddItem(profile);
    }
}

void FillRolledProfileListsFor(Library& lib, std::string& formName) {
    DispatchFillers<ProfileListFamily, 2>(lib, kProfileForms, formName, &FillProfileFamily);
}

void FillRolledIProfileLists(Library& lib, std::string& formName) { FillProfileFamily(lib, &kRolledI, formName); }
void FillTeeProfileLists(Library& lib, std::string& formName) { FillProfileFamily(lib, &kTee, formName); }
void FillEqualAngleHrProfileLists(Library& lib, std::string& formName) {
    FillProfileFamily(lib, &kEqualAngleHr, formName);
}
void FillUnequalAngleHrProfileLists(Library& lib, std::string& formName) {
    FillProfileFamily(lib, &kUnequalAngleHr, formName);
}
void FillChannelHrProfileLists(Library& lib, std::string& formName) { FillProfileFamily(lib, &kChannelHr, formName); }
void FillShsProfileLists(Library& lib, std::string& formName) { FillProfileFamily(lib, &kShs, formName); }
void FillRhsProfileLists(Library& lib, std::string& formName) { FillProfileFamily(lib, &kRhs, formName); }
void FillCircularHollowProfileLists(Library& lib, std::string& formName) {
    FillProfileFamily(lib, &kCircularHollow, formName);
}
void FillHandrailProfileList(Library& lib, std::string& formName) { FillProfileFamily(lib, &kHandrail, formName); }

void RegisterProfileListEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&FillRolledProfileListsFor>("FillRolledProfileListsFor"),
        StandardProcedure<&FillProfileFamily, &kRolledI>("FillRolledIProfileLists"),
        StandardProcedure<&FillProfileFamily, &kTee>("FillTeeProfileLists"),
        StandardProcedure<&FillProfileFamily, &kEqualAngleHr>("FillEqualAngleHrProfileLists"),
        StandardProcedure<&FillProfileFamily, &kUnequalAngleHr>("FillUnequalAngleHrProfileLists"),
        StandardProcedure<&FillProfileFamily, &kChannelHr>("FillChannelHrProfileLists"),
        StandardProcedure<&FillProfileFamily, &kShs>("FillShsProfileLists"),
        StandardProcedure<&FillProfileFamily, &kRhs>("FillRhsProfileLists"),
        StandardProcedure<&FillProfileFamily, &kCircularHollow>("FillCircularHollowProfileLists"),
        StandardProcedure<&FillProfileFamily, &kHandrail>("FillHandrailProfileList"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
