// What the shared frame does alike on every input form, on the default
// workbook, one test instance per form of AllForms(): Previous and Next lead
// along the chain, the SST check of a form's tables stops Next with one
// message per table, and Next stores the rows that a fresh instance shows
// again. A form that cannot take a case skips it, saying why; each family's
// own cases stay in its own tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/form_registry.h"
#include "base/table_index.h"
#include "forms/form_module.h"
#include "support/program_workbook_fixture.h"

namespace kalvo::testing {
namespace {

using ::testing::ElementsAre;

// The forms either side of each one; nullptr: the form has no such button.
struct Neighbours {
    const char* previous;
    const char* next;
};

const std::map<std::string_view, Neighbours>& Chain() {
    static const std::map<std::string_view, Neighbours> kChain = {
        {"fmProInf", {nullptr, "fmSecPro"}},       {"fmSecPro", {"fmProInf", "fmBasPla"}},
        {"fmBasPla", {"fmSecPro", "fmAncBol"}},    {"fmAncBol", {"fmBasPla", "fmIRol"}},
        {"fmIRol", {"fmAncBol", "fmTapICol"}},     {"fmTapICol", {"fmIRol", "fmTapIBea"}},
        {"fmTapIBea", {"fmTapICol", "fmTRol"}},    {"fmTRol", {"fmTapIBea", "fmAngHR"}},
        {"fmAngHR", {"fmTRol", "fmAngCF"}},        {"fmAngCF", {"fmAngHR", "fmCRol"}},
        {"fmCRol", {"fmAngCF", "fmTubSec"}},       {"fmTubSec", {"fmCRol", "fmCirSec"}},
        {"fmCirSec", {"fmTubSec", "fmHanRai"}},    {"fmHanRai", {"fmCirSec", "fmCagLad"}},
        {"fmCagLad", {"fmHanRai", "fmStaCas"}},    {"fmStaCas", {"fmCagLad", "fmCon"}},
        {"fmCon", {"fmStaCas", "fmPur"}},          {"fmPur", {"fmCon", "fmGir"}},
        {"fmGir", {"fmPur", "fmEavStr"}},          {"fmEavStr", {"fmGir", "fmSagRod"}},
        {"fmSagRod", {"fmEavStr", "fmTriAndFla"}}, {"fmTriAndFla", {"fmSagRod", "fmShe"}},
        {"fmShe", {"fmTriAndFla", "fmDecShe"}},    {"fmDecShe", {"fmShe", "fmGra"}},
        {"fmGra", {"fmDecShe", "fmChePla"}},       {"fmChePla", {"fmGra", nullptr}},
    };
    return kChain;
}

// One entry the user makes: a list is chosen from, a box typed into.
using Entry = std::pair<const char*, const char*>;

// A row that gets a weight, and the SST category left in its table's box.
struct WeightedRow {
    const char* row;
    std::vector<Entry> entries;
    const char* sstBox;
    const char* sst;
};

// Rows of the first and the last table, each with a bad category, in the
// order the check visits them; a FormData cell Next would have written.
struct TwoTables {
    WeightedRow first;
    WeightedRow last;
    std::optional<std::pair<int32_t, int32_t>> unsaved;
};

const std::map<std::string_view, TwoTables>& TwoTableChecks() {
    static const std::map<std::string_view, TwoTables> kChecks = {
        {"fmTubSec",
         {{"2",
           {{"cmbTubSecSHSPro2", "HF"},
            {"cmbTubSecSHSSec2", "60x60x6.3"},
            {"txtTubSecSHSLen2", "1"},
            {"txtTubSecSHSNum2", "1"}},
           "cmbTubSecSHSSST2",
           "0"},
          {"5",
           {{"cmbTubSecRHSPro5", "HF"},
            {"cmbTubSecRHSSec5", "80x40x8.0"},
            {"txtTubSecRHSLen5", "1"},
            {"txtTubSecRHSNum5", "1"}},
           "cmbTubSecRHSSST5",
           "0"},
          std::nullopt}},
        {"fmAngHR",
         {{"2",
           {{"cmbAngEquAngHRPro2", "L (EN)"},
            {"cmbAngEquAngHRSec2", "100x100x10.0"},
            {"cmbAngEquAngHRTyp2", "SINGLE"},
            {"txtAngEquAngHRLen2", "1"},
            {"txtAngEquAngHRNum2", "1"}},
           "cmbAngEquAngHRSST2",
           "0"},
          {"5",
           {{"cmbAngUneAngHRPro5", "L (EN)"},
            {"cmbAngUneAngHRSec5", "250x90x14"},
            {"cmbAngUneAngHRTyp5", "SINGLE"},
            {"txtAngUneAngHRLen5", "1"},
            {"txtAngUneAngHRNum5", "1"}},
           "cmbAngUneAngHRSST5",
           "x"},
          std::nullopt}},
        {"fmCRol",
         {{"2",
           {{"cmbCSecChaHRPro2", "UPN"},
            {"cmbCSecChaHRSec2", "UPN-380"},
            {"cmbCSecChaHRTyp2", "SINGLE"},
            {"txtCSecChaHRLen2", "1"},
            {"txtCSecChaHRNum2", "1"}},
           "cmbCSecChaHRSST2",
           "31"},
          {"5",
           {{"cmbCSecChaCFSec5", "C100x50x3"},
            {"cmbCSecChaCFTyp5", "SINGLE"},
            {"txtCSecChaCFLen5", "1"},
            {"txtCSecChaCFNum5", "1"}},
           "cmbCSecChaCFSST5",
           ""},
          std::nullopt}},
        {"fmShe",
         {{"2",
           {{"cmbSheRooThi2", "0.5"}, {"txtSheRooLen2", "1"}, {"txtSheRooWid2", "1"}, {"txtSheRooNum2", "1"}},
           "cmbSheRooSST2",
           "31"},
          {"5",
           {{"cmbSheSidThi5", "0.5"}, {"txtSheSidLen5", "1"}, {"txtSheSidWid5", "1"}, {"txtSheSidNum5", "1"}},
           "cmbSheSidSST5",
           "31"},
          std::nullopt}},
        // Plates first, then bolts, whatever the plates gave.
        {"fmCon",
         {{"2",
           {{"cmbConPlaSha2", "O"}, {"txtConPlaAre2", "0.37"}, {"txtConPlaThi2", "12"}, {"txtConPlaNum2", "1"}},
           "cmbConPlaSST2",
           "0"},
          {"5", {{"cmbConBolDia5", "16"}, {"txtConBolNum5", "2"}}, "cmbConBolSST5", "x"},
          std::pair{13, 21}}},
    };
    return kChecks;
}

// A worked row of a form's first table, under the split-up switch or not;
// the FormData column it is stored in (its cells from row 1 in field order),
// and the boxes a fresh instance shows again.
struct StoredRow {
    bool splitUp;
    std::vector<Entry> entries;
    int32_t column;
    std::vector<std::string> cells;
    std::vector<Entry> shown;
};

const std::map<std::string_view, StoredRow>& StoredRows() {
    static const std::map<std::string_view, StoredRow> kRows = {
        {"fmIRol",
         {true,
          {{"cmbIRolPro1", "IPE"},
           {"cmbIRolSec1", "IPE-200"},
           {"txtIRolLen1", "6"},
           {"txtIRolNum1", "2"},
           {"txtIRolExt1", "5"},
           {"cmbIRolSST1", "4"},
           {"txtIRolRem1", "grid A"}},
          5,
          {"IPE", "IPE-200", "22.4", "6", "2", "5", "282.24", "4", "grid A"},
          {{"txtIRolUniWei1", "22.4"},
           {"txtIRolWei1", "282.24"},
           {"cmbIRolSec1", "IPE-200"},
           {"txtIRolRem1", "grid A"}}}},
        {"fmBasPla",
         {true,
          {{"cmbBasPlaSha1", "R"},
           {"txtBasPlaThi1", "20"},
           {"txtBasPlaWid1", "0.3"},
           {"txtBasPlaLen1", "0.4"},
           {"txtBasPlaNum1", "4"},
           {"txtBasPlaExt1", "5"},
           {"cmbBasPlaSST1", "3"},
           {"txtBasPlaRem1", "bp1"}},
          3,
          {"R", "20", "0.3", "0.4", "-", "0.12", "4", "5", "79.13", "3", "bp1"},
          {{"txtBasPlaWei1", "79.13"}, {"cmbBasPlaSST1", "3"}}}},
        {"fmTapICol",
         {false,
          {{"txtIColFlaWid1", "0.2"},
           {"txtIColFlaThi1", "10"},
           {"txtIColWebDepSta1", "0.5"},
           {"txtIColWebDepEnd1", "0.3"},
           {"txtIColWebThi1", "8"},
           {"txtIColLen1", "6"},
           {"txtIColNum1", "2"},
           {"txtIColExt1", "5"},
           {"txtIColRem1", "grid A"}},
          6,
          {"0.2", "10", "0.5", "0.3", "8", "6", "2", "5", "712.16", "", "grid A"},
          {{"txtIColWei1", "712.16"}, {"txtIColRem1", "grid A"}}}},
    };
    return kRows;
}

// The stems of a form's member tables, in index order ("cmb" + stem + "SST").
std::vector<std::string> TableStems(std::string_view form) {
    std::vector<std::string> stems;
    for (const MemberTable& table : MemberTables()) {
        if (table.form != form) continue;
        std::string_view stem = table.sstPrefix;
        stem.remove_prefix(3);
        stem.remove_suffix(3);
        stems.emplace_back(stem);
    }
    return stems;
}

class EveryFormFrame : public ProgramWorkbookFixture, public ::testing::WithParamInterface<const FormModule*> {
protected:
    // The section catalogues a user picks on fmSecPro.
    EveryFormFrame() {
        for (int32_t row : {1, 3, 4}) SetFormData(row, 2, std::string("European"));
        for (int32_t row : {2, 5, 6, 7}) SetFormData(row, 2, std::string("British"));
    }
    std::string Name() const { return std::string(GetParam()->name); }
    void Enter(host::Form& form, const std::vector<Entry>& entries) {
        for (const auto& [box, text] : entries) {
            if (std::string_view(box).starts_with("cmb")) user.Select(form, box, text);
            else user.Type(form, box, text);
        }
    }
    // Unloaded and released as the bill of quantities does, then shown anew.
    host::Form& FreshInstance(host::Form& form) {
        Lib().UnloadForm(form);
        ReleaseForm(Lib(), Name());
        host::Form& fresh = Show(Name());
        EXPECT_NE(&fresh, &form);
        return fresh;
    }
};

TEST_P(EveryFormFrame, PreviousAndNextLeadAlongTheChain) {
    const Neighbours& n = Chain().at(GetParam()->name);
    if (Name() == "fmProInf") GTEST_SKIP() << "its Next runs the project checks first (the setup tests)";
    for (const auto& [button, target] : {std::pair{"cmdPrevious", n.previous}, std::pair{"cmdNext", n.next}}) {
        if (target == nullptr) continue;  // no such button
        SCOPED_TRACE(button);
        host::Form& form = Show(Name());
        user.Click(form, button);
        EXPECT_THAT(VisibleForms(), ElementsAre(target));
    }
}

TEST_P(EveryFormFrame, SstCheckOfTwoTablesGivesOneMessagePerTableAndFocusesTheLast) {
    const auto it = TwoTableChecks().find(GetParam()->name);
    if (TableStems(Name()).size() < 2) GTEST_SKIP() << "fewer than two tables";
    if (it == TwoTableChecks().end()) GTEST_SKIP() << "no worked rows for two of its tables here";
    const TwoTables& c = it->second;
    SetFormData(8, 2, true);
    host::Form& form = Show(Name());
    for (const WeightedRow& row : {c.first, c.last}) {
        Enter(form, row.entries);
        form.Controls(row.sstBox).SetText(row.sst);
    }
    const size_t before = Messages().size();
    user.Click(form, "cmdNext");
    ASSERT_EQ(Messages().size(), before + 2);
    EXPECT_EQ(Messages()[before].prompt,
              std::string("Select a value for SST (1\u201330) for member in Row-") + c.first.row);
    EXPECT_EQ(Messages()[before + 1].prompt,
              std::string("Select a value for SST (1\u201330) for member in Row-") + c.last.row);
    ASSERT_NE(form.ActiveControl(), nullptr);
    EXPECT_EQ(form.ActiveControl()->Name(), c.last.sstBox);
    EXPECT_THAT(VisibleForms(), ElementsAre(Name()));
    if (c.unsaved) {
        EXPECT_EQ(FormData(c.unsaved->first, c.unsaved->second), "");
    }
}

TEST_P(EveryFormFrame, NextStoresTheRowsAndAFreshInstanceShowsThem) {
    const std::vector<std::string> stems = TableStems(Name());
    if (stems.empty()) GTEST_SKIP() << "no table of rows (the setup tests store its fixed cells)";
    const auto row = StoredRows().find(GetParam()->name);
    if (row != StoredRows().end() && row->second.splitUp) SetFormData(8, 2, true);
    host::Form& form = Show(Name());
    // A remark in each table travels through the store untouched.
    std::vector<Entry> remarks;
    std::vector<std::string> texts;
    for (const std::string& stem : stems) texts.push_back("txt" + stem + "Rem1");
    for (const std::string& box : texts) remarks.emplace_back(box.c_str(), "kept");
    if (row != StoredRows().end()) Enter(form, row->second.entries);
    else Enter(form, remarks);
    // The last form has no Next; Previous stores it alike.
    user.Click(form, Chain().at(GetParam()->name).next != nullptr ? "cmdNext" : "cmdPrevious");
    ASSERT_THAT(VisibleForms(), ElementsAre(::testing::Ne(Name())));
    if (row != StoredRows().end()) {
        const StoredRow& r = row->second;
        for (size_t k = 0; k < r.cells.size(); ++k)
            EXPECT_EQ(FormData(static_cast<int32_t>(k) + 1, r.column), r.cells[k]) << k;
    }
    host::Form& fresh = FreshInstance(form);
    for (const auto& [box, text] : row != StoredRows().end() ? row->second.shown : remarks)
        EXPECT_EQ(Text(fresh, box), text) << box;
}

INSTANTIATE_TEST_SUITE_P(AllForms, EveryFormFrame, ::testing::ValuesIn(AllForms()),
                         [](const ::testing::TestParamInfo<const FormModule*>& info) {
                             return std::string(info.param->name);
                         });

}  // namespace
}  // namespace kalvo::testing
