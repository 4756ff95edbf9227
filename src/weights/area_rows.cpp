// Area-unit rows: a unit weight per unit of area times length x width x
// number x (1 + extra / 100), rounded up to 0.01 kg. One routine for the
// gratings of fmGra and the chequered plates of fmChePla.
#include <cmath>

#include "weights/plate_rows.h"

#include "base/form_registry.h"
#include "base/library.h"
#include "base/message_texts.h"
#include "base/messages.h"
#include "base/screen_updating.h"
#include "catalogue/lookup.h"
#include "runtime/convert.h"
#include "runtime/strings.h"
#include "weights/weight_support.h"

namespace kalvo {

namespace {

// The tables the area-unit rows bind.
using AreaRow = TableRow<schema::TableSet{lngIdxGra, lngIdxChePla}>;

void TellNotLoaded(Library& lib) {
    rt::Variant prompt(texts::kFormNotLoaded);
    rt::Variant style = lib.state.varMsgCrit;
    rt::Step([&] { ShowMessage(lib, nullptr, prompt, style); });
}

void BlankRow(const AreaRow& c, AreaRowMemory& m, size_t r) {
    c.Empty();
    m.key[r].clear();
    m.uniWei[r] = m.len[r] = m.wid[r] = m.are[r] = m.num[r] = m.ext[r] = m.wei[r] = 0.0;
    m.sst[r] = 0;
    rt::Step([&] { c["Wei"].SetEnabled(false); });
}

}  // namespace

void RecalcAreaRow(Library& lib, host::Form& form, const AreaTable& table, int16_t row) {
    ScreenUpdatingOffScope screen(lib);  // left off when the row cannot be taken
    host::Form* loaded = nullptr;
    rt::Step([&] { loaded = FindLoadedForm(lib, table.Form()); });
    if (loaded == nullptr) {
        if (table.notLoadedMessage) TellNotLoaded(lib);
        return screen.LeaveOff();
    }
    if (!InRowSlots(row)) return screen.LeaveOff();
    const AreaRow c(*loaded, table.table, table.fields, row);
    if (!c.Complete()) return screen.LeaveOff();
    AreaRowMemory& m = table.memory(lib, form);
    const size_t r = static_cast<size_t>(row);

    std::string key;
    rt::Step([&] { key = rt::Trim(c.All().front().second->Text()); });
    if (rt::IsZeroOrEmpty(key)) {
        BlankRow(c, m, r);
        return;
    }
    m.key[r] = key;
    int16_t rowNumber = row;
    rt::Step([&] {
        table.reader(lib, rowNumber, m.key[r], m.uniWei[r], m.len[r], m.wid[r], m.are[r], m.num[r], m.ext[r], m.wei[r],
                     m.sst[r]);
    });
    double unitWeight = 0.0;
    rt::Step([&] {
        LookupUnitWeightInColumn(lib, m.key[r], std::string(table.items->sheet), table.items->column, unitWeight);
    });
    WriteNumber(c["UniWei"], unitWeight);
    c.WriteNumber("Len", m.len[r]);
    c.WriteNumber("Wid", m.wid[r]);
    const double area = m.len[r] * m.wid[r];
    // An area or weight that overflowed leaves its box empty, so no old
    // figure stays shown and counted.
    if (std::isfinite(area)) {
        WriteNumber(c["Are"], area);
    } else {
        rt::Step([&] { c["Are"].SetValue(std::string()); });
    }
    c.WriteNumber("Num", m.num[r]);
    c.WriteNumber("Ext", m.ext[r]);
    const double weight = RowHoldsCommaText(*loaded, table.table, row)
                              ? kNoWeight
                              : unitWeight * m.len[r] * m.wid[r] * m.num[r] * (1.0 + m.ext[r] / 100.0);
    m.uniWei[r] = unitWeight;
    m.are[r] = std::isfinite(area) ? area : 0.0;
    if (std::isfinite(area)) {
        m.wei[r] = ShowPlateRowWeight(c["Wei"], weight);
    } else {
        rt::Step([&] { c["Wei"].SetValue(std::string()); });
        m.wei[r] = 0.0;
    }
    rt::Step([&] { c["Wei"].SetEnabled(false); });
}

}  // namespace kalvo
