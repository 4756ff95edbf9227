// The kalvo executable draws its PDFs with a module that it loads from its
// own folder on the first PDF: a run without a PDF maps no cairo or pango,
// and a module that is missing or broken fails the export with the reason.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>

#include "cli_fixture.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class PdfModuleTest : public CliTest {
protected:
    // The shed, whose last form has the PDF box ticked, with a fixed clock.
    CliResult Shed(const std::string& kalvo) {
        return Shell("'" + kalvo + "' run '" KALVO_EXAMPLES_DIR "/shed.kalvo' --save shed.xlsx --now 2026-01-02T10:00");
    }
    // A copy of the executable alone in a folder of its own.
    std::string LoneKalvo() {
        fs::create_directory(File("lone"));
        fs::copy_file(KALVO_BINARY, File("lone/kalvo"));
        return File("lone/kalvo");
    }

    const std::string pdf_ = "Shed S1_2026-01-02_1006.pdf";
};

TEST_F(PdfModuleTest, TheShedsPdfIsDrawnByTheModuleBesideTheExecutable) {
    const CliResult r = Shed(KALVO_BINARY);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("PDF written: "));
    EXPECT_EQ(Read(pdf_).substr(0, 5), "%PDF-");
}

// /proc/self/exe names the file itself, so a link to it elsewhere finds the
// module where the file lies, never beside the link.
TEST_F(PdfModuleTest, ALinkToTheExecutableStillFindsTheModule) {
    fs::create_symlink(KALVO_BINARY, File("kalvo"));
    const CliResult r = Shed(File("kalvo"));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Read(pdf_).substr(0, 5), "%PDF-");
}

TEST_F(PdfModuleTest, ARunWithoutAPdfLoadsNoneOfIt) {
    const CliResult r = Shell("LD_DEBUG=files '" KALVO_BINARY "' new plan.xlsx");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("file=libxlsxwriter"));  // LD_DEBUG did report
    for (const char* library : {"kalvo-pdf", "libcairo", "libpango", "libfontconfig", "libglib"})
        EXPECT_THAT(r.err, Not(HasSubstr(library))) << library;
}

// The export fails as a refused write does, naming the PDF and why, and
// the run goes on.
TEST_F(PdfModuleTest, WithoutAUsableModuleTheExportFailsWithTheReason) {
    // A library without the entry: zlib, which this test links too.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&zlibVersion), &info), 0);
    struct Case {
        const char* what;
        std::string module;  // "" : none
        std::string reason;
    };
    const Case cases[] = {
        {"missing", "", "cannot open shared object file"},
        {"not a library", "text", "the PDF renderer cannot be loaded: "},
        {"another library", info.dli_fname, "does not fit this kalvo"},
    };
    const std::string kalvo = LoneKalvo();
    for (const Case& c : cases) {
        fs::remove(File("lone/kalvo-pdf.so"));
        if (c.module == "text") Write("lone/kalvo-pdf.so", "not a library");
        else if (!c.module.empty()) fs::copy_file(c.module, File("lone/kalvo-pdf.so"));
        const CliResult r = Shed(kalvo);
        EXPECT_EQ(r.code, 0) << c.what << r.err;
        EXPECT_THAT(r.out, HasSubstr("message box \"PDF Export Failed\"")) << c.what;
        EXPECT_THAT(r.out, HasSubstr("The file '" + File(pdf_) + "' cannot be written: ")) << c.what;
        EXPECT_THAT(r.out, HasSubstr(c.reason)) << c.what << r.out;
        EXPECT_FALSE(Exists(pdf_)) << c.what;
        EXPECT_TRUE(Exists("shed.xlsx")) << c.what;
        fs::remove(File("shed.xlsx"));
    }
}

// `kalvo boq --pdf` has the module loaded while the round runs: a module
// that fails is still told at the PDF, and a round that stops before its
// PDF ends cleanly all the same.
TEST_F(PdfModuleTest, ABoqLoadingTheModuleAheadFailsAtThePdfWithTheReason) {
    ASSERT_EQ(Shed(KALVO_BINARY).code, 0);
    fs::create_directory(File("out"));
    ASSERT_EQ(Shell("'" KALVO_BINARY "' run '" KALVO_EXAMPLES_DIR "/shed-backup.kalvo' --workbook shed.xlsx").code, 0);
    ASSERT_TRUE(Exists("out/shed-backup.xlsx"));
    const std::string kalvo = LoneKalvo();
    const std::string boq = "'" + kalvo + "' boq out/shed-backup.xlsx --save boq.xlsx --pdf boq.pdf";
    CliResult r = Shell(boq);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_THAT(r.err, HasSubstr("boq.pdf: no PDF was written: Error: The file '"));
    EXPECT_THAT(r.err, HasSubstr("' cannot be written: the PDF renderer cannot be loaded: "));
    EXPECT_THAT(r.err, HasSubstr("cannot open shared object file"));
    EXPECT_FALSE(Exists("boq.pdf"));

    Write("other.xlsx", "not a workbook");
    r = Shell("'" KALVO_BINARY "' boq other.xlsx --pdf boq.pdf");
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("other.xlsx"));
    EXPECT_FALSE(Exists("boq.pdf"));
}

}  // namespace
}  // namespace kalvo::testing
