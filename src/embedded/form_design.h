// Form designs as the embedded host takes them: the plain data of
// host/form_design.h, and the check a design must pass before forms are
// created from it.
#pragma once

#include "host/form_design.h"

namespace kalvo::embedded {

using host::CheckBox;
using host::ComboBox;
using host::CommandButton;
using host::ControlDesign;
using host::FormDesign;
using host::Frame;
using host::kDialogBackColor;
using host::kWindowBackColor;
using host::Label;
using host::MultiPage;
using host::NamePrefix;
using host::OptionButton;
using host::Page;
using host::Table;
using host::TableField;
using host::TextBox;

// Checks what a form instance relies on: names present and unique ignoring
// case, pages only inside multi-pages and multi-pages holding only pages,
// children only in containers, a design-time value of the kind's type.
// Throws std::invalid_argument naming the first fault.
void Validate(const FormDesign& design);

}  // namespace kalvo::embedded
