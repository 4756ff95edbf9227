// Stand-in designs of the forms whose lists the catalogue fills: the real
// form names, and only the controls the list fillers and profile routines
// touch.
#pragma once

#include <vector>

#include "embedded/form_design.h"

namespace kalvo::testing {

// fmIRol, fmTRol, fmAngHR, fmCRol, fmTubSec, fmCirSec, fmHanRai, fmCagLad,
// fmStaCas, fmAncBol, fmAngCF, fmCon, fmPur, fmGir, fmEavStr, fmSagRod,
// fmTriAndFla, fmShe, fmDecShe, fmGra, fmChePla, fmBasPla.
std::vector<embedded::FormDesign> CatalogueFormDesigns();

}  // namespace kalvo::testing
