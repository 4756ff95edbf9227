/*
 * Keeps the open workbooks, the active one and the order in which they were last active, and
 * raises the workbook events "Deactivate", "Open" and "Activate" through the host. open_ owns the
 * open workbooks in opening order and backs the 1-based Item index; recent_ holds non-owning
 * pointers with the most recently active last, so Remove can fall back to the one active before. A
 * removed workbook moves into closed_ rather than being destroyed. Add and Open go through
 * Activate or RaiseOpen and so raise events; Create raises none.
 */
#include "embedded/workbooks.h"

#include <algorithm>

#include "embedded/host.h"
#include "embedded/names.h"
#include "embedded/persistence.h"
#include "runtime/error.h"

namespace kalvo::embedded {

host::Workbook& EmbeddedWorkbooks::Item(int32_t index) {
    // Index is 1-based: with Count() == 3, indexes 1..3 map to open_[0..2], and 0 or 4 raise the
    // subscript error.
    if (index < 1 || index > Count()) throw rt::Error(rt::errSubscript);
    return *open_[static_cast<size_t>(index - 1)];
}

host::Workbook& EmbeddedWorkbooks::Item(std::string_view name) {
    EmbeddedWorkbook* workbook = Find(name);
    if (!workbook) throw rt::Error(rt::errSubscript);
    return *workbook;
}

EmbeddedWorkbook* EmbeddedWorkbooks::Find(std::string_view name) {
    for (auto& workbook : open_)
        if (SameName(workbook->Name(), name)) return workbook.get();
    return nullptr;
}

EmbeddedWorkbook& EmbeddedWorkbooks::Create(std::string name, std::string path) {
    open_.push_back(std::make_unique<EmbeddedWorkbook>(*host_, std::move(name), std::move(path)));
    EmbeddedWorkbook& workbook = *open_.back();
    if (active_) {
        // Put at the front, it counts as least recently active, so Remove falls back to it only
        // after every other: recent_ [A] with A active, then Create B gives [B, A], and removing A
        // activates B.
        recent_.insert(recent_.begin(), &workbook);  // open, but never active yet
    } else {
        // The first workbook becomes active silently, with no Activate event.
        active_ = &workbook;
        recent_.push_back(&workbook);
    }
    return workbook;
}

host::Workbook& EmbeddedWorkbooks::Add(std::optional<int32_t> templateKind) {
    (void)templateKind;  // every new workbook here has one worksheet
    // nextBookNumber_ only grows, so the names Book1, Book2, … are not reused after a close; the
    // path is empty.
    open_.push_back(std::make_unique<EmbeddedWorkbook>(*host_, "Book" + std::to_string(nextBookNumber_++), ""));
    EmbeddedWorkbook& workbook = *open_.back();
    workbook.AddSheet("Sheet1");
    Activate(workbook);
    return workbook;
}

host::Workbook& EmbeddedWorkbooks::Open(std::string_view fileName, bool readOnly) {
    for (auto& workbook : open_) {
        // A workbook already open from the same full path is activated and returned; the file is
        // not read again.
        if (workbook->FullName() == fileName) {
            Activate(*workbook);
            return *workbook;
        }
    }
    const auto [folder, name] = SplitPath(fileName);
    // The platform holds one workbook of a file name at a time.
    if (Find(name)) throw rt::Error(rt::errHostRefused, "A workbook named '" + name + "' is already open.");
    {
        // The image goes before the Open event: the workbook then holds the
        // cells read alone, and its first writes need not copy whole sheets.
        const WorkbookImage image = host_->Persistence().Read(fileName);
        open_.push_back(std::make_unique<EmbeddedWorkbook>(*host_, name, folder));
        open_.back()->LoadImage(image, fileName, readOnly);
    }
    EmbeddedWorkbook& workbook = *open_.back();
    RaiseOpen(workbook);
    return workbook;
}

void EmbeddedWorkbooks::RaiseOpen(EmbeddedWorkbook& workbook) {
    // A workbook closed before this point raises nothing.
    if (!workbook.IsOpen()) return;
    std::vector<rt::Variant> none;
    if (active_ != &workbook) {
        if (active_) host_->RaiseWorkbookEvent(*active_, "Deactivate", none);
        // Only the bookkeeping changes here; this workbook's Activate waits until its Open has
        // run.
        SetActive(workbook);
    }
    host_->RaiseWorkbookEvent(workbook, "Open", none);
    // Its Activate follows its Open, unless the Open handler closed it or
    // moved on to another workbook.
    if (workbook.IsOpen() && active_ == &workbook) host_->RaiseWorkbookEvent(workbook, "Activate", none);
}

void EmbeddedWorkbooks::SetActive(EmbeddedWorkbook& workbook) {
    active_ = &workbook;
    // The erase takes out any earlier entry, so each workbook appears once in recent_.
    std::erase(recent_, &workbook);
    recent_.push_back(&workbook);
}

void EmbeddedWorkbooks::Activate(EmbeddedWorkbook& workbook) {
    // Nothing is raised for the workbook already active or for a closed one.
    if (active_ == &workbook || !workbook.IsOpen()) return;
    std::vector<rt::Variant> none;
    if (active_) host_->RaiseWorkbookEvent(*active_, "Deactivate", none);
    SetActive(workbook);
    host_->RaiseWorkbookEvent(workbook, "Activate", none);
}

void EmbeddedWorkbooks::Remove(EmbeddedWorkbook& workbook) {
    const auto it = std::find_if(open_.begin(), open_.end(), [&](const auto& w) { return w.get() == &workbook; });
    // A workbook no longer in open_ (already removed) is left alone, so a second Remove does
    // nothing.
    if (it == open_.end()) return;
    std::vector<rt::Variant> none;
    const bool wasActive = active_ == &workbook;
    // Deactivate runs before MarkClosed, so its handler still sees an open workbook.
    if (wasActive) host_->RaiseWorkbookEvent(workbook, "Deactivate", none);
    workbook.MarkClosed();
    // Moved before the erase so the object lives on in closed_ and references held elsewhere stay
    // valid.
    closed_.push_back(std::move(*it));
    open_.erase(it);
    std::erase(recent_, &workbook);
    if (host_->ThisWorkbook() == &workbook) host_->SetThisWorkbook(nullptr);
    if (!wasActive) return;
    // The fallback is recent_.back(): with recent_ [A, B, C] and C removed, B becomes active and
    // gets its Activate.
    active_ = recent_.empty() ? nullptr : recent_.back();
    if (active_) host_->RaiseWorkbookEvent(*active_, "Activate", none);
}

}  // namespace kalvo::embedded
