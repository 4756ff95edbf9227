/*
 * Builds the form designs the catalogue tests load. Each form made by Design gets the go-to combo
 * box cmbLis, then control tables that e::Table lays out from a stem, a field list and a row
 * count. RolledFields and ItemFields supply the common field lists. Three assembly forms come from
 * their modules' own designs. The trim form joins eight three-row tables into a single part.
 */
#include "catalogue/catalogue_forms.h"

#include <string>
#include <utility>

#include "forms/assemblies/assemblies.h"

namespace kalvo::testing {
namespace {

using host::ControlKind;
namespace e = embedded;

constexpr ControlKind kCmb = ControlKind::ComboBox;
constexpr ControlKind kTxt = ControlKind::TextBox;

// A rolled table: profile, section, unit weight, [type,] length, number,
// [extra,] weight, SST, remark.
std::vector<e::TableField> RolledFields(bool type, bool extra) {
    // Fields follow the table's column order. RolledFields(true, false) gives Pro, Sec, UniWei,
    // Typ, Len, Num, Wei, SST, Rem. RolledFields(false, true) leaves out Typ and puts Ext after
    // Num.
    std::vector<e::TableField> fields = {{kCmb, "Pro"}, {kCmb, "Sec"}, {kTxt, "UniWei"}};
    if (type) fields.push_back({kCmb, "Typ"});
    fields.insert(fields.end(), {{kTxt, "Len"}, {kTxt, "Num"}});
    if (extra) fields.push_back({kTxt, "Ext"});
    fields.insert(fields.end(), {{kTxt, "Wei"}, {kCmb, "SST"}, {kTxt, "Rem"}});
    return fields;
}

// An item table: its list, SST and weight.
std::vector<e::TableField> ItemFields(const std::string& list) {
    // The list field comes first: ItemFields("Thi") gives Thi, SST, Wei.
    return {{kCmb, list}, {kCmb, "SST"}, {kTxt, "Wei"}};
}

e::FormDesign Design(std::string name, std::vector<std::vector<e::ControlDesign>> parts) {
    e::FormDesign design{name, name, 600, 400, {}};
    // cmbLis is added before any table, so it precedes them in the design.
    design.Add(e::ComboBox("cmbLis"));
    for (std::vector<e::ControlDesign>& part : parts) design.Add(std::move(part));
    return design;
}

}  // namespace

std::vector<e::FormDesign> CatalogueFormDesigns() {
    // An immediately called lambda appends the eight trim stems' tables, in order, into one
    // control list, which Design then adds as a single part.
    const auto trims = [] {
        std::vector<e::ControlDesign> all;
        for (const char* stem : {"TriEavGut", "TriValGut", "TriEavTri", "TriRakTri", "TriRidCap", "TriPeaPan",
                                 "TriMasTri", "TriDow"}) {
            auto table = e::Table(stem, ItemFields("Typ"), 3);
            all.insert(all.end(), table.begin(), table.end());
        }
        return all;
    }();
    // fmCRol, fmCirSec, fmAngCF, fmCon, fmPur, fmGir and fmBasPla have tables whose field lists
    // are written out here instead of coming from the two helpers.
    return {
        Design("fmIRol", {e::Table("IRol", RolledFields(false, true), 30)}),
        Design("fmTRol", {e::Table("Tee", RolledFields(false, false), 15)}),
        Design("fmAngHR", {e::Table("AngEquAngHR", RolledFields(true, false), 15),
                           e::Table("AngUneAngHR", RolledFields(true, false), 10)}),
        Design("fmCRol", {e::Table("CSecChaHR", RolledFields(true, false), 10),
                          e::Table("CSecChaCF", {{kCmb, "Sec"}, {kCmb, "Typ"}, {kCmb, "SST"}, {kTxt, "Wei"}}, 5)}),
        Design("fmTubSec", {e::Table("TubSecSHS", RolledFields(false, false), 15),
                            e::Table("TubSecRHS", RolledFields(false, false), 15)}),
        Design("fmCirSec", {e::Table("CirSecRod", {{kCmb, "SST"}, {kTxt, "Wei"}}, 5),
                            e::Table("CirSecCHS", RolledFields(false, false), 15)}),
        // The assembly forms as they are written.
        HandrailModule().design(),
        CagedLadderModule().design(),
        StaircaseModule().design(),
        Design("fmAncBol", {e::Table("AncBol", ItemFields("Dia"), 10)}),
        Design("fmAngCF", {e::Table("AngEquAngCF", {{kCmb, "Sec"}, {kCmb, "Typ"}, {kCmb, "SST"}, {kTxt, "Wei"}}, 10)}),
        Design("fmCon", {e::Table("ConPla", {{kCmb, "Sha"}, {kCmb, "SST"}, {kTxt, "Wei"}}, 30),
                         e::Table("ConBol", ItemFields("Dia"), 30)}),
        Design("fmPur", {e::Table("Pur", {{kCmb, "Sec"}, {kCmb, "Mod"}, {kCmb, "SST"}, {kTxt, "Wei"}}, 10)}),
        Design("fmGir", {e::Table("Gir", {{kCmb, "Sec"}, {kCmb, "Mod"}, {kCmb, "SST"}, {kTxt, "Wei"}}, 10)}),
        Design("fmEavStr", {e::Table("EavStr", ItemFields("Sec"), 10)}),
        Design("fmSagRod", {e::Table("SagRod", ItemFields("LinPerBay"), 10)}),
        Design("fmTriAndFla", {trims}),
        Design("fmShe", {e::Table("SheRoo", ItemFields("Thi"), 10), e::Table("SheSid", ItemFields("Thi"), 10)}),
        Design("fmDecShe", {e::Table("DecShe", ItemFields("Thi"), 10)}),
        Design("fmGra", {e::Table("Gra", ItemFields("Siz"), 15)}),
        Design("fmChePla", {e::Table("ChePla", ItemFields("Thi"), 15)}),
        Design("fmBasPla", {e::Table("BasPla", {{kCmb, "Sha"}, {kCmb, "SST"}, {kTxt, "Wei"}}, 15)}),
    };
}

}  // namespace kalvo::testing
