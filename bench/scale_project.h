// A project at scale for the benchmarks: the session script of a person who
// fills a share of the rows of every one of the 37 member tables through
// the forms, then presses Finish with the PDF. Each line is played on a
// live session as it is written, so every item chosen is one its list
// offers at that moment, and a message box during the filling (a refused
// input) stops the generator with the line that showed it.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "base/member_schema.h"
#include "cli/player.h"
#include "cli/session.h"

namespace kalvo::bench {

// The rows filled of a table of `rows` rows: the share rounded up, at least one.
int32_t RowsFilled(int32_t rows, double share);

class ScaleProject {
public:
    // Opens the default workbook as if from `folder` (where Finish writes
    // its PDF), the opening's pages and question answered.
    ScaleProject(const std::string& folder, double share);
    ScaleProject(const ScaleProject&) = delete;
    ScaleProject& operator=(const ScaleProject&) = delete;

    // Project information and catalogues, then every member form in
    // navigation order; ends on the last form, fmChePla.
    void FillForms();
    // Ticks the PDF box and presses Finish.
    void Finish();

    // The lines played so far, as a script for `kalvo run`.
    std::string Script() const;
    // The number of member-table rows filled.
    int32_t RowsDone() const { return rowsDone_; }
    cli::Session& Session() { return session_; }

private:
    void Play(const std::string& text, bool messagesExpected = false);
    void Act(std::string_view action, std::string_view control, std::string_view value = {});
    void Comment(const std::string& text) { lines_.push_back("# " + text); }
    void FillForm(std::string_view form);
    void FillRow(std::string_view form, int32_t tableIndex, int32_t row);
    // The item of a list box to choose for a row; "" to leave it.
    std::string ItemFor(std::string_view control, const schema::SchemaField& field, int32_t row, int32_t profiles);

    double share_;
    std::ostringstream printed_;
    cli::Session session_;
    cli::Player player_;
    std::string form_;
    std::vector<std::string> lines_;
    int32_t rowsDone_ = 0;
};

}  // namespace kalvo::bench
