// Small services of the bill of quantities on its output sheets: the
// project information and the sheet numbers in their embedded controls, and
// numbers as fixed-decimal text. The output sheets are the program's own.
#pragma once

#include <cstdint>
#include <string>

#include "rowdata/project_values.h"
#include "runtime/variant.h"

namespace kalvo {

class Library;
class Registry;

// The project's fields into the embedded controls of "Out_Sheet" & n, in
// the order: client, project number, document, title, structure name, type,
// member, location grid, member designation, then per revision row 1..3:
// in use, revision (as typed), prepared by, date prepared, checked by, date
// checked. The texts of a revision row not in use are written blank.
void WriteProjectInfoToOutputSheet(
    Library& lib, int16_t& n, std::string& txtCliNam, std::string& txtProNum, std::string& txtDocNum,
    std::string& txtProTit, std::string& txtStrNam, std::string& txtStrTyp, std::string& txtStrMem,
    std::string& txtLocGri, std::string& txtMemDes, bool& chkYesNo1, std::string& txtRevNum1, std::string& txtPreBy1,
    std::string& txtPreDat1, std::string& txtCheBy1, std::string& txtCheDat1, bool& chkYesNo2, std::string& txtRevNum2,
    std::string& txtPreBy2, std::string& txtPreDat2, std::string& txtCheBy2, std::string& txtCheDat2,
    bool& chkYesNo3, std::string& txtRevNum3, std::string& txtPreBy3, std::string& txtPreDat3, std::string& txtCheBy3,
    std::string& txtCheDat3);
// The same from one set of project values.
void WriteProjectValues(Library& lib, int16_t n, ProjectValues values);
// txtSheNum / txtTotSheNum of the numbered output sheets; blnSplitUp from
// the split-up switch.
void NumberOutputSheets(Library& lib);
// The host's Fixed with thousands separators; Empty when it fails.
rt::Variant FormatFixed(Library& lib, double value, double& decimals);

void RegisterOutputSheetEntries(Registry& registry);

}  // namespace kalvo
