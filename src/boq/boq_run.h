// The state of one bill of quantities run and its steps. The run object is
// created zeroed for every run and handed from step to step: the owner form
// is unloaded in the middle of the run, so nothing may live in it, and no
// value may outlive its run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/table_index.h"
#include "rowdata/project_values.h"
#include "rowdata/tapered_arrays.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;

// Indices 0 To 50 as the run's arrays have them; tables use 1..37, rows and
// SST categories 1..30.
inline constexpr int32_t kRunBound = 50;
using RunVector = std::array<double, kRunBound + 1>;
using RunMatrix = std::array<RunVector, kRunBound + 1>;

struct BoqRun {
    host::Form* owner = nullptr;
    std::string ownerName;
    bool blnPdf = false;
    bool blnSki = false;
    ProjectValues project;
    host::Form* frmCurrent = nullptr;

    RunMatrix arrDblRowWei{};     // [table][row], kg
    RunVector arrDblTabWei{};     // [table], kg
    RunMatrix arrDblSstWei{};     // [table][SST category], kg
    RunVector arrDblTabPer{};     // [table], percent
    RunVector arrDblSstTotWei{};  // [SST category], kg
    RunVector arrDblSstPer{};     // [SST category], percent
};

// The arrays of a tapered table (nullptr for any other reader).
const TaperedArrays* TaperedArraysOf(RowReader reader);

// True unless the flag of that table is 0; a flag that cannot be read counts
// as in use (a failing test runs the branch it guards).
bool TableInUse(Library& lib, int32_t index);

struct BillWrite;
// The result cells FillMasterSheets writes, appended.
void AppendMasterWrites(std::vector<BillWrite>& writes);

// The steps of the run, in their order.
// False when the run must end (a form lost before its SST split).
[[nodiscard]] bool CollectTableWeights(Library& lib, BoqRun& run);
void FillMasterSheets(Library& lib, BoqRun& run);
void CreateOutputSheets(Library& lib, BoqRun& run);
void WriteSizeBreakdownSheet(Library& lib);

}  // namespace kalvo
