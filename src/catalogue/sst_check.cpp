#include "catalogue/sst_check.h"

#include <algorithm>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/message_texts.h"
#include "base/messages.h"
#include "base/screen_updating.h"
#include "base/table_index.h"
#include "catalogue/catalogue_cells.h"
#include "host/application.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/strings.h"
#include "store/block.h"
#include "store/store_cells.h"
#include "store/store_contract.h"

namespace kalvo {
namespace {

constexpr int16_t kFirstSst = 1;
constexpr int16_t kLastSst = 30;

// A row has a weight when its box (or its stored cell) holds a number other than 0.
bool HasWeight(const rt::Variant& weight) { return rt::IsNumeric(weight) && rt::CDbl(weight) != 0.0; }

// A category is a whole number from 1 to 30, blanks around it allowed. It is
// read as its text, an error value too: no category, so it fails as an empty
// or non-numeric one does.
bool IsValidSst(const rt::Variant& sst) {
    const std::string text = rt::Trim(StoredText(sst));
    if (text.empty() || !rt::IsNumeric(text)) return false;
    const double number = rt::CDbl(text);
    return rt::Int(number) == number && number >= kFirstSst && number <= kLastSst;
}

// The position of a row field among a table block's stems (1-based), 0 when
// the block keeps no such field.
int32_t StemPosition(const StoreBlock& block, std::string_view stem) {
    const auto found = std::find(block.stems.begin(), block.stems.end(), stem);
    return found == block.stems.end() ? 0 : static_cast<int32_t>(found - block.stems.begin()) + 1;
}

// The first stored row of one table with a weight and no valid category;
// 0 when there is none. The row count is the one InitGlobals set.
int32_t FirstStoredFailure(Library& lib, host::Worksheet& store, const MemberTable& table) {
    for (const StoreBlock& block : FindFormBlocks(lib, table.form)) {
        if (block.table != table.index) continue;
        const int32_t weight = StemPosition(block, table.weightPrefix);
        const int32_t sst = StemPosition(block, table.sstPrefix);
        if (weight == 0 || sst == 0) return 0;
        for (int32_t row = 1; row <= BlockRowCount(lib, block); ++row) {
            const auto cell = [&](int32_t field) {
                return store.Cells(CellRow(block, row, field), block.column).Value();
            };
            // A cell that cannot be read or converted counts as it would on
            // the form: a weight to examine, a category that fails.
            if (!rt::TestOrMet([&] { return HasWeight(cell(weight)); })) continue;
            if (rt::TestOrMet([&] { return !IsValidSst(cell(sst)); })) return row;
        }
        return 0;
    }
    return 0;
}

}  // namespace

void ReportSstFailure(Library& lib, host::Form* form, const std::string& sstPrefix, int32_t row) {
    lib.state.intCheckFailed = 1;
    const std::string number = std::to_string(row);
    rt::Variant prompt = texts::SelectSst(kLastSst, number);
    rt::Variant style = lib.state.varMsgCrit;
    rt::Step([&] { ShowMessage(lib, form, prompt, style); });
    rt::Step([&] {
        if (form != nullptr) form->Controls(sstPrefix + number).SetFocus();
    });
}

std::optional<StoredSstFailure> FirstStoredSstFailure(Library& lib) {
    host::Worksheet* store = StoreSheet(lib);
    if (store == nullptr) return std::nullopt;
    for (const MemberTable& table : MemberTables()) {
        const int32_t row = FirstStoredFailure(lib, *store, table);
        if (row > 0) return StoredSstFailure{&table, row};
    }
    return std::nullopt;
}

void ValidateSstColumn(Library& lib, const std::string& formName, int16_t& rowCount, const std::string& weightPrefix,
                       const std::string& sstPrefix) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { InitMessageConstants(lib); });
    host::Form* form = LoadedForm(lib, formName);
    for (int32_t row = 1; row <= rowCount; ++row) {
        const std::string number = std::to_string(row);
        // Under resume-next a test that fails to run counts as met: a missing
        // weight box makes the row one to examine, a missing SST box fails it.
        const bool filled = rt::TestOrMet([&] {
            if (form == nullptr) throw rt::Error(rt::errObjectNotSet);
            return HasWeight(form->Controls(weightPrefix + number).Value());
        });
        if (!filled) continue;
        const bool fails = rt::TestOrMet([&] {
            if (form == nullptr) throw rt::Error(rt::errObjectNotSet);
            return !IsValidSst(form->Controls(sstPrefix + number).Value());
        });
        if (!fails) continue;
        ReportSstFailure(lib, form, sstPrefix, row);
        return;
    }
}

void RegisterSstCheckEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&ValidateSstColumn>("ValidateSstColumn"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
