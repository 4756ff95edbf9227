#include "embedded/io/xlsx_scan.h"

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/strings.h"

namespace kalvo::embedded::xlsx {

namespace {

// Thrown inside the scan when the text is not one it reads exactly.
struct GiveUp {};

constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
constexpr bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }

// What each byte is to the scan, looked up once per character of a name or
// an attribute value rather than compared against each kind in turn.
enum CharKind : uint8_t { kNameChar = 1, kNotInValue = 2 };
constexpr auto kCharKinds = [] {
    std::array<uint8_t, 256> kinds{};
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        if (IsNameStart(ch) || (ch >= '0' && ch <= '9') || ch == '-' || ch == '.') kinds[c] |= kNameChar;
    }
    // Values the parser would rewrite (entities, line ends) or might read
    // otherwise are left to it.
    for (const char ch : {'&', '<', '\t', '\n', '\r', '\0'}) kinds[static_cast<unsigned char>(ch)] |= kNotInValue;
    return kinds;
}();
bool Is(char c, CharKind kind) { return (kCharKinds[static_cast<unsigned char>(c)] & kind) != 0; }
bool IsNameChar(char c) { return Is(c, kNameChar); }
bool HasPrefix(std::string_view name) { return name.find(':') != std::string_view::npos; }

// A character reference after "&#": its length up to and with ';'. Only
// the forms the parser reads the same way are taken: a lower-case 'x',
// a few digits, a character other than NUL or a surrogate.
size_t CharacterReference(std::string_view text, uint32_t& value) {
    const bool hex = !text.empty() && text[0] == 'x';
    size_t at = hex ? 1 : 0;
    const size_t first = at;
    value = 0;
    for (; at < text.size() && at - first <= 7; ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            value = value * (hex ? 16 : 10) + static_cast<uint32_t>(c - '0');
        } else if (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            value = value * 16 + static_cast<uint32_t>((c | 0x20) - 'a' + 10);
        } else {
            break;
        }
    }
    if (at == first || at - first > 7 || at >= text.size() || text[at] != ';') throw GiveUp{};
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) throw GiveUp{};
    return at + 1;
}

struct Entity {
    std::string_view name;
    char c;
};
constexpr Entity kEntities[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};

// Text as the parser gives it: line ends made "\n", entities decoded.
void Decode(std::string_view raw, std::string& out) {
    out.clear();
    for (size_t at = 0; at < raw.size();) {
        const char c = raw[at];
        if (c == '\r') {
            out += '\n';
            at += at + 1 < raw.size() && raw[at + 1] == '\n' ? 2 : 1;
        } else if (c != '&') {
            out += c;
            ++at;
        } else if (at + 1 < raw.size() && raw[at + 1] == '#') {
            uint32_t value = 0;
            at += 2 + CharacterReference(raw.substr(at + 2), value);
            rt::AppendUtf8(out, value);
        } else {
            const std::string_view rest = raw.substr(at + 1);
            size_t taken = 0;
            for (const Entity& entity : kEntities)
                if (rest.substr(0, entity.name.size()) == entity.name) {
                    out += entity.c;
                    taken = entity.name.size();
                }
            if (taken == 0) throw GiveUp{};
            at += 1 + taken;
        }
    }
}

struct Tag {
    std::string_view name;
    bool selfClosing = false;
    std::vector<std::pair<std::string_view, std::string_view>> attributes;

    std::optional<std::string_view> Find(std::string_view key) const {
        for (const auto& [name, value] : attributes)
            if (name == key) return value;
        return std::nullopt;
    }
};

class Scanner {
public:
    Scanner(std::string_view text, CellSink& sink) : text_(text), sink_(sink) {}

    // The offsets of the body of the first <sheetData> of the root element.
    void FindBody(size_t& bodyBegin) {
        SkipProlog();
        size_t depth = 0;
        for (bool root = true;; root = false) {
            SkipText();
            Expect('<');
            if (Peek() == '/') {
                ReadEndTag();
                if (depth-- <= 1) throw GiveUp{};  // no sheetData in the worksheet
                continue;
            }
            ReadStartTag(tag_);
            if (root && (tag_.name != "worksheet" || tag_.selfClosing)) throw GiveUp{};
            if (depth == 1 && (tag_.name == "sheetData" || tag_.name.substr(tag_.name.find(':') + 1) == "sheetData")) {
                if (tag_.name != "sheetData" || tag_.selfClosing) throw GiveUp{};
                bodyBegin = at_;
                return;
            }
            if (!tag_.selfClosing) ++depth;
        }
    }

    // The root element, which must be `name`, and nothing but space around
    // it: item() reads each child named `child`, with its start tag read.
    template <class Item>
    void ReadRoot(std::string_view name, std::string_view child, Item&& item) {
        SkipProlog();
        SkipSpace();
        Expect('<');
        ReadStartTag(tag_);
        if (tag_.name != name) throw GiveUp{};
        ForEachChild(name, [&] {
            if (tag_.name != child) return false;
            item();
            return true;
        });
        SkipSpace();
        if (at_ != text_.size()) throw GiveUp{};
    }

    // The plain text of the <si> whose start tag was just read.
    std::string ReadStringItem() { return ReadItem("si"); }

    // Reads the rows up to </sheetData>; the offset of its '<'.
    size_t ReadBody() {
        size_t end = 0;
        ForEachChild(
            "sheetData",
            [&] {
                if (tag_.name != "row") return false;
                ReadRow();
                return true;
            },
            &end);
        return end;
    }

    std::optional<Refusal> fault;

private:
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    void Expect(char c) {
        if (Peek() != c) throw GiveUp{};
        ++at_;
    }
    void SkipSpace() {
        while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
    }

    void SkipProlog() {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
        if (text_.substr(at_, 5) != "<?xml") return;
        const size_t end = text_.find("?>", at_);
        if (end == std::string_view::npos) throw GiveUp{};
        const std::string_view declaration = text_.substr(at_, end - at_);
        if (declaration.size() < 6 || !IsSpace(declaration[5]) || declaration.find('<', 1) != std::string_view::npos)
            throw GiveUp{};
        if (const size_t encoding = declaration.find("encoding"); encoding != std::string_view::npos) {
            std::string_view name = declaration.substr(encoding + 8);
            while (!name.empty() && (IsSpace(name.front()) || name.front() == '=')) name.remove_prefix(1);
            if (name.size() < 7 || (name[0] != '"' && name[0] != '\'') || name[6] != name[0]) throw GiveUp{};
            for (size_t i = 0; i < 5; ++i)
                if ((name[i + 1] | 0x20) != "utf-8"[i] && !(i == 3 && name[i + 1] == '-')) throw GiveUp{};
        }
        at_ = end + 2;
    }

    // Text up to the next tag (the part holds no NUL).
    std::string_view SkipText() {
        const size_t begin = at_;
        if (Peek() == '<') return text_.substr(begin, 0);  // most tags follow each other
        const size_t end = text_.find('<', at_);
        if (end == std::string_view::npos) throw GiveUp{};
        at_ = end;
        return text_.substr(begin, end - begin);
    }

    std::string_view ReadName() {
        const size_t begin = at_;
        if (!IsNameStart(Peek())) throw GiveUp{};
        while (at_ < text_.size() && IsNameChar(text_[at_])) ++at_;
        return text_.substr(begin, at_ - begin);
    }

    // After '<': a start tag up to and with its '>'.
    void ReadStartTag(Tag& tag) {
        tag.attributes.clear();
        tag.name = ReadName();
        for (;;) {
            const bool spaced = IsSpace(Peek());
            SkipSpace();
            if (Peek() == '/') {
                ++at_;
                Expect('>');
                tag.selfClosing = true;
                return;
            }
            if (Peek() == '>') {
                ++at_;
                tag.selfClosing = false;
                return;
            }
            if (!spaced) throw GiveUp{};
            const std::string_view name = ReadName();
            SkipSpace();
            Expect('=');
            SkipSpace();
            const char quote = Peek();
            if (quote != '"' && quote != '\'') throw GiveUp{};
            // Values are short: one pass finds the end and checks each character.
            size_t end = ++at_;
            while (end < text_.size() && text_[end] != quote) {
                if (Is(text_[end], kNotInValue)) throw GiveUp{};
                ++end;
            }
            if (end == text_.size()) throw GiveUp{};
            const std::string_view value = text_.substr(at_, end - at_);
            tag.attributes.emplace_back(name, value);
            at_ = end + 1;
        }
    }

    // After "</": the end tag of `name`.
    void ReadEndTag(std::string_view name = {}) {
        ++at_;
        const std::string_view found = ReadName();
        if (!name.empty() && found != name) throw GiveUp{};
        SkipSpace();
        Expect('>');
    }

    // The children of the element whose start tag was just read, up to and
    // with its end tag: read(), with the child's start tag in tag_, reads
    // the child or returns false to have it skipped. Prefixed names are
    // left to the parser. `end`: where the end tag begins.
    template <class Read>
    void ForEachChild(std::string_view parent, Read&& read, size_t* end = nullptr) {
        if (tag_.selfClosing) return;
        for (;;) {
            SkipText();
            if (end) *end = at_;
            Expect('<');
            if (Peek() == '/') return ReadEndTag(parent);
            ReadStartTag(tag_);
            if (HasPrefix(tag_.name)) throw GiveUp{};
            if (!read()) SkipElement();
        }
    }

    // The rest of the element whose start tag was just read.
    void SkipElement() {
        if (tag_.selfClosing) return;
        std::vector<std::string_view> open{tag_.name};
        Tag inner;
        while (!open.empty()) {
            SkipText();
            Expect('<');
            if (Peek() == '/') {
                ReadEndTag(open.back());
                open.pop_back();
                continue;
            }
            ReadStartTag(inner);
            if (!inner.selfClosing) open.push_back(inner.name);
        }
    }

    // The text of the element whose start tag was just read; it may hold no
    // element.
    std::string_view ReadText(std::string& scratch) {
        if (tag_.selfClosing) return text_.substr(at_, 0);
        const std::string_view name = tag_.name;
        const std::string_view raw = SkipText();
        Expect('<');
        if (Peek() != '/') throw GiveUp{};
        ReadEndTag(name);
        if (raw.find_first_of("&\r") == std::string_view::npos) return raw;
        Decode(raw, scratch);
        return scratch;
    }

    template <class F>
    void Deliver(F&& deliver) {
        if (fault) return;
        try {
            deliver();
        } catch (const Refusal& refusal) {
            fault = refusal;
        }
    }

    void ReadRow() {
        const RawRow row{tag_.Find("r"), tag_.Find("customHeight"), tag_.Find("ht")};
        Deliver([&] { sink_.Row(row); });
        ForEachChild("row", [&] {
            if (tag_.name != "c") return false;
            ReadCell();
            return true;
        });
    }

    void ReadCell() {
        RawCell cell{tag_.Find("r"), tag_.Find("s"), tag_.Find("t"), std::nullopt, std::nullopt, {}};
        bool hasInline = false;
        ForEachChild("c", [&] {
            if (tag_.name == "f" && !cell.f) {
                cell.f = ReadText(formula_);
            } else if (tag_.name == "v" && !cell.v) {
                cell.v = ReadText(value_);
            } else if (tag_.name == "is" && !hasInline) {
                hasInline = true;
                inline_ = ReadItem("is");
                cell.inlineText = inline_;
            } else {
                return false;
            }
            return true;
        });
        Deliver([&] { sink_.Cell(cell); });
    }

    // The plain text of an <is> or <si> (its first <t>, or else the first
    // <t> of each run) or of a run (its first <t>).
    std::string ReadItem(std::string_view name) {
        std::string text;
        bool hasText = false;
        ForEachChild(name, [&] {
            if (tag_.name == "t" && !hasText) {
                hasText = true;
                text = ReadText(scratch_);
            } else if (tag_.name == "r" && name != "r") {
                const std::string run = ReadItem("r");
                if (!hasText) text += run;
            } else {
                return false;
            }
            return true;
        });
        return text;
    }

    std::string_view text_;
    CellSink& sink_;
    size_t at_ = 0;
    Tag tag_;
    std::string formula_, value_, inline_, scratch_;
};

// The sink of a scan that reads no cells.
class NoCells final : public CellSink {
public:
    void Row(const RawRow&) override {}
    void Cell(const RawCell&) override {}
};

}  // namespace

ScanResult ScanSheetData(std::string_view part, CellSink& sink) {
    ScanResult result;
    if (part.find('\0') != std::string_view::npos) return result;
    Scanner scanner(part, sink);
    size_t bodyBegin = 0;
    size_t bodyEnd = 0;
    try {
        scanner.FindBody(bodyBegin);
        bodyEnd = scanner.ReadBody();
    } catch (const GiveUp&) {
        return result;
    }
    result.scanned = true;
    result.fault = std::move(scanner.fault);
    result.remainder.reserve(part.size() - (bodyEnd - bodyBegin));
    result.remainder.append(part.substr(0, bodyBegin)).append(part.substr(bodyEnd));
    return result;
}

bool ScanSharedStrings(std::string_view part, const std::function<void(std::string_view)>& item) {
    if (part.find('\0') != std::string_view::npos) return false;
    NoCells none;
    Scanner scanner(part, none);
    try {
        scanner.ReadRoot("sst", "si", [&] { item(scanner.ReadStringItem()); });
    } catch (const GiveUp&) {
        return false;
    }
    return true;
}

}  // namespace kalvo::embedded::xlsx
