/*
 * Fills the profile and section lists of the staircase and caged ladder stringer and bracing
 * boxes. A SectionType ties a type text shown in a type box to a program sheet and a FormData
 * choice row. A StairProfileFamily names a type box, a profile box and up to four allowed types,
 * ended by nullptr. Profile lists come from the blocks of the chosen catalogue up to column 67,
 * and section lists from ProfileSections under the chosen profile. The change handlers wrap these
 * fillers: they do nothing while blnLoading is set, hold form events with EventsHold, and, when
 * blank is true, empty the boxes a StringerChange lists.
 */
#include "catalogue/stringer_lists.h"

#include <optional>
#include <span>
#include <vector>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "catalogue/catalogue_cells.h"
#include "catalogue/events_hold.h"
#include "host/application.h"
#include "host/forms.h"
#include "host/worksheet.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/strings.h"

namespace kalvo {
namespace {

// The stringer and bracing profiles may come from this far right only.
constexpr int32_t kStringerLastColumn = 67;

// A type text must equal the type box text exactly. GetSectionSheetForType and the caged ladder
// section filler trim the box text first; the profile fillers do not. The circular hollow sheet
// has no entry here.
constexpr SectionType kSectionTypes[] = {
    {"I-SECTION", "WeiIRol", 1},         {"T-SECTION", "WeiTee", 2}, {"EQUAL ANGLE", "WeiEquAngHR", 3},
    {"UNEQUAL ANGLE", "WeiUneAngHR", 3}, {"CHANNEL", "WeiChaHR", 4}, {"TUBE (SHS)", "WeiSHS", 5},
    {"TUBE (RHS)", "WeiRHS", 6},
};
// Named references into the table so the family constants can point at single entries; the two
// angles share choice row 3 but read different sheets.
constexpr const SectionType& kISection = kSectionTypes[0];
constexpr const SectionType& kTSection = kSectionTypes[1];
constexpr const SectionType& kEqualAngle = kSectionTypes[2];
constexpr const SectionType& kUnequalAngle = kSectionTypes[3];
constexpr const SectionType& kChannel = kSectionTypes[4];
constexpr const SectionType& kTubeShs = kSectionTypes[5];
constexpr const SectionType& kTubeRhs = kSectionTypes[6];

const SectionType* FindType(std::span<const SectionType* const> types, const std::string& text) {
    for (const SectionType* type : types)
        if (type != nullptr && text == type->text) return type;
    return nullptr;
}

// Counts the leading non-null slots: {&kChannel, &kEqualAngle, &kUnequalAngle, nullptr} gives a
// span of 3. A null slot hides any types after it.
std::span<const SectionType* const> TypesOf(const StairProfileFamily& family) {
    size_t count = 0;
    while (count < std::size(family.types) && family.types[count] != nullptr) ++count;
    return {family.types, count};
}

// The profiles the type's catalogue offers, from its sheet's first blocks;
// none when the sheet or FormData is missing or the choice is an error.
std::vector<std::string> ProfilesOfType(Library& lib, const SectionType& type, bool trim) {
    const std::optional<std::string> catalogue = CatalogueChoice(lib, type.choiceRow);
    host::Worksheet* sheet = ProgramSheet(lib, type.sheet);
    if (!catalogue || sheet == nullptr) return {};
    // Profiles come from blocks whose first column is at most 67, and are trimmed only when trim
    // is set.
    return BlockProfiles(*sheet, *catalogue, kStringerLastColumn, trim);
}

void AddTexts(host::Control& box, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) rt::Step([&] { box.AddItem(text); });
}

// Puts the old value back when the refilled list still offers it, else
// empties the box.
void KeepIfListed(Library& lib, host::Control& box, const std::string& old) {
    // The caller passes old already trimmed; an empty old value always blanks the box.
    if (!old.empty() && ComboListContains(lib, box, old)) {
        box.SetValue(old);
    } else {
        Blank(box);
    }
}

}  // namespace

// Four slots each; the staircase stringer fills all four, and the other two end in the nullptr
// where TypesOf stops.
constexpr StairProfileFamily kStairStringerProfiles{
    "cmbStringerProTyp", "cmbStringerPro", {&kChannel, &kTubeRhs, &kTubeShs, &kISection}};
constexpr StairProfileFamily kCagedLadderStringerProfiles{
    "cmbStringerProTyp", "cmbStringerPro", {&kChannel, &kEqualAngle, &kUnequalAngle, nullptr}};
constexpr StairProfileFamily kStairBracingProfiles{
    "cmbBracingProTyp", "cmbBracingPro", {&kEqualAngle, &kUnequalAngle, &kTSection, nullptr}};

const SectionType* FamilyType(const StairProfileFamily& family, const std::string& text) {
    return FindType(TypesOf(family), text);
}

// Trims the text and searches all seven types whatever the family; an unknown text gives nullptr.
host::Worksheet* GetSectionSheetForType(Library& lib, const std::string& profileType) {
    const std::string text = rt::Trim(profileType);
    for (const SectionType& type : kSectionTypes)
        if (text == type.text) return ProgramSheet(lib, type.sheet);
    return nullptr;
}

// Trims the wanted value and each list entry before an exact comparison, so only surrounding
// blanks are ignored: a wanted X1 matches a listed " X1 ". An empty list gives false.
bool ComboListContains(Library&, host::Control& combo, const std::string& value) {
    const std::string wanted = rt::Trim(value);
    for (int32_t i = 0; i < combo.ListCount(); ++i)
        if (rt::Trim(rt::CStr(combo.List(i))) == wanted) return true;
    return false;
}

// The whole refill runs in one step, so an error such as a missing box ends it at that point
// without reaching the caller. The profile and section lists are cleared and the unit weight
// blanked before the type is read, so an unknown type leaves all three empty.
void FillCagedLadderStringerProfileList(Library& lib, std::string& formName) {
    const ScreenUpdatingOffScope screen(lib);
    rt::Step([&] {
        host::Form* form = LoadedForm(lib, formName);
        if (form == nullptr) return;
        host::Control& profileBox = form->Controls("cmbStringerPro");
        profileBox.Clear();
        form->Controls("cmbStringerSec").Clear();
        Blank(form->Controls("txtStringerSecUniWei"));
        const SectionType* type =
            FamilyType(kCagedLadderStringerProfiles, rt::CStr(form->Controls("cmbStringerProTyp").Value()));
        if (type == nullptr) return;
        // The caged ladder profiles are added untrimmed, unlike the staircase lists.
        AddTexts(profileBox, ProfilesOfType(lib, *type, false));
    });
}

// The profile is trimmed before the zero-or-empty test, so a box holding only blanks counts as
// empty and both boxes are blanked.
void FillCagedLadderStringerSectionList(Library& lib, std::string& formName) {
    const ScreenUpdatingOffScope screen(lib);
    rt::Step([&] {
        host::Form* form = LoadedForm(lib, formName);
        if (form == nullptr) return;
        host::Control& profileBox = form->Controls("cmbStringerPro");
        host::Control& sectionBox = form->Controls("cmbStringerSec");
        sectionBox.Clear();
        const std::string profile = rt::Trim(rt::CStr(profileBox.Value()));
        if (rt::IsZeroOrEmpty(profile)) {
            Blank(profileBox);
            Blank(sectionBox);
            return;
        }
        const std::string typeText = rt::Trim(rt::CStr(form->Controls("cmbStringerProTyp").Value()));
        const SectionType* type = FamilyType(kCagedLadderStringerProfiles, typeText);
        // An unknown type or a missing sheet gives no sections; the section box is blanked in
        // either case.
        host::Worksheet* sheet = type == nullptr ? nullptr : ProgramSheet(lib, type->sheet);
        const std::optional<std::vector<rt::Variant>> sections =
            sheet == nullptr ? std::nullopt : ProfileSections(*sheet, profile);
        if (sections) AddListItems(sectionBox, *sections, true);
        Blank(sectionBox);  // the previous section is never kept
    });
}

// Runs without a step or a screen scope, so an error from a missing box reaches the caller. The
// old profile is read before Clear so that KeepIfListed can put it back when the new type still
// lists it.
void FillStairProfileList(Library& lib, const StairProfileFamily* family, std::string& formName) {
    host::Form* form = LoadedForm(lib, formName);
    if (form == nullptr) return;
    host::Control& profileBox = form->Controls(family->profileBox);
    const std::string old = rt::Trim(rt::CStr(profileBox.Value()));
    const SectionType* type = FamilyType(*family, rt::CStr(form->Controls(family->typeBox).Value()));
    profileBox.Clear();
    if (type == nullptr) {
        Blank(profileBox);
        return;
    }
    AddTexts(profileBox, ProfilesOfType(lib, *type, true));
    KeepIfListed(lib, profileBox, old);
}

// Also runs without a step. A profile of 0 or empty blanks the profile and the section. An unknown
// type, a missing sheet or an unlisted profile blanks only the section. Otherwise the old section
// is kept when it is still listed.
void FillSectionList(Library& lib, const std::string& formName, const std::string& typeControl,
                     const std::string& profileControl, const std::string& sectionControl) {
    host::Form* form = LoadedForm(lib, formName);
    if (form == nullptr) return;
    host::Control& typeBox = form->Controls(typeControl);
    host::Control& profileBox = form->Controls(profileControl);
    host::Control& sectionBox = form->Controls(sectionControl);
    const std::string type = rt::Trim(rt::CStr(typeBox.Value()));
    const std::string profile = rt::Trim(rt::CStr(profileBox.Value()));
    const std::string oldSection = rt::Trim(rt::CStr(sectionBox.Value()));
    sectionBox.Clear();
    if (rt::IsZeroOrEmpty(profile)) {
        Blank(profileBox);
        Blank(sectionBox);
        return;
    }
    // The sheet comes from any of the seven section types through GetSectionSheetForType, not only
    // from a family's allowed types.
    host::Worksheet* sheet = GetSectionSheetForType(lib, type);
    const std::optional<std::vector<rt::Variant>> sections =
        sheet == nullptr ? std::nullopt : ProfileSections(*sheet, profile);
    if (!sections) {
        Blank(sectionBox);
        return;
    }
    AddListItems(sectionBox, *sections, true);
    KeepIfListed(lib, sectionBox, oldSection);
}

// A true blank empties the section after the refill, even when FillSectionList kept the old
// section.
void RefreshSectionList(Library& lib, const std::string& formName, const std::string& typeControl,
                        const std::string& profileControl, const std::string& sectionControl, bool blank) {
    // Nothing runs while forms load; EventsHold keeps form events held while the list changes.
    if (lib.state.blnLoading) return;
    const EventsHold hold(lib);
    rt::Step([&] {
        host::Form* form = LoadedForm(lib, formName);
        if (form == nullptr) return;
        host::Control& sectionBox = form->Controls(sectionControl);
        FillSectionList(lib, formName, typeControl, profileControl, sectionControl);
        if (blank) Blank(sectionBox);
    });
}

// Each StringerChange pairs a refill with the boxes OnStringerChange empties when blank is true.
// The type-change refills ignore blank; this one already clears the profile and section lists and
// blanks the unit weight itself.
constexpr StringerChange kCagedLadderStringerTypeChange{
    [](Library& lib, const std::string& formName, bool) {
        std::string name = formName;
        FillCagedLadderStringerProfileList(lib, name);
    },
    {"cmbStringerPro", "cmbStringerSec", "txtStringerSecUniWei", nullptr}};
constexpr StringerChange kStaircaseBracingTypeChange{
    [](Library& lib, const std::string& formName, bool) {
        std::string name = formName;
        FillStaircaseBracingProfileList(lib, name);
    },
    {"cmbBracingPro", "cmbBracingSec", "txtBracingSecUniWei", nullptr}};
// Profile changes pass blank on to RefreshSectionList, which runs nested inside OnStringerChange's
// own loading check and hold; the emptied list adds the unit weight.
constexpr StringerChange kStaircaseBracingProfileChange{[](Library& lib, const std::string& formName, bool blank) {
                                                            RefreshSectionList(lib, formName, "cmbBracingProTyp",
                                                                               "cmbBracingPro", "cmbBracingSec", blank);
                                                        },
                                                        {"cmbBracingSec", "txtBracingSecUniWei", nullptr, nullptr}};
constexpr StringerChange kStringerProfileChange{[](Library& lib, const std::string& formName, bool blank) {
                                                    RefreshSectionList(lib, formName, "cmbStringerProTyp",
                                                                       "cmbStringerPro", "cmbStringerSec", blank);
                                                },
                                                {"cmbStringerSec", "txtStringerSecUniWei", nullptr, nullptr}};

// The emptied array is read up to its first nullptr, so a StringerChange must keep one in its
// slots. Each constant above holds at least one.
void OnStringerChange(Library& lib, const StringerChange* change, const std::string& formName, bool blank) {
    if (lib.state.blnLoading) return;
    const EventsHold hold(lib);
    rt::Step([&] {
        host::Form* form = LoadedForm(lib, formName);
        if (form == nullptr) return;
        change->refill(lib, formName, blank);
        if (!blank) return;
        for (const char* const* name = change->emptied; *name != nullptr; ++name) Blank(form->Controls(*name));
    });
}

// Uses a screen scope rather than EventsHold. A true blank repeats the blanking of the section
// that the section filler already ends with.
void OnCagedLadderStringerProfileChange(Library& lib, const std::string& formName, bool blank) {
    if (lib.state.blnLoading) return;
    const ScreenUpdatingOffScope screen(lib);
    host::Form* form = LoadedForm(lib, formName);
    if (form != nullptr) {
        std::string name = formName;
        FillCagedLadderStringerSectionList(lib, name);
        if (blank) Blank(form->Controls("cmbStringerSec"));
    }
}

// Registry names differ from the C++ ones where a constant is bound: FillStairProfileList with
// kStairStringerProfiles is registered as FillStaircaseStringerProfileList, and OnStringerChange
// serves four entries.
void RegisterStringerListEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardFunction<&GetSectionSheetForType>("GetSectionSheetForType"),
        StandardFunction<&ComboListContains>("ComboListContains"),
        StandardProcedure<&FillCagedLadderStringerProfileList>("FillCagedLadderStringerProfileList"),
        StandardProcedure<&FillCagedLadderStringerSectionList>("FillCagedLadderStringerSectionList"),
        StandardProcedure<&FillStairProfileList, &kStairStringerProfiles>("FillStaircaseStringerProfileList"),
        StandardProcedure<&FillStairProfileList, &kStairBracingProfiles>("FillStaircaseBracingProfileList"),
        StandardProcedure<&FillSectionList>("FillSectionList"),
        StandardProcedure<&RefreshSectionList>("RefreshSectionList"),
        StandardProcedure<&OnStringerChange, &kCagedLadderStringerTypeChange>("OnCagedLadderStringerProfileTypeChange"),
        StandardProcedure<&OnStringerChange, &kStaircaseBracingTypeChange>("OnStaircaseBracingProfileTypeChange"),
        StandardProcedure<&OnCagedLadderStringerProfileChange>("OnCagedLadderStringerProfileChange"),
        StandardProcedure<&OnStringerChange, &kStaircaseBracingProfileChange>("OnStaircaseBracingProfileChange"),
        StandardProcedure<&OnStringerChange, &kStringerProfileChange>("OnStringerProfileChange"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
