// The rolled and formed section forms: one module per form file.
#pragma once

#include "forms/form_module.h"

namespace kalvo {

const FormModule& RolledIModule();
const FormModule& TeeModule();
const FormModule& HotRolledAngleModule();
const FormModule& ColdFormedAngleModule();
const FormModule& ChannelModule();
const FormModule& TubeSectionModule();
const FormModule& CircularSectionModule();

}  // namespace kalvo
