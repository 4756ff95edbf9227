/*
 * Replaces a section a Default row wrote with the matching section from the catalogue chosen for
 * its type. Dimensions reduces a designation to its numbers, SameSection compares them, and
 * MatchingSection scans one profile's sections on the type's sheet. TakeSectionFromChosenCatalogue
 * tries the shown profile first, then every listed one. It writes the profile, refills the section
 * list, then writes the section and its unit weight, in that order.
 */
#include "forms/assemblies/chosen_section.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "base/form_registry.h"
#include "base/library.h"
#include "catalogue/catalogue_cells.h"
#include "catalogue/lookup.h"
#include "host/forms.h"
#include "host/worksheet.h"
#include "runtime/convert.h"
#include "weights/weight_support.h"

namespace kalvo {

namespace {

// The numbers a designation is written with: "60 x 60 x 6", "60x60x6.0"
// and "L60X60X6" all give 60, 60, 6.
std::vector<double> Dimensions(const std::string& designation) {
    std::vector<double> numbers;
    const char* p = designation.data();
    const char* end = p + designation.size();
    // "L60X60X6": 'L' fails and is skipped, "60" is read and the pointer jumps past it, each 'X'
    // is skipped, giving 60, 60, 6.
    while (p != end) {
        double number = 0.0;
        const auto [next, ec] = std::from_chars(p, end, number);
        // The digit test skips a leading sign or point, so "L-60" yields 60. "6.0" still reads as
        // 6, matching "6".
        if (ec == std::errc() && std::isdigit(static_cast<unsigned char>(*p))) {
            numbers.push_back(number);
            p = next;
        } else {
            ++p;
        }
    }
    return numbers;
}

bool SameSection(const std::string& candidate, const std::string& wanted) {
    // Exact text matches even when it has no numbers.
    if (candidate == wanted) return true;
    const std::vector<double> dimensions = Dimensions(wanted);
    // A wanted designation without numbers matches only by exact text.
    return !dimensions.empty() && Dimensions(candidate) == dimensions;
}

// The first section with the dimensions of `wanted` under the profile, if any.
std::optional<std::string> MatchingSection(host::Worksheet& sheet, const std::string& profile,
                                           const std::string& wanted) {
    // A profile the sheet does not hold yields nothing.
    const std::optional<std::vector<rt::Variant>> sections = ProfileSections(sheet, profile);
    if (!sections) return std::nullopt;
    for (const rt::Variant& cell : *sections) {
        // Cells with no text are passed over.
        const std::optional<std::string> text = CatalogueCellText(cell);
        if (text && SameSection(*text, wanted)) return text;
    }
    return std::nullopt;
}

}  // namespace

void TakeSectionFromChosenCatalogue(Library& lib, host::Form& form, const SectionBoxes& boxes) {
    host::Control& profileBox = form.Controls(boxes.family->profileBox);
    host::Control& sectionBox = form.Controls(boxes.sectionBox);
    const std::string wanted = rt::CStr(sectionBox.Value());
    const SectionType* type = FamilyType(*boxes.family, form.Controls(boxes.family->typeBox).Text());
    host::Worksheet* sheet = type == nullptr ? nullptr : ProgramSheet(lib, type->sheet);
    // An unknown type, a missing sheet or an empty section returns before any box is touched.
    if (sheet == nullptr || wanted.empty()) return;
    std::vector<std::string> profiles;
    const std::string own = rt::CStr(profileBox.Value());
    // The shown profile goes first only when the list offers it; it is tried again in list order.
    if (ComboListContains(lib, profileBox, own)) profiles.push_back(own);
    for (int32_t i = 0; i < profileBox.ListCount(); ++i) profiles.push_back(rt::CStr(profileBox.List(i)));
    std::string profile;
    std::optional<std::string> section;
    // Stops at the first match, leaving `profile` as the profile it came from.
    for (size_t i = 0; i < profiles.size() && !section; ++i) {
        profile = profiles[i];
        section = MatchingSection(*sheet, profile, wanted);
    }
    // The list first: a refill may blank the section it does not keep.
    profileBox.SetValue(section ? profile : std::string());
    boxes.refillSections(lib, form);
    sectionBox.SetValue(section.value_or(std::string()));
    double unitWeight = 0.0;
    // With no match, unitWeight stays 0.0 and no lookup runs.
    if (section) LookupRolledUnitWeight(lib, CatalogueChoice(lib, type->choiceRow), *section, type->sheet, unitWeight);
    WriteNumberOrBlank(form.Controls(boxes.unitWeightBox), unitWeight);
}

}  // namespace kalvo
