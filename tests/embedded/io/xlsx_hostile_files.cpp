/*
 * Builds XLSX packages for the reader's tests: well-formed workbooks and ones broken on purpose,
 * either in their XML or in their zip bytes. Most helpers start from MinimalWorkbookParts, change,
 * add or drop parts through SetPart or push_back, and pack them with MakeZip. For faults at the
 * byte level, Entries turns parts into ZipEntry records (CRC, sizes, deflated data), and
 * LaidOutZip writes local headers, optional descriptors, a central directory that can be reordered
 * or hold extra aliases, and the end record. WithClaims, Flip and Encrypted patch finished bytes,
 * and HostileCases gathers named builders, each paired with the message fragment the reader is
 * expected to give.
 */
#include "xlsx_hostile_files.h"

#include <zlib.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "xlsx_test_files.h"

namespace kalvo::embedded::testing {

// Packs the minimal workbook with the given row data, shared strings and styles into one zip.
std::string WithSheet(const std::string& sheetData, const std::string& sst, const std::string& styles) {
    return MakeZip(MinimalWorkbookParts(sheetData, sst, styles));
}

// Adds a drawing to the one sheet: a drawing element pointing at rId1, a relationships part naming
// drawing1.xml, and the drawing part that wraps `anchors`; `prolog` lands between the XML
// declaration and the root, which is where a DOCTYPE has to go.
std::string WithDrawing(const std::string& anchors, const std::string& prolog) {
    auto parts = MinimalWorkbookParts();
    // Index 4 is taken to be the sheet part of the minimal workbook; if its "</worksheet>" is not
    // found, find gives npos and insert throws std::out_of_range.
    std::string& sheet = parts[4].data;
    // The drawing element declares the r namespace on itself, so its prefix resolves whatever the
    // sheet's root declares.
    sheet.insert(sheet.find("</worksheet>"), "<drawing xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                              "relationships\" r:id=\"rId1\"/>");
    parts.push_back({"xl/worksheets/_rels/sheet1.xml.rels",
                     "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                     "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                     "officeDocument/2006/relationships/drawing\" Target=\"../drawings/drawing1.xml\"/>"
                     "</Relationships>"});
    parts.push_back({"xl/drawings/drawing1.xml",
                     "<?xml version=\"1.0\"?>" + prolog +
                         "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">" +
                         anchors + "</xdr:wsDr>"});
    return MakeZip(parts);
}

// The anchor's column and row are zero-based and pasted in unchecked, so a test can pass "x" or
// "16384"; for example ("txtA", "2", "4") is read back as Cell(5, 3). The name and text also go in
// raw, so "&amp;" or "_x0041_" reach the reader exactly as written. Every box gets id "2".
std::string TextBoxAnchor(const std::string& name, const std::string& column, const std::string& row,
                          const std::string& text) {
    return "<xdr:twoCellAnchor><xdr:from><xdr:col>" + column + "</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" + row +
           "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"2\" name=\"" + name +
           "\"/><xdr:cNvSpPr txBox=\"1\"/></xdr:nvSpPr><xdr:txBody><a:bodyPr/><a:p><a:r><a:t>" + text +
           "</a:t></a:r></a:p></xdr:txBody></xdr:sp><xdr:clientData/></xdr:twoCellAnchor>";
}

namespace {

// The trailing slash lets "drawing", "image" or "worksheet" be appended to form a relationship
// type; where the namespace itself is needed, the code drops that slash with substr.
const std::string kRelationshipType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const std::string kRelationshipsHead =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";

// Wraps `body` in a worksheet root that declares the spreadsheet namespace and the r prefix, so
// drawing elements in the body can use r:id.
std::string Worksheet(const std::string& body) {
    return "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"" +
           kRelationshipType.substr(0, kRelationshipType.size() - 1) + "\">" + body + "</worksheet>";
}

// The workbook part and its relationships, listing sheets "S1".."S<sheets>"
// whose worksheet targets `target` gives by number.
// A sheet after the first is a chart sheet when `charts` is set.
void ListSheets(std::vector<ZipPart>& parts, int sheets, const std::function<std::string(int)>& target,
                bool charts = false) {
    std::string list;
    std::string workbookRels = kRelationshipsHead;
    for (int i = 1; i <= sheets; ++i) {
        const std::string n = std::to_string(i);
        // Sheet 1 stays a worksheet even when `charts` is set; only the later sheets become chart
        // sheets.
        const char* type = charts && i > 1 ? "chartsheet" : "worksheet";
        // Sheet i is named "S<i>", has sheetId i and points at rId<i>, which matches the
        // relationship written next to it.
        list += "<sheet name=\"S" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        workbookRels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRelationshipType + type + "\" Target=\"" +
                        target(i) + "\"/>";
    }
    // Replaces the workbook part wholesale, so the sheets of the minimal workbook give way to
    // exactly these; elsewhere in the file, passing nullptr drops a part.
    SetPart(parts, "xl/workbook.xml",
            ("<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
             "xmlns:r=\"" +
             kRelationshipType.substr(0, kRelationshipType.size() - 1) + "\"><sheets>" + list + "</sheets></workbook>")
                .c_str());
    SetPart(parts, "xl/_rels/workbook.xml.rels", (workbookRels + "</Relationships>").c_str());
}

// Appends whole copies only while they fit, so the result never exceeds `bytes`: "<a/>" with bytes
// 10 gives 8 bytes, and a budget smaller than the piece gives an empty string.
std::string Repeated(const std::string& piece, size_t bytes) {
    std::string out;
    out.reserve(bytes);
    while (out.size() + piece.size() <= bytes) out += piece;
    return out;
}

}  // namespace

// Every sheet's rId1 points at the single drawing1.xml. Each media part is added to the package
// and given a relationship rIdP<i+1> that targets its file name after the last slash. The parts
// are returned unpacked, so callers can still replace some of them.
std::vector<ZipPart> SheetsSharingADrawing(int sheets, const std::string& anchors, const std::vector<ZipPart>& media) {
    const std::string& rel = kRelationshipType;
    auto parts = MinimalWorkbookParts();
    // The loop adds sheet1.xml again, so the minimal one is dropped first to avoid two parts of
    // one name.
    SetPart(parts, "xl/worksheets/sheet1.xml", nullptr);
    for (int i = 1; i <= sheets; ++i) {
        const std::string n = std::to_string(i);
        parts.push_back({"xl/worksheets/sheet" + n + ".xml", Worksheet("<sheetData/><drawing r:id=\"rId1\"/>")});
        parts.push_back({"xl/worksheets/_rels/sheet" + n + ".xml.rels",
                         kRelationshipsHead + "<Relationship Id=\"rId1\" Type=\"" + rel +
                             "drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>"});
    }
    // Run after the sheets are pushed, so the workbook lists sheets 1 to `sheets` and points each
    // at its own part.
    ListSheets(parts, sheets, [](int i) { return "worksheets/sheet" + std::to_string(i) + ".xml"; });
    std::string drawingRels = kRelationshipsHead;
    for (size_t i = 0; i < media.size(); ++i) {
        // Numbering starts at rIdP1, the id PictureAnchor is given for the first picture.
        drawingRels += "<Relationship Id=\"rIdP" + std::to_string(i + 1) + "\" Type=\"" + rel +
                       "image\" Target=\"../media/" + media[i].name.substr(media[i].name.rfind('/') + 1) + "\"/>";
        parts.push_back(media[i]);
    }
    parts.push_back({"xl/drawings/_rels/drawing1.xml.rels", drawingRels + "</Relationships>"});
    parts.push_back({"xl/drawings/drawing1.xml",
                     "<?xml version=\"1.0\"?><xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/"
                     "spreadsheetDrawing\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:r=\"" +
                         rel.substr(0, rel.size() - 1) + "\">" + anchors + "</xdr:wsDr>"});
    return parts;
}

std::vector<ZipPart> SheetsSharingAPart(int sheets, const std::string& body,
                                        const std::function<std::string(int)>& target) {
    auto parts = MinimalWorkbookParts();
    SetPart(parts, "xl/worksheets/sheet1.xml", Worksheet(body).c_str());
    // An empty `target` falls back to naming the one sheet1 part for every sheet.
    ListSheets(
        parts, sheets, target ? target : [](int) { return std::string("worksheets/sheet1.xml"); });
    return parts;
}

std::vector<ZipPart> EmptyElementsAsStyles(size_t bytes) {
    // A1 holds the number 1, and the styles part is nothing but "<a/>" repeated up to `bytes`.
    return MinimalWorkbookParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", "", Repeated("<a/>", bytes));
}

std::vector<ZipPart> EmptyElementSheets(int sheets, size_t bytes) {
    // The comment before the sheet's first element makes the scan leave the
    // part to the parser.
    auto parts = MinimalWorkbookParts();
    // Each sheet gets its own padded part, so the bytes to parse grow as sheets × bytes.
    for (int i = 1; i <= sheets; ++i)
        SetPart(parts, "xl/worksheets/sheet" + std::to_string(i) + ".xml",
                Worksheet("<!---->" + Repeated("<a/>", bytes) + "<sheetData/>").c_str());
    ListSheets(parts, sheets, [](int i) { return "worksheets/sheet" + std::to_string(i) + ".xml"; });
    return parts;
}

// Rows come from `rows` down to 1; the cells carry no reference, and each holds its row's number:
// rows 3 gives rows 3, 2 and 1 holding 3, 2 and 1.
std::vector<ZipPart> RowsBottomUp(int rows) {
    std::string sheetData;
    for (int r = rows; r >= 1; --r) {
        const std::string n = std::to_string(r);
        sheetData += "<row r=\"" + n + "\"><c><v>" + n + "</v></c></row>";
    }
    return MinimalWorkbookParts(sheetData);
}

// Each anchor embeds its own rIdP<i>, but every one of those relationships targets the same
// image1.png.
std::vector<ZipPart> PictureAnchorsEachByItsOwnId(int anchors) {
    std::string list;
    std::string rels = kRelationshipsHead;
    for (int i = 1; i <= anchors; ++i) {
        list += PictureAnchor("rIdP" + std::to_string(i));
        rels += "<Relationship Id=\"rIdP" + std::to_string(i) + "\" Type=\"" + kRelationshipType +
                "image\" Target=\"../media/image1.png\"/>";
    }
    // Only the header is read: a picture the save could write is placed.
    const auto png = MakePng(1, 1);
    // Built with one media part, the drawing's relationships name only rIdP1; the next line swaps
    // in the full list.
    auto parts = SheetsSharingADrawing(1, list, {{"xl/media/image1.png", std::string(png.begin(), png.end())}});
    SetPart(parts, "xl/drawings/_rels/drawing1.xml.rels", (rels + "</Relationships>").c_str());
    return parts;
}

// Lists entries + 1 sheets: the first is a worksheet and the rest are chart sheets, all of them
// targeting worksheets/sheet1.xml.
std::vector<ZipPart> ChartSheetEntries(int entries) {
    auto parts = MinimalWorkbookParts();
    ListSheets(
        parts, entries + 1, [](int) { return std::string("worksheets/sheet1.xml"); }, true);
    return parts;
}

// `boxes` text boxes, named t0, t1 and so on, all at A1 holding "x", in one drawing that all
// `sheets` sheets share.
std::vector<ZipPart> TextBoxesOnManySheets(int boxes, int sheets, size_t fillerBytes) {
    std::string anchors;
    for (int i = 0; i < boxes; ++i) anchors += TextBoxAnchor("t" + std::to_string(i), "0", "0", "x");
    auto parts = SheetsSharingADrawing(sheets, anchors);
    // Parts the reader never reads, each within a part's limit.
    constexpr size_t kFillerPart = size_t{50} << 20;
    // Zero-filled parts of at most 50 MiB each, the last one holding the remainder: 120 MiB gives
    // parts of 50, 50 and 20 MiB, named filler1 to filler3.
    for (size_t at = 0, n = 1; at < fillerBytes; at += kFillerPart, ++n)
        parts.push_back({"xl/media/filler" + std::to_string(n) + ".bin",
                         std::string(std::min(kFillerPart, fillerBytes - at), '\0')});
    return parts;
}

// Every cell uses style 1, which is the xf with fontId 1, the bold font, and holds the number 1.
std::vector<ZipPart> BoldNumbers(int rows, int columns, bool bottomUp, size_t noiseBytes) {
    std::string cells;
    for (int c = 0; c < columns; ++c) cells += "<c s=\"1\"><v>1</v></c>";
    std::string sheetData;
    // Reserves about 20 bytes per row for the row tag around its cells, to save reallocations on
    // large sheets.
    sheetData.reserve(static_cast<size_t>(rows) * (cells.size() + 20));
    for (int i = 1; i <= rows; ++i)
        sheetData += "<row r=\"" + std::to_string(bottomUp ? rows + 1 - i : i) + "\">" + cells + "</row>";
    auto parts = MinimalWorkbookParts(
        sheetData, "", "<fonts><font/><font><b/></font></fonts><cellXfs><xf/><xf fontId=\"1\"/></cellXfs>");
    std::string noise(noiseBytes, '\0');
    uint32_t state = 1;
    // A linear congruential step whose top byte becomes each noise byte.
    for (char& c : noise) c = static_cast<char>((state = state * 1664525 + 1013904223) >> 24);
    // The false keeps the noise from being deflated, so its bytes are stored as they are.
    parts.push_back({"xl/media/noise.bin", std::move(noise), false});
    return parts;
}

std::string RowHeights(int rows) {
    std::string body = "<sheetData>";
    for (int r = 1; r <= rows; ++r) body += "<row r=\"" + std::to_string(r) + "\" ht=\"20\" customHeight=\"1\"/>";
    return body + "</sheetData>";
}

// Each area spans A to C of its own row: 2 gives A1:C1 and A2:C2.
std::string MergedAreas(int areas) {
    std::string body = "<sheetData/><mergeCells>";
    for (int r = 1; r <= areas; ++r)
        body += "<mergeCell ref=\"A" + std::to_string(r) + ":C" + std::to_string(r) + "\"/>";
    return body + "</mergeCells>";
}

// A picture that embeds `rId`; the r prefix must be declared on the drawing root, which
// SheetsSharingADrawing does.
std::string PictureAnchor(const std::string& rId) {
    return "<xdr:oneCellAnchor><xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"3\" name=\"Picture\"/></xdr:nvPicPr>"
           "<xdr:blipFill><a:blip r:embed=\"" + rId + "\"/></xdr:blipFill><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
           "<a:ext cx=\"12700\" cy=\"12700\"/></a:xfrm></xdr:spPr></xdr:pic><xdr:clientData/></xdr:oneCellAnchor>";
}

// Overwrites the declared sizes in every local header and directory entry whose name starts with
// `prefix`; a zero argument leaves that field untouched. For example, (…,
// "xl/worksheets/sheet1.xml", 10, 0) claims the sheet inflates to 10 bytes.
std::string WithClaims(std::string zip, const std::string& prefix, uint32_t uncompressed, uint32_t compressed) {
    const auto put = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // The local header (sizes at 18 and 22, name at 30) and the directory's
    // (sizes at 20 and 24, name at 46).
    for (const auto& [signature, sizesAt, nameAt] :
         {std::tuple{std::string("PK\x03\x04"), size_t{18}, size_t{30}},
          std::tuple{std::string("PK\x01\x02"), size_t{20}, size_t{46}}})
        for (size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 4)) {
            // The name is compared only over the prefix's length, so every part whose name begins
            // with it is patched.
            if (zip.compare(at + nameAt, prefix.size(), prefix) != 0) continue;
            // The uncompressed size follows the compressed one, 4 bytes later.
            if (compressed) put(at + sizesAt, compressed);
            if (uncompressed) put(at + sizesAt + 4, uncompressed);
        }
    return zip;
}

namespace {

// Least significant byte first; the value 0x0102 with 2 bytes appends 02 then 01.
void PutLittleEndian(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A local header (signature 0x04034b50) or a directory entry (0x02014b50)
// up to its name; the directory's ends with the local header's offset.
std::string Header(const ZipEntry& entry, bool local, bool descriptor, size_t extra, uint64_t offset = 0) {
    std::string out;
    PutLittleEndian(out, local ? 0x04034b50 : 0x02014b50, 4);
    // Only a directory entry carries the "made by" version, so the two layouts share the rest of
    // this code.
    if (!local) PutLittleEndian(out, 20, 2);  // made by
    PutLittleEndian(out, 20, 2);              // needed to extract
    // Bit 3 tells readers that CRC and sizes follow the data in a descriptor.
    PutLittleEndian(out, descriptor ? 8 : 0, 2);
    PutLittleEndian(out, entry.method, 2);
    PutLittleEndian(out, 0x0021, 4);  // 1980-01-01 00:00
    // A local header with a descriptor carries zeros for CRC and sizes; a directory entry always
    // carries the real values.
    const bool inHeader = !(local && descriptor);
    PutLittleEndian(out, inHeader ? entry.crc : 0, 4);
    // A nonzero `claimed` replaces the true compressed size in both headers, which is how an entry
    // is made to appear to reach into the following bytes.
    const uint32_t compressed = entry.claimed ? entry.claimed : static_cast<uint32_t>(entry.stored.size());
    PutLittleEndian(out, inHeader ? compressed : 0, 4);
    PutLittleEndian(out, inHeader ? entry.size : 0, 4);
    PutLittleEndian(out, entry.name.size(), 2);
    PutLittleEndian(out, extra, 2);
    if (!local) {
        // The 6 bytes cover three 2-byte fields.
        PutLittleEndian(out, 0, 6);  // comment length, disk, internal attributes
        PutLittleEndian(out, 0, 4);  // external attributes
        PutLittleEndian(out, offset, 4);
    }
    return out;
}

}  // namespace

// For each part: the CRC and size of the uncompressed data, method 8 for deflate or 0 for stored,
// and the bytes as they sit in the zip.
std::vector<ZipEntry> Entries(const std::vector<ZipPart>& parts) {
    std::vector<ZipEntry> entries;
    for (const ZipPart& part : parts) {
        ZipEntry& entry = entries.emplace_back();
        entry.name = part.name;
        entry.method = part.deflate ? 8 : 0;
        entry.crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(part.data.data()), static_cast<uInt>(part.data.size())));
        entry.size = static_cast<uint32_t>(part.data.size());
        entry.stored = part.data;
        if (!part.deflate) continue;
        z_stream stream{};
        // Level 9, raw deflate (negative window bits, so no zlib header or trailer), which is what
        // zip method 8 holds.
        deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // deflateBound gives room for the whole stream, so one Z_FINISH call is enough.
        entry.stored.resize(deflateBound(&stream, static_cast<uLong>(part.data.size())));
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.data.data()));
        stream.avail_in = static_cast<uInt>(part.data.size());
        stream.next_out = reinterpret_cast<Bytef*>(entry.stored.data());
        stream.avail_out = static_cast<uInt>(entry.stored.size());
        deflate(&stream, Z_FINISH);
        // Shrinks the buffer to the bytes deflate actually produced.
        entry.stored.resize(stream.total_out);
        deflateEnd(&stream);
    }
    return entries;
}

std::string LaidOutZip(const std::vector<ZipEntry>& entries, const ZipLayout& layout) {
    std::string zip;
    std::vector<uint64_t> offsets;
    for (const ZipEntry& entry : entries) {
        // `gap` goes between entries, never before the first, so the first offset stays 0.
        if (!offsets.empty()) zip += layout.gap;
        // The offset is taken before the header, which is where a directory entry has to point.
        offsets.push_back(zip.size());
        zip += Header(entry, true, layout.descriptors, layout.localExtra.size()) + entry.name + layout.localExtra +
               entry.stored;
        if (!layout.descriptors) continue;
        // Descriptor: signature, CRC, compressed size, uncompressed size.
        PutLittleEndian(zip, 0x08074b50, 4);
        PutLittleEndian(zip, entry.crc, 4);
        PutLittleEndian(zip, entry.stored.size(), 4);
        PutLittleEndian(zip, entry.size, 4);
    }
    std::vector<std::pair<std::string, size_t>> listed;
    for (size_t i = 0; i < entries.size(); ++i) listed.emplace_back(entries[i].name, i);
    // Reversing affects only the directory order; local entries stay in part order.
    if (layout.reversed) std::reverse(listed.begin(), listed.end());
    // Each alias is an extra directory entry with its own name that points at an existing entry's
    // index.
    listed.insert(listed.end(), layout.aliases.begin(), layout.aliases.end());
    const size_t directory = zip.size();
    for (const auto& [name, index] : listed) {
        // A copy, so renaming it for an alias leaves `entries` unchanged.
        ZipEntry entry = entries[index];
        entry.name = name;
        // Aliases get the offset of the entry they name, so several directory entries lead to one
        // local entry.
        zip += Header(entry, false, layout.descriptors, 0, offsets[index]) + name;
    }
    PutLittleEndian(zip, 0x06054b50, 4);
    PutLittleEndian(zip, 0, 4);  // disks
    PutLittleEndian(zip, listed.size(), 2);
    PutLittleEndian(zip, listed.size(), 2);
    // 12 bytes of the end record (signature, disk numbers, two counts) are already appended, so
    // subtracting them leaves the directory's own size.
    PutLittleEndian(zip, zip.size() - 12 - directory, 4);
    // The directory's offset is its start, recorded before any directory entry was appended.
    PutLittleEndian(zip, directory, 4);
    // Comment length, followed by the comment itself.
    PutLittleEndian(zip, layout.comment.size(), 2);
    return zip + layout.comment;
}

std::string OneEntryNamedManyTimes(size_t entries, size_t bytes) {
    // Four empty blocks of the fixed code in five bytes, then the last block.
    std::string blocks;
    // Room for the repeated blocks plus the 2-byte final block.
    blocks.reserve(bytes + 2);
    while (blocks.size() + 5 <= bytes) blocks += std::string("\x02\x08\x20\x80\x00", 5);
    blocks += std::string("\x03\x00", 2);
    std::vector<ZipEntry> parts = Entries(MinimalWorkbookParts());
    const auto name = [](size_t n) {
        const std::string digits = std::to_string(n);
        // Zero-padded to six digits: n = 1 gives "xl/media/empty000001.bin".
        return "xl/media/empty" + std::string(6 - digits.size(), '0') + digits + ".bin";
    };
    parts.push_back({name(0), blocks, 8, 0, 0});
    ZipLayout layout;
    // entries − 1 aliases, so with 3 the directory names empty000000 to empty000002, all at one
    // local entry.
    for (size_t n = 1; n < entries; ++n) layout.aliases.emplace_back(name(n), parts.size() - 1);
    return LaidOutZip(parts, layout);
}

namespace {

// Changes the last character of the first match: "<v>12345" with '9' becomes "<v>12349". It throws
// if the marker is absent, so a broken fixture fails loudly.
std::string Flip(std::string bytes, const std::string& find, char to) {
    const size_t at = bytes.find(find);
    if (at == std::string::npos) throw std::runtime_error("marker not found");
    bytes[at + find.size() - 1] = to;
    return bytes;
}

// Sets the "encrypted" flag of every entry, in the local and central headers.
std::string Encrypted(std::string bytes) {
    // Offsets 6 and 8 hold each header's flag field; OR sets bit 0 and keeps the others.
    for (const auto& [signature, flagAt] : {std::pair{std::string("PK\x03\x04"), size_t{6}},
                                            std::pair{std::string("PK\x01\x02"), size_t{8}}})
        for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4))
            bytes[at + flagAt] = static_cast<char>(bytes[at + flagAt] | 1);
    return bytes;
}

// Gives `change` the minimal workbook's parts to edit, then packs the result.
std::string WithParts(const std::function<void(std::vector<ZipPart>&)>& change) {
    auto parts = MinimalWorkbookParts();
    change(parts);
    return MakeZip(parts);
}

// The minimal workbook, with what the directory claims of one entry's
// compressed size grown by `more` bytes.
std::string ClaimingMore(size_t entry, size_t more, bool reversed) {
    std::vector<ZipEntry> entries = Entries(MinimalWorkbookParts());
    // The claimed size reaches `more` bytes past the entry's data, into whatever follows it in the
    // file.
    entries[entry].claimed = static_cast<uint32_t>(entries[entry].stored.size() + more);
    ZipLayout layout;
    // Listing the directory in reverse makes the later entry in the file come first.
    layout.reversed = reversed;
    return LaidOutZip(entries, layout);
}

std::string WithWorkbookTarget(const std::string& target) {
    return WithParts([&](auto& parts) {
        std::string rels = parts[3].data;
        // 21 is the length of "worksheets/sheet1.xml", so exactly that target is replaced.
        rels.replace(rels.find("worksheets/sheet1.xml"), 21, target);
        parts[3].data = rels;
    });
}

}  // namespace

const std::vector<Hostile>& HostileCases() {
    // Built once on the first call and kept in a static. Each case holds a name, a builder run
    // only when a test calls it, the fragment the reader's message must contain, and for some
    // cases a false flag.
    static const std::vector<Hostile> cases = {
        {"not a zip", [] { return std::string("just some text, no zip at all"); }, "not a zip file"},
        {"truncated",
         [] {
             const auto z = WithSheet("<row r=\"1\"/>");
             // Half the bytes: the end record and directory are lost.
             return z.substr(0, z.size() / 2);
         },
         "cut short"},
        {"CRC error",
         [] {
             auto parts = MinimalWorkbookParts("<row r=\"1\"><c r=\"A1\"><v>12345</v></c></row>");
             // Stored parts keep "<v>12345" readable in the zip bytes, so Flip can alter it after
             // the CRC has been computed.
             for (auto& p : parts) p.deflate = false;
             return Flip(MakeZip(parts), "<v>12345", '9');
         },
         "fails its CRC check"},
        {"encrypted", [] { return Encrypted(WithSheet("")); }, "is encrypted", false},
        {"bomb: 80 MB of zeros",
         [] {
             return WithParts([](auto& parts) {
                 // 80 << 20 bytes of zeros in one part; deflated, they shrink to very little.
                 parts.push_back({"xl/media/zeros.bin", std::string(80 << 20, '\0')});
             });
         },
         "inflates past its limit", false},
        {"80 MB of zeros in parts each within a part's limit",
         [] {
             return WithParts([](auto& parts) {
                 // Two 40 MiB parts: each is within a part's limit, though together they are 80
                 // MiB.
                 for (const char* name : {"xl/media/zeros1.bin", "xl/media/zeros2.bin"})
                     parts.push_back({name, std::string(40 << 20, '\0')});
             });
         },
         "may hold", false},
        {"a part inflating past the size its headers declare",
         [] { return WithClaims(WithSheet(""), "xl/worksheets/sheet1.xml", 10, 0); },
         "inflates past the size its zip headers declare"},
        {"DOCTYPE",
         [] {
             return WithParts([](auto& parts) {
                 // An entity-defining DOCTYPE placed before the sheet's root element.
                 parts[4].data.insert(parts[4].data.find("<worksheet"),
                                      "<!DOCTYPE lol [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>");
             });
         },
         "has a DOCTYPE"},
        {"row past the sheet", [] { return WithSheet("<row r=\"1048577\"><c><v>1</v></c></row>"); }, "row number"},
        {"row number overflowing", [] { return WithSheet("<row r=\"99999999999999999999\"/>"); }, "row number"},
        {"column past the sheet", [] { return WithSheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"); },
         "outside the sheet"},
        {"missing content types", [] { return WithParts([](auto& p) { SetPart(p, "[Content_Types].xml", nullptr); }); },
         "content types part is missing"},
        {"no workbook relationship", [] { return WithParts([](auto& p) { SetPart(p, "_rels/.rels", nullptr); }); },
         "no workbook part"},
        {"missing workbook part", [] { return WithParts([](auto& p) { SetPart(p, "xl/workbook.xml", nullptr); }); },
         "'xl/workbook.xml' is missing"},
        {"missing sheet part",
         [] { return WithParts([](auto& p) { SetPart(p, "xl/worksheets/sheet1.xml", nullptr); }); },
         "'xl/worksheets/sheet1.xml' is missing"},
        {"shared string out of range",
         [] { return WithSheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>", "<si><t>only</t></si>"); },
         "shared string index"},
        {"style out of range",
         [] {
             // Style index 3 where only one xf exists.
             return WithSheet("<row r=\"1\"><c r=\"A1\" s=\"3\"><v>1</v></c></row>", "",
                              "<cellXfs count=\"1\"><xf numFmtId=\"0\"/></cellXfs>");
         },
         "style index is out of range"},
        {"style refers to a missing font",
         [] { return WithSheet("", "", "<fonts><font/></fonts><cellXfs><xf fontId=\"4\"/></cellXfs>"); },
         "missing font"},
        {"part name with ..", [] { return WithParts([](auto& p) {
                                       // Names that climb out, are absolute, or use a backslash,
                                       // each expected to be refused as outside the package.
                                       p.push_back({"xl/../../evil.xml", "x"});
                                   }); },
         "outside the package"},
        {"absolute part name", [] { return WithParts([](auto& p) {
                                        p.push_back({"/tmp/evil.xml", "x"});
                                    }); },
         "outside the package"},
        {"part name with a backslash", [] { return WithParts([](auto& p) {
                                                p.push_back({"xl\\evil.xml", "x"});
                                            }); },
         "outside the package"},
        {"target climbing out", [] { return WithWorkbookTarget("../../etc/passwd"); }, "outside the package"},
        {"absolute target climbing out", [] { return WithWorkbookTarget("/../xl/worksheets/sheet1.xml"); },
         "outside the package"},
        {"target naming a server", [] { return WithWorkbookTarget("//server/xl/worksheets/sheet1.xml"); },
         "outside the package"},
        {"target with a backslash", [] { return WithWorkbookTarget("worksheets\\sheet1.xml"); }, "outside the package"},
        {"two sheets naming one part",
         [] { return MakeZip(SheetsSharingAPart(2, "<sheetData><row r=\"1\"><c><v>1</v></c></row></sheetData>")); },
         "more than one sheet names the part 'xl/worksheets/sheet1.xml'"},
        {"200 sheets naming one part of row heights", [] { return MakeZip(SheetsSharingAPart(200, RowHeights(5000))); },
         "more than one sheet names the part 'xl/worksheets/sheet1.xml'"},
        {"200 sheets naming one part of merged areas",
         [] { return MakeZip(SheetsSharingAPart(200, MergedAreas(2000))); },
         "more than one sheet names the part 'xl/worksheets/sheet1.xml'"},
        {"one part named in other spellings",
         [] {
             return MakeZip(SheetsSharingAPart(2, "<sheetData/>", [](int i) {
                 // The second sheet names the same part with a leading slash and different case;
                 // the expected message quotes that second spelling.
                 return std::string(i == 1 ? "worksheets/sheet1.xml" : "/xl/worksheets/SHEET1.xml");
             }));
         },
         "more than one sheet names the part 'xl/worksheets/SHEET1.xml'"},
        {"malformed XML", [] { return WithSheet("<row r=\"1\">"); }, "not well-formed XML"},
        {"drawing with a DOCTYPE",
         [] { return WithDrawing(TextBoxAnchor("txtA", "0", "0", "&a;"), "<!DOCTYPE d [<!ENTITY a \"aaaa\">]>"); },
         "has a DOCTYPE"},
        {"drawing with too many text boxes",
         [] {
             std::string anchors;
             // The loop runs from 0 to 10000 inclusive: 10,001 boxes, one past the limit of
             // 10,000.
             for (int i = 0; i <= 10000; ++i) anchors += TextBoxAnchor("t" + std::to_string(i), "0", "0", "x");
             return WithDrawing(anchors);
         },
         "more than 10,000 text boxes", false},
        {"malformed drawing", [] { return WithDrawing("<xdr:twoCellAnchor>"); }, "not well-formed XML"},
        {"three directory entries naming one local entry", [] { return OneEntryNamedManyTimes(3, 1000); },
         "the parts 'xl/media/empty000000.bin' and 'xl/media/empty000001.bin' overlap in the file"},
        {"a part claiming compressed bytes of the next part's header", [] { return ClaimingMore(2, 10, false); },
         "the parts 'xl/workbook.xml' and 'xl/_rels/workbook.xml.rels' overlap in the file"},
        {"a part claiming the next part whole, listed last first", [] { return ClaimingMore(1, 600, true); },
         "the parts '_rels/.rels' and 'xl/workbook.xml' overlap in the file"},
    };
    return cases;
}

}  // namespace kalvo::embedded::testing
