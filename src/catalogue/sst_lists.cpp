/*
 * Fills the SST category boxes of member rows with 1 to intMaxSST, enabled or disabled as the
 * split-up switch says. FillSstListsFor picks the MemberTables entries of the named form and
 * passes each one's SST prefix and row count to FillSstLists.
 */
#include "catalogue/sst_lists.h"

#include "base/entry_args.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "base/table_index.h"
#include "catalogue/catalogue_cells.h"
#include "host/forms.h"
#include "host/worksheet.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "store/split_up_switch.h"

namespace kalvo {

void FillSstLists(Library& lib, const std::string& formName, const std::string& prefix, int16_t& rowCount) {
    LeaveScreenUpdatingOff(lib);
    const bool enabled = SplitUpSwitch(lib);
    host::Form* form = LoadedForm(lib, formName);
    if (form == nullptr) return;
    const int16_t categories = lib.state.intMaxSST;
    for (int32_t row = 1; row <= rowCount; ++row) {
        host::Control* box = nullptr;
        // The box stays null when the lookup fails inside the step, so that row is passed over and
        // the remaining rows are still filled.
        rt::Step([&] { box = &form->Controls(prefix + std::to_string(row)); });
        if (box == nullptr) continue;
        rt::Step([&] { box->Clear(); });
        // An intMaxSST of 0 or less leaves the box empty, though it is still enabled or disabled
        // by the switch.
        for (int16_t n = 1; n <= categories; ++n) rt::Step([&] { box->AddItem(n); });
        rt::Step([&] { box->SetEnabled(enabled); });
    }
}

void FillSstListsFor(Library& lib, std::string& formName) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { InitGlobals(lib); });
    // The form's member tables in index order, each by its SST boxes.
    for (const MemberTable& table : MemberTables()) {
        if (table.form != formName) continue;
        // Copied because FillSstLists takes the count by non-const reference.
        int16_t rows = lib.state.*table.rows;
        rt::Step([&] { FillSstLists(lib, std::string(table.form), std::string(table.sstPrefix), rows); });
    }
}

void RegisterSstListEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&FillSstListsFor>("FillSstListsFor"),
        StandardProcedure<&FillSstLists>("FillSstLists"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
