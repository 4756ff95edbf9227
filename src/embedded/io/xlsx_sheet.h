// One worksheet part into SheetData. Internal to the reader.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "embedded/io/xlsx_drawing.h"
#include "embedded/io/xlsx_package.h"
#include "embedded/io/xlsx_reader.h"
#include "embedded/io/xlsx_styles.h"
#include "embedded/io/xlsx_text.h"

namespace kalvo::embedded::xlsx {

// The shared strings, each held once. A short text sits in one buffer
// (its cost: the text and one entry) and a cell takes a copy, which needs no
// allocation of its own; a longer one is a SharedText every cell using it
// refers to. So the cells' text never costs more than the file holds,
// however often it repeats an item.
class SharedStrings {
public:
    void Reserve(size_t count, size_t bytes) {
        entries_.reserve(count);
        short_.reserve(bytes);
    }
    void Add(std::string_view text) {
        savedBytes_ += SavedTextBytes(text);
        if (text.size() <= kShort) {
            entries_.push_back(short_.size() << 5 | text.size() << 1);
            short_ += text;
        } else {
            entries_.push_back(long_.size() << 1 | 1);
            long_.emplace_back(text);
        }
    }
    size_t Count() const { return entries_.size(); }
    // The items' texts as a saved workbook's markup holds them, each once.
    uint64_t SavedBytes() const { return savedBytes_; }
    // The item as a cell holds it; an empty text gives Empty.
    rt::Variant Value(size_t index) const {
        const uint64_t entry = entries_[index];
        if (entry & 1) return rt::Variant(long_[entry >> 1]);
        const size_t length = (entry >> 1) & 0xF;
        if (length == 0) return {};
        return rt::Variant(std::string_view(short_).substr(entry >> 5, length));
    }

private:
    // What a std::string holds without an allocation of its own.
    static constexpr size_t kShort = 15;
    // A short item: its offset in short_ << 5 | its length << 1; a long one:
    // its index in long_ << 1 | 1.
    std::vector<uint64_t> entries_;
    std::string short_;
    std::vector<rt::SharedText> long_;
    uint64_t savedBytes_ = 0;
};

// The cells of the whole workbook, and the shapes its drawings place on
// sheets, counted against their limits by every sheet being read. A sheet
// takes cells in batches, so sheets read at the same time seldom meet here,
// and gives back what it leaves; one sheet read at a time meets the limit at
// the very cell that passes it.
class CellBudget {
public:
    // A shape placed on a sheet costs a few hundred bytes whatever its
    // drawing holds: a drawing many sheets share, or one picture anchored
    // many times, may place kShapeFloor shapes and one more for every
    // kBytesPerShape bytes of the file as it is on disk (what it inflates
    // to may be filler).
    static constexpr size_t kShapeFloor = 10000;
    static constexpr size_t kBytesPerShape = 16;

    CellBudget(size_t cells, size_t fileBytes) : cells_(cells), shapes_(kShapeFloor + fileBytes / kBytesPerShape) {}
    CellBudget(const CellBudget&) = delete;
    CellBudget& operator=(const CellBudget&) = delete;

    // Up to `wanted` of what is left; what was granted.
    size_t TakeCells(size_t wanted) { return Take(cells_, wanted); }
    void GiveBack(size_t cells) { cells_.fetch_add(cells, std::memory_order_relaxed); }
    // Refusal, naming the drawing part, when the drawings place more shapes
    // than that.
    void TakeShapes(const std::string& part, size_t wanted);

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
    std::atomic<size_t> shapes_;
};

// A picture of a drawing: its name, place in points and bytes.
struct DrawnPicture {
    std::string name;
    double left, top, width, height;
    std::shared_ptr<const std::vector<unsigned char>> bytes;
};

// A drawing part as read: what it places on every sheet that uses it.
struct Drawing {
    std::vector<DrawnPicture> pictures;
    std::vector<DrawnTextBox> textBoxes;
};

// Every drawing part and picture of one workbook, each read once however
// many sheets use the drawing or anchors show the picture. Safe to share
// between sheets read side by side.
class SharedDrawings {
public:
    explicit SharedDrawings(const Package& package) : package_(package) {}
    const Drawing& Get(const std::string& part);

private:
    const Drawing& Read(const std::string& part);
    std::shared_ptr<const std::vector<unsigned char>> Picture(const std::string& part);

    const Package& package_;
    std::mutex mutex_;
    std::map<std::string, Drawing, std::less<>> drawings_;
    std::map<std::string, std::shared_ptr<const std::vector<unsigned char>>, std::less<>> pictures_;
};

// What every sheet of one workbook is read with: all of it is only read,
// but for the budget, which is safe to share.
struct SheetContext {
    const Package& package;
    const SharedStrings& sharedStrings;
    const std::vector<CellStyle>& styles;
    const ReadLimits& limits;
    CellBudget& budget;
    SharedDrawings& drawings;
};

// More than a cell's 32,767 characters, counted as the cells count them; a
// text no longer in bytes cannot be, so most texts are never counted.
inline bool TooLongForACell(std::string_view text) { return !FitsACell(text); }

// Plain text of a string item: its <t>, or the <t> of each rich-text run.
std::string ItemText(const pugi::xml_node& item);
// The same as stored, with its "_xHHHH_" escapes.
std::string ItemRawText(const pugi::xml_node& item);

// What the workbook part's defined names give a sheet: its print area
// ("A1:E40", "" for none) and its print title rows ("$1:$1", "" for none).
struct PrintNames {
    std::string area;
    std::string titleRows;
};

// What a sheet's cells hold, counted as they are stored: the cells holding
// a value, a format or both, and the bytes of their texts, each cell
// counting its whole text; and of those the ones inside `area`, when given.
struct CellTally {
    std::optional<host::CellArea> area;
    uint64_t cells = 0, textBytes = 0;
    uint64_t cellsInside = 0, textBytesInside = 0;
    // The texts cells hold of their own (not the shared strings'), as a
    // saved workbook's markup holds them.
    uint64_t ownSavedBytes = 0;
};

// The sheet of that name from its part; a cell's value or format that a
// file cannot hold is refused naming the cell.
SheetData ReadSheet(const std::string& sheetName, const std::string& partName, const PrintNames& printNames,
                    const SheetContext& context, CellTally& tally);

}  // namespace kalvo::embedded::xlsx
