// Work on a text done once for every value that shows it, where the text is
// one a file held once.
#pragma once

#include <string>
#include <unordered_map>
#include <variant>

#include "runtime/variant.h"

namespace kalvo::rt {

// What a check or an escape makes of a value's text, worked out once
// however many values show the text: a text a file held once (a shared text)
// is known by where it is held, for as long as the values live; another
// text is worked out for its value alone, as the value holds its own copy.
template <class Result>
class PerSharedText {
public:
    template <class Work>
    const Result& Of(const Variant& value, Work&& work) {
        const auto* shared = std::get_if<SharedText>(&value.Raw());
        if (!shared) return own_ = work(value.AsString());
        const std::string& text = shared->Str();
        auto [it, added] = done_.try_emplace(text.data());
        if (added) it->second = work(text);
        return it->second;
    }

private:
    std::unordered_map<const char*, Result> done_;
    Result own_;
};

}  // namespace kalvo::rt
