#include "support/row_stand_ins.h"

#include <string>

namespace kalvo::testing {

namespace {

namespace d = embedded;
using host::ControlKind;

constexpr ControlKind kTxt = ControlKind::TextBox;
constexpr ControlKind kCmb = ControlKind::ComboBox;

void Append(std::vector<d::ControlDesign>& to, std::vector<d::ControlDesign> more) {
    for (d::ControlDesign& c : more) to.push_back(std::move(c));
}

// A table whose fields are all text boxes but the named combo boxes.
std::vector<d::ControlDesign> Rows(std::string_view stem, std::initializer_list<const char*> fields, int32_t rows,
                                   std::initializer_list<const char*> combos) {
    std::vector<d::TableField> columns;
    for (const char* field : fields) {
        bool combo = false;
        for (const char* c : combos) combo = combo || std::string_view(c) == field;
        columns.push_back({combo ? kCmb : kTxt, field});
    }
    return d::Table(stem, columns, rows);
}

std::vector<d::ControlDesign> Boxes(std::initializer_list<const char*> names) {
    std::vector<d::ControlDesign> boxes;
    for (const char* name : names) {
        const std::string_view n(name);
        if (n.starts_with("cmb")) {
            boxes.push_back(d::ComboBox(name));
        } else if (n.starts_with("chk")) {
            boxes.push_back(d::CheckBox(name));
        } else {
            boxes.push_back(d::TextBox(name));
        }
    }
    return boxes;
}

std::vector<d::ControlDesign> ProjectInformation() {
    std::vector<d::ControlDesign> c = Boxes({"chkSki", "txtCliNam", "txtProNum", "txtDocNum", "txtProTit",
                                             "txtStrNam", "txtStrTyp", "txtStrMem", "txtLocGri", "txtMemDes"});
    for (const char* n : {"1", "2", "3"}) {
        const std::string k(n);
        c.push_back(d::CheckBox("chkYesNo" + k));
        for (const char* f : {"txtRevNum", "txtPreBy", "txtPreDat", "txtCheBy", "txtCheDat"}) {
            c.push_back(d::TextBox(f + k));
        }
    }
    return c;
}

}  // namespace

std::vector<d::ControlDesign> RowStandInControls(std::string_view f) {
    std::vector<d::ControlDesign> c;
    const auto plates = [&](const char* stem, int32_t rows) {
        Append(c, Rows(stem, {"Sha", "Thi", "Wid", "Len", "Dia", "Are", "Num", "Ext", "Wei", "SST", "Rem"}, rows,
                       {"Sha", "SST"}));
    };
    const auto bolts = [&](const char* stem, int32_t rows) {
        Append(c, Rows(stem, {"Dia", "UniWei", "Num", "Wei", "SST", "Rem"}, rows, {"Dia", "SST"}));
    };
    const auto sheets = [&](const char* stem, const char* key) {
        Append(c, Rows(stem, {key, "UniWei", "Len", "Wid", "Are", "Num", "Ext", "Wei", "SST", "Rem"},
                       std::string_view(stem) == "Gra" || std::string_view(stem) == "ChePla" ? 15 : 10, {key, "SST"}));
    };
    if (f == "fmBasPla") plates("BasPla", 15);
    if (f == "fmAncBol") bolts("AncBol", 10);
    if (f == "fmCon") plates("ConPla", 30), bolts("ConBol", 30);
    if (f == "fmGra") sheets("Gra", "Siz");
    if (f == "fmChePla") sheets("ChePla", "Thi");
    if (f == "fmProInf") c = ProjectInformation();
    return c;
}

const std::vector<std::string_view>& RowStandInForms() {
    static const std::vector<std::string_view> kForms = {"fmProInf", "fmBasPla", "fmAncBol", "fmCon", "fmGra",
                                                         "fmChePla"};
    return kForms;
}

}  // namespace kalvo::testing
