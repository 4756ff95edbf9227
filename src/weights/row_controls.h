// The controls of one table row, taken by field from the loaded form: prefix
// of the field's kind + stem + field + row. The tapered and cladding row
// routines bind a whole row first and touch nothing when one control is
// missing, so a stale binding can never write into another row.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/frame.h"
#include "runtime/variant.h"

namespace kalvo::host {
class Control;
class Form;
}  // namespace kalvo::host

namespace kalvo {

class Library;

class RowControls {
public:
    // Takes every field's control of the row; Complete() says whether all were found.
    RowControls(host::Form& form, std::string_view stem, std::span<const FrameField> fields, int16_t row);

    bool Complete() const { return complete_; }
    // The control of a field; nullptr when the table has no such field.
    host::Control* Get(std::string_view field) const;
    // The row's controls in field order.
    const std::vector<std::pair<std::string_view, host::Control*>>& All() const { return controls_; }

    // Each control's Value becomes "", in field order, one skipped step each.
    void Empty() const;
    // Sets the field's Value (the failing step skipped); nothing when absent.
    void Write(std::string_view field, const rt::Variant& value) const;
    // The weight box is disabled (the failing step skipped).
    void Disable(std::string_view field) const;

private:
    std::vector<std::pair<std::string_view, host::Control*>> controls_;
    bool complete_ = true;
};

// True when the row lies inside the table.
bool RowInTable(TableIndex table, int16_t row);

// The key test of the tapered and sag-rod rows: the trimmed text is empty or
// its leading number is 0. A test that fails (an overflowing number) counts
// as met, so the row is blanked.
bool BlankByLeadingNumber(const host::Control& key);
// The key test of the catalogue rows: the trimmed text is "" or "0".
bool BlankByText(const host::Control& key);

}  // namespace kalvo
