// The tip pages of the assembly forms' "I need help" buttons: each page a
// table of lines, each line its text and the line breaks that follow it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;

struct HelpLine {
    const char* text;
    int32_t breaks;  // CR LF pairs after the line; 0 ends the page
};

using HelpPage = std::span<const HelpLine>;

struct HelpBook {
    std::span<const HelpPage> pages;
};

extern const HelpBook kHandrailHelp;
extern const HelpBook kCagedLadderHelp;
extern const HelpBook kStaircaseHelp;

// A page as the message box shows it.
std::string HelpPageText(const HelpPage& page);

// Every page of the book in order, one information box after the other;
// no answer ends the series and a page that fails to show is passed over.
// Screen updating off (left off).
void OnNeedHelpClick(Library& lib, host::Form& form, const HelpBook* book);

}  // namespace kalvo
