// The shed's data as another spreadsheet program stores it after a failed
// look-up: a cell of FormData holding an error value (t="e"), or a formula
// whose cached value is one. Through `kalvo boq` (a retrieval and Finish)
// and through Finish on the saved workbook, each reads as the text it shows:
// the SST check stops on it with its message, any other cell gives what the
// same cell holding that text gives. No crash, no escaped error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/session.h"
#include "cli_fixture.h"
#include "embedded/io/xlsx_zip.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kRow1Refused = "Select a value for SST (1\u201330) for member in Row-1";
constexpr const char* kEscaped = "the program failed";

// The workbook at from, with one cell of FormData replaced by cellXml (its
// reference written in for @), written to to.
void EditFormData(const std::string& from, const std::string& to, const std::string& cell, std::string cellXml) {
    ASSERT_TRUE(EditCell(from, to, "FormData", cell, std::move(cellXml))) << cell;
}

// A value as a spreadsheet program writes the cell, and the text it shows.
struct Stored {
    const char* xml;
    const char* text;
};
const Stored kErrorCells[] = {
    {R"(<c r="@" t="e"><v>#N/A</v></c>)", "#N/A"},
    {R"(<c r="@" t="e"><v>#DIV/0!</v></c>)", "#DIV/0!"},
    {R"(<c r="@" t="e"><v>#VALUE!</v></c>)", "#VALUE!"},
    {R"(<c r="@" t="e"><f>VLOOKUP(99,Z1:Z2,2,FALSE)</f><v>#N/A</v></c>)", "#N/A"},
};

std::string TextCell(const std::string& text) { return R"(<c r="@" t="inlineStr"><is><t>)" + text + "</t></is></c>"; }

// A cell of the shed's FormData and the form whose SST check stops on it.
struct ShedCell {
    const char* name;
    const char* cell;
    const char* refusedOn = nullptr;
};
void PrintTo(const ShedCell& cell, std::ostream* out) { *out << cell.name; }

class ForeignErrorCells : public CliTest, public ::testing::WithParamInterface<ShedCell> {
protected:
    // The shed saved and its backup, written once by the examples.
    static void SetUpTestSuite() {
        folder_ = SuiteFolder("foreign-errors");
        std::ostringstream out, err;
        const cli::CommandContext context = ExampleContext(out, err);
        cli::RunScript(context, {.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .save = Saved()});
        const fs::path before = fs::current_path();
        fs::current_path(folder_);  // the backup example writes out/shed-backup.xlsx
        fs::create_directories("out");
        cli::RunScript(context, {.script = KALVO_EXAMPLES_DIR "/shed-backup.kalvo", .workbook = Saved()});
        fs::rename("out/shed-backup.xlsx", Backup());
        fs::current_path(before);
        if (!fs::exists(Saved()) || !fs::exists(Backup())) ADD_FAILURE() << out.str() << err.str();
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    static std::string Saved() { return (folder_ / "shed.xlsx").string(); }
    static std::string Backup() { return (folder_ / "shed-backup.xlsx").string(); }

    // kalvo boq on the backup, and Finish on the saved workbook, with the
    // cell so written; the same file name each time, so outputs compare.
    CliResult BoqWith(const std::string& cellXml) {
        EditFormData(Backup(), File("edited-backup.xlsx"), GetParam().cell, cellXml);
        return Boq({.backup = File("edited-backup.xlsx")});
    }
    CliResult FinishSavedWith(const std::string& cellXml) {
        EditFormData(Saved(), File("edited.xlsx"), GetParam().cell, cellXml);
        return RunText(kFinishSaved, {.workbook = File("edited.xlsx")});
    }

    static inline fs::path folder_;
};

TEST_P(ForeignErrorCells, ReadAsTheTextTheyShow) {
    const ShedCell& shed = GetParam();
    for (const Stored& stored : kErrorCells) {
        SCOPED_TRACE(stored.xml);
        const CliResult boq = BoqWith(stored.xml);
        EXPECT_THAT(boq.err, Not(HasSubstr(kEscaped)));
        if (shed.refusedOn != nullptr) {
            EXPECT_EQ(boq.code, 1);
            EXPECT_THAT(boq.out, HasSubstr(kRow1Refused));
            EXPECT_THAT(boq.err, HasSubstr("Finish wrote no bill of quantities"));
        } else {
            EXPECT_EQ(boq.code, 0) << boq.err;
            EXPECT_THAT(boq.out, HasSubstr("Kalvo calculated!"));
        }
        const CliResult boqText = BoqWith(TextCell(stored.text));
        EXPECT_EQ(boq.code, boqText.code);
        EXPECT_EQ(boq.out, boqText.out);
        EXPECT_EQ(boq.err, boqText.err);

        const CliResult saved = FinishSavedWith(stored.xml);
        EXPECT_EQ(saved.code, 0) << saved.err;
        EXPECT_THAT(saved.out, HasSubstr(shed.refusedOn != nullptr ? kRow1Refused : "Kalvo calculated!"));
        const CliResult savedText = FinishSavedWith(TextCell(stored.text));
        EXPECT_EQ(saved.out, savedText.out);
        EXPECT_EQ(saved.err, savedText.err);
    }
}

// The shed's FormData: the first I-section row (E: section E2, length E4,
// weight E7, category E8), the first base plate's category (C10), the
// structure name (A6) and the split-up switch (B8).
INSTANTIATE_TEST_SUITE_P(Shed, ForeignErrorCells,
                         ::testing::Values(ShedCell{"ISectionCategory", "E8", "fmIRol"},
                                           ShedCell{"BasePlateCategory", "C10", "fmBasPla"}, ShedCell{"Weight", "E7"},
                                           ShedCell{"Length", "E4"}, ShedCell{"Section", "E2"},
                                           ShedCell{"StructureName", "A6"}, ShedCell{"SplitUpSwitch", "B8"}),
                         [](const ::testing::TestParamInfo<ShedCell>& info) { return std::string(info.param.name); });

// The backup's data sheet named in other letters, as another program may
// leave it: kalvo boq finds it as the retrieval does, and the bill is the shed's.
using DataSheetName = ForeignErrorCells;
TEST_F(DataSheetName, IsFoundWhateverItsLetterCase) {
    embedded::xlsx::PackageEditor package(FileText(Backup()));
    std::string book = package.Find("xl/workbook.xml").value_or("");
    const size_t at = book.find("name=\"FormData\"");
    ASSERT_NE(at, std::string::npos);
    book.replace(at, 15, "name=\"formdata\"");
    package.Put("xl/workbook.xml", book);
    ASSERT_EQ(package.Write(File("lower.xlsx")), "");
    const CliResult r = Boq({.backup = File("lower.xlsx")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("\n\n" + ExpectedTable(KALVO_EXAMPLES_DIR "/shed.expected.txt")));
}

}  // namespace
}  // namespace kalvo::testing
