#include "store/store_test_forms.h"

#include <array>

#include "base/library.h"
#include "forms/form_module.h"
#include "host/forms.h"
#include "runtime/convert.h"

namespace kalvo::testing {

namespace e = embedded;
using host::ControlKind;

namespace {

const std::vector<e::TableField> kAncBolFields = {
    {ControlKind::ComboBox, "Dia"}, {ControlKind::TextBox, "UniWei"}, {ControlKind::TextBox, "Num"},
    {ControlKind::TextBox, "Wei"},  {ControlKind::ComboBox, "SST"},   {ControlKind::TextBox, "Rem"},
};
const std::vector<e::TableField> kIRolFields = {
    {ControlKind::ComboBox, "Pro"},
    {ControlKind::ComboBox, "Sec"},
    {ControlKind::TextBox, "Len"},
    {ControlKind::TextBox, "Wei"},
};
const std::vector<e::TableField> kIColFields = {{ControlKind::TextBox, "Len"}};
const std::vector<e::TableField> kCagLadFields = {{ControlKind::TextBox, "Hei"}, {ControlKind::ComboBox, "SST"}};
const std::vector<e::TableField> kStaCasFields = {
    {ControlKind::ComboBox, "GraSiz"}, {ControlKind::ComboBox, "CheThi"}, {ControlKind::TextBox, "Wei"}};
const std::vector<e::TableField> kChePlaFields = {
    {ControlKind::ComboBox, "Thi"}, {ControlKind::TextBox, "UniWei"}, {ControlKind::TextBox, "Len"},
    {ControlKind::TextBox, "Wid"},  {ControlKind::TextBox, "Are"},    {ControlKind::TextBox, "Num"},
    {ControlKind::TextBox, "Ext"},  {ControlKind::TextBox, "Wei"},    {ControlKind::ComboBox, "SST"},
    {ControlKind::TextBox, "Rem"},
};

std::string Text(Library& lib, const char* form, const char* control) {
    host::Form* held = lib.state.forms.Held(form);
    if (held == nullptr) return "?";
    return rt::CStr(held->Controls(control).Value());
}

void RecordProfile(Library& lib, std::string& formName) {
    FillerLog().push_back("profile " + formName + " pro1=" + Text(lib, "fmIRol", "cmbIRolPro1"));
}
void RecordSection(Library&, std::string&, int16_t& row) { FillerLog().push_back("section " + std::to_string(row)); }
void RecordStringerType(Library& lib, std::string&) {
    FillerLog().push_back("type=" + Text(lib, "fmCagLad", "cmbStringerProTyp") +
                          " next=" + Text(lib, "fmCagLad", "cmbStringerPro"));
}
void RecordStringerProfile(Library& lib, std::string&) {
    FillerLog().push_back("profile=" + Text(lib, "fmCagLad", "cmbStringerPro"));
}

// The missing control has no handler, so every handler of the real form still has its control.
constexpr std::string_view kMissingAncBolControl = "txtAncBolRem7";

void EraseControl(std::vector<e::ControlDesign>& controls, std::string_view name) {
    std::erase_if(controls, [&](const e::ControlDesign& c) { return c.name == name; });
    for (e::ControlDesign& c : controls) EraseControl(c.children, name);
}

const FormModule* RealModule(std::string_view name) {
    for (const FormModule* module : AllForms()) {
        if (module->name == name) return module;
    }
    return nullptr;
}

e::FormDesign AncBolDesign() {
    e::FormDesign d = RealModule("fmAncBol")->design();
    EraseControl(d.controls, kMissingAncBolControl);
    return d;
}

StoreBlock Block(std::string_view form, std::string_view save, std::string_view load, BlockKind kind, TableIndex table,
                 std::vector<std::string> stems) {
    StoreBlock block = TableBlock(form, save, load, table, std::move(stems));
    block.kind = kind;
    return block;
}

}  // namespace

std::vector<std::string>& FillerLog() {
    static std::vector<std::string> log;
    return log;
}

void RegisterStoreTestDesigns(e::FormsRuntime& forms) {
    // The real forms, so their handlers have their controls.
    for (const FormModule* module : AllForms()) forms.RegisterDesign(module->design());
    forms.RegisterDesign(AncBolDesign());
    // fmIRol gains a second table, for a form with a rolled and a generic block.
    e::FormDesign irol = RealModule("fmIRol")->design();
    irol.Add(e::Table("ICol", kIColFields, 15));
    forms.RegisterDesign(std::move(irol));
}

std::span<const StoreBlock> AnchorBoltTestBlocks() {
    static const std::array<StoreBlock, 1> blocks{
        TableBlock("fmAncBol", "KalvoTestSaveAncBol", "KalvoTestLoadAncBol", lngIdxAncBol,
                   RowStems("AncBol", kAncBolFields)),
    };
    return blocks;
}

std::span<const StoreBlock> RolledTestBlocks() {
    static const std::array<StoreBlock, 2> blocks = [] {
        StoreBlock rolled = Block("fmIRol", "KalvoTestSaveIRol", "KalvoTestLoadIRol", BlockKind::Rolled, lngIdxIRol,
                                  RowStems("IRol", kIRolFields));
        rolled.profileFiller = &RecordProfile;
        rolled.sectionFiller = &RecordSection;
        return std::array<StoreBlock, 2>{rolled, TableBlock("fmIRol", "KalvoTestSaveICol", "KalvoTestLoadICol",
                                                            lngIdxICol, RowStems("ICol", kIColFields))};
    }();
    return blocks;
}

std::span<const StoreBlock> CagedLadderTestBlocks() {
    static const std::array<StoreBlock, 1> blocks = [] {
        StoreBlock block = Block("fmCagLad", "KalvoTestSaveCagLad", "KalvoTestLoadCagLad", BlockKind::Assembly,
                                 lngIdxCagLad, RowStems("CagLad", kCagLadFields));
        block.common = {"optCagLadVerNum5",  "optCagLadVerNum7", "optCagLadVerNum9",
                        "cmbStringerProTyp", "cmbStringerPro",   "txtCagLadBasHei"};
        block.hooks = {{"cmbStringerProTyp", &RecordStringerType, false},
                       {"cmbStringerPro", &RecordStringerProfile, true}};
        return std::array<StoreBlock, 1>{block};
    }();
    return blocks;
}

std::span<const StoreBlock> StaircaseTestBlocks() {
    static const std::array<StoreBlock, 1> blocks = [] {
        StoreBlock block = Block("fmStaCas", "KalvoTestSaveStaCas", "KalvoTestLoadStaCas", BlockKind::Staircase,
                                 lngIdxStaCas, RowStems("StaCas", kStaCasFields));
        block.common = {"cmbStringerProTyp", "txtStaCasFlaPlaWid"};
        block.stateStems = {"cmbStaCasGraSiz", "cmbStaCasCheThi"};
        return std::array<StoreBlock, 1>{block};
    }();
    return blocks;
}

std::span<const StoreBlock> ChequeredPlateTestBlocks() {
    static const std::array<StoreBlock, 1> blocks = [] {
        StoreBlock block = TableBlock("fmChePla", "KalvoTestSaveChePla", "KalvoTestLoadChePla", lngIdxChePla,
                                      RowStems("ChePla", kChePlaFields));
        block.pdfCell = true;
        return std::array<StoreBlock, 1>{block};
    }();
    return blocks;
}

}  // namespace kalvo::testing
