// fmChePla: the chequered plates, member table 37 (15 rows), and the end of
// the chain: no Next button, but Finish, the data backup and the PDF option.
#include "base/library.h"
#include "boq/bill_of_quantities.h"
#include "forms/frame.h"
#include "forms/plates/plates.h"
#include "rowdata/readers.h"
#include "store/backup.h"
#include "store/store_contract.h"

namespace kalvo {
namespace che_pla {

namespace {

AreaRowMemory& ChequeredPlateMemory(Library& lib, host::Form& form) { return StateOf<ChePlaState>(lib, form).chePla; }

constexpr auto kFields = SchemaFields<lngIdxChePla>(FormRowRoutine<&RecalcChequeredPlateRow>());
constexpr AreaTable kChequeredPlates{.table = lngIdxChePla,
                                     .fields = kFields,
                                     .notLoadedMessage = true,
                                     .reader = &ReadChequeredPlateRow,
                                     .memory = &ChequeredPlateMemory};

// The PDF option travels with the table: FormData AM152.
void WithPdfCell(StoreBlock& block) { block.pdfCell = true; }

constexpr FrameTable kTables[] = {
    {lngIdxChePla,
     kFields,
     {"SaveChequeredPlateData", "LoadChequeredPlateData", BlockKind::Generic, nullptr, nullptr, &WithPdfCell},
     kPlateRowEvent},
};

// The bill of quantities may unload this form before it returns: nothing
// touches the form afterwards.
void OnFinishClick(Library& lib, host::Form& form) { GenerateBillOfQuantities(lib, form); }

constexpr FrameControl kExtras[] = {
    {host::ControlKind::CommandButton, "cmdFinish", "Finish", ButtonHandler<&OnFinishClick>()},
    {host::ControlKind::CommandButton, "cmdSaveBackup", "Save Data Backup . . .", ButtonHandler<&OnSaveBackupClick>()},
    {host::ControlKind::CheckBox, "chkPdf", "Export output to PDF format"},
};

// Clear also unticks the PDF option (FormData keeps it until the next save).
void UntickPdf(Library&, host::Form& form) { form.Controls("chkPdf").SetValue(false); }

constexpr EntryDecl kEntries[] = {
    FormProcedure<&RecalcChequeredPlateRow>("fmChePla.RecalcChequeredPlateRow"),
};

std::any MakeState() { return ChePlaState{}; }

constexpr FormFrame kFrame{.name = "fmChePla",
                           .previous = "fmGra",
                           .next = {},
                           .sheets = kPlateSheets,
                           .tables = kTables,
                           .buttons = kButtonClear | kButtonPrevious | kButtonGoTo,
                           .extras = kExtras,
                           .afterClear = &UntickPdf,
                           .entries = kEntries,
                           .makeState = &MakeState};

}  // namespace
}  // namespace che_pla

void RecalcChequeredPlateRow(Library& lib, host::Form& form, int16_t& row) {
    RecalcAreaRow(lib, form, che_pla::kChequeredPlates, row);
}

// The form's inputs first, so the backup holds what the form shows; no
// error handling: a failure to save ends it before the backup.
void OnSaveBackupClick(Library& lib, host::Form& form) {
    std::string name = form.Name();
    SaveFormData(lib, name);
    SaveDataBackup(lib);
}

const FormModule& ChequeredPlateModule() { return FrameModule<che_pla::kFrame>(); }

}  // namespace kalvo
