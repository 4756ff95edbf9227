/*
 * Holds the tip pages for the handrail, caged-ladder and staircase forms as static tables of
 * lines, and shows a book of them in sequence. Each HelpLine pairs a text with the number of CR LF
 * pairs after it. HelpPageText joins one page's lines into a single string, and OnNeedHelpClick
 * sets up the message constants once, then puts each page of the book into s.varMsg and shows it
 * as an information box. The three HelpBook objects are the only links between the pages and the
 * forms; each wraps one array of page spans.
 */
#include "forms/assemblies/help_pages.h"

#include "base/library.h"
#include "base/messages.h"
#include "base/screen_updating.h"
#include "runtime/error.h"
#include "weights/weight_support.h"

namespace kalvo {

namespace {

// Adjacent string literals join at compile time, so the page label lands inside the brackets of
// one heading literal; the leading spaces push the heading toward the middle of the box.
#define KALVO_TIPS_HEADING(page) "                       TIPS FOR THIS SHEET [" page "] "

// A heading with 3 breaks leaves two blank lines under it; elsewhere 2 ends a paragraph with a
// blank line and 1 starts the next sentence on its own line.
constexpr HelpLine kLadder1[] = {
    {KALVO_TIPS_HEADING("1 OF 3"), 3},
    {"This input module facilitates the systematic calculation of steel tonnage for caged ladders "
     "deployed across a wide range of industrial facilities, including petrochemical complexes, refineries, and "
     "general-purpose process structures.",
     1},
    {"The weight of a caged ladder is derived by aggregating the weights of its constituent components.", 1},
    {"These include stringers/stiles, hoop bars, vertical bars, rungs, connection plates, and fasteners (e.g., "
     "bolts).",
     2},
    {"The section selection database for stringers/stiles currently accommodates flat bars, channels, and angles.", 1},
    {"The software provides flexibility to specify different bar sizes for end hoops and intermediate hoops, "
     "allowing alignment with project requirements.",
     2},
    {"To preserve an uncluttered user interface, some secondary input parameters are embedded within the software.", 1},
    {"These values reflect widely accepted industry norms and are illustrated via reference diagrams adjacent to "
     "the input table.",
     0},
};
// Second ladder page; the last line's 0 leaves no trailing line break before the box's own
// buttons.
constexpr HelpLine kLadder2[] = {
    {KALVO_TIPS_HEADING("2 OF 3"), 3},
    {"Users may select the number of vertical bars from among three predefined configurations-5, 7, or "
     "9-depending on safety requirements and design criteria.",
     2},
    {"Two geometric variants of hoops are available. Selection of a hoop shape automatically activates the "
     "associated input fields while disabling those unrelated to the selected configuration.",
     2},
    {"For each ladder height entered, the software calculates the corresponding material quantities and outputs "
     "the estimated tonnage against corresponding ladder height.",
     2},
    {"Ladders are assumed to have a standard front-exit configuration. For non-standard cases, such as side-exit "
     "ladders, users are advised to utilize the 'Extra' column to manually adjust for variations in material "
     "quantity.",
     1},
    {"This may include deductions for shortened vertical bars or additions for extra rungs.", 0},
};
// The first body line's 3 breaks leave two blank lines before the note paragraph.
constexpr HelpLine kLadder3[] = {
    {KALVO_TIPS_HEADING("3 OF 3"), 3},
    {"The 'Extra' input accepts both positive and negative values, enabling fine-tuning of the computed tonnage "
     "to reflect project-specific deviations with reasonable accuracy.",
     3},
    {"Note: The input fields located within the frames adjacent to the figures/diagrams represent parameters "
     "common to all caged ladders included in the Bill of Quantities (BOQ).",
     1},
    {"In contrast, the fields within the tabular section correspond to parameters that may vary across individual "
     "ladder entries.",
     1},
    {"It is recommended that users begin by entering the global parameters near the diagrams before proceeding to "
     "populate the variable entries in the table.",
     0},
};

// Handrail page one, five paragraphs under the heading; its final 0 ends the page text.
constexpr HelpLine kHandrail1[] = {
    {KALVO_TIPS_HEADING("1 OF 2"), 3},
    {"This input sheet is designed to streamline the calculation of steel handrailing weight for a wide range of "
     "project types.",
     1},
    {"The total handrail tonnage is determined by summing the weights of all individual components, including (but "
     "not limited to): handrails, knee rails, vertical posts, toe plates, base plates, splice plates, fixing bolts, "
     "and anchor systems required for securing base plates to RCC structures, where applicable.",
     2},
    {"Currently, the selection database for both handrails/kneerails and vertical posts supports only circular "
     "hollow sections (pipes).",
     2},
    {"The software allows flexibility to define different pipe sizes for horizontal and vertical members, "
     "accommodating specific project needs.",
     2},
    {"To maintain a clean, user-friendly interface, certain secondary parameters are preset in the software based "
     "on standard engineering practices and illustrated in the reference images below.",
     0},
};
// The 'Extra' line ends with 3 breaks, so the note that follows is set off by two blank lines.
constexpr HelpLine kHandrail2[] = {
    {KALVO_TIPS_HEADING("2 OF 2"), 3},
    {"Users can select from seven base plate configurations for the post bases via the 'Base Type' dropdown list "
     "available within the input table.",
     2},
    {"Handrailing for a platform can be entered as either: A continuous perimeter, or Individual lengths for each "
     "side of the platform.",
     2},
    {"The software will generate a segment-wise breakdown of handrail quantities, with corresponding output for "
     "each entry under the 'Length' column.",
     2},
    {"Where handrail openings for access gates are required, users may make appropriate adjustments using the "
     "'Extra' fields in the table.",
     1},
    {"Please note that the 'Extra' fields accept both positive and negative values, allowing users to account for "
     "additions or deductions to the computed tonnage as needed.",
     3},
    {"Note: Fields near the figures/diagrams define parameters common to all handrails in the BOQ, while those in "
     "the table apply to individual entries.",
     1},
    {"Users are advised to complete the common fields first before proceeding to the table.", 0},
};

// First staircase page; the A, B and C instructions are each on a line of their own.
constexpr HelpLine kStair1[] = {
    {KALVO_TIPS_HEADING("1 OF 3"), 3},
    {"This module enables precise tonnage estimation for steel staircases used across diverse sectors such as "
     "petrochemical plants, refineries, process structures, and multi-storey buildings.",
     1},
    {"The total weight is calculated by summing the weights of stringers, mid-landings, treads, connecting angles, "
     "and fasteners (like bolts) for each flight.",
     2},
    {"The stringer section database includes channels, I-sections, as well as rectangular and square tubes, while "
     "the flight bracing options cover equal angles, unequal angles, and T-sections.",
     2},
    {"Use the dropdowns in the input table to select an ID for both the 'Staircase' and the associated 'Flight'.", 1},
    {"Enter the dimensions 'A', 'B', and 'C' for the chosen flight in the corresponding row.", 1},
    {"For the first ascending flight, set 'A' to zero. For a flight ending at floor level, set 'C' to zero "
     "(assuming floor landing weight is considered separately).",
     0},
};
constexpr HelpLine kStair2[] = {
    {KALVO_TIPS_HEADING("2 OF 3"), 3},
    {"Dimension 'H' represents the vertical difference between landing/mid-landing levels, as illustrated in the "
     "isometric view.",
     1},
    {"Specify the number of identical flights under 'Qty'. For floor type, enter '1' if the treads/landings use "
     "grating, and '2' for chequered plate.",
     1},
    {"Mixed flooring types or varying sizes of grating/chequered plate are not permitted within the same flight.", 2},
    {"To maintain a clean and user-friendly interface, certain secondary input parameters are pre-configured "
     "within the software based on widely accepted industry standards.",
     1},
    {"These are illustrated through reference diagrams positioned below the input table.", 2},
    {"The 'Extra' field allows both positive and negative values to fine-tune the calculated tonnage, "
     "accommodating project-specific variations with reasonable accuracy.",
     1},
    {"The 'Default' button becomes functional only after the 'Rolled' and 'Profile' fields are populated.", 0},
};
// This heading has only 2 breaks because the "Notes:" line, with 2 of its own, follows it.
constexpr HelpLine kStair3[] = {
    {KALVO_TIPS_HEADING("3 OF 3"), 2},
    {"Notes:", 2},
    {"1. The input fields within the framed section (below the input table) define parameters common to all "
     "staircases included in the Bill of Quantities (BOQ).",
     1},
    {"In contrast, the tabular section captures parameters that may differ between flights. Users are advised to "
     "input the common parameters first, followed by the flight-specific entries.",
     2},
    {"2. Multiple staircases can be processed in a single run, provided they share identical common parameters.", 1},
    {"For example, staircases with the same width, tread, nosing, stringer size, and bracing can be handled "
     "together even if their floor types differ.",
     0},
};

#undef KALVO_TIPS_HEADING

// Pages in showing order; the span sizes fix how many boxes each button opens: two for handrails,
// three for the others.
constexpr HelpPage kHandrailPages[] = {kHandrail1, kHandrail2};
constexpr HelpPage kLadderPages[] = {kLadder1, kLadder2, kLadder3};
constexpr HelpPage kStairPages[] = {kStair1, kStair2, kStair3};

}  // namespace

// Namespace-scope objects that reference the page arrays above, so the books refer to static
// storage.
const HelpBook kHandrailHelp{kHandrailPages};
const HelpBook kCagedLadderHelp{kLadderPages};
const HelpBook kStaircaseHelp{kStairPages};

// Example: lines {"A", 2} and {"B", 0} give "A\r\n\r\nB"; a zero or negative break count adds
// nothing.
std::string HelpPageText(const HelpPage& page) {
    std::string text;
    for (const HelpLine& line : page) {
        text += line.text;
        for (int32_t i = 0; i < line.breaks; ++i) text += "\r\n";
    }
    return text;
}

void OnNeedHelpClick(Library& lib, host::Form& /*form*/, const HelpBook* book) {
    ProgramState& s = lib.state;
    // Screen updating is switched off here and not switched back on.
    LeaveScreenUpdatingOff(lib);
    // The message constants used below, such as s.varMsgInfo, are set up before the first box is
    // shown.
    rt::Step([&] { InitMessageConstants(lib); });
    for (const HelpPage& page : book->pages) {
        // Each page is its own step, so the loop moves on to the next page after each one.
        rt::Step([&] {
            // s.varMsg is overwritten for each page and keeps the last page's text afterwards.
            s.varMsg = HelpPageText(page);
            ShowMessageClear(lib, s.varMsg, s.varMsgInfo, s.intCheckFailed);
        });
    }
}

}  // namespace kalvo
