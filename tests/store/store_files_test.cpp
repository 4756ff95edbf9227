// The data backup and the workbook save with real .xlsx files on disk:
// damaged and hostile files picked for retrieval, and a remark longer than a
// cell holds.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "embedded/cell_address.h"
#include "embedded/io/xlsx_hostile_files.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/io/xlsx_test_files.h"
#include "host/application.h"
#include "runtime/convert.h"
#include "runtime/msgbox.h"
#include "store/store_test_forms.h"
#include "support/store_fixture.h"

namespace kalvo {
namespace {

using embedded::testing::ReadBytes;
using embedded::testing::TempFolder;
using embedded::testing::WriteBytes;

constexpr const char* kTitle = "Wendlor Technologies";

// The folder comes before the program workbook that lives in it.
struct WithFolder {
    TempFolder folder;
};

class BackupFilesTest : public WithFolder, public testing::StoreFixture {
protected:
    BackupFilesTest() : StoreFixture(folder.Path().string()) {
        host.SetPersistence(std::make_unique<embedded::XlsxPersistence>());
        testing::RegisterStoreTestDesigns(host.Forms());
        UseBlocks(testing::AnchorBoltTestBlocks());
    }
    const embedded::MessageRecord& LastMessage() {
        if (Messages().empty()) throw std::logic_error("no message shown");
        return Messages().back();
    }
    void Retrieve(const std::string& file) {
        host.Ui().QueuePick(std::vector<std::string>{file});
        Run("RetrieveDataBackup");
    }
    // The store cell that holds exactly this text, as "FormData!A1".
    std::optional<std::string> StoreCellHolding(const std::string& text) {
        for (int32_t row = 1; row <= 500; ++row)
            for (int32_t column = 1; column <= 40; ++column)
                if (Store().Cells(row, column).Value() == rt::Variant(text))
                    return "FormData!" + embedded::ColumnLetters(column) + std::to_string(row);
        return std::nullopt;
    }
};

TEST_F(BackupFilesTest, DamagedOrHostileFilesAreRefusedWithTheReadersReason) {
    SetCell("D1", "kept");
    SetCell("AN500", 7.5);
    host::Application& app = host.Application();
    const std::string file = folder.File("hostile.xlsx");
    bool before = true;
    for (const auto& c : embedded::testing::HostileCases()) {
        WriteBytes(file, c.make());
        before = !before;  // the settings come back from True and from False
        app.SetScreenUpdating(before);
        app.SetDisplayAlerts(before);
        app.SetEnableEvents(!before);
        Retrieve(file);
        const embedded::MessageRecord& shown = LastMessage();
        const std::string refused = c.damaged ? "is damaged: " : "cannot be opened: ";
        EXPECT_EQ(shown.prompt.rfind(
                      "Unable to retrieve the Kalvo backup data.\r\n\r\nError 1004: 'hostile.xlsx' " + refused, 0),
                  0u)
            << c.name << ": " << shown.prompt;
        EXPECT_NE(shown.prompt.find(c.reason), std::string::npos) << c.name << ": " << shown.prompt;
        EXPECT_EQ(shown.style, rt::vbExclamation) << c.name;
        EXPECT_EQ(shown.title, std::optional<std::string>(kTitle));
        EXPECT_EQ(app.ScreenUpdating(), before) << c.name;
        EXPECT_EQ(app.DisplayAlerts(), before) << c.name;
        EXPECT_EQ(app.EnableEvents(), !before) << c.name;
        EXPECT_EQ(host.Workbooks().Count(), 1) << c.name;
        EXPECT_EQ(host.Workbooks().Active(), &program) << c.name;
        EXPECT_EQ(Cell("D1"), rt::Variant("kept")) << c.name;
        EXPECT_EQ(Cell("AN500"), rt::Variant(7.5)) << c.name;
    }
    EXPECT_EQ(Messages().size(), embedded::testing::HostileCases().size());
}

TEST_F(BackupFilesTest, ANonWorkbookOrAWorkbookWithoutTheStoreIsNoBackup) {
    SetCell("D1", "kept");
    // A picture under a workbook's name is no workbook.
    const auto png = embedded::testing::MakePng(4, 4);
    WriteBytes(folder.File("picture.xlsx"), std::string(png.begin(), png.end()));
    Retrieve(folder.File("picture.xlsx"));
    EXPECT_EQ(LastMessage().prompt,
              "Unable to retrieve the Kalvo backup data.\r\n\r\n"
              "Error 1004: 'picture.xlsx' is damaged: not a zip file");
    EXPECT_EQ(LastMessage().style, rt::vbExclamation);

    embedded::WorkbookImage image;
    image.sheets.push_back({"Sheet1", host::xlSheetVisible, {}});
    image.sheets.back().data.Set(1, 4, rt::Variant("foreign"));
    embedded::XlsxPersistence().Write(folder.File("other.xlsx"), image);
    Retrieve(folder.File("other.xlsx"));
    EXPECT_EQ(LastMessage().prompt,
              "The selected workbook does not contain a sheet named 'FormData'.\r\n\r\n"
              "Please select a valid Kalvo backup file.");
    EXPECT_EQ(LastMessage().style, rt::vbExclamation);
    EXPECT_EQ(LastMessage().title, std::optional<std::string>(kTitle));
    EXPECT_EQ(host.Workbooks().Count(), 1);
    EXPECT_EQ(host.Workbooks().Active(), &program);
    EXPECT_EQ(Cell("D1"), rt::Variant("kept"));
    EXPECT_TRUE(host.Application().EnableEvents());
}

TEST_F(BackupFilesTest, ABackupWrittenToDiskComesBack) {
    host::Form& form = Create("fmAncBol");
    form.Controls("cmbAncBolDia1").SetValue("20");
    form.Controls("txtAncBolRem10").SetValue(std::string("é–😀 a\r\nb"));
    Run("SaveFormData", {"fmAncBol"});
    host.Ui().QueueSaveAsName(folder.File("b"));
    Run("SaveDataBackup");
    EXPECT_EQ(LastMessage().prompt, "The Kalvo input data has been successfully saved.");
    EXPECT_EQ(folder.Listing(), std::vector<std::string>{"b.xlsx"});

    Store().Range("A1:AN500").SetValue(rt::Variant());
    form.Controls("cmbAncBolDia1").SetValue("");
    form.Controls("txtAncBolRem10").SetValue("");
    Retrieve(folder.File("b.xlsx"));
    EXPECT_EQ(LastMessage().prompt, "The saved Kalvo input data has been successfully retrieved.");
    // The form held the older inputs: it is gone, and a new one shows the backup.
    EXPECT_EQ(host.Forms().Count(), 0);
    host::Form& again = Create("fmAncBol");
    Run("LoadFormData", {"fmAncBol"});
    EXPECT_EQ(Value(again, "cmbAncBolDia1"), rt::Variant("20"));
    EXPECT_EQ(Value(again, "txtAncBolRem10"), rt::Variant(std::string("é–😀 a\r\nb")));
    EXPECT_EQ(host.Workbooks().Count(), 1);
}

// A remark is kept as the platform's cell keeps it: of a longer one its
// first 32,767 characters, counted in UTF-16 units, never half a character
// (the emoji that would pass the limit goes whole); one full of control
// characters whole, though the file's escapes make it longer than a cell.
// The workbook save and the backup take it, and it comes back the same.
TEST_F(BackupFilesTest, RemarksAreSavedAndReadBackAsTheCellsKeepThem) {
    std::string controls;
    const char kControls[] = {'\x01', '\x02', '\x1F', '\r', '\x7F'};
    for (size_t i = 0; controls.size() < 20000; ++i) controls += std::string(1, kControls[i % 5]) + "r";
    const struct {
        const char* what;
        std::string typed;
        std::string kept;
    } cases[] = {
        {"longer than a cell", std::string(32766, 'r') + "\xF0\x9F\x98\x80" + std::string(8000, 's'),
         std::string(32766, 'r')},
        {"full of control characters", controls, controls},
    };
    Run("SaveActiveWorkbook");
    host::Form* form = &Create("fmAncBol");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->Controls("txtAncBolRem10").SetValue(c.typed);
        Run("SaveFormData", {"fmAncBol"});
        const std::optional<std::string> cell = StoreCellHolding(c.kept);
        ASSERT_TRUE(cell.has_value()) << "the store did not keep the remark as a cell keeps it";

        Run("SaveActiveWorkbook");
        EXPECT_TRUE(Messages().empty()) << LastMessage().prompt;
        host.Ui().QueueSaveAsName(folder.File("b.xlsx"));
        Run("SaveDataBackup");
        EXPECT_EQ(LastMessage().prompt, "The Kalvo input data has been successfully saved.");
        EXPECT_EQ(folder.Listing(), (std::vector<std::string>{"Kalvo.xlsm", "b.xlsx"}));

        Store().Range("A1:AN500").SetValue(rt::Variant());
        form->Controls("txtAncBolRem10").SetValue("");
        Retrieve(folder.File("b.xlsx"));
        EXPECT_EQ(LastMessage().prompt, "The saved Kalvo input data has been successfully retrieved.");
        EXPECT_EQ(StoreCellHolding(c.kept), cell);
        // The form held the older inputs: it is gone, and a new one shows the backup.
        form = &Create("fmAncBol");
        Run("LoadFormData", {"fmAncBol"});
        EXPECT_EQ(Value(*form, "txtAncBolRem10"), rt::Variant(c.kept));
        host.Ui().ClearLog();
    }
}

}  // namespace
}  // namespace kalvo
