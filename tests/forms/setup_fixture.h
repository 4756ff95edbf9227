// The project information form shown as the program shows it, with helpers
// to read its revision table and its 43 stored properties.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/msgbox.h"
#include "store/store_contract.h"
#include "support/program_fixture.h"

namespace kalvo::testing {

inline constexpr const char* kRevisionFields[] = {"RevNum", "PreBy", "PreDat", "CheBy", "CheDat"};
inline constexpr const char* kProjectBoxes[] = {"txtCliNam", "txtProNum", "txtDocNum", "txtProTit", "txtStrNam",
                                                "txtStrTyp", "txtStrMem", "txtLocGri", "txtMemDes"};

inline std::string Tick(int row) { return "chkYesNo" + std::to_string(row); }
inline std::string Box(const char* field, int row) { return std::string("txt") + field + std::to_string(row); }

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

    void ExpectOneMessage(const std::string& prompt, int32_t style) {
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].prompt, prompt);
        EXPECT_EQ(Messages()[0].style, style);
        EXPECT_EQ(Messages()[0].title, std::optional<std::string>("Wendlor Technologies"));
    }

    host::Form& form;
};

}  // namespace kalvo::testing
