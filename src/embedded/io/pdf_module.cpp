// The PDF backend as a module: a program that links no cairo or pango
// loads it on its first PDF export and asks this one entry for the rest.
#include "embedded/io/pdf_backend.h"

extern "C" __attribute__((visibility("default"))) const KalvoPdfBackend* KalvoPdfBackendV1() {
    return &kalvo::embedded::pdf::CairoBackend();
}
