// fmSagRod: sag rods, one table of 10 rows weighed from first principles.
#include <string>

#include "base/library.h"
#include "forms/cladding/cladding_rows.h"
#include "forms/tapered/row_controls.h"
#include "host/forms.h"
#include "rowdata/readers.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/worksheet.h"
#include "weights/weight_support.h"
#include "base/form_registry.h"

namespace kalvo {

namespace {

constexpr auto kFields = kSchemaFields<lngIdxSagRod, FormRowRoutine<&RecalcSagRodRow>()>;

constexpr FrameTable kTables[] = {
    {lngIdxSagRod, kFields, {"SaveSagRodData", "LoadSagRodData"}, "AfterUpdate"},
};
constexpr EntryDecl kEntries[] = {FormProcedure<&RecalcSagRodRow>("fmSagRod.RecalcSagRodRow")};

// No Open Section Database: a sag rod needs no catalogue.
constexpr FormFrame kFrame{.name = "fmSagRod", .previous = "fmEavStr", .next = "fmTriAndFla", .tables = kTables,
                           .entries = kEntries, .makeState = &MakeSagRodMemory};

}  // namespace

void RecalcSagRodRow(Library& lib, host::Form& calledFor, int16_t& row) {
    ScreenUpdatingOff(lib);
    double pi = 0.0;
    rt::Step([&] { pi = rt::wsf::Pi(); });
    host::Form* form = nullptr;
    rt::Step([&] { form = FindLoadedForm(lib, "fmSagRod"); });
    CladdingMemory* memory = form != nullptr ? MemoryOf(lib, calledFor, "fmSagRod") : nullptr;
    if (memory == nullptr || !RowInTable(lngIdxSagRod, row) || static_cast<size_t>(row) >= memory->sagRod.size()) return;
    const RowControls controls(*form, "SagRod", kFields, row);
    if (!controls.Complete()) return;

    SagRodRowValues& v = memory->sagRod[static_cast<size_t>(row)];
    host::Control& key = *controls.Get("Dia");
    if (BlankByLeadingNumber(key)) {
        controls.Empty();
        v = SagRodRowValues{};
        controls.Disable("Wei");
        return;
    }
    rt::Step([&] { v.dia = rt::Val(key.Text()); });
    rt::Step([&] {
        int16_t rowArg = row;
        ReadSagRodRow(lib, rowArg, v.dia, v.len, v.linPerBay, v.bay, v.perLin, v.wei, v.sst);
    });
    controls.Write("Dia", v.dia);
    controls.Write("Len", v.len);
    controls.Write("LinPerBay", v.linPerBay);
    controls.Write("Bay", v.bay);
    controls.Write("PerLin", v.perLin);
    const double area = (pi * (v.dia * v.dia)) / 4.0;
    const double weight = ((((7850.0 * (area / 1000000.0)) * v.len) * v.perLin) * v.linPerBay) * v.bay;
    v.wei = ShowRowWeight(*controls.Get("Wei"), weight);
    ScreenUpdatingOn(lib);
}

const FormModule& SagRodModule() { return FrameModule<kFrame>(); }

}  // namespace kalvo
