// The form registry: the input forms by name.
#pragma once

#include <string_view>

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;

// The first loaded form whose Name equals name exactly, or nullptr.
host::Form* FindLoadedForm(Library& lib, std::string_view name);

}  // namespace kalvo
