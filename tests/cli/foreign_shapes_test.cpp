// A workbook whose hidden summary template holds text boxes of its own (any
// name, a huge text, hundreds of small ones, a template control's name with
// more than a cell holds) opens with the template's controls alone: nothing
// foreign reaches Out_Sheet1 at Finish, the saved workbook or the PDF, and
// the command line says once per file what it left out. A user's own text
// box on any sheet that cannot reach the bill is kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "cli/files.h"
#include "cli_fixture.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/persistence.h"
#include "runtime/convert.h"

namespace kalvo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

using Names = std::set<std::string>;

constexpr size_t kSmallBoxes = 300;
constexpr size_t kCellLimit = 32767;

embedded::SheetImage& SheetOf(embedded::WorkbookImage& image, const std::string& name) {
    for (embedded::SheetImage& sheet : image.sheets)
        if (sheet.name == name) return sheet;
    throw std::runtime_error("no sheet " + name);
}

void AddBox(embedded::SheetData& data, const std::string& name, const std::string& text, int32_t row,
            int32_t column = 2) {
    embedded::EmbeddedOleObject box(name, embedded::EmbeddedOleObject::Kind::TextBox);
    box.SetAnchor({row, column, row, column});
    box.SetText(text);
    data.Controls().push_back(std::move(box));
}

Names ControlNames(const embedded::SheetImage& sheet) {
    Names names;
    for (const embedded::EmbeddedOleObject& control : sheet.data.Controls()) names.insert(control.Name());
    return names;
}

class ForeignShapes : public CliTest {
protected:
    // The program workbook as `kalvo new` writes it, read without the
    // templates' restorer, with the foreign boxes put on Master1 and
    // written again: the file a user might be handed. The template's own
    // control names are kept in `templateControls_`.
    void MakeFile() {
        ASSERT_EQ(New(File("clean.xlsx")).code, 0);
        templateControls_ = ControlNames(
            SheetOf(*std::make_unique<embedded::WorkbookImage>(cli::MakeFilePersistence()->Read(File("clean.xlsx"))),
                    "Master1"));
        ASSERT_THAT(templateControls_, ::testing::Contains("txtCliNam"));
        embedded::WorkbookImage image = embedded::XlsxPersistence().Read(File("clean.xlsx"));
        embedded::SheetData& master = SheetOf(image, "Master1").data;
        // A template control's name with more than a cell holds.
        AddBox(master, "txtCliNam", std::string(kCellLimit + 1, 'H'), 69);
        AddBox(master, "Foreign", "FOREIGNTEXT", 70);
        AddBox(master, std::string(200, 'N'), std::string(100000, 'W'), 71);
        for (size_t i = 0; i < kSmallBoxes; ++i) AddBox(master, "qq" + std::to_string(i), "qq", 72 + i % 40);
        embedded::XlsxPersistence().Write(File("foreign.xlsx"), image);
    }

    Names templateControls_;
};

TEST_F(ForeignShapes, OnlyTheTemplatesControlsReachTheSummaryTheFileAndThePdf) {
    MakeFile();
    if (HasFatalFailure()) return;
    // kalvo itself: what it says goes to its stderr.
    const CliResult r = Shell(std::string(KALVO_BINARY) +
                              " run '" KALVO_EXAMPLES_DIR
                              "/shed.kalvo' --workbook foreign.xlsx --save shed.xlsx --now 2026-12-13T14:05");
    ASSERT_EQ(r.code, 0) << r.err;

    // Once for the file, however often it was read; the oversized template
    // box is among what was left out.
    EXPECT_EQ(r.err, "kalvo: " + File("foreign.xlsx") + ": left out " + std::to_string(kSmallBoxes + 3) +
                         " shapes that are not its templates' controls\n");

    // The saved workbook, read as it is: Master1 and Out_Sheet1 hold none
    // but the template's controls, each text within a cell, the shed's
    // client on the summary.
    embedded::WorkbookImage saved = embedded::XlsxPersistence().Read(File("shed.xlsx"));
    for (const char* name : {"Master1", "Out_Sheet1"}) {
        SCOPED_TRACE(name);
        const embedded::SheetImage& sheet = SheetOf(saved, name);
        EXPECT_THAT(ControlNames(sheet), ::testing::IsSubsetOf(templateControls_));
        for (const embedded::EmbeddedOleObject& control : sheet.data.Controls())
            EXPECT_LE(control.Text().size(), kCellLimit) << control.Name();
    }
    for (const embedded::EmbeddedOleObject& control : SheetOf(saved, "Out_Sheet1").data.Controls()) {
        if (control.Name() == "txtCliNam") {
            EXPECT_EQ(rt::CStr(control.Value()), "Harbour Logistics Ltd");
        }
    }

    // Reading the saved file again says nothing: the program wrote it.
    const CliResult shown = Show(File("shed.xlsx"), "Out_Sheet1");
    EXPECT_EQ(shown.code, 0);
    EXPECT_EQ(shown.err, "");
    EXPECT_THAT(shown.out, Not(HasSubstr("FOREIGNTEXT")));
    EXPECT_THAT(shown.out, Not(HasSubstr("qq")));

    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    const CliResult pdf = Shell("pdftotext \"$(ls *.pdf)\" -");
    ASSERT_EQ(pdf.code, 0) << pdf.err;
    EXPECT_THAT(pdf.out, HasSubstr("Harbour Logistics Ltd"));
    for (const char* foreign : {"FOREIGNTEXT", "qq", "WWWW", "HHHH"}) EXPECT_THAT(pdf.out, Not(HasSubstr(foreign)));
}

const embedded::EmbeddedOleObject* Named(const embedded::SheetImage& sheet, const std::string& name) {
    for (const embedded::EmbeddedOleObject& control : sheet.data.Controls())
        if (control.Name() == name) return &control;
    return nullptr;
}

// A site note on the main sheet (at G5), on FormData and on a catalogue
// sheet is kept through open, Finish and save, and again through the next
// open and save; one on the hidden summary template and one on the
// size-wise template are still left out, and the bill is the shed's.
TEST_F(ForeignShapes, TheUsersShapesOnOtherSheetsAreKept) {
    const std::string note = "Site note: verify column base levels before ordering";
    const char* const keptOn[] = {"Kalvo", "FormData", "WeiIRol"};
    ASSERT_EQ(New(File("clean.xlsx")).code, 0);
    embedded::WorkbookImage image = embedded::XlsxPersistence().Read(File("clean.xlsx"));
    for (const char* sheet : keptOn) AddBox(SheetOf(image, sheet).data, "SiteNote", note, 5, 7);
    for (const char* sheet : {"Master2", "Master3"}) AddBox(SheetOf(image, sheet).data, "Foreign", "FOREIGNTEXT", 70);
    embedded::XlsxPersistence().Write(File("noted.xlsx"), image);

    CliResult r =
        Run({.script = KALVO_EXAMPLES_DIR "/shed.kalvo", .workbook = File("noted.xlsx"), .save = File("shed.xlsx")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("\nBill of quantities\n\n" + ExpectedTable(KALVO_EXAMPLES_DIR "/shed.expected.txt")));
    r = RunText("form fmChePla\n", {.workbook = File("shed.xlsx"), .save = File("again.xlsx")});
    ASSERT_EQ(r.code, 0) << r.err;

    for (const char* file : {"shed.xlsx", "again.xlsx"}) {
        SCOPED_TRACE(file);
        embedded::WorkbookImage saved = embedded::XlsxPersistence().Read(File(file));
        for (const char* sheet : keptOn) {
            const embedded::EmbeddedOleObject* box = Named(SheetOf(saved, sheet), "SiteNote");
            ASSERT_NE(box, nullptr) << sheet;
            EXPECT_EQ(box->ShownText(), note) << sheet;
            EXPECT_EQ(box->Anchor()->top, 5) << sheet;
            EXPECT_EQ(box->Anchor()->left, 7) << sheet;
        }
        EXPECT_NE(Named(SheetOf(saved, "Kalvo"), "SiteNote"), nullptr);
        for (const embedded::SheetImage& sheet : saved.sheets)
            EXPECT_EQ(Named(sheet, "Foreign"), nullptr) << sheet.name;
    }
    const CliResult shown = Show(File("again.xlsx"), "Kalvo");
    EXPECT_THAT(shown.out, HasSubstr(note));
}

}  // namespace
}  // namespace kalvo::testing
