// Stand-in forms for the store's tests, with the real form names (so the
// form slots hold them) and blocks of their own entry names, and the
// recordings their fillers and handlers leave.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "embedded/forms_runtime.h"
#include "store/block.h"

namespace kalvo::testing {

// fmAncBol: the anchor-bolt table (10 rows of cmbAncBolDia, txtAncBolUniWei,
//   txtAncBolNum, txtAncBolWei, cmbAncBolSST, txtAncBolRem) without
//   txtAncBolNum7. One generic block "KalvoTestSaveAncBol"/"KalvoTestLoadAncBol".
// fmIRol: its real design (else 30 rows of cmbIRolPro, cmbIRolSec, txtIRolLen, txtIRolWei), and 15
//   rows of txtIColLen; a rolled block (column E) then a generic one (F).
// fmCagLad: optCagLadVerNum5/7/9, cmbStringerProTyp, cmbStringerPro,
//   txtCagLadBasHei; 15 rows of txtCagLadHei, cmbCagLadSST (assembly, S).
// fmStaCas: cmbStringerProTyp, TxtStaCasFlaPlaWid; 20 rows of
//   cmbStaCasGraSiz, cmbStaCasCheThi, txtStaCasWei with their two states (T).
// fmChePla: the chequered-plate table (15 rows of 10) and chkPdf (AM, AM152).
// fmProInf, fmSecPro: their modules' own designs.
void RegisterStoreTestDesigns(embedded::FormsRuntime& forms);

std::span<const StoreBlock> AnchorBoltTestBlocks();
std::span<const StoreBlock> RolledTestBlocks();
std::span<const StoreBlock> CagedLadderTestBlocks();
std::span<const StoreBlock> StaircaseTestBlocks();
std::span<const StoreBlock> ChequeredPlateTestBlocks();

// What the recording fillers saw, in order: "profile", "section 4",
// "stringer type=<value of cmbStringerProTyp> next=<value of cmbStringerPro>" ...
std::vector<std::string>& FillerLog();

}  // namespace kalvo::testing
