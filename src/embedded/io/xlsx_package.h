// The reader's view of an .xlsx package: parts, their XML and the
// relationships between them. Internal to the reader.
#pragma once

#include <pugixml.hpp>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "embedded/io/xlsx_zip.h"

namespace kalvo::embedded::xlsx {

// An element name without its namespace prefix ("xdr:pic" -> "pic").
std::string_view LocalName(const pugi::xml_node& node);
// The first child element with that local name (null node when none).
pugi::xml_node Child(const pugi::xml_node& node, std::string_view localName);
// How many child elements have that local name: a list counted before any
// of its items is read.
size_t CountChildren(const pugi::xml_node& node, std::string_view localName);
// An attribute by local name ("r:id" and "id" alike for "id" when prefixed).
pugi::xml_attribute Attribute(const pugi::xml_node& node, std::string_view localName);

// A number attribute read without the process locale (pugixml's as_double
// follows LC_NUMERIC); the fallback when absent or not a number.
double NumberAttribute(const pugi::xml_attribute& attribute, double fallback);
double NumberText(std::string_view text, double fallback);

// The relationships part of a part: "xl/worksheets/sheet1.xml" ->
// "xl/worksheets/_rels/sheet1.xml.rels"; "" (the package) -> "_rels/.rels".
std::string RelationshipsPartName(std::string_view sourcePart);

struct Relationship {
    std::string id;
    std::string type;    // the last segment of the type URI: "worksheet", "styles" ...
    std::string target;  // the part name it resolves to ("" when external)
};

// The relationships of one part in its order, found by id or type.
class Relationships {
public:
    void Add(Relationship rel);
    // The first of that type whose target lies in the package, or nullptr.
    const Relationship* OfType(std::string_view type) const;
    // The first of that id, or nullptr.
    const Relationship* ById(std::string_view id) const;

private:
    std::vector<Relationship> list_;
    std::map<std::string, size_t, std::less<>> byId_;
};

// What the parsed trees of one read may hold at once: parts parsed side by
// side draw on the one budget, and a tree gives back its share as it goes.
class TreeBudget {
public:
    explicit TreeBudget(size_t bytes, size_t fileBytes) : left_(bytes), whole_(bytes), fileBytes_(fileBytes) {}
    TreeBudget(const TreeBudget&) = delete;
    TreeBudget& operator=(const TreeBudget&) = delete;
    // Refusal, naming the part, when the tree of `text` would take more
    // than is left; else what was taken.
    size_t Take(std::string_view name, std::string_view text);
    void GiveBack(size_t bytes) { left_.fetch_add(bytes, std::memory_order_relaxed); }

private:
    std::atomic<size_t> left_;
    const size_t whole_;
    const size_t fileBytes_;
};

// A part's parsed tree, holding its share of the budget while it lives.
class ParsedXml : public pugi::xml_document {
public:
    ParsedXml() = default;
    ParsedXml(TreeBudget* budget, size_t bytes) : budget_(budget), bytes_(bytes) {}
    ParsedXml(ParsedXml&& other) noexcept
        : pugi::xml_document(std::move(other)), budget_(other.budget_), bytes_(std::exchange(other.bytes_, 0)) {}
    ParsedXml& operator=(ParsedXml&& other) noexcept;
    ~ParsedXml() { Release(); }

private:
    void Release();

    TreeBudget* budget_ = nullptr;
    size_t bytes_ = 0;
};

class Package {
public:
    // Without a budget for trees: for packages the program wrote.
    explicit Package(std::map<std::string, std::string, std::less<>> parts, size_t treeBytes = SIZE_MAX,
                     size_t fileBytes = 0);

    // The size of the file the parts came from.
    size_t FileBytes() const { return fileBytes_; }

    // A part by name (letter case ignored as a fallback), or nullptr.
    const std::string* Find(std::string_view name) const;
    // The parsed XML of a part; Refusal when missing, malformed, carrying a
    // DOCTYPE or larger as a tree than the budget has left.
    ParsedXml Xml(std::string_view name) const;
    // The same for a text of the part's that outlives the document (the
    // parser works inside it).
    ParsedXml XmlInPlace(std::string_view name, std::string& text) const;
    // The relationships of a part (none when it has no relationship part).
    // Targets resolve against the part's folder, or the package root when
    // they begin with "/", and must stay inside the package; external
    // targets are never followed.
    // Refusal past 65,536 relationships (as many hyperlinks as a sheet holds).
    Relationships RelationshipsOf(std::string_view sourcePart) const;

private:
    std::map<std::string, std::string, std::less<>> parts_;
    size_t fileBytes_;
    mutable TreeBudget trees_;
    // The first part of every name in lower case, for names in another case.
    std::map<std::string, const std::string*, std::less<>> folded_;
};

}  // namespace kalvo::embedded::xlsx
