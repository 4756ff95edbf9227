// The row readers, getters, the project information reader and the common
// module's message routine, through their entry points on the stand-in forms.
#include "rowdata/readers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/table_index.h"
#include "rowdata/getters.h"
#include "runtime/convert.h"
#include "runtime/worksheet.h"
#include "support/weights_fixture.h"

namespace kalvo {
namespace {

// A reader and its controls in output order, each "name:type" (S, D, I, L,
// B); a row reader's names end in "#", the row number.
struct ReaderCase {
    // The entry point passed to `Run` by name.
    const char* reader;
    // The form whose controls the reader takes its values from.
    const char* form;
    // Names may repeat: `ReadHandrailCommonInputs` lists `txtHanRaiEndDisL` twice, and both
    // outputs then expect that one box's value.
    std::vector<const char*> controls;
};

// A row reader is marked by a '#' in its first control, and `Rowed` uses that mark to put a row
// argument first. The last four entries, the common inputs of three forms and
// `ReadProjectInformation`, have no row. `ReadStaircaseRow` is the only row reader with L outputs,
// including its SST.
const ReaderCase kReaders[] = {
    {"ReadRolledIRow",
     "fmIRol",
     {"cmbIRolPro#:S", "cmbIRolSec#:S", "txtIRolUniWei#:D", "txtIRolLen#:D", "txtIRolNum#:D", "txtIRolExt#:D",
      "txtIRolWei#:D", "cmbIRolSST#:I"}},
    {"ReadTeeRow",
     "fmTRol",
     {"cmbTeePro#:S", "cmbTeeSec#:S", "txtTeeUniWei#:D", "txtTeeLen#:D", "txtTeeNum#:D", "txtTeeWei#:D",
      "cmbTeeSST#:I"}},
    {"ReadEqualAngleHrRow",
     "fmAngHR",
     {"cmbAngEquAngHRPro#:S", "cmbAngEquAngHRSec#:S", "txtAngEquAngHRUniWei#:D", "cmbAngEquAngHRTyp#:S",
      "txtAngEquAngHRLen#:D", "txtAngEquAngHRNum#:D", "txtAngEquAngHRWei#:D", "cmbAngEquAngHRSST#:I"}},
    {"ReadUnequalAngleHrRow",
     "fmAngHR",
     {"cmbAngUneAngHRPro#:S", "cmbAngUneAngHRSec#:S", "txtAngUneAngHRUniWei#:D", "cmbAngUneAngHRTyp#:S",
      "txtAngUneAngHRLen#:D", "txtAngUneAngHRNum#:D", "txtAngUneAngHRWei#:D", "cmbAngUneAngHRSST#:I"}},
    {"ReadEqualAngleCfRow",
     "fmAngCF",
     {"cmbAngEquAngCFSec#:S", "txtAngEquAngCFUniWei#:D", "cmbAngEquAngCFTyp#:S", "txtAngEquAngCFLen#:D",
      "txtAngEquAngCFNum#:D", "txtAngEquAngCFWei#:D", "cmbAngEquAngCFSST#:I"}},
    {"ReadChannelHrRow",
     "fmCRol",
     {"cmbCSecChaHRPro#:S", "cmbCSecChaHRSec#:S", "txtCSecChaHRUniWei#:D", "cmbCSecChaHRTyp#:S", "txtCSecChaHRLen#:D",
      "txtCSecChaHRNum#:D", "txtCSecChaHRWei#:D", "cmbCSecChaHRSST#:I"}},
    {"ReadChannelCfRow",
     "fmCRol",
     {"cmbCSecChaCFSec#:S", "txtCSecChaCFUniWei#:D", "cmbCSecChaCFTyp#:S", "txtCSecChaCFLen#:D", "txtCSecChaCFNum#:D",
      "txtCSecChaCFWei#:D", "cmbCSecChaCFSST#:I"}},
    {"ReadShsRow",
     "fmTubSec",
     {"cmbTubSecSHSPro#:S", "cmbTubSecSHSSec#:S", "txtTubSecSHSUniWei#:D", "txtTubSecSHSLen#:D", "txtTubSecSHSNum#:D",
      "txtTubSecSHSWei#:D", "cmbTubSecSHSSST#:I"}},
    {"ReadRhsRow",
     "fmTubSec",
     {"cmbTubSecRHSPro#:S", "cmbTubSecRHSSec#:S", "txtTubSecRHSUniWei#:D", "txtTubSecRHSLen#:D", "txtTubSecRHSNum#:D",
      "txtTubSecRHSWei#:D", "cmbTubSecRHSSST#:I"}},
    {"ReadCircularRodRow",
     "fmCirSec",
     {"txtCirSecRodDia#:D", "txtCirSecRodLen#:D", "txtCirSecRodNum#:D", "txtCirSecRodWei#:D", "cmbCirSecRodSST#:I"}},
    {"ReadCircularHollowRow",
     "fmCirSec",
     {"cmbCirSecCHSPro#:S", "cmbCirSecCHSSec#:S", "txtCirSecCHSUniWei#:D", "txtCirSecCHSLen#:D", "txtCirSecCHSNum#:D",
      "txtCirSecCHSWei#:D", "cmbCirSecCHSSST#:I"}},
    {"ReadBasePlateRow",
     "fmBasPla",
     {"cmbBasPlaSha#:S", "txtBasPlaThi#:D", "txtBasPlaWid#:D", "txtBasPlaLen#:D", "txtBasPlaDia#:D", "txtBasPlaAre#:D",
      "txtBasPlaNum#:D", "txtBasPlaExt#:D", "txtBasPlaWei#:D", "cmbBasPlaSST#:I"}},
    {"ReadAnchorBoltRow",
     "fmAncBol",
     {"cmbAncBolDia#:S", "txtAncBolUniWei#:D", "txtAncBolNum#:D", "txtAncBolWei#:D", "cmbAncBolSST#:I"}},
    {"ReadConnectionPlateRow",
     "fmCon",
     {"cmbConPlaSha#:S", "txtConPlaThi#:D", "txtConPlaWid#:D", "txtConPlaLen#:D", "txtConPlaDia#:D", "txtConPlaAre#:D",
      "txtConPlaNum#:D", "txtConPlaExt#:D", "txtConPlaWei#:D", "cmbConPlaSST#:I"}},
    {"ReadConnectionBoltRow",
     "fmCon",
     {"cmbConBolDia#:S", "txtConBolUniWei#:D", "txtConBolNum#:D", "txtConBolWei#:D", "cmbConBolSST#:I"}},
    {"ReadGratingRow",
     "fmGra",
     {"cmbGraSiz#:S", "txtGraUniWei#:D", "txtGraLen#:D", "txtGraWid#:D", "txtGraAre#:D", "txtGraNum#:D", "txtGraExt#:D",
      "txtGraWei#:D", "cmbGraSST#:I"}},
    {"ReadChequeredPlateRow",
     "fmChePla",
     {"cmbChePlaThi#:S", "txtChePlaUniWei#:D", "txtChePlaLen#:D", "txtChePlaWid#:D", "txtChePlaAre#:D",
      "txtChePlaNum#:D", "txtChePlaExt#:D", "txtChePlaWei#:D", "cmbChePlaSST#:I"}},
    {"ReadPurlinRow",
     "fmPur",
     {"cmbPurSec#:S", "txtPurUniWei#:D", "cmbPurMod#:S", "txtPurLen#:D", "txtPurNum#:D", "txtPurBay#:D", "txtPurExt#:D",
      "txtPurWei#:D", "cmbPurSST#:I"}},
    {"ReadGirtRow",
     "fmGir",
     {"cmbGirSec#:S", "txtGirUniWei#:D", "cmbGirMod#:S", "txtGirLen#:D", "txtGirNum#:D", "txtGirBay#:D", "txtGirExt#:D",
      "txtGirWei#:D", "cmbGirSST#:I"}},
    {"ReadEaveStrutRow",
     "fmEavStr",
     {"cmbEavStrSec#:S", "txtEavStrUniWei#:D", "txtEavStrLen#:D", "txtEavStrNum#:D", "txtEavStrWei#:D",
      "cmbEavStrSST#:I"}},
    {"ReadSagRodRow",
     "fmSagRod",
     {"txtSagRodDia#:D", "txtSagRodLen#:D", "cmbSagRodLinPerBay#:D", "txtSagRodBay#:D", "txtSagRodPerLin#:D",
      "txtSagRodWei#:D", "cmbSagRodSST#:I"}},
    {"ReadEaveGutterRow",
     "fmTriAndFla",
     {"cmbTriEavGutTyp#:S", "txtTriEavGutUniWei#:D", "txtTriEavGutLen#:D", "txtTriEavGutNum#:D", "txtTriEavGutWei#:D",
      "cmbTriEavGutSST#:I"}},
    {"ReadValleyGutterRow",
     "fmTriAndFla",
     {"cmbTriValGutTyp#:S", "txtTriValGutUniWei#:D", "txtTriValGutLen#:D", "txtTriValGutNum#:D", "txtTriValGutWei#:D",
      "cmbTriValGutSST#:I"}},
    {"ReadEaveTrimRow",
     "fmTriAndFla",
     {"cmbTriEavTriTyp#:S", "txtTriEavTriUniWei#:D", "txtTriEavTriLen#:D", "txtTriEavTriNum#:D", "txtTriEavTriWei#:D",
      "cmbTriEavTriSST#:I"}},
    {"ReadRakeTrimRow",
     "fmTriAndFla",
     {"cmbTriRakTriTyp#:S", "txtTriRakTriUniWei#:D", "txtTriRakTriLen#:D", "txtTriRakTriNum#:D", "txtTriRakTriWei#:D",
      "cmbTriRakTriSST#:I"}},
    {"ReadRidgeCapRow",
     "fmTriAndFla",
     {"cmbTriRidCapTyp#:S", "txtTriRidCapUniWei#:D", "txtTriRidCapLen#:D", "txtTriRidCapNum#:D", "txtTriRidCapWei#:D",
      "cmbTriRidCapSST#:I"}},
    {"ReadPeakPanelRow",
     "fmTriAndFla",
     {"cmbTriPeaPanTyp#:S", "txtTriPeaPanUniWei#:D", "txtTriPeaPanLen#:D", "txtTriPeaPanNum#:D", "txtTriPeaPanWei#:D",
      "cmbTriPeaPanSST#:I"}},
    {"ReadMasonryTrimRow",
     "fmTriAndFla",
     {"cmbTriMasTriTyp#:S", "txtTriMasTriUniWei#:D", "txtTriMasTriLen#:D", "txtTriMasTriNum#:D", "txtTriMasTriWei#:D",
      "cmbTriMasTriSST#:I"}},
    {"ReadDownspoutRow",
     "fmTriAndFla",
     {"cmbTriDowTyp#:S", "txtTriDowUniWei#:D", "txtTriDowLen#:D", "txtTriDowNum#:D", "txtTriDowWei#:D",
      "cmbTriDowSST#:I"}},
    {"ReadRoofSheetRow",
     "fmShe",
     {"cmbSheRooThi#:S", "txtSheRooUniWei#:D", "txtSheRooLen#:D", "txtSheRooWid#:D", "txtSheRooAre#:D",
      "txtSheRooNum#:D", "txtSheRooExt#:D", "txtSheRooWei#:D", "cmbSheRooSST#:I"}},
    {"ReadSideSheetRow",
     "fmShe",
     {"cmbSheSidThi#:S", "txtSheSidUniWei#:D", "txtSheSidLen#:D", "txtSheSidWid#:D", "txtSheSidAre#:D",
      "txtSheSidNum#:D", "txtSheSidExt#:D", "txtSheSidWei#:D", "cmbSheSidSST#:I"}},
    {"ReadDeckSheetRow",
     "fmDecShe",
     {"cmbDecSheThi#:S", "txtDecSheUniWei#:D", "txtDecSheLen#:D", "txtDecSheWid#:D", "txtDecSheAre#:D",
      "txtDecSheNum#:D", "txtDecSheExt#:D", "txtDecSheWei#:D", "cmbDecSheSST#:I"}},
    {"ReadHandrailRow",
     "fmHanRai",
     {"txtHanRaiLen#:D", "cmbHanRaiBT#:S", "txtHanRaiExt#:D", "txtHanRaiWei#:D", "cmbHanRaiSST#:I"}},
    {"ReadCagedLadderRow",
     "fmCagLad",
     {"txtCagLadHei#:D", "txtCagLadNum#:D", "txtCagLadExt#:D", "txtCagLadWei#:D", "cmbCagLadSST#:I"}},
    {"ReadStaircaseRow",
     "fmStaCas",
     {"cmbStaCasID#:S", "cmbStaCasFliID#:S", "txtStaCasA#:D", "txtStaCasB#:D", "txtStaCasC#:D", "txtStaCasH#:D",
      "txtStaCasRisNum#:L", "cmbStaCasFloTyp#:S", "cmbStaCasGraSiz#:S", "cmbStaCasCheThi#:S", "txtStaCasFliNum#:L",
      "txtStaCasExt#:D", "txtStaCasWei#:D", "cmbStaCasSST#:L"}},
    {"ReadHandrailCommonInputs",
     "fmHanRai",
     {"cmbHanRaiPro:S", "cmbHanRaiHSec:S", "txtHanRaiHUniWei:D", "cmbHanRaiPSec:S", "txtHanRaiPUniWei:D",
      "txtHanRaiHei:D", "txtHanRaiVerSid:D", "txtHanRaiTPWid:D", "txtHanRaiTPThi:D", "txtHanRaiEndDisL:D",
      "txtHanRaiEndDisL:D", "txtHanRaiMidDis:D", "txtHanRaiCleGap:D"}},
    {"ReadCagedLadderCommonInputs",
     "fmCagLad",
     {"txtCagLadEndHooWid:D",   "txtCagLadEndHooThi:D",  "txtCagLadVerWid:D",
      "txtCagLadVerThi:D",      "optCagLadVerNum5:B",    "optCagLadVerNum7:B",
      "optCagLadVerNum9:B",     "txtCagLadInnHooWid:D",  "txtCagLadInnHooThi:D",
      "txtCagLadHooSpa:D",      "txtCagLadEndHooWid1:D", "txtCagLadEndHooThi1:D",
      "txtCagLadRunDia:D",      "txtCagLadRunSpa:D",     "optStrBar:B",
      "txtCagLadStrBarWid:D",   "txtCagLadStrBarThi:D",  "optStrRol:B",
      "cmbStringerProTyp:S",    "cmbStringerPro:S",      "cmbStringerSec:S",
      "txtStringerSecUniWei:D", "txtCagLadBasHei:D",     "optCagLadHooTypCon:B",
      "optCagLadHooTypPar:B",   "txtCagLadHooConRad:D",  "txtCagLadHooConRun:D",
      "txtCagLadHooParRad:D",   "txtCagLadHooParRun:D"}},
    {"ReadStaircaseCommonInputs",
     "fmStaCas",
     {"cmbStringerProTyp:S", "cmbStringerPro:S", "cmbStringerSec:S", "txtStringerSecUniWei:D", "optBraYes:B",
      "optBraNo:B", "cmbBracingProTyp:S", "cmbBracingPro:S", "cmbBracingSec:S", "txtBracingSecUniWei:D",
      "txtStaCasWidOve:D", "txtStaCasWidFli:D", "txtStaCasTreWid:D", "txtStaCasTreNsg:D", "TxtStaCasFlaPlaWid:D",
      "TxtStaCasFlaPlaThi:D"}},
    {"ReadProjectInformation",
     "fmProInf",
     {"chkSki:B",     "txtCliNam:S",  "txtProNum:S",  "txtDocNum:S",  "txtProTit:S",  "txtStrNam:S",  "txtStrTyp:S",
      "txtStrMem:S",  "txtLocGri:S",  "txtMemDes:S",  "chkYesNo1:B",  "txtRevNum1:S", "txtPreBy1:S",  "txtPreDat1:S",
      "txtCheBy1:S",  "txtCheDat1:S", "chkYesNo2:B",  "txtRevNum2:S", "txtPreBy2:S",  "txtPreDat2:S", "txtCheBy2:S",
      "txtCheDat2:S", "chkYesNo3:B",  "txtRevNum3:S", "txtPreBy3:S",  "txtPreDat3:S", "txtCheBy3:S",  "txtCheDat3:S"}},
};

// Forms, state, host and the `Run` and `Set` helpers come from `WeightsFixture`.
class ReadersTest : public testing::WeightsFixture {
protected:
    // The row calculations bound to the rows stay out of the way.
    ReadersTest() { State().blnLoading = true; }
    // Returns the loaded form whose name matches exactly, or else adds one, so repeated calls in a
    // test reuse the same instance and its texts.
    host::Form& Form(std::string_view name) {
        for (int32_t i = 0; i < Lib().LoadedForms().Count(); ++i) {
            if (Lib().LoadedForms().Item(i).Name() == name) return Lib().LoadedForms().Item(i);
        }
        return host.Forms().Add(name);
    }
    // The caller's variables: a marker value per type.
    static rt::Variant Marker(char type) {
        // Each marker (-1, -1.0, "before", false) differs from any value the tests type in, so a
        // kept caller value is easy to tell apart from a read one.
        switch (type) {
        case 'S': return std::string("before");
        case 'D': return -1.0;
        case 'I': return int16_t{-1};
        case 'L': return int32_t{-1};
        default: return false;
        }
    }
    // Returns the entry's completion status, which the tests compare with `kEntryCompleted`.
    int32_t Read(const std::string& reader, std::vector<rt::Variant>& args) { return Run(reader, args); }
};

// A control name with its row number filled in, and its type letter from the table.
struct Control {
    std::string name;
    char type;
};

// Takes `text` by value, so the table stays unchanged. It strips the two-character ":X" suffix and
// replaces a trailing '#' with the row, e.g. "txtTeeLen#:D" at row 3 becomes "txtTeeLen3" with
// type 'D'.
std::vector<Control> ControlsOf(const ReaderCase& c, int16_t row) {
    std::vector<Control> controls;
    for (std::string text : c.controls) {
        const char type = text.back();
        text.resize(text.size() - 2);
        if (!text.empty() && text.back() == '#') text = text.substr(0, text.size() - 1) + std::to_string(row);
        controls.push_back({text, type});
    }
    return controls;
}

// `Controls` raises `rt::Error` for an unknown name, and catching it turns the lookup into a yes
// or no.
bool HasControl(host::Form& form, const std::string& name) {
    try {
        form.Controls(name);
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

// Only the first control is checked for the '#' mark.
bool Rowed(const ReaderCase& c) { return std::string_view(c.controls.front()).find('#') != std::string_view::npos; }

TEST_F(ReadersTest, EveryReaderTakesItsControlsInOrderIntoTheCallersVariants) {
    for (const ReaderCase& c : kReaders) {
        // Rows 3 and 12 check that the row argument picks the numbered controls, not a fixed one.
        for (int16_t row : {int16_t{3}, int16_t{12}}) {
            // A reader without rows runs once.
            if (!Rowed(c) && row == 12) continue;
            SCOPED_TRACE(std::string(c.reader) + " row " + std::to_string(row));
            host::Form& form = Form(c.form);
            const std::vector<Control> controls = ControlsOf(c, row);
            if (row == 12 && !HasControl(form, controls.back().name)) continue;  // a table of fewer rows
            std::map<std::string, rt::Variant> expected;
            for (size_t i = 0; i < controls.size(); ++i) {
                const Control& k = controls[i];
                // A repeated name keeps the value typed for its first position, which is the value
                // the box ends up showing.
                if (expected.count(k.name)) continue;
                // Each control gets its own number, e.g. the third control (`i` = 2) at row 3
                // gives n = 6. A D box then reads "6.5" and expects 6.5, and an S box reads " s6 "
                // with its blanks kept in the expected string.
                const int32_t n = static_cast<int32_t>(i) + 1 + row;
                switch (k.type) {
                case 'S':
                    // The comma operator sets the box text and records the expected value in one
                    // statement.
                    form.Controls(k.name).SetText(" s" + std::to_string(n) + " "),
                        expected[k.name] = " s" + std::to_string(n) + " ";
                    break;
                case 'D': form.Controls(k.name).SetText(std::to_string(n) + ".5"), expected[k.name] = n + 0.5; break;
                case 'I':
                    // The expected value is `int16_t` because the Variant comparison needs the
                    // same type as well as the same value.
                    form.Controls(k.name).SetText(std::to_string(n)), expected[k.name] = static_cast<int16_t>(n);
                    break;
                case 'L': form.Controls(k.name).SetText(std::to_string(n)), expected[k.name] = n; break;
                // Every option box is set to True, but setting one in a group clears the others;
                // the check below allows for that.
                case 'B': form.Controls(k.name).SetValue(true), expected[k.name] = true; break;
                }
            }
            std::vector<rt::Variant> args;
            // The row goes first as `int16_t`, and the outputs follow it.
            if (Rowed(c)) args.emplace_back(row);
            // Outputs start as markers, so an output the reader skipped would show up as a
            // mismatch.
            for (const Control& k : controls) args.push_back(Marker(k.type));
            ASSERT_EQ(Read(c.reader, args), kEntryCompleted);
            // With a row argument in front, control i lands at args[i + 1].
            const size_t first = Rowed(c) ? 1 : 0;
            for (size_t i = 0; i < controls.size(); ++i) {
                const rt::Variant& want = expected[controls[i].name];
                // Option buttons of one group clear each other: only the last one chosen holds True.
                if (controls[i].type == 'B' && !form.Controls(controls[i].name).Value().AsBool()) {
                    // A cleared option is expected as False even though the map recorded True for
                    // it.
                    EXPECT_EQ(args[first + i], rt::Variant(false)) << controls[i].name;
                    continue;
                }
                EXPECT_EQ(args[first + i], want) << controls[i].name;
            }
        }
    }
}

// In these cases an unreadable text leaves the caller's value in place and the later outputs are
// still filled.
TEST_F(ReadersTest, FailedConversionsKeepTheCallersValueAndTheRestIsStillRead) {
    host::Form& form = Form("fmTRol");
    struct Case {
        const char* len;
        const char* sst;
        rt::Variant lenOut;
        rt::Variant sstOut;
    };
    // Traced cases: "12m" keeps -1.0 while "30" gives 30; "40000" keeps the SST at -1, since it
    // does not fit `int16_t`; " 2 " gives 2.0 and "2.5" gives 2; "1,500" reads as 1500.0, but
    // "1,0" keeps -1.
    const Case cases[] = {
        {"12m", "30", -1.0, int16_t{30}}, {"", "", -1.0, int16_t{-1}},    {"1,5", "40000", -1.0, int16_t{-1}},
        {" 2 ", "2.5", 2.0, int16_t{2}},  {"abc", "7", -1.0, int16_t{7}}, {"1,500", "1,0", 1500.0, int16_t{-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.len) + "|" + c.sst);
        Set(form, "txtTeeLen3", c.len);
        Set(form, "cmbTeeSST3", c.sst);
        Set(form, "txtTeeNum3", "4");
        Set(form, "txtTeeWei3", "");
        // The order is row 3, profile, section, unit weight, length, number, weight and SST, so
        // index 4 is the length and index 7 the SST.
        std::vector<rt::Variant> args{int16_t{3}, "x", "y", -1.0, -1.0, -1.0, -1.0, int16_t{-1}};
        ASSERT_EQ(Read("ReadTeeRow", args), kEntryCompleted);
        EXPECT_EQ(args[4], c.lenOut);
        EXPECT_EQ(args[5], rt::Variant(4.0));
        // The weight box is set to "" on each pass, and an empty box keeps -1.0 here.
        EXPECT_EQ(args[6], rt::Variant(-1.0));  // an empty weight box
        EXPECT_EQ(args[7], c.sstOut);
        // The profile box is never set, and its empty text still replaces "x": text outputs take
        // the box as it stands.
        EXPECT_EQ(args[1], rt::Variant(""));
    }
}

TEST_F(ReadersTest, BlankTestsOfTheAssemblyReaders) {
    host::Form& stair = Form("fmStaCas");
    // All empty: texts "", numbers 0, the SST kept.
    std::vector<rt::Variant> row(15, rt::Variant(int32_t{-1}));
    row[0] = int16_t{20};
    for (size_t i : {1, 2, 8, 9, 10}) row[i] = "x";
    for (size_t i : {3, 4, 5, 6, 12, 13}) row[i] = -1.0;
    ASSERT_EQ(Read("ReadStaircaseRow", row), kEntryCompleted);
    for (size_t i : {1, 2, 8, 9, 10}) EXPECT_EQ(row[i], rt::Variant("")) << i;
    for (size_t i : {3, 4, 5, 6, 12, 13}) EXPECT_EQ(row[i], rt::Variant(0.0)) << i;
    // An empty L box gives `int32_t` 0 rather than keeping the caller's -1.
    EXPECT_EQ(row[7], rt::Variant(int32_t{0}));
    EXPECT_EQ(row[11], rt::Variant(int32_t{0}));
    // The empty SST box is the one L output that keeps the caller's value.
    EXPECT_EQ(row[14], rt::Variant(int32_t{-1}));
    // Risers "1x" keep; a fraction of flights rounds.
    Set(stair, "txtStaCasRisNum20", "1x");
    Set(stair, "txtStaCasFliNum20", "2.5");
    // The previous read set this slot to 0, so 9 is put back to show that "1x" keeps it.
    row[7] = int32_t{9};
    ASSERT_EQ(Read("ReadStaircaseRow", row), kEntryCompleted);
    EXPECT_EQ(row[7], rt::Variant(int32_t{9}));
    // A flight count of "2.5" comes back as 2.
    EXPECT_EQ(row[11], rt::Variant(int32_t{2}));

    host::Form& ladder = Form("fmCagLad");
    Set(ladder, "txtCagLadHooSpa", " ");
    std::vector<rt::Variant> common(29, rt::Variant(-1.0));
    // The option positions and the three stringer text positions follow the
    // `ReadCagedLadderCommonInputs` order in `kReaders`.
    for (size_t i : {4, 5, 6, 14, 17, 23, 24}) common[i] = true;
    for (size_t i : {18, 19, 20}) common[i] = "x";
    ASSERT_EQ(Read("ReadCagedLadderCommonInputs", common), kEntryCompleted);
    EXPECT_EQ(common[9], rt::Variant(-1.0));  // one blank is not empty, and no number
    // An untouched, empty box gives 0.0.
    EXPECT_EQ(common[0], rt::Variant(0.0));
    EXPECT_EQ(common[18], rt::Variant(""));
    // An option that was never chosen comes back as False over the caller's True.
    EXPECT_EQ(common[4], rt::Variant(false));
}

TEST_F(ReadersTest, FormsNotLoadedGiveTheBlankValuesOnlyWhereThereIsATest) {
    // No form is loaded in this test, since `Form()` is never called.
    std::vector<rt::Variant> common(16, rt::Variant(-1.0));
    for (size_t i : {0, 1, 2, 6, 7, 8}) common[i] = "kept";
    common[4] = true;
    common[5] = true;
    ASSERT_EQ(Read("ReadStaircaseCommonInputs", common), kEntryCompleted);
    // With `fmStaCas` not loaded, the numeric outputs become 0.0 while the texts and the True
    // options are kept.
    for (size_t i : {3, 9, 10, 11, 12, 13, 14, 15}) EXPECT_EQ(common[i], rt::Variant(0.0)) << i;
    for (size_t i : {0, 1, 2, 6, 7, 8}) EXPECT_EQ(common[i], rt::Variant("kept")) << i;
    EXPECT_EQ(common[4], rt::Variant(true));

    std::vector<rt::Variant> tee{int16_t{1}, "p", "s", 1.0, 2.0, 3.0, 4.0, int16_t{5}};
    const std::vector<rt::Variant> before = tee;
    ASSERT_EQ(Read("ReadTeeRow", tee), kEntryCompleted);
    // `ReadTeeRow` with its form not loaded changes none of its outputs, so the whole vector is
    // compared.
    EXPECT_EQ(tee, before);
}

TEST_F(ReadersTest, ProjectInformation) {
    struct Case {
        bool loaded;
        const char* memberDesignation;
        const char* revision;
        rt::Variant output10;
        rt::Variant revisionOut;
    };
    // An empty member designation comes back as the fixed text in the first case, while a single
    // blank passes through unchanged. When the form is not loaded, that fixed text still comes
    // back while the other outputs keep "kept".
    const Case cases[] = {
        {true, "", "2", "Zemt", "2"},
        {true, " ", "", " ", ""},
        {true, "Beam B1", "P1", "Beam B1", "P1"},
        {false, "", "", "Zemt", "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memberDesignation);
        if (c.loaded) {
            host::Form& form = Form("fmProInf");
            Set(form, "txtMemDes", c.memberDesignation);
            Set(form, "txtRevNum2", c.revision);
            Set(form, "txtStrNam", "Pipe Rack 3");
            form.Controls("chkYesNo2").SetValue(true);
        } else {
            while (Lib().LoadedForms().Count() > 0) Lib().LoadedForms().Unload(Lib().LoadedForms().Item(0));
        }
        std::vector<rt::Variant> args(28, rt::Variant("kept"));
        // Indexes 0, 10, 16 and 22 are the check boxes and start False.
        for (size_t i : {0, 10, 16, 22}) args[i] = false;
        ASSERT_EQ(Read("ReadProjectInformation", args), kEntryCompleted);
        EXPECT_EQ(args[9], c.output10);
        EXPECT_EQ(args[17], c.revisionOut);
        EXPECT_EQ(args[5], c.loaded ? rt::Variant("Pipe Rack 3") : rt::Variant("kept"));
        // `chkYesNo2` reads True when loaded; otherwise the caller's False stays.
        EXPECT_EQ(args[16], rt::Variant(c.loaded));
    }
}

TEST_F(ReadersTest, TaperedRowsWithTheirFlangeAndWebWeights) {
    struct Case {
        const char* reader;
        const char* form;
        const char* stem;
        // Together with `stem` and the row, these fill boxes named e.g. "txtIColFlaWid3".
        std::vector<const char*> texts;  // FlaWid FlaThi WebDepSta WebDepEnd WebThi Len Num Ext
        double flange;
        double web;
        double shown;
    };
    const Case cases[] = {
        {"ReadTaperedColumnRow",
         "fmTapICol",
         "ICol",
         {"0.2", "10", "0.3", "0.5", "6", "8", "2", "5"},
         527.52,
         316.512,
         844.04},
        {"ReadTaperedBeamRow",
         "fmTapIBea",
         "IRaf",
         {"0.25", "12", "0.6", "0.9", "6", "7.5", "1", "0"},
         353.25,
         264.9375,
         618.19},
        {"ReadTaperedBeamRow",
         "fmTapIBea",
         "IRaf",
         {"0.25", "12", "0.4", "0.4", "8", "6", "1", ""},
         282.6,
         150.72,
         433.32},
    };
    const char* fields[] = {"FlaWid", "FlaThi", "WebDepSta", "WebDepEnd", "WebThi", "Len", "Num", "Ext"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        host::Form& form = Form(c.form);
        for (size_t i = 0; i < 8; ++i) Set(form, std::string("txt") + c.stem + fields[i] + "3", c.texts[i]);
        // The layout is row 3, nine doubles, an `int16_t` at 10, and the flange and web weights at
        // 11 and 12, which the reader fills.
        std::vector<rt::Variant> args{int16_t{3}};
        for (int i = 0; i < 9; ++i) args.emplace_back(0.0);  // the extra left empty stays 0
        args.emplace_back(int16_t{0});
        args.emplace_back(0.0);
        args.emplace_back(0.0);
        ASSERT_EQ(Read(c.reader, args), kEntryCompleted);
        EXPECT_NEAR(args[11].AsDouble(), c.flange, 1e-9);
        EXPECT_NEAR(args[12].AsDouble(), c.web, 1e-9);
        // The shown weight is the sum rounded up to 0.01: 527.52 + 316.512 = 844.032 gives 844.04,
        // and 353.25 + 264.9375 = 618.1875 gives 618.19.
        EXPECT_EQ(rt::wsf::Ceiling(args[11].AsDouble() + args[12].AsDouble(), 0.01), c.shown);
    }
}

TEST_F(ReadersTest, GettersReadTheShownWeight) {
    struct Case {
        const char* getter;
        const char* form;
        const char* box;
        int16_t row;
        const char* text;
        // An empty box, a text with a unit, or a row whose box was not set (row 16 while box 15
        // holds "3") all leave the -1.0.
        double weight;  // -1: the caller's value stays
    };
    const Case cases[] = {
        {"GetTeeRowWeight", "fmTRol", "txtTeeWei3", 3, "56.25", 56.25},
        {"GetRolledIRowWeight", "fmIRol", "txtIRolWei12", 12, "711.17", 711.17},
        {"GetAnchorBoltRowWeight", "fmAncBol", "txtAncBolWei3", 3, "12.5", 12.5},
        {"GetHandrailRowWeight", "fmHanRai", "txtHanRaiWei1", 1, "456.05", 456.05},
        {"GetCagedLadderRowWeight", "fmCagLad", "txtCagLadWei15", 15, "444.97", 444.97},
        {"GetStaircaseRowWeight", "fmStaCas", "txtStaCasWei20", 20, "750.11", 750.11},
        {"GetDownspoutRowWeight", "fmTriAndFla", "txtTriDowWei2", 2, "10.13", 10.13},
        {"GetChequeredPlateRowWeight", "fmChePla", "txtChePlaWei1", 1, "", -1},
        {"GetGratingRowWeight", "fmGra", "txtGraWei1", 1, "12 kg", -1},
        {"GetTeeRowWeight", "fmTRol", "txtTeeWei15", 16, "3", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.getter);
        Set(Form(c.form), c.box, c.text);
        std::vector<rt::Variant> args{c.row, -1.0};
        // Screen updating is switched on first, so the check below shows that the getter turns it
        // off.
        host.Application().SetScreenUpdating(true);
        ASSERT_EQ(Read(c.getter, args), kEntryCompleted);
        EXPECT_EQ(args[1], rt::Variant(c.weight));
        EXPECT_FALSE(host.Application().ScreenUpdating());
    }
    // The form not loaded.
    double weight = 7.0;
    int16_t row = 1;
    // `fmPur` is never loaded in this test, so the direct call leaves 7.0 unchanged.
    GetTableRowWeight(Lib(), lngIdxPur, row, weight);
    EXPECT_EQ(weight, 7.0);
}

TEST_F(ReadersTest, ShowMessageClearCommon) {
    struct Case {
        rt::Variant style;
        int32_t answer;  // queued; 0 none
        int32_t kept;    // lngMsgAnswer afterwards
        int16_t flag;
        bool fails = false;  // the box cannot be shown
    };
    // In these cases the flag is 0 only where the answer is 1. It is -1 otherwise, including when
    // no box is shown for the non-numeric style or a failing box. `lngMsgAnswer` ends as the
    // queued answer, or 0 when no box was shown.
    const Case cases[] = {
        {int32_t{64}, 1, 1, 0},  {int32_t{65}, 2, 2, -1}, {int32_t{65}, 1, 1, 0},         {int32_t{36}, 6, 6, -1},
        {int32_t{35}, 7, 7, -1}, {int32_t{35}, 2, 2, -1}, {std::string("abc"), 0, 0, -1}, {int32_t{65}, 0, 0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::CStr(c.style));
        State().strMsgTitle = "Other";
        State().lngMsgAnswer = 1;  // the last box said OK
        if (c.answer != 0) host.Ui().QueueAnswer(c.answer);
        if (c.fails) host.Ui().FailNextMessageBoxes(1);
        // The count before the call, so each case sees only the box it caused.
        const size_t shown = host.Ui().Messages().size();
        // Message, style and a flag that starts at -1.
        std::vector<rt::Variant> args{"Check the rows", c.style, int16_t{-1}};
        ASSERT_EQ(Run("ShowMessageClearCommon", args), kEntryCompleted);
        EXPECT_EQ(State().lngMsgAnswer, c.kept);
        EXPECT_EQ(args[2], rt::Variant(c.flag));
        if (c.answer != 0) {
            ASSERT_EQ(host.Ui().Messages().size(), shown + 1);
            // The title is fixed, not the "Other" put in `strMsgTitle`.
            EXPECT_EQ(host.Ui().Messages().back().title, "Wendlor Technologies");
        } else {
            // No box was recorded, for either the non-numeric style or the failing box.
            EXPECT_EQ(host.Ui().Messages().size(), shown);
        }
    }
}

TEST_F(ReadersTest, AllEntryPointsOfReadersAndCalculationsAreRegistered) {
    const char* const names[] = {
        "ReadRolledIRow",
        "ReadTeeRow",
        "ReadEqualAngleHrRow",
        "ReadUnequalAngleHrRow",
        "ReadEqualAngleCfRow",
        "ReadChannelHrRow",
        "ReadChannelCfRow",
        "ReadShsRow",
        "ReadRhsRow",
        "ReadCircularRodRow",
        "ReadCircularHollowRow",
        "ReadBasePlateRow",
        "ReadAnchorBoltRow",
        "ReadConnectionPlateRow",
        "ReadConnectionBoltRow",
        "ReadGratingRow",
        "ReadChequeredPlateRow",
        "ReadPurlinRow",
        "ReadGirtRow",
        "ReadEaveStrutRow",
        "ReadSagRodRow",
        "ReadEaveGutterRow",
        "ReadValleyGutterRow",
        "ReadEaveTrimRow",
        "ReadRakeTrimRow",
        "ReadRidgeCapRow",
        "ReadPeakPanelRow",
        "ReadMasonryTrimRow",
        "ReadDownspoutRow",
        "ReadRoofSheetRow",
        "ReadSideSheetRow",
        "ReadDeckSheetRow",
        "ReadTaperedColumnRow",
        "ReadTaperedBeamRow",
        "ComputeTaperedColumnWeights",
        "ComputeTaperedBeamWeights",
        "ReadProjectInformation",
        "ReadHandrailRow",
        "ReadHandrailCommonInputs",
        "ReadCagedLadderRow",
        "ReadCagedLadderCommonInputs",
        "ReadStaircaseRow",
        "ReadStaircaseCommonInputs",
        "GetBasePlateRowWeight",
        "GetAnchorBoltRowWeight",
        "GetRolledIRowWeight",
        "GetTeeRowWeight",
        "GetEqualAngleHrRowWeight",
        "GetUnequalAngleHrRowWeight",
        "GetEqualAngleCfRowWeight",
        "GetChannelHrRowWeight",
        "GetChannelCfRowWeight",
        "GetShsRowWeight",
        "GetRhsRowWeight",
        "GetCircularRodRowWeight",
        "GetCircularHollowRowWeight",
        "GetHandrailRowWeight",
        "GetCagedLadderRowWeight",
        "GetStaircaseRowWeight",
        "GetConnectionPlateRowWeight",
        "GetConnectionBoltRowWeight",
        "GetPurlinRowWeight",
        "GetGirtRowWeight",
        "GetEaveStrutRowWeight",
        "GetSagRodRowWeight",
        "GetEaveGutterRowWeight",
        "GetValleyGutterRowWeight",
        "GetEaveTrimRowWeight",
        "GetRakeTrimRowWeight",
        "GetRidgeCapRowWeight",
        "GetPeakPanelRowWeight",
        "GetMasonryTrimRowWeight",
        "GetDownspoutRowWeight",
        "GetRoofSheetRowWeight",
        "GetSideSheetRowWeight",
        "GetDeckSheetRowWeight",
        "GetGratingRowWeight",
        "GetChequeredPlateRowWeight",
        "ShowMessageClearCommon",
        "RecalcRolledIRow",
        "RecalcTeeRow",
        "RecalcEqualAngleHrRow",
        "RecalcUnequalAngleHrRow",
        "RecalcShsRow",
        "RecalcRhsRow",
        "RecalcCircularHollowRow",
        "CalcHandrailRailWeight",
        "CalcHandrailPostWeight",
        "CalcHandrailToePlateWeight",
        "CalcHandrailBaseWeight",
        "RecalcHandrailRow",
        "CalcCagedLadderStringerWeight",
        "CalcCagedLadderBracketWeight",
        "CalcCagedLadderHoopWeight",
        "CalcCagedLadderRungWeight",
        "CalcCagedLadderVerticalWeight",
        "RecalcCagedLadderRow",
        "CalcStaircaseStringerWeight",
        "CalcStaircaseLandingWeight",
        "CalcStaircaseTreadWeight",
        "CalcStaircaseTreadFixingWeight",
        "CalcStaircaseTreadBoltWeight",
        "CalcStaircaseBracingWeight",
        "CalcStaircaseFlatPlateWeight",
        "RecalcStaircaseRow",
    };
    // Guards the list itself, so a name dropped or added by mistake shows up here.
    EXPECT_EQ(std::size(names), 105u);
    for (const char* name : names) {
        const Registry::Entry* entry = Lib().registry.Find(name);
        ASSERT_NE(entry, nullptr) << name;
        // Each name must be registered as a standard procedure, not merely present.
        EXPECT_EQ(entry->kind, EntryKind::StandardProcedure) << name;
    }
}

}  // namespace
}  // namespace kalvo
