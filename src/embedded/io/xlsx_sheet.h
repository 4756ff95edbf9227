// One worksheet part into SheetData. Internal to the reader.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "embedded/io/xlsx_package.h"
#include "embedded/io/xlsx_reader.h"
#include "embedded/io/xlsx_styles.h"
#include "embedded/io/xlsx_text.h"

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

// The cells of the whole workbook and the bytes of text they take, counted
// against their limits by every sheet being read. A sheet takes what it
// needs in batches, so sheets read at the same time seldom meet here, and
// gives back what it leaves; one sheet read at a time meets a limit at the
// very cell that passes it.
class CellBudget {
public:
    CellBudget(size_t cells, size_t textBytes) : cells_(cells), text_(textBytes) {}
    CellBudget(const CellBudget&) = delete;
    CellBudget& operator=(const CellBudget&) = delete;

    // Up to `wanted` of what is left; what was granted.
    size_t TakeCells(size_t wanted) { return Take(cells_, wanted); }
    size_t TakeText(size_t wanted) { return Take(text_, wanted); }
    void GiveBack(size_t cells, size_t textBytes) {
        cells_.fetch_add(cells, std::memory_order_relaxed);
        text_.fetch_add(textBytes, std::memory_order_relaxed);
    }

private:
    static size_t Take(std::atomic<size_t>& left, size_t wanted) {
        size_t now = left.load(std::memory_order_relaxed);
        size_t granted = 0;
        do {
            granted = now < wanted ? now : wanted;
        } while (!left.compare_exchange_weak(now, now - granted, std::memory_order_relaxed));
        return granted;
    }

    std::atomic<size_t> cells_;
    std::atomic<size_t> text_;
};

// What every sheet of one workbook is read with: all of it is only read,
// but for the budget, which is safe to share.
struct SheetContext {
    const Package& package;
    const SharedStrings& sharedStrings;
    const std::vector<CellStyle>& styles;
    const ReadLimits& limits;
    CellBudget& budget;
};

// More than a cell's 32,767 characters; a text no longer in bytes cannot
// be, so most texts are never counted.
inline bool TooLongForACell(std::string_view text) {
    return text.size() > kMaxCellText && CodePointCount(text) > kMaxCellText;
}

// Plain text of a string item: its <t>, or the <t> of each rich-text run.
std::string ItemText(const pugi::xml_node& item);
// The same as stored, with its "_xHHHH_" escapes.
std::string ItemRawText(const pugi::xml_node& item);

// printArea: the address of its print area ("" for none).
SheetData ReadSheet(const std::string& partName, const std::string& printArea, const SheetContext& context);

}  // namespace kalvo::embedded::xlsx
