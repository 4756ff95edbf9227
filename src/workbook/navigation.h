// The 26 input forms in navigation order with their titles, the navigation
// list cmbLis, and the look-ups from a title or a caption to a form name.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kalvo {

class Library;
class Registry;

struct FormTitle {
    std::string_view name;   // "fmTriAndFla"
    std::string_view title;  // "Trim & Flashing"; the caption of the member forms
};

// The 26 forms in navigation order (the order of the Next buttons).
std::span<const FormTitle> FormTitles();
// The title of a form name (exact), "" for any other name.
std::string_view TitleOf(std::string_view formName);

// cmbLis of the loaded form, for the 25 forms fmSecPro .. fmChePla.
void FillNavigationListFor(Library& lib, std::string formName);
// cmbLis of the loaded form: every title but its own.
void FillNavigationList(Library& lib, std::string formName);
// cmbLis of every loaded form but fmProInf and fmSecPro: all 26 titles.
void RefreshNavigationLists(Library& lib);
// formName becomes the name of the form with that title; unchanged when no
// title equals it.
void FormNameFromTitle(Library& lib, std::string title, std::string& formName);
// The member form whose caption equals caption, "" when none does; tries
// throwaway instances of fmBasPla .. fmChePla, each unloaded again.
std::string FormNameFromCaption(Library& lib, std::string caption);

void RegisterNavigationEntries(Registry& registry);

}  // namespace kalvo
