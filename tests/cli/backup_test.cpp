// Backups on disk: the shed's backup written by `kalvo run` through the last
// form's backup button (examples/shed-backup.kalvo), and `kalvo boq` on it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "cli_fixture.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/io/xlsx_zip.h"

namespace kalvo::testing {
namespace {

using ::testing::HasSubstr;

// The examples name their files relative to the folder kalvo runs in.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path before_;
};

class BackupTest : public CliTest {
protected:
    // The shed saved as out/shed.xlsx and its backup as out/shed-backup.xlsx,
    // by the examples, in the folder the test runs in.
    void SaveShedAndBackup() {
        std::filesystem::create_directory("out");
        CliResult r = Run({.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .save = "out/shed.xlsx"});
        ASSERT_EQ(r.code, 0) << r.err;
        r = Run({.script = KALVO_EXAMPLES_DIR "/shed-backup.kalvo", .workbook = "out/shed.xlsx"});
        ASSERT_EQ(r.code, 0) << r.err << r.out;
        ASSERT_TRUE(Exists("out/shed-backup.xlsx"));
    }
};

// The backup example on the saved shed, then `kalvo boq` on that backup:
// the shed's expected bill again, the PDF and the workbook written.
TEST_F(BackupTest, BoqOnABackupWrittenByRun) {
    InFolder here(File(""));
    SaveShedAndBackup();
    if (HasFatalFailure()) return;

    CliResult r = Boq({.backup = "out/shed-backup.xlsx", .save = "out/boq.xlsx", .pdf = "out/boq.pdf"});
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_THAT(r.out, HasSubstr("The saved Kalvo input data has been successfully retrieved."));
    EXPECT_THAT(r.out, HasSubstr("Kalvo calculated!"));
    const std::string expected = ExpectedTable(KALVO_EXAMPLES_DIR "/shed.expected.txt");
    EXPECT_THAT(r.out, HasSubstr("Bill of quantities of out/shed-backup.xlsx\n\n" + expected));
    EXPECT_THAT(r.out, HasSubstr("PDF written: out/boq.pdf"));
    EXPECT_TRUE(Exists("out/boq.pdf"));
    EXPECT_TRUE(Exists("out/boq.xlsx"));
}

// The package with every relationship target written as an absolute part
// name ("/xl/worksheets/sheet1.xml"), as some writers write them; returns
// the relationship parts it changed.
std::set<std::string> WithAbsoluteTargets(const std::string& from, const std::string& to) {
    const std::string bytes = FileText(from);
    embedded::xlsx::PackageEditor editor(bytes);
    std::set<std::string> changed;
    for (const auto& [name, data] : embedded::xlsx::ReadZip(bytes, {})) {
        if (!name.ends_with(".rels")) continue;
        // "xl/_rels/workbook.xml.rels" holds targets relative to "/xl".
        const std::filesystem::path folder = std::filesystem::path("/" + name).parent_path().parent_path();
        std::string text = data;
        const std::string attribute = "Target=\"";
        for (size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at)) {
            at += attribute.size();
            const size_t end = text.find('"', at);
            const std::string target = text.substr(at, end - at);
            if (target.starts_with('/') || target.find(':') != std::string::npos) continue;
            const std::string absolute = (folder / target).lexically_normal().generic_string();
            text.replace(at, end - at, absolute);
            changed.insert(name);
        }
        editor.Put(name, text);
    }
    EXPECT_EQ(editor.Write(to), "");
    return changed;
}

// A picture's bytes and place on every sheet, as the reader gives them.
std::string Pictures(const std::string& path) {
    std::ostringstream out;
    for (const embedded::SheetImage& sheet : embedded::XlsxPersistence().Read(path).sheets)
        for (const embedded::EmbeddedShape& shape : sheet.data.Shapes())
            out << sheet.name << ' ' << shape.Name() << ' ' << shape.Left() << ' ' << shape.Top() << ' '
                << shape.FillState().PictureBytes().size() << '\n';
    return out.str();
}

// The program's own files, the saved workbook (with a logo on its summary,
// so a drawing has relationships too) and the backup, with every
// relationship target made absolute: the same bill, sheets, controls and
// pictures.
TEST_F(BackupTest, TheProgramsFilesWithAbsoluteTargetsReadToTheSameBill) {
    InFolder here(File(""));
    SaveShedAndBackup();
    if (HasFatalFailure()) return;
    embedded::WorkbookImage image = embedded::XlsxPersistence().Read("out/shed.xlsx");
    // A 1 x 1 PNG: its header is all the writer reads.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89", 33);
    for (embedded::SheetImage& sheet : image.sheets)
        if (sheet.name == "Out_Sheet1")
            static_cast<embedded::EmbeddedFill&>(sheet.data.Shapes().emplace_back("Logo", 20, 10, 40, 40).Fill())
                .SetPicture("", {png.begin(), png.end()});
    embedded::XlsxPersistence().Write("out/pictured.xlsx", image);
    ASSERT_THAT(Pictures("out/pictured.xlsx"), HasSubstr("Out_Sheet1 Logo"));

    const std::set<std::string> changed = WithAbsoluteTargets("out/pictured.xlsx", "shed.xlsx");
    // The package's, the workbook's, the sheets' and the drawings' relationships.
    for (const std::string rels :
         {"_rels/.rels", "xl/_rels/workbook.xml.rels", "xl/worksheets/_rels/sheet", "xl/drawings/_rels/drawing"})
        EXPECT_TRUE(std::any_of(changed.begin(), changed.end(), [&](const std::string& name) {
            return name.starts_with(rels);
        })) << rels;
    EXPECT_TRUE(WithAbsoluteTargets("out/shed-backup.xlsx", "shed-backup.xlsx").contains("xl/_rels/workbook.xml.rels"));

    const std::string expected = ExpectedTable(KALVO_EXAMPLES_DIR "/shed.expected.txt");
    for (const char* backup : {"shed-backup.xlsx", "shed.xlsx"}) {
        const CliResult r = Boq({.backup = backup});
        EXPECT_EQ(r.code, 0) << backup << r.err;
        EXPECT_THAT(r.out, HasSubstr("Bill of quantities of " + std::string(backup) + "\n\n" + expected));
    }
    EXPECT_EQ(Pictures("shed.xlsx"), Pictures("out/pictured.xlsx"));
    EXPECT_EQ(Show("shed.xlsx").out, Show("out/pictured.xlsx").out);
    for (const char* sheet : {"Kalvo", "Master1", "Out_Sheet1", "Out_Sheet3"}) {
        const CliResult shown = Show("shed.xlsx", sheet);
        EXPECT_EQ(shown.code, 0) << sheet << shown.err;
        EXPECT_EQ(shown.out, Show("out/pictured.xlsx", sheet).out) << sheet;
    }
}

TEST_F(BackupTest, AWorkbookWithoutTheDataSheetIsNoBackup) {
    embedded::WorkbookImage image;
    image.sheets.push_back({"Data", -1, {}});
    image.sheets.back().data.Set(1, 1, rt::Variant("not a backup"));
    embedded::XlsxPersistence().Write(File("other.xlsx"), image);
    const CliResult r = Boq({.backup = File("other.xlsx"), .save = File("out.xlsx")});
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("other.xlsx: not a Kalvo backup: the workbook has no sheet named 'FormData'"));
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(Exists("out.xlsx"));
}

}  // namespace
}  // namespace kalvo::testing
