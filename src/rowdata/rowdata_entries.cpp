// The getters, the common module's message routine, and the entry points of
// everything this folder offers.
#include "base/entry_args.h"
#include "base/form_registry.h"
#include "base/library.h"
#include "base/messages.h"
#include "base/screen_updating.h"
#include "base/table_index.h"
#include "host/application.h"
#include "host/forms.h"
#include "rowdata/getters.h"
#include "rowdata/readers.h"
#include "runtime/convert.h"
#include "runtime/error.h"

namespace kalvo {

// Reads one row's weight box of a member table. index counts the tables from 1, and row is
// appended to the table's weight prefix to name the control. Finding the control and converting
// its text are separate rt::Step calls, so weight is written only when the box was found and its
// text converted.
void GetTableRowWeight(Library& lib, int32_t index, int16_t& row, double& weight) {
    // Switched off before the index check, so even a rejected index leaves screen updating off.
    LeaveScreenUpdatingOff(lib);
    // An index of 0 or past kTableCount returns at once, and weight keeps the value the caller
    // passed.
    if (index < 1 || index > kTableCount) return;
    // Index 1 selects element 0 of MemberTables().
    const MemberTable& table = MemberTables()[static_cast<size_t>(index - 1)];
    // Stays null unless the lookup below reaches the control, which is how the read step is
    // skipped.
    host::Control* box = nullptr;
    rt::Step([&] {
        // Only loaded forms are searched; a form that is not loaded yields null.
        host::Form* form = FindLoadedForm(lib, table.form);
        // A missing form is raised as the object-not-set error, so the step ends before box is
        // set.
        if (form == nullptr) throw rt::Error(rt::errObjectNotSet);
        // The control name is the prefix followed by the row in decimal, so row 12 names the
        // prefix with "12" appended; box keeps the address of the control the form returns.
        box = &form->Controls(std::string(table.weightPrefix) + std::to_string(row));
    });
    // No control, no read: weight is left as passed.
    if (box == nullptr) return;
    // The Text goes through CDbl, so "1,250" gives 1250 and non-numeric text raises a type
    // mismatch inside the step; weight is assigned only after the conversion returns.
    rt::Step([&] { weight = rt::CDbl(rt::Variant(box->Text())); });
}

// The common module's name for the framework's message routine.
void ShowMessageClearCommon(Library& lib, rt::Variant& prompt, rt::Variant& style, int16_t& flag) {
    // Passes all three arguments through by reference, so anything ShowMessageClear writes back
    // reaches the caller.
    ShowMessageClear(lib, prompt, style, flag);
}

// Publishes every reader, every weight getter and the message routine, each under a name of its
// own. The weight getters are all one template, GetRowWeightOf, instantiated with a member table
// index constant, so a table's getter is one line pairing a name with that table's constant.
void RegisterRowReaderEntries(Registry& registry) {
    // The published name is the string argument, not the function's own name:
    // GetRowWeightOf<lngIdxIRol> is published as GetRolledIRowWeight. Being static constexpr, the
    // array is built at compile time rather than on each registration call.
    static constexpr EntryDecl kEntries[] = {
        StandardProcedure<&ReadRolledIRow>("ReadRolledIRow"),
        StandardProcedure<&ReadTeeRow>("ReadTeeRow"),
        StandardProcedure<&ReadEqualAngleHrRow>("ReadEqualAngleHrRow"),
        StandardProcedure<&ReadUnequalAngleHrRow>("ReadUnequalAngleHrRow"),
        StandardProcedure<&ReadEqualAngleCfRow>("ReadEqualAngleCfRow"),
        StandardProcedure<&ReadChannelHrRow>("ReadChannelHrRow"),
        StandardProcedure<&ReadChannelCfRow>("ReadChannelCfRow"),
        StandardProcedure<&ReadShsRow>("ReadShsRow"),
        StandardProcedure<&ReadRhsRow>("ReadRhsRow"),
        StandardProcedure<&ReadCircularRodRow>("ReadCircularRodRow"),
        StandardProcedure<&ReadCircularHollowRow>("ReadCircularHollowRow"),
        StandardProcedure<&ReadBasePlateRow>("ReadBasePlateRow"),
        StandardProcedure<&ReadAnchorBoltRow>("ReadAnchorBoltRow"),
        StandardProcedure<&ReadConnectionPlateRow>("ReadConnectionPlateRow"),
        StandardProcedure<&ReadConnectionBoltRow>("ReadConnectionBoltRow"),
        StandardProcedure<&ReadGratingRow>("ReadGratingRow"),
        StandardProcedure<&ReadChequeredPlateRow>("ReadChequeredPlateRow"),
        StandardProcedure<&ReadPurlinRow>("ReadPurlinRow"),
        StandardProcedure<&ReadGirtRow>("ReadGirtRow"),
        StandardProcedure<&ReadEaveStrutRow>("ReadEaveStrutRow"),
        StandardProcedure<&ReadSagRodRow>("ReadSagRodRow"),
        StandardProcedure<&ReadEaveGutterRow>("ReadEaveGutterRow"),
        StandardProcedure<&ReadValleyGutterRow>("ReadValleyGutterRow"),
        StandardProcedure<&ReadEaveTrimRow>("ReadEaveTrimRow"),
        StandardProcedure<&ReadRakeTrimRow>("ReadRakeTrimRow"),
        StandardProcedure<&ReadRidgeCapRow>("ReadRidgeCapRow"),
        StandardProcedure<&ReadPeakPanelRow>("ReadPeakPanelRow"),
        StandardProcedure<&ReadMasonryTrimRow>("ReadMasonryTrimRow"),
        StandardProcedure<&ReadDownspoutRow>("ReadDownspoutRow"),
        StandardProcedure<&ReadRoofSheetRow>("ReadRoofSheetRow"),
        StandardProcedure<&ReadSideSheetRow>("ReadSideSheetRow"),
        StandardProcedure<&ReadDeckSheetRow>("ReadDeckSheetRow"),
        StandardProcedure<&ReadHandrailRow>("ReadHandrailRow"),
        StandardProcedure<&ReadCagedLadderRow>("ReadCagedLadderRow"),
        StandardProcedure<&ReadStaircaseRow>("ReadStaircaseRow"),
        StandardProcedure<&ReadHandrailCommonInputs>("ReadHandrailCommonInputs"),
        StandardProcedure<&ReadCagedLadderCommonInputs>("ReadCagedLadderCommonInputs"),
        StandardProcedure<&ReadStaircaseCommonInputs>("ReadStaircaseCommonInputs"),
        StandardProcedure<&ReadProjectInformation>("ReadProjectInformation"),
        StandardProcedure<&ReadTaperedColumnRow>("ReadTaperedColumnRow"),
        StandardProcedure<&ReadTaperedBeamRow>("ReadTaperedBeamRow"),
        StandardProcedure<&ComputeTaperedColumnWeights>("ComputeTaperedColumnWeights"),
        StandardProcedure<&ComputeTaperedBeamWeights>("ComputeTaperedBeamWeights"),
        StandardProcedure<&GetRowWeightOf<lngIdxBasPla>>("GetBasePlateRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxAncBol>>("GetAnchorBoltRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxIRol>>("GetRolledIRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxTee>>("GetTeeRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxAngEquAngHR>>("GetEqualAngleHrRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxAngUneAngHR>>("GetUnequalAngleHrRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxAngEquAngCF>>("GetEqualAngleCfRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxCSecChaHR>>("GetChannelHrRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxCSecChaCF>>("GetChannelCfRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxTubSecSHS>>("GetShsRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxTubSecRHS>>("GetRhsRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxCirSecRod>>("GetCircularRodRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxCirSecCHS>>("GetCircularHollowRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxHanRai>>("GetHandrailRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxCagLad>>("GetCagedLadderRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxStaCas>>("GetStaircaseRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxConPla>>("GetConnectionPlateRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxConBol>>("GetConnectionBoltRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxPur>>("GetPurlinRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxGir>>("GetGirtRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxEavStr>>("GetEaveStrutRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxSagRod>>("GetSagRodRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxTriEavGut>>("GetEaveGutterRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxTriValGut>>("GetValleyGutterRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxTriEavTri>>("GetEaveTrimRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxTriRakTri>>("GetRakeTrimRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxTriRidCap>>("GetRidgeCapRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxTriPeaPan>>("GetPeakPanelRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxTriMasTri>>("GetMasonryTrimRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxTriDow>>("GetDownspoutRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxSheRoo>>("GetRoofSheetRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxSheSid>>("GetSideSheetRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxDecShe>>("GetDeckSheetRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxGra>>("GetGratingRowWeight"),
        StandardProcedure<&GetRowWeightOf<lngIdxChePla>>("GetChequeredPlateRowWeight"),
        StandardProcedure<&ShowMessageClearCommon>("ShowMessageClearCommon"),
    };
    // The whole table is handed over in one call.
    registry.Add(kEntries);
}

}  // namespace kalvo
