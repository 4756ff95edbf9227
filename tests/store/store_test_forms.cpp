#include "store/store_test_forms.h"

#include <array>

#include "entry/library.h"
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
    {ControlKind::ComboBox, "Pro"}, {ControlKind::ComboBox, "Sec"}, {ControlKind::TextBox, "Len"},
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

std::vector<e::ControlDesign> AncBolControls() {
    std::vector<e::ControlDesign> controls = e::Table("AncBol", kAncBolFields, 10);
    std::erase_if(controls, [](const e::ControlDesign& c) { return c.name == "txtAncBolNum7"; });
    return controls;
}

e::FormDesign Design(std::string name, std::vector<e::ControlDesign> controls) {
    e::FormDesign d;
    d.className = std::move(name);
    d.caption = d.className;
    d.Add(std::move(controls));
    return d;
}

StoreBlock Block(std::string_view form, std::string_view save, std::string_view load, BlockKind kind,
                 TableIndex table, std::vector<std::string> stems) {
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
    // The forms written so far, so their handlers have their controls.
    for (const FormModule* module : AllForms()) forms.RegisterDesign(module->design());
    forms.RegisterDesign(Design("fmAncBol", AncBolControls()));
    // fmIRol's real controls when its form file exists (its handlers run on them).
    const FormModule* real = nullptr;
    for (const FormModule* module : AllForms()) {
        if (module->name == "fmIRol") real = module;
    }
    e::FormDesign irol = real != nullptr ? real->design() : Design("fmIRol", e::Table("IRol", kIRolFields, 30));
    irol.Add(e::Table("ICol", kIColFields, 15));
    forms.RegisterDesign(std::move(irol));
    // The assembly forms' real designs (registered above) hold every control
    // their test blocks name; a stand-in would leave their handlers unbound.
    const auto written = [](std::string_view name) {
        for (const FormModule* module : AllForms()) {
            if (module->name == name) return true;
        }
        return false;
    };
    if (!written("fmCagLad")) {
    e::FormDesign cagLad = Design("fmCagLad", {e::OptionButton("optCagLadVerNum5", "5", "Ver"),
                                               e::OptionButton("optCagLadVerNum7", "7", "Ver"),
                                               e::OptionButton("optCagLadVerNum9", "9", "Ver"),
                                               e::ComboBox("cmbStringerProTyp", {"CHANNEL"}),
                                               e::ComboBox("cmbStringerPro"), e::TextBox("txtCagLadBasHei")});
    cagLad.Add(e::Table("CagLad", kCagLadFields, 15));
    forms.RegisterDesign(std::move(cagLad));
    }
    if (!written("fmStaCas")) {
    e::FormDesign staCas = Design("fmStaCas", {e::ComboBox("cmbStringerProTyp"), e::TextBox("TxtStaCasFlaPlaWid")});
    staCas.Add(e::Table("StaCas", kStaCasFields, 20));
    forms.RegisterDesign(std::move(staCas));
    }
    e::FormDesign chePla = Design("fmChePla", e::Table("ChePla", kChePlaFields, 15));
    chePla.Add(e::CheckBox("chkPdf"));
    forms.RegisterDesign(std::move(chePla));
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
        StoreBlock rolled =
            Block("fmIRol", "KalvoTestSaveIRol", "KalvoTestLoadIRol", BlockKind::Rolled, lngIdxIRol,
                  RowStems("IRol", kIRolFields));
        rolled.profileFiller = &RecordProfile;
        rolled.sectionFiller = &RecordSection;
        return std::array<StoreBlock, 2>{
            rolled, TableBlock("fmIRol", "KalvoTestSaveICol", "KalvoTestLoadICol", lngIdxICol,
                               RowStems("ICol", kIColFields))};
    }();
    return blocks;
}

std::span<const StoreBlock> CagedLadderTestBlocks() {
    static const std::array<StoreBlock, 1> blocks = [] {
        StoreBlock block = Block("fmCagLad", "KalvoTestSaveCagLad", "KalvoTestLoadCagLad", BlockKind::Assembly,
                                 lngIdxCagLad, RowStems("CagLad", kCagLadFields));
        block.common = {"optCagLadVerNum5", "optCagLadVerNum7", "optCagLadVerNum9",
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
