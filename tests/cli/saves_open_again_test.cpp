// Every file the program saves opens again in it: remarks as long as the
// boxes take, pasted into many rows, either save a workbook and a data
// backup that read again, or fail those saves with their messages before
// anything is replaced, the earlier files as they were and the typed texts
// still in the forms.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "base/member_schema.h"
#include "base/table_index.h"
#include "cli_fixture.h"
#include "workbook/navigation.h"

namespace kalvo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kFreshStart =
    "answer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer no\n"
    "form fmProInf\ntype txtStrNam S1\nclick cmdNext\nform fmSecPro\nclick cmdDefault\n"
    "choose cmbCouNamISec European\nchoose cmbCouNamLSec European\nchoose cmbCouNamCSec European\n";

// U+4E2D: three bytes in the file, one character in a box.
constexpr const char* kWide = "\xE4\xB8\xAD";

// A remark of `length` characters, its box's number first so that each is
// distinct, then one wide character over and over: a text that deflates
// as well as any.
std::string Remark(int box, size_t length) {
    std::string text = "Remark " + std::to_string(box) + " ";
    const size_t head = text.size();
    for (size_t i = head; i < length; ++i) text += kWide;
    return text;
}

// The remark boxes of the tables' rows in the forms' order, the first
// `count` of them given Remark(box, length); ends on the form of the last.
// `first` gets the first box's form and control.
std::string PasteRemarks(int count, size_t length, std::string& firstForm, std::string& firstBox) {
    std::string script;
    int box = 0;
    for (const FormTitle& form : FormTitles()) {
        std::string boxes;
        for (int32_t index = 1; index <= kTableCount && box < count; ++index) {
            const schema::MemberSchema& table = schema::SchemaOf(static_cast<TableIndex>(index));
            if (table.form != form.name) continue;
            const std::string stem = schema::ControlStem(table, *schema::FieldWith(table, schema::FieldRole::Remark));
            for (int32_t row = 1; row <= RowCountOf(static_cast<TableIndex>(index)) && box < count; ++row) {
                if (box == 0) {
                    firstForm = form.name;
                    firstBox = stem + std::to_string(row);
                }
                boxes += "paste " + stem + std::to_string(row) + " \"" + Remark(++box, length) + "\"\n";
            }
        }
        if (boxes.empty()) continue;
        script += "choose cmbLis \"" + std::string(form.title) + "\"\nclick cmdGoTo\nform " + std::string(form.name) +
                  "\n" + boxes;
    }
    EXPECT_EQ(box, count) << "the forms have fewer remark boxes";
    return script;
}

struct Remarks {
    const char* name;
    int boxes;
    size_t length;
    // The reader's reason the saves fail with; nullptr: both files are
    // saved and open again.
    const char* refused;
};

const Remarks kCases[] = {
    {"RemarksOfARealBill", 70, 300, nullptr},
    // 70 boxes of 98 KB: past the 6 MB a saved workbook's distinct texts may hold.
    {"DistinctTextsPastTheirBound", 70, 32767, "its distinct texts run past 6 MB"},
    // 250 boxes of 98 KB that deflate to next to nothing: past what a
    // file of its size may inflate to, before the distinct texts are counted.
    {"RemarksThatRepeatPastTheInflateBound", 250, 32767, "inflates past its limit"},
};

void PrintTo(const Remarks& c, std::ostream* out) { *out << c.name; }

class SavesOpenAgainTest : public CliTest, public ::testing::WithParamInterface<Remarks> {};

TEST_P(SavesOpenAgainTest, TheWorkbookAndTheBackupOpenAgainOrTheirSavesFailBeforeReplacingAnything) {
    const Remarks& c = GetParam();
    Write("work.xlsx", "the earlier workbook");
    Write("backup.xlsx", "the earlier backup");
    std::string firstForm;
    std::string firstBox;
    const std::string remarks = PasteRemarks(c.boxes, c.length, firstForm, firstBox);
    // After the backup, the first remark is still in its box.
    const std::string script = kFreshStart + remarks + "choose cmbLis \"Chequered Plate\"\nclick cmdGoTo\n" +
                               "form fmChePla\nsave-as " + File("backup.xlsx") + "\nclick cmdSaveBackup\n" +
                               "choose cmbLis \"" + std::string(TitleOf(firstForm)) + "\"\nclick cmdGoTo\nform " +
                               firstForm + "\nexpect " + firstBox + " \"" + Remark(1, c.length) + "\"\n";
    const CliResult r = RunText(script, {.save = File("work.xlsx")});

    if (c.refused == nullptr) {
        ASSERT_EQ(r.code, 0) << r.err << r.out.substr(0, 2000);
        EXPECT_THAT(r.out, HasSubstr("The Kalvo input data has been successfully saved."));
        EXPECT_EQ(Show(File("work.xlsx"), "FormData").code, 0);
        const CliResult boq = Boq({.backup = File("backup.xlsx")});
        EXPECT_EQ(boq.code, 0) << boq.err;
        return;
    }
    // The session-end save fails naming the reason and the texts to shorten
    // (a script stops at a line that fails, the last `expect` included, and
    // then saves nothing: the save was tried, so the remark was still there).
    EXPECT_NE(r.code, 0);
    EXPECT_THAT(r.err, HasSubstr("Cannot save '" + File("work.xlsx") + "': the program could not open it again: "));
    EXPECT_THAT(r.err, HasSubstr(c.refused));
    EXPECT_THAT(r.err, HasSubstr("Shorten the longest texts: FormData!"));
    EXPECT_THAT(r.err, HasSubstr("(32,767 characters)"));
    EXPECT_THAT(r.out, Not(HasSubstr("Workbook saved")));
    EXPECT_EQ(Read("work.xlsx"), "the earlier workbook");
    // Save Data Backup fails with its own message and the reason, and
    // never says it saved.
    EXPECT_THAT(r.out, HasSubstr("Unable to save the Kalvo backup data."));
    EXPECT_THAT(r.out, HasSubstr("Error 1004: Cannot save '" + File("backup.xlsx") +
                                 "': the program could not open it again: "));
    EXPECT_THAT(r.out, Not(HasSubstr("successfully saved")));
    EXPECT_EQ(Read("backup.xlsx"), "the earlier backup");
}

INSTANTIATE_TEST_SUITE_P(Remarks, SavesOpenAgainTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Remarks>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvo::testing
