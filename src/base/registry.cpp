/*
 * Keeps each entry in a name-ordered map and indexes it by a hash built on the first Find, which
 * each later successful add then extends. Invoke runs an entry as follows: it applies pending
 * registrations, looks up the name, refuses event kinds while the runtime is unbound, and calls
 * the entry's bound or plain thunk. Any exception that escapes the call becomes kEntryFailed, with
 * the kept error, the failed value of a Function and the host's callback. A duplicate name never
 * replaces the first entry; it is recorded as rejected.
 */
#include "base/registry.h"

#include <exception>
#include <string>

#include "base/library.h"
#include "host/forms.h"
#include "runtime/error.h"

namespace kalvo {

namespace {

// dynamic_cast yields nullptr for a null pointer too, so a missing own form and a non-form object
// both raise 424.
host::Form* OwnForm(rt::Object* ownForm) {
    auto* form = dynamic_cast<host::Form*>(ownForm);
    if (form == nullptr) throw rt::Error(rt::errObjectRequired);
    return form;
}

bool IsFunction(EntryKind kind) { return kind == EntryKind::StandardFunction || kind == EntryKind::DocumentFunction; }

// What a Function hands back when an error ended it.
rt::Variant FailedValue(EntryKind kind) {
    // Called only for Function kinds, so the fallback false is the document Function's Boolean
    // result.
    if (kind == EntryKind::StandardFunction) return rt::ErrorValue{kFunctionFailedValue};
    return false;
}

}  // namespace

// An empty index means Find has not built it yet and will pick up every entry then; once built, it
// must be extended here. The map's nodes never move, so the stored pointer and key view stay
// valid.
bool Registry::Added(std::map<std::string, Entry, std::less<>>::iterator at, bool added, std::string_view name) {
    if (!added) rejected_.emplace_back(name);
    else if (!byName_.empty()) byName_.emplace(at->first, &at->second);
    return added;
}

bool Registry::Add(std::string_view name, EntryKind kind, EntryThunk thunk, int32_t row) {
    // try_emplace leaves an existing entry untouched, so the first declaration of a name wins.
    const auto [at, added] = entries_.try_emplace(std::string(name), Entry{kind, thunk, row, nullptr, nullptr});
    return Added(at, added, name);
}

bool Registry::AddBound(std::string_view name, BoundEntryThunk thunk, const void* bound) {
    const auto [at, added] =
        entries_.try_emplace(std::string(name), Entry{EntryKind::StandardProcedure, nullptr, 0, thunk, bound});
    return Added(at, added, name);
}

void Registry::Add(std::span<const EntryDecl> decls) {
    for (const EntryDecl& decl : decls) Add(decl);
}

void Registry::Add(const RowHandlerDecl& decl) {
    // Rows run 1 to decl.rows, so a rows value of 0 or less registers nothing. Column "txtTeeLen"
    // with 15 rows gives "txtTeeLen1" to "txtTeeLen15", each passing its own row number to the
    // shared thunk.
    for (int32_t row = 1; row <= decl.rows; ++row) {
        const std::string control = std::string(decl.column) + std::to_string(row);
        Add(FormEventName(decl.form, control, decl.event), EntryKind::FormEvent, decl.thunk, row);
    }
}

void Registry::Add(std::span<const RowHandlerDecl> decls) {
    for (const RowHandlerDecl& decl : decls) Add(decl);
}

const Registry::Entry* Registry::Find(std::string_view name) const {
    // Built lazily inside a const method through the mutable index. An empty registry never builds
    // it, and every Find then returns nullptr.
    if (byName_.empty() && !entries_.empty()) {
        byName_.reserve(entries_.size());
        for (const auto& [key, entry] : entries_) byName_.emplace(key, &entry);
    }
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

rt::Error EscapedError() {
    try {
        // Rethrows the exception currently being handled; outside a catch this calls
        // std::terminate.
        throw;
    } catch (const rt::Error& e) {
        return e;
    } catch (const std::exception& e) {
        return rt::Error(errInternal, e.what());
    } catch (...) {
        return rt::Error(errInternal);
    }
}

int32_t Invoke(Library& lib, std::string_view name, rt::Object* ownForm, std::span<rt::Variant> args,
               rt::Variant* result) {
    lib.ApplyPendingRegistrations();
    const Registry::Entry* entry = lib.registry.Find(name);
    if (entry == nullptr) return kEntryUnknown;
    // Returns before the try, so *result is left untouched and no error is kept.
    if (TestsBinding(entry->kind) && !lib.runtime.IsBound()) return kEntryNotRun;
    try {
        // Inside the try, so a 424 from OwnForm ends as kEntryFailed like any error of the
        // procedure.
        host::Form* form = TakesOwnForm(entry->kind) ? OwnForm(ownForm) : nullptr;
        // A bound thunk takes precedence and receives neither the form nor the row.
        rt::Variant value = entry->boundThunk != nullptr ? entry->boundThunk(lib, entry->bound, args)
                                                         : entry->thunk(lib, form, entry->row, args);
        // A procedure's value (Empty) is dropped; only Functions write *result.
        if (result != nullptr && IsFunction(entry->kind)) *result = std::move(value);
        return kEntryCompleted;
    } catch (...) {
        // Whatever it was, the workbook still gets the failure it expects.
        lib.lastEscapedError = EscapedError();
    }
    // Reached only through the catch above.
    if (result != nullptr && IsFunction(entry->kind)) *result = FailedValue(entry->kind);
    if (lib.onEscapedError) lib.onEscapedError(name, *lib.lastEscapedError);
    return kEntryFailed;
}

}  // namespace kalvo
