// The frame every input form shares, written once: a form file describes its
// form as data (one FormFrame) and gets its design, its registry entries and
// its store blocks generated from it.
//
// How a form file uses it: fmIRol, whose fields are those of its member
// table's schema (base/member_schema.h) with the routines attached here.
// The example is compiled as written, and checked against the real fmIRol,
// in tests/forms/frame_example_test.cpp:
//
//   constexpr EntryThunk kRecalc = RowAloneRoutine<&RecalcRolledIRow>();
//   constexpr auto kFields =
//       SchemaFields<lngIdxIRol>(kRecalc, {{"Pro", ProfileRoutine<&OnRolledIProfileChange>()}});
//   constexpr FrameTable kTables[] = {
//       {lngIdxIRol, kFields,
//        {"SaveRolledIData", "LoadRolledIData", BlockKind::Rolled, &FillRolledIProfileLists,
//         &FillRolledISectionList}},
//   };
//   constexpr std::string_view kSheets[] = {"WeiIRol"};
//   constexpr FormFrame kFrame{
//       .name = "fmIRol", .previous = "fmAncBol", .next = "fmTapICol", .sheets = kSheets, .tables = kTables};
//   const FormModule& RolledIModule() { return FrameModule<kFrame>(); }
//
// (src/forms/rolled/i_rol.cpp says the same through kProfiledFields), and
// one line in AllForms() (src/forms/forms.cpp). FormFrame and its rows must
// be constexpr objects with static storage: the generated entries carry a
// pointer to them.
//
// What is generated from a FormFrame:
// - Design (FrameDesign): caption = the form's navigation title; cmbLis and
//   the standard buttons the frame asks for, named and captioned alike on
//   every form (cmdClear "Clear", cmdPrevious "Previous", cmdNext "Next",
//   cmdGoTo "Click here to go to", cmdOpenDatabase "Open Section Database"
//   when the sheet list is not empty); then the extra controls; then each
//   table in a Frame "fra" + stem captioned with its bill-of-quantities
//   label, filled row by row. Unit-weight and weight boxes and fields marked locked are Locked,
//   so a weight typed by hand never reaches the bill of quantities. The size
//   comes from the one grid of every family (FrameGridSize). A form's
//   `decorate` may change the design last (common inputs, sizes).
// - Entries: "<form>.cmdClear_Click", "cmdPrevious_Click", "cmdNext_Click",
//   "cmdGoTo_Click", "cmdOpenDatabase_Click" for the buttons present; the
//   extra controls' handlers; the FormProcedures "<form>.SwitchToForm" and
//   "<form>.ValidateFormSst"; the form's own `entries`; one row handler per
//   field with a routine, "<form>.<kind prefix><stem><field><row>_<event>",
//   the event being the field's, else the table's ("Change" by default).
//   Initialize and Terminate stay the framework's, as for every form: the
//   frame hands it `makeState`, `initialize` and `terminate`.
// - Store blocks: one per table that has a `store` row, in table order, its
//   cells the table's fields in field order (column = TableIndex + 2).
//
// Row routines. A field's routine is an EntryThunk bound to the row number:
//   RowRoutine<&Fn>()          Fn(lib, form, row)            the form's own
//   RowAloneRoutine<&Fn>()     Fn(lib, int16_t& row)         finds its form by name
//   ProfileRoutine<&Fn>()      Fn(lib, int16_t& row, bool)   called with True
//   FormRowRoutine<&Fn>()      Fn(lib, form, int16_t& row)   a public row routine
// Button handlers are FormHandler<&Fn>("").thunk of Fn(lib, form).
//
// The frame's procedures below take the form and its FormFrame; the
// registry binds the FormFrame at registration.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "base/entry_args.h"
#include "base/member_schema.h"
#include "base/registry.h"
#include "base/table_index.h"
#include "forms/form_module.h"
#include "host/form_design.h"
#include "store/block.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;

// One column of a table of rows.
struct FrameField {
    host::ControlKind kind;
    std::string_view field;        // "Len": the control is prefix + stem + field + row
    EntryThunk routine = nullptr;  // its row handler's routine; nullptr: no handler
    std::string_view event = {};   // empty: the table's event
    bool locked = false;           // Locked in the design besides UniWei and Wei
    double width = 0;              // 0: the grid's width for the field name
};

constexpr FrameField TextField(std::string_view field, EntryThunk routine = nullptr, std::string_view event = {}) {
    return {host::ControlKind::TextBox, field, routine, event};
}
constexpr FrameField ComboField(std::string_view field, EntryThunk routine = nullptr, std::string_view event = {}) {
    return {host::ControlKind::ComboBox, field, routine, event};
}
constexpr FrameField LockedField(std::string_view field) {
    return {host::ControlKind::TextBox, field, nullptr, {}, true};
}

// A routine a form attaches to one field of its table by name, in place of
// the table's input routine (nullptr: the field has no handler).
struct FieldRoutine {
    std::string_view field;
    EntryThunk routine;
    std::string_view event = {};
};

// Whether a field is an input the table's input routine runs on: anything
// but the unit weight, the weight, the SST, the remark and locked fields.
constexpr bool IsRowInput(const schema::SchemaField& field) {
    using enum schema::FieldRole;
    return !field.locked && !schema::Has(field.roles, UnitWeight | Weight | Sst | Remark);
}

// A table's fields as its schema lists them, each input carrying `inputs`
// unless `own` names the field. Evaluated when compiled: a routine that
// names a field the table lacks fails the build.
template <TableIndex Index>
consteval auto SchemaFields(EntryThunk inputs, std::initializer_list<FieldRoutine> own = {}) {
    constexpr std::span<const schema::SchemaField> fields = schema::SchemaOf(Index).fields;
    std::array<FrameField, fields.size()> out{};
    for (size_t i = 0; i < fields.size(); ++i) {
        const schema::SchemaField& f = fields[i];
        out[i] = {f.kind, f.name, IsRowInput(f) ? inputs : nullptr, {}, f.locked, f.width};
    }
    for (const FieldRoutine& o : own) {
        size_t i = 0;
        while (i < fields.size() && fields[i].name != o.field) ++i;
        if (i == fields.size()) throw "a FieldRoutine names a field this table lacks";
        out[i].routine = o.routine;
        out[i].event = o.event;
    }
    return out;
}
// The same with no routine of its own, as a constexpr object a FrameTable can point at.
template <TableIndex Index, EntryThunk Inputs>
constexpr auto kSchemaFields = SchemaFields<Index>(Inputs);

// How a table travels to the input store (store/block.h).
struct FrameStore {
    std::string_view saveName;  // "SaveRolledIData"
    std::string_view loadName;  // "LoadRolledIData"
    BlockKind kind = BlockKind::Generic;
    FormFiller profileFiller = nullptr;  // rolled
    RowFiller sectionFiller = nullptr;   // rolled
    // Anything a block needs beyond the table's fields (common controls,
    // hooks, states), applied to the generated block.
    void (*adjust)(StoreBlock& block) = nullptr;
};

// One table of rows. Its stem, label and the names of its boxes come from
// its schema, its row count from RowCountOf.
struct FrameTable {
    TableIndex index;
    std::span<const FrameField> fields;  // in store order (SchemaFields)
    FrameStore store = {};               // empty saveName: no block
    std::string_view event = "Change";   // the row handlers' event unless a field names its own
};

// A control beyond the standard ones (fmChePla's cmdFinish, chkPdf), with
// the handler of its event (nullptr: none).
struct FrameControl {
    host::ControlKind kind;
    std::string_view name;
    std::string_view caption;
    EntryThunk handler = nullptr;
    std::string_view event = "Click";
};

// The standard buttons a form carries; cmdOpenDatabase follows the sheet list.
enum FrameButton : uint32_t {
    kButtonClear = 1,
    kButtonPrevious = 2,
    kButtonNext = 4,
    kButtonGoTo = 8,
};
inline constexpr uint32_t kStandardButtons = kButtonClear | kButtonPrevious | kButtonNext | kButtonGoTo;

struct FormFrame {
    std::string_view name;      // "fmIRol"
    std::string_view previous;  // the form of cmdPrevious
    std::string_view next;      // the form of cmdNext
    // Open Section Database shows these sheets, the first one active; empty:
    // the form has no such button.
    std::span<const std::string_view> sheets = {};
    // In the order the SST check runs; every table is checked.
    std::span<const FrameTable> tables = {};
    uint32_t buttons = kStandardButtons;
    std::span<const FrameControl> extras = {};
    // Runs after Clear has emptied the boxes (each statement is skipped when it fails).
    void (*afterClear)(Library& lib, host::Form& form) = nullptr;
    // The form's procedures beyond the frame's (row routines, buttons' own).
    std::span<const EntryDecl> entries = {};
    // Private state per instance, kept by the library outside ProgramState
    // (made at Initialize, dropped at Terminate); read it with StateOf<T>.
    std::any (*makeState)() = nullptr;
    void (*initialize)(Library& lib, host::Form& form) = nullptr;
    void (*terminate)(Library& lib, host::Form& form) = nullptr;
    // A last word on the generated design.
    void (*decorate)(host::FormDesign& design) = nullptr;
};

// The grid that sizes the forms of every family (real sizes, so fitting to
// the screen works): column widths in points by field name (36 for a field
// not listed), 4 points between columns. A table is 48 + 18 per row high;
// the form is 24 wider than its widest table and 48 higher than its tables
// together.
double ColumnWidth(std::string_view field);
double FieldWidth(const FrameField& field);  // its own width, else ColumnWidth
struct GridSize {
    double width;
    double height;
};
GridSize TableGridSize(const FrameTable& table);
GridSize FrameGridSize(const FormFrame& frame);

// The generated design.
host::FormDesign FrameDesign(const FormFrame& frame);
// The names of a table's boxes in one row: prefix + stem + field.
std::string FieldStem(const FrameTable& table, const FrameField& field);
// The table's stem, from its schema ("IRol").
constexpr std::string_view StemOf(const FrameTable& table) { return schema::SchemaOf(table.index).stem; }

// The frame's procedures.
void OnClearClick(Library& lib, host::Form& form, const FormFrame* frame);
void OnPreviousClick(Library& lib, host::Form& form, const FormFrame* frame);
void OnNextClick(Library& lib, host::Form& form, const FormFrame* frame);
void OnGoToFormClick(Library& lib, host::Form& form, const FormFrame* frame);
void OnOpenDatabaseClick(Library& lib, host::Form& form, const FormFrame* frame);
void ValidateFormSst(Library& lib, host::Form& form, const FormFrame* frame);
void SwitchToForm(Library& lib, host::Form& form, const FormFrame* frame, std::string& ownName,
                  std::string& targetName);
// Framework bodies of Initialize and Terminate: the form's own, if any.
void FrameInitialize(Library& lib, host::Form& form, const FormFrame* frame);
void FrameTerminate(Library& lib, host::Form& form, const FormFrame* frame);

// Row routine adapters (see the top of this file).
template <void (*Fn)(Library&, int16_t&, bool)>
void RowWithTrue(Library& lib, host::Form&, int16_t row) {
    int16_t rowNumber = row;
    Fn(lib, rowNumber, true);
}
template <void (*Fn)(Library&, host::Form&, int16_t&)>
void RowByReference(Library& lib, host::Form& form, int16_t row) {
    int16_t rowNumber = row;
    Fn(lib, form, rowNumber);
}
template <void (*Fn)(Library&, int16_t&)>
void RowAloneAdapter(Library& lib, host::Form&, int16_t row) {
    int16_t rowNumber = row;
    Fn(lib, rowNumber);
}

template <auto Fn>
constexpr EntryThunk RowRoutine() {
    return RowHandler<Fn>({}, {}, {}, 0).thunk;
}
template <void (*Fn)(Library&, int16_t&)>
constexpr EntryThunk RowAloneRoutine() {
    return RowRoutine<&RowAloneAdapter<Fn>>();
}
template <void (*Fn)(Library&, int16_t&, bool)>
constexpr EntryThunk ProfileRoutine() {
    return RowRoutine<&RowWithTrue<Fn>>();
}
template <void (*Fn)(Library&, host::Form&, int16_t&)>
constexpr EntryThunk FormRowRoutine() {
    return RowRoutine<&RowByReference<Fn>>();
}
template <auto Fn>
constexpr EntryThunk ButtonHandler() {
    return FormHandler<Fn>({}).thunk;
}

// The thunks of the frame's procedures, bound to one FormFrame.
struct FrameThunks {
    EntryThunk clear, previous, next, goTo, openDatabase, switchTo, validate;
};

namespace frame_detail {

// Builds and owns what the module's spans point at.
const FormModule& BuildFrameModule(const FormFrame& frame, const FrameThunks& thunks, host::FormDesign (*design)(),
                                   void (*initialize)(Library&, host::Form&), void (*terminate)(Library&, host::Form&));

template <const FormFrame& F>
host::FormDesign Design() {
    return FrameDesign(F);
}
template <const FormFrame& F>
void Initialize(Library& lib, host::Form& form) {
    FrameInitialize(lib, form, &F);
}
template <const FormFrame& F>
void Terminate(Library& lib, host::Form& form) {
    FrameTerminate(lib, form, &F);
}

}  // namespace frame_detail

// The form module of a frame, built once.
template <const FormFrame& F>
const FormModule& FrameModule() {
    static const FormModule& module = frame_detail::BuildFrameModule(
        F,
        FrameThunks{
            FormHandler<&OnClearClick, &F>({}).thunk,
            FormHandler<&OnPreviousClick, &F>({}).thunk,
            FormHandler<&OnNextClick, &F>({}).thunk,
            FormHandler<&OnGoToFormClick, &F>({}).thunk,
            FormHandler<&OnOpenDatabaseClick, &F>({}).thunk,
            FormProcedure<&SwitchToForm, &F>({}).thunk,
            FormProcedure<&ValidateFormSst, &F>({}).thunk,
        },
        &frame_detail::Design<F>, &frame_detail::Initialize<F>, &frame_detail::Terminate<F>);
    return module;
}

}  // namespace kalvo
