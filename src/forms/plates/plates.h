// The plate and fastener forms (fmBasPla, fmAncBol, fmCon, fmGra, fmChePla):
// their tables' fields, their private state and their entry points; the
// rows are weighed in weights/plate_rows.h.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/member_schema.h"
#include "forms/form_module.h"
#include "forms/frame.h"
#include "host/forms.h"
#include "runtime/error.h"
#include "weights/plate_rows.h"

namespace kalvo {

class Library;

// ---- the tables' fields, in store order --------------------------------------

// The row inputs run on AfterUpdate: a user's edit, never a fill or a code
// write, so typing "2.5" is not weighed as 2 on the way and a show
// recalculates nothing. The shape combos run on Change, so a loaded row
// gets the box states of its shape before its values are written back.
inline constexpr std::string_view kPlateRowEvent = "AfterUpdate";
inline constexpr std::string_view kShapeEvent = "Change";

// Open Section Database of every form here but fmBasPla.
inline constexpr std::array<std::string_view, 1> kPlateSheets{schema::kNonRolledItems};

// A plate table: the shape combo runs the shape rule, the seven inputs the weight.
template <TableIndex Index, EntryThunk Shape, EntryThunk Weigh>
constexpr auto kPlateTableFields = SchemaFields<Index>(Weigh, {{"Sha", Shape, kShapeEvent}});

// ---- the forms' private state ----------------------------------------------

struct BasPlaState {
    PlateRowMemory basPla;
};
struct AncBolState {
    BoltRowMemory ancBol;
};
struct ConState {
    PlateRowMemory conPla;
    BoltRowMemory conBol;
};
struct GraState {
    AreaRowMemory gra;
};
struct ChePlaState {
    AreaRowMemory chePla;
};

// ---- the tables' row routines (exported procedures of their forms) ---------

void RecalcAnchorBoltRow(Library& lib, host::Form& form, int16_t& row);
void RecalcConnectionBoltRow(Library& lib, host::Form& form, int16_t& row);
void ApplyBasePlateShape(Library& lib, host::Form& form, int16_t& row);
void ApplyConnectionPlateShape(Library& lib, host::Form& form, int16_t& row);
void RecalcBasePlateRow(Library& lib, host::Form& form, int16_t& row);
void RecalcConnectionPlateRow(Library& lib, host::Form& form, int16_t& row);
void RecalcGratingRow(Library& lib, host::Form& form, int16_t& row);
void RecalcChequeredPlateRow(Library& lib, host::Form& form, int16_t& row);

// fmBasPla's own procedure: every text box emptied through Text, every
// combo box through Value; nothing else touched.
void ClearTextAndComboControls(Library& lib, host::Form& form);
// fmChePla's backup button: the form saved into FormData, then the backup.
void OnSaveBackupClick(Library& lib, host::Form& form);

// The five form modules, in navigation order.
const FormModule& BasePlateModule();
const FormModule& AnchorBoltModule();
const FormModule& ConnectionModule();
const FormModule& GratingModule();
const FormModule& ChequeredPlateModule();

}  // namespace kalvo
