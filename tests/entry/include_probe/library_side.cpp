// Compiled with the library's include root only: the library's own headers
// are all reachable from it.
#include "base/library.h"
#include "forms/form_module.h"
#include "host/form_design.h"
