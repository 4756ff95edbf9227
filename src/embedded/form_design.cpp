/*
 * Checks a form design before forms are made from it, and builds the design's name index, which
 * ignores letter case. ValidatedIndex sizes a ControlIndex from the count of every control at
 * every level, so the table does not grow during the checks. CheckAll then walks the tree depth
 * first, a container before its children, and for each control adds its name and checks its value
 * and children. The first fault throws std::invalid_argument through Fail. The index is an
 * open-addressed table of walk places, and its names are views into the design.
 */
#include "embedded/form_design.h"

#include <stdexcept>

#include "embedded/names.h"

namespace kalvo::embedded {

using host::ControlKind;

namespace {

bool IsBox(ControlKind kind) { return kind == ControlKind::TextBox || kind == ControlKind::ComboBox; }
bool IsChoice(ControlKind kind) { return kind == ControlKind::CheckBox || kind == ControlKind::OptionButton; }

void Fail(const std::string& className, const ControlDesign& c, std::string_view what) {
    throw std::invalid_argument("form design " + className + ", control '" + c.name + "': " +
                                std::string(what));
}

// An Empty value suits every kind. Otherwise a box takes a string, a check or option button takes
// Null or a Boolean, and a multi-page takes a Long naming one of its pages: with three pages only
// 0, 1 or 2 pass.
void CheckValue(const std::string& className, const ControlDesign& c) {
    const rt::Variant& v = c.value;
    if (v.IsEmpty()) return;
    if (IsBox(c.kind) && v.IsString()) return;
    if (IsChoice(c.kind) && (v.IsNull() || v.Type() == rt::VarType::Boolean)) return;
    if (c.kind == ControlKind::MultiPage && v.Type() == rt::VarType::Long && v.AsLong() >= 0 &&
        static_cast<size_t>(v.AsLong()) < c.children.size())
        return;
    Fail(className, c, "design-time value does not suit the control kind");
}

void CheckChildren(const std::string& className, const ControlDesign& c) {
    for (const ControlDesign& child : c.children) {
        const bool isPage = child.kind == ControlKind::Page;
        // Inside a multi-page a child must be a page; anywhere else a page is a fault.
        if (c.kind == ControlKind::MultiPage ? !isPage : isPage)
            Fail(className, child, "pages belong in a multi-page and a multi-page holds only pages");
    }
    const bool container = c.kind == ControlKind::Frame || c.kind == ControlKind::Page ||
                           c.kind == ControlKind::MultiPage;
    if (!container && !c.children.empty()) Fail(className, c, "only containers hold controls");
}

void CheckAll(const std::string& className, const std::vector<ControlDesign>& controls, ControlIndex& names) {
    for (const ControlDesign& c : controls) {
        if (c.name.empty()) Fail(className, c, "a control needs a name");
        if (!names.Add(c.name)) Fail(className, c, "name used twice");
        CheckValue(className, c);
        CheckChildren(className, c);
        // Recursing after the parent's own Add keeps the index in walk order, and names must be
        // unique across the whole design, not just within one container.
        CheckAll(className, c.children, names);
    }
}

size_t CountAll(const std::vector<ControlDesign>& controls) {
    size_t count = controls.size();
    for (const ControlDesign& c : controls) count += CountAll(c.children);
    return count;
}

// Case-blind FNV-1a, its high bits folded down: the table takes the low ones.
uint32_t NameHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    // ORing 0x20 makes an ASCII letter hash the same in either case; other bytes that differ only
    // in that bit collide too, and the name comparison settles them.
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c | 0x20)) * 16777619u;
    return hash ^ (hash >> 15);
}

// Names mostly come as designed: an exact match is the quick case.
bool SameControlName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a == b || SameName(a, b));
}

}  // namespace

ControlIndex::ControlIndex(size_t expected) {
    size_t slots = 16;
    while (slots < 2 * expected) slots *= 2;
    slots_.assign(slots, 0);
    hashes_.assign(slots, 0);
    names_.reserve(expected);
}

size_t ControlIndex::SlotOf(std::string_view name) const {
    const size_t mask = slots_.size() - 1;
    const uint32_t hash = NameHash(name);
    size_t slot = hash & mask;
    // Linear probing, comparing stored hashes before names. It ends on the slot of the matching
    // name or on the first free slot, and a free slot always exists because Add keeps the table at
    // most half full.
    while (slots_[slot] != 0 && (hashes_[slot] != hash || !SameControlName(names_[slots_[slot] - 1], name)))
        slot = (slot + 1) & mask;
    return slot;
}

bool ControlIndex::Add(std::string_view name) {
    // With 32 slots the table grows when the seventeenth name comes, so at least half the slots
    // stay free.
    if (2 * (names_.size() + 1) > slots_.size()) {
        // Twice the room, every name placed again.
        slots_.assign(slots_.size() * 2, 0);
        hashes_.assign(slots_.size(), 0);
        for (size_t place = 0; place < names_.size(); ++place) Put(SlotOf(names_[place]), names_[place], place);
    }
    const size_t slot = SlotOf(name);
    if (slots_[slot] != 0) return false;
    names_.push_back(name);
    Put(slot, name, names_.size() - 1);
    return true;
}

void ControlIndex::Put(size_t slot, std::string_view name, size_t place) {
    slots_[slot] = static_cast<uint32_t>(place + 1);
    hashes_[slot] = NameHash(name);
}

std::optional<size_t> ControlIndex::Find(std::string_view name) const {
    const uint32_t place = slots_[SlotOf(name)];
    if (place == 0) return std::nullopt;
    return place - 1;
}

ControlIndex ValidatedIndex(const FormDesign& design) {
    if (design.className.empty()) throw std::invalid_argument("form design without a class name");
    ControlIndex names(CountAll(design.controls));
    CheckAll(design.className, design.controls, names);
    return names;
}

void Validate(const FormDesign& design) { ValidatedIndex(design); }

}  // namespace kalvo::embedded
