// Every cell of the input store and every entry point of the registry, as
// one sorted list compared with a committed copy: a file written by an
// earlier build must still load, and a workbook must still find each entry
// point by its name, whatever the shape of the code that produces them.
// KALVO_REGENERATE_STORE_GOLDEN=1 rewrites the copy instead of comparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/library.h"
#include "base/registry.h"
#include "embedded/cell_address.h"
#include "host/form_classes.h"
#include "store/store_contract.h"

namespace kalvo {
namespace {

std::string GoldenPath() { return std::string(KALVO_STORE_GOLDEN_DIR) + "/store_cells_and_entries.txt"; }

const char* PropertyName(const StoreBlock& block, const BlockCell& cell) {
    for (const FixedCell& fixed : block.cells) {
        if (fixed.row == cell.row && fixed.control == cell.control && fixed.property == CellProperty::Switch) {
            return "Switch";
        }
    }
    return cell.enabledState ? "Enabled" : "Value";
}

std::vector<std::string> StoreCellLines(const Library& lib) {
    std::vector<std::string> lines;
    for (const host::FormClass& form : host::kFormClasses) {
        for (const StoreBlock& block : FindFormBlocks(lib, form.name)) {
            for (const BlockCell& cell : CellsOf(lib, block)) {
                lines.push_back("cell FormData!" + embedded::ColumnLetters(cell.column) + std::to_string(cell.row) +
                                " " + cell.control + " " + PropertyName(block, cell) + " " + std::string(block.form) +
                                " " + std::string(block.saveName) + "/" + std::string(block.loadName));
            }
        }
    }
    return lines;
}

std::vector<std::string> EntryLines(const Library& lib) {
    std::vector<std::string> lines;
    for (const auto& [name, entry] : lib.registry.Entries()) {
        lines.push_back("entry " + name + " kind=" + std::to_string(static_cast<int>(entry.kind)) +
                        " row=" + std::to_string(entry.row));
    }
    return lines;
}

std::string CurrentList() {
    Library lib;
    InitGlobals(lib);
    std::vector<std::string> lines = StoreCellLines(lib);
    const std::vector<std::string> entries = EntryLines(lib);
    lines.insert(lines.end(), entries.begin(), entries.end());
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool Regenerating() {
    const char* flag = std::getenv("KALVO_REGENERATE_STORE_GOLDEN");
    return flag != nullptr && std::string(flag) == "1";
}

TEST(StoreGolden, CellsAndEntryNamesMatchTheCommittedList) {
    const std::string current = CurrentList();
    if (Regenerating()) {
        std::ofstream(GoldenPath(), std::ios::binary) << current;
        GTEST_SKIP() << "rewrote " << GoldenPath();
    }
    std::ifstream in(GoldenPath(), std::ios::binary);
    ASSERT_TRUE(in) << "no " << GoldenPath();
    std::stringstream golden;
    golden << in.rdbuf();
    // Line by line, so a failure names the first line that moved.
    const std::vector<std::string> want = Lines(golden.str()), got = Lines(current);
    const auto [w, g] = std::mismatch(want.begin(), want.end(), got.begin(), got.end());
    if (w != want.end() || g != got.end()) {
        ADD_FAILURE() << "first difference at line " << (w - want.begin()) + 1 << ": golden \""
                      << (w != want.end() ? *w : "") << "\", now \"" << (g != got.end() ? *g : "") << "\"";
    }
    EXPECT_EQ(want.size(), got.size());
}

}  // namespace
}  // namespace kalvo
