/*
 * Builds workbook packages for the reader tests and turns what the reader makes of them into text
 * that can be compared. MinimalWorkbookParts and SetPart assemble and edit a list of parts, and
 * MakeZip writes that list through minizip into a TempFolder, reads the archive back as bytes and
 * lets the folder be removed. ReadOutcome reads those bytes and gives either the refusal's
 * description or, sheet by sheet, the cells through ValueText and the formats, heights, widths and
 * merges through SheetText, so two reads can be compared as one string. MakePng builds a small
 * greyscale image chunk by chunk with zlib.
 */
#include "xlsx_test_files.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "runtime/error.h"

namespace kalvo::embedded::testing {

std::string ValueText(const rt::Variant& value);

namespace {

// Prints 17 significant digits, so that distinct doubles print differently: 0.1 prints as
// 0.10000000000000001, where a shorter form would hide a rounding difference between two reads.
std::string Exact(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

}  // namespace

std::string ValueText(const rt::Variant& value) {
    switch (value.Type()) {
        case rt::VarType::Double: return Exact(value.AsDouble());
        // A date prints only its serial; the type code SheetText writes before the value tells it
        // apart from a number.
        case rt::VarType::Date: return Exact(value.AsDate().serial);
        case rt::VarType::String: return "'" + value.AsString() + "'";
        case rt::VarType::Boolean: return value.AsBool() ? "true" : "false";
        case rt::VarType::Error: return "error " + std::to_string(value.AsError().code);
        // A value of any other type prints "?", so only its type code tells such values apart.
        default: return "?";
    }
}

namespace {

std::string SheetText(const SheetData& data) {
    std::string out;
    // One line per cell, as row,column, the numeric type code and the value, in the order
    // ForEachCell gives.
    data.ForEachCell([&](int32_t row, int32_t column, const rt::Variant& value) {
        out += std::to_string(row) + "," + std::to_string(column) + " " +
               std::to_string(static_cast<int>(value.Type())) + " " + ValueText(value) + "\n";
    });
    // Formats by the order an equal one first appears.
    std::vector<const CellFormat*> distinct;
    data.ForEachFormat([&](int32_t row, int32_t column, const CellFormat& format) {
        // Each format gets the index of the first equal format seen: formats A, B, A print as #0,
        // #1, #0. The text then depends only on which formats are equal, not on how they are
        // stored.
        size_t id = 0;
        while (id < distinct.size() && !(*distinct[id] == format)) ++id;
        if (id == distinct.size()) distinct.push_back(&format);
        out += "format " + std::to_string(row) + "," + std::to_string(column) + " #" + std::to_string(id) + " " +
               format.numberFormat.Str() + "\n";
    });
    for (const auto& [row, height] : data.RowHeights()) out += "height " + std::to_string(row) + " " + Exact(height) + "\n";
    for (const auto& [first, run] : data.ColumnWidths())
        out += "width " + std::to_string(first) + "-" + std::to_string(run.last) + " " + Exact(run.width) + "\n";
    for (const auto& area : data.MergedAreas())
        out += "merge " + std::to_string(area.top) + "," + std::to_string(area.left) + ":" +
               std::to_string(area.bottom) + "," + std::to_string(area.right) + "\n";
    return out;
}

}  // namespace

std::string ReadOutcome(const std::string& bytes, bool scanCells, xlsx::ReadLimits limits) {
    // Only scanCells is overridden; every other limit comes from the caller's copy.
    limits.scanCells = scanCells;
    try {
        // The fixed name appears in every refusal's description, which the tests match word for
        // word.
        const WorkbookImage image = xlsx::ReadWorkbookBytes(bytes, "outcome.xlsx", limits);
        std::string out;
        for (const auto& sheet : image.sheets)
            out += "sheet " + sheet.name + " " + std::to_string(sheet.visible) + "\n" + SheetText(sheet.data);
        return out;
    } catch (const rt::Error& error) {
        return "refused: " + error.Description();
    }
}

TempFolder::TempFolder() {
    // mkdtemp needs the trailing XXXXXX, which it replaces in place, so pattern ends up naming the
    // folder it created.
    std::string pattern = (std::filesystem::temp_directory_path() / "kalvo-xlsx-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps the destructor from throwing when the removal fails.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TempFolder::Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
    // Sorted so the listing does not depend on the directory's iteration order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string MakeZip(const std::vector<ZipPart>& parts) {
    // The folder lives only for this call: the archive is read into memory before the folder is
    // removed on return.
    const TempFolder folder;
    const std::string path = folder.File("package.zip");
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) throw std::runtime_error("zipOpen64 failed");
    for (const auto& part : parts) {
        zip_fileinfo info{};
        // A deflated part is written at level 9; any other is stored, method 0. The last argument
        // asks for zip64 records.
        zipOpenNewFileInZip64(zip, part.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              part.deflate ? Z_DEFLATED : 0, part.deflate ? 9 : 0, 1);
        zipWriteInFileInZip(zip, part.data.data(), static_cast<unsigned>(part.data.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    return ReadBytes(path);
}

std::vector<ZipPart> MinimalWorkbookParts(const std::string& sheetData, const std::string& sharedStrings,
                                          const std::string& styles) {
    // The trailing slash is needed for the relationship types; substr drops it to form the r
    // namespace.
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    std::string workbookRels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    // A relationship is added only when its text is non-empty, matching the parts pushed below, so
    // an empty argument leaves out the part and its relationship alike.
    if (!sharedStrings.empty())
        workbookRels += "<Relationship Id=\"rId2\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    if (!styles.empty()) workbookRels += "<Relationship Id=\"rId3\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/>";
    workbookRels += "</Relationships>";
    std::vector<ZipPart> parts{
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"" + rel.substr(0, rel.size() - 1) + "\"><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>"
         "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", workbookRels},
        {"xl/worksheets/sheet1.xml",
         "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData>" + sheetData + "</sheetData></worksheet>"},
    };
    if (!sharedStrings.empty())
        parts.push_back({"xl/sharedStrings.xml",
                         "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                             sharedStrings + "</sst>"});
    if (!styles.empty())
        parts.push_back({"xl/styles.xml",
                         "<?xml version=\"1.0\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                             styles + "</styleSheet>"});
    return parts;
}

void SetPart(std::vector<ZipPart>& parts, const std::string& name, const char* data) {
    // Only the first part with that name is found, replaced or removed.
    const auto it = std::find_if(parts.begin(), parts.end(), [&](const ZipPart& p) { return p.name == name; });
    if (!data) {
        if (it != parts.end()) parts.erase(it);
    } else if (it != parts.end()) {
        it->data = data;
    } else {
        parts.push_back({name, data});
    }
}

namespace {

void PutChunk(std::string& png, const std::string& type, const std::string& data) {
    // PNG writes integers big-endian; the length counts only the data, and the CRC covers the type
    // and the data.
    const auto be32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFF);
    };
    be32(static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    png += body;
    be32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::vector<unsigned char> MakePng(int width, int height) {
    // The fixed eight-byte PNG signature.
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    for (uint32_t v : {static_cast<uint32_t>(width), static_cast<uint32_t>(height)})
        for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>((v >> shift) & 0xFF);
    // Bit depth 8 and colour type 0, followed by compression, filter and interlace methods, all 0.
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit greyscale
    PutChunk(png, "IHDR", header);
    std::string raw;
    // Each scanline starts with filter byte 0 and then width bytes of 0x80: a 2x1 image gives
    // "\0\x80\x80".
    for (int y = 0; y < height; ++y) raw += '\0' + std::string(static_cast<size_t>(width), '\x80');
    // compressBound gives the worst-case size; compress writes the real size back into size, and
    // the resize trims to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    PutChunk(png, "IDAT", packed);
    // IEND carries no data, only its type and CRC.
    PutChunk(png, "IEND", "");
    return {png.begin(), png.end()};
}

}  // namespace kalvo::embedded::testing
