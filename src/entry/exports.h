// The boundary's functions of this build, for a host linked with the library
// (kalvo_core): the table of contract/api.h filled by linking.
#pragma once

#include "contract/api.h"

namespace kalvo {
// The table filled with this build's embedded-contract functions.
KalvoApi LinkedKalvoApi();
}  // namespace kalvo
