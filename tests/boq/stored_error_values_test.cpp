// A stored cell holding an error value, as another spreadsheet program keeps
// a failed look-up (#N/A, #DIV/0!, #VALUE!): every check and reader on the
// way to the bill takes it as the text it shows. The SST check stops on it
// with its own message, naming the row on its form; any other cell gives the
// bill that the same cell holding that text gives. No error escapes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/table_index.h"
#include "boq/boq_fixture.h"
#include "runtime/worksheet.h"

namespace kalvo::testing {
namespace {

constexpr const char* kRow1Refused = "Select a value for SST (1\u201330) for member in Row-1";

// A cell of the input store: a field of a table row, or a fixed cell.
struct StoredCell {
    const char* name;
    TableIndex table;                 // 0 for a fixed cell
    const char* field;                // the row's control prefix
    int32_t row;                      // the table row, or the fixed cell's sheet row
    int32_t column;                   // the fixed cell's sheet column
    const char* refusedOn = nullptr;  // the form whose SST check stops on it
};

void PrintTo(const StoredCell& cell, std::ostream* out) { *out << cell.name; }

const rt::ErrorValue kErrors[] = {{rt::xlErrNA}, {rt::xlErrDiv0}, {rt::xlErrValue}};

// A small structure under the split-up switch: two I-section rows and a base
// plate, every row with its category.
class SmallStructure : public BoqFixture {
protected:
    SmallStructure() {
        SetSplitUp(true);
        SetStructureName("Shed S1");
        SetWeight(lngIdxIRol, 1, "3426", "1", "IPE-360");
        SetRow(lngIdxIRol, "txtIRolLen", 1, "6");
        SetWeight(lngIdxIRol, 2, "2991.67", "2", "IPE-330");
        SetWeight(lngIdxBasPla, 1, "211.95", "3", "20");
    }
};

class StoredErrorValues : public SmallStructure, public ::testing::WithParamInterface<StoredCell> {
protected:
    void Put(const rt::Variant& value) {
        const StoredCell& cell = GetParam();
        if (cell.table == 0) {
            Sheet("FormData").Data().Set(cell.row, cell.column, value);
        } else {
            SetRow(cell.table, cell.field, cell.row, value);
        }
    }

    // Finish on the store as it stands, from no form shown: what the user
    // sees afterwards, and every output sheet's cells and boxes.
    std::string FinishSeen() {
        std::vector<rt::Variant> none;
        EXPECT_EQ(stub.Invoke("HideAllForms", nullptr, none), kEntryCompleted);
        Finish();
        std::ostringstream seen;
        seen << "message: " << host.Ui().Messages().back().prompt << "\nshown:";
        for (const std::string& form : VisibleForms()) seen << ' ' << form;
        seen << "\ncheck failed: " << State().intCheckFailed << "\nname: " << State().strPdfName << '\n';
        for (const char* name : {"Out_Sheet1", "Out_Sheet2", "Out_Sheet3"}) {
            const embedded::EmbeddedWorksheet* sheet = workbook.FindSheet(name);
            if (sheet == nullptr) continue;
            seen << name << '\n';
            for (int32_t row = 1; row <= 60; ++row)
                for (int32_t column = 1; column <= 20; ++column) {
                    const rt::Variant& value = sheet->Data().Get(row, column);
                    if (!value.IsEmpty()) seen << row << ',' << column << ' ' << rt::DebugString(value) << '\n';
                }
            for (const embedded::EmbeddedOleObject& box : sheet->Data().Controls())
                seen << box.Name() << ' ' << rt::DebugString(box.Value()) << '\n';
        }
        return seen.str();
    }
};

TEST_P(StoredErrorValues, ReadsAsTheTextItShows) {
    const StoredCell& cell = GetParam();
    for (const rt::ErrorValue error : kErrors) {
        const std::string shown(*rt::ErrorValueText(error.code));
        SCOPED_TRACE(shown);
        Put(error);
        const std::string withError = FinishSeen();
        if (cell.refusedOn != nullptr) {
            EXPECT_EQ(host.Ui().Messages().back().prompt, kRow1Refused);
            EXPECT_EQ(host.Ui().Messages().back().style, rt::vbCritical);
            EXPECT_EQ(VisibleForms(), std::vector<std::string>{cell.refusedOn});
            EXPECT_EQ(State().intCheckFailed, 1);
        } else {
            EXPECT_EQ(host.Ui().Messages().back().prompt, "Kalvo calculated!");
        }
        Put(shown);
        EXPECT_EQ(withError, FinishSeen());
    }
}

// The categories of two families, the first I-section row's weight, length
// and size, the structure name (A6) and the split-up switch (B8).
INSTANTIATE_TEST_SUITE_P(Cells, StoredErrorValues,
                         ::testing::Values(StoredCell{"ISectionCategory", lngIdxIRol, "cmbIRolSST", 1, 0, "fmIRol"},
                                           StoredCell{"BasePlateCategory", lngIdxBasPla, "cmbBasPlaSST", 1, 0,
                                                      "fmBasPla"},
                                           StoredCell{"Weight", lngIdxIRol, "txtIRolWei", 1, 0},
                                           StoredCell{"Length", lngIdxIRol, "txtIRolLen", 1, 0},
                                           StoredCell{"Section", lngIdxIRol, "cmbIRolSec", 1, 0},
                                           StoredCell{"StructureName", TableIndex{}, "", 6, 1},
                                           StoredCell{"SplitUpSwitch", TableIndex{}, "", 8, 2}),
                         [](const ::testing::TestParamInfo<StoredCell>& info) { return std::string(info.param.name); });

using StoredErrorFlows = SmallStructure;

// fmIRol loaded from a row whose category is #N/A: the box shows the text,
// every way on checks it as the form's own check does, every way out stores
// it unchecked, and Finish stops on it until a category is chosen.
TEST_F(StoredErrorFlows, AFormLoadedFromAnErrorValueChecksItAsItsText) {
    SetRow(lngIdxIRol, "cmbIRolSST", 1, rt::ErrorValue{rt::xlErrNA});
    host::Form& form = Show("fmIRol");
    EXPECT_EQ(form.Controls("cmbIRolSST1").Value(), rt::Variant("#N/A"));
    const auto expectRefused = [&](const char* way) {
        SCOPED_TRACE(way);
        EXPECT_EQ(host.Ui().Messages().back().prompt, kRow1Refused);
        EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmIRol"});
        // The form the refusal shows (the close box unloaded the first).
        host::Form* shown = Loaded("fmIRol");
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(shown->ActiveControl(), nullptr);
        EXPECT_EQ(shown->ActiveControl()->Name(), "cmbIRolSST1");
    };
    user.Click(form, "cmdNext");
    expectRefused("Next");
    user.Click(form, "cmdPrevious");
    expectRefused("Previous");
    user.Select(form, "cmbLis", "Grating");
    user.Click(form, "cmdGoTo");
    expectRefused("the go-to list");

    // Left by the main sheet's button, by the close box: stored as shown.
    user.ClickSheetButton(Sheet("Kalvo"), "btnShowForms");
    EXPECT_EQ(VisibleForms(), std::vector<std::string>{"fmChePla"});
    Finish();
    expectRefused("Finish after the main sheet's button");
    EXPECT_TRUE(user.Close(*Loaded("fmIRol")));
    Finish();
    expectRefused("Finish after the close box");

    host::Form& again = Show("fmIRol");
    user.Select(again, "cmbIRolSST1", "4");
    user.Click(again, "cmdNext");
    Finish();
    EXPECT_EQ(host.Ui().Messages().back().prompt, "Kalvo calculated!");
}

}  // namespace
}  // namespace kalvo::testing
