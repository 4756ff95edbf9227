/*
 * Holds the fixed catalogue names for each rolled section family and fills fmSecPro's combo boxes
 * with them. Each of the seven kLists entries ties a box to its FormData cell, its catalogue
 * sheets and its name array, and some families share one array. FillCountryLists walks kLists in
 * order and clears each box before adding its names. CatalogueNameLists hands the same table to
 * other readers.
 */
#include "catalogue/catalogue_names.h"

#include <array>

#include "base/entry_args.h"
#include "base/form_registry.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "host/application.h"
#include "host/forms.h"
#include "runtime/error.h"

namespace kalvo {

namespace {

using Names = std::string_view;

// I-sections and channels offer the same names; so do the three hollow sections.
constexpr std::array<Names, 19> kIAndChannel{
    "American",      "Australian",   "Brazilian",      "British",
    "Canadian",      "Chinese",      "Dutch",          "European",
    "French",        "German",       "Indian",         "Japanese",
    "Jindal",        "Mexican",      "Russian (GOST)", "Russian (STO ASChM)",
    "South African", "South Korean", "Spanish",
};
// Tees are offered in only five catalogues, fewer than any other family.
constexpr std::array<Names, 5> kTee{"Brazilian", "British", "Chinese", "Indian", "Japanese"};
constexpr std::array<Names, 17> kAngle{
    "American", "Australian",     "Brazilian",     "British",      "Canadian", "Chinese",
    "Dutch",    "European",       "French",        "German",       "Indian",   "Japanese",
    "Mexican",  "Russian (GOST)", "South African", "South Korean", "Spanish",
};
// The hollow families differ from kIAndChannel in several entries, so they keep their own array,
// shared by SHS, RHS and CHS.
constexpr std::array<Names, 19> kHollow{
    "American",      "APL Apollo Tubes", "Brazilian", "British",        "Canadian",   "Chinese", "Dutch",
    "European",      "French",           "German",    "Indian",         "Japanese",   "Mexican", "Russian (GOST)",
    "South African", "South Korean",     "Spanish",   "TATA Structura", "Venezuelan",
};

constexpr std::array<Names, 1> kSheetsI{"WeiIRol"};
constexpr std::array<Names, 1> kSheetsT{"WeiTee"};
// Angles read from two sheets, equal and unequal legs. Every other family has one.
constexpr std::array<Names, 2> kSheetsL{"WeiEquAngHR", "WeiUneAngHR"};
constexpr std::array<Names, 1> kSheetsC{"WeiChaHR"};
constexpr std::array<Names, 1> kSheetsSHS{"WeiSHS"};
constexpr std::array<Names, 1> kSheetsRHS{"WeiRHS"};
constexpr std::array<Names, 1> kSheetsCHS{"WeiCHS"};

// The order is the fill order, and the FormData cells run B1 to B7 along it.
constexpr std::array<CatalogueNameList, 7> kLists{{
    {"cmbCouNamISec", "B1", kSheetsI, kIAndChannel},
    {"cmbCouNamTSec", "B2", kSheetsT, kTee},
    {"cmbCouNamLSec", "B3", kSheetsL, kAngle},
    {"cmbCouNamCSec", "B4", kSheetsC, kIAndChannel},
    {"cmbCouNamSHS", "B5", kSheetsSHS, kHollow},
    {"cmbCouNamRHS", "B6", kSheetsRHS, kHollow},
    {"cmbCouNamCHS", "B7", kSheetsCHS, kHollow},
}};

host::Control& ListOn(host::Form* form, std::string_view list) {
    // When fmSecPro is not loaded, every box access raises errObjectNotSet inside the caller's
    // rt::Step, so no box is filled.
    if (form == nullptr) throw rt::Error(rt::errObjectNotSet);
    return form->Controls(list);
}

}  // namespace

std::span<const CatalogueNameList> CatalogueNameLists() { return kLists; }

void FillCountryLists(Library& lib, std::string formName) {
    LeaveScreenUpdatingOff(lib);
    // Only fmSecPro carries these boxes, so any other name returns before a form is looked up.
    if (formName != "fmSecPro") return;
    host::Form* form = nullptr;
    rt::Step([&] { form = FindLoadedForm(lib, formName); });
    for (const CatalogueNameList& list : kLists) {
        // Each box is cleared first, so calling this again replaces the names instead of repeating
        // them.
        rt::Step([&] { ListOn(form, list.list).Clear(); });
        for (std::string_view name : list.names) {
            rt::Step([&] { ListOn(form, list.list).AddItem(std::string(name)); });
        }
    }
}

void RegisterCatalogueNameEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&FillCountryLists>("FillCountryLists"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
