/*
 * Implements the CLI test helpers: reading files, stripping comment lines from expected bills,
 * making empty temporary folders per suite and per test, and rewriting one cell of a saved
 * workbook. Every CliTest runner builds a fresh context through Context, which sends output and
 * errors into strings, fixes the start clock and hands on prepareHost. It then calls the cli
 * function and returns the exit code with both texts. EditCell finds the sheet's XML part through
 * SheetPart before rewriting it.
 */
#include "cli_fixture.h"

#include <sys/wait.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "base/library.h"
#include "cli/session.h"
#include "embedded/host.h"
#include "embedded/io/xlsx_zip.h"

namespace kalvo::testing {

namespace fs = std::filesystem;

std::string FileText(const std::string& path) {
    // A file that cannot be opened gives no characters, so the result is "".
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ExpectedTable(const std::string& path) {
    std::istringstream lines(FileText(path));
    std::string table;
    // Lines starting with '#' are dropped, and every kept line gets a newline, even a last line
    // that had none.
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("#")) table += line + "\n";
    return table;
}

namespace {

// The part of the sheet of that name: workbook.xml names its relationship,
// the workbook's relationships its target.
std::string SheetPart(const embedded::xlsx::PackageEditor& package, const std::string& sheet) {
    std::smatch found;
    const std::string book = package.Find("xl/workbook.xml").value_or("");
    // The first search takes the sheet's relationship id from workbook.xml. Its value is built
    // into the second pattern before that search reuses found. For example, r:id="rId3" with
    // Target="worksheets/sheet3.xml" gives "xl/worksheets/sheet3.xml", and either search failing
    // gives "".
    if (!std::regex_search(book, found, std::regex("<sheet name=\"" + sheet + "\"[^>]*r:id=\"([^\"]+)\""))) return {};
    const std::string rels = package.Find("xl/_rels/workbook.xml.rels").value_or("");
    if (!std::regex_search(rels, found, std::regex("Id=\"" + found[1].str() + "\"[^>]*Target=\"([^\"]+)\""))) return {};
    return "xl/" + found[1].str();
}

}  // namespace

std::filesystem::path SuiteFolder(const std::string& name) {
    // Named after the suite and the process id, then removed and remade so that each run starts
    // empty.
    const fs::path folder = fs::temp_directory_path() / ("kalvo-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

cli::CommandContext ExampleContext(std::ostringstream& out, std::ostringstream& err) {
    cli::CommandContext context;
    context.out = &out;
    context.err = &err;
    context.start = cli::ParseClock("2026-12-13T14:05");
    return context;
}

bool EditCell(const std::string& from, const std::string& to, const std::string& sheet, const std::string& cell,
              std::string cellXml, bool add) {
    embedded::xlsx::PackageEditor package(FileText(from));
    const std::string part = SheetPart(package, sheet);
    std::string xml = part.empty() ? "" : package.Find(part).value_or("");
    // This also catches a sheet that was not found, since its part, and so its XML, is empty.
    const size_t end = xml.find("</sheetData>");
    if (end == std::string::npos) {
        ADD_FAILURE() << "no sheet data of " << sheet << " in " << from;
        return false;
    }
    // cellXml must contain '@'; only the first one is replaced by the cell reference.
    cellXml.replace(cellXml.find('@'), 1, cell);
    // Matches the cell's self-closing or full element, lazily up to its first "</c>". Only the
    // first match is replaced.
    const std::regex old("<c r=\"" + cell + "\"[^>]*?(/>|>.*?</c>)");
    if (std::regex_search(xml, old)) {
        xml = std::regex_replace(xml, old, cellXml, std::regex_constants::format_first_only);
    } else if (!add) {
        ADD_FAILURE() << "no cell " << sheet << "!" << cell << " in " << from;
        return false;
    } else {
        // The reader sorts a row given out of order into its place.
        const std::string row = cell.substr(cell.find_first_of("0123456789"));
        xml.insert(end, "<row r=\"" + row + "\">" + cellXml + "</row>");
    }
    package.Put(part, std::move(xml));
    // Write returns an empty string on success, so true means the file was written.
    return package.Write(to).empty();
}

CliTest::CliTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The constructor runs once per test, so the test name and process id give each test its own
    // emptied folder.
    folder_ = fs::temp_directory_path() / ("kalvo-cli-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
}

CliTest::~CliTest() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(folder_, ec);
}

std::string CliTest::Write(const std::string& name, const std::string& text) const {
    std::ofstream(folder_ / name, std::ios::binary) << text;
    return File(name);
}

std::string CliTest::Read(const std::string& name) const { return FileText(File(name)); }

CliResult CliTest::Shell(const std::string& command) const {
    // The command runs in the temporary folder with both streams redirected into files there,
    // which are then read back. A run that did not exit normally reports -1.
    const std::string line = "cd '" + File("") + "' && " + command + " >out.txt 2>err.txt";
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read("out.txt"), Read("err.txt")};
}

cli::CommandContext CliTest::Context(std::ostringstream& out, std::ostringstream& err) const {
    cli::CommandContext context;
    context.out = &out;
    context.err = &err;
    context.start = cli::ParseClock("2026-12-13T14:05");
    // Copied into each context so that every command's fresh host is prepared before its workbook
    // opens.
    context.prepareHost = prepareHost;
    return context;
}

CliResult CliTest::Run(cli::RunOptions options) {
    std::ostringstream out, err;
    const int code = cli::RunScript(Context(out, err), options);
    return {code, out.str(), err.str()};
}

CliResult CliTest::RunText(const std::string& script, cli::RunOptions options) {
    // Each call overwrites the same test.kalvo, so the script run is always the latest one
    // written.
    options.script = Write("test.kalvo", script);
    return Run(std::move(options));
}

CliResult CliTest::Boq(cli::BoqOptions options) {
    std::ostringstream out, err;
    const int code = cli::RunBoq(Context(out, err), options);
    return {code, out.str(), err.str()};
}

CliResult CliTest::New(const std::string& file) {
    std::ostringstream out, err;
    const int code = cli::RunNew(Context(out, err), file);
    return {code, out.str(), err.str()};
}

CliResult CliTest::Show(const std::string& file, const std::string& sheet) {
    std::ostringstream out, err;
    const int code = cli::RunShow(Context(out, err), file, sheet);
    return {code, out.str(), err.str()};
}

}  // namespace kalvo::testing
