// The default workbook as the rolled-section row tests use it: European
// catalogues for I-sections, tees, angles and channels, British for the
// hollow sections, the split-up switch on (SST lists enabled), and a
// cold-formed angle and channel of known unit weight at the end of their
// WeiNonRolSec columns.
#pragma once

#include <map>
#include <string>

#include "support/program_workbook_fixture.h"

namespace kalvo::testing {

class OwnRowsFormFixture : public ProgramWorkbookFixture {
protected:
    OwnRowsFormFixture() {
        for (int32_t row : {1, 2, 3, 4}) SetFormData(row, 2, "European");
        for (int32_t row : {5, 6, 7}) SetFormData(row, 2, "British");
        SetFormData(8, 2, true);
        AppendItem(kColdFormedAngles, "CF-FX 2.3", 2.3);
        AppendItem(kColdFormedChannels, "CF-FX 7.9", 7.9);
    }

    // Every text box and combo box of the form by name, inside frames too.
    static std::map<std::string, std::string> Texts(host::ControlContainer& container) {
        std::map<std::string, std::string> texts;
        for (int32_t i = 0; i < container.ControlCount(); ++i) {
            host::Control& c = container.ControlAt(i);
            if (c.Kind() == host::ControlKind::TextBox || c.Kind() == host::ControlKind::ComboBox) {
                texts[c.Name()] = c.Text();
            }
            if (c.Kind() == host::ControlKind::Frame) texts.merge(Texts(c));
        }
        return texts;
    }
    // The texts of every box outside one row of one table.
    static std::map<std::string, std::string> OtherRows(host::Form& form, const std::string& stem, int32_t row) {
        std::map<std::string, std::string> texts = Texts(form);
        std::erase_if(texts, [&](const auto& entry) {
            const std::string& name = entry.first;
            const size_t digits = name.find_last_not_of("0123456789") + 1;
            return name.find(stem) != std::string::npos && digits < name.size() &&
                   std::stoi(name.substr(digits)) == row;
        });
        return texts;
    }
    static bool Enabled(host::Form& form, const std::string& box) { return form.Controls(box).Enabled(); }

    static constexpr int32_t kColdFormedChannels = 4;
    static constexpr int32_t kColdFormedAngles = 28;

private:
    void AppendItem(int32_t column, const char* name, double weight) {
        embedded::EmbeddedWorksheet& sheet = Sheet("WeiNonRolSec");
        int32_t next = 3;
        for (int32_t r = 3; r <= 1000; ++r) {
            if (!rt::CStr(sheet.Cells(r, column).Value()).empty()) next = r + 1;
        }
        sheet.Cells(next, column).SetValue(name);
        sheet.Cells(next, column + 1).SetValue(weight);
    }
};

}  // namespace kalvo::testing
