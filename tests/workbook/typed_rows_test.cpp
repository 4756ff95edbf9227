// Typed rows are never thrown away: whichever way a form leaves the screen
// (the main sheet's button, a sheet tab and back, its close box), what was
// typed is in FormData and on the form when it is shown again. The program
// replacing a form's content (a retrieved backup, a fresh start) and Clear
// store nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "embedded/persistence.h"
#include "runtime/msgbox.h"
#include "support/program_workbook_fixture.h"
#include "support/stored_rows.h"

namespace kalvo {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

// One row typed into a form: the boxes in the order a person fills them
// (combo boxes chosen from their lists), and the weight it then shows.
struct TypedRow {
    const char* form;
    const char* title;
    TableIndex table;
    std::vector<std::pair<const char*, const char*>> boxes;  // row 1's boxes
    const char* weightBox;
    const char* weight;
};

// IPE-360, 57.1 kg/m, 6 m, 2 off: 685.2.
const TypedRow kBeams{"fmIRol", "I-Section (Rolled)", lngIdxIRol,
                      {{"cmbIRolPro1", "IPE"}, {"cmbIRolSec1", "IPE-360"}, {"txtIRolLen1", "6"}, {"txtIRolNum1", "2"}},
                      "txtIRolWei1", "685.2"};
// 6 mm, 47.1 kg/m2, 2 x 1 m, 1 off: 94.2.
const TypedRow kChequered{"fmChePla", "Chequered Plate", lngIdxChePla,
                          {{"cmbChePlaThi1", "6"}, {"txtChePlaLen1", "2"}, {"txtChePlaWid1", "1"}, {"txtChePlaNum1", "1"}},
                          "txtChePlaWei1", "94.2"};
// R, 20 mm, 0.3 x 0.4 m, 4 off, 5 % extra: 79.128 -> 79.13.
const TypedRow kBasePlates{"fmBasPla", "Baseplate", lngIdxBasPla,
                           {{"cmbBasPlaSha1", "R"}, {"txtBasPlaThi1", "20"}, {"txtBasPlaWid1", "0.3"},
                            {"txtBasPlaLen1", "0.4"}, {"txtBasPlaNum1", "4"}, {"txtBasPlaExt1", "5"}},
                           "txtBasPlaWei1", "79.13"};

// How the form leaves the screen, and how the user brings it back.
enum class Way {
    MainButton,             // btnShowForms while fmChePla was never shown: it takes the screen
    MainButtonBesideHeld,   // btnShowForms shows a held fmChePla beside the form; back by the go-to list
    OutputTabAndBack,       // after Finish: an Out_ tab, then the Kalvo tab
    CatalogueTabAndBack,    // Open Section Database, then the Kalvo tab
    CloseBox,               // the form's close box; back by the main sheet's button (and the go-to list)
};

struct Seam {
    Way way;
    const TypedRow* row;
    const char* tab = "";  // the sheet tab clicked, where the way has one
};

std::ostream& operator<<(std::ostream& out, const Seam& seam) {
    return out << static_cast<int>(seam.way) << " " << seam.row->form << " " << seam.tab;
}

constexpr int32_t kOk = rt::vbOK;

// Opened as a fresh start: FormData empty, fmProInf on screen, fmChePla never shown.
class TypedRowsFixture : public testing::ProgramWorkbookFixture {
protected:
    TypedRowsFixture() : ProgramWorkbookFixture(std::vector<int32_t>{kOk, kOk, kOk, kOk, kOk, kOk, kOk, rt::vbNo}) {
        SetFormData(1, 2, "European");  // I-profiles: IPE among them
    }

    host::Form& Visible(std::string_view name) {
        host::Form* form = Loaded(name);
        if (form == nullptr || !form->Visible()) throw std::logic_error("not on screen: " + std::string(name));
        return *form;
    }
    host::Form& GoTo(host::Form& from, const TypedRow& row) {
        user.Select(from, "cmbLis", row.title);
        user.Click(from, "cmdGoTo");
        return Visible(row.form);
    }
    void ClickMainButton() { user.ClickSheetButton(Sheet("Kalvo"), "btnShowForms"); }
    void ClickTab(std::string_view sheet) { user.ActivateSheet(Sheet(sheet)); }

    void Type(host::Form& form, const TypedRow& row) {
        for (const auto& [box, text] : row.boxes) {
            if (std::string_view(box).starts_with("cmb")) user.Select(form, box, text);
            else user.Type(form, box, text);
        }
        ASSERT_EQ(Text(form, row.weightBox), row.weight);
    }
    // Every box shows what was typed, and the weight.
    void ExpectShown(host::Form& form, const TypedRow& row) {
        for (const auto& [box, text] : row.boxes) EXPECT_EQ(Text(form, box), text) << box;
        EXPECT_EQ(Text(form, row.weightBox), row.weight);
    }
    // FormData holds row 1's boxes (weight included); nothing when `typed` is false.
    void ExpectStored(const TypedRow& row, bool typed = true) {
        std::vector<std::pair<const char*, const char*>> boxes = row.boxes;
        boxes.emplace_back(row.weightBox, row.weight);
        for (const auto& [box, text] : boxes) {
            const std::string name(box);
            const testing::StoreCell cell = testing::StoredRowCell(Lib(), row.table, name.substr(0, name.size() - 1), 1);
            ASSERT_GT(cell.row, 0) << box;
            EXPECT_EQ(FormData(cell.row, cell.column), typed ? text : "") << box;
        }
    }
    // Finish on an empty fmChePla: the output sheets exist, Out_Sheet1 is
    // active, no form is on screen.
    void Finish() {
        host::Form& chequered = Visible("fmChePla");
        user.Click(chequered, "cmdFinish");
        ASSERT_EQ(host.Ui().Messages().back().prompt, "Kalvo calculated!");
        ASSERT_THAT(VisibleForms(), ::testing::IsEmpty());
    }
};

class TypedRowsTest : public TypedRowsFixture, public ::testing::WithParamInterface<Seam> {
protected:
    host::Form& OnScreen(const Seam& seam) {
        switch (seam.way) {
            case Way::MainButtonBesideHeld:
                Show("fmChePla");
                break;
            case Way::OutputTabAndBack:
                Show("fmChePla");
                Finish();
                ClickTab("Kalvo");
                return Visible(seam.row->form);
            default:
                break;
        }
        return Show(seam.row->form);
    }
    void Leave(const Seam& seam, host::Form& form) {
        switch (seam.way) {
            case Way::MainButton:
            case Way::MainButtonBesideHeld: ClickMainButton(); break;
            case Way::OutputTabAndBack: ClickTab(seam.tab); break;
            case Way::CatalogueTabAndBack: user.Click(form, "cmdOpenDatabase"); break;
            case Way::CloseBox: ASSERT_TRUE(user.Close(form)); break;
        }
    }
    host::Form& ComeBack(const Seam& seam) {
        const TypedRow& row = *seam.row;
        switch (seam.way) {
            case Way::OutputTabAndBack:
            case Way::CatalogueTabAndBack:
                ClickTab("Kalvo");
                return Visible(row.form);
            case Way::CloseBox:
                ClickMainButton();
                if (std::string_view(row.form) == "fmChePla") return Visible(row.form);
                break;
            default:
                break;
        }
        return GoTo(Visible("fmChePla"), row);
    }
};

TEST_P(TypedRowsTest, RowsTypedAreStoredWhenTheFormLeavesAndShownWhenItComesBack) {
    const Seam& seam = GetParam();
    const TypedRow& row = *seam.row;
    host::Form& form = OnScreen(seam);
    Type(form, row);
    Leave(seam, form);
    if (seam.way == Way::MainButtonBesideHeld) {
        // fmChePla comes beside the form, which stays on screen.
        EXPECT_THAT(VisibleForms(), UnorderedElementsAre(row.form, "fmChePla"));
    } else {
        EXPECT_THAT(VisibleForms(), Not(Contains(row.form)));
        ExpectStored(row);
    }
    ExpectShown(ComeBack(seam), row);
    ExpectStored(row);
}

INSTANTIATE_TEST_SUITE_P(MainSheetButton, TypedRowsTest,
                         ::testing::Values(Seam{Way::MainButton, &kBeams}, Seam{Way::MainButton, &kBasePlates},
                                           Seam{Way::MainButtonBesideHeld, &kBeams},
                                           Seam{Way::MainButtonBesideHeld, &kBasePlates}));

INSTANTIATE_TEST_SUITE_P(SheetTabAndBack, TypedRowsTest,
                         ::testing::Values(Seam{Way::OutputTabAndBack, &kChequered, "Out_Sheet1"},
                                           Seam{Way::OutputTabAndBack, &kChequered, "Out_Sheet2"},
                                           Seam{Way::CatalogueTabAndBack, &kBeams},
                                           Seam{Way::CatalogueTabAndBack, &kChequered}));

INSTANTIATE_TEST_SUITE_P(CloseBox, TypedRowsTest,
                         ::testing::Values(Seam{Way::CloseBox, &kBeams}, Seam{Way::CloseBox, &kChequered},
                                           Seam{Way::CloseBox, &kBasePlates}));

using TypedRowsExceptions = TypedRowsFixture;

// The section profile form stores through its close box too; fmProInf
// keeps its guard: the close is refused and nothing is stored.
TEST_F(TypedRowsExceptions, SetupFormsAtTheCloseBox) {
    host::Form& project = Visible("fmProInf");
    user.Type(project, "txtCliNam", "Acme Steel");
    EXPECT_FALSE(user.Close(project));
    EXPECT_TRUE(project.Visible());
    EXPECT_EQ(host.Ui().Messages().back().prompt, "Use the workbook close button to exit, not this control.");
    EXPECT_EQ(FormData(2, 1), "");

    host::Form& profiles = Show("fmSecPro");
    user.Select(profiles, "cmbCouNamISec", "Indian");
    ASSERT_TRUE(user.Close(profiles));
    EXPECT_EQ(FormData(1, 2), "Indian");
    EXPECT_EQ(FormData(2, 1), "Acme Steel");  // fmProInf left the screen when fmSecPro was shown
}

// Retrieving a backup replaces the store: neither the project form on
// screen nor a member form held with older rows writes over it.
TEST_F(TypedRowsExceptions, ARetrievedBackupIsNotOverwrittenByStaleRows) {
    Type(Show(kBeams.form), kBeams);
    host::Form& project = Show("fmProInf");
    ExpectStored(kBeams);
    user.Type(project, "txtCliNam", "Typed Client");
    // No file picked: nothing is replaced, and the form keeps what it holds.
    host.Ui().QueueAnswer(rt::vbYes);
    host.Ui().QueuePick(std::nullopt);
    user.Click(project, "cmdRetrieveBackup");
    EXPECT_EQ(Text(Visible("fmProInf"), "txtCliNam"), "Typed Client");

    embedded::WorkbookImage backup;
    backup.sheets.push_back({"FormData", host::xlSheetVisible, {}});
    backup.sheets.back().data.Set(2, 1, rt::Variant("Backup Client"));
    dynamic_cast<embedded::InMemoryPersistence&>(host.Persistence()).Put("/backups/b.xlsx", std::move(backup));
    host.Ui().QueueAnswer(rt::vbYes);
    host.Ui().QueuePick(std::vector<std::string>{"/backups/b.xlsx"});
    user.Click(project, "cmdRetrieveBackup");
    EXPECT_EQ(host.Ui().Messages().back().prompt, "The saved Kalvo input data has been successfully retrieved.");

    EXPECT_EQ(Text(Visible("fmProInf"), "txtCliNam"), "Backup Client");
    EXPECT_EQ(FormData(2, 1), "Backup Client");
    EXPECT_EQ(FormData(1, 2), "");  // the backup's countries, not the ones set before
    host::Form& beams = Show(kBeams.form);
    EXPECT_EQ(Text(beams, kBeams.weightBox), "");
    ExpectStored(kBeams, false);
}

// Clear empties the form and stores nothing; the store follows once the
// form leaves the screen.
TEST_F(TypedRowsExceptions, ClearStoresNothingUntilTheFormLeaves) {
    host::Form& beams = Show(kBeams.form);
    Type(beams, kBeams);
    ClickMainButton();
    host::Form& again = GoTo(Visible("fmChePla"), kBeams);
    user.Click(again, "cmdClear");
    EXPECT_EQ(Text(again, kBeams.weightBox), "");
    ExpectStored(kBeams);
    user.Click(again, "cmdOpenDatabase");
    ExpectStored(kBeams, false);
}

// A fresh start empties the store; the rows on screen are not stored over it.
TEST_F(TypedRowsExceptions, AFreshStartDropsTheRowsOnScreen) {
    Type(Show(kBeams.form), kBeams);
    for (int i = 0; i < 7; ++i) host.Ui().QueueAnswer(kOk);
    host.Ui().QueueAnswer(rt::vbNo);
    std::vector<rt::Variant> none;
    host.RaiseWorkbookEvent(book, "Open", none);
    EXPECT_THAT(VisibleForms(), ElementsAre("fmProInf"));
    ExpectStored(kBeams, false);
}

}  // namespace
}  // namespace kalvo
