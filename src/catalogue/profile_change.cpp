/*
 * Handles a change of profile on member forms by refilling the section lists that depend on it and
 * then blanking or keeping the fields that follow. OnProfileRowChange serves the row-based section
 * tables, each bound through a ProfileRowFamily to its table and its section-list family. The
 * handrail and staircase-stringer handlers work on fixed named boxes. All three handlers return at
 * once while blnLoading is set.
 */
#include "catalogue/profile_change.h"

#include <vector>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/member_schema.h"
#include "base/screen_updating.h"
#include "catalogue/catalogue_cells.h"
#include "catalogue/events_hold.h"
#include "catalogue/section_lists.h"
#include "catalogue/stringer_lists.h"
#include "host/application.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/strings.h"

namespace kalvo {

// Each family pairs a member table with the section list its profile box chooses from; the table
// supplies the form and the row's control stems.
constexpr ProfileRowFamily kRolledIProfileRow{lngIdxIRol, &kRolledISections};
constexpr ProfileRowFamily kTeeProfileRow{lngIdxTee, &kTeeSections};
constexpr ProfileRowFamily kEqualAngleHrProfileRow{lngIdxAngEquAngHR, &kEqualAngleHrSections};
constexpr ProfileRowFamily kUnequalAngleHrProfileRow{lngIdxAngUneAngHR, &kUnequalAngleHrSections};
constexpr ProfileRowFamily kChannelHrProfileRow{lngIdxCSecChaHR, &kChannelHrSections};
constexpr ProfileRowFamily kShsProfileRow{lngIdxTubSecSHS, &kShsSections};
constexpr ProfileRowFamily kRhsProfileRow{lngIdxTubSecRHS, &kRhsSections};
constexpr ProfileRowFamily kCircularHollowProfileRow{lngIdxCirSecCHS, &kCircularHollowSections};

namespace {

bool IsZeroOrEmptyTrimmed(host::Control& profile) {
    // Two fresh reads, as the row's own handlers may have run in between.
    return rt::Trim(rt::CStr(profile.Value())) == "0" || rt::Trim(rt::CStr(profile.Value())).empty();
}

}  // namespace

void OnProfileRowChange(Library& lib, const ProfileRowFamily* family, int16_t& row, bool blank) {
    // While blnLoading is set the handler returns at once and leaves every field as it is.
    if (lib.state.blnLoading) return;
    ScreenUpdatingOffScope screen(lib);
    std::string formName(schema::SchemaOf(family->table).form);
    host::Form* form = LoadedForm(lib, formName);
    // Unlike the handrail and stringer handlers, this one raises an object-not-set error when the
    // form is not loaded.
    if (form == nullptr) throw rt::Error(rt::errObjectNotSet);
    const std::string number = std::to_string(row);
    std::vector<host::Control*> fields;
    // The code treats element 0 as the profile box and element 1 as the section box; every later
    // field is blanked on each change.
    for (const std::string& field : schema::ControlStems(family->table))
        fields.push_back(&form->Controls(field + number));
    // A profile of "0" or blank clears the whole row, e.g. " 0 " trims to "0"; screen updating is
    // then left off rather than restored by the scope.
    if (IsZeroOrEmptyTrimmed(*fields[0])) {
        for (host::Control* field : fields) Blank(*field);
        screen.LeaveOff();
        return;
    }
    // The filler takes its row by reference, so it gets a copy, and row stays as the caller passed
    // it.
    int16_t filled = row;
    // The filler leaves the section box empty; without blank the row keeps
    // its section, as the caller asked.
    const rt::Variant section = fields[1]->Value();
    FillRowSectionList(lib, family->sections, formName, filled);
    if (blank) {
        Blank(*fields[1]);
    } else {
        fields[1]->SetValue(section);
    }
    // The fields after the section are always blanked, whether the section is kept or not.
    for (size_t i = 2; i < fields.size(); ++i) Blank(*fields[i]);
}

void OnHandrailProfileChange(Library& lib, bool blank) {
    if (lib.state.blnLoading) return;
    ScreenUpdatingOffScope screen(lib);
    host::Form* form = LoadedForm(lib, "fmHanRai");
    // Without the handrail form nothing is filled, and screen updating is left off.
    if (form == nullptr) {
        screen.LeaveOff();
        return;
    }
    std::string formName = "fmHanRai";
    FillHandrailSectionLists(lib, formName);
    if (blank) {
        Blank(form->Controls("cmbHanRaiHSec"));
        Blank(form->Controls("cmbHanRaiPSec"));
    }
}

void OnStaircaseStringerProfileTypeChange(Library& lib, std::string formName, bool blank) {
    if (lib.state.blnLoading) return;
    const EventsHold hold(lib);  // puts blnEventsOn back and screen updating on, whatever happens
    // Under resume-next: a failure inside the filler ends the step without raising to the caller,
    // and the hold still restores the flags.
    rt::Step([&] {
        host::Form* form = LoadedForm(lib, formName);
        if (form == nullptr) return;
        FillStaircaseStringerProfileList(lib, formName);
        if (blank) {
            // The profile, the section and its unit-weight box are blanked together.
            for (const char* name : {"cmbStringerPro", "cmbStringerSec", "txtStringerSecUniWei"})
                Blank(form->Controls(name));
        }
    });
}

// One entry per section table binds OnProfileRowChange to its family; the handrail and stringer
// handlers are registered as they are.
void RegisterProfileChangeEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&OnProfileRowChange, &kRolledIProfileRow>("OnRolledIProfileChange"),
        StandardProcedure<&OnProfileRowChange, &kTeeProfileRow>("OnTeeProfileChange"),
        StandardProcedure<&OnProfileRowChange, &kEqualAngleHrProfileRow>("OnEqualAngleHrProfileChange"),
        StandardProcedure<&OnProfileRowChange, &kUnequalAngleHrProfileRow>("OnUnequalAngleHrProfileChange"),
        StandardProcedure<&OnProfileRowChange, &kChannelHrProfileRow>("OnChannelHrProfileChange"),
        StandardProcedure<&OnProfileRowChange, &kShsProfileRow>("OnShsProfileChange"),
        StandardProcedure<&OnProfileRowChange, &kRhsProfileRow>("OnRhsProfileChange"),
        StandardProcedure<&OnProfileRowChange, &kCircularHollowProfileRow>("OnCircularHollowProfileChange"),
        StandardProcedure<&OnHandrailProfileChange>("OnHandrailProfileChange"),
        StandardProcedure<&OnStaircaseStringerProfileTypeChange>("OnStaircaseStringerProfileTypeChange"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
