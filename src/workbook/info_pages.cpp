/*
 * Holds the text of seven information pages as headings, bulleted paragraphs and optional tips,
 * and renders each page into one message string. Pages builds the table once, on its first call,
 * as a function-local static. Render lays a page out with CR LF breaks, and InformationPages
 * renders every page in table order. The rendered strings are not cached, so each call builds them
 * anew.
 */
#include "workbook/info_pages.h"

#include <array>
#include <string_view>

namespace kalvo {

namespace {

// Every line break is a carriage return and line feed pair.
constexpr std::string_view kBreak = "\r\n";
// Put directly before each paragraph's text; the texts begin with a space, so one space follows
// the bullet.
constexpr std::string_view kBullet = "\u2022";
// Number of spaces before the heading.
constexpr size_t kHeadingIndent = 29;

// A paragraph, and the line it goes on with (without a bullet), if any.
struct Paragraph {
    // The paragraph's first line, after the bullet.
    std::string_view text;
    // A second line without a bullet; when empty, no extra line is rendered.
    std::string_view more = {};
};

struct Page {
    std::string_view heading;
    std::vector<Paragraph> paragraphs;
    // Printed three breaks after the last paragraph; empty means no tip, as on every page but the
    // second user guide page.
    std::string_view tip = {};
};

// The seven pages in display order: three user guide pages, then four on the product. The count is
// fixed by the array type, so adding a page means changing both the type here and the count in the
// header's description.
const std::array<Page, 7>& Pages() {
    static const std::array<Page, 7> kPages{{
        {"-: USER GUIDE [1 OF 3] :-",
         {
             {" This template runs on program code: enable macros to use it."},
             {" Yellow fields take your inputs; green fields show the calculated results."},
             {" Green fields are read-only. Move between the yellow fields; the green ones follow your inputs."},
             {" The \"Previous\" and \"Next\" buttons move between the input sheets."},
             {" Any input sheet can also be reached by choosing it in the drop-down list at the top left and "
              "pressing \"Click here to go to\"."},
             {" The \"Default\" button fills every input with default values: a recommended start, for guidance "
              "only."},
             {" The \"Clear\" button empties the inputs of the sheet. To clear one row, empty its leftmost field or "
              "type \"0\" in it."},
         }},
        {"-: USER GUIDE [2 OF 3] :-",
         {
             {" \"Set these values as default\" makes the current inputs the default values of the sheet."},
             {" \"Restore factory settings\" fills the sheet with the values supplied with the application."},
             {" The \"Export output to PDF format\" tick box on the last form exports all output as one PDF file, "
              "stamped with date and time, in the application's folder."},
             {" Right clicks on the sheet tabs are disabled."},
             {" Where an \"I need help\" button is present, it gives guidance on the sheet."},
         },
         "Tip: the Tab key moves through the inputs in tab order and saves mouse clicks."},
        {"-: USER GUIDE [3 OF 3] :-",
         {
             {" \"Retrieve Data Backup . . .\" on the first form, \"Project Information\", restores the input data "
              "from a backup file you pick."},
             {" Use it before entering new data: it replaces the current inputs, and a warning comes before the "
              "file selection."},
             {" \"Save Data Backup . . .\" on the last form saves all input data to a folder and file you pick."},
             {" Keep separate backups per user, project or job and retrieve them later, also to carry your data "
              "into a fresh copy of the application."},
             {" Save a backup after completing or largely updating the inputs."},
         }},
        {"-: KALVO [1 OF 4] :-",
         {
             {" The application computes the steel quantities of structural steel components:",
              "34 individual members and 3 fabricated assemblies (handrails, caged ladders, staircases)."},
             {" Rolled and built-up profiles for columns and beams, hot-rolled and cold-formed sections."},
             {" The built-in database holds the rolled section profiles of most countries."},
             {" Sections of both the heavy (oil and gas) and the light (PEB) steel industry are covered."},
             {" The input sheets are arranged for easy use and later reference."},
         }},
        {"-: KALVO [2 OF 4] :-",
         {
             {" Weights come from the unit weights of the built-in tables, or from first principles with a steel "
              "density of 7850 kg/cu.m."},
             {" The built-in tables open through the \"Open Section Database\" button.",
              "They hold the country or manufacturer names, the section names and their unit weights."},
             {" You may edit the tables: add or remove sections, change unit weights, reorder them."},
             {" The \"Extra\" column takes a percentage for items not entered, such as stiffeners, seat angles, "
              "cleats, clips or shims."},
         }},
        {"-: KALVO [3 OF 4] :-",
         {
             {" Base and connection plates offer the \"Shape\" values \"R\" (rectangular or square), \"C\" "
              "(circular) and \"O\" (any other).",
              "A chosen shape enables its inputs and disables the others."},
             {" The bill of quantities is organised by member or assembly classification, up to 37 of them."},
             {" Beyond the 37 types it can be split into up to 30 categories of your own,",
              "for example floor by floor in multi-storey structures."},
         }},
        {"-: KALVO [4 OF 4] :-",
         {
             {" For a split-up of your own, pick a category number in the \"Structure Sub-Type\" (SST) list of each "
              "row; the list is available only when the tick box on the \"Section Profile\" sheet is on."},
             {" Once all inputs are complete, the \"Finish\" button at the lower right of the last form, "
              "\"Chequered Plate\", generates up to three output sheets."},
             {" Your inputs are kept in this workbook from one session to the next. To carry them into a fresh "
              "copy of the application, save them with \"Save Data Backup . . .\" and retrieve that file there."},
         }},
    }};
    return kPages;
}

std::string Render(const Page& page) {
    // The heading starts after 29 spaces and ends with one space; the three breaks leave two empty
    // lines before the first paragraph.
    std::string text(kHeadingIndent, ' ');
    text += page.heading;
    text += ' ';
    for (int i = 0; i < 3; ++i) text += kBreak;
    bool first = true;
    for (const Paragraph& p : page.paragraphs) {
        // Two breaks before every paragraph but the first leave one empty line between paragraphs
        // and none before the first.
        if (!first) (text += kBreak) += kBreak;
        first = false;
        (text += kBullet) += p.text;
        // The continuation takes a single break, so a paragraph " A" with more "B" followed by "
        // C" renders as bullet " A", break, "B", two breaks, bullet " C".
        if (!p.more.empty()) (text += kBreak) += p.more;
    }
    if (!page.tip.empty()) {
        // Three breaks leave two empty lines between the last paragraph and the tip.
        for (int i = 0; i < 3; ++i) text += kBreak;
        text += page.tip;
    }
    return text;
}

}  // namespace

// One string per page, in the order of Pages.
std::vector<std::string> InformationPages() {
    std::vector<std::string> pages;
    for (const Page& page : Pages()) pages.push_back(Render(page));
    return pages;
}

}  // namespace kalvo
