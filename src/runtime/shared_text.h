// A text held once however many values and formats carry it: copies share
// it and none can change it, so a file that repeats one long text costs its
// text once.
#pragma once

#include <compare>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>

namespace kalvo::rt {

class SharedText {
public:
    SharedText() = default;  // ""
    SharedText(std::string text)
        : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
    SharedText(std::string_view text) : SharedText(std::string(text)) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}

    const std::string& Str() const { return text_ ? *text_ : Empty(); }
    operator const std::string&() const { return Str(); }
    bool empty() const { return Str().empty(); }
    size_t size() const { return Str().size(); }
    const char* c_str() const { return Str().c_str(); }

    friend bool operator==(const SharedText& a, const SharedText& b) { return a.text_ == b.text_ || a.Str() == b.Str(); }
    template <class T>
        requires std::convertible_to<const T&, std::string_view>
    friend bool operator==(const SharedText& a, const T& b) {
        return std::string_view(a.Str()) == std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const SharedText& a, const SharedText& b) { return a.Str() <=> b.Str(); }

private:
    static const std::string& Empty() {
        static const std::string kEmpty;
        return kEmpty;
    }
    std::shared_ptr<const std::string> text_;
};

}  // namespace kalvo::rt
