// The data loader: cell typing, quoting, errors, block writes, and the
// embedded files themselves.
#include <gtest/gtest.h>

#include "embedded/host.h"
#include "template/csv_grid.h"
#include "template/embedded_data.h"

namespace kalvo::tmpl {
namespace {

using rt::Variant;

// Only plain decimals become numbers: "12" and "0.5" are doubles, but "0.50", "12.0", ".5", "1E5"
// and padded " 12" stay text, so a value read back as text matches its written form. Only
// uppercase TRUE and FALSE become booleans, and an empty field is Empty.
TEST(CsvGridTest, UnquotedFieldsAreTypedByTheirText) {
    const struct {
        const char* field;
        Variant expected;
    } cases[] = {
        {"12", Variant(12.0)},         {"22.4", Variant(22.4)},       {"-3.5", Variant(-3.5)},
        {"0.50", Variant("0.50")},     {"12.0", Variant("12.0")},     {"1E5", Variant("1E5")},
        {" 12", Variant(" 12")},       {"12 ", Variant("12 ")},       {"IPE-200", Variant("IPE-200")},
        {"TRUE", Variant(true)},       {"FALSE", Variant(false)},     {"True", Variant("True")},
        {"", Variant()},               {"inf", Variant("inf")},       {"nan", Variant("nan")},
        {"0", Variant(0.0)},           {".5", Variant(".5")},         {"0.5", Variant(0.5)},
    };
    for (const auto& c : cases) EXPECT_EQ(TypedField(c.field), c.expected) << "field [" << c.field << "]";
}

TEST(CsvGridTest, QuotedFieldsStayTextAndMayHoldSeparators) {
    // The CRLF ends row 1, while the quoted newline and comma stay inside their fields and the
    // doubled quotes collapse to one. Row 2 holds two fields, so the grid is still six columns
    // wide.
    const Grid grid = ParseCsvGrid("\"12\",\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"\",TRUE\r\n1,2\n", "t.csv");
    ASSERT_EQ(grid.Rows(), 2);
    ASSERT_EQ(grid.Columns(), 6);
    EXPECT_EQ(grid.At(1, 1), Variant("12"));
    EXPECT_EQ(grid.At(1, 2), Variant("a,b"));
    EXPECT_EQ(grid.At(1, 3), Variant("say \"hi\""));
    EXPECT_EQ(grid.At(1, 4), Variant("two\nlines"));
    EXPECT_EQ(grid.At(1, 5), Variant(""));
    EXPECT_EQ(grid.At(1, 6), Variant(true));
    EXPECT_EQ(grid.At(2, 1), Variant(1.0));
    EXPECT_TRUE(grid.At(2, 3).IsEmpty()) << "short rows are padded with Empty";
    // Reading past the grid's bounds gives Empty rather than failing.
    EXPECT_TRUE(grid.At(9, 9).IsEmpty());
}

TEST(CsvGridTest, BlankLinesAreEmptyRowsAndTheLastLineEndIsOptional) {
    // The blank middle line counts as a row, a final newline adds none, and a trailing comma opens
    // an empty second column.
    EXPECT_EQ(ParseCsvGrid("a\n\nb", "t").Rows(), 3);
    EXPECT_EQ(ParseCsvGrid("a\n\nb\n", "t").Rows(), 3);
    EXPECT_EQ(ParseCsvGrid("", "t").Rows(), 0);
    EXPECT_EQ(ParseCsvGrid("a,", "t").Columns(), 2);
}

TEST(CsvGridTest, MalformedTextThrowsNamingFileAndLine) {
    // The cases are an unclosed quote, a quote inside an unquoted field, text after a closing
    // quote and a lone carriage return; each must throw with the file name and line in the
    // message.
    for (const char* text : {"a\n\"open", "a\nb\"c", "\"x\"y", "a\rb"}) {
        try {
            ParseCsvGrid(text, "bad.csv");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const DataFileError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.csv, line "), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(LoadDataGrid("no/such/file.csv"), DataFileError);
}

TEST(CsvGridTest, RecordsKeepFieldsAsWritten) {
    // Records keep every field as a string, so "0.50" is not typed and the header is record 0.
    const auto records = ParseCsvRecords("designation,kg_per_m\n\"a,b\",0.50\n", "t");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1], (std::vector<std::string>{"a,b", "0.50"}));
}

TEST(CsvGridTest, WriteGridIsOneBlockAtTheGivenCorner) {
    embedded::EmbeddedHost host;
    auto& sheet = host.Workbooks().Create("Book.xlsx").AddSheet("Data");
    const Grid grid = ParseCsvGrid("x,1\n,\"2\"\n", "t");
    // Grid cell (1,1) lands at row 3, column 2; the empty cell leaves its target empty and the
    // quoted "2" stays text.
    WriteGrid(sheet, grid, 3, 2);
    EXPECT_EQ(sheet.Cells(3, 2).Value(), Variant("x"));
    EXPECT_EQ(sheet.Cells(3, 3).Value(), Variant(1.0));
    EXPECT_TRUE(sheet.Cells(4, 2).Value().IsEmpty());
    EXPECT_EQ(sheet.Cells(4, 3).Value(), Variant("2"));
    EXPECT_TRUE(sheet.Cells(2, 2).Value().IsEmpty());
    WriteGrid(sheet, Grid(), 1, 1);  // nothing to write, no error
}

TEST(EmbeddedDataTest, FilesAreReachableByPathAndFolder) {
    // Only a full file path matches; a folder or a bare file name gives nullopt.
    const auto ub = DataFile("sections/British/UB.csv");
    ASSERT_TRUE(ub.has_value());
    EXPECT_EQ(ub->substr(0, 21), "designation,kg_per_m\n");
    EXPECT_FALSE(DataFile("sections/British").has_value());
    EXPECT_FALSE(DataFile("UB.csv").has_value());

    // A folder prefix matches with or without its trailing slash, but only whole folder names.
    const auto british = DataFiles("sections/British/");
    EXPECT_EQ(british, DataFiles("sections/British"));
    EXPECT_NE(std::find(british.begin(), british.end(), "sections/British/UB.csv"), british.end());
    for (const auto path : british) EXPECT_EQ(path.substr(0, 17), "sections/British/");
    EXPECT_TRUE(DataFiles("sections/Brit").empty()) << "a folder matches whole names only";
    EXPECT_GE(DataFiles().size(), british.size());
}

TEST(EmbeddedDataTest, EveryCsvFileParses) {
    for (const auto path : DataFiles()) {
        // The length check comes first so that substr is never called with a start past the end of
        // a short path.
        if (path.size() < 4 || path.substr(path.size() - 4) != ".csv") continue;
        EXPECT_NO_THROW(LoadDataGrid(path)) << path;
    }
}

}  // namespace
}  // namespace kalvo::tmpl
