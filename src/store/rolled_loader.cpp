/*
 * Fills a form's rolled-section rows from one column of the store sheet while blnLoading is set.
 * For each row it writes the profile, lets the block's section filler build that row's section
 * list, then writes the section and the remaining fields named by the block's stems. Profile and
 * section go in as text; the other fields go in as stored values.
 */
#include "store/rolled_loader.h"

#include <string>

#include "base/library.h"
#include "base/screen_updating.h"
#include "host/application.h"
#include "host/forms.h"
#include "runtime/strings.h"
#include "store/block.h"
#include "store/store_cells.h"

namespace kalvo {

void LoadRolled(Library& lib, const StoreBlock& block, bool underDispatcher) {
    // Kept so that a call under a dispatcher can hand the flag back unchanged.
    const bool flagOnEntry = lib.state.blnLoading;
    const ScreenUpdatingOffScope screen(lib.App());
    lib.state.blnLoading = true;
    InitGlobals(lib);
    host::Form* form = LoadedFormNamed(lib, block.form);
    host::Worksheet* sheet = StoreSheet(lib);
    std::string formName(block.form);
    if (sheet != nullptr) {
        if (block.profileFiller != nullptr) block.profileFiller(lib, formName);
        // Checked only after the profile filler has run; a missing form ends the load with
        // errObjectNotSet.
        if (form == nullptr) throw rt::Error(rt::errObjectNotSet);
        const int32_t rows = BlockRowCount(lib, block);
        const int32_t fields = static_cast<int32_t>(block.stems.size());
        for (int32_t r = 1; r <= rows; ++r) {
            const std::string row = std::to_string(r);
            const std::string profile = StoredText(sheet->Cells(CellRow(block, r, 1), block.column).Value());
            form->Controls(block.stems[0] + row).SetValue(profile);
            const std::string section = StoredText(sheet->Cells(CellRow(block, r, 2), block.column).Value());
            const std::string trimmed = rt::Trim(profile);
            // A blank or "0" profile has no section list to build, so the filler is skipped for
            // that row.
            if (trimmed != "" && trimmed != "0" && block.sectionFiller != nullptr) {
                int16_t fillerRow = static_cast<int16_t>(r);
                block.sectionFiller(lib, formName, fillerRow);
            }
            form->Controls(block.stems[1] + row).SetValue(section);
            // Stems from the third on pair with cell positions 3 and up: with five stems, k runs 3
            // to 5 and uses stems[2] to stems[4].
            for (int32_t k = 3; k <= fields; ++k) {
                host::Control& control = form->Controls(block.stems[static_cast<size_t>(k) - 1] + row);
                control.SetValue(StoredValue(sheet->Cells(CellRow(block, r, k), block.column).Value()));
            }
        }
    }
    lib.state.blnLoading = underDispatcher ? flagOnEntry : false;
}

}  // namespace kalvo
