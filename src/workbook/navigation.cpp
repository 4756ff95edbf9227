/*
 * Lists the 26 input forms with their titles in one fixed table. It uses that table to fill each
 * loaded form's cmbLis navigation list and to map titles and captions back to form names. Two
 * index constants cut the table: lists are served from the second row, and caption searches start
 * at the third. Each list change runs in its own rt::Step, and ListOf raises an object-not-set
 * error when no form was found.
 */
#include "workbook/navigation.h"

#include <array>
#include <vector>

#include "base/entry_args.h"
#include "base/form_registry.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "host/application.h"
#include "host/forms.h"
#include "runtime/error.h"
#include "runtime/worksheet.h"

namespace kalvo {

namespace {

constexpr std::array<FormTitle, 26> kForms{{
    {"fmProInf", "Project Information"},
    {"fmSecPro", "Section Profile"},
    {"fmBasPla", "Baseplate"},
    {"fmAncBol", "Anchor Bolt"},
    {"fmIRol", "I-Section (Rolled)"},
    {"fmTapICol", "I-Column (Tapered)"},
    {"fmTapIBea", "I-Beam (Tapered)"},
    {"fmTRol", "T-Rolled"},
    {"fmAngHR", "L-Rolled (HR)"},
    {"fmAngCF", "L-Rolled (CF)"},
    {"fmCRol", "Channel (Rolled)"},
    {"fmTubSec", "Tube Section"},
    {"fmCirSec", "Circular Section"},
    {"fmHanRai", "Handrail"},
    {"fmCagLad", "Caged Ladder"},
    {"fmStaCas", "Staircase"},
    {"fmCon", "Connection"},
    {"fmPur", "Purlin"},
    {"fmGir", "Girt"},
    {"fmEavStr", "Eave Strut"},
    {"fmSagRod", "Sag Rod"},
    {"fmTriAndFla", "Trim & Flashing"},
    {"fmShe", "Sheeting"},
    {"fmDecShe", "Deck Sheet"},
    {"fmGra", "Grating"},
    {"fmChePla", "Chequered Plate"},
}};

// Rows of the table each procedure covers (0-based): the list is served
// from fmSecPro on, the caption search runs over the member forms.
constexpr size_t kFirstListed = 1;
constexpr size_t kFirstMember = 2;

host::Control& ListOf(host::Form* form) {
    // A form not found is reported as an object-not-set error instead of being dereferenced.
    if (form == nullptr) throw rt::Error(rt::errObjectNotSet);
    return form->Controls("cmbLis");
}

}  // namespace

std::span<const FormTitle> FormTitles() { return kForms; }

std::string_view TitleOf(std::string_view formName) {
    for (const FormTitle& f : kForms) {
        if (f.name == formName) return f.title;
    }
    return {};
}

void FillNavigationListFor(Library& lib, std::string formName) {
    LeaveScreenUpdatingOff(lib);
    // fmProInf and names not in the table fall through and change nothing.
    for (size_t i = kFirstListed; i < kForms.size(); ++i) {
        if (kForms[i].name == formName) {
            rt::Step([&] { FillNavigationList(lib, formName); });
            return;
        }
    }
}

void FillNavigationList(Library& lib, std::string formName) {
    LeaveScreenUpdatingOff(lib);
    host::Form* form = nullptr;
    rt::Step([&] { form = FindLoadedForm(lib, formName); });
    // For a name not in the table this is empty; no title in the table is empty, so every title is
    // listed.
    const std::string_view ownTitle = TitleOf(formName);
    rt::Step([&] { ListOf(form).Clear(); });
    for (const FormTitle& f : kForms) {
        // Each title is added in its own step, so a listed form ends up with the 25 other titles.
        if (f.title != ownTitle) rt::Step([&] { ListOf(form).AddItem(std::string(f.title)); });
    }
}

void RefreshNavigationLists(Library& lib) {
    LeaveScreenUpdatingOff(lib);
    std::vector<host::Form*> forms;
    rt::Step([&] {
        host::UserForms& loaded = lib.LoadedForms();
        // The loaded forms are collected before any list is touched.
        for (int32_t i = 0; i < loaded.Count(); ++i) forms.push_back(&loaded.Item(i));
    });
    for (host::Form* form : forms) {
        rt::Step([&] {
            rt::Array skip(1, 2);
            skip.At(1) = "fmProInf";
            skip.At(2) = "fmSecPro";
            // A name Match finds in the two-element array ends this form's step, so fmProInf and
            // fmSecPro keep their lists; a name it does not find comes back as an error value.
            if (!rt::wsf::Match(form->Name(), rt::Variant(std::move(skip))).IsError()) return;
            host::Control& list = ListOf(form);
            list.Clear();
            // Unlike FillNavigationList, this lists the form's own title too, all 26.
            for (const FormTitle& f : kForms) list.AddItem(std::string(f.title));
        });
    }
}

void FormNameFromTitle(Library& lib, std::string title, std::string& formName) {
    LeaveScreenUpdatingOff(lib);
    for (const FormTitle& f : kForms) {
        if (f.title == title) {
            formName = f.name;
            return;
        }
    }
}

std::string FormNameFromCaption(Library& lib, std::string caption) {
    for (size_t i = kFirstMember; i < kForms.size(); ++i) {
        // Each candidate is loaded, its caption read and unloaded again before the next, so at
        // most one throwaway instance exists at a time and the first match ends the search.
        host::Form& instance = lib.LoadedForms().Add(kForms[i].name);
        const bool match = instance.Caption() == caption;
        UnloadFormIfLoaded(lib, &instance);
        if (match) return std::string(kForms[i].name);
    }
    return {};
}

void RegisterNavigationEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&FillNavigationListFor>("FillNavigationListFor"),
        StandardProcedure<&FillNavigationList>("FillNavigationList"),
        StandardProcedure<&RefreshNavigationLists>("RefreshNavigationLists"),
        StandardProcedure<&FormNameFromTitle>("FormNameFromTitle"),
        StandardFunction<&FormNameFromCaption>("FormNameFromCaption"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
