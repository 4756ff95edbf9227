// The entry-point registry: every procedure that the workbook can reach, by
// name, with its kind, and the one contract under which it is invoked.
//
// Names. A handler is "<form>.<control>_<Event>" ("fmIRol.txtIRolLen3_Change"),
// a form's own event "<form>.UserForm_<Event>" ("fmIRol.UserForm_Initialize"),
// a workbook event "Workbook_<Event>", and every other procedure its own name
// ("GetTableRowCount"). These registry names are the library's entry-point
// names: instead of one exported symbol per procedure with host-side
// declarations to match, the library exports one generic invoke
// (KalvoInvoke) and the host names the procedure.
//
// Adding a procedure is one line in its module's table:
//
//   const EntryDecl kEntries[] = {
//       StandardFunction<&GetTableRowCount>("GetTableRowCount"),
//       FormProcedure<&SwitchToForm>("fmTRol.SwitchToForm"),
//   };
//
// and a row table's column of handlers is one line too, whatever its rows:
//
//   const RowHandlerDecl kRows[] = {
//       RowHandler<&RecalcTeeRow>("fmTRol", "txtTeeLen", "Change", 15),
//   };
//
// registers "fmTRol.txtTeeLen1_Change" .. "fmTRol.txtTeeLen15_Change", each
// calling RecalcTeeRow(lib, form, row). The module's registrar (modules.cpp
// lists them) adds its tables. The procedure keeps its natural C++
// signature, R Fn(Library&, [host::Form&], [row], params...); the arguments
// are converted from Variants (entry_args.h).
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "contract/contract.h"
#include "contract/entry_names.h"
#include "runtime/error.h"
#include "runtime/variant.h"

namespace kalvo::host {
class Form;
}

namespace kalvo {

class Library;

// The kinds of procedure, each with its row of the entry-point contract.
enum class EntryKind {
    FormEvent,          // control and form events: own form + event args; tests the binding
    WorkbookEvent,      // workbook and sheet-module events: event args only; tests the binding
    FormProcedure,      // public procedure of a form module: own form + args
    StandardProcedure,  // public procedure of a standard or the workbook's module
    StandardFunction,   // its value, or the error value 2015 when an error escaped
    DocumentFunction,   // Function of a sheet module: its Boolean value
};

constexpr bool TestsBinding(EntryKind kind) { return kind == EntryKind::FormEvent || kind == EntryKind::WorkbookEvent; }
constexpr bool TakesOwnForm(EntryKind kind) { return kind == EntryKind::FormEvent || kind == EntryKind::FormProcedure; }

// The value a standard Function returns when an error escaped it (#VALUE!).
inline constexpr int32_t kFunctionFailedValue = rt::xlErrValue;

// Runs the procedure: converts args, calls, writes back by-reference args,
// and returns the procedure's value (Empty for a procedure without one).
// row is the row number a row handler was registered for (0 for others).
using EntryThunk = rt::Variant (*)(Library& lib, host::Form* ownForm, int32_t row, std::span<rt::Variant> args);
// A procedure bound at run time to a datum (a store block of a form table):
// the thunk gets the datum it was registered with.
using BoundEntryThunk = rt::Variant (*)(Library& lib, const void* bound, std::span<rt::Variant> args);

struct EntryDecl {
    std::string_view name;
    EntryKind kind;
    EntryThunk thunk;
};

// The event handlers of one column of a row table: the controls column & 1
// to column & rows of the form, each bound to the same routine, which gets
// the row number right after the form (see RowHandler in entry_args.h).
struct RowHandlerDecl {
    std::string_view form;    // "fmTRol"
    std::string_view column;  // type prefix, table stem and field: "txtTeeLen"
    std::string_view event;   // "Change"
    int32_t rows;
    EntryThunk thunk;
};

class Registry {
public:
    struct Entry {
        EntryKind kind;
        EntryThunk thunk;
        int32_t row;                           // handed to the thunk: a row handler's row number, else 0
        BoundEntryThunk boundThunk = nullptr;  // set instead of thunk for a run-time binding
        const void* bound = nullptr;
    };

    // False when the name is taken (the first declaration stays); the name
    // is then listed by Rejected().
    bool Add(std::string_view name, EntryKind kind, EntryThunk thunk, int32_t row = 0);
    bool Add(const EntryDecl& decl) { return Add(decl.name, decl.kind, decl.thunk); }
    void Add(std::span<const EntryDecl> decls);
    // One form event handler per row, 1 to decl.rows.
    void Add(const RowHandlerDecl& decl);
    void Add(std::span<const RowHandlerDecl> decls);
    // A standard procedure bound to a datum that outlives the registry.
    bool AddBound(std::string_view name, BoundEntryThunk thunk, const void* bound);

    Registry() = default;
    // The index views this registry's own nodes: never copied with them.
    Registry(const Registry& other) : entries_(other.entries_), rejected_(other.rejected_) {}
    Registry& operator=(const Registry& other) {
        entries_ = other.entries_;
        rejected_ = other.rejected_;
        byName_.clear();
        return *this;
    }

    const Entry* Find(std::string_view name) const;
    size_t Size() const { return entries_.size(); }
    // Every entry by name, in name order (for checks over the whole table).
    const std::map<std::string, Entry, std::less<>>& Entries() const { return entries_; }
    const std::vector<std::string>& Rejected() const { return rejected_; }

private:
    bool Added(std::map<std::string, Entry, std::less<>>::iterator at, bool added, std::string_view name);

    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::string> rejected_;
    // Every entry by name for Find, made on the first Find (the map's nodes
    // stay put): a look-up per event is then one hash, not a tree walk of
    // long names sharing their form's prefix.
    mutable std::unordered_map<std::string_view, const Entry*> byName_;
};

// A module's registrar adds its tables (and any generated names) to the registry.
using ModuleRegistrar = void (*)(Registry&);

// "Internal error": anything but the runtime's Error that escapes a procedure.
inline constexpr int32_t errInternal = 51;
// The exception being handled, as the error an entry point keeps: the
// runtime's Error as it is, anything else as errInternal. Only in a catch.
rt::Error EscapedError();

// Invokes the named procedure under the contract of its kind:
// - events test the binding: while not bound they do nothing and return kEntryNotRun;
// - ownForm (a host::Form, else error 424) is handed to form-module
//   procedures and handlers as their own form; other kinds ignore it;
// - args convert to the parameter types; by-reference parameters write back;
// - an error escaping the procedure ends it: the error is kept in
//   lib.lastEscapedError, nothing is shown, and the result is kEntryFailed
//   (with the error value 2015 in *result for a standard Function, False for
//   a document Function);
// - on completion a Function's value goes to *result (result may be null).
[[nodiscard]] int32_t Invoke(Library& lib, std::string_view name, rt::Object* ownForm, std::span<rt::Variant> args,
                             rt::Variant* result);

}  // namespace kalvo
