// The rolled and formed section forms: one module per form file.
#pragma once

#include "forms/form_module.h"

namespace kalvo {

const FormModule& RolledIModule();
const FormModule& TeeModule();
const FormModule& TubeSectionModule();

}  // namespace kalvo
