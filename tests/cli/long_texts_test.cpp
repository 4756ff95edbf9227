// The program's own files read back at the longest texts a user can type:
// the shed with its remarks lengthened (and, in the fullest case, every
// remark box of every table's every row and the project's texts at a cell's
// 32,767 characters), saved by `kalvo run --save`, backed up by Save Data
// Backup on the saved workbook, then read back by `kalvo boq` and by Retrieve
// Data Backup on a fresh program: the shed's bill each time, the texts whole.
// One text in many boxes is how a user repeats a note; the file holds it once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "base/member_schema.h"
#include "base/table_index.h"
#include "cli_fixture.h"
#include "workbook/navigation.h"

namespace kalvo::testing {
namespace {

using ::testing::HasSubstr;

constexpr const char* kOpening = "answer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\n";

// A note of `length` characters, numbered so that a cut or a shift shows.
std::string Note(size_t length) {
    std::string note;
    for (size_t i = 0; note.size() < length; ++i) note += "Note " + std::to_string(i) + ", ";
    note.resize(length);
    return note;
}

// The project's texts that reach no file name (the structure name does).
constexpr const char* kProjectTexts[] = {"txtCliNam", "txtProNum", "txtDocNum", "txtProTit", "txtStrTyp",
                                         "txtStrMem", "txtLocGri", "txtMemDes", "txtPreBy1", "txtCheBy1"};

// Every remark box of every row of every table, form by form through the
// go-to list, and the project's texts, each given `note`; ends on fmChePla.
std::string EveryBox(const std::string& note) {
    std::string script = "choose cmbLis \"Project Information\"\nclick cmdGoTo\nform fmProInf\n";
    for (const char* box : kProjectTexts) script += std::string("paste ") + box + " \"" + note + "\"\n";
    script += "click cmdNext\nform fmSecPro\n";  // fmProInf has no go-to list
    for (const FormTitle& form : FormTitles()) {
        std::string boxes;
        for (int32_t index = 1; index <= kTableCount; ++index) {
            const schema::MemberSchema& table = schema::SchemaOf(static_cast<TableIndex>(index));
            if (table.form != form.name) continue;
            const std::string stem = schema::ControlStem(table, *schema::FieldWith(table, schema::FieldRole::Remark));
            for (int32_t row = 1; row <= RowCountOf(static_cast<TableIndex>(index)); ++row)
                boxes += "paste " + stem + std::to_string(row) + " \"" + note + "\"\n";
        }
        if (boxes.empty()) continue;
        script += "choose cmbLis \"" + std::string(form.title) + "\"\nclick cmdGoTo\nform " + std::string(form.name) +
                  "\n" + boxes;
    }
    return script;  // fmChePla, the last of the forms
}

struct LongTexts {
    const char* name;
    size_t length;  // of the note
    int remarks;    // the shed's remarks that take it, from the first
    bool everyBox;  // and every other remark box and the project's texts too
};

const LongTexts kCases[] = {
    {"TwentyFiveRemarksOf1200", 1200, 25, false},
    {"FiveRemarksOf12000", 12000, 5, false},
    {"EveryBoxAtACellsLimit", 32767, 25, true},
};

void PrintTo(const LongTexts& c, std::ostream* out) { *out << c.name; }

// The shed as examples/shed.kalvo plays it, its first `remarks` remarks
// given the note (and every box, when asked), Finish without the PDF.
std::string LongShed(const LongTexts& c, const std::string& note) {
    std::string shed = FileText(KALVO_EXAMPLES_DIR "/shed.kalvo");
    const std::regex remark(R"(^type (txt\w*Rem\d+) ".*"$)");
    std::istringstream lines(shed);
    std::string script;
    int given = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, remark) && given < c.remarks) {
            line = "paste " + m[1].str() + " \"" + note + "\"";
            ++given;
        }
        if (line == "tick chkPdf") continue;
        if (line == "click cmdFinish" && c.everyBox) script += EveryBox(note) + "form fmChePla\n";
        script += line + "\n";
    }
    EXPECT_EQ(given, c.remarks);
    return script;
}

class LongTextsTest : public CliTest, public ::testing::WithParamInterface<LongTexts> {};

TEST_P(LongTextsTest, SavedBackedUpAndReadBackWithTheFiguresAndTextsWhole) {
    const LongTexts& c = GetParam();
    const std::string note = Note(c.length);
    const std::string bill = ExpectedTable(KALVO_EXAMPLES_DIR "/shed.expected.txt");
    ASSERT_THAT(bill, HasSubstr("Total"));

    CliResult r = RunText(LongShed(c, note), {.save = File("shed.xlsx")});
    ASSERT_EQ(r.code, 0) << r.err << r.out.substr(0, 2000);
    EXPECT_THAT(r.out, HasSubstr("\nBill of quantities\n\n" + bill));

    // Save Data Backup on the saved workbook: the workbook reads back first.
    r = RunText(std::string(kOpening) + "answer yes\nform fmChePla\nsave-as " + File("backup.xlsx") +
                    "\nclick cmdSaveBackup\nexpect-message \"The Kalvo input data has been successfully saved.\"\n",
                {.workbook = File("shed.xlsx")});
    ASSERT_EQ(r.code, 0) << r.err << r.out.substr(0, 2000);
    ASSERT_TRUE(Exists("backup.xlsx"));

    r = Boq({.backup = File("backup.xlsx"), .save = File("boq.xlsx")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Bill of quantities of " + File("backup.xlsx") + "\n\n" + bill));

    // Retrieve Data Backup on a fresh program: the texts come back whole
    // into the boxes, and Finish bills the shed.
    std::string retrieve = std::string(kOpening) + "answer no\nform fmProInf\nanswer yes\npick " + File("backup.xlsx") +
                           "\nclick cmdRetrieveBackup\n"
                           "expect-message \"The saved Kalvo input data has been successfully retrieved.\"\n";
    if (c.everyBox) retrieve += "expect txtCliNam \"" + note + "\"\n";
    retrieve +=
        "click cmdNext\nform fmSecPro\nchoose cmbLis \"Baseplate\"\nclick cmdGoTo\nform fmBasPla\nexpect txtBasPlaRem1 "
        "\"" +
        note + "\"\n";
    if (c.everyBox) retrieve += "expect txtBasPlaRem15 \"" + note + "\"\n";
    retrieve += "choose cmbLis \"Chequered Plate\"\nclick cmdGoTo\nform fmChePla\n";
    if (c.everyBox) retrieve += "expect txtChePlaRem15 \"" + note + "\"\n";
    retrieve += "click cmdFinish\nexpect-message \"Kalvo calculated!\"\n";
    r = RunText(retrieve, {.save = File("retrieved.xlsx")});
    EXPECT_EQ(r.code, 0) << r.err << r.out.substr(0, 2000);
    EXPECT_THAT(r.out, HasSubstr("\nBill of quantities\n\n" + bill));
}

INSTANTIATE_TEST_SUITE_P(Limits, LongTextsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LongTexts>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvo::testing
