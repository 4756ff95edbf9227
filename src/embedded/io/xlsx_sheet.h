// One worksheet part into SheetData. Internal to the reader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "embedded/io/xlsx_package.h"
#include "embedded/io/xlsx_reader.h"
#include "embedded/io/xlsx_styles.h"

namespace kalvo::embedded::xlsx {

// The shared strings in one buffer: an item costs its text and one offset.
class SharedStrings {
public:
    void Reserve(size_t count, size_t bytes) {
        ends_.reserve(count);
        text_.reserve(bytes);
    }
    void Add(std::string_view text) {
        text_ += text;
        ends_.push_back(text_.size());
    }
    size_t Count() const { return ends_.size(); }
    std::string_view operator[](size_t index) const {
        const size_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(text_).substr(begin, ends_[index] - begin);
    }

private:
    std::string text_;
    std::vector<size_t> ends_;
};

struct SheetContext {
    const Package& package;
    const SharedStrings& sharedStrings;
    const std::vector<CellStyle>& styles;
    const ReadLimits& limits;
    size_t textBudget;     // bytes of text the cells may still take
    size_t cellCount = 0;  // over the whole workbook
};

// Plain text of a string item: its <t>, or the <t> of each rich-text run.
std::string ItemText(const pugi::xml_node& item);
// The same as stored, with its "_xHHHH_" escapes.
std::string ItemRawText(const pugi::xml_node& item);

// printArea: the address of its print area ("" for none).
SheetData ReadSheet(const std::string& partName, const std::string& printArea, SheetContext& context);

}  // namespace kalvo::embedded::xlsx
