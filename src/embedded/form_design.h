// Form designs as the embedded host takes them: the plain data of
// host/form_design.h, and the check a design must pass before forms are
// created from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "host/form_design.h"

namespace kalvo::embedded {

using host::CheckBox;
using host::ComboBox;
using host::CommandButton;
using host::ControlDesign;
using host::FormDesign;
using host::Frame;
using host::kDialogBackColor;
using host::kWindowBackColor;
using host::Label;
using host::MultiPage;
using host::NamePrefix;
using host::OptionButton;
using host::Page;
using host::Table;
using host::TableField;
using host::TextBox;

// The controls of a design by name, ignoring letter case: each name's place
// in the walk order of a form made from the design (every control, a
// container before its children, in design order). It views the design's
// names: the design must outlive it unchanged. Built once per design, it
// serves every form made from it.
class ControlIndex {
public:
    explicit ControlIndex(size_t expected = 0);
    // Adds the next control of the walk; false (nothing added) when the
    // name is taken already.
    bool Add(std::string_view name);
    // The place of the named control; nullopt when there is none.
    std::optional<size_t> Find(std::string_view name) const;
    size_t Count() const { return names_.size(); }

private:
    size_t SlotOf(std::string_view name) const;
    void Put(size_t slot, std::string_view name, size_t place);

    std::vector<std::string_view> names_;  // walk order
    std::vector<uint32_t> slots_;          // open addressing: place + 1, 0 for a free slot
    std::vector<uint32_t> hashes_;         // each slot's name hash, compared before the name
};

// Checks what a form instance relies on: names present and unique ignoring
// case, pages only inside multi-pages and multi-pages holding only pages,
// children only in containers, a design-time value of the kind's type.
// Throws std::invalid_argument naming the first fault.
void Validate(const FormDesign& design);
// The same checks, and the index of the design's controls.
ControlIndex ValidatedIndex(const FormDesign& design);

// A design as the forms runtime keeps it: checked, with its index, shared by
// the forms made from it. It stays where it is made (the index views it).
struct RegisteredDesign {
    explicit RegisteredDesign(FormDesign checked) : design(std::move(checked)), index(ValidatedIndex(design)) {}
    RegisteredDesign(const RegisteredDesign&) = delete;
    RegisteredDesign& operator=(const RegisteredDesign&) = delete;

    const FormDesign design;
    const ControlIndex index;
};

}  // namespace kalvo::embedded
