// A worksheet's <sheetData> read straight from the part's text, row by row
// and cell by cell, without building a tree of the part. Internal to the
// reader.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "embedded/io/xlsx_zip.h"

namespace kalvo::embedded::xlsx {

// What a <row> says; an absent attribute is nullopt.
struct RawRow {
    std::optional<std::string_view> r, customHeight, ht;
};

// What a <c> says: its attributes, the text of its first <f> and <v>, and
// the plain text of its first <is> (still holding "_xHHHH_" escapes).
struct RawCell {
    std::optional<std::string_view> r, s, t, f, v;
    std::string_view inlineText;
};

class CellSink {
public:
    virtual void Row(const RawRow& row) = 0;
    virtual void Cell(const RawCell& cell) = 0;

protected:
    ~CellSink() = default;
};

struct ScanResult {
    // False when the text holds anything the scan does not read exactly as
    // the XML parser would (prefixes, comments, CDATA, unknown entities,
    // another encoding, malformed text ...): the caller parses the part.
    bool scanned = false;
    // The part without the body of its first <sheetData>: what the parser
    // still reads (columns, merges, page set-up ...).
    std::string remainder;
    // The first fault the sink raised. The rest of the body is still
    // checked, so a part that is not well-formed reads as that first.
    std::optional<Refusal> fault;
};

ScanResult ScanSheetData(std::string_view part, CellSink& sink);

// The items of a shared-strings part read straight from its text: the plain
// text of each <si> of its <sst>, as the parser gives it (still holding
// "_xHHHH_" escapes), to item() in order. False when the text holds anything
// the scan does not read exactly as the parser would, or anything but its
// root element: the caller then parses the part, dropping what it was given.
bool ScanSharedStrings(std::string_view part, const std::function<void(std::string_view)>& item);

}  // namespace kalvo::embedded::xlsx
