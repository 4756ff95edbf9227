/* A host written in C includes the public header alone. */
#include "contract/kalvocore.h"

int32_t CallThrough(const char* name) {
    int16_t status = 0;
    GetRuntimeFolder((KalvoValue*)0);
    if (RuntimeQuery(&status, 0, 0, 0) != 0) return KALVO_ENTRY_FAILED;
    return KalvoInvoke(name, 0, 0, 0, 0);
}
