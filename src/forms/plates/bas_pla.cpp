// fmBasPla: the base plates, member table 1 (15 rows). The form has no Open
// Section Database button: its rows weigh from first principles.
#include "base/library.h"
#include "forms/frame.h"
#include "forms/plates/plates.h"
#include "rowdata/readers.h"

namespace kalvo {
namespace bas_pla {

namespace {

// Each fmBasPla instance keeps its own rows in its BasPlaState.
PlateRowMemory& BasePlateMemory(Library& lib, host::Form& form) { return StateOf<BasPlaState>(lib, form).basPla; }

constexpr const auto& kFields =
    kPlateTableFields<lngIdxBasPla, FormRowRoutine<&ApplyBasePlateShape>(), FormRowRoutine<&RecalcBasePlateRow>()>;
// With baseSlotAndOpenArea set, the shape rule takes the form through GetFormInstance instead of
// FindLoadedForm and enables the area box before applying the shape.
constexpr PlateTable kBasePlates{.table = lngIdxBasPla,
                                 .fields = kFields,
                                 .baseSlotAndOpenArea = true,
                                 .reader = &ReadBasePlateRow,
                                 .memory = &BasePlateMemory};

// The same template arguments as kFields, so the same fields object is used.
constexpr FrameTable kTables[] = {
    {lngIdxBasPla,
     kPlateTableFields<lngIdxBasPla, FormRowRoutine<&ApplyBasePlateShape>(), FormRowRoutine<&RecalcBasePlateRow>()>,
     {"SaveBasePlateData", "LoadBasePlateData"},
     kPlateRowEvent},
};

// Each routine is exported under the form's name so it can be called as "fmBasPla.Name".
constexpr EntryDecl kEntries[] = {
    FormProcedure<&ApplyBasePlateShape>("fmBasPla.ApplyBasePlateShape"),
    FormProcedure<&RecalcBasePlateRow>("fmBasPla.RecalcBasePlateRow"),
    FormProcedure<&ClearTextAndComboControls>("fmBasPla.ClearTextAndComboControls"),
};

std::any MakeState() { return BasPlaState{}; }

// With no sheets listed, this form gets no Open Section Database button; navigation runs fmSecPro,
// fmBasPla, fmAncBol.
constexpr FormFrame kFrame{.name = "fmBasPla",
                           .previous = "fmSecPro",
                           .next = "fmAncBol",
                           .tables = kTables,
                           .entries = kEntries,
                           .makeState = &MakeState};

}  // namespace
}  // namespace bas_pla

// The form argument is unused: ApplyPlateShape finds the form itself from the table.
void ApplyBasePlateShape(Library& lib, host::Form&, int16_t& row) { ApplyPlateShape(lib, bas_pla::kBasePlates, row); }
// The caller's form supplies the row memory; the controls come from the loaded fmBasPla.
void RecalcBasePlateRow(Library& lib, host::Form& form, int16_t& row) {
    RecalcPlateRow(lib, form, bas_pla::kBasePlates, row);
}

// Text boxes through Text, combo boxes through Value; nothing else. No
// error handling: a failure ends it.
void ClearTextAndComboControls(Library&, host::Form& form) {
    for (int32_t i = 0; i < form.ControlCount(); ++i) {
        host::Control& control = form.ControlAt(i);
        // The two kinds are tested separately; controls of any other kind are left as they are.
        if (control.Kind() == host::ControlKind::TextBox) control.SetText("");
        if (control.Kind() == host::ControlKind::ComboBox) control.SetValue(std::string());
    }
}

const FormModule& BasePlateModule() { return FrameModule<bas_pla::kFrame>(); }

}  // namespace kalvo
