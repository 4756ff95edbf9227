#include "catalogue/sst_lists.h"

#include <array>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "base/table_index.h"
#include "catalogue/catalogue_cells.h"
#include "host/forms.h"
#include "host/worksheet.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "store/split_up_switch.h"

namespace kalvo {
namespace {

using S = ProgramState;

struct SstTable {
    const char* prefix;
    int16_t S::*rows;
};

struct SstForm {
    const char* form;
    std::array<SstTable, 8> tables;  // a null prefix ends the list
};

constexpr SstForm kSstForms[] = {
    {"fmBasPla", {{{"cmbBasPlaSST", &S::intBasPlaRows}}}},
    {"fmAncBol", {{{"cmbAncBolSST", &S::intAncBolRows}}}},
    {"fmIRol", {{{"cmbIRolSST", &S::intIRolRows}}}},
    {"fmTapICol", {{{"cmbIColSST", &S::intIColRows}}}},
    {"fmTapIBea", {{{"cmbIRafSST", &S::intIRafRows}}}},
    {"fmTRol", {{{"cmbTeeSST", &S::intTeeRows}}}},
    {"fmAngHR", {{{"cmbAngEquAngHRSST", &S::intAngEquAngHRRows}, {"cmbAngUneAngHRSST", &S::intAngUneAngHRRows}}}},
    {"fmAngCF", {{{"cmbAngEquAngCFSST", &S::intAngEquAngCFRows}}}},
    {"fmCRol", {{{"cmbCSecChaHRSST", &S::intCSecChaHRRows}, {"cmbCSecChaCFSST", &S::intCSecChaCFRows}}}},
    {"fmTubSec", {{{"cmbTubSecSHSSST", &S::intTubSecSHSRows}, {"cmbTubSecRHSSST", &S::intTubSecRHSRows}}}},
    {"fmCirSec", {{{"cmbCirSecRodSST", &S::intCirSecRodRows}, {"cmbCirSecCHSSST", &S::intCirSecCHSRows}}}},
    {"fmHanRai", {{{"cmbHanRaiSST", &S::intHanRaiRows}}}},
    {"fmCagLad", {{{"cmbCagLadSST", &S::intCagLadRows}}}},
    {"fmStaCas", {{{"cmbStaCasSST", &S::intStaCasRows}}}},
    {"fmCon", {{{"cmbConPlaSST", &S::intConPlaRows}, {"cmbConBolSST", &S::intConBolRows}}}},
    {"fmPur", {{{"cmbPurSST", &S::intPurRows}}}},
    {"fmGir", {{{"cmbGirSST", &S::intGirRows}}}},
    {"fmEavStr", {{{"cmbEavStrSST", &S::intEavStrRows}}}},
    {"fmSagRod", {{{"cmbSagRodSST", &S::intSagRodRows}}}},
    {"fmTriAndFla",
     {{{"cmbTriEavGutSST", &S::intTriEavGutRows},
       {"cmbTriValGutSST", &S::intTriValGutRows},
       {"cmbTriEavTriSST", &S::intTriEavTriRows},
       {"cmbTriRakTriSST", &S::intTriRakTriRows},
       {"cmbTriRidCapSST", &S::intTriRidCapRows},
       {"cmbTriPeaPanSST", &S::intTriPeaPanRows},
       {"cmbTriMasTriSST", &S::intTriMasTriRows},
       {"cmbTriDowSST", &S::intTriDowRows}}}},
    {"fmShe", {{{"cmbSheRooSST", &S::intSheRooRows}, {"cmbSheSidSST", &S::intSheSidRows}}}},
    {"fmDecShe", {{{"cmbDecSheSST", &S::intDecSheRows}}}},
    {"fmGra", {{{"cmbGraSST", &S::intGraRows}}}},
    {"fmChePla", {{{"cmbChePlaSST", &S::intChePlaRows}}}},
};

}  // namespace

void FillSstLists(Library& lib, const std::string& formName, const std::string& prefix, int16_t& rowCount) {
    LeaveScreenUpdatingOff(lib);
    const bool enabled = SplitUpSwitch(lib);
    host::Form* form = LoadedForm(lib, formName);
    if (form == nullptr) return;
    const int16_t categories = lib.state.intMaxSST;
    for (int32_t row = 1; row <= rowCount; ++row) {
        host::Control* box = nullptr;
        rt::Step([&] { box = &form->Controls(prefix + std::to_string(row)); });
        if (box == nullptr) continue;
        rt::Step([&] { box->Clear(); });
        for (int16_t n = 1; n <= categories; ++n) rt::Step([&] { box->AddItem(n); });
        rt::Step([&] { box->SetEnabled(enabled); });
    }
}

void FillSstListsFor(Library& lib, std::string& formName) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { InitGlobals(lib); });
    for (const SstForm& entry : kSstForms) {
        if (formName != entry.form) continue;
        for (const SstTable& table : entry.tables) {
            if (table.prefix == nullptr) break;
            int16_t rows = lib.state.*table.rows;
            rt::Step([&] { FillSstLists(lib, entry.form, table.prefix, rows); });
        }
        return;
    }
}

void RegisterSstListEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&FillSstListsFor>("FillSstListsFor"),
        StandardProcedure<&FillSstLists>("FillSstLists"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
