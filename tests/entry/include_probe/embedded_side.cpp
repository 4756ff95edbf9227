// Compiled with the library's include root only: the embedded host must be
// out of reach, so this must fail to build.
#include "embedded/host.h"
