// The default workbook as saved reads the same whether its cells are
// scanned or read from the parsed tree: every catalogue sheet, template and
// form sheet. Files named in KALVO_SCAN_FILES (separated by ':', e.g. a
// saved program workbook) are compared the same way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "embedded/host.h"
#include "embedded/io/xlsx_persistence.h"
#include "embedded/workbook.h"
#include "template/default_workbook.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded {
namespace {

TEST(XlsxScanDefault, TheDefaultWorkbookReadsTheSameBothWays) {
    EmbeddedHost host;
    EmbeddedWorkbook& book = tmpl::BuildDefaultWorkbook(host);
    testing::TempFolder folder;
    XlsxPersistence().Write(folder.File("Kalvo.xlsx"), book.Image());
    const std::string bytes = testing::ReadBytes(folder.File("Kalvo.xlsx"));
    const std::string outcome = testing::ReadOutcome(bytes, true);
    EXPECT_EQ(outcome.find("refused"), std::string::npos) << outcome.substr(0, 200);
    EXPECT_GT(outcome.size(), size_t{100000});
    EXPECT_TRUE(outcome == testing::ReadOutcome(bytes, false));
}

TEST(XlsxScanDefault, NamedFilesReadTheSameBothWays) {
    const char* list = std::getenv("KALVO_SCAN_FILES");
    if (!list) GTEST_SKIP() << "KALVO_SCAN_FILES names no file";
    std::string files = list;
    for (size_t at = 0; at < files.size();) {
        const size_t end = std::min(files.find(':', at), files.size());
        const std::string path = files.substr(at, end - at);
        at = end + 1;
        SCOPED_TRACE(path);
        const std::string bytes = testing::ReadBytes(path);
        EXPECT_TRUE(testing::ReadOutcome(bytes, true) == testing::ReadOutcome(bytes, false));
    }
}

}  // namespace
}  // namespace kalvo::embedded
