/*
 * Builds the 37 member-table records once, combining the schema with a local list of row-count
 * members and row readers, and hands them to lookups by index. InitGlobals copies each record's
 * initial row count into the program state. GetTableRowCount and GetTableWeightPrefix read a
 * record by index and raise an error for an unknown one. MarkTableInUse uses both lookups before
 * MarkTableHasWeights scans the form's weight boxes to set one flag.
 */
#include "base/table_index.h"

#include <array>
#include <deque>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/member_schema.h"
#include "base/screen_updating.h"
#include "host/application.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/strings.h"
#include "runtime/worksheet.h"

namespace kalvo {

namespace {

using S = ProgramState;
using R = RowReader;

// What the schema does not say: each table's row-count variable and how the
// bill of quantities reads its row weights.
struct TableState {
    // Pointer to member of ProgramState, so one record can read and write that table's count in
    // whichever state it is applied to.
    int16_t ProgramState::*rows;
    RowReader reader = R::WeightBox;
};
// Position i serves table index i + 1, so the order must follow TableIndex. Only ICol and IRaf
// have a tapered reader; every other entry keeps WeightBox.
constexpr TableState kStates[kTableCount] = {
    {&S::intBasPlaRows},
    {&S::intAncBolRows},
    {&S::intIRolRows},
    {&S::intIColRows, R::TaperedColumn},
    {&S::intIRafRows, R::TaperedBeam},
    {&S::intTeeRows},
    {&S::intAngEquAngHRRows},
    {&S::intAngUneAngHRRows},
    {&S::intAngEquAngCFRows},
    {&S::intCSecChaHRRows},
    {&S::intCSecChaCFRows},
    {&S::intTubSecSHSRows},
    {&S::intTubSecRHSRows},
    {&S::intCirSecRodRows},
    {&S::intCirSecCHSRows},
    {&S::intHanRaiRows},
    {&S::intCagLadRows},
    {&S::intStaCasRows},
    {&S::intConPlaRows},
    {&S::intConBolRows},
    {&S::intPurRows},
    {&S::intGirRows},
    {&S::intEavStrRows},
    {&S::intSagRodRows},
    {&S::intTriEavGutRows},
    {&S::intTriValGutRows},
    {&S::intTriEavTriRows},
    {&S::intTriRakTriRows},
    {&S::intTriRidCapRows},
    {&S::intTriPeaPanRows},
    {&S::intTriMasTriRows},
    {&S::intTriDowRows},
    {&S::intSheRooRows},
    {&S::intSheSidRows},
    {&S::intDecSheRows},
    {&S::intGraRows},
    {&S::intChePlaRows},
};

// The 37 tables in index order, built once from the schema; the names the
// views point at live as long as the program.
struct Tables {
    // A deque keeps its elements in place as it grows, so the string_views handed out by Keep stay
    // valid. A vector could move short strings and leave those views dangling.
    std::deque<std::string> names;
    std::array<MemberTable, kTableCount> tables{};

    std::string_view Keep(std::string name) { return names.emplace_back(std::move(name)); }
    std::string_view Control(TableIndex index, schema::FieldRole role) {
        return Keep(schema::ControlStemWith(index, role));
    }

    // Each schema entry fills the slot at its index minus one, so index 3 lands in tables[2].
    Tables() {
        for (const schema::MemberSchema& table : schema::kMemberSchemas) {
            const TableIndex index = table.index;
            const TableState& state = kStates[static_cast<size_t>(index) - 1];
            tables[static_cast<size_t>(index) - 1] = MemberTable{index,
                                                                 table.form,
                                                                 Control(index, schema::FieldRole::Weight),
                                                                 state.rows,
                                                                 RowCountOf(index),
                                                                 table.label,
                                                                 state.reader,
                                                                 Control(index, schema::FieldRole::Sst),
                                                                 schema::PartOf(index),
                                                                 schema::FormTableCount(index),
                                                                 Control(index, schema::FieldRole::Size),
                                                                 Control(index, schema::FieldRole::WebSize),
                                                                 table.sizeSuffix};
        }
    }
};

const std::array<MemberTable, kTableCount>& AllTables() {
    // A function-local static is built on the first call, with thread-safe initialisation, and
    // lives until the program ends.
    static const Tables built;
    return built.tables;
}

// The table of an index, compared in index order; nullptr for any other index.
const MemberTable* FindTable(int32_t index) {
    // A linear scan over all 37 records.
    for (const MemberTable& table : AllTables()) {
        if (table.index == index) return &table;
    }
    return nullptr;
}

}  // namespace

std::span<const MemberTable> MemberTables() { return AllTables(); }

void InitGlobals(Library& lib) {
    ProgramState& state = lib.state;
    // Screen updating stays off after InitGlobals returns.
    LeaveScreenUpdatingOff(lib);
    // Pi is the host's worksheet function: no Application, no Pi.
    rt::Step([&] {
        (void)lib.App();
        state.dblPi = rt::wsf::Pi();
    });
    // The copies are not wrapped in a Step, because they only write the state through each
    // record's member pointer.
    for (const MemberTable& table : AllTables()) state.*table.rows = table.rowCount;
    state.intMaxSST = 30;
}

// An unknown index, for example 38, raises kErrNoRowCount with "No row count defined for table
// index 38".
int32_t GetTableRowCount(Library& lib, int32_t index) {
    const MemberTable* table = FindTable(index);
    if (table == nullptr) {
        throw rt::Error(kErrNoRowCount, "No row count defined for table index " + std::to_string(index));
    }
    // Returns the state's current count, which may differ from the record's initial rowCount.
    return lib.state.*table->rows;
}

std::string GetTableWeightPrefix(Library&, int32_t index) {
    const MemberTable* table = FindTable(index);
    if (table == nullptr) {
        throw rt::Error(kErrNoWeightPrefix, "No weight prefix defined for table index " + std::to_string(index));
    }
    return std::string(table->weightPrefix);
}

void MarkTableInUse(Library& lib, host::Form& form, PublicArray<int32_t>& flags, int32_t index) {
    // The row count first: an unknown index ends with its error, no flag written.
    const int32_t rows = GetTableRowCount(lib, index);
    std::string prefix = GetTableWeightPrefix(lib, index);
    MarkTableHasWeights(lib, form, flags, index, std::move(prefix), rows);
}

// The flag is written only after the loop. A missing control or an error from reading a box
// therefore leaves the flag as it was.
void MarkTableHasWeights(Library&, host::Form& form, PublicArray<int32_t>& flags, int32_t index, std::string prefix,
                         int32_t rows) {
    bool empty = true;
    for (int32_t row = 1; row <= rows; ++row) {
        // A box is checked through its trimmed text and its Val. Text that reads as zero, such as
        // " 0.0 ", counts as empty; "12" stops the scan at that row.
        const std::string text = rt::Trim(rt::CStr(form.Controls(prefix + std::to_string(row)).Value()));
        if (!text.empty() && rt::Val(text) != 0) {
            empty = false;
            break;
        }
    }
    // PublicArray checks the index: error 9 if index is outside the flags' bounds or the array is
    // released.
    flags[index] = empty ? 0 : 1;
}

// These registry names are the names the workbook invokes, and each one appears once; a repeated
// name would be rejected by Registry::Add.
void RegisterTableIndexEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&InitGlobals>("InitGlobals"),
        StandardFunction<&GetTableRowCount>("GetTableRowCount"),
        StandardFunction<&GetTableWeightPrefix>("GetTableWeightPrefix"),
        StandardProcedure<&MarkTableInUse>("MarkTableInUse"),
        StandardProcedure<&MarkTableHasWeights>("MarkTableHasWeights"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
