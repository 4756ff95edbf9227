/*
 * Plays a generated script into a scripted session one line at a time and records every line, so
 * the recording can be replayed as a whole. The constructor queues the opening answers and opens
 * the default workbook; FillForms then fills project information and the section catalogues, and
 * each later form through FillForm, its prelude and FillRow per filled row; Finish must come after
 * FillForms, on the last form. Every action passes through Act into Play, which parses, runs and
 * records the line and stops on script errors or unexpected messages, and rowsDone_ sums the rows
 * filled.
 */
#include "scale_project.h"

#include <cmath>
#include <stdexcept>

#include "base/member_schema.h"
#include "cli/script.h"
#include "embedded/control.h"
#include "embedded/form.h"
#include "embedded/forms_runtime.h"
#include "runtime/convert.h"
#include "workbook/navigation.h"

namespace kalvo::bench {

namespace {

using host::ControlKind;
using schema::FieldRole;

// What the shed's script does before its rows on the forms that need a
// starting point (the assemblies' defaults, the staircase's stringer).
struct Prelude {
    std::string_view form;
    std::vector<std::vector<std::string_view>> actions;  // action, control[, value]
};
// Built once on first call and shared by every project.
const std::vector<Prelude>& Preludes() {
    static const std::vector<Prelude> kPreludes{
        {"fmHanRai",
         {{"click", "cmdDefault"}, {"choose", "cmbHanRaiHSec", "48.3x4.0"}, {"choose", "cmbHanRaiPSec", "48.3x4.0"}}},
        {"fmCagLad", {{"click", "cmdDefault"}}},
        {"fmStaCas",
         {{"choose", "cmbStringerProTyp", "CHANNEL"},
          {"choose", "cmbStringerPro", "UPN"},
          {"click", "cmdDefault"},
          {"choose", "cmbStringerSec", "UPN-200"}}},
    };
    return kPreludes;
}

// The text typed into a row's box, by field name; a size gets a value of
// its own on every row so that the size-wise list grows with the rows.
struct Typed {
    std::string_view field;
    double value;
    double perRow = 0;  // added for each row after the first
};
// A row's value is value + perRow × (row - 1): Hei on row 3 is 3 + 0.5 × 2 = 4, while Len, with no
// perRow, is 6 on every row.
constexpr Typed kTyped[] = {
    {"Len", 6},      {"Num", 2},         {"Ext", 5},         {"Wid", 0.5},  {"Bay", 4},       {"PerLin", 4},
    {"FlaWid", 0.2}, {"WebDepSta", 0.5}, {"WebDepEnd", 0.3}, {"A", 0},      {"H", 2.4},       {"RisNum", 14},
    {"FliNum", 1},   {"Hei", 3, 0.5},    {"Dia", 10, 1},     {"Thi", 6, 1}, {"FlaThi", 6, 1}, {"WebThi", 4, 1},
};

// Message boxes are printed where the generator looks for them.
cli::SessionOptions PrintingTo(std::ostream& out) {
    cli::SessionOptions options;
    // The session writes its messages to this stream; the project passes printed_, which Play
    // inspects.
    options.out = &out;
    return options;
}

std::string Number(double value) {
    // Default stream formatting, so 0.5 prints as "0.5" and 6 as "6".
    std::ostringstream text;
    text << value;
    return text.str();
}

// The text typed into a row's box; "" leaves the box as it is.
std::string TypedText(const schema::SchemaField& field, int32_t tableIndex, int32_t row) {
    // A remark is checked first, so it always gets "Row n" whatever its field name.
    if (schema::Has(field.roles, FieldRole::Remark)) return "Row " + std::to_string(row);
    // A handrail's size is its length.
    if (field.name == "Len" && tableIndex == lngIdxHanRai) return Number(5 + row);
    // The first entry with the field's name decides; no match returns "" so the box is left alone.
    for (const Typed& typed : kTyped) {
        if (typed.field == field.name) return Number(typed.value + typed.perRow * (row - 1));
    }
    return {};
}

}  // namespace

int32_t RowsFilled(int32_t rows, double share) {
    // The 1e-9 keeps a product that is whole up to rounding from going up: 40 × 0.25 gives 10, 30
    // × 0.25 = 7.5 gives 8; the result is then clamped to at least 1 and at most rows.
    const auto filled = static_cast<int32_t>(std::ceil(rows * share - 1e-9));
    return std::max<int32_t>(1, std::min(rows, filled));
}

ScaleProject::ScaleProject(const std::string& folder, double share)
    : share_(share), session_(PrintingTo(printed_)), player_(session_) {
    Comment("A project at scale, written by bench/scale_script: every member table with " + Number(share * 100) +
            " % of its rows filled, then Finish with the PDF.");
    // The opening: the seven information pages, then a fresh start.
    for (int i = 0; i < 7; ++i) lines_.push_back("answer ok");
    lines_.push_back("answer no");
    // Script() joins everything recorded so far, so the eight answers are parsed and queued before
    // OpenDefault raises the prompts they answer.
    const std::vector<cli::ScriptLine> opening = cli::ParseScript(Script());
    player_.QueueOpening(opening);
    session_.OpenDefault(folder);
    player_.CheckEscaped(0);
    // Output from the opening is dropped so it does not count against the first Play.
    printed_.str("");
}

std::string ScaleProject::Script() const {
    std::string text;
    for (const std::string& line : lines_) text += line + "\n";
    return text;
}

// The line is recorded first, so number is its 1-based place in Script(); every command parsed
// from the text carries that number, and a ScriptError is rethrown with it and the text.
void ScaleProject::Play(const std::string& text, bool messagesExpected) {
    lines_.push_back(text);
    const int number = static_cast<int>(lines_.size());
    std::vector<cli::ScriptLine> parsed = cli::ParseScript(text);
    for (cli::ScriptLine& line : parsed) {
        line.line = number;
        try {
            player_.Do(line);
        } catch (const cli::ScriptError& e) {
            throw std::runtime_error("line " + std::to_string(number) + " (" + text + "): " + e.what());
        }
    }
    // Any printed message not expected fails the line; the buffer is cleared after each successful
    // line so messages never carry over.
    if (!messagesExpected && !printed_.str().empty())
        throw std::runtime_error("line " + std::to_string(number) + " (" + text + ") showed:\n" + printed_.str());
    printed_.str("");
}

void ScaleProject::Act(std::string_view action, std::string_view control, std::string_view value) {
    std::string text(action);
    // Words are quoted; a value is added when non-empty or for "type", so typing "" still gives
    // the command its text argument, while a click gets only its control.
    if (!control.empty()) text += " " + cli::QuoteWord(control);
    if (!value.empty() || action == "type") text += " " + cli::QuoteWord(value);
    Play(text);
}

void ScaleProject::FillForms() {
    Comment("Project information and the section catalogues, as the shed has them.");
    Play("form fmProInf");
    const std::pair<std::string_view, std::string_view> kProject[] = {
        {"txtCliNam", "Harbour Logistics Ltd"},
        {"txtProNum", "P-2699"},
        {"txtDocNum", "KAL-2699-BOQ-01"},
        {"txtProTit", "Logistics hub, phase 2"},
        {"txtStrNam", "Hall H1"},
        {"txtStrTyp", "Multi-bay portal frame"},
        {"txtStrMem", "Every member table"},
        {"txtLocGri", "Grid 1-40 / A-K"},
        {"txtMemDes", "H1"},
    };
    for (const auto& [control, text] : kProject) Act("type", control, text);
    Act("tick", "chkYesNo1");
    for (const auto& [control, text] : {std::pair<std::string_view, std::string_view>{"txtRevNum1", "0"},
                                        {"txtPreBy1", "A. Engineer"},
                                        {"txtPreDat1", "13-12-2026"},
                                        {"txtCheBy1", "B. Checker"},
                                        {"txtCheDat1", "13-12-2026"}})
        Act("type", control, text);
    Act("click", "cmdNext");
    Play("form fmSecPro");
    Act("click", "cmdDefault");
    for (std::string_view list : {"cmbCouNamISec", "cmbCouNamLSec", "cmbCouNamCSec"}) Act("choose", list, "European");
    Act("tick", "chkBOQSpliUp");
    Act("click", "cmdNext");
    // Titles from index 2 on are filled here; cmdNext follows every form but the last, which stays
    // shown for Finish.
    const auto titles = FormTitles();
    for (size_t i = 2; i < titles.size(); ++i) {
        FillForm(titles[i].name);
        if (i + 1 < titles.size()) Act("click", "cmdNext");
    }
}

void ScaleProject::Finish() {
    Comment("Finish on the last form, with the PDF (into the workbook's folder).");
    Act("tick", "chkPdf");
    // Both lines expect messages, the finish raising the completion message that the next line
    // checks for.
    Play("click cmdFinish", true);
    Play("expect-message \"Kalvo calculated!\"", true);
}

void ScaleProject::FillForm(std::string_view form) {
    // Set first because ItemFor looks the form up by form_ and the error messages name it.
    form_ = std::string(form);
    Comment(std::string(TitleOf(form)) + ".");
    Play("form " + form_);
    for (const Prelude& prelude : Preludes()) {
        if (prelude.form != form) continue;
        for (const auto& action : prelude.actions) Act(action[0], action[1], action.size() > 2 ? action[2] : "");
    }
    for (const schema::MemberSchema& table : schema::kMemberSchemas) {
        if (table.form != form) continue;
        // Each table of this form fills its share of its row count, at least one row.
        const int32_t rows = RowsFilled(RowCountOf(table.index), share_);
        for (int32_t row = 1; row <= rows; ++row) FillRow(form, table.index, row);
        rowsDone_ += rows;
    }
}

void ScaleProject::FillRow(std::string_view form, int32_t tableIndex, int32_t row) {
    // The shown form is looked up by name; the rows are typed into its controls.
    const schema::MemberSchema& table = schema::SchemaOf(static_cast<TableIndex>(tableIndex));
    embedded::EmbeddedForm& shown = *session_.Host().Forms().FindLoaded(form);
    constexpr FieldRole kComputed = FieldRole::Weight | FieldRole::UnitWeight;
    int32_t profiles = 0;
    for (const schema::SchemaField& field : table.fields) {
        // Computed and locked fields are skipped, as are boxes the form has disabled or locked for
        // this row.
        if (schema::Has(field.roles, kComputed) || field.locked) continue;
        const std::string control = schema::ControlStem(table, field) + std::to_string(row);
        embedded::EmbeddedControl& box = shown.Find(control);
        if (!box.Enabled() || box.Locked()) continue;
        if (field.kind == ControlKind::ComboBox) {
            const std::string item = ItemFor(control, field, row, profiles);
            // Read from the profile box's list before its choice is played; a key field later in
            // the same row uses it to spread sizes.
            if (schema::Has(field.roles, FieldRole::Profile)) profiles = box.ListCount();
            if (!item.empty()) Act("choose", control, item);
            continue;
        }
        const std::string text = TypedText(field, tableIndex, row);
        if (!text.empty()) Act("type", control, text);
    }
    // A row the forms took without a weight would make the project smaller
    // than it claims.
    const std::string weight = schema::ControlStemWith(table.index, FieldRole::Weight) + std::to_string(row);
    const std::string shownWeight = shown.Find(weight).Text();
    if (shownWeight.empty() || rt::Val(shownWeight) == 0)
        throw std::runtime_error(form_ + "." + weight + " shows no weight after line " + std::to_string(lines_.size()));
}

// The profile by the row, the key (section, size) by how often the
// profile came round before, so that rows seldom share a size; the SST by
// category 1 to 4; the first item of every other list (a plate's shape:
// the rectangle).
std::string ScaleProject::ItemFor(std::string_view control, const schema::SchemaField& field, int32_t row,
                                  int32_t profiles) {
    embedded::EmbeddedControl& box = session_.Host().Forms().FindLoaded(form_)->Find(control);
    // An empty list fails at once, since no item could be chosen.
    const int32_t count = box.ListCount();
    if (count == 0) throw std::runtime_error(form_ + "." + std::string(control) + ": its list is empty");
    int32_t index = 0;
    if (schema::Has(field.roles, FieldRole::Profile)) {
        // Profiles cycle by row: with 5 profiles, row 7 takes index 1.
        index = (row - 1) % count;
    } else if (schema::Has(field.roles, FieldRole::Sst)) {
        // Categories cycle over at most the first four items: row 6 takes index 1.
        index = (row - 1) % std::min(count, 4);
    } else if (field.name == "Sha") {
        // The rectangle's index when the list has it, else the first item.
        index = std::max(0, box.FindItem("R"));
    } else if (schema::Has(field.roles, FieldRole::Key)) {
        // round counts how often the profiles came round: with 5 profiles, rows 1–5 take key 0 and
        // row 12 takes key 2, so profile and key pairs repeat only after profiles × count rows;
        // without a profile count each row advances the key.
        const int32_t round = profiles > 0 ? (row - 1) / profiles : row - 1;
        index = round % count;
    }
    return rt::CStr(box.List(index));
}

}  // namespace kalvo::bench
