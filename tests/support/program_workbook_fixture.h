// The program as the user meets it: the default workbook with every form
// file's design, opened through
// the workbook's stub (which binds the library inside Open), and a scripted
// user. Header-only: a suite using it links
// kalvo_template besides kalvo_test_support.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/form_registry.h"
#include "base/library.h"
#include "embedded/host.h"
#include "embedded/stub/stub.h"
#include "embedded/workbook.h"
#include "host/forms.h"
#include "runtime/convert.h"
#include "runtime/variant.h"
#include "support/program_designs.h"
#include "support/program_host_fixture.h"
#include "template/default_workbook.h"

namespace kalvo::testing {

class ProgramWorkbookFixture : public ProgramHostFixture {
protected:
    ProgramWorkbookFixture() : ProgramWorkbookFixture(std::nullopt) {}
    // Opened as the user opens it: every form's design is known before Open
    // runs, and these answers (else the host's defaults) are queued for the
    // seven pages and the question; an error escaping the Open fails the test.
    explicit ProgramWorkbookFixture(std::optional<std::vector<int32_t>> openAnswers)
        : book(Open(host, stub, openAnswers)) {
        if (Lib().lastEscapedError) {
            ADD_FAILURE() << "an error escaped the Open: " << Lib().lastEscapedError->Number() << " "
                          << Lib().lastEscapedError->Description();
        }
    }

    embedded::EmbeddedWorksheet& Sheet(std::string_view name) { return book.Sheet(name); }

    // A cell of FormData as text, and written.
    std::string FormData(int32_t row, int32_t column) { return rt::CStr(Sheet("FormData").Cells(row, column).Value()); }
    void SetFormData(int32_t row, int32_t column, const rt::Variant& value) {
        Sheet("FormData").Cells(row, column).SetValue(value);
    }

    static std::string Text(host::Form& form, const std::string& control) { return form.Controls(control).Text(); }
    // Where fitting to the screen left a form: its size, scroll bars,
    // scroll height and position.
    struct Placement {
        double width, height;
        int32_t scrollBars;
        double scrollHeight, left, top;
    };
    static void ExpectPlacement(host::Form& form, const Placement& p) {
        SCOPED_TRACE(form.Name());
        EXPECT_EQ(form.Width(), p.width);
        EXPECT_EQ(form.Height(), p.height);
        EXPECT_EQ(form.ScrollBars(), p.scrollBars);
        EXPECT_EQ(form.ScrollHeight(), p.scrollHeight);
        EXPECT_EQ(form.Left(), p.left);
        EXPECT_EQ(form.Top(), p.top);
    }

    embedded::EmbeddedWorkbook& book;

private:
    static embedded::EmbeddedWorkbook& Open(embedded::EmbeddedHost& host, embedded::WorkbookStub& stub,
                                            const std::optional<std::vector<int32_t>>& answers) {
        // Slots and states of an earlier test's host mean nothing here.
        ReleaseAllForms(TheLibrary());
        TheLibrary().formStates.clear();
        TheLibrary().lastEscapedError.reset();
        RegisterProgramDesigns(host.Forms());
        if (answers) {
            for (int32_t answer : *answers) host.Ui().QueueAnswer(answer);
        }
        return tmpl::OpenProgramWorkbook(host, stub);
    }
};

}  // namespace kalvo::testing
