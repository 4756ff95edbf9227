#include "embedded/io/xlsx_package.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "embedded/names.h"
#include "runtime/worksheet.h"

namespace kalvo::embedded::xlsx {

namespace {

// The parser keeps a DOCTYPE as a node of the document itself (one anywhere
// else is malformed), so the check sees the part in whatever encoding the
// parser read it, and text that merely spells "<!DOCTYPE" is not one.
bool HasDoctype(const pugi::xml_document& doc) {
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_doctype) return true;
    return false;
}

// Joins a target onto its source part's folder, or onto the package root
// when it is an absolute part name ("/xl/..."), resolving "." and "..";
// Refusal when it leaves the package. "//" would begin a network path.
std::string ResolveTarget(std::string_view folder, std::string_view target) {
    if (target.empty() || target.starts_with("//") || target.find('\\') != std::string_view::npos ||
        target.find(':') != std::string_view::npos)
        Fail("the relationship target '" + std::string(target) + "' points outside the package");
    if (target.front() == '/') folder = "";
    std::vector<std::string> segments;
    const auto add = [&](std::string_view path) {
        for (size_t at = 0; at <= path.size();) {
            const size_t end = std::min(path.find('/', at), path.size());
            const std::string_view segment = path.substr(at, end - at);
            if (segment == "..") {
                if (segments.empty())
                    Fail("the relationship target '" + std::string(target) + "' points outside the package");
                segments.pop_back();
            } else if (!segment.empty() && segment != ".") {
                segments.emplace_back(segment);
            }
            at = end + 1;
        }
    };
    add(folder);
    add(target);
    std::string joined;
    for (const auto& segment : segments) joined += (joined.empty() ? "" : "/") + segment;
    return joined;
}

// Text that is an element's only content is kept on the element, not in a
// node of its own, and whitespace only where it is an element's only text
// (a cell text of spaces): the tree costs less per byte of the part.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata | pugi::parse_doctype;

// What the parser's tree of a text costs at most: a copy of the text, a
// node for every element and every run of text before a tag (an element's
// only text takes none, but is counted), and a record for every '=' (each
// attribute has one). Counted as elements, not bytes: an empty element of
// four bytes costs a node of 64.
size_t TreeCost(std::string_view text) {
    constexpr size_t kNodeBytes = 64;
    constexpr size_t kAttributeBytes = 40;
    size_t nodes = 1;
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (at + 1 >= text.size() || text[at + 1] != '/') ++nodes;
        if (at > 0 && text[at - 1] != '>') ++nodes;
    }
    const auto attributes = static_cast<size_t>(std::count(text.begin(), text.end(), '='));
    return text.size() + kNodeBytes * nodes + kAttributeBytes * attributes;
}

void CheckParsed(const pugi::xml_document& doc, const pugi::xml_parse_result& result, std::string_view name) {
    if (!result) Fail("the part '" + std::string(name) + "' is not well-formed XML");
    if (HasDoctype(doc)) Fail("the part '" + std::string(name) + "' has a DOCTYPE");
}

}  // namespace

std::string_view LocalName(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node Child(const pugi::xml_node& node, std::string_view localName) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && LocalName(child) == localName) return child;
    return {};
}

size_t CountChildren(const pugi::xml_node& node, std::string_view localName) {
    size_t count = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && LocalName(child) == localName) ++count;
    return count;
}

pugi::xml_attribute Attribute(const pugi::xml_node& node, std::string_view localName) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        const size_t colon = name.find(':');
        if (colon != std::string_view::npos) name = name.substr(colon + 1);
        if (name == localName) return a;
    }
    return {};
}

double NumberAttribute(const pugi::xml_attribute& attribute, double fallback) {
    return attribute ? NumberText(attribute.value(), fallback) : fallback;
}

double NumberText(std::string_view text, double fallback) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || !std::isfinite(value)) return fallback;
    (void)end;
    return value;
}

void Relationships::Add(Relationship rel) {
    byId_.emplace(rel.id, list_.size());
    list_.push_back(std::move(rel));
}

const Relationship* Relationships::OfType(std::string_view type) const {
    for (const auto& rel : list_)
        if (rel.type == type && !rel.target.empty()) return &rel;
    return nullptr;
}

const Relationship* Relationships::ById(std::string_view id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &list_[it->second];
}

size_t TreeBudget::Take(std::string_view name, std::string_view text) {
    const size_t cost = TreeCost(text);
    size_t now = left_.load(std::memory_order_relaxed);
    do {
        if (cost > now)
            CannotOpen("the part '" + std::string(name) + "' is too large to parse: its tree would take " +
                       SizeText(cost) + (now < whole_ ? " with " + SizeText(whole_ - now) + " in other trees" : "") +
                       ", past the " + SizeText(whole_) + " a file of " + SizeText(fileBytes_) + " may use");
    } while (!left_.compare_exchange_weak(now, now - cost, std::memory_order_relaxed));
    return cost;
}

ParsedXml& ParsedXml::operator=(ParsedXml&& other) noexcept {
    Release();
    pugi::xml_document::operator=(std::move(other));
    budget_ = other.budget_;
    bytes_ = std::exchange(other.bytes_, 0);
    return *this;
}

void ParsedXml::Release() {
    reset();
    if (budget_ && bytes_) budget_->GiveBack(bytes_);
    bytes_ = 0;
}

Package::Package(std::map<std::string, std::string, std::less<>> parts, size_t treeBytes, size_t fileBytes)
    : parts_(std::move(parts)), fileBytes_(fileBytes), trees_(treeBytes, fileBytes) {
    for (const auto& [name, data] : parts_) folded_.emplace(LowerKey(name), &data);
}

const std::string* Package::Find(std::string_view name) const {
    if (const auto it = parts_.find(name); it != parts_.end()) return &it->second;
    const auto folded = folded_.find(LowerKey(name));
    return folded == folded_.end() ? nullptr : folded->second;
}

ParsedXml Package::Xml(std::string_view name) const {
    const std::string* data = Find(name);
    if (!data) Fail("the part '" + std::string(name) + "' is missing");
    ParsedXml doc(&trees_, trees_.Take(name, *data));
    CheckParsed(doc, doc.load_buffer(data->data(), data->size(), kParseOptions), name);
    return doc;
}

ParsedXml Package::XmlInPlace(std::string_view name, std::string& text) const {
    ParsedXml doc(&trees_, trees_.Take(name, text));
    CheckParsed(doc, doc.load_buffer_inplace(text.data(), text.size(), kParseOptions), name);
    return doc;
}

std::string RelationshipsPartName(std::string_view sourcePart) {
    const size_t slash = sourcePart.find_last_of('/');
    const std::string_view folder = slash == std::string_view::npos ? "" : sourcePart.substr(0, slash + 1);
    const std::string_view fileName = slash == std::string_view::npos ? sourcePart : sourcePart.substr(slash + 1);
    return std::string(folder) + "_rels/" + std::string(fileName) + ".rels";
}

Relationships Package::RelationshipsOf(std::string_view sourcePart) const {
    constexpr size_t kMostRelationships = 65536;
    const size_t slash = sourcePart.find_last_of('/');
    const std::string folder = slash == std::string_view::npos ? "" : std::string(sourcePart.substr(0, slash));
    const std::string relsName = RelationshipsPartName(sourcePart);
    Relationships list;
    if (!Find(relsName)) return list;
    const ParsedXml doc = Xml(relsName);
    const pugi::xml_node root = Child(doc, "Relationships");
    if (CountChildren(root, "Relationship") > kMostRelationships)
        CannotOpen("the part '" + relsName + "' lists more than " +
                   rt::wsf::Fixed(static_cast<double>(kMostRelationships), 0) + " relationships");
    for (pugi::xml_node rel : root.children()) {
        if (LocalName(rel) != "Relationship") continue;
        std::string_view type = rel.attribute("Type").value();
        if (const size_t cut = type.find_last_of('/'); cut != std::string_view::npos) type = type.substr(cut + 1);
        Relationship entry{rel.attribute("Id").value(), std::string(type), ""};
        if (std::string_view(rel.attribute("TargetMode").value()) != "External")
            entry.target = ResolveTarget(folder, rel.attribute("Target").value());
        list.Add(std::move(entry));
    }
    return list;
}

}  // namespace kalvo::embedded::xlsx
