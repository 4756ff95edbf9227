// The row readers of every member table and the form-wide readers of the
// assemblies and the project information. Each takes its form by name,
// reads the controls in the order of its parameters and writes only its
// outputs: an output whose control is missing or whose text does not
// convert keeps the caller's value (see row_reader.h). Screen updating is
// switched off and left off.
#pragma once

#include <cstdint>
#include <string>

#include "rowdata/project_values.h"

namespace kalvo {

// Declared only, because the header uses these types solely through references.
class Library;
// Used only by RegisterRowReaderEntries, which takes it by reference.
class Registry;

// Rolled-section rows.
void ReadRolledIRow(Library& lib, int16_t& row, std::string& iRolPro, std::string& iRolSec, double& iRolUniWei,
                    double& iRolLen, double& iRolNum, double& iRolExt, double& iRolWei, int16_t& iRolSST);
void ReadTeeRow(Library& lib, int16_t& row, std::string& teePro, std::string& teeSec, double& teeUniWei, double& teeLen,
                double& teeNum, double& teeWei, int16_t& teeSST);
// Equal angles (HR) add a type text between the unit weight and the length, so the caller's
// outputs must follow that order.
void ReadEqualAngleHrRow(Library& lib, int16_t& row, std::string& angEquAngHRPro, std::string& angEquAngHRSec,
                         double& angEquAngHRUniWei, std::string& angEquAngHRTyp, double& angEquAngHRLen,
                         double& angEquAngHRNum, double& angEquAngHRWei, int16_t& angEquAngHRSST);
// Same shape as the equal-angle HR reader: profile, section, unit weight, type, length, number,
// weight, SST.
void ReadUnequalAngleHrRow(Library& lib, int16_t& row, std::string& angUneAngHRPro, std::string& angUneAngHRSec,
                           double& angUneAngHRUniWei, std::string& angUneAngHRTyp, double& angUneAngHRLen,
                           double& angUneAngHRNum, double& angUneAngHRWei, int16_t& angUneAngHRSST);
// The cold-formed angle has no profile output, so its first output is the section text.
void ReadEqualAngleCfRow(Library& lib, int16_t& row, std::string& angEquAngCFSec, double& angEquAngCFUniWei,
                         std::string& angEquAngCFTyp, double& angEquAngCFLen, double& angEquAngCFNum,
                         double& angEquAngCFWei, int16_t& angEquAngCFSST);
// Hot-rolled channels carry the profile text as well as the type, like the hot-rolled angles.
void ReadChannelHrRow(Library& lib, int16_t& row, std::string& cSecChaHRPro, std::string& cSecChaHRSec,
                      double& cSecChaHRUniWei, std::string& cSecChaHRTyp, double& cSecChaHRLen, double& cSecChaHRNum,
                      double& cSecChaHRWei, int16_t& cSecChaHRSST);
// Like the cold-formed angle, it starts at the section, with no profile output.
void ReadChannelCfRow(Library& lib, int16_t& row, std::string& cSecChaCFSec, double& cSecChaCFUniWei,
                      std::string& cSecChaCFTyp, double& cSecChaCFLen, double& cSecChaCFNum, double& cSecChaCFWei,
                      int16_t& cSecChaCFSST);
// The square hollow section has no type text: profile, section, unit weight, length, number,
// weight, SST.
void ReadShsRow(Library& lib, int16_t& row, std::string& tubSecSHSPro, std::string& tubSecSHSSec,
                double& tubSecSHSUniWei, double& tubSecSHSLen, double& tubSecSHSNum, double& tubSecSHSWei,
                int16_t& tubSecSHSSST);
// Same outputs in the same order as the SHS reader.
void ReadRhsRow(Library& lib, int16_t& row, std::string& tubSecRHSPro, std::string& tubSecRHSSec,
                double& tubSecRHSUniWei, double& tubSecRHSLen, double& tubSecRHSNum, double& tubSecRHSWei,
                int16_t& tubSecRHSSST);
// A rod takes a numeric diameter in place of profile, section and unit weight, so there is no
// unit-weight output.
void ReadCircularRodRow(Library& lib, int16_t& row, double& cirSecRodDia, double& cirSecRodLen, double& cirSecRodNum,
                        double& cirSecRodWei, int16_t& cirSecRodSST);
// Same output pattern as the SHS and RHS readers.
void ReadCircularHollowRow(Library& lib, int16_t& row, std::string& cirSecCHSPro, std::string& cirSecCHSSec,
                           double& cirSecCHSUniWei, double& cirSecCHSLen, double& cirSecCHSNum, double& cirSecCHSWei,
                           int16_t& cirSecCHSSST);

// Plate and fastener rows.
void ReadBasePlateRow(Library& lib, int16_t& row, std::string& basPlaSha, double& basPlaThi, double& basPlaWid,
                      double& basPlaLen, double& basPlaDia, double& basPlaAre, double& basPlaNum, double& basPlaExt,
                      double& basPlaWei, int16_t& basPlaSST);
// The bolt diameter is a text output and there is no length, so the row gives diameter, unit
// weight, number, weight and SST.
void ReadAnchorBoltRow(Library& lib, int16_t& row, std::string& ancBolDia, double& ancBolUniWei, double& ancBolNum,
                       double& ancBolWei, int16_t& ancBolSST);
// Same ten outputs as the base plate: shape text, then thickness, width, length, diameter, area,
// number, extra and weight as numbers.
void ReadConnectionPlateRow(Library& lib, int16_t& row, std::string& conPlaSha, double& conPlaThi, double& conPlaWid,
                            double& conPlaLen, double& conPlaDia, double& conPlaAre, double& conPlaNum,
                            double& conPlaExt, double& conPlaWei, int16_t& conPlaSST);
// Same outputs as the anchor bolt, with diameter as text.
void ReadConnectionBoltRow(Library& lib, int16_t& row, std::string& conBolDia, double& conBolUniWei, double& conBolNum,
                           double& conBolWei, int16_t& conBolSST);
// The grating size is text, and the row also yields a length, a width and an area.
void ReadGratingRow(Library& lib, int16_t& row, std::string& graSiz, double& graUniWei, double& graLen, double& graWid,
                    double& graAre, double& graNum, double& graExt, double& graWei, int16_t& graSST);
// Unlike the base and connection plates, whose thickness is a number, this plate's thickness is a
// text output.
void ReadChequeredPlateRow(Library& lib, int16_t& row, std::string& chePlaThi, double& chePlaUniWei, double& chePlaLen,
                           double& chePlaWid, double& chePlaAre, double& chePlaNum, double& chePlaExt,
                           double& chePlaWei, int16_t& chePlaSST);

// Cladding and secondary member rows.
void ReadPurlinRow(Library& lib, int16_t& row, std::string& purSec, double& purUniWei, std::string& purMod,
                   double& purLen, double& purNum, double& purBay, double& purExt, double& purWei, int16_t& purSST);
// Same parameter pattern as the purlin reader, including the mod text and the bay count.
void ReadGirtRow(Library& lib, int16_t& row, std::string& girSec, double& girUniWei, std::string& girMod,
                 double& girLen, double& girNum, double& girBay, double& girExt, double& girWei, int16_t& girSST);
// Eave struts have no mod text and no bay or extra output.
void ReadEaveStrutRow(Library& lib, int16_t& row, std::string& eavStrSec, double& eavStrUniWei, double& eavStrLen,
                      double& eavStrNum, double& eavStrWei, int16_t& eavStrSST);
// A sag rod has no number output; its count comes in as lines per bay, bays and per-line values
// next to the diameter and length.
void ReadSagRodRow(Library& lib, int16_t& row, double& sagRodDia, double& sagRodLen, double& sagRodLinPerBay,
                   double& sagRodBay, double& sagRodPerLin, double& sagRodWei, int16_t& sagRodSST);
// This and each trim, gutter, cap, panel and downspout reader below share one shape: type text,
// unit weight, length, number, weight, SST.
void ReadEaveGutterRow(Library& lib, int16_t& row, std::string& triEavGutTyp, double& triEavGutUniWei,
                       double& triEavGutLen, double& triEavGutNum, double& triEavGutWei, int16_t& triEavGutSST);
// Same six outputs as the eave gutter.
void ReadValleyGutterRow(Library& lib, int16_t& row, std::string& triValGutTyp, double& triValGutUniWei,
                         double& triValGutLen, double& triValGutNum, double& triValGutWei, int16_t& triValGutSST);
// Same six outputs as the eave gutter.
void ReadEaveTrimRow(Library& lib, int16_t& row, std::string& triEavTriTyp, double& triEavTriUniWei,
                     double& triEavTriLen, double& triEavTriNum, double& triEavTriWei, int16_t& triEavTriSST);
// Same six outputs as the eave gutter.
void ReadRakeTrimRow(Library& lib, int16_t& row, std::string& triRakTriTyp, double& triRakTriUniWei,
                     double& triRakTriLen, double& triRakTriNum, double& triRakTriWei, int16_t& triRakTriSST);
// Same six outputs as the eave gutter.
void ReadRidgeCapRow(Library& lib, int16_t& row, std::string& triRidCapTyp, double& triRidCapUniWei,
                     double& triRidCapLen, double& triRidCapNum, double& triRidCapWei, int16_t& triRidCapSST);
// Same six outputs as the eave gutter.
void ReadPeakPanelRow(Library& lib, int16_t& row, std::string& triPeaPanTyp, double& triPeaPanUniWei,
                      double& triPeaPanLen, double& triPeaPanNum, double& triPeaPanWei, int16_t& triPeaPanSST);
// Same six outputs as the eave gutter.
void ReadMasonryTrimRow(Library& lib, int16_t& row, std::string& triMasTriTyp, double& triMasTriUniWei,
                        double& triMasTriLen, double& triMasTriNum, double& triMasTriWei, int16_t& triMasTriSST);
// Same six outputs as the eave gutter.
void ReadDownspoutRow(Library& lib, int16_t& row, std::string& triDowTyp, double& triDowUniWei, double& triDowLen,
                      double& triDowNum, double& triDowWei, int16_t& triDowSST);
// The sheet thickness is text here, while length, width and area are numbers.
void ReadRoofSheetRow(Library& lib, int16_t& row, std::string& sheRooThi, double& sheRooUniWei, double& sheRooLen,
                      double& sheRooWid, double& sheRooAre, double& sheRooNum, double& sheRooExt, double& sheRooWei,
                      int16_t& sheRooSST);
// Same outputs as the roof sheet reader.
void ReadSideSheetRow(Library& lib, int16_t& row, std::string& sheSidThi, double& sheSidUniWei, double& sheSidLen,
                      double& sheSidWid, double& sheSidAre, double& sheSidNum, double& sheSidExt, double& sheSidWei,
                      int16_t& sheSidSST);
// Same outputs as the roof sheet reader.
void ReadDeckSheetRow(Library& lib, int16_t& row, std::string& decSheThi, double& decSheUniWei, double& decSheLen,
                      double& decSheWid, double& decSheAre, double& decSheNum, double& decSheExt, double& decSheWei,
                      int16_t& decSheSST);

// Assembly rows: an empty box gives 0 (or "" for the staircase's texts); the staircase counts and SST are Longs.
void ReadHandrailRow(Library& lib, int16_t& row, double& hanRaiLen, std::string& hanRaiBT, double& hanRaiExt,
                     double& hanRaiWei, int16_t& hanRaiSST);
// Only height, number, extra, weight and SST; the ladder's geometry comes from
// ReadCagedLadderCommonInputs.
void ReadCagedLadderRow(Library& lib, int16_t& row, double& cagLadHei, double& cagLadNum, double& cagLadExt,
                        double& cagLadWei, int16_t& cagLadSST);
// The riser count, flight number and SST are int32_t, so a caller cannot reuse the int16_t SST
// variable of the other readers here.
void ReadStaircaseRow(Library& lib, int16_t& row, std::string& staCasID, std::string& staCasFliID, double& staCasA,
                      double& staCasB, double& staCasC, double& staCasH, int32_t& staCasRisNum,
                      std::string& staCasFloTyp, std::string& staCasGraSiz, std::string& staCasCheThi,
                      int32_t& staCasFliNum, double& staCasExt, double& staCasWei, int32_t& staCasSST);

// Form-wide inputs of the assemblies (the handrail's right end distance is read from the left box, as the weight uses
// the left distance at both ends), and the project information (an empty member designation gives "Zemt").
void ReadHandrailCommonInputs(Library& lib, std::string& hanRaiPro, std::string& hanRaiHSec, double& hanRaiHUniWei,
                              std::string& hanRaiPSec, double& hanRaiPUniWei, double& hanRaiHei, double& hanRaiVerSid,
                              double& hanRaiTPWid, double& hanRaiTPThi, double& hanRaiEndDisL, double& hanRaiEndDisR,
                              double& hanRaiMidDis, double& hanRaiCleGap);
// Each choice flag, such as the three vertical counts and the two hoop types, is its own bool
// output, read from its own control.
void ReadCagedLadderCommonInputs(Library& lib, double& cagLadEndHooWid, double& cagLadEndHooThi, double& cagLadVerWid,
                                 double& cagLadVerThi, bool& cagLadVerNum5, bool& cagLadVerNum7, bool& cagLadVerNum9,
                                 double& cagLadInnHooWid, double& cagLadInnHooThi, double& cagLadHooSpa,
                                 double& cagLadEndHooWid1, double& cagLadEndHooThi1, double& cagLadRunDia,
                                 double& cagLadRunSpa, bool& strBar, double& cagLadStrBarWid, double& cagLadStrBarThi,
                                 bool& strRol, std::string& stringerProTyp, std::string& stringerPro,
                                 std::string& stringerSec, double& stringerSecUniWei, double& cagLadBasHei,
                                 bool& cagLadHooTypCon, bool& cagLadHooTypPar, double& cagLadHooConRad,
                                 double& cagLadHooConRun, double& cagLadHooParRad, double& cagLadHooParRun);
// The bracing yes and no flags are two separate bool outputs, followed by the bracing profile
// type, profile, section and unit weight.
void ReadStaircaseCommonInputs(Library& lib, std::string& stringerProTyp, std::string& stringerPro,
                               std::string& stringerSec, double& stringerSecUniWei, bool& braYes, bool& braNo,
                               std::string& bracingProTyp, std::string& bracingPro, std::string& bracingSec,
                               double& bracingSecUniWei, double& staCasWidOve, double& staCasWidFli,
                               double& staCasTreWid, double& staCasTreNsg, double& staCasFlaPlaWid,
                               double& staCasFlaPlaThi);
// The leading bool ski comes before the client texts, then three revision blocks, each a yes/no
// flag followed by revision number, prepared-by, date, checked-by and date, all as text.
void ReadProjectInformation(Library& lib, bool& ski, std::string& cliNam, std::string& proNum, std::string& docNum,
                            std::string& proTit, std::string& strNam, std::string& strTyp, std::string& strMem,
                            std::string& locGri, std::string& memDes, bool& yesNo1, std::string& revNum1,
                            std::string& preBy1, std::string& preDat1, std::string& cheBy1, std::string& cheDat1,
                            bool& yesNo2, std::string& revNum2, std::string& preBy2, std::string& preDat2,
                            std::string& cheBy2, std::string& cheDat2, bool& yesNo3, std::string& revNum3,
                            std::string& preBy3, std::string& preDat3, std::string& cheBy3, std::string& cheDat3);
// The same into one set of project values.
void ReadProjectValues(Library& lib, bool& ski, ProjectValues& values);

// Tapered members: the row (outputs 1 to 10), then the flange and web
// weights from whatever the outputs hold.
void ReadTaperedColumnRow(Library& lib, int16_t& row, double& flaWid, double& flaThi, double& webDepSta,
                          double& webDepEnd, double& webThi, double& len, double& num, double& ext, double& wei,
                          int16_t& sst, double& flangeWeight, double& webWeight);
// Takes the same parameters as the column reader; whatever a failed control left in an output goes
// into flangeWeight and webWeight unchanged.
void ReadTaperedBeamRow(Library& lib, int16_t& row, double& flaWid, double& flaThi, double& webDepSta,
                        double& webDepEnd, double& webThi, double& len, double& num, double& ext, double& wei,
                        int16_t& sst, double& flangeWeight, double& webWeight);
// Two flanges of width x thickness and a web of the mean depth, at 7850
// kg/m3, over length x number x (1 + extra / 100). Thicknesses in mm, the
// rest in m. Column and beam are the same calculation.
void ComputeTaperedColumnWeights(Library& lib, double& flaWid, double& flaThi, double& webDepSta, double& webDepEnd,
                                 double& webThi, double& len, double& num, double& ext, double& flangeWeight,
                                 double& webWeight);
// Every input is a non-const reference, so a caller must pass variables, not literals or
// temporaries.
void ComputeTaperedBeamWeights(Library& lib, double& flaWid, double& flaThi, double& webDepSta, double& webDepEnd,
                               double& webThi, double& len, double& num, double& ext, double& flangeWeight,
                               double& webWeight);
// The plate geometry both use, and the tapered form's row weight with it:
// the cross-section areas in m2, and an area's weight over the row.
struct TaperedPlateAreas {
    // One cross-section area in m2: a 0.2 m wide flange 10 mm thick gives 0.2 x 10 / 1000 = 0.002.
    double flange;
    // The web at the mean depth: depths 0.5 m and 0.3 m average 0.4 m, which at 8 mm gives 0.4 x
    // 0.008 = 0.0032 m2.
    double web;
};
// Returned by value, with no references, so it can be called with literals, unlike the Compute
// functions above.
TaperedPlateAreas TaperedAreas(double flaWid, double flaThi, double webDepSta, double webDepEnd, double webThi);
// Weight is area x 7850 x length x number x (1 + extra / 100): 0.002 m2 over 6 m, 2 off, 5 % extra
// gives 15.7 x 6 x 2 x 1.05 = 197.82.
double TaperedPlateWeight(double area, double len, double num, double ext);

// The readers' entry points.
void RegisterRowReaderEntries(Registry& registry);

}  // namespace kalvo
