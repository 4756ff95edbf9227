// Bolt rows: the unit weight of the chosen diameter times the number of
// bolts, rounded up to 0.01 kg. One routine for the anchor bolts of
// fmAncBol and the connection bolts of fmCon.
#include <cmath>

#include "weights/plate_rows.h"

#include "base/form_registry.h"
#include "base/screen_updating.h"
#include "catalogue/lookup.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/strings.h"
#include "runtime/worksheet.h"
#include "weights/weight_support.h"

namespace kalvo {

namespace {

// The tables the bolt rows bind.
using BoltRow = TableRow<schema::TableSet{lngIdxAncBol, lngIdxConBol}>;

// The anchor bolts blank a row by the diameter's leading number, the
// connection bolts by its text, as the other keyed rows do.
bool IsBlankBolt(const BoltTable& table, const host::Control& diameter) {
    return table.blankOnZeroValue ? BlankByLeadingNumber(diameter) : BlankByText(diameter);
}

}  // namespace

double ShowPlateRowWeight(host::Control& box, double weight) {
    if (!rt::Step([&] { ShowWeight(box, weight, ZeroWeight::Shown); })) {
        rt::Step([&] { box.SetValue(std::string()); });
    }
    double shown = 0.0;
    rt::Step([&] { shown = rt::Val(box.Text()); });
    return shown;
}

void RecalcBoltRow(Library& lib, host::Form& form, const BoltTable& table, int16_t row) {
    ScreenUpdatingOffScope screen(lib);  // left off when the row cannot be taken
    host::Form* loaded = nullptr;
    rt::Step([&] { loaded = FindLoadedForm(lib, table.Form()); });
    if (loaded == nullptr || !InRowSlots(row)) return screen.LeaveOff();
    const BoltRow c(*loaded, table.table, table.fields, row);
    if (!c.Complete()) return screen.LeaveOff();
    BoltRowMemory& m = table.memory(lib, form);
    const size_t r = static_cast<size_t>(row);

    if (IsBlankBolt(table, c["Dia"])) {
        c.Empty();
        m.dia[r].clear();
        m.uniWei[r] = m.num[r] = m.wei[r] = 0.0;
        m.sst[r] = 0;
        rt::Step([&] { c["Wei"].SetEnabled(false); });
        return;
    }
    int16_t rowNumber = row;
    rt::Step([&] { table.reader(lib, rowNumber, m.dia[r], m.uniWei[r], m.num[r], m.wei[r], m.sst[r]); });
    double unitWeight = 0.0;
    rt::Step([&] {
        LookupUnitWeightInColumn(lib, m.dia[r], std::string(table.items->sheet), table.items->column, unitWeight);
    });
    rt::Step([&] { c["UniWei"].SetValue(unitWeight); });
    c.WriteNumber("Num", m.num[r]);
    m.uniWei[r] = unitWeight;
    const bool noNumber = RowHoldsCommaText(*loaded, table.table, row);
    m.wei[r] = ShowPlateRowWeight(c["Wei"], noNumber ? kNoWeight : unitWeight * m.num[r]);
    rt::Step([&] { c["Wei"].SetEnabled(false); });
}

}  // namespace kalvo
