// One bill of quantities as a user makes it: the default workbook opened
// through the stub, every input typed into the real forms, the way along
// the chain taken with Next and the go-to list, and Finish clicked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_workbook_fixture.h"

namespace kalvo {
namespace {

using Row = std::vector<std::string>;

class TypedScenario : public testing::ProgramWorkbookFixture {
protected:
    host::Form& Visible() {
        const std::vector<std::string> visible = VisibleForms();
        if (visible.size() != 1) throw std::logic_error("expected one visible form");
        return *Loaded(visible.front());
    }
    // The go-to list and its button, as the user picks a title.
    host::Form& GoTo(host::Form& from, const std::string& title) {
        user.Select(from, "cmbLis", title);
        user.Click(from, "cmdGoTo");
        return Visible();
    }
    std::string Cell(std::string_view sheet, int32_t row, int32_t column) {
        return rt::CStr(Sheet(sheet).Cells(row, column).Value());
    }
    Row Master1Row(int32_t row) { return {Cell("Master1", row, 13), Cell("Master1", row, 16), Cell("Master1", row, 18)}; }
    Row Master2Row(int32_t row) { return {Cell("Master2", row, 6), Cell("Master2", row, 9), Cell("Master2", row, 11)}; }
};

TEST_F(TypedScenario, FromTheProjectPagesToTheOutputSheets) {
    host::Form& project = Show("fmProInf");
    user.Type(project, "txtCliNam", "Acme Steel");
    user.Type(project, "txtStrNam", "Hall A");
    user.Click(project, "cmdNext");

    host::Form& profiles = Visible();
    ASSERT_EQ(profiles.Name(), "fmSecPro");
    user.Click(profiles, "cmdDefault");  // American I-sections among them
    user.Tick(profiles, "chkBOQSpliUp");
    user.Click(profiles, "cmdNext");

    // Base plate R, 20 mm, 0.3 x 0.4 m, 4 off, 5 % extra:
    // 0.02 x 7850 x 0.12 x 4 x 1.05 = 79.128 -> 79.13.
    host::Form& basePlates = Visible();
    ASSERT_EQ(basePlates.Name(), "fmBasPla");
    user.Select(basePlates, "cmbBasPlaSha1", "R");
    for (const auto& [field, text] : {std::pair{"Thi", "20"}, {"Wid", "0.3"}, {"Len", "0.4"}, {"Num", "4"}, {"Ext", "5"}})
        user.Type(basePlates, std::string("txtBasPla") + field + "1", text);
    user.Select(basePlates, "cmbBasPlaSST1", "1");
    EXPECT_EQ(Text(basePlates, "txtBasPlaWei1"), "79.13");

    // W310X38.7, 6 m, 2 off: 38.7 x 6 x 2 = 464.4.
    host::Form& beams = GoTo(basePlates, "I-Section (Rolled)");
    ASSERT_EQ(beams.Name(), "fmIRol");
    user.Select(beams, "cmbIRolPro1", "W");
    user.Select(beams, "cmbIRolSec1", "W310X38.7");
    user.Type(beams, "txtIRolLen1", "6");
    user.Type(beams, "txtIRolNum1", "2");
    user.Select(beams, "cmbIRolSST1", "2");
    EXPECT_EQ(Text(beams, "txtIRolUniWei1"), "38.7");
    EXPECT_EQ(Text(beams, "txtIRolWei1"), "464.4");

    // Chequered plate 6 mm, 2.5 x 1.25 m, 2 off: 47.1 x 3.125 x 2 = 294.375 -> 294.38.
    host::Form& chequered = GoTo(beams, "Chequered Plate");
    ASSERT_EQ(chequered.Name(), "fmChePla");
    user.Select(chequered, "cmbChePlaThi1", "6");
    for (const auto& [field, text] : {std::pair{"Len", "2.5"}, {"Wid", "1.25"}, {"Num", "2"}})
        user.Type(chequered, std::string("txtChePla") + field + "1", text);
    user.Select(chequered, "cmbChePlaSST1", "1");
    EXPECT_EQ(Text(chequered, "txtChePlaWei1"), "294.38");
    user.Click(chequered, "cmdFinish");

    ASSERT_FALSE(host.Ui().Messages().empty());
    EXPECT_EQ(host.Ui().Messages().back().prompt, "Kalvo calculated!");
    EXPECT_THAT(VisibleForms(), ::testing::IsEmpty());
    // 837.91 kg in all: 79.13 (9.44 %), 464.4 (55.42 %), 294.38 (35.13 %).
    EXPECT_EQ(Master1Row(5), (Row{"79.1", "0.08", "9.44"}));
    EXPECT_EQ(Master1Row(7), (Row{"464.4", "0.46", "55.42"}));
    EXPECT_EQ(Master1Row(41), (Row{"294.4", "0.29", "35.13"}));
    EXPECT_EQ(Master1Row(42), (Row{"838", "0.8", "100"}));
    // By SST: 1 holds the two plates (373.51, 44.58 %), 2 the beams.
    EXPECT_EQ(Master2Row(5), (Row{"373.5", "0.37", "44.58"}));
    EXPECT_EQ(Master2Row(6), (Row{"464.4", "0.46", "55.42"}));
    EXPECT_EQ(Master2Row(35), (Row{"838", "0.8", "100"}));
    // The project data and the three output sheets.
    for (const char* sheet : {"Out_Sheet1", "Out_Sheet2", "Out_Sheet3"})
        EXPECT_EQ(Sheet(sheet).Visible(), host::xlSheetVisible) << sheet;
    EXPECT_EQ(Cell("Out_Sheet1", 7, 13), "464.4");
    const std::vector<Row> sizeWise = {
        {"1", "20MM THK. PLATE", "Baseplate", "Baseplate", "79.1"},
        {"2", "W310X38.7", "I-Section (Rolled)", "I-Section (Rolled)", "464.4"},
        {"3", "6MM THK. CHQD. PLATE", "Chequered Plate", "Chequered Plate", "294.4"},
        {"", "", "", "", ""},
    };
    for (int32_t r = 0; r < static_cast<int32_t>(sizeWise.size()); ++r) {
        Row line;
        for (int32_t c = 1; c <= 5; ++c) line.push_back(Cell("Out_Sheet3", r + 2, c));
        EXPECT_EQ(line, sizeWise[static_cast<size_t>(r)]) << "size-wise row " << r + 2;
    }
    for (const char* sheet : {"Out_Sheet1", "Out_Sheet2"}) {
        EXPECT_EQ(rt::CStr(Sheet(sheet).OLEObjects("txtStrNam").Value()), "Hall A") << sheet;
        EXPECT_EQ(rt::CStr(Sheet(sheet).OLEObjects("txtCliNam").Value()), "Acme Steel") << sheet;
    }
}

}  // namespace
}  // namespace kalvo
