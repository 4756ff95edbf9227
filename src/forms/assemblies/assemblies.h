// The three fabricated assembly forms: handrail, caged ladder, staircase.
#pragma once

#include <cstdint>

#include "forms/assemblies/default_region.h"
#include "forms/form_module.h"

namespace kalvo {

const FormModule& HandrailModule();
const FormModule& CagedLadderModule();
const FormModule& StaircaseModule();

// The forms' regions of the sheet Default.
const DefaultRegion& HandrailDefaults();
const DefaultRegion& CagedLadderDefaults();
const DefaultRegion& StaircaseDefaults();

// The staircase's floor-type rule for one row (no recalculation of its own:
// blanking the two floor boxes runs their handlers).
void ApplyStaircaseFloorType(Library& lib, host::Form& form, int16_t row);

}  // namespace kalvo
