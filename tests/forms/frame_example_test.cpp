// The usage example at the top of src/forms/frame.h, compiled as written
// there, builds the same form as the real fmIRol: if the frame's shape
// changes, the example has to change with it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "catalogue/profile_change.h"
#include "catalogue/profile_lists.h"
#include "catalogue/section_lists.h"
#include "forms/frame.h"
#include "support/form_designs.h"
#include "weights/rolled_calc.h"

namespace kalvo::testing {
namespace {

// ---- the example, as written in frame.h ----
// The lines must stay as the header's comment has them.
// clang-format off
constexpr EntryThunk kRecalc = RowAloneRoutine<&RecalcRolledIRow>();
constexpr auto kFields =
    SchemaFields<lngIdxIRol>(kRecalc, {{"Pro", ProfileRoutine<&OnRolledIProfileChange>()}});
constexpr FrameTable kTables[] = {
    {lngIdxIRol, kFields,
     {"SaveRolledIData", "LoadRolledIData", BlockKind::Rolled, &FillRolledIProfileLists,
      &FillRolledISectionList}},
};
constexpr std::string_view kSheets[] = {"WeiIRol"};
constexpr FormFrame kFrame{
    .name = "fmIRol", .previous = "fmAncBol", .next = "fmTapICol", .sheets = kSheets, .tables = kTables};
const FormModule& RolledIModule() { return FrameModule<kFrame>(); }
// clang-format on
// ---- end of the example ----

// Each control as name, kind, caption and locked state, frames flattened.
std::vector<std::string> Controls(const std::vector<host::ControlDesign>& controls) {
    std::vector<std::string> out;
    for (const host::ControlDesign& c : controls) {
        out.push_back(c.name + " " + std::to_string(static_cast<int>(c.kind)) + " " + c.caption + " " +
                      (c.locked ? "locked" : ""));
        for (std::string& inner : Controls(c.children)) out.push_back(std::move(inner));
    }
    return out;
}

TEST(FrameExample, BuildsTheRealRolledIForm) {
    const FormModule& example = RolledIModule();
    const FormModule& real = ModuleOf("fmIRol");
    const host::FormDesign exampleDesign = example.design();
    const host::FormDesign realDesign = real.design();
    EXPECT_EQ(exampleDesign.caption, realDesign.caption);
    EXPECT_EQ(exampleDesign.width, realDesign.width);
    EXPECT_EQ(exampleDesign.height, realDesign.height);
    EXPECT_EQ(Controls(exampleDesign.controls), Controls(realDesign.controls));

    ASSERT_EQ(example.rowHandlers.size(), real.rowHandlers.size());
    for (size_t i = 0; i < real.rowHandlers.size(); ++i) {
        EXPECT_EQ(example.rowHandlers[i].column, real.rowHandlers[i].column);
        EXPECT_EQ(example.rowHandlers[i].event, real.rowHandlers[i].event);
        EXPECT_EQ(example.rowHandlers[i].thunk, real.rowHandlers[i].thunk);
    }
    ASSERT_EQ(example.blocks.size(), 1u);
    ASSERT_EQ(real.blocks.size(), 1u);
    EXPECT_EQ(example.blocks[0].stems, real.blocks[0].stems);
    EXPECT_EQ(example.blocks[0].saveName, real.blocks[0].saveName);
    EXPECT_EQ(example.blocks[0].kind, real.blocks[0].kind);
    EXPECT_EQ(example.entries.size(), real.entries.size());
}

// The lines between the markers of this file against the example's lines in
// frame.h, without the comment leader: the comment says what is compiled here.
std::vector<std::string> ExampleLines(const std::string& path, std::string_view first, std::string_view last) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find(first) != std::string::npos) inside = true;
        if (inside) lines.push_back(line.starts_with("//   ") ? line.substr(5) : line);
        if (inside && line.find(last) != std::string::npos) break;
    }
    return lines;
}

TEST(FrameExample, IsTheExampleWrittenInTheHeader) {
    const std::vector<std::string> compiled =
        ExampleLines(KALVO_FRAME_EXAMPLE_TEST, "constexpr EntryThunk kRecalc", "const FormModule& RolledIModule()");
    EXPECT_EQ(compiled.size(), 12u);
    EXPECT_EQ(ExampleLines(KALVO_FRAME_HEADER, "constexpr EntryThunk kRecalc", "const FormModule& RolledIModule()"),
              compiled);
}

}  // namespace
}  // namespace kalvo::testing
