// The error number a statement raises: the one helper every suite uses.
#pragma once

#include <cstdint>

#include "runtime/error.h"

namespace kalvo::testing {

// The number of the rt::Error the statement raises, 0 when it raises none.
template <class F>
int32_t ErrorNumberOf(F&& statement) {
    try {
        statement();
    } catch (const rt::Error& e) {
        return e.Number();
    }
    return 0;
}

}  // namespace kalvo::testing
