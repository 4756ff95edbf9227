// libFuzzer target: the in-memory .xlsx reader must refuse whatever it
// cannot read with rt::Error, and never crash, leak or run away. Cells
// scanned from a sheet's text must come out as when read from the parsed
// tree: the same refusal, or the same cells.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "embedded/io/xlsx_reader.h"
#include "runtime/error.h"

namespace {

std::string Outcome(std::string_view bytes, bool scanCells) {
    kalvo::embedded::xlsx::ReadLimits limits;
    limits.scanCells = scanCells;
    try {
        const auto image = kalvo::embedded::xlsx::ReadWorkbookBytes(bytes, "fuzz.xlsx", limits);
        std::string out;
        for (const auto& sheet : image.sheets) {
            out += sheet.name + " " + std::to_string(sheet.data.Formats().size()) + " " +
                   std::to_string(sheet.data.RowHeights().size()) + "\n";
            sheet.data.ForEachCell([&](int32_t row, int32_t column, const kalvo::rt::Variant& value) {
                char number[40] = "";
                if (value.Type() == kalvo::rt::VarType::Double) std::snprintf(number, sizeof number, "%a", value.AsDouble());
                out += std::to_string(row) + "," + std::to_string(column) + " " +
                       std::to_string(static_cast<int>(value.Type())) + " " + number +
                       (value.IsString() ? value.AsString() : "") + "\n";
            });
        }
        return out;
    } catch (const kalvo::rt::Error& error) {
        return "refused: " + error.Description();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (Outcome(bytes, true) != Outcome(bytes, false)) __builtin_trap();
    return 0;
}
