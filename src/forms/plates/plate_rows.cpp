// Plate rows: the shape rule, which sets a row up for its shape, and the
// weight, thickness / 1000 x 7850 x area x number x (1 + extra / 100) with
// the area from the shape: width x length ("R"), the circle rounded up to
// 0.001 ("C") or the area entered ("O"). One pair of routines for the base
// plates of fmBasPla and the connection plates of fmCon.
#include <cmath>

#include "forms/plates/plates.h"
#include "runtime/convert.h"
#include "runtime/worksheet.h"
#include "weights/weight_support.h"
#include "base/form_registry.h"

namespace kalvo {

namespace {

// The eleven controls of a plate row, in the order the shape rule blanks them.
constexpr RowField kPlateFields[] = {{"cmb", "Sha"}, {"txt", "Thi"}, {"txt", "Wid"}, {"txt", "Len"},
                                     {"txt", "Dia"}, {"txt", "Are"}, {"txt", "Num"}, {"txt", "Ext"},
                                     {"txt", "Wei"}, {"cmb", "SST"}, {"txt", "Rem"}};
enum PlateControl { kSha, kThi, kWid, kLen, kDia, kAre, kNum, kExt, kWei, kSst, kRem, kPlateControlCount };

// The weight routine's eight boxes: thickness to weight.
constexpr std::span<const RowField> kWeightFields{kPlateFields + kThi, kPlateFields + kSst};

constexpr double kSteelDensity = 7850.0;
constexpr std::string_view kClosedBox = "-";

enum class Shape { Rectangle, Circle, Other, None };

// Exact and case-sensitive: "R " or " r" is no shape.
Shape ShapeOf(const std::string& text) {
    if (text == "R" || text == "r") return Shape::Rectangle;
    if (text == "C" || text == "c") return Shape::Circle;
    if (text == "O" || text == "o") return Shape::Other;
    return Shape::None;
}

// What a shape opens and closes: width, length, diameter, then the area
// box with its colour (computed or entered).
struct ShapeBoxes {
    bool width, length, diameter;
    int32_t areaColor;
    bool areaOpen;
};
constexpr ShapeBoxes kRectangleBoxes{true, true, false, kComputedAreaColor, false};
constexpr ShapeBoxes kCircleBoxes{false, false, true, kComputedAreaColor, false};
constexpr ShapeBoxes kOtherBoxes{false, false, false, kEnteredAreaColor, true};

// An open box starts at 0, a closed one shows the mark.
void OpenOrClose(host::Control& box, bool open) {
    rt::Step([&] { box.SetValue(open ? rt::Variant(0.0) : rt::Variant(kClosedBox)); });
    rt::Step([&] { box.SetEnabled(open); });
}

void ApplyShapeBoxes(std::span<host::Control* const> c, const ShapeBoxes& boxes) {
    OpenOrClose(*c[kWid], boxes.width);
    OpenOrClose(*c[kLen], boxes.length);
    OpenOrClose(*c[kDia], boxes.diameter);
    rt::Step([&] { c[kAre]->SetValue(0.0); });
    rt::Step([&] { c[kAre]->SetBackColor(boxes.areaColor); });
    rt::Step([&] { c[kAre]->SetEnabled(boxes.areaOpen); });
}

void WriteNumber(host::Control& box, double number) {
    rt::Step([&] { box.SetValue(number); });
}
void WriteClosed(host::Control& box) {
    rt::Step([&] { box.SetValue(kClosedBox); });
}

// Writes the shape's dimension boxes and its area; false when the area
// cannot be formed (an overflow), the area box then left empty.
bool WriteShapeArea(std::span<host::Control* const> c, const PlateRowMemory& m, size_t r, double pi) {
    const Shape shape = ShapeOf(m.sha[r]);
    if (shape == Shape::None) return true;
    double area = 0.0;
    bool formed = true;
    if (shape == Shape::Rectangle) {
        WriteNumber(*c[kWid], m.wid[r]);
        WriteNumber(*c[kLen], m.len[r]);
        WriteClosed(*c[kDia]);
        area = m.wid[r] * m.len[r];
        formed = std::isfinite(area);
    } else {
        WriteClosed(*c[kWid]);
        WriteClosed(*c[kLen]);
        if (shape == Shape::Circle) {
            WriteNumber(*c[kDia], m.dia[r]);
            formed = rt::Step([&] { area = rt::wsf::Ceiling(pi * (m.dia[r] * m.dia[r]) / 4.0, 0.001); }) &&
                     std::isfinite(area);
        } else {
            WriteClosed(*c[kDia]);
            area = m.are[r];
        }
    }
    if (!formed) {
        rt::Step([&] { c[kAre]->SetValue(std::string()); });
        return false;
    }
    WriteNumber(*c[kAre], area);
    return true;
}

}  // namespace

void ApplyPlateShape(Library& lib, const PlateTable& table, int16_t row) {
    ScreenUpdatingOff(lib);
    host::Form* form = nullptr;
    rt::Step([&] {
        form = table.baseSlotAndOpenArea ? GetFormInstance(lib, table.form) : FindLoadedForm(lib, table.form);
    });
    std::array<host::Control*, kPlateControlCount> c{};
    if (form == nullptr || !TakeRowControls(*form, table.stem, kPlateFields, row, c)) return;

    std::string text;
    rt::Step([&] { text = c[kSha]->Text(); });
    if (text == "0" || text.empty()) {
        for (host::Control* control : c) rt::Step([&] { control->SetValue(std::string()); });
        return;
    }
    if (table.baseSlotAndOpenArea) rt::Step([&] { c[kAre]->SetEnabled(true); });
    WriteNumber(*c[kThi], 0.0);
    std::string shape;
    rt::Step([&] { shape = rt::CStr(c[kSha]->Value()); });
    switch (ShapeOf(shape)) {
        case Shape::Rectangle: ApplyShapeBoxes(c, kRectangleBoxes); break;
        case Shape::Circle: ApplyShapeBoxes(c, kCircleBoxes); break;
        case Shape::Other: ApplyShapeBoxes(c, kOtherBoxes); break;
        case Shape::None: break;
    }
    for (PlateControl k : {kNum, kExt, kWei}) WriteNumber(*c[k], 0.0);
}

void RecalcPlateRow(Library& lib, host::Form& form, const PlateTable& table, int16_t row) {
    ScreenUpdatingOff(lib);
    const double pi = rt::wsf::Pi();
    host::Form* loaded = nullptr;
    rt::Step([&] { loaded = FindLoadedForm(lib, table.form); });
    // c holds the whole row's slots; only thickness to weight are taken.
    std::array<host::Control*, kPlateControlCount> c{};
    if (loaded == nullptr || !TakeRowControls(*loaded, table.stem, kWeightFields, row, std::span(c).subspan(kThi)))
        return;
    PlateRowMemory& m = table.memory(lib, form);
    const size_t r = static_cast<size_t>(row);
    int16_t rowNumber = row;
    rt::Step([&] {
        table.reader(lib, rowNumber, m.sha[r], m.thi[r], m.wid[r], m.len[r], m.dia[r], m.are[r], m.num[r],
                     m.ext[r], m.wei[r], m.sst[r]);
    });

    WriteNumber(*c[kThi], m.thi[r]);
    const bool areaFormed = WriteShapeArea(c, m, r, pi);
    WriteNumber(*c[kNum], m.num[r]);
    WriteNumber(*c[kExt], m.ext[r]);
    // The weight uses the area as the box shows it; a box without a number
    // weighs nothing (never an area left over from another row).
    double area = 0.0;
    rt::Step([&] { area = rt::CDbl(c[kAre]->Value()); });
    if (areaFormed) {
        const double weight = m.thi[r] / 1000.0 * kSteelDensity * area * m.num[r] * (1.0 + m.ext[r] / 100.0);
        ShowPlateRowWeight(*c[kWei], weight);
        if (!std::isfinite(weight)) m.wei[r] = 0.0;
    } else {
        rt::Step([&] { c[kWei]->SetValue(std::string()); });
        m.are[r] = 0.0;
        m.wei[r] = 0.0;
    }
    rt::Step([&] { c[kWei]->SetEnabled(false); });
}

}  // namespace kalvo
