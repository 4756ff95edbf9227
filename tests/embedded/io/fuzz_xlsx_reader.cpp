// libFuzzer target: the in-memory .xlsx reader must refuse whatever it
// cannot read with rt::Error, and never crash, leak or run away. Each input
// is read once: an input of even size with the cells scanned from a sheet's
// text, one of odd size from the parsed tree, so both ways are searched at
// full speed (the unit tests hold them to the same cells and refusals).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "embedded/io/xlsx_reader.h"
#include "runtime/error.h"

namespace {

// Touches every cell, as a reader of the image would.
size_t Read(std::string_view bytes, bool scanCells) {
    kalvo::embedded::xlsx::ReadLimits limits;
    limits.scanCells = scanCells;
    try {
        const auto image = kalvo::embedded::xlsx::ReadWorkbookBytes(bytes, "fuzz.xlsx", limits);
        size_t seen = 0;
        for (const auto& sheet : image.sheets) {
            sheet.data.ForEachCell([&](int32_t, int32_t, const kalvo::rt::Variant& value) {
                seen += value.IsString() ? value.AsString().size() : 1;
            });
            sheet.data.ForEachFormat([&](int32_t, int32_t, const kalvo::embedded::CellFormat& format) {
                seen += format.numberFormat.size();
            });
        }
        return seen;
    } catch (const kalvo::rt::Error&) {
        return 0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Read(bytes, size % 2 == 0);
    return 0;
}
