// Shared strings read by scanning their part's text come out exactly as when
// read from its parsed tree, refusals included; text the scan does not read
// exactly is left to the parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "embedded/io/xlsx_scan.h"
#include "xlsx_test_files.h"

namespace kalvo::embedded {
namespace {

using testing::ReadOutcome;

// The root start tag used by most cases, declaring the spreadsheetml main namespace as the default
// so that unprefixed element names fall in it.
const std::string kStringsOpen = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
// The declaration ends in a newline, and only some cases put it in front, so the scan is tried
// both with it and without it.
const std::string kStringsDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// A workbook whose sheet shows shared strings 0 to 3, with this part.
std::string WithStringsPart(const std::string& part) {
    // The sheet row holds four cells of type s, pointing at indices 0 to 3, so the first four
    // items of each part show up in the read outcome whatever the part holds.
    auto parts = testing::MinimalWorkbookParts(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c></row>",
        "<si/>");
    // Every part of the archive is marked not to be deflated before the zip is built.
    for (auto& p : parts) p.deflate = false;
    testing::SetPart(parts, "xl/sharedStrings.xml", part.c_str());
    return testing::MakeZip(parts);
}

// Runs the scan on its own, with a callback that drops each string. Only the returned flag counts:
// true when the scan takes the part, false when it leaves it to the parser.
bool ScansStrings(const std::string& part) {
    return xlsx::ScanSharedStrings(part, [](std::string_view) {});
}

struct StringsPart {
    const char* name;
    std::string part;
    // The expected result of ScansStrings for this part.
    bool scans;  // false: the parser reads it
};

// For each part, the scanned and the parsed reads of the same workbook must give the same outcome,
// even when the scan declines, and the scan must decline exactly where the case says.
TEST(XlsxScanStrings, PartsReadAsTheParserReadsThem) {
    // The items cover plain text, rich runs whose texts join into one string, preserved blanks
    // with an entity, a character reference and an _x0041_ escape, a phonetic run, and an item
    // holding both runs and a plain t.
    const std::string items =
        "<si><t>one</t></si><si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r></si>"
        "<si><t xml:space=\"preserve\"> two &amp; &#x42; _x0041_ </t><rPh><t>ph</t></rPh></si>"
        "<si><r><t>run</t></r><t>plain wins</t></si>";
    // Cases marked true change only what the scan is shown to handle: declaration, byte-order
    // mark, empty items, line ends, an extLst child. Cases marked false bring in prefixes, another
    // root, comments, CDATA, unknown entities, markup inside text, a DOCTYPE, another encoding,
    // truncation, mismatched ends or trailing text.
    const StringsPart cases[] = {
        {"plain", kStringsDeclaration + kStringsOpen + items + "</sst>", true},
        {"no declaration, a byte-order mark", "\xEF\xBB\xBF" + kStringsOpen + items + "</sst>\n", true},
        {"empty items", kStringsOpen + "<si/><si></si><si><t/></si><si><t>  </t></si></sst>", true},
        {"no items", "<sst/>", true},
        {"a line end in a text", kStringsOpen + "<si><t>a\r\nb\rc</t></si></sst>", true},
        {"other children", kStringsOpen + "<extLst><ext/></extLst>" + items + "</sst>", true},
        {"prefixed names", "<x:sst xmlns:x=\"urn:x\"><x:si><x:t>p</x:t></x:si></x:sst>", false},
        {"a prefixed item", kStringsOpen + "<x:si xmlns:x=\"urn:x\"><x:t>p</x:t></x:si>" + items + "</sst>", false},
        {"another root", "<other><si><t>a</t></si></other>", false},
        {"a comment", kStringsOpen + "<!-- c -->" + items + "</sst>", false},
        {"a comment after the root", kStringsOpen + items + "</sst><!-- c -->", false},
        {"CDATA", kStringsOpen + "<si><t><![CDATA[<a>]]></t></si></sst>", false},
        {"an unknown entity", kStringsOpen + "<si><t>&nbsp;</t></si></sst>", false},
        {"an element in a text", kStringsOpen + "<si><t>a<b/>c</t></si></sst>", false},
        {"a DOCTYPE", "<!DOCTYPE sst>" + kStringsOpen + items + "</sst>", false},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + kStringsOpen + items + "</sst>",
         false},
        {"cut short", kStringsOpen + items, false},
        {"mismatched end", kStringsOpen + "<si><t>a</si></t></sst>", false},
        {"text after the root", kStringsOpen + items + "</sst>x", false},
    };
    for (const StringsPart& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = WithStringsPart(c.part);
        // The parsed read is the reference that the scanned read must equal.
        const std::string parsed = ReadOutcome(bytes, false);
        EXPECT_EQ(ReadOutcome(bytes, true), parsed);
        EXPECT_EQ(ScansStrings(c.part), c.scans);
    }
    // Worked case: in the third item of the plain part, "&amp;", "&#x42;" and "_x0041_" must
    // decode to "&", "B" and "A". So the scanned outcome has to contain "two & B A".
    EXPECT_NE(ReadOutcome(WithStringsPart(cases[0].part), true).find("two & B A"), std::string::npos);
}

// The items with one character taken out or put in: the scan either reads
// the text as the parser does or leaves it to the parser.
TEST(XlsxScanStrings, DamagedPartsReadAlike) {
    // The text mixes an entity, a rich run with properties and preserved blanks, an empty item, an
    // escape and a numeric reference. Damage can then land inside each kind of construct.
    const std::string text = kStringsDeclaration + kStringsOpen +
                             "<si><t>a &amp; b</t></si><si><r><rPr><b/></rPr><t xml:space=\"preserve\"> c </t></r>"
                             "<r><t>d</t></r></si><si/><si><t>_x0041_&#65;</t></si></sst>";
    // Fourteen characters that carry meaning in XML markup or count as whitespace, each tried as
    // an insertion.
    const std::string inserts = "<>&;#x\"'/:= \r\n";
    // At every fifth offset the loop builds 15 variants: one with the character at that offset
    // removed, and 14 with one of the inserts placed before it.
    for (size_t at = 0; at < text.size(); at += 5) {
        std::vector<std::string> variants{text.substr(0, at) + text.substr(at + 1)};
        for (const char c : inserts) variants.push_back(text.substr(0, at) + c + text.substr(at));
        for (const std::string& variant : variants) {
            const std::string bytes = WithStringsPart(variant);
            // ASSERT stops at the first disagreement and prints the variant, so one failure does
            // not flood the log.
            ASSERT_EQ(ReadOutcome(bytes, true), ReadOutcome(bytes, false)) << variant;
        }
    }
}

TEST(XlsxScanStrings, LimitsRefuseAlikeBothWays) {
    // One item with 32768 characters of text, which the case names count as too long.
    const std::string tooLong = "<si><t>" + std::string(32768, 'x') + "</t></si>";
    const struct {
        const char* name;
        std::string items;
        // The shared-string count limit for the case. Every case uses 4, so four items sit at the
        // limit and five go past it.
        size_t maxSharedStrings;
    } cases[] = {
        {"at the count limit", "<si/><si/><si/><si/>", 4},
        {"past the count limit", "<si/><si/><si/><si/><si/>", 4},
        {"too long", "<si/>" + tooLong + "<si/>", 4},
        {"too long and past the count", "<si/>" + tooLong + "<si/><si/><si/>", 4},
        {"too long, then cut short", "<si/>" + tooLong + "<si>", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the count limit moves from its default, so any refusal comes from the count or from
        // the long text.
        xlsx::ReadLimits limits;
        limits.maxSharedStrings = c.maxSharedStrings;
        const std::string bytes = WithStringsPart(kStringsOpen + c.items + "</sst>");
        // Both reads take the same limits and must agree, whether they accept the part or refuse
        // it.
        EXPECT_EQ(ReadOutcome(bytes, true, limits), ReadOutcome(bytes, false, limits));
    }
}

}  // namespace
}  // namespace kalvo::embedded
