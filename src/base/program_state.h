// The program's public state: the variables that every subsystem shares,
// under their own names, with their initial values (0, "", nullptr, Empty,
// unallocated arrays). One instance lives in the library context; nothing
// here guards a value.
//
// Integer Booleans of the program are bool here; where a caller can see the
// number (a cell, an entry-point result) they are written as -1 and 0.
//
// Scratch slots that the program only shared for want of local variables are
// not fields: loop counters (intI, intJ, intRow), sheet slots (wsData,
// wsDefault), cell and control slots (objCell..., objCurCmb, objCurTxt,
// objRowCmb1..3, objRowTxt1..10), varCtlNames, intLastRow, intCurSST,
// rngData, the lookup hand-over slots (strSheetName, strLookupKey,
// strCountry, dblUnitWeight), dblArea, dblWeight, dblScratch1..4 and the
// general names strName, strName2, strFormName, strTargetForm, strWeiPrefix,
// strSSTPrefix, and varMsgStyle of the project check. Each procedure that
// used one declares a local, and values handed between procedures travel as
// arguments; so a handler that runs in the middle of another procedure
// cannot disturb it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/public_array.h"
#include "host/form_classes.h"
#include "runtime/variant.h"

namespace kalvo::host {
class Form;
class UserForms;
}  // namespace kalvo::host

namespace kalvo {

// Bounds of the per-row working arrays: indexed by row number whatever the
// table's row count; elements 0 and 31 are never used.
inline constexpr int32_t kRowArrayLower = 0;
inline constexpr int32_t kRowArrayUpper = 31;

// The per-row working arrays, (element type, name), in table order.
#define KALVO_ROW_ARRAYS(X)                                                                                            \
    /* rolled I-section */                                                                                             \
    X(double, arrDblIRolUniWei)                                                                                        \
    X(double, arrDblIRolLen) X(double, arrDblIRolNum) X(double, arrDblIRolExt) X(double, arrDblIRolWei)                \
        X(int16_t, arrIntIRolSST) X(std::string, arrStrIRolSec) /* tee */                                              \
        X(double, arrDblTeeUniWei) X(double, arrDblTeeLen) X(double, arrDblTeeNum) X(double, arrDblTeeWei)             \
            X(int16_t, arrIntTeeSST) X(std::string, arrStrTeeSec) /* hot-rolled equal angle */                         \
        X(double, arrDblAngEquAngHRUniWei) X(double, arrDblAngEquAngHRLen) X(double, arrDblAngEquAngHRNum)             \
            X(double, arrDblAngEquAngHRWei) X(int16_t, arrIntAngEquAngHRSST) X(std::string, arrStrAngEquAngHRSec)      \
                X(std::string, arrStrAngEquAngHRTyp) /* hot-rolled unequal angle */                                    \
        X(double, arrDblAngUneAngHRUniWei) X(double, arrDblAngUneAngHRLen) X(double, arrDblAngUneAngHRNum)             \
            X(double, arrDblAngUneAngHRWei) X(int16_t, arrIntAngUneAngHRSST) X(std::string, arrStrAngUneAngHRSec)      \
                X(std::string, arrStrAngUneAngHRTyp) /* SHS, RHS, CHS */                                               \
        X(double, arrDblTubSecSHSUniWei) X(double, arrDblTubSecSHSLen) X(double, arrDblTubSecSHSNum)                   \
            X(double, arrDblTubSecSHSWei) X(int16_t, arrIntTubSecSHSSST) X(std::string, arrStrTubSecSHSSec)            \
                X(double, arrDblTubSecRHSUniWei) X(double, arrDblTubSecRHSLen) X(double, arrDblTubSecRHSNum)           \
                    X(double, arrDblTubSecRHSWei) X(int16_t, arrIntTubSecRHSSST) X(std::string, arrStrTubSecRHSSec)    \
                        X(double, arrDblCirSecCHSUniWei) X(double, arrDblCirSecCHSLen) X(double, arrDblCirSecCHSNum)   \
                            X(double, arrDblCirSecCHSWei) X(int16_t, arrIntCirSecCHSSST)                               \
                                X(std::string, arrStrCirSecCHSSec) /* handrail */                                      \
        X(double, arrDblHanRaiLen) X(double, arrDblHanRaiExt) X(double, arrDblHanRaiWei) X(int16_t, arrIntHanRaiSST)   \
            X(std::string, arrStrHanRaiBT) /* caged ladder */                                                          \
        X(double, arrDblCagLadHei) X(double, arrDblCagLadNum) X(double, arrDblCagLadExt)                               \
            X(double, arrDblCagLadWei) /* staircase */                                                                 \
        X(double, arrDblStaCasA) X(double, arrDblStaCasB) X(double, arrDblStaCasC) X(double, arrDblStaCasH)            \
            X(double, arrDblStaCasExt) X(double, arrDblStaCasWei) X(int32_t, arrLngStaCasRisNum)                       \
                X(int32_t, arrLngStaCasFliNum) X(int32_t, arrLngStaCasSST) X(std::string, arrStrStaCasID)              \
                    X(std::string, arrStrStaCasFliID) X(std::string, arrStrStaCasFloTyp)                               \
                        X(std::string, arrStrStaCasGraSiz) X(std::string, arrStrStaCasCheThi)                          \
                            X(std::string, arrStrStaCasRem) /* tapered column */                                       \
        X(double, arrDblIColFlaWid) X(double, arrDblIColFlaThi) X(double, arrDblIColWebDepSta)                         \
            X(double, arrDblIColWebDepEnd) X(double, arrDblIColWebThi) X(double, arrDblIColLen)                        \
                X(double, arrDblIColNum) X(double, arrDblIColExt) X(double, arrDblIColWei) X(double, arrDblIColFlaWei) \
                    X(double, arrDblIColWebWei) X(int16_t, arrIntIColSST) /* tapered beam */                           \
        X(double, arrDblIRafFlaWid) X(double, arrDblIRafFlaThi) X(double, arrDblIRafWebDepSta)                         \
            X(double, arrDblIRafWebDepEnd) X(double, arrDblIRafWebThi) X(double, arrDblIRafLen)                        \
                X(double, arrDblIRafNum) X(double, arrDblIRafExt) X(double, arrDblIRafWei) X(double, arrDblIRafFlaWei) \
                    X(double, arrDblIRafWebWei) X(int16_t, arrIntIRafSST)

// The 26 form-instance slots, one per form of host/form_classes.h. The form
// registry creates, keeps and releases the instances (only
// GetOrCreateFormInstance stores one); the reset of the public variables
// leaves them alone. Non-owning: the host owns forms.
//
// A slot holds a form only while that form is loaded in the current host:
// Get answers Nothing for a form that has been unloaded since (the close
// box, code), and the library empties every slot when it lets go of the host
// (TearDown), so a slot never reaches a form of a host that has ended.
class FormInstances {
public:
    static constexpr int kCount = host::kFormClassCount;

    // The form held for that name (exact) while it is among the loaded
    // forms; nullptr (Nothing) when the slot is empty, when its form is no
    // longer loaded (the slot is then emptied) and for any other name.
    host::Form* Get(std::string_view formName, host::UserForms& loaded);
    // Stores the form; false, storing nothing, for a name not among the 26.
    [[nodiscard]] bool Set(std::string_view formName, host::Form* form);
    // Empties that slot; any other name changes nothing.
    void Release(std::string_view formName);
    // Empties it only while it holds this very form (a form's Terminate:
    // a throwaway instance never clears the live one's slot).
    void ReleaseIf(std::string_view formName, const host::Form* form);
    void ReleaseAll();
    // Whether any slot holds the object, and every such slot emptied: for
    // the host that lets go of an object the library does not keep.
    bool Holds(const rt::Object* object) const;
    void ReleaseEvery(const rt::Object* object);
    // The slot's content as stored, without the loaded check.
    host::Form* Held(std::string_view formName) const;

private:
    std::array<host::Form*, kCount> slots_{};
};

struct ProgramState {
    // Flags and program state.
    bool blnLoading = false;
    bool blnEventsOn = false;
    bool blnClosing = false;
    bool blnSplitUp = false;
    bool blnSplitUpNav = false;
    int16_t intCheckFailed = 0;
    bool blnRefSheetsOpen = false;
    PublicArray<std::string> arrStrRefSheets;  // 1 To 7
    int32_t lngRefSheetCount = 0;
    std::string strLastForm;
    bool blnOutputVisited = false;
    std::string strLogoPath;
    std::string strPdfName;
    PublicArray<int32_t> arrLngTableUsed;  // 1 To 37, by TableIndex
    int16_t intOutRow = 0;

    // Row counts of the 37 member tables (0 until InitGlobals).
    int16_t intBasPlaRows = 0;
    int16_t intAncBolRows = 0;
    int16_t intIRolRows = 0;
    int16_t intIColRows = 0;
    int16_t intIRafRows = 0;
    int16_t intTeeRows = 0;
    int16_t intAngEquAngHRRows = 0;
    int16_t intAngUneAngHRRows = 0;
    int16_t intAngEquAngCFRows = 0;
    int16_t intCSecChaHRRows = 0;
    int16_t intCSecChaCFRows = 0;
    int16_t intTubSecSHSRows = 0;
    int16_t intTubSecRHSRows = 0;
    int16_t intCirSecRodRows = 0;
    int16_t intCirSecCHSRows = 0;
    int16_t intHanRaiRows = 0;
    int16_t intCagLadRows = 0;
    int16_t intStaCasRows = 0;
    int16_t intConPlaRows = 0;
    int16_t intConBolRows = 0;
    int16_t intPurRows = 0;
    int16_t intGirRows = 0;
    int16_t intEavStrRows = 0;
    int16_t intSagRodRows = 0;
    int16_t intTriEavGutRows = 0;
    int16_t intTriValGutRows = 0;
    int16_t intTriEavTriRows = 0;
    int16_t intTriRakTriRows = 0;
    int16_t intTriRidCapRows = 0;
    int16_t intTriPeaPanRows = 0;
    int16_t intTriMasTriRows = 0;
    int16_t intTriDowRows = 0;
    int16_t intSheRooRows = 0;
    int16_t intSheSidRows = 0;
    int16_t intDecSheRows = 0;
    int16_t intGraRows = 0;
    int16_t intChePlaRows = 0;
    int16_t intMaxSST = 0;
    double dblPi = 0.0;

    FormInstances forms;

    // Message state.
    std::string strMsgTitle;
    rt::Variant varMsgInfo;
    rt::Variant varMsgExcl;
    rt::Variant varMsgCrit;
    rt::Variant varMsgOkCancelInfo;
    rt::Variant varMsgOkCancelExcl;
    rt::Variant varMsgOkCancelCrit;
    rt::Variant varMsgYesNoCancelQuest;
    rt::Variant varMsgYesNoQuest;
    rt::Variant varMsg;
    int32_t lngMsgAnswer = 0;
    std::string strRefocusCtl;
    // The Parent of the control to refocus: its form, frame or page.
    rt::Object* objRefocusForm = nullptr;
    // The form that container belongs to: the refocus touches the container
    // only while that form is still loaded.
    host::Form* objRefocusOwner = nullptr;

    // Common inputs of the caged ladder calculation.
    double dblCagLadEndHooWid = 0.0;
    double dblCagLadEndHooThi = 0.0;
    double dblCagLadVerWid = 0.0;
    double dblCagLadVerThi = 0.0;
    bool blnCagLadVerNum5 = false;
    bool blnCagLadVerNum7 = false;
    bool blnCagLadVerNum9 = false;
    double dblCagLadInnHooWid = 0.0;
    double dblCagLadInnHooThi = 0.0;
    double dblCagLadHooSpa = 0.0;
    double dblCagLadRunDia = 0.0;
    double dblCagLadRunSpa = 0.0;
    bool blnCagLadStrBar = false;
    double dblCagLadStrBarWid = 0.0;
    double dblCagLadStrBarThi = 0.0;
    bool blnCagLadStrRol = false;
    std::string strCagLadStrProTyp;
    std::string strCagLadStrSec;
    double dblCagLadBasHei = 0.0;
    bool blnCagLadHooTypCon = false;
    bool blnCagLadHooTypPar = false;
    double dblCagLadHooConRad = 0.0;
    double dblCagLadHooConRun = 0.0;
    double dblCagLadHooParRad = 0.0;
    double dblCagLadHooParRun = 0.0;

    // Common inputs of the handrail calculation.
    std::string strHanRaiPro;
    std::string strHanRaiHSec;
    double dblHanRaiHUniWeiBox = 0.0;
    std::string strHanRaiPSec;
    double dblHanRaiPUniWeiBox = 0.0;
    double dblHanRaiHei = 0.0;
    double dblHanRaiVerSid = 0.0;
    double dblHanRaiTPWid = 0.0;
    double dblHanRaiTPThi = 0.0;
    double dblHanRaiEndDisL = 0.0;
    double dblHanRaiEndDisR = 0.0;
    double dblHanRaiMidDis = 0.0;
    double dblHanRaiCleGap = 0.0;
    double dblHanRaiHUniWei = 0.0;
    double dblHanRaiPUniWei = 0.0;

    // Common inputs of the staircase calculation.
    std::string strStaCasStrProTyp;
    std::string strStaCasStrPro;
    std::string strStaCasStrSec;
    double dblStaCasStrUniWei = 0.0;
    bool blnStaCasBraYes = false;
    bool blnStaCasBraNo = false;
    std::string strStaCasBraProTyp;
    std::string strStaCasBraPro;
    std::string strStaCasBraSec;
    double dblStaCasBraUniWei = 0.0;
    double dblStaCasWidOve = 0.0;
    double dblStaCasWidFli = 0.0;
    double dblStaCasTreWid = 0.0;
    double dblStaCasTreNsg = 0.0;
    double dblStaCasFlaPlaWid = 0.0;
    double dblStaCasFlaPlaThi = 0.0;

    // Per-row working arrays, 0 To 31 once created.
#define KALVO_DECLARE_ROW_ARRAY(type, name) PublicArray<type> name;
    KALVO_ROW_ARRAYS(KALVO_DECLARE_ROW_ARRAY)
#undef KALVO_DECLARE_ROW_ARRAY

    // Calls visit(name, array) for every per-row working array.
    template <class Visitor>
    void ForEachRowArray(Visitor&& visit) {
#define KALVO_VISIT_ROW_ARRAY(type, name) visit(std::string_view(#name), name);
        KALVO_ROW_ARRAYS(KALVO_VISIT_ROW_ARRAY)
#undef KALVO_VISIT_ROW_ARRAY
    }
};

// Creates the per-row working arrays (0 To 31), arrStrRefSheets (1 To 7) and
// arrLngTableUsed (1 To 37), every element 0 or empty; arrays held before are
// replaced. Not an entry point; module initialisation calls it.
void InitPublicArrays(ProgramState& state);

// Every public variable back to its initial state, arrays released; the
// form-instance slots keep their content. Not an entry point; module
// teardown calls it.
void ResetPublicVariables(ProgramState& state);

}  // namespace kalvo
