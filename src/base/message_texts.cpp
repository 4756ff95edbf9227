/*
 * Builds the user-facing texts that need a name, a number or a paragraph layout by joining fixed
 * wording with the arguments. The texts that never change are constants in the header. Every
 * paragraph break is made by Lines, so one empty line between paragraphs is Lines(2). Each
 * function returns a new std::string and keeps no state, so they can be called in any order.
 */
#include "base/message_texts.h"

#include <iterator>

namespace kalvo::texts {

namespace {

// Line break for message box text, carriage return then line feed. Every break in these texts is
// built from it.
constexpr std::string_view kCrLf = "\r\n";

// Returns count line breaks. A count of 0 or below gives an empty string, because the loop never
// runs. Lines(2) ends a paragraph and leaves one blank line after it.
std::string Lines(int count) {
    std::string breaks;
    for (int i = 0; i < count; ++i) breaks += kCrLf;
    return breaks;
}

}  // namespace

std::string BoundToAnotherWorkbook(std::string_view ownerName) {
    // The name is quoted once and used twice, so both mentions read the same. For example, Book1
    // appears as 'Book1' in both places.
    const std::string owner = "'" + std::string(ownerName) + "'";
    return "Kalvo is already open in the workbook " + owner + ". To use Kalvo in this workbook, close " + owner +
           ", then close this workbook and open it again.";
}

std::string FormNameNotRecognized(std::string_view formName) {
    return "Form name '" + std::string(formName) + "' not recognized.";
}

// The range uses an en dash (U+2013). For example, lastSst 4 and row "3" give "(1–4) for member in
// Row-3".
std::string SelectSst(int lastSst, std::string_view row) {
    return "Select a value for SST (1\u2013" + std::to_string(lastSst) + ") for member in Row-" + std::string(row);
}

std::string StringerFieldNeeded(std::string_view field) {
    return "The '" + std::string(field) + "' field under Stringer must be filled in to enable the 'Default' option.";
}

// The heading is padded with 28 leading spaces and followed by three breaks. Every later paragraph
// is separated by two breaks, and there is no break after the final note.
std::string ProjectInformationTips() {
    return std::string(28, ' ') + "TIPS FOR THIS SHEET" + Lines(3) +
           "Enter project details including the client's name, project title, structural element details, and "
           "information for up to three revisions." +
           Lines(2) +
           "The information entered here will be printed in the project data table on every output sheet, "
           "beneath the design calculations." +
           Lines(2) +
           "If you do not wish to print the output sheets or prefer to enter the project information later, "
           "select the 'Skip' checkbox and proceed." +
           Lines(2) +
           "The 'Retrieve Data Backup . . .' button restores complete Kalvo input data from a previously saved "
           "external backup file. Use this option preferably before entering new data, as retrieval replaces "
           "the current input data." +
           Lines(2) +
           "After confirming the warning, select the required backup file from its saved location. The retrieved "
           "data will become available as you navigate through the input forms." +
           Lines(2) +
           "Note: With the 'Skip' checkbox unchecked, at least one field must be filled in to proceed to the "
           "next sheet.";
}

std::string SectionProfileTips() {
    // The heading has 34 leading spaces and three breaks. The paragraphs come from the array
    // below, so adding a paragraph means adding one element.
    std::string text = std::string(34, ' ') + "-: KALVO :- ";
    text += Lines(3);
    const std::string_view paragraphs[] = {
        "This input page enables users to choose the section database for seven rolled section "
        "profiles: I-profile, T-profile, Angle, Channel, SHS, RHS, and CHS, as displayed.",
        "The listbox adjacent to each section profile name provides a selection of countries "
        "or manufacturers whose industry standards define the material properties and design specifications "
        "for the respective profile.",
        "The steel section database includes "
        "profiles from various countries such as America, Australia, Britain, Europe, India, Russia, and more.",
        "Users must choose a country/ manufacturer for each profile, even "
        "if it is not intended for use, in order to proceed to the next input sheet.",
        "By selecting the checkbox 'BOQ split-up by my categories', users can customize the BOQ "
        "categorization using up to 30 different categories \u2014 for example, creating a floor-wise BOQ for a "
        "multi-storied building.",
    };
    // The i > 0 test puts breaks only between paragraphs. The text therefore ends with the last
    // paragraph and has no trailing break.
    for (size_t i = 0; i < std::size(paragraphs); ++i) {
        if (i > 0) text += Lines(2);
        text += paragraphs[i];
    }
    return text;
}

std::string BackupRetrievalWarning() {
    return "Retrieving saved input data will replace all current Kalvo input data." + Lines(2) +
           "The current data cannot be recovered after replacement unless it has already been saved separately." +
           Lines(2) + "Do you want to continue?";
}

// The number is written in decimal by std::to_string, and a negative number keeps its minus sign.
std::string ErrorNumbered(int number, std::string_view description) {
    return "Error " + std::to_string(number) + ": " + std::string(description);
}

// Either text may be empty; the two breaks are inserted anyway.
std::string TwoParagraphs(std::string_view first, std::string_view second) {
    return std::string(first) + Lines(2) + std::string(second);
}

// The classification is inserted as given, so the caller supplies any article, as
// StructureTotalTooLarge does with "the structure".
std::string TotalTooLarge(std::string_view classification) {
    return "The total weight of " + std::string(classification) + " is too large to calculate.";
}

std::string StructureTotalTooLarge() { return TotalTooLarge("the structure"); }

// The path goes on its own line after a single break, unchanged.
std::string PdfCreated(std::string_view path) { return "PDF created successfully:" + Lines(1) + std::string(path); }

std::string PdfExportError(std::string_view description) { return "Error: " + std::string(description); }

}  // namespace kalvo::texts
