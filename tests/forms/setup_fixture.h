// The project information form shown as the program shows it, with helpers
// to read its revision table and its 43 stored properties.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "runtime/msgbox.h"
#include "store/store_contract.h"
#include "support/program_fixture.h"
#include "support/paths.h"

namespace kalvo::testing {

inline constexpr const char* kRevisionFields[] = {"RevNum", "PreBy", "PreDat", "CheBy", "CheDat"};
inline constexpr const char* kProjectBoxes[] = {"txtCliNam", "txtProNum", "txtDocNum", "txtProTit", "txtStrNam",
                                                "txtStrTyp", "txtStrMem", "txtLocGri", "txtMemDes"};

inline std::string Tick(int row) { return "chkYesNo" + std::to_string(row); }
inline std::string Box(const char* field, int row) { return std::string("txt") + field + std::to_string(row); }

inline constexpr const char* kLogoRefused =
    "The selected file cannot be used as the logo: it is not a picture, or the picture is too large.";

// A PNG signature and header that claim a size; no pixel data follows.
inline std::string PngHeader(uint32_t width, uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFF);
    png += std::string("\x08\x02\0\0\0\0\0\0\0", 9);  // 8-bit RGB, then a CRC nobody checks
    return png;
}

// A temporary folder for the picture files a test writes; gone afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        path_ = NewScratchFolder("kalvo-pictures");
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Writes the bytes into a file of that name; its full path.
    std::string Write(const std::string& name, std::string_view bytes) const {
        const std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    std::string path_;
};

class ProjectInformationFixture : public ProgramFixture {
protected:
    ProjectInformationFixture() : form(Show("fmProInf")) { host.Ui().ClearLog(); }

    const std::vector<embedded::MessageRecord>& Messages() { return host.Ui().Messages(); }
    rt::Variant Value(const std::string& control) { return form.Controls(control).Value(); }
    std::string Text(const std::string& control) { return form.Controls(control).Text(); }
    embedded::EmbeddedWorksheet& Defaults() { return Sheet("ProInf_Default"); }

    // The 43 properties that FormData A1:A43 and ProInf_Default keep, in order.
    std::vector<rt::Variant> Properties() {
        std::vector<rt::Variant> values;
        for (const FixedCell& cell : ProjectInformationCells()) {
            host::Control& control = form.Controls(cell.control);
            values.push_back(cell.property == CellProperty::Enabled ? rt::Variant(control.Enabled())
                                                                    : control.Value());
        }
        return values;
    }

    // The table in the state of k rows in use: rows 1..k ticked, captioned
    // "Y" and enabled; the rows below unticked, "N", blank and disabled;
    // the tick box of row n enabled while row n - 1 is ticked.
    void ExpectRevisionState(int k) {
        SCOPED_TRACE("revision state k = " + std::to_string(k));
        for (int n = 1; n <= 3; ++n) {
            const bool inUse = n <= k;
            host::Control& tick = form.Controls(Tick(n));
            EXPECT_EQ(tick.Value(), rt::Variant(inUse)) << n;
            EXPECT_EQ(tick.Caption(), inUse ? "Y" : "N") << n;
            EXPECT_EQ(tick.Enabled(), n == 1 || n - 1 <= k) << n;
            for (const char* field : kRevisionFields) {
                host::Control& box = form.Controls(Box(field, n));
                EXPECT_EQ(box.Enabled(), inUse) << box.Name();
                if (!inUse) {
                    EXPECT_EQ(box.Text(), "") << box.Name();
                }
            }
        }
    }

    // Ticks rows 1..numbers.size() in order, typing each row's number.
    void TickRows(const std::vector<std::string>& numbers) {
        for (size_t i = 0; i < numbers.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            user.Tick(form, Tick(row));
            user.Type(form, Box("RevNum", row), numbers[i]);
        }
    }

    // The logo button, with that file chosen in the picker.
    void PickLogo(const std::string& path) {
        host.Ui().QueuePick(std::vector<std::string>{path});
        user.Click(form, "cmdLogo");
    }

    void ExpectOneMessage(const std::string& prompt, int32_t style) {
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].prompt, prompt);
        EXPECT_EQ(Messages()[0].style, style);
        EXPECT_EQ(Messages()[0].title, std::optional<std::string>("Wendlor Technologies"));
    }

    host::Form& form;
};

}  // namespace kalvo::testing
