#include "rowdata/readers.h"

#include "rowdata/row_reader.h"

namespace kalvo {

namespace {

constexpr ReaderField kHandrailCommonInputsFields[] = {
    S("cmbHanRaiPro"),          S("cmbHanRaiHSec"),         DBlank("txtHanRaiHUniWei"), S("cmbHanRaiPSec"),
    DBlank("txtHanRaiPUniWei"), DBlank("txtHanRaiHei"),     DBlank("txtHanRaiVerSid"),  DBlank("txtHanRaiTPWid"),
    DBlank("txtHanRaiTPThi"),   DBlank("txtHanRaiEndDisL"), DBlank("txtHanRaiEndDisL"), DBlank("txtHanRaiMidDis"),
    DBlank("txtHanRaiCleGap"),
};
constexpr ReaderField kCagedLadderCommonInputsFields[] = {
    DBlank("txtCagLadEndHooWid"),   DBlank("txtCagLadEndHooThi"),  DBlank("txtCagLadVerWid"),
    DBlank("txtCagLadVerThi"),      BValue("optCagLadVerNum5"),    BValue("optCagLadVerNum7"),
    BValue("optCagLadVerNum9"),     DBlank("txtCagLadInnHooWid"),  DBlank("txtCagLadInnHooThi"),
    DBlank("txtCagLadHooSpa"),      DBlank("txtCagLadEndHooWid1"), DBlank("txtCagLadEndHooThi1"),
    DBlank("txtCagLadRunDia"),      DBlank("txtCagLadRunSpa"),     BValue("optStrBar"),
    DBlank("txtCagLadStrBarWid"),   DBlank("txtCagLadStrBarThi"),  BValue("optStrRol"),
    S("cmbStringerProTyp"),         S("cmbStringerPro"),           S("cmbStringerSec"),
    DBlank("txtStringerSecUniWei"), DBlank("txtCagLadBasHei"),     BValue("optCagLadHooTypCon"),
    BValue("optCagLadHooTypPar"),   DBlank("txtCagLadHooConRad"),  DBlank("txtCagLadHooConRun"),
    DBlank("txtCagLadHooParRad"),   DBlank("txtCagLadHooParRun"),
};
constexpr ReaderField kStaircaseCommonInputsFields[] = {
    SValue("cmbStringerProTyp"),    SValue("cmbStringerPro"),  SValue("cmbStringerSec"),
    DBlank("txtStringerSecUniWei"), BValue("optBraYes"),       BValue("optBraNo"),
    SValue("cmbBracingProTyp"),     SValue("cmbBracingPro"),   SValue("cmbBracingSec"),
    DBlank("txtBracingSecUniWei"),  DBlank("txtStaCasWidOve"), DBlank("txtStaCasWidFli"),
    DBlank("txtStaCasTreWid"),      DBlank("txtStaCasTreNsg"), DBlank("TxtStaCasFlaPlaWid"),
    DBlank("TxtStaCasFlaPlaThi"),
};
constexpr ReaderField kProjectInformationFields[] = {
    BValue("chkSki"), S("txtCliNam"),  S("txtProNum"), S("txtDocNum"),     S("txtProTit"),      S("txtStrNam"),
    S("txtStrTyp"),   S("txtStrMem"),  S("txtLocGri"), SZemt("txtMemDes"), BValue("chkYesNo1"), S("txtRevNum1"),
    S("txtPreBy1"),   S("txtPreDat1"), S("txtCheBy1"), S("txtCheDat1"),    BValue("chkYesNo2"), S("txtRevNum2"),
    S("txtPreBy2"),   S("txtPreDat2"), S("txtCheBy2"), S("txtCheDat2"),    BValue("chkYesNo3"), S("txtRevNum3"),
    S("txtPreBy3"),   S("txtPreDat3"), S("txtCheBy3"), S("txtCheDat3"),
};

}  // namespace

void ReadRolledIRow(Library& lib, int16_t& row, std::string& iRolPro, std::string& iRolSec, double& iRolUniWei,
                    double& iRolLen, double& iRolNum, double& iRolExt, double& iRolWei, int16_t& iRolSST) {
    ReadTableRow(lib, lngIdxIRol, row,
                 {&iRolPro, &iRolSec, &iRolUniWei, &iRolLen, &iRolNum, &iRolExt, &iRolWei, &iRolSST});
}

void ReadTeeRow(Library& lib, int16_t& row, std::string& teePro, std::string& teeSec, double& teeUniWei, double& teeLen,
                double& teeNum, double& teeWei, int16_t& teeSST) {
    ReadTableRow(lib, lngIdxTee, row, {&teePro, &teeSec, &teeUniWei, &teeLen, &teeNum, &teeWei, &teeSST});
}

void ReadEqualAngleHrRow(Library& lib, int16_t& row, std::string& angEquAngHRPro, std::string& angEquAngHRSec,
                         double& angEquAngHRUniWei, std::string& angEquAngHRTyp, double& angEquAngHRLen,
                         double& angEquAngHRNum, double& angEquAngHRWei, int16_t& angEquAngHRSST) {
    ReadTableRow(lib, lngIdxAngEquAngHR, row,
                 {&angEquAngHRPro, &angEquAngHRSec, &angEquAngHRUniWei, &angEquAngHRTyp, &angEquAngHRLen,
                  &angEquAngHRNum, &angEquAngHRWei, &angEquAngHRSST});
}

void ReadUnequalAngleHrRow(Library& lib, int16_t& row, std::string& angUneAngHRPro, std::string& angUneAngHRSec,
                           double& angUneAngHRUniWei, std::string& angUneAngHRTyp, double& angUneAngHRLen,
                           double& angUneAngHRNum, double& angUneAngHRWei, int16_t& angUneAngHRSST) {
    ReadTableRow(lib, lngIdxAngUneAngHR, row,
                 {&angUneAngHRPro, &angUneAngHRSec, &angUneAngHRUniWei, &angUneAngHRTyp, &angUneAngHRLen,
                  &angUneAngHRNum, &angUneAngHRWei, &angUneAngHRSST});
}

void ReadEqualAngleCfRow(Library& lib, int16_t& row, std::string& angEquAngCFSec, double& angEquAngCFUniWei,
                         std::string& angEquAngCFTyp, double& angEquAngCFLen, double& angEquAngCFNum,
                         double& angEquAngCFWei, int16_t& angEquAngCFSST) {
    ReadTableRow(lib, lngIdxAngEquAngCF, row,
                 {&angEquAngCFSec, &angEquAngCFUniWei, &angEquAngCFTyp, &angEquAngCFLen, &angEquAngCFNum,
                  &angEquAngCFWei, &angEquAngCFSST});
}

void ReadChannelHrRow(Library& lib, int16_t& row, std::string& cSecChaHRPro, std::string& cSecChaHRSec,
                      double& cSecChaHRUniWei, std::string& cSecChaHRTyp, double& cSecChaHRLen, double& cSecChaHRNum,
                      double& cSecChaHRWei, int16_t& cSecChaHRSST) {
    ReadTableRow(lib, lngIdxCSecChaHR, row,
                 {&cSecChaHRPro, &cSecChaHRSec, &cSecChaHRUniWei, &cSecChaHRTyp, &cSecChaHRLen, &cSecChaHRNum,
                  &cSecChaHRWei, &cSecChaHRSST});
}

void ReadChannelCfRow(Library& lib, int16_t& row, std::string& cSecChaCFSec, double& cSecChaCFUniWei,
                      std::string& cSecChaCFTyp, double& cSecChaCFLen, double& cSecChaCFNum, double& cSecChaCFWei,
                      int16_t& cSecChaCFSST) {
    ReadTableRow(
        lib, lngIdxCSecChaCF, row,
        {&cSecChaCFSec, &cSecChaCFUniWei, &cSecChaCFTyp, &cSecChaCFLen, &cSecChaCFNum, &cSecChaCFWei, &cSecChaCFSST});
}

void ReadShsRow(Library& lib, int16_t& row, std::string& tubSecSHSPro, std::string& tubSecSHSSec,
                double& tubSecSHSUniWei, double& tubSecSHSLen, double& tubSecSHSNum, double& tubSecSHSWei,
                int16_t& tubSecSHSSST) {
    ReadTableRow(
        lib, lngIdxTubSecSHS, row,
        {&tubSecSHSPro, &tubSecSHSSec, &tubSecSHSUniWei, &tubSecSHSLen, &tubSecSHSNum, &tubSecSHSWei, &tubSecSHSSST});
}

void ReadRhsRow(Library& lib, int16_t& row, std::string& tubSecRHSPro, std::string& tubSecRHSSec,
                double& tubSecRHSUniWei, double& tubSecRHSLen, double& tubSecRHSNum, double& tubSecRHSWei,
                int16_t& tubSecRHSSST) {
    ReadTableRow(
        lib, lngIdxTubSecRHS, row,
        {&tubSecRHSPro, &tubSecRHSSec, &tubSecRHSUniWei, &tubSecRHSLen, &tubSecRHSNum, &tubSecRHSWei, &tubSecRHSSST});
}

void ReadCircularRodRow(Library& lib, int16_t& row, double& cirSecRodDia, double& cirSecRodLen, double& cirSecRodNum,
                        double& cirSecRodWei, int16_t& cirSecRodSST) {
    ReadTableRow(lib, lngIdxCirSecRod, row,
                 {&cirSecRodDia, &cirSecRodLen, &cirSecRodNum, &cirSecRodWei, &cirSecRodSST});
}

void ReadCircularHollowRow(Library& lib, int16_t& row, std::string& cirSecCHSPro, std::string& cirSecCHSSec,
                           double& cirSecCHSUniWei, double& cirSecCHSLen, double& cirSecCHSNum, double& cirSecCHSWei,
                           int16_t& cirSecCHSSST) {
    ReadTableRow(
        lib, lngIdxCirSecCHS, row,
        {&cirSecCHSPro, &cirSecCHSSec, &cirSecCHSUniWei, &cirSecCHSLen, &cirSecCHSNum, &cirSecCHSWei, &cirSecCHSSST});
}

void ReadBasePlateRow(Library& lib, int16_t& row, std::string& basPlaSha, double& basPlaThi, double& basPlaWid,
                      double& basPlaLen, double& basPlaDia, double& basPlaAre, double& basPlaNum, double& basPlaExt,
                      double& basPlaWei, int16_t& basPlaSST) {
    ReadTableRow(lib, lngIdxBasPla, row,
                 {&basPlaSha, &basPlaThi, &basPlaWid, &basPlaLen, &basPlaDia, &basPlaAre, &basPlaNum, &basPlaExt,
                  &basPlaWei, &basPlaSST});
}

void ReadAnchorBoltRow(Library& lib, int16_t& row, std::string& ancBolDia, double& ancBolUniWei, double& ancBolNum,
                       double& ancBolWei, int16_t& ancBolSST) {
    ReadTableRow(lib, lngIdxAncBol, row, {&ancBolDia, &ancBolUniWei, &ancBolNum, &ancBolWei, &ancBolSST});
}

void ReadConnectionPlateRow(Library& lib, int16_t& row, std::string& conPlaSha, double& conPlaThi, double& conPlaWid,
                            double& conPlaLen, double& conPlaDia, double& conPlaAre, double& conPlaNum,
                            double& conPlaExt, double& conPlaWei, int16_t& conPlaSST) {
    ReadTableRow(lib, lngIdxConPla, row,
                 {&conPlaSha, &conPlaThi, &conPlaWid, &conPlaLen, &conPlaDia, &conPlaAre, &conPlaNum, &conPlaExt,
                  &conPlaWei, &conPlaSST});
}

void ReadConnectionBoltRow(Library& lib, int16_t& row, std::string& conBolDia, double& conBolUniWei, double& conBolNum,
                           double& conBolWei, int16_t& conBolSST) {
    ReadTableRow(lib, lngIdxConBol, row, {&conBolDia, &conBolUniWei, &conBolNum, &conBolWei, &conBolSST});
}

void ReadGratingRow(Library& lib, int16_t& row, std::string& graSiz, double& graUniWei, double& graLen, double& graWid,
                    double& graAre, double& graNum, double& graExt, double& graWei, int16_t& graSST) {
    ReadTableRow(lib, lngIdxGra, row,
                 {&graSiz, &graUniWei, &graLen, &graWid, &graAre, &graNum, &graExt, &graWei, &graSST});
}

void ReadChequeredPlateRow(Library& lib, int16_t& row, std::string& chePlaThi, double& chePlaUniWei, double& chePlaLen,
                           double& chePlaWid, double& chePlaAre, double& chePlaNum, double& chePlaExt,
                           double& chePlaWei, int16_t& chePlaSST) {
    ReadTableRow(lib, lngIdxChePla, row,
                 {&chePlaThi, &chePlaUniWei, &chePlaLen, &chePlaWid, &chePlaAre, &chePlaNum, &chePlaExt, &chePlaWei,
                  &chePlaSST});
}

void ReadPurlinRow(Library& lib, int16_t& row, std::string& purSec, double& purUniWei, std::string& purMod,
                   double& purLen, double& purNum, double& purBay, double& purExt, double& purWei, int16_t& purSST) {
    ReadTableRow(lib, lngIdxPur, row,
                 {&purSec, &purUniWei, &purMod, &purLen, &purNum, &purBay, &purExt, &purWei, &purSST});
}

void ReadGirtRow(Library& lib, int16_t& row, std::string& girSec, double& girUniWei, std::string& girMod,
                 double& girLen, double& girNum, double& girBay, double& girExt, double& girWei, int16_t& girSST) {
    ReadTableRow(lib, lngIdxGir, row,
                 {&girSec, &girUniWei, &girMod, &girLen, &girNum, &girBay, &girExt, &girWei, &girSST});
}

void ReadEaveStrutRow(Library& lib, int16_t& row, std::string& eavStrSec, double& eavStrUniWei, double& eavStrLen,
                      double& eavStrNum, double& eavStrWei, int16_t& eavStrSST) {
    ReadTableRow(lib, lngIdxEavStr, row, {&eavStrSec, &eavStrUniWei, &eavStrLen, &eavStrNum, &eavStrWei, &eavStrSST});
}

void ReadSagRodRow(Library& lib, int16_t& row, double& sagRodDia, double& sagRodLen, double& sagRodLinPerBay,
                   double& sagRodBay, double& sagRodPerLin, double& sagRodWei, int16_t& sagRodSST) {
    ReadTableRow(lib, lngIdxSagRod, row,
                 {&sagRodDia, &sagRodLen, &sagRodLinPerBay, &sagRodBay, &sagRodPerLin, &sagRodWei, &sagRodSST});
}

void ReadEaveGutterRow(Library& lib, int16_t& row, std::string& triEavGutTyp, double& triEavGutUniWei,
                       double& triEavGutLen, double& triEavGutNum, double& triEavGutWei, int16_t& triEavGutSST) {
    ReadTableRow(lib, lngIdxTriEavGut, row,
                 {&triEavGutTyp, &triEavGutUniWei, &triEavGutLen, &triEavGutNum, &triEavGutWei, &triEavGutSST});
}

void ReadValleyGutterRow(Library& lib, int16_t& row, std::string& triValGutTyp, double& triValGutUniWei,
                         double& triValGutLen, double& triValGutNum, double& triValGutWei, int16_t& triValGutSST) {
    ReadTableRow(lib, lngIdxTriValGut, row,
                 {&triValGutTyp, &triValGutUniWei, &triValGutLen, &triValGutNum, &triValGutWei, &triValGutSST});
}

void ReadEaveTrimRow(Library& lib, int16_t& row, std::string& triEavTriTyp, double& triEavTriUniWei,
                     double& triEavTriLen, double& triEavTriNum, double& triEavTriWei, int16_t& triEavTriSST) {
    ReadTableRow(lib, lngIdxTriEavTri, row,
                 {&triEavTriTyp, &triEavTriUniWei, &triEavTriLen, &triEavTriNum, &triEavTriWei, &triEavTriSST});
}

void ReadRakeTrimRow(Library& lib, int16_t& row, std::string& triRakTriTyp, double& triRakTriUniWei,
                     double& triRakTriLen, double& triRakTriNum, double& triRakTriWei, int16_t& triRakTriSST) {
    ReadTableRow(lib, lngIdxTriRakTri, row,
                 {&triRakTriTyp, &triRakTriUniWei, &triRakTriLen, &triRakTriNum, &triRakTriWei, &triRakTriSST});
}

void ReadRidgeCapRow(Library& lib, int16_t& row, std::string& triRidCapTyp, double& triRidCapUniWei,
                     double& triRidCapLen, double& triRidCapNum, double& triRidCapWei, int16_t& triRidCapSST) {
    ReadTableRow(lib, lngIdxTriRidCap, row,
                 {&triRidCapTyp, &triRidCapUniWei, &triRidCapLen, &triRidCapNum, &triRidCapWei, &triRidCapSST});
}

void ReadPeakPanelRow(Library& lib, int16_t& row, std::string& triPeaPanTyp, double& triPeaPanUniWei,
                      double& triPeaPanLen, double& triPeaPanNum, double& triPeaPanWei, int16_t& triPeaPanSST) {
    ReadTableRow(lib, lngIdxTriPeaPan, row,
                 {&triPeaPanTyp, &triPeaPanUniWei, &triPeaPanLen, &triPeaPanNum, &triPeaPanWei, &triPeaPanSST});
}

void ReadMasonryTrimRow(Library& lib, int16_t& row, std::string& triMasTriTyp, double& triMasTriUniWei,
                        double& triMasTriLen, double& triMasTriNum, double& triMasTriWei, int16_t& triMasTriSST) {
    ReadTableRow(lib, lngIdxTriMasTri, row,
                 {&triMasTriTyp, &triMasTriUniWei, &triMasTriLen, &triMasTriNum, &triMasTriWei, &triMasTriSST});
}

void ReadDownspoutRow(Library& lib, int16_t& row, std::string& triDowTyp, double& triDowUniWei, double& triDowLen,
                      double& triDowNum, double& triDowWei, int16_t& triDowSST) {
    ReadTableRow(lib, lngIdxTriDow, row, {&triDowTyp, &triDowUniWei, &triDowLen, &triDowNum, &triDowWei, &triDowSST});
}

void ReadRoofSheetRow(Library& lib, int16_t& row, std::string& sheRooThi, double& sheRooUniWei, double& sheRooLen,
                      double& sheRooWid, double& sheRooAre, double& sheRooNum, double& sheRooExt, double& sheRooWei,
                      int16_t& sheRooSST) {
    ReadTableRow(lib, lngIdxSheRoo, row,
                 {&sheRooThi, &sheRooUniWei, &sheRooLen, &sheRooWid, &sheRooAre, &sheRooNum, &sheRooExt, &sheRooWei,
                  &sheRooSST});
}

void ReadSideSheetRow(Library& lib, int16_t& row, std::string& sheSidThi, double& sheSidUniWei, double& sheSidLen,
                      double& sheSidWid, double& sheSidAre, double& sheSidNum, double& sheSidExt, double& sheSidWei,
                      int16_t& sheSidSST) {
    ReadTableRow(lib, lngIdxSheSid, row,
                 {&sheSidThi, &sheSidUniWei, &sheSidLen, &sheSidWid, &sheSidAre, &sheSidNum, &sheSidExt, &sheSidWei,
                  &sheSidSST});
}

void ReadDeckSheetRow(Library& lib, int16_t& row, std::string& decSheThi, double& decSheUniWei, double& decSheLen,
                      double& decSheWid, double& decSheAre, double& decSheNum, double& decSheExt, double& decSheWei,
                      int16_t& decSheSST) {
    ReadTableRow(lib, lngIdxDecShe, row,
                 {&decSheThi, &decSheUniWei, &decSheLen, &decSheWid, &decSheAre, &decSheNum, &decSheExt, &decSheWei,
                  &decSheSST});
}

void ReadHandrailRow(Library& lib, int16_t& row, double& hanRaiLen, std::string& hanRaiBT, double& hanRaiExt,
                     double& hanRaiWei, int16_t& hanRaiSST) {
    ReadTableRow(lib, lngIdxHanRai, row, {&hanRaiLen, &hanRaiBT, &hanRaiExt, &hanRaiWei, &hanRaiSST});
}

void ReadCagedLadderRow(Library& lib, int16_t& row, double& cagLadHei, double& cagLadNum, double& cagLadExt,
                        double& cagLadWei, int16_t& cagLadSST) {
    ReadTableRow(lib, lngIdxCagLad, row, {&cagLadHei, &cagLadNum, &cagLadExt, &cagLadWei, &cagLadSST});
}

void ReadStaircaseRow(Library& lib, int16_t& row, std::string& staCasID, std::string& staCasFliID, double& staCasA,
                      double& staCasB, double& staCasC, double& staCasH, int32_t& staCasRisNum,
                      std::string& staCasFloTyp, std::string& staCasGraSiz, std::string& staCasCheThi,
                      int32_t& staCasFliNum, double& staCasExt, double& staCasWei, int32_t& staCasSST) {
    ReadTableRow(lib, lngIdxStaCas, row,
                 {&staCasID, &staCasFliID, &staCasA, &staCasB, &staCasC, &staCasH, &staCasRisNum, &staCasFloTyp,
                  &staCasGraSiz, &staCasCheThi, &staCasFliNum, &staCasExt, &staCasWei, &staCasSST});
}

void ReadHandrailCommonInputs(Library& lib, std::string& hanRaiPro, std::string& hanRaiHSec, double& hanRaiHUniWei,
                              std::string& hanRaiPSec, double& hanRaiPUniWei, double& hanRaiHei, double& hanRaiVerSid,
                              double& hanRaiTPWid, double& hanRaiTPThi, double& hanRaiEndDisL, double& hanRaiEndDisR,
                              double& hanRaiMidDis, double& hanRaiCleGap) {
    ReadFormFields(lib, {"fmHanRai", kHandrailCommonInputsFields},
                   {&hanRaiPro, &hanRaiHSec, &hanRaiHUniWei, &hanRaiPSec, &hanRaiPUniWei, &hanRaiHei, &hanRaiVerSid,
                    &hanRaiTPWid, &hanRaiTPThi, &hanRaiEndDisL, &hanRaiEndDisR, &hanRaiMidDis, &hanRaiCleGap});
}

void ReadCagedLadderCommonInputs(Library& lib, double& cagLadEndHooWid, double& cagLadEndHooThi, double& cagLadVerWid,
                                 double& cagLadVerThi, bool& cagLadVerNum5, bool& cagLadVerNum7, bool& cagLadVerNum9,
                                 double& cagLadInnHooWid, double& cagLadInnHooThi, double& cagLadHooSpa,
                                 double& cagLadEndHooWid1, double& cagLadEndHooThi1, double& cagLadRunDia,
                                 double& cagLadRunSpa, bool& strBar, double& cagLadStrBarWid, double& cagLadStrBarThi,
                                 bool& strRol, std::string& stringerProTyp, std::string& stringerPro,
                                 std::string& stringerSec, double& stringerSecUniWei, double& cagLadBasHei,
                                 bool& cagLadHooTypCon, bool& cagLadHooTypPar, double& cagLadHooConRad,
                                 double& cagLadHooConRun, double& cagLadHooParRad, double& cagLadHooParRun) {
    ReadFormFields(
        lib, {"fmCagLad", kCagedLadderCommonInputsFields},
        {&cagLadEndHooWid, &cagLadEndHooThi, &cagLadVerWid,    &cagLadVerThi,      &cagLadVerNum5,    &cagLadVerNum7,
         &cagLadVerNum9,   &cagLadInnHooWid, &cagLadInnHooThi, &cagLadHooSpa,      &cagLadEndHooWid1, &cagLadEndHooThi1,
         &cagLadRunDia,    &cagLadRunSpa,    &strBar,          &cagLadStrBarWid,   &cagLadStrBarThi,  &strRol,
         &stringerProTyp,  &stringerPro,     &stringerSec,     &stringerSecUniWei, &cagLadBasHei,     &cagLadHooTypCon,
         &cagLadHooTypPar, &cagLadHooConRad, &cagLadHooConRun, &cagLadHooParRad,   &cagLadHooParRun});
}

void ReadStaircaseCommonInputs(Library& lib, std::string& stringerProTyp, std::string& stringerPro,
                               std::string& stringerSec, double& stringerSecUniWei, bool& braYes, bool& braNo,
                               std::string& bracingProTyp, std::string& bracingPro, std::string& bracingSec,
                               double& bracingSecUniWei, double& staCasWidOve, double& staCasWidFli,
                               double& staCasTreWid, double& staCasTreNsg, double& staCasFlaPlaWid,
                               double& staCasFlaPlaThi) {
    ReadFormFields(lib, {"fmStaCas", kStaircaseCommonInputsFields},
                   {&stringerProTyp, &stringerPro, &stringerSec, &stringerSecUniWei, &braYes, &braNo, &bracingProTyp,
                    &bracingPro, &bracingSec, &bracingSecUniWei, &staCasWidOve, &staCasWidFli, &staCasTreWid,
                    &staCasTreNsg, &staCasFlaPlaWid, &staCasFlaPlaThi});
}

void ReadProjectInformation(Library& lib, bool& ski, std::string& cliNam, std::string& proNum, std::string& docNum,
                            std::string& proTit, std::string& strNam, std::string& strTyp, std::string& strMem,
                            std::string& locGri, std::string& memDes, bool& yesNo1, std::string& revNum1,
                            std::string& preBy1, std::string& preDat1, std::string& cheBy1, std::string& cheDat1,
                            bool& yesNo2, std::string& revNum2, std::string& preBy2, std::string& preDat2,
                            std::string& cheBy2, std::string& cheDat2, bool& yesNo3, std::string& revNum3,
                            std::string& preBy3, std::string& preDat3, std::string& cheBy3, std::string& cheDat3) {
    ReadFormFields(lib, {"fmProInf", kProjectInformationFields},
                   {&ski,    &cliNam,  &proNum, &docNum,  &proTit, &strNam,  &strTyp, &strMem,  &locGri, &memDes,
                    &yesNo1, &revNum1, &preBy1, &preDat1, &cheBy1, &cheDat1, &yesNo2, &revNum2, &preBy2, &preDat2,
                    &cheBy2, &cheDat2, &yesNo3, &revNum3, &preBy3, &preDat3, &cheBy3, &cheDat3});
}

void ReadProjectValues(Library& lib, bool& ski, ProjectValues& v) {
    auto& [r1, r2, r3] = v.revisions;
    ReadProjectInformation(lib, ski, v.cliNam, v.proNum, v.docNum, v.proTit, v.strNam, v.strTyp, v.strMem, v.locGri,
                           v.memDes, r1.yesNo, r1.revNum, r1.preBy, r1.preDat, r1.cheBy, r1.cheDat, r2.yesNo, r2.revNum,
                           r2.preBy, r2.preDat, r2.cheBy, r2.cheDat, r3.yesNo, r3.revNum, r3.preBy, r3.preDat, r3.cheBy,
                           r3.cheDat);
}

}  // namespace kalvo
