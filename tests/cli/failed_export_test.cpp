// A PDF that cannot be written fails where it is exported, with the
// program's own message, and costs the run nothing else: the structure name
// too long for the file system, a folder that is not there, and the same
// through a backup and `kalvo boq`; a remark longer than a cell holds; and a
// logo the file cannot hold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kOpenSaved =
    "answer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer yes\n";

// On the saved shed: `onProject` on the project form, then Finish on the
// last form after `onPdf` on its PDF box.
std::string ThroughTheProjectForm(const std::string& onProject, const std::string& onPdf) {
    return std::string(kOpenSaved) +
           "form fmChePla\nchoose cmbLis \"Project Information\"\nclick cmdGoTo\nform fmProInf\n" + onProject +
           "\nclick cmdNext\nform fmSecPro\nchoose cmbLis \"Chequered Plate\"\nclick cmdGoTo\nform fmChePla\n" + onPdf +
           "\nclick cmdFinish\nexpect-message \"Kalvo calculated!\"\n";
}

// The structure name pasted, then Finish with the PDF box as the shed left
// it (ticked).
std::string FinishNamed(const std::string& name) {
    return ThroughTheProjectForm("paste txtStrNam \"" + name + "\"", "expect chkPdf True");
}

// The saved workbook opened again: the name is in its box, and Finish
// without the PDF bills the shed.
std::string ReopenAndFinish(const std::string& name) {
    return ThroughTheProjectForm("expect txtStrNam \"" + name + "\"", "untick chkPdf");
}

std::string Repeat(const std::string& text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

class FailedExportTest : public CliTest {
protected:
    void SetUp() override {
        bill_ = ExpectedTable(KALVO_EXAMPLES_DIR "/shed.expected.txt");
        ASSERT_THAT(bill_, HasSubstr("Total"));
        fs::create_directories(File("shed"));
        fs::create_directories(File("out"));
        const CliResult r = Run({.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .save = File("shed/shed.xlsx")});
        ASSERT_EQ(r.code, 0) << r.err;
    }

    std::vector<std::string> Listing(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(File(folder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The run ended well, the program said why its PDF failed and never
    // that it was written, and no PDF beyond the shed's own is there.
    void ExpectExportFailed(const CliResult& r, const std::string& file, const std::string& reason) const {
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_THAT(r.out, HasSubstr("message box \"PDF Export Failed\":\n  Error: The file '"));
        EXPECT_THAT(r.out, HasSubstr(file));
        EXPECT_THAT(r.out, HasSubstr(reason));
        EXPECT_THAT(r.out, Not(HasSubstr("PDF created successfully")));
        EXPECT_THAT(r.out, Not(HasSubstr("PDF written")));
        EXPECT_THAT(r.out, HasSubstr("\nBill of quantities\n\n" + bill_));
    }

    std::string bill_;
};

struct LongName {
    const char* what;
    std::string name;
};

// 80 CJK characters are 240 bytes, which with the time stamp pass the
// 255 bytes a name may have; so do 240 letters.
TEST_F(FailedExportTest, AStructureNameTooLongForTheFileSystemFailsTheExportAndTheSaveLands) {
    const LongName cases[] = {
        {"80 CJK characters", Repeat("\xE6\xA3\x9A", 80)},
        {"240 letters", std::string(240, 'L')},
    };
    for (const LongName& c : cases) {
        SCOPED_TRACE(c.what);
        const CliResult r =
            RunText(FinishNamed(c.name), {.workbook = File("shed/shed.xlsx"), .save = File("out/out.xlsx")});
        ExpectExportFailed(r, File("shed/" + c.name + "_"), "File name too long");
        EXPECT_THAT(r.out, HasSubstr("Workbook saved: " + File("out/out.xlsx")));
        EXPECT_EQ(Listing("out"), std::vector<std::string>{"out.xlsx"});
        std::vector<std::string> shed = Listing("shed");
        std::erase_if(shed, [](const std::string& name) { return name.starts_with("Shed S1_"); });
        EXPECT_EQ(shed, std::vector<std::string>{"shed.xlsx"});

        const CliResult back = RunText(ReopenAndFinish(c.name), {.workbook = File("out/out.xlsx")});
        EXPECT_EQ(back.code, 0) << back.err << back.out.substr(0, 2000);
        EXPECT_THAT(back.out, HasSubstr("\nBill of quantities\n\n" + bill_));
        fs::remove(File("out/out.xlsx"));
    }
}

// The program's workbook in a folder that is not there, or where a file
// stands: the export fails naming the file and why, and --save to another
// folder still lands. (Checked by the file system, not by permission bits,
// which do not stop root.)
TEST_F(FailedExportTest, AFolderThatCannotBeWrittenFailsTheExportAndTheSaveLands) {
    Write("a-file", "not a folder");
    const struct {
        const char* what;
        std::string folder;
        const char* reason;
    } cases[] = {
        {"a folder not there", File("missing"), "No such file or directory"},
        {"a file for a folder", File("a-file"), "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliResult r =
            Run({.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .save = File("out/out.xlsx"), .folder = c.folder});
        ExpectExportFailed(r, c.folder + "/Shed S1_", c.reason);
        EXPECT_THAT(r.out, HasSubstr("Workbook saved: " + File("out/out.xlsx")));
        EXPECT_EQ(Listing("out"), std::vector<std::string>{"out.xlsx"});
        fs::remove(File("out/out.xlsx"));
    }
    EXPECT_FALSE(Exists("missing"));
    EXPECT_EQ(Read("a-file"), "not a folder");
}

// A backup whose structure name is a cell's whole 32,767 letters: `boq`
// writes its PDF under the name given and saves the workbook; that
// workbook, finished with the PDF, fails its export and still saves.
TEST_F(FailedExportTest, ABackupWithTheLongestStructureNameGoesThroughBoqAndItsWorkbookStillSaves) {
    const std::string name(32767, 'S');
    CliResult r = RunText(std::string(kOpenSaved) +
                              "form fmChePla\nchoose cmbLis \"Project Information\"\nclick cmdGoTo\nform fmProInf\n"
                              "paste txtStrNam \"" +
                              name +
                              "\"\nclick cmdNext\nform fmSecPro\nchoose cmbLis \"Chequered Plate\"\nclick cmdGoTo\n"
                              "form fmChePla\nsave-as " +
                              File("out/backup.xlsx") +
                              "\nclick cmdSaveBackup\n"
                              "expect-message \"The Kalvo input data has been successfully saved.\"\n",
                          {.workbook = File("shed/shed.xlsx")});
    ASSERT_EQ(r.code, 0) << r.err << r.out.substr(0, 2000);

    r = Boq({.backup = File("out/backup.xlsx"), .save = File("out/S.xlsx"), .pdf = File("out/b.pdf")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("PDF written: " + File("out/b.pdf")));
    EXPECT_THAT(r.out, HasSubstr("Workbook saved: " + File("out/S.xlsx")));
    EXPECT_EQ(Read("out/b.pdf").rfind("%PDF-", 0), 0u);

    r = RunText(FinishNamed(name), {.workbook = File("out/S.xlsx"), .save = File("shed/again.xlsx")});
    ExpectExportFailed(r, File("out/" + name.substr(0, 100)), "File name too long");
    EXPECT_THAT(r.out, HasSubstr("Workbook saved: " + File("shed/again.xlsx")));
    EXPECT_EQ(Listing("out"), (std::vector<std::string>{"S.xlsx", "b.pdf", "backup.xlsx"}));
}

// A remark of 40,000 characters pasted into fmIRol's first row: the cell
// keeps its first 32,767, the workbook is saved, and the remark and the
// shed's bill come back. (Remarks full of control characters, which a
// script cannot type, are kept the same way: tests/store.)
TEST_F(FailedExportTest, ARemarkLongerThanACellIsSavedAsTheCellKeepsIt) {
    std::string remark;
    for (int i = 0; remark.size() < 40000; ++i) remark += "Remark " + std::to_string(i) + ", ";
    remark.resize(40000);
    std::string script = FileText(KALVO_EXAMPLES_DIR "/shed.kalvo");
    const std::string typed = "type txtIRolRem1 \"Columns\"";
    ASSERT_NE(script.find(typed), std::string::npos);
    script.replace(script.find(typed), typed.size(), "paste txtIRolRem1 \"" + remark + "\"");
    CliResult r = RunText(script, {.save = File("out/out.xlsx")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Workbook saved: " + File("out/out.xlsx")));

    r = RunText(std::string(kOpenSaved) +
                    "form fmChePla\nchoose cmbLis \"I-Section (Rolled)\"\nclick cmdGoTo\nform fmIRol\n"
                    "expect txtIRolRem1 \"" +
                    remark.substr(0, 32767) +
                    "\"\nchoose cmbLis \"Chequered Plate\"\nclick cmdGoTo\nform fmChePla\nuntick chkPdf\n"
                    "click cmdFinish\nexpect-message \"Kalvo calculated!\"\n",
                {.workbook = File("out/out.xlsx")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("\nBill of quantities\n\n" + bill_));
}

// A logo picture that the picker took but a workbook's file cannot hold (a
// Targa image named .png, which the picture decoder reads) is not placed, as
// a picture the host cannot load: the run bills, prints and saves the shed.
TEST_F(FailedExportTest, ALogoTheFileCannotHoldIsNotPlacedAndCostsNoOutput) {
    std::string targa("\0\0\x02\0\0\0\0\0\0\0\0\0\x04\0\x04\0\x18\0", 18);
    targa += std::string(4 * 4 * 3, '\x60');
    const std::string logo = Write("logo.png", targa);
    std::string script = FileText(KALVO_EXAMPLES_DIR "/shed.kalvo");
    const std::string named = "type txtStrNam \"Shed S1\"\n";
    ASSERT_NE(script.find(named), std::string::npos);
    script.insert(script.find(named) + named.size(), "pick " + logo + "\nclick cmdLogo\n");
    const CliResult r = RunText(script, {.save = File("out/out.xlsx")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("\nBill of quantities\n\n" + bill_));
    EXPECT_THAT(r.out, HasSubstr("PDF written: " + File("out/Shed S1_")));
    EXPECT_THAT(r.out, HasSubstr("Workbook saved: " + File("out/out.xlsx")));
}

}  // namespace
}  // namespace kalvo::testing
