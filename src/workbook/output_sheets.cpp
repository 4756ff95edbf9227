/*
 * Writes onto the program's own output sheets, named "Out_Sheet" followed by a number, through the
 * controls embedded in them. WriteControl looks a sheet up by name in this workbook and sets one
 * control, each write in its own rt::Step. The project information writer gathers all its
 * control-value pairs first and then writes them in list order. NumberOutputSheets also records
 * the split-up switch in the program state, and FormatFixed wraps the host's Fixed worksheet
 * function.
 */
#include "workbook/output_sheets.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/entry_args.h"
#include "base/library.h"
#include "base/screen_updating.h"
#include "host/application.h"
#include "host/workbook.h"
#include "runtime/convert.h"
#include "runtime/error.h"
#include "runtime/worksheet.h"
#include "store/split_up_switch.h"

namespace kalvo {

namespace {

host::Worksheet& OwnSheet(Library& lib, const std::string& name) { return lib.ThisWorkbook().Worksheets().Item(name); }

// For example, 2 gives "Out_Sheet2".
std::string OutputSheetName(int32_t n) { return "Out_Sheet" + std::to_string(n); }

// One embedded control written: a text box's Text for a String, else Value.
void WriteControl(Library& lib, const std::string& sheet, const char* control, const rt::Variant& value) {
    rt::Step([&] {
        host::OleObject& object = OwnSheet(lib, sheet).OLEObjects(control);
        // String Variants go to the Text property and every other kind to Value, so the tick-box
        // bools are written as values.
        if (value.IsString()) object.SetText(value.AsString());
        else object.SetValue(value);
    });
}

// Both arguments become String Variants, so they land in Text.
void WriteNumbers(Library& lib, int32_t sheet, const char* number, const char* total) {
    WriteControl(lib, OutputSheetName(sheet), "txtSheNum", number);
    WriteControl(lib, OutputSheetName(sheet), "txtTotSheNum", total);
}

}  // namespace

void WriteProjectInfoToOutputSheet(Library& lib, int16_t& n, std::string& txtCliNam, std::string& txtProNum,
                                   std::string& txtDocNum, std::string& txtProTit, std::string& txtStrNam,
                                   std::string& txtStrTyp, std::string& txtStrMem, std::string& txtLocGri,
                                   std::string& txtMemDes, bool& chkYesNo1, std::string& txtRevNum1,
                                   std::string& txtPreBy1, std::string& txtPreDat1, std::string& txtCheBy1,
                                   std::string& txtCheDat1, bool& chkYesNo2, std::string& txtRevNum2,
                                   std::string& txtPreBy2, std::string& txtPreDat2, std::string& txtCheBy2,
                                   std::string& txtCheDat2, bool& chkYesNo3, std::string& txtRevNum3,
                                   std::string& txtPreBy3, std::string& txtPreDat3, std::string& txtCheBy3,
                                   std::string& txtCheDat3) {
    LeaveScreenUpdatingOff(lib);
    const std::string sheet = OutputSheetName(n);
    // The nine project fields, each keyed by the name of its control.
    std::vector<std::pair<std::string, rt::Variant>> writes{
        {"txtCliNam", txtCliNam}, {"txtProNum", txtProNum}, {"txtDocNum", txtDocNum},
        {"txtProTit", txtProTit}, {"txtStrNam", txtStrNam}, {"txtStrTyp", txtStrTyp},
        {"txtStrMem", txtStrMem}, {"txtLocGri", txtLocGri}, {"txtMemDes", txtMemDes},
    };
    // Points at the caller's strings, which outlive this call's writes.
    struct Revision {
        bool used;
        std::array<const std::string*, 5> texts;  // revision, prepared by and on, checked by and on
    };
    const Revision revisions[] = {
        {chkYesNo1, {&txtRevNum1, &txtPreBy1, &txtPreDat1, &txtCheBy1, &txtCheDat1}},
        {chkYesNo2, {&txtRevNum2, &txtPreBy2, &txtPreDat2, &txtCheBy2, &txtCheDat2}},
        {chkYesNo3, {&txtRevNum3, &txtPreBy3, &txtPreDat3, &txtCheBy3, &txtCheDat3}},
    };
    static constexpr std::array<const char*, 5> kRevisionBoxes{"txtRevNum", "txtPreBy", "txtPreDat", "txtCheBy",
                                                               "txtCheDat"};
    for (size_t row = 0; row < 3; ++row) {
        const Revision& revision = revisions[row];
        const std::string number = std::to_string(row + 1);
        // Row 1 gives "chkYesNo1", then "txtRevNum1" through "txtCheDat1"; the three rows add 18
        // writes to the 9 fields, 27 in all.
        writes.emplace_back("chkYesNo" + number, revision.used);
        // The texts as typed; a row not in use prints blank, whatever its
        // boxes held.
        for (size_t i = 0; i < kRevisionBoxes.size(); ++i)
            writes.emplace_back(kRevisionBoxes[i] + number, revision.used ? *revision.texts[i] : std::string());
    }
    for (const auto& [control, value] : writes) WriteControl(lib, sheet, control.c_str(), value);
}

void WriteProjectValues(Library& lib, int16_t n, ProjectValues v) {
    // v is a by-value copy, so the references passed on bind to the copy's members, and the local
    // n can bind to the int16_t& parameter.
    auto& [r1, r2, r3] = v.revisions;
    WriteProjectInfoToOutputSheet(lib, n, v.cliNam, v.proNum, v.docNum, v.proTit, v.strNam, v.strTyp, v.strMem,
                                  v.locGri, v.memDes, r1.yesNo, r1.revNum, r1.preBy, r1.preDat, r1.cheBy, r1.cheDat,
                                  r2.yesNo, r2.revNum, r2.preBy, r2.preDat, r2.cheBy, r2.cheDat, r3.yesNo, r3.revNum,
                                  r3.preBy, r3.preDat, r3.cheBy, r3.cheDat);
}

void NumberOutputSheets(Library& lib) {
    LeaveScreenUpdatingOff(lib);
    lib.state.blnSplitUp = SplitUpSwitch(lib);
    if (lib.state.blnSplitUp) {
        // With the split-up the total is 2, so sheet 1 reads 1 of 2 and sheet 2 reads 2 of 2;
        // without it only sheet 1 is numbered, 1 of 1.
        WriteNumbers(lib, 1, "1", "2");
        WriteNumbers(lib, 2, "2", "2");
    } else {
        WriteNumbers(lib, 1, "1", "1");
    }
}

rt::Variant FormatFixed(Library&, double value, double& decimals) {
    rt::Variant result;
    // When the step fails, result stays default-constructed.
    rt::Step([&] { result = rt::wsf::Fixed(value, decimals); });
    return result;
}

void RegisterOutputSheetEntries(Registry& registry) {
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&WriteProjectInfoToOutputSheet>("WriteProjectInfoToOutputSheet"),
        StandardProcedure<&NumberOutputSheets>("NumberOutputSheets"),
        StandardFunction<&FormatFixed>("FormatFixed"),
    };
    registry.Add(kEntries);
}

}  // namespace kalvo
