/*
 * Shows and hides the worksheets of this workbook: reference sheets opened from a form, the main
 * sheet alone, and the output sheets whose names start with "Out". OpenReferenceSheets records up
 * to seven sheet names in a 1-based array in the program state, together with their count and the
 * opening form's name. HideRemembered later hides exactly those names and resets the count. Most
 * host calls are wrapped one by one in rt::Step, so a sheet that fails is passed over and the loop
 * goes on to the next.
 */
#include "workbook/sheets.h"

#include <vector>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "host/application.h"
#include "host/forms.h"
#include "host/workbook.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/strings.h"
#include "workbook/show_forms.h"

namespace kalvo {

namespace {

constexpr int32_t kMaxRefSheets = 7;

host::Sheets& OwnSheets(Library& lib) { return lib.ThisWorkbook().Worksheets(); }

// A case-sensitive test of the first three characters, so "Out_Sheet1" counts, and so does any
// other name starting with "Out".
bool IsOutputName(const std::string& name) { return rt::Left(name, 3) == "Out"; }

// The remembered sheets hidden and forgotten (each step skipped on failure).
void HideRemembered(Library& lib) {
    ProgramState& state = lib.state;
    const int32_t count = state.lngRefSheetCount;
    for (int32_t i = 1; i <= count; ++i) {
        rt::Step([&] {
            const std::string name = state.arrStrRefSheets[i];
            // Empty slots are skipped.
            if (name.empty()) return;
            OwnSheets(lib).Item(name).SetVisible(host::xlSheetHidden);
            state.arrStrRefSheets[i] = "";
        });
    }
    // Reset even when steps failed, so a sheet that could not be hidden is forgotten all the same.
    state.lngRefSheetCount = 0;
}

// Makes one sheet the only visible one: it is shown first, so hiding the
// others never meets the refusal to hide the last visible sheet.
void ShowOnly(Library& lib, const std::string& sheetName) {
    rt::Step([&] { OwnSheets(lib).Item(sheetName).SetVisible(host::xlSheetVisible); });
    int32_t count = 0;
    rt::Step([&] { count = OwnSheets(lib).Count(); });
    for (int32_t i = 1; i <= count; ++i) {
        rt::Step([&] {
            host::Worksheet& sheet = OwnSheets(lib).Item(i);
            if (sheet.Name() != sheetName) sheet.SetVisible(host::xlSheetHidden);
        });
    }
}

void RememberAndShow(Library& lib, const rt::Array& names) {
    ProgramState& state = lib.state;
    for (int32_t i = names.LBound(); i <= names.UBound(); ++i) {
        const std::string name = rt::CStr(names.At(i));
        if (name.empty()) continue;
        // Only the first seven non-empty names are remembered; any later ones are still shown, but
        // HideRemembered will not hide them.
        if (state.lngRefSheetCount < kMaxRefSheets) {
            state.lngRefSheetCount += 1;
            state.arrStrRefSheets[state.lngRefSheetCount] = name;
        }
        // Not wrapped in a step: a name with no sheet throws out to the catch in
        // OpenReferenceSheets.
        OwnSheets(lib).Item(name).SetVisible(host::xlSheetVisible);
    }
}

}  // namespace

void OpenReferenceSheets(Library& lib, host::Form& form, rt::Variant& sheetNames) {
    const ScreenUpdatingOffScope screen(lib.App());
    ProgramState& state = lib.state;
    try {
        state.lngRefSheetCount = 0;
        // Allocated once as 1..7, then blanked on every open.
        if (!state.arrStrRefSheets.IsAllocated()) state.arrStrRefSheets.Allocate(1, kMaxRefSheets);
        for (int32_t i = 1; i <= kMaxRefSheets; ++i) state.arrStrRefSheets[i] = "";
        state.strLastForm = form.Name();
        // These flags and the form name are set before the argument is checked, so they hold even
        // when a non-array is refused.
        state.blnRefSheetsOpen = true;
        state.blnOutputVisited = false;
        if (!sheetNames.IsArray()) throw rt::Error(rt::errTypeMismatch);
        const rt::Array names = sheetNames.AsArray();
        // An empty array shows nothing and leaves the form as it is.
        if (names.UBound() >= names.LBound()) {
            RememberAndShow(lib, names);
            // The sheets are shown before the form is stored and hidden; then the first named
            // sheet and its cell A1 are activated.
            StoreAndHide(lib, form);
            host::Worksheet& first = OwnSheets(lib).Item(rt::CStr(names.At(names.LBound())));
            first.Activate();
            first.Cells(1, 1).Activate();
        }
    } catch (const rt::Error& e) {
        // What was done stays done; the screen comes back all the same.
        rt::Err().Set(e);
    }
}

void HideReferenceSheets(Library& lib) { HideRemembered(lib); }

void ReturnFromReferenceSheets(Library& lib) {
    const ScreenUpdatingOffScope screen(lib.App());
    HideRemembered(lib);
    // Activated after the remembered sheets are hidden.
    rt::Step([&] { OwnSheets(lib).Item(kMainSheet).Activate(); });
}

void ShowSheetByName(Library& lib, std::string& sheetName) {
    LeaveScreenUpdatingOff(lib);
    ShowOnly(lib, sheetName);
}

void ShowMainSheetOnly(Library& lib) {
    LeaveScreenUpdatingOff(lib.App());
    ShowOnly(lib, kMainSheet);
}

void ShowOutputSheets(Library& lib) {
    LeaveScreenUpdatingOff(lib);
    int32_t count = 0;
    rt::Step([&] { count = OwnSheets(lib).Count(); });
    for (int32_t i = 1; i <= count; ++i) {
        rt::Step([&] {
            host::Worksheet& sheet = OwnSheets(lib).Item(i);
            // Only hidden sheets are shown; a sheet with any other visibility value stays as it
            // is.
            if (IsOutputName(sheet.Name()) && sheet.Visible() == host::xlSheetHidden) {
                sheet.SetVisible(host::xlSheetVisible);
            }
        });
    }
}

void DeleteOutputSheets(Library& lib) {
    LeaveScreenUpdatingOff(lib);
    // The output sheets as they stand, then each deleted once: a sheet the
    // host refuses to delete is passed over instead of rescanned forever.
    std::vector<host::Worksheet*> outputs;
    rt::Step([&] {
        host::Sheets& sheets = OwnSheets(lib);
        for (int32_t i = 1; i <= sheets.Count(); ++i) {
            host::Worksheet& sheet = sheets.Item(i);
            if (IsOutputName(sheet.Name())) outputs.push_back(&sheet);
        }
    });
    for (host::Worksheet* sheet : outputs) rt::Step([&] { sheet->Delete(); });
}

void RegisterSheetEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&OpenReferenceSheets>("OpenReferenceSheets"),
        StandardProcedure<&HideReferenceSheets>("HideReferenceSheets"),
        StandardProcedure<&ReturnFromReferenceSheets>("ReturnFromReferenceSheets"),
        StandardProcedure<&ShowSheetByName>("ShowSheetByName"),
        StandardProcedure<&ShowMainSheetOnly>("ShowMainSheetOnly"),
        StandardProcedure<&ShowOutputSheets>("ShowOutputSheets"),
        StandardProcedure<&DeleteOutputSheets>("DeleteOutputSheets"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
