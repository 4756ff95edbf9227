// The SST check of one member table: under the split-up switch every row
// that has a weight must carry a category from 1 to 30.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/registry.h"
#include "base/table_index.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;

// Stops at the first row whose weight box holds a number other than 0 and
// whose SST box is not a whole number from 1 to 30 (empty and blank fail):
// intCheckFailed = 1, the message naming the row, and the focus on that SST
// box. Rows without a weight are not examined.
void ValidateSstColumn(Library& lib, const std::string& formName, int16_t& rowCount, const std::string& weightPrefix,
                       const std::string& sstPrefix);

// The failure of a row as the checks show it: intCheckFailed = 1, the
// message naming the row (its owner the form), the focus on the row's SST box.
void ReportSstFailure(Library& lib, host::Form* form, const std::string& sstPrefix, int32_t row);

// Finish's check under the split-up switch, made on the store rather than on
// the forms (a form left by the main sheet's button, a sheet tab or its close
// box stored its rows unchecked): the first stored row, table by table in the
// forms' order, that has a weight and no category from 1 to 30. The row
// counts are those InitGlobals set. Raises nothing: every cell is read and
// judged under its own step, so the answer is always set.
struct StoredSstFailure {
    const MemberTable* table;
    int32_t row;
};
std::optional<StoredSstFailure> FirstStoredSstFailure(Library& lib);

void RegisterSstCheckEntries(Registry& registry);

}  // namespace kalvo
