// libFuzzer target: the in-memory .xlsx reader must refuse whatever it
// cannot read with rt::Error, and never crash, leak or run away.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "embedded/io/xlsx_reader.h"
#include "runtime/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        kalvo::embedded::xlsx::ReadWorkbookBytes(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xlsx");
    } catch (const kalvo::rt::Error&) {
    }
    return 0;
}
