#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/files.h"
#include "support/error_number.h"

namespace kalvo::rt {
namespace {

using kalvo::testing::ErrorNumberOf;
namespace fs = std::filesystem;

// A file in a folder whose name has blanks and characters outside any ANSI
// code page: the runtime's UTF-8 text must reach it through the wide names
// on Windows. The folder is made through char8_t paths, apart from the
// conversion under test.
TEST(RtDir, FindsFilesByUtf8PathsWithBlanksAndNonAsciiCharacters) {
    const fs::path folder = fs::temp_directory_path() / fs::path(u8"kalvo dir ü 鋼材");
    fs::create_directories(folder);
    std::ofstream(folder / fs::path(u8"Träger 鋼.xlsx")) << "x";
    const std::string utf8Folder = Utf8Of(folder);

    EXPECT_EQ(Dir(utf8Folder + "/" + "Träger 鋼.xlsx"), "Träger 鋼.xlsx");
    EXPECT_EQ(Dir(utf8Folder + "/" + "Träger.xlsx"), "");  // missing
    EXPECT_EQ(Dir(utf8Folder), "");                         // a folder
    EXPECT_EQ(Dir(""), "");
    EXPECT_EQ(Dir("\xff\xfe.xlsx"), "");  // no UTF-8: names no file
    EXPECT_EQ(PathFromUtf8(utf8Folder), folder);
    EXPECT_EQ(ErrorNumberOf([&] { Dir(utf8Folder, 16); }), errInvalidCall);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace kalvo::rt
