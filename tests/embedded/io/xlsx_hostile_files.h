// Damaged and hostile .xlsx files, generated: one per case the reader must
// refuse, with the words its reason holds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "xlsx_test_files.h"

namespace kalvo::embedded::testing {

struct Hostile {
    const char* name;
    std::function<std::string()> make;  // the file's bytes
    const char* reason;
    // False where the file is sound but passes a limit of the reader or
    // holds what the program cannot keep: "cannot be opened", not "damaged".
    bool damaged = true;
};

const std::vector<Hostile>& HostileCases();

// A package of the minimal workbook with that sheetData (and shared strings
// and styles).
std::string WithSheet(const std::string& sheetData, const std::string& sst = "", const std::string& styles = "");

// A package of the minimal workbook whose sheet has a drawing part holding
// these anchors (the children of xdr:wsDr); prolog goes before its root.
std::string WithDrawing(const std::string& anchors, const std::string& prolog = "");
// A text box anchor as drawings hold them: name, top-left cell (0-based) and text.
std::string TextBoxAnchor(const std::string& name, const std::string& column, const std::string& row,
                          const std::string& text);

// A workbook of `sheets` sheets, each showing the one drawing part holding
// these anchors; `media` are added as they are (the pictures the anchors use
// by relationship ids "rIdP<n>", n from 1).
std::vector<ZipPart> SheetsSharingADrawing(int sheets, const std::string& anchors,
                                           const std::vector<ZipPart>& media = {});
// A workbook of `sheets` sheets whose relationships all name one worksheet
// part holding `body` (the children of its root), or the targets `target`
// gives by sheet number (from 1).
std::vector<ZipPart> SheetsSharingAPart(int sheets, const std::string& body,
                                        const std::function<std::string(int)>& target = {});
// Small files that once cost the reader far more than their size:
// `bytes` of empty elements as the styles part; `sheets` worksheet parts of
// that many bytes each, which the cell scan leaves to the parser; a sheet of
// `rows` rows written bottom to top; a drawing of `anchors` picture anchors,
// each naming the one picture by its own relationship; one worksheet and
// `entries` sheet entries naming chart sheets, each by its own relationship;
// one drawing of `boxes` text boxes shown on `sheets` sheets, beside
// `fillerBytes` of zeros in parts nothing reads.
std::vector<ZipPart> EmptyElementsAsStyles(size_t bytes);
std::vector<ZipPart> EmptyElementSheets(int sheets, size_t bytes);
std::vector<ZipPart> RowsBottomUp(int rows);
std::vector<ZipPart> PictureAnchorsEachByItsOwnId(int anchors);
std::vector<ZipPart> ChartSheetEntries(int entries);
std::vector<ZipPart> TextBoxesOnManySheets(int boxes, int sheets, size_t fillerBytes);
// `rows` rows of `columns` bold numbers, listed bottom to top when
// `bottomUp`, beside `noiseBytes` of stored noise: a file small on disk may
// inflate to that many cells only when it is that much larger.
std::vector<ZipPart> BoldNumbers(int rows, int columns, bool bottomUp, size_t noiseBytes);
// Worksheet bodies: `rows` rows of a set height; `areas` merged areas A1:C1 down.
std::string RowHeights(int rows);
std::string MergedAreas(int areas);
// A picture anchor showing the drawing's picture of relationship id `rId`.
std::string PictureAnchor(const std::string& rId);
// The zip with the sizes its directory and local headers give every part
// whose name starts with `prefix` replaced: what a hostile file claims.
// A claim of 0 leaves that size as it is.
std::string WithClaims(std::string zip, const std::string& prefix, uint32_t uncompressed, uint32_t compressed);

// A zip written byte by byte, for layouts minizip does not write.
struct ZipEntry {
    std::string name;
    std::string stored;   // the bytes as the entry holds them
    uint16_t method = 8;  // 0 stored, 8 deflated
    uint32_t crc = 0;
    uint32_t size = 0;  // inflated
    // The compressed size its headers claim instead of the truth (0: the truth).
    uint32_t claimed = 0;
};
struct ZipLayout {
    bool descriptors = false;  // CRC and sizes after each entry's data, as a streaming writer puts them
    bool reversed = false;     // the directory lists the entries last first
    std::string gap;           // between entries, bytes no entry holds
    std::string localExtra;    // the extra field of each local header (the directory's has none)
    std::string comment;       // the archive's
    // Directory entries besides the entries' own, each naming the local entry
    // of that index under a name of its own, as long as that entry's name.
    std::vector<std::pair<std::string, size_t>> aliases;
};
std::vector<ZipEntry> Entries(const std::vector<ZipPart>& parts);
std::string LaidOutZip(const std::vector<ZipEntry>& entries, const ZipLayout& layout = {});
// The minimal workbook beside one entry of `bytes` of deflate blocks that
// hold nothing, which `entries` directory entries name (its own included):
// a file whose directory would have its bytes inflated once per entry.
std::string OneEntryNamedManyTimes(size_t entries, size_t bytes);

}  // namespace kalvo::embedded::testing
