// The logo placement on the output sheets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "boq/boq_fixture.h"
#include "host/application.h"
#include "support/paths.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;

class Logo : public BoqFixture {
protected:
    // Each test gets its own scratch folder holding logo.png, which starts with a picture's
    // leading bytes followed by 32 zero bytes, and notes.txt, which holds plain text.
    Logo() {
        folder = NewScratchFolder("kalvo-logo");
        picture = folder + "/logo.png";
        // The host reads a picture by its first bytes.
        std::ofstream(picture, std::ios::binary) << "\x89PNG\r\n\x1a\n" << std::string(32, '\0');
        std::ofstream(folder + "/notes.txt") << "not a picture";
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~Logo() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Returns the picture file of the sheet's first shape, which is empty when no picture was
    // placed; the sheet must hold at least one shape.
    std::string Placed(std::string_view sheet) {
        return Sheet(sheet).Data().Shapes().front().FillState().PictureFile();
    }
    void Apply() {
        std::vector<rt::Variant> none;
        ASSERT_EQ(stub.Invoke("ApplyLogoToOutputSheets", nullptr, none), kEntryCompleted);
    }

    std::string folder;
    std::string picture;
};

// The path stored in FormData row 1, column 100 becomes strLogoPath on Finish and lands on
// Out_Sheet1, while the Master1 template stays bare.
TEST_F(Logo, TheStoredPathServesWhenNoneWasPicked) {
    Sheet("FormData").Data().Set(1, 100, picture);
    Finish();
    EXPECT_EQ(Placed("Out_Sheet1"), picture);
    EXPECT_EQ(State().strLogoPath, picture);
    EXPECT_EQ(Placed("Master1"), "");
}

// OUTLINE, a copy of Master1, takes the picture even though its name is upper case; the sheet
// added as output has no shapes afterwards.
TEST_F(Logo, EveryOutSheetInAnyCaseButNoTemplate) {
    Finish();
    host.Application().SetDisplayAlerts(false);
    auto& outline = dynamic_cast<embedded::EmbeddedWorksheet&>(Sheet("Master1").Copy(Sheet("Kalvo")));
    outline.SetName("OUTLINE");
    auto& plain = dynamic_cast<embedded::EmbeddedWorksheet&>(workbook.AddSheet("output"));
    State().strLogoPath = picture;
    Apply();
    EXPECT_EQ(Placed("OUTLINE"), picture);
    EXPECT_EQ(Placed("Out_Sheet1"), picture);
    EXPECT_EQ(Placed("Master1"), "");
    EXPECT_TRUE(plain.Data().Shapes().empty());
}

TEST_F(Logo, NothingIsPlacedFromAFolderOrAMissingFile) {
    Finish();
    for (const std::string& path : {folder, folder + "/missing.png"}) {
        State().strLogoPath = path;
        Apply();
        EXPECT_EQ(Placed("Out_Sheet1"), "") << path;
    }
}

// The message count is taken before Apply, so any box shown for the text file would raise it.
TEST_F(Logo, ANonPictureEndsThePlacementSilently) {
    Finish();
    const size_t messages = host.Ui().Messages().size();
    State().strLogoPath = folder + "/notes.txt";
    Apply();
    EXPECT_EQ(Placed("Out_Sheet1"), "");
    EXPECT_EQ(host.Ui().Messages().size(), messages);
}

}  // namespace
}  // namespace kalvo::testing
