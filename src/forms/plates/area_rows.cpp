// Area-unit rows: a unit weight per unit of area times length x width x
// number x (1 + extra / 100), rounded up to 0.01 kg. One routine for the
// gratings of fmGra and the chequered plates of fmChePla.
#include <cmath>

#include "catalogue/lookup.h"
#include "base/library.h"
#include "forms/plates/plates.h"
#include "runtime/convert.h"
#include "runtime/strings.h"
#include "weights/weight_support.h"
#include "base/form_registry.h"
#include "base/messages.h"

namespace kalvo {

namespace {

// Indices into the row's field list and control array; the order must match the fields built in
// RecalcAreaRow, and kAreaControlCount sizes both.
enum AreaControl { kKey, kUniWei, kLen, kWid, kAre, kNum, kExt, kWei, kSst, kRem, kAreaControlCount };

constexpr const char* kNotLoaded = "Unable to load/ open input UserForm.";

void WriteNumber(host::Control& box, double number) {
    rt::Step([&] { box.SetValue(number); });
}

// Shown with the critical style and no owner form, only when a table asks for it.
void TellNotLoaded(Library& lib) {
    rt::Variant prompt(kNotLoaded);
    rt::Variant style = lib.state.varMsgCrit;
    rt::Step([&] { ShowMessage(lib, nullptr, prompt, style); });
}

// Empties every box, resets the row's memory slot to an empty key and zero figures, and keeps the
// weight box disabled.
void BlankRow(std::span<host::Control* const> c, AreaRowMemory& m, size_t r) {
    for (host::Control* control : c) rt::Step([&] { control->SetValue(std::string()); });
    m.key[r].clear();
    m.uniWei[r] = m.len[r] = m.wid[r] = m.are[r] = m.num[r] = m.ext[r] = m.wei[r] = 0.0;
    m.sst[r] = 0;
    rt::Step([&] { c[kWei]->SetEnabled(false); });
}

}  // namespace

void RecalcAreaRow(Library& lib, host::Form& form, const AreaTable& table, int16_t row) {
    ScreenUpdatingOff(lib);
    host::Form* loaded = nullptr;
    // Controls come from the loaded form named by the table, while memory at 111 comes from the
    // caller's form.
    rt::Step([&] { loaded = FindLoadedForm(lib, table.form); });
    if (loaded == nullptr) {
        if (table.notLoadedMessage) TellNotLoaded(lib);
        return;
    }
    const RowField fields[kAreaControlCount] = {{"cmb", table.key}, {"txt", "UniWei"}, {"txt", "Len"},
                                                {"txt", "Wid"},     {"txt", "Are"},    {"txt", "Num"},
                                                {"txt", "Ext"},     {"txt", "Wei"},    {"cmb", "SST"},
                                                {"txt", "Rem"}};
    std::array<host::Control*, kAreaControlCount> c{};
    // If any control of the row cannot be taken, the memory is left untouched.
    if (!TakeRowControls(*loaded, table.stem, fields, row, c)) return;
    AreaRowMemory& m = table.memory(lib, form);
    const size_t r = static_cast<size_t>(row);

    std::string key;
    rt::Step([&] { key = rt::Trim(c[kKey]->Text()); });
    // A blank key or "0", after trimming, counts as an empty row and blanks it instead of
    // weighing.
    if (key.empty() || key == "0") {
        BlankRow(c, m, r);
        ScreenUpdatingOn(lib);
        return;
    }
    m.key[r] = key;
    int16_t rowNumber = row;
    // The reader fills this row's memory slot from the row number and key.
    rt::Step([&] {
        table.reader(lib, rowNumber, m.key[r], m.uniWei[r], m.len[r], m.wid[r], m.are[r], m.num[r], m.ext[r],
                     m.wei[r], m.sst[r]);
    });
    double unitWeight = 0.0;
    // The unit weight is looked up again from the table's column on the non-rolled sheet and
    // replaces whatever the reader stored (see 143).
    rt::Step([&] { LookupUnitWeightInColumn(lib, m.key[r], std::string(kNonRolledSheet), table.column, unitWeight); });
    WriteNumber(*c[kUniWei], unitWeight);
    WriteNumber(*c[kLen], m.len[r]);
    WriteNumber(*c[kWid], m.wid[r]);
    // Length 2 and width 1.5 give an area of 3.
    const double area = m.len[r] * m.wid[r];
    // An area or weight that overflowed leaves its box empty, so no old
    // figure stays shown and counted.
    if (std::isfinite(area)) {
        WriteNumber(*c[kAre], area);
    } else {
        rt::Step([&] { c[kAre]->SetValue(std::string()); });
    }
    WriteNumber(*c[kNum], m.num[r]);
    WriteNumber(*c[kExt], m.ext[r]);
    // The weight multiplies length and width again rather than reading the area box: unit weight
    // 10, length 2, width 1.5, number 4, extra 5 give 10 x 3 x 4 x 1.05 = 126.
    const double weight = unitWeight * m.len[r] * m.wid[r] * m.num[r] * (1.0 + m.ext[r] / 100.0);
    m.uniWei[r] = unitWeight;
    m.are[r] = std::isfinite(area) ? area : 0.0;
    if (std::isfinite(area)) {
        // Memory keeps the figure returned by ShowPlateRowWeight, not the raw product.
        m.wei[r] = ShowPlateRowWeight(*c[kWei], weight);
    } else {
        rt::Step([&] { c[kWei]->SetValue(std::string()); });
        m.wei[r] = 0.0;
    }
    // The weight box is computed only, so it stays disabled on every path that gets this far.
    rt::Step([&] { c[kWei]->SetEnabled(false); });
    ScreenUpdatingOn(lib);
}

}  // namespace kalvo
