// The forms and blocks of the store's tests, and the recordings their
// fillers and handlers leave.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "embedded/forms_runtime.h"
#include "store/block.h"

namespace kalvo::testing {

// The real designs of every form, with two changes: fmAncBol lacks
// txtAncBolRem7, and fmIRol has 15 more rows of txtIColLen.
// The blocks are the tests' own, over the real control names:
// fmAncBol one generic block "KalvoTestSaveAncBol"/"KalvoTestLoadAncBol";
// fmIRol a rolled block (column E) then a generic one (F); fmCagLad an
// assembly block (S); fmStaCas its grating and chequered-plate states (T);
// fmChePla its table and chkPdf (AM, AM152).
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
