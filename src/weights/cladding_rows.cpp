/*
 * Weighs one row of a catalogue-weighed cladding table or of the sag-rod table, keeping each row's
 * values in a CladdingMemory held as a std::any in lib.formStates under the form instance.
 * MakeCatalogueMemory and MakeSagRodMemory build that memory, and MemoryOf finds it again only for
 * the same form instance carrying the matching form name. Each row routine finds the loaded form
 * and the row's slot in memory, then binds the row's controls. It then either blanks the row when
 * its key is blank, or reads the row into memory, writes the used numbers back and shows the
 * weight. Every early return and every blanked row leaves screen updating off.
 */
#include "weights/cladding_rows.h"

#include <string>

#include "base/form_registry.h"
#include "base/library.h"
#include "base/message_texts.h"
#include "base/messages.h"
#include "base/screen_updating.h"
#include "base/steel.h"
#include "catalogue/lookup.h"
#include "host/forms.h"
#include "rowdata/readers.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/worksheet.h"
#include "weights/row_controls.h"
#include "weights/weight_support.h"

namespace kalvo {

namespace {

// The tables the catalogue rows bind; a field some of them lack is looked
// up and skipped.
using CatalogueRow = TableRow<schema::TableSet{
    lngIdxPur, lngIdxGir, lngIdxEavStr, lngIdxTriEavGut, lngIdxTriValGut, lngIdxTriEavTri, lngIdxTriRakTri,
    lngIdxTriRidCap, lngIdxTriPeaPan, lngIdxTriMasTri, lngIdxTriDow, lngIdxSheRoo, lngIdxSheSid, lngIdxDecShe}>;

// Returns nullptr when the form called for keeps no memory of the table's form, when Slot() is -1
// or past the tables built, or when the row is past its vector; a negative row wraps to a huge
// size_t and fails the same check.
CatalogueRowValues* RowMemory(Library& lib, const CatalogueRowTable& table, const host::Form& calledFor, int16_t row) {
    CladdingMemory* memory = MemoryOf(lib, calledFor, table.Form());
    const int32_t slot = table.Slot();
    if (memory == nullptr || slot < 0 || static_cast<size_t>(slot) >= memory->tables.size()) return nullptr;
    auto& rows = memory->tables[static_cast<size_t>(slot)];
    return static_cast<size_t>(row) < rows.size() ? &rows[static_cast<size_t>(row)] : nullptr;
}

// The number a field writes back; nullptr for a field that is no number.
const double* NumberOf(const CatalogueRowValues& v, CatalogueRow::OptionalField field) {
    if (field == "UniWei") return &v.uniWei;
    if (field == "Len") return &v.len;
    if (field == "Wid") return &v.wid;
    if (field == "Are") return &v.are;
    if (field == "Num") return &v.num;
    if (field == "Bay") return &v.bay;
    if (field == "Ext") return &v.ext;
    // Any other field gets nullptr, so WriteBacks leaves its box as it is.
    return nullptr;
}

// Products are taken left to right. Example, Moded "DOUBLE" with u 5, L 6, N 2, B 3, X 10 gives
// 2·5 = 10, ·6 = 60, ·2 = 120, ·3 = 360, ·1.1 = 396; Linear ignores the extra.
double RowWeight(CladdingFormula formula, const CatalogueRowValues& v, double unitWeight, double area) {
    const double extra = 1.0 + v.ext / 100.0;
    switch (formula) {
    case CladdingFormula::Moded:
        // The mode must match exactly; any other text, "single" included, weighs 0.
        if (v.mode == "SINGLE") return (((unitWeight * v.len) * v.num) * v.bay) * extra;
        if (v.mode == "DOUBLE") return ((((2.0 * unitWeight) * v.len) * v.num) * v.bay) * extra;
        return 0.0;
    case CladdingFormula::Linear: return (unitWeight * v.len) * v.num;
    case CladdingFormula::Sheet: return ((unitWeight * area) * v.num) * extra;
    case CladdingFormula::Deck: return (((unitWeight * v.len) * v.wid) * v.num) * extra;
    }
    // Reached only for a value outside the four enumerators.
    return 0.0;
}

void ReportFormNotLoaded(Library& lib, host::Form& calledFor) {
    rt::Step([&] {
        // The text goes through the shared varMsg, so the program state still holds it after the
        // message.
        lib.state.varMsg = texts::kFormNotLoaded;
        ShowMessage(lib, &calledFor, lib.state.varMsg, lib.state.varMsgCrit);
    });
}

// The fields the schema lists for writing back, in its order.
void WriteBacks(const CatalogueRow& controls, TableIndex table, const CatalogueRowValues& v) {
    // The schema's order decides the order of the writes; Mod is written as text, numbers through
    // NumberOf.
    for (const std::string_view name : schema::WriteBackOrder(table)) {
        const auto field = CatalogueRow::OptionalField::FromSchema(name);
        if (field == "Mod") {
            controls.Write(field, v.mode);
        } else if (const double* number = NumberOf(v, field)) {
            controls.WriteNumber(field, *number);
        }
    }
}

}  // namespace

CladdingMemory* MemoryOf(Library& lib, const host::Form& form, std::string_view formName) {
    const auto it = lib.formStates.find(&form);
    if (it == lib.formStates.end()) return nullptr;
    // The pointer form of any_cast yields nullptr when this form instance keeps some other kind of
    // state.
    auto* memory = std::any_cast<CladdingMemory>(&it->second);
    return memory != nullptr && memory->form == formName ? memory : nullptr;
}

double ShowRowWeight(host::Control& box, double weight) {
    rt::Step([&] { ShowWeight(box, weight, ZeroWeight::Shown); });
    double shown = 0.0;
    // Reading the box back makes memory hold the rounded figure shown, e.g. 12.341 kept as 12.35.
    rt::Step([&] { shown = rt::Val(box.Text()); });
    rt::Step([&] { box.SetEnabled(false); });
    return shown;
}

std::any MakeCatalogueMemory(std::string_view form) {
    CladdingMemory memory{form, {}, {}};
    // RowMemory indexes these vectors by Slot(), so the n-th table of the form in kMemberSchemas
    // needs part n; each vector has row count + 1 entries, with row 0 unused.
    for (const schema::MemberSchema& table : schema::kMemberSchemas) {
        if (table.form == form) memory.tables.emplace_back(static_cast<size_t>(RowCountOf(table.index)) + 1);
    }
    return memory;
}

std::any MakeSagRodMemory() {
    // The catalogue tables stay empty, so RowMemory finds nothing in a sag-rod memory.
    return CladdingMemory{
        "fmSagRod", {}, std::vector<SagRodRowValues>(static_cast<size_t>(RowCountOf(lngIdxSagRod)) + 1)};
}

void RecalcCatalogueRow(Library& lib, const CatalogueRowTable& table, host::Form& calledFor, int16_t row) {
    ScreenUpdatingOffScope screen(lib);  // on again only after a weighed row
    host::Form* form = nullptr;
    rt::Step([&] { form = FindLoadedForm(lib, table.Form()); });
    if (form == nullptr) {
        if (table.messageWhenMissing) ReportFormNotLoaded(lib, calledFor);
        return screen.LeaveOff();
    }
    CatalogueRowValues* memory = RowMemory(lib, table, calledFor, row);
    if (memory == nullptr || !RowInTable(table.table, row)) return screen.LeaveOff();
    const CatalogueRow controls(*form, table.table, table.fields, row);
    if (!controls.Complete()) return screen.LeaveOff();

    CatalogueRowValues& v = *memory;
    // The first bound control is the key; a blank key empties the boxes, resets the memory to
    // defaults and disables the weight box.
    if (BlankByText(*controls.All().front().second)) {
        controls.Empty();
        v = CatalogueRowValues{};
        controls.Disable("Wei");
        return screen.LeaveOff();
    }
    // The reader takes the row by reference, so it gets a copy and row stays unchanged for the
    // calls below.
    rt::Step([&] {
        int16_t rowArg = row;
        table.read(lib, rowArg, v);
    });
    double unitWeight = 0.0;
    rt::Step([&] {
        LookupUnitWeightInColumn(lib, v.key, std::string(table.items->sheet), table.items->column, unitWeight);
    });
    v.uniWei = unitWeight;
    // The area is recomputed from length and width on every call, never read. Example, L 3 and W
    // 1.2 give 3.6; Sheet weighs with it and it is written back where the schema lists Are.
    v.are = v.len * v.wid;
    WriteBacks(controls, table.table, v);
    // A row box holding comma text weighs kNoWeight instead of the formula.
    const double weight =
        RowHoldsCommaText(*form, table.table, row) ? kNoWeight : RowWeight(table.formula, v, unitWeight, v.are);
    v.wei = ShowRowWeight(*controls.Get("Wei"), weight);
}

void WeighSagRodRow(Library& lib, host::Form& calledFor, RowFields fields, int16_t row) {
    ScreenUpdatingOffScope screen(lib);  // on again only after a weighed row
    double pi = 0.0;
    rt::Step([&] { pi = rt::wsf::Pi(); });
    host::Form* form = nullptr;
    rt::Step([&] { form = FindLoadedForm(lib, "fmSagRod"); });
    // The memory is sought only once the form is loaded, and must be the called-for form's own
    // fmSagRod memory.
    CladdingMemory* memory = form != nullptr ? MemoryOf(lib, calledFor, "fmSagRod") : nullptr;
    if (memory == nullptr || !RowInTable(lngIdxSagRod, row) || static_cast<size_t>(row) >= memory->sagRod.size())
        return screen.LeaveOff();
    const RowOf<lngIdxSagRod> controls(*form, lngIdxSagRod, fields, row);
    if (!controls.Complete()) return screen.LeaveOff();

    SagRodRowValues& v = memory->sagRod[static_cast<size_t>(row)];
    host::Control& key = *controls.Get("Dia");
    if (BlankByLeadingNumber(key)) {
        controls.Empty();
        v = SagRodRowValues{};
        controls.Disable("Wei");
        return screen.LeaveOff();
    }
    // With comma text in the diameter box, the remembered diameter stays and goes to the reader.
    if (!HoldsCommaText(key)) rt::Step([&] { v.dia = rt::Val(key.Text()); });
    rt::Step([&] {
        int16_t rowArg = row;
        ReadSagRodRow(lib, rowArg, v.dia, v.len, v.linPerBay, v.bay, v.perLin, v.wei, v.sst);
    });
    controls.WriteNumber("Dia", v.dia);
    controls.WriteNumber("Len", v.len);
    controls.WriteNumber("LinPerBay", v.linPerBay);
    controls.WriteNumber("Bay", v.bay);
    controls.WriteNumber("PerLin", v.perLin);
    // Example, diameter 12 gives π·144/4 ≈ 113.1, which the weight scales by 1/1000000 to
    // 0.0001131 before the density.
    const double area = (pi * (v.dia * v.dia)) / 4.0;
    const double weight = RowHoldsCommaText(*form, lngIdxSagRod, row)
                              ? kNoWeight
                              : ((((kSteelDensity * (area / 1000000.0)) * v.len) * v.perLin) * v.linPerBay) * v.bay;
    v.wei = ShowRowWeight(*controls.Get("Wei"), weight);
}

}  // namespace kalvo
