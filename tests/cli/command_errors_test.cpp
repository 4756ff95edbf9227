// No command aborts: an error value shows as its text, and an error a
// command does not expect ends it with a message naming its file and exit
// status 1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>

#include "cli_fixture.h"
#include "embedded/host.h"
#include "embedded/io/xlsx_persistence.h"

namespace kalvo::testing {
namespace {

using ::testing::HasSubstr;

using CommandErrors = CliTest;

// A backup re-saved after retrieving one that held #N/A, and other errors.
TEST_F(CommandErrors, ShowPrintsErrorValuesAsTheirText) {
    embedded::WorkbookImage image;
    image.sheets.push_back({"FormData", host::xlSheetVisible, {}});
    embedded::SheetData& data = image.sheets.back().data;
    data.Set(1, 1, rt::Variant("Length"));
    data.Set(1, 2, rt::ErrorValue{rt::xlErrNA});
    data.Set(2, 1, rt::Variant("Weight"));
    data.Set(2, 2, rt::ErrorValue{rt::xlErrValue});
    data.Set(3, 2, rt::ErrorValue{rt::xlErrDiv0});
    embedded::XlsxPersistence().Write(File("backup.xlsx"), image);
    const CliResult r = Show(File("backup.xlsx"), "FormData");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "   A       B\n"
              "------------------\n"
              "1  Length  #N/A\n"
              "2  Weight  #VALUE!\n"
              "3          #DIV/0!\n");
}

// An output stream that fails as a full disk does.
class FailingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { throw std::runtime_error("no space left on the device"); }
    std::streamsize xsputn(const char*, std::streamsize) override { return overflow(0); }
};

class FailingStream : public std::ostream {
public:
    FailingStream() : std::ostream(&buffer_) { exceptions(std::ios::badbit); }

private:
    FailingBuffer buffer_;
};

// Each command meets an error it does not expect: its output fails, or its
// host cannot be prepared.
TEST_F(CommandErrors, EveryCommandReportsAnUnexpectedErrorAndExitsWithOne) {
    ASSERT_EQ(New(File("Kalvo.xlsx")).code, 0);
    const std::string script = Write("test.kalvo", "form fmChePla\n");
    struct Case {
        const char* command;
        std::string file;
        bool failingOutput;  // else a failing host
        std::function<int(const cli::CommandContext&)> run;
    };
    const Case cases[] = {
        {"new", File("New.xlsx"), true, [&](const auto& c) { return cli::RunNew(c, File("New.xlsx")); }},
        {"show", File("Kalvo.xlsx"), true, [&](const auto& c) { return cli::RunShow(c, File("Kalvo.xlsx"), "Master1"); }},
        {"show sheets", File("Kalvo.xlsx"), true, [&](const auto& c) { return cli::RunShow(c, File("Kalvo.xlsx"), ""); }},
        {"selfcheck", "selfcheck", true, [](const auto& c) { return cli::RunSelfCheckCommand(c); }},
        {"run", script, false, [&](const auto& c) { return cli::RunScript(c, {.script = script}); }},
        {"boq", File("Kalvo.xlsx"), false, [&](const auto& c) { return cli::RunBoq(c, {.backup = File("Kalvo.xlsx")}); }},
    };
    for (const Case& c : cases) {
        FailingStream failing;
        std::ostringstream out, err;
        cli::CommandContext context;
        context.out = c.failingOutput ? static_cast<std::ostream*>(&failing) : &out;
        context.err = &err;
        if (!c.failingOutput)
            context.prepareHost = [](embedded::EmbeddedHost&) { throw std::logic_error("the host is not ready"); };
        EXPECT_EQ(c.run(context), 1) << c.command;
        EXPECT_THAT(err.str(), HasSubstr("kalvo: " + c.file + ": unexpected error: ")) << c.command;
        EXPECT_THAT(err.str(), HasSubstr(c.failingOutput ? "no space left on the device" : "the host is not ready"))
            << c.command;
    }
}

}  // namespace
}  // namespace kalvo::testing
