/*
 * Rebuilds a section combo list from a catalogue sheet once a profile is chosen.
 * FillRowSectionList serves all eight rolled tables: it builds the row's profile and section box
 * names from the table's field stems and the row number, reads the profile, asks SectionsOn for
 * the sections listed under it on the family's sheet and adds them. The tee flag changes how a
 * missing form, blank cells and trimming are handled. FillHandrailSectionLists reads the
 * handrail's one profile box and gives the rail and post lists the same items.
 */
#include "catalogue/section_lists.h"

#include <optional>
#include <vector>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/member_schema.h"
#include "base/screen_updating.h"
#include "catalogue/catalogue_cells.h"
#include "host/forms.h"
#include "host/worksheet.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/strings.h"

namespace kalvo {

// Declared extern in the header; only the tee family sets its flag.
constexpr SectionListFamily kRolledISections{lngIdxIRol, "WeiIRol", false};
constexpr SectionListFamily kTeeSections{lngIdxTee, "WeiTee", true};
constexpr SectionListFamily kEqualAngleHrSections{lngIdxAngEquAngHR, "WeiEquAngHR", false};
constexpr SectionListFamily kUnequalAngleHrSections{lngIdxAngUneAngHR, "WeiUneAngHR", false};
constexpr SectionListFamily kChannelHrSections{lngIdxCSecChaHR, "WeiChaHR", false};
constexpr SectionListFamily kShsSections{lngIdxTubSecSHS, "WeiSHS", false};
constexpr SectionListFamily kRhsSections{lngIdxTubSecRHS, "WeiRHS", false};
constexpr SectionListFamily kCircularHollowSections{lngIdxCirSecCHS, "WeiCHS", false};

namespace {

// The handrail sections come from the circular hollow sheet, the same one its profile list uses.
constexpr const char* kHandrailSheet = "WeiCHS";

// The sections of a profile on a program sheet; nullopt when the sheet is
// missing (a user-edited workbook: empty lists, no error), when row 2 does
// not hold the profile or when nothing stands below row 3.
std::optional<std::vector<rt::Variant>> SectionsOn(Library& lib, const char* sheetName, const std::string& profile) {
    host::Worksheet* sheet = ProgramSheet(lib, sheetName);
    if (sheet == nullptr) return std::nullopt;
    return ProfileSections(*sheet, profile);
}

// Turns a form that is not loaded into errObjectNotSet, which goes to the caller.
host::Form& RequireForm(Library& lib, std::string& formName) {
    host::Form* form = LoadedForm(lib, formName);
    if (form == nullptr) throw rt::Error(rt::errObjectNotSet);
    return *form;
}

}  // namespace

void FillRowSectionList(Library& lib, const SectionListFamily* family, std::string& formName, int16_t& row) {
    LeaveScreenUpdatingOff(lib);
    host::Form* form = LoadedForm(lib, formName);
    // A tee without a loaded form returns quietly; every other family raises errObjectNotSet.
    if (form == nullptr && family->tee) return;
    if (form == nullptr) throw rt::Error(rt::errObjectNotSet);
    const std::string number = std::to_string(row);
    const std::string profileStem = schema::ControlStemWith(family->table, schema::FieldRole::Profile);
    const std::string sectionStem = schema::ControlStemWith(family->table, schema::FieldRole::Key);
    host::Control& profileBox = form->Controls(profileStem + number);
    host::Control& sectionBox = form->Controls(sectionStem + number);
    // Cleared before any test, so every later path, even a missing sheet or an unknown profile,
    // leaves no stale sections behind.
    sectionBox.Clear();
    // A non-tee row with a profile of 0 or empty has both boxes blanked; a tee skips this test and
    // looks its profile up as it stands.
    if (!family->tee && rt::IsZeroOrEmpty(profileBox.Text())) {
        Blank(profileBox);
        Blank(sectionBox);
        return;
    }
    // The test above reads Text, but the lookup uses Value converted to a string; only the tee
    // trims it.
    std::string profile = rt::CStr(profileBox.Value());
    if (family->tee) profile = rt::Trim(profile);
    const std::optional<std::vector<rt::Variant>> sections = SectionsOn(lib, family->sheet, profile);
    if (!sections) return;
    AddListItems(sectionBox, *sections, family->tee);
    // Non-tee rows end with the section box empty even when the new list offers the old section,
    // so a profile change never keeps one.
    if (!family->tee) Blank(sectionBox);
}

// Unlike FillRowSectionList, a missing form always raises here, through RequireForm.
void FillHandrailSectionLists(Library& lib, std::string& formName) {
    LeaveScreenUpdatingOff(lib);
    host::Form& form = RequireForm(lib, formName);
    host::Control& profileBox = form.Controls("cmbHanRaiPro");
    host::Control& railBox = form.Controls("cmbHanRaiHSec");
    host::Control& postBox = form.Controls("cmbHanRaiPSec");
    railBox.Clear();
    postBox.Clear();
    if (rt::IsZeroOrEmpty(profileBox.Text())) {
        Blank(profileBox);
        Blank(railBox);
        Blank(postBox);
        return;
    }
    const std::optional<std::vector<rt::Variant>> sections =
        SectionsOn(lib, kHandrailSheet, rt::CStr(profileBox.Value()));
    if (!sections) return;
    for (const rt::Variant& cell : *sections) {
        // Each cell goes to both lists, so they stay equal item for item.
        const std::span<const rt::Variant> one(&cell, 1);
        AddListItems(railBox, one, false);
        AddListItems(postBox, one, false);
    }
    // Rail and post both end empty after every profile change.
    Blank(railBox);
    Blank(postBox);
}

void RegisterSectionListEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&FillRowSectionList, &kRolledISections>("FillRolledISectionList"),
        StandardProcedure<&FillRowSectionList, &kTeeSections>("FillTeeSectionList"),
        StandardProcedure<&FillRowSectionList, &kEqualAngleHrSections>("FillEqualAngleHrSectionList"),
        StandardProcedure<&FillRowSectionList, &kUnequalAngleHrSections>("FillUnequalAngleHrSectionList"),
        StandardProcedure<&FillRowSectionList, &kChannelHrSections>("FillChannelHrSectionList"),
        StandardProcedure<&FillRowSectionList, &kShsSections>("FillShsSectionList"),
        StandardProcedure<&FillRowSectionList, &kRhsSections>("FillRhsSectionList"),
        StandardProcedure<&FillRowSectionList, &kCircularHollowSections>("FillCircularHollowSectionList"),
        StandardProcedure<&FillHandrailSectionLists>("FillHandrailSectionLists"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
