// Damaged and hostile files: each is generated here, each gets 1004 with
// its reason, and nothing is opened or changed, the file included.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "embedded/host.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/io/xlsx_reader.h"
#include "runtime/error.h"
#include "xlsx_hostile_files.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded {
namespace {

using testing::HostileCases;
using testing::MakeZip;
using testing::MinimalWorkbookParts;
using testing::TempFolder;
using testing::WithSheet;

// Holds a file's bytes and its modification time in nanoseconds. The defaulted equality compares
// both, so a write that leaves the bytes the same but touches the file still counts as a change.
struct FileState {
    std::string bytes;
    int64_t mtime;
    friend bool operator==(const FileState&, const FileState&) = default;
};

// Folds seconds and nanoseconds into one count. For example, 3 s and 5 ns give 3000000005.
FileState StateOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return {testing::ReadBytes(path), static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// One host keeps its own workbook through every case, so a refused open can be checked for leaving
// the count, the active workbook and the file on disk as they were.
TEST(XlsxHostile, EveryCaseIsRefusedWithItsReasonAndChangesNothing) {
    TempFolder folder;
    EmbeddedHost host;
    host.SetPersistence(std::make_unique<XlsxPersistence>());
    // This workbook is the baseline that Count() and Active() must still show after each refused
    // case.
    EmbeddedWorkbook& own = host.Workbooks().Create("Kalvo.xlsm", folder.Path().string());
    own.AddSheet("Kalvo");
    for (const auto& c : HostileCases()) {
        // Every case is written to the same path, which is why the expected description names
        // 'hostile.xlsx'. Each case overwrites the one before it.
        const std::string path = folder.File("hostile.xlsx");
        testing::WriteBytes(path, c.make());
        // The state is taken after the write, so only what happens during Open can differ from it.
        const FileState before = StateOf(path);
        try {
            host.Workbooks().Open(path, true);
            // Reaching here means Open returned instead of throwing.
            ADD_FAILURE() << c.name << " was opened";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), rt::errHostRefused) << c.name;
            const std::string opening = c.damaged ? "'hostile.xlsx' is damaged: " : "'hostile.xlsx' cannot be opened: ";
            // rfind with a start of 0 can only match at position 0, so this checks that the
            // description begins with the opening.
            EXPECT_EQ(e.Description().rfind(opening, 0), 0u) << c.name << ": " << e.Description();
            EXPECT_NE(e.Description().find(c.reason), std::string::npos) << c.name << ": " << e.Description();
        }
        EXPECT_EQ(host.Workbooks().Count(), 1) << c.name;
        EXPECT_EQ(host.Workbooks().Active(), &own) << c.name;
        EXPECT_TRUE(StateOf(path) == before) << c.name;
    }
}

// The one-sheet workbook that the hostile cases damage must read on its own, or their refusals
// would prove nothing.
TEST(XlsxHostile, TheMinimalWorkbookItselfIsSound) {
    const std::string dimension = "<row r=\"3\"><c r=\"B3\"><v>2.5</v></c><c><v>7</v></c></row>";
    auto parts = MinimalWorkbookParts(dimension);
    // A dimension or count that claims the whole sheet allocates nothing.
    parts[4].data.insert(parts[4].data.find("<sheetData>"), "<dimension ref=\"A1:XFD1048576\"/>");
    const WorkbookImage image = xlsx::ReadWorkbookBytes(MakeZip(parts), "sound.xlsx");
    ASSERT_EQ(image.sheets.size(), 1u);
    EXPECT_EQ(image.sheets[0].name, "Data");
    EXPECT_EQ(image.sheets[0].data.Get(3, 2), rt::Variant(2.5));
    // Get takes row then column. B3 is (3, 2), so the cell with no reference lands at (3, 3), the
    // next column.
    EXPECT_EQ(image.sheets[0].data.Get(3, 3), rt::Variant(7.0));  // a cell without a reference follows the last
}

// Archives as other writers lay them out read as minizip's own do: their
// entries never share bytes, whatever lies between or after them.
TEST(XlsxHostile, ArchivesOfOtherLayoutsRead) {
    const std::string cells = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>2</v></c></row>";
    auto parts = MinimalWorkbookParts(cells, "<si><t>text</t></si>");
    // The outcome of minizip's own layout is the yardstick every other layout must match exactly.
    const std::string expected = testing::ReadOutcome(MakeZip(parts), true);
    // Guards against comparing two failed reads: the expected outcome must hold the shared string.
    ASSERT_NE(expected.find("text"), std::string::npos) << expected;
    // An extended timestamp, as many writers give each local header.
    const std::string timestamp("UT\x05\x00\x01\x00\x00\x00\x00", 9);
    using Layout = testing::ZipLayout;
    // Each case sets one field of a default layout. "All of them" assigns every field in
    // declaration order, with no aliases.
    const struct {
        const char* what;
        std::function<void(Layout&)> set;
    } cases[] = {
        {"data descriptors after the entries", [](Layout& l) { l.descriptors = true; }},
        {"a directory listing the entries last first", [](Layout& l) { l.reversed = true; }},
        {"bytes between the entries", [](Layout& l) { l.gap = std::string(100, 'g'); }},
        {"an extra field in each local header", [&](Layout& l) { l.localExtra = timestamp; }},
        {"an archive comment", [](Layout& l) { l.comment = "written by hand"; }},
        {"all of them", [&](Layout& l) { l = {true, true, "gap", timestamp, "comment", {}}; }},
    };
    // Each layout is tried with every part deflated and then with every part stored.
    for (const bool deflate : {true, false}) {
        for (auto& part : parts) part.deflate = deflate;
        for (const auto& c : cases) {
            // A fresh layout per case keeps one case's field from carrying into the next.
            Layout layout;
            c.set(layout);
            EXPECT_EQ(testing::ReadOutcome(testing::LaidOutZip(testing::Entries(parts), layout), true), expected)
                << c.what << (deflate ? "" : ", stored");
        }
    }
}

// Targets written as absolute part names, as some writers write them, read
// as the relative ones do, in the package's and the workbook's relationships.
TEST(XlsxHostile, AbsoluteTargetsReadAsRelativeOnes) {
    // s="1" picks the second xf, the one with numFmtId 4. The styles part must therefore be found
    // through its target too.
    const std::string cells = "<row r=\"1\"><c r=\"A1\" t=\"s\" s=\"1\"><v>0</v></c><c r=\"B1\"><v>2</v></c></row>";
    const auto parts =
        MinimalWorkbookParts(cells, "<si><t>text</t></si>", "<cellXfs><xf/><xf numFmtId=\"4\"/></cellXfs>");
    const std::string relative = testing::ReadOutcome(MakeZip(parts), true);
    ASSERT_NE(relative.find("text"), std::string::npos) << relative;
    // The second spelling uses "." and ".." segments that resolve to the same part as the first.
    for (const std::string worksheet : {"/xl/worksheets/sheet1.xml", "/xl/./worksheets/../worksheets/sheet1.xml"}) {
        // A fresh copy per spelling, so every replacement starts from the relative targets.
        auto absolute = parts;
        // Replaces the first occurrence of `from` in the named part. The quotes in each `from`
        // make it match a whole attribute value only.
        const auto replace = [&](const std::string& part, const std::string& from, const std::string& to) {
            std::string& data =
                std::find_if(absolute.begin(), absolute.end(), [&](auto& p) { return p.name == part; })->data;
            data.replace(data.find(from), from.size(), to);
        };
        // First the package's relationship to the workbook, then the workbook's three targets.
        replace("_rels/.rels", "\"xl/workbook.xml\"", "\"/xl/workbook.xml\"");
        replace("xl/_rels/workbook.xml.rels", "\"worksheets/sheet1.xml\"", "\"" + worksheet + "\"");
        replace("xl/_rels/workbook.xml.rels", "\"sharedStrings.xml\"", "\"/xl/sharedStrings.xml\"");
        replace("xl/_rels/workbook.xml.rels", "\"styles.xml\"", "\"/xl/styles.xml\"");
        EXPECT_EQ(testing::ReadOutcome(MakeZip(absolute), true), relative) << worksheet;
    }
}

// The limits, tried small so the test stays quick; the bomb above meets the real ones.
TEST(XlsxHostile, LimitsOnPartsCellsAndSizes) {
    // Three cells in one row, so a limit of 2 cells is passed by one.
    const std::string cells = "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c><c r=\"C1\"><v>3</v></c></row>";
    const std::string zip = WithSheet(cells);
    // Returns the refusal's description, or "read" when the limits let the file through.
    const auto reason = [&](const xlsx::ReadLimits& limits) {
        try {
            xlsx::ReadWorkbookBytes(zip, "small.xlsx", limits);
        } catch (const rt::Error& e) {
            return e.Description();
        }
        return std::string("read");
    };
    xlsx::ReadLimits cellLimit;
    cellLimit.maxCells = 2;
    EXPECT_NE(reason(cellLimit).find("more than 2 cells"), std::string::npos);
    xlsx::ReadLimits partLimit;
    partLimit.maxParts = 3;
    EXPECT_NE(reason(partLimit).find("more than 3 parts"), std::string::npos);
    // The worksheet and other parts inflate past 100 bytes, and the whole package past 500.
    xlsx::ReadLimits sizeLimit;
    sizeLimit.maxPartBytes = 100;
    EXPECT_NE(reason(sizeLimit).find("inflates past its limit"), std::string::npos);
    xlsx::ReadLimits totalLimit;
    totalLimit.maxTotalBytes = 500;
    EXPECT_NE(reason(totalLimit).find("inflates past its limit"), std::string::npos);
    xlsx::ReadLimits fileLimit;
    fileLimit.maxFileBytes = 100;
    // The message names a fixed size, not the lowered limit of 100 bytes.
    EXPECT_NE(reason(fileLimit).find("larger than 64 MB"), std::string::npos);
    // Default limits read the same file, so each refusal above comes from its one lowered field.
    EXPECT_EQ(reason({}), "read");
}

// A missing path is refused with the same error number as a hostile file, but with its own reason.
TEST(XlsxHostile, AFileThatIsNotThereIsNotFound) {
    TempFolder folder;
    XlsxPersistence files;
    EXPECT_FALSE(files.Exists(folder.File("none.xlsx")));
    try {
        files.Read(folder.File("none.xlsx"));
        ADD_FAILURE();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::errHostRefused);
        EXPECT_NE(e.Description().find("could not be found"), std::string::npos);
    }
}

}  // namespace
}  // namespace kalvo::embedded

namespace kalvo::embedded {
namespace {

using testing::HostileCases;

// The fuzzer's seed corpus: every hostile case and some writer outputs,
// written only when KALVO_FUZZ_SEEDS names a folder (as CI does).
TEST(XlsxFuzzSeeds, WrittenWhenAsked) {
    const char* folder = std::getenv("KALVO_FUZZ_SEEDS");
    // An empty value is treated the same as an unset one.
    if (!folder || !*folder) GTEST_SKIP() << "KALVO_FUZZ_SEEDS is not set";
    std::filesystem::create_directories(folder);
    // Counts only the seeds written, so the file names run from 1 without gaps where big cases
    // were skipped.
    int n = 0;
    // A big seed is too big to mutate usefully and slows every execution
    // that grows from it: the bombs and the drawing of 10,001 text boxes
    // stay unit-test fixtures only.
    constexpr size_t kMaxSeedBytes = 16 * 1024;
    for (const auto& c : HostileCases()) {
        const std::string bytes = c.make();
        if (bytes.size() > kMaxSeedBytes) continue;
        testing::WriteBytes(std::string(folder) + "/hostile-" + std::to_string(++n) + ".xlsx", bytes);
    }
    // Besides the hostile cases, two files written by XlsxPersistence itself give the fuzzer sound
    // inputs to mutate.
    WorkbookImage image;
    image.sheets.push_back({"FormData", host::xlSheetVisible, {}});
    image.sheets[0].data.SetTemplateOrigin("Master2");
    image.sheets.push_back({"Hidden", host::xlSheetHidden, {}});
    // The reference is taken after the last push_back, since push_back may reallocate and leave an
    // earlier reference dangling.
    SheetData& data = image.sheets[0].data;
    // Text in the format's escape form, plus a line break, so the writer has to escape it.
    data.Set(1, 1, rt::Variant("text _x0041_ \r\n"));
    data.Set(2, 1, 22.4);
    data.Set(3, 1, true);
    data.Set(4, 1, rt::ErrorValue{2042});
    data.Set(5, 1, rt::Date{45000.25});
    CellFormat look;
    look.bold = true;
    look.fillColor = 0x00CCF2FF;
    look.borders = kBorderAll;
    look.numberFormat = "#,##0.000";
    // The format covers the range {2, 1, 3, 2}, the number and boolean cells among them.
    data.SetFormat({2, 1, 3, 2}, look);
    data.SetColumnWidth(2, 12.71);
    data.Merge({6, 1, 7, 3});
    data.PageSetup().SetZoom(false);
    data.PageSetup().SetPrintArea("A1:E40");
    const auto png = testing::MakePng(8, 8);
    data.Shapes().emplace_back("Logo", 10, 10, 30, 30);
    static_cast<EmbeddedFill&>(data.Shapes().back().Fill()).SetPicture("", png);
    XlsxPersistence files;
    files.Write(std::string(folder) + "/written-1.xlsx", image);
    // Dropping the hidden sheet makes the second seed a one-sheet workbook.
    image.sheets.resize(1);
    files.Write(std::string(folder) + "/written-2.xlsx", image);
    EXPECT_TRUE(files.Exists(std::string(folder) + "/written-2.xlsx"));
}

}  // namespace
}  // namespace kalvo::embedded
