// Runs kalvo's commands in the test process, on a temporary folder, with
// the clock fixed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "cli/commands.h"

namespace kalvo::testing {

struct CliResult {
    int code = -1;
    std::string out;
    std::string err;
};

// A file's whole text ("" when there is none).
std::string FileText(const std::string& path);
// An example's expected bill: the file without its comment lines, the table
// as kalvo prints it.
std::string ExpectedTable(const std::string& path);

// A folder of a test suite's own, made empty: for files a suite writes once.
std::filesystem::path SuiteFolder(const std::string& name);
// A command context writing to out and err, its clock at the examples' time.
cli::CommandContext ExampleContext(std::ostringstream& out, std::ostringstream& err);

// A saved shed opened with the data last saved, then Finish.
inline constexpr const char* kFinishSaved =
    "answer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer ok\nanswer yes\n"
    "form fmChePla\nclick cmdFinish\n";

// The workbook at `from` with one cell of a sheet written as cellXml (its
// reference written in for @): the cell's element replaced, or, where
// `add`, added to the end of the sheet's data when it has none; written to
// `to`. False, with a test failure, when the sheet or the cell to replace
// is not found.
bool EditCell(const std::string& from, const std::string& to, const std::string& sheet, const std::string& cell,
              std::string cellXml, bool add = false);

class CliTest : public ::testing::Test {
protected:
    CliTest();
    ~CliTest() override;

    // A file in the temporary folder, written with text.
    std::string Write(const std::string& name, const std::string& text) const;
    std::string File(const std::string& name) const { return (folder_ / name).string(); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }
    // A file of the temporary folder, whole ("" when there is none).
    std::string Read(const std::string& name) const;
    // A command line as the shell runs it in the temporary folder, its output caught.
    CliResult Shell(const std::string& command) const;

    // The commands, as kalvo runs them.
    CliResult Run(cli::RunOptions options);
    CliResult RunText(const std::string& script, cli::RunOptions options = {});
    CliResult Boq(cli::BoqOptions options);
    CliResult New(const std::string& file);
    CliResult Show(const std::string& file, const std::string& sheet = {});

    // Run on each command's fresh host before its workbook opens.
    std::function<void(embedded::EmbeddedHost&)> prepareHost;

private:
    cli::CommandContext Context(std::ostringstream& out, std::ostringstream& err) const;

    std::filesystem::path folder_;
};

}  // namespace kalvo::testing
