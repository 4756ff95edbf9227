// The data backup and the workbook save, with scripted dialogs and the
// in-memory files of the embedded host.
#include <gtest/gtest.h>

#include <string>

#include "embedded/persistence.h"
#include "host/application.h"
#include "runtime/msgbox.h"
#include "store/backup.h"
#include "store/store_test_forms.h"
#include "support/store_fixture.h"

namespace kalvo {
namespace {

using testing::StoreFixture;

constexpr const char* kTitle = "Wendlor Technologies";

class BackupTest : public StoreFixture {
protected:
    BackupTest() {
        testing::RegisterStoreTestDesigns(host.Forms());
        UseBlocks(testing::AnchorBoltTestBlocks());
    }
    embedded::InMemoryPersistence& Files() { return dynamic_cast<embedded::InMemoryPersistence&>(host.Persistence()); }
    void ExpectLastMessage(const std::string& prompt, int32_t style) {
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back().prompt, prompt);
        EXPECT_EQ(Messages().back().style, style);
        EXPECT_EQ(Messages().back().title, std::optional<std::string>(kTitle));
    }
    // A backup file holding one sheet of that name with D1 set.
    void PutBackup(const std::string& path, const std::string& sheet, rt::Variant d1) {
        embedded::WorkbookImage image;
        image.sheets.push_back({sheet, host::xlSheetVisible, {}});
        image.sheets.back().data.Set(1, 4, d1);
        Files().Put(path, std::move(image));
    }
};

TEST(BackupName, XlsxAppendedUnlessPresentInAnyCase) {
    const std::pair<const char*, const char*> cases[] = {{"backup", "backup.xlsx"},  {"b.XLSX", "b.XLSX"},
                                                         {"b.xls", "b.xls.xlsx"},    {" b.xlsx ", " b.xlsx .xlsx"},
                                                         {"/d/b.Xlsx", "/d/b.Xlsx"}, {"", ".xlsx"}};
    for (const auto& [name, file] : cases) EXPECT_EQ(WithXlsxExtension(name), file) << name;
}

TEST_F(BackupTest, FullCircle) {
    host::Form& form = Create("fmAncBol");
    form.Controls("cmbAncBolDia1").SetValue("20");
    form.Controls("txtAncBolRem10").SetValue("a\r\nb");
    Run("SaveFormData", {"fmAncBol"});
    SetCell("A1", true);
    Store().Range("CV1").SetValue("logo.png");
    host.Ui().QueueSaveAsName("/work/kalvo/b.xls");
    Run("SaveDataBackup");
    ExpectLastMessage("The Kalvo input data has been successfully saved.", rt::vbInformation);
    const embedded::WorkbookImage* file = Files().Find("/work/kalvo/b.xls.xlsx");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->sheets.size(), 1u);
    EXPECT_EQ(file->sheets[0].name, "FormData");
    EXPECT_EQ(file->sheets[0].data.Get(1, 4), rt::Variant("20"));
    size_t inBlock = 0;
    for (int32_t r = 1; r <= 500; ++r)
        for (int32_t c = 1; c <= 40; ++c) inBlock += file->sheets[0].data.Get(r, c).IsEmpty() ? 0 : 1;
    EXPECT_EQ(inBlock, file->sheets[0].data.CellCount());  // nothing outside A1:AN500
    EXPECT_EQ(host.Workbooks().Count(), 1);
    EXPECT_EQ(host.Ui().SaveAsRequests().back().title, "Save Kalvo Data Backup");
    EXPECT_EQ(host.Ui().SaveAsRequests().back().initialFileName, "Kalvo_Backup.xlsx");

    Store().Range("A1:AN500").SetValue(rt::Variant());
    form.Controls("cmbAncBolDia1").SetValue("");
    host.Ui().QueuePick(std::vector<std::string>{"/work/kalvo/b.xls.xlsx"});
    Run("RetrieveDataBackup");
    ExpectLastMessage("The saved Kalvo input data has been successfully retrieved.", rt::vbInformation);
    EXPECT_EQ(Cell("A1"), rt::Variant(true));
    EXPECT_EQ(Cell("CV1"), rt::Variant("logo.png"));  // outside the block: untouched
    // The form held the older inputs: it is gone, and a new one shows the backup.
    EXPECT_EQ(host.Forms().Count(), 0);
    host::Form& again = Create("fmAncBol");
    Run("LoadFormData", {"fmAncBol"});
    EXPECT_EQ(Value(again, "cmbAncBolDia1"), rt::Variant("20"));
    EXPECT_EQ(Value(again, "txtAncBolRem10"), rt::Variant("a\r\nb"));
    EXPECT_EQ(host.Workbooks().Count(), 1);
    const host::FileRequest& pick = host.Ui().PickRequests().back();
    EXPECT_EQ(pick.title, "Select Kalvo Backup File");
    EXPECT_EQ(pick.initialFileName, "/work/kalvo/");
    ASSERT_EQ(pick.filters.size(), 1u);
    EXPECT_EQ(pick.filters[0].description, "Excel Backup Files");
    EXPECT_EQ(pick.filters[0].extensions, "*.xlsx");
}

TEST_F(BackupTest, SettingsComeBackAsTheyWere) {
    PutBackup("/d/b.xlsx", "FormData", "x");
    host::Application& app = host.Application();
    for (bool before : {true, false}) {
        app.SetScreenUpdating(before);
        app.SetDisplayAlerts(before);
        app.SetEnableEvents(before);
        host.Ui().QueueSaveAsName("/d/c.xlsx");
        Run("SaveDataBackup");
        host.Ui().QueuePick(std::vector<std::string>{"/d/b.xlsx"});
        Run("RetrieveDataBackup");
        host.Ui().QueuePick(std::vector<std::string>{"/d/missing.xlsx"});
        Run("RetrieveDataBackup");
        EXPECT_EQ(app.ScreenUpdating(), before);
        EXPECT_EQ(app.DisplayAlerts(), before);
        EXPECT_EQ(app.EnableEvents(), before);
    }
    EXPECT_EQ(Messages().size(), 6u);
}

TEST_F(BackupTest, NoWorkbookEventWhileRetrieving) {
    PutBackup("/d/b.xlsx", "FormData", "x");
    std::vector<std::string> invoked;
    stub.onInvoke = [&](std::string_view name, int32_t) { invoked.emplace_back(name); };
    host.Ui().QueuePick(std::vector<std::string>{"/d/b.xlsx"});
    Run("RetrieveDataBackup");
    for (const std::string& name : invoked) EXPECT_EQ(name.rfind("Workbook_", 0), std::string::npos) << name;
    EXPECT_EQ(Cell("D1"), rt::Variant("x"));
}

TEST_F(BackupTest, CancelDoesNothing) {
    SetCell("D1", "kept");
    host.Ui().QueueSaveAsName(std::nullopt);
    Run("SaveDataBackup");
    host.Ui().QueuePick(std::nullopt);
    Run("RetrieveDataBackup");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Files().FileCount(), 0u);
    EXPECT_EQ(Cell("D1"), rt::Variant("kept"));
    EXPECT_TRUE(host.Application().ScreenUpdating());
}

TEST_F(BackupTest, FailuresAreReportedAndChangeNothing) {
    SetCell("D1", "kept");
    Files().FailWritesUnder("/nowhere");
    host.Ui().QueueSaveAsName("/nowhere/b");
    Run("SaveDataBackup");
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().prompt.rfind("Unable to save the Kalvo backup data.\r\n\r\nError 1004: ", 0), 0u);
    EXPECT_EQ(Messages().back().style, rt::vbExclamation);
    EXPECT_EQ(host.Workbooks().Count(), 1);
    EXPECT_EQ(Files().FileCount(), 0u);

    PutBackup("/d/other.xlsx", "Sheet1", "foreign");
    host.Ui().QueuePick(std::vector<std::string>{"/d/other.xlsx"});
    Run("RetrieveDataBackup");
    ExpectLastMessage(
        "The selected workbook does not contain a sheet named 'FormData'.\r\n\r\n"
        "Please select a valid Kalvo backup file.",
        rt::vbExclamation);
    EXPECT_EQ(host.Workbooks().Count(), 1);
    EXPECT_EQ(Cell("D1"), rt::Variant("kept"));

    host.Ui().QueuePick(std::vector<std::string>{"/d/absent.xlsx"});
    Run("RetrieveDataBackup");
    EXPECT_EQ(Messages().back().prompt.rfind("Unable to retrieve the Kalvo backup data.\r\n\r\nError 1004: ", 0), 0u);
    EXPECT_EQ(Cell("D1"), rt::Variant("kept"));
}

TEST_F(BackupTest, TheProgramsOwnFileIsNeitherSourceNorTarget) {
    program.SaveAs("/work/kalvo/Kalvo.xlsx", host::xlOpenXMLWorkbook);
    SetCell("D1", "unsaved work");
    host.Ui().QueuePick(std::vector<std::string>{"/work/kalvo/Kalvo.xlsx"});
    Run("RetrieveDataBackup");
    ExpectLastMessage(
        "Unable to retrieve the Kalvo backup data.\r\n\r\n"
        "Error 1004: /work/kalvo/Kalvo.xlsx is already open.",
        rt::vbExclamation);
    EXPECT_TRUE(program.IsOpen());
    EXPECT_EQ(Cell("D1"), rt::Variant("unsaved work"));

    host.Ui().QueueSaveAsName("/work/kalvo/Kalvo.xlsx");
    Run("SaveDataBackup");
    ExpectLastMessage(
        "Unable to save the Kalvo backup data.\r\n\r\n"
        "Error 1004: /work/kalvo/Kalvo.xlsx is already open.",
        rt::vbExclamation);
    EXPECT_EQ(host.Workbooks().Count(), 1);
    EXPECT_TRUE(Files().Find("/work/kalvo/Kalvo.xlsx")->sheets.size() > 1);
}

class NeverSavedTest : public StoreFixture {
protected:
    NeverSavedTest() : StoreFixture("") { testing::RegisterStoreTestDesigns(host.Forms()); }
    embedded::InMemoryPersistence& Files() { return dynamic_cast<embedded::InMemoryPersistence&>(host.Persistence()); }
};

TEST_F(NeverSavedTest, SaveActiveWorkbookSavesTheProgramsOwn) {
    host::Workbook& other = host.Application().Workbooks().Add(host::xlWBATWorksheet);
    ASSERT_EQ(host.Application().ActiveWorkbook(), &other);
    host.Ui().QueueSaveAsName(std::nullopt);
    Run("SaveActiveWorkbook");
    EXPECT_EQ(Files().FileCount(), 0u);
    const host::FileRequest& request = host.Ui().SaveAsRequests().back();
    EXPECT_EQ(request.initialFileName, "Kalvo.xlsx");
    EXPECT_EQ(request.title, "Save Kalvo Workbook");

    host.Ui().QueueSaveAsName("/work/mine");
    Run("SaveActiveWorkbook");
    EXPECT_NE(Files().Find("/work/mine.xlsx"), nullptr);
    EXPECT_EQ(program.Path(), "/work");

    SetCell("D1", "again");
    Run("SaveActiveWorkbook");  // has a path now: saved in place, no dialog
    EXPECT_EQ(host.Ui().SaveAsRequests().size(), 2u);
    EXPECT_TRUE(Messages().empty());

    for (bool alerts : {true, false}) {
        host.Application().SetDisplayAlerts(alerts);
        Files().FailWritesUnder("/work");
        Run("SaveActiveWorkbook");
        EXPECT_EQ(host.Application().DisplayAlerts(), alerts);
        EXPECT_EQ(Messages().back().prompt.rfind("Error 1004: ", 0), 0u);
        EXPECT_EQ(Messages().back().style, rt::vbExclamation);
    }
}

}  // namespace
}  // namespace kalvo
