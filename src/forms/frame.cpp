/*
 * Turns one constant FormFrame into a complete form module and implements the button procedures
 * that all frame-built forms share. BuildFrameModule fills a ModuleStore with entry names, entry
 * declarations, row handler declarations and store blocks. The store is kept in a static deque,
 * because the module's spans and the registry point into it. FrameDesign lays out the controls and
 * sizes the form from the grid constants. Previous, Next and Go To all end in SwitchToForm, which
 * may first run ValidateFormSst, then saves this form, hides it and shows the target.
 */
#include "forms/frame.h"

#include <cassert>
#include <deque>
#include <memory>
#include <vector>

#include "base/library.h"
#include "base/messages.h"
#include "base/screen_updating.h"
#include "catalogue/catalogue_cells.h"
#include "catalogue/sst_check.h"
#include "contract/entry_names.h"
#include "host/application.h"
#include "host/forms.h"
#include "runtime/error.h"
#include "runtime/variant.h"
#include "store/split_up_switch.h"
#include "store/store_contract.h"
#include "workbook/clearing.h"
#include "workbook/navigation.h"
#include "workbook/sheets.h"
#include "workbook/show_forms.h"

namespace kalvo {

namespace {

// Pairs a field name with its column width in points.
struct NamedWidth {
    std::string_view field;
    double width;
};

// One table for every family; a field not listed is 36 wide.
constexpr NamedWidth kColumnWidths[] = {
    {"Pro", 84},
    {"Sec", 96},
    {"UniWei", 48},
    {"Typ", 54},
    {"Len", 42},
    {"Num", 36},
    {"Ext", 36},
    {"Wei", 54},
    {"SST", 42},
    {"Rem", 90},
    {"Dia", 42},
    // The assembly tables.
    {"Hei", 42},
    {"ID", 42},
    {"FliID", 42},
    {"GraSiz", 60},
    {"CheThi", 48},
    // Plates, sheets and sag rods; a plate's "Thi" is 42 (its field says so).
    {"FlaWid", 42},
    {"FlaThi", 42},
    {"WebThi", 42},
    {"Wid", 42},
    {"WebDepSta", 48},
    {"WebDepEnd", 48},
    {"Are", 48},
    {"LinPerBay", 48},
    {"Bay", 36},
    {"PerLin", 36},
    {"Mod", 54},
    {"Thi", 54},
    {"Sha", 36},
    {"Siz", 60},
};
// The grid constants in points: an unlisted field is 36 wide, columns are 4 apart, and a table is
// 48 high plus 18 per row. The form adds 24 to the width and 48 to the height.
constexpr double kDefaultColumnWidth = 36;
constexpr double kColumnGap = 4;
constexpr double kTableHeader = 48;
constexpr double kRowHeight = 18;
constexpr double kFormMarginWidth = 24;
constexpr double kFormHeader = 48;

// A frame table names one of the member tables, 1 to kTableCount.
const MemberTable& TableOf(TableIndex index) {
    // Table indices are 1-based, so index 1 reads element 0; the bound is checked only where
    // assert is active.
    assert(index >= 1 && index <= kTableCount);
    return MemberTables()[static_cast<size_t>(index) - 1];
}

// Unit weight and weight boxes are locked whatever the field's flag says.
bool LockedField(const FrameField& field) { return field.locked || field.field == "UniWei" || field.field == "Wei"; }

host::ControlDesign TableFrame(const FrameTable& table) {
    std::vector<host::TableField> columns;
    for (const FrameField& f : table.fields) columns.push_back({f.kind, std::string(f.field)});
    std::vector<host::ControlDesign> rows = host::Table(StemOf(table), columns, RowCountOf(table.index));
    const size_t perRow = table.fields.size();
    // This reads the controls as coming back row by row, one per field in field order. With 3
    // fields, control 7 is field 7 % 3 = 1 of the third row.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (LockedField(table.fields[i % perRow])) rows[i].Locked();
    }
    return host::Frame("fra" + std::string(StemOf(table)), std::string(TableOf(table.index).label), std::move(rows));
}

// Owns the names, declarations and blocks a module's spans point at.
struct ModuleStore {
    std::deque<std::string> names;
    std::vector<EntryDecl> entries;
    std::vector<RowHandlerDecl> rowHandlers;
    std::vector<StoreBlock> blocks;
    FormModule module;

    std::string_view Keep(std::string name) { return names.emplace_back(std::move(name)); }
    void Entry(std::string name, EntryKind kind, EntryThunk thunk) {
        entries.push_back({Keep(std::move(name)), kind, thunk});
    }
};

// Entries are declared only for buttons the design also creates. The Open Database entry depends
// on the same non-empty sheet list as the button. Extras get an entry only when they have a
// handler. The two FormProcedures are always added, and the frame's own entries are copied as they
// are.
void AddFrameEntries(ModuleStore& store, const FormFrame& frame, const FrameThunks& thunks) {
    const auto click = [&](uint32_t flag, std::string_view control, EntryThunk thunk) {
        if ((frame.buttons & flag) != 0)
            store.Entry(FormEventName(frame.name, control, "Click"), EntryKind::FormEvent, thunk);
    };
    click(kButtonClear, "cmdClear", thunks.clear);
    click(kButtonPrevious, "cmdPrevious", thunks.previous);
    click(kButtonNext, "cmdNext", thunks.next);
    click(kButtonGoTo, "cmdGoTo", thunks.goTo);
    if (!frame.sheets.empty()) {
        store.Entry(FormEventName(frame.name, "cmdOpenDatabase", "Click"), EntryKind::FormEvent, thunks.openDatabase);
    }
    for (const FrameControl& extra : frame.extras) {
        if (extra.handler != nullptr) {
            store.Entry(FormEventName(frame.name, extra.name, extra.event), EntryKind::FormEvent, extra.handler);
        }
    }
    const std::string prefix = std::string(frame.name) + ".";
    store.Entry(prefix + "SwitchToForm", EntryKind::FormProcedure, thunks.switchTo);
    store.Entry(prefix + "ValidateFormSst", EntryKind::FormProcedure, thunks.validate);
    for (const EntryDecl& own : frame.entries) store.entries.push_back(own);
}

// One declaration per field with a routine covers all RowCountOf rows of its table. A field's own
// event wins over the table's: a field with event "AfterUpdate" in a "Change" table uses
// "AfterUpdate".
void AddRowHandlers(ModuleStore& store, const FormFrame& frame) {
    for (const FrameTable& table : frame.tables) {
        for (const FrameField& field : table.fields) {
            if (field.routine == nullptr) continue;
            const std::string_view event = field.event.empty() ? table.event : field.event;
            store.rowHandlers.push_back(
                {frame.name, store.Keep(FieldStem(table, field)), event, RowCountOf(table.index), field.routine});
        }
    }
}

// A table with an empty saveName gets no block. The kind and fillers are set before adjust runs,
// so adjust can override any of them.
void AddBlocks(ModuleStore& store, const FormFrame& frame) {
    for (const FrameTable& table : frame.tables) {
        if (table.store.saveName.empty()) continue;
        StoreBlock block = TableBlock(frame.name, table.store.saveName, table.store.loadName, table.index,
                                      RowStems(StemOf(table), table.fields));
        block.kind = table.store.kind;
        block.profileFiller = table.store.profileFiller;
        block.sectionFiller = table.store.sectionFiller;
        if (table.store.adjust != nullptr) table.store.adjust(block);
        store.blocks.push_back(std::move(block));
    }
}

}  // namespace

// Linear search; the first entry with the name wins. For example, "Thi" gives 54, and "Foo" falls
// through to 36.
double ColumnWidth(std::string_view field) {
    for (const NamedWidth& w : kColumnWidths) {
        if (w.field == field) return w.width;
    }
    return kDefaultColumnWidth;
}

// A positive width of the field's own beats the table: a plate's "Thi" with width 42 gives 42, not
// 54.
double FieldWidth(const FrameField& field) { return field.width > 0 ? field.width : ColumnWidth(field.field); }

// With fields Pro, Sec and Len, the width is 84 + 96 + 42 + 4 × 2 = 230. A 10-row table is 48 + 18
// × 10 = 228 high. An empty table gets width 0 and no gaps.
GridSize TableGridSize(const FrameTable& table) {
    double width = 0;
    for (const FrameField& f : table.fields) width += FieldWidth(f);
    if (!table.fields.empty()) width += kColumnGap * static_cast<double>(table.fields.size() - 1);
    return {width, kTableHeader + kRowHeight * RowCountOf(table.index)};
}

// Tables stack vertically: width is the widest table plus 24, and height is 48 plus every table's
// height. Tables of 230×228 and 150×100 give 254×376.
GridSize FrameGridSize(const FormFrame& frame) {
    GridSize size{0, kFormHeader};
    for (const FrameTable& table : frame.tables) {
        const GridSize t = TableGridSize(table);
        if (t.width > size.width) size.width = t.width;
        size.height += t.height;
    }
    size.width += kFormMarginWidth;
    return size;
}

// Gives the row control's name without its row number; the row handler adds the number.
std::string FieldStem(const FrameTable& table, const FrameField& field) {
    std::string name(host::NamePrefix(field.kind));
    name += StemOf(table);
    name += field.field;
    return name;
}

// Controls are added in a fixed order: cmbLis, the standard buttons, Open Database, the extras,
// then the table frames. decorate runs last, so it sees and may change all of them.
host::FormDesign FrameDesign(const FormFrame& frame) {
    host::FormDesign d;
    d.className = std::string(frame.name);
    d.caption = std::string(TitleOf(frame.name));
    const GridSize size = FrameGridSize(frame);
    d.width = size.width;
    d.height = size.height;
    d.Add(host::ComboBox("cmbLis"));
    const auto button = [&](uint32_t flag, const char* name, const char* caption) {
        if ((frame.buttons & flag) != 0) d.Add(host::CommandButton(name, caption));
    };
    button(kButtonClear, "cmdClear", "Clear");
    button(kButtonPrevious, "cmdPrevious", "Previous");
    button(kButtonNext, "cmdNext", "Next");
    button(kButtonGoTo, "cmdGoTo", "Click here to go to");
    if (!frame.sheets.empty()) d.Add(host::CommandButton("cmdOpenDatabase", "Open Section Database"));
    for (const FrameControl& extra : frame.extras) {
        host::ControlDesign c = host::CommandButton(std::string(extra.name), std::string(extra.caption));
        c.kind = extra.kind;
        // A check box is rebuilt with host::CheckBox; any other extra keeps the command-button
        // design with only its kind changed.
        if (extra.kind == host::ControlKind::CheckBox)
            c = host::CheckBox(std::string(extra.name), std::string(extra.caption));
        d.Add(std::move(c));
    }
    for (const FrameTable& table : frame.tables) d.Add(TableFrame(table));
    if (frame.decorate != nullptr) frame.decorate(d);
    return d;
}

// The clear and afterClear run as separate steps, with afterClear second.
void OnClearClick(Library& lib, host::Form& form, const FormFrame* frame) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { ClearFormInputs(lib, form); });
    if (frame->afterClear != nullptr) rt::Step([&] { frame->afterClear(lib, form); });
}

void OnPreviousClick(Library& lib, host::Form& form, const FormFrame* frame) {
    LeaveScreenUpdatingOff(lib);
    // The names are copied into strings because SwitchToForm takes them by non-const reference.
    std::string own(frame->name);
    std::string target(frame->previous);
    rt::Step([&] { SwitchToForm(lib, form, frame, own, target); });
}

void OnNextClick(Library& lib, host::Form& form, const FormFrame* frame) {
    LeaveScreenUpdatingOff(lib);
    std::string own(frame->name);
    std::string target(frame->next);
    rt::Step([&] { SwitchToForm(lib, form, frame, own, target); });
}

void OnGoToFormClick(Library& lib, host::Form& form, const FormFrame* frame) {
    LeaveScreenUpdatingOff(lib);
    std::string title;
    // An empty combo text ends the click before any lookup.
    rt::Step([&] { title = form.Controls("cmbLis").Text(); });
    if (title.empty()) return;
    // A text that is no title goes nowhere: nothing saved, nothing hidden.
    std::string target;
    rt::Step([&] { FormNameFromTitle(lib, title, target); });
    if (target.empty()) return;
    std::string own(frame->name);
    rt::Step([&] { SwitchToForm(lib, form, frame, own, target); });
}

void OnOpenDatabaseClick(Library& lib, host::Form& form, const FormFrame* frame) {
    // The array is zero-based and keeps the frame's order, so the first sheet stays first. Unlike
    // the other handlers, this one leaves screen updating alone.
    rt::Array names(0, static_cast<int32_t>(frame->sheets.size()) - 1);
    for (size_t i = 0; i < frame->sheets.size(); ++i) names.At(static_cast<int32_t>(i)) = std::string(frame->sheets[i]);
    rt::Variant sheetNames(std::move(names));
    OpenReferenceSheets(lib, form, sheetNames);
}

// Messages and globals are set up before any table is checked. Tables are checked in frame order,
// each against its member rows in lib.state. A failure is reported to the caller through
// lib.state.intCheckFailed.
void ValidateFormSst(Library& lib, host::Form&, const FormFrame* frame) {
    LeaveScreenUpdatingOff(lib);
    rt::Step([&] { InitMessageConstants(lib); });
    rt::Step([&] { InitGlobals(lib); });
    const std::string name(frame->name);
    for (const FrameTable& table : frame->tables) {
        const MemberTable& member = TableOf(table.index);
        const std::string weightPrefix(member.weightPrefix);
        const std::string sstPrefix(member.sstPrefix);
        rt::Step([&] { ValidateSstColumn(lib, name, lib.state.*(member.rows), weightPrefix, sstPrefix); });
    }
}

void SwitchToForm(Library& lib, host::Form& form, const FormFrame* frame, std::string& ownName,
                  std::string& targetName) {
    LeaveScreenUpdatingOff(lib.App());
    // The flag is reset first, so only a failure in this switch can stop it.
    lib.state.intCheckFailed = 0;
    if (ProgramSheet(lib, "FormData") == nullptr) throw rt::Error(rt::errSubscript);
    lib.state.blnSplitUpNav = SplitUpSwitch(lib);
    if (lib.state.blnSplitUpNav) {
        ValidateFormSst(lib, form, frame);
        // A failed check returns before saving, so the form stays shown with its inputs.
        if (lib.state.intCheckFailed == 1) return;
    }
    // Saving comes before Hide and before the target is shown, so the target form can read the
    // stored data.
    SaveFormData(lib, ownName);
    form.Hide();
    ShowInputForm(lib, targetName, "");
}

void FrameInitialize(Library& lib, host::Form& form, const FormFrame* frame) {
    if (frame->initialize != nullptr) frame->initialize(lib, form);
}

void FrameTerminate(Library& lib, host::Form& form, const FormFrame* frame) {
    if (frame->terminate != nullptr) frame->terminate(lib, form);
}

namespace frame_detail {

// Called once per frame, through the function-local static in FrameModule. The deque keeps every
// ModuleStore at a fixed address. The module's spans view that store's vectors, which are not
// changed after the spans are taken.
const FormModule& BuildFrameModule(const FormFrame& frame, const FrameThunks& thunks, host::FormDesign (*design)(),
                                   void (*initialize)(Library&, host::Form&),
                                   void (*terminate)(Library&, host::Form&)) {
    // Kept for the life of the program: the registry and the store hold views into it.
    static std::deque<ModuleStore> modules;
    ModuleStore& store = modules.emplace_back();
    AddFrameEntries(store, frame, thunks);
    AddRowHandlers(store, frame);
    AddBlocks(store, frame);
    // Initialize and terminate wrappers are passed on only when the frame has bodies, so a frame
    // without them leaves the module's fields null.
    store.module = FormModule{frame.name,
                              design,
                              store.entries,
                              store.rowHandlers,
                              store.blocks,
                              frame.makeState,
                              frame.initialize != nullptr ? initialize : nullptr,
                              frame.terminate != nullptr ? terminate : nullptr};
    return store.module;
}

}  // namespace frame_detail

}  // namespace kalvo
