// Plate rows: the shape rule, which sets a row up for its shape, and the
// weight, thickness / 1000 x 7850 x area x number x (1 + extra / 100) with
// the area from the shape: width x length ("R"), the circle rounded up to
// 0.001 ("C") or the area entered ("O"). One pair of routines for the base
// plates of fmBasPla and the connection plates of fmCon.
#include "weights/plate_rows.h"

#include <cmath>

#include "base/form_registry.h"
#include "base/screen_updating.h"
#include "base/steel.h"
#include "runtime/convert.h"
#include "runtime/strings.h"
#include "runtime/worksheet.h"
#include "weights/weight_support.h"

namespace kalvo {

namespace {

// The tables the plate rows bind.
using PlateRow = TableRow<schema::TableSet{lngIdxBasPla, lngIdxConPla}>;

constexpr std::string_view kClosedBox = "-";

enum class Shape { Rectangle, Circle, Other, None };

// One letter in either case and nothing else: "R" and "r" are rectangles,
// "R " and " r" are no shape.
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

void ApplyShapeBoxes(const PlateRow& c, const ShapeBoxes& boxes) {
    OpenOrClose(c["Wid"], boxes.width);
    OpenOrClose(c["Len"], boxes.length);
    OpenOrClose(c["Dia"], boxes.diameter);
    rt::Step([&] { c["Are"].SetValue(0.0); });
    rt::Step([&] { c["Are"].SetBackColor(boxes.areaColor); });
    rt::Step([&] { c["Are"].SetEnabled(boxes.areaOpen); });
}

void WriteClosed(host::Control& box) {
    rt::Step([&] { box.SetValue(kClosedBox); });
}

// Writes the shape's dimension boxes and its area; false when the area
// cannot be formed (an overflow), the area box then left empty.
bool WriteShapeArea(const PlateRow& c, const PlateRowMemory& m, size_t r, double pi) {
    const Shape shape = ShapeOf(m.sha[r]);
    if (shape == Shape::None) return true;
    double area = 0.0;
    bool formed = true;
    if (shape == Shape::Rectangle) {
        c.WriteNumber("Wid", m.wid[r]);
        c.WriteNumber("Len", m.len[r]);
        WriteClosed(c["Dia"]);
        area = m.wid[r] * m.len[r];
        formed = std::isfinite(area);
    } else {
        WriteClosed(c["Wid"]);
        WriteClosed(c["Len"]);
        if (shape == Shape::Circle) {
            c.WriteNumber("Dia", m.dia[r]);
            formed = rt::Step([&] { area = rt::wsf::Ceiling(pi * (m.dia[r] * m.dia[r]) / 4.0, 0.001); }) &&
                     std::isfinite(area);
        } else {
            WriteClosed(c["Dia"]);
            area = m.are[r];
        }
    }
    if (!formed) {
        rt::Step([&] { c["Are"].SetValue(std::string()); });
        return false;
    }
    c.WriteNumber("Are", area);
    return true;
}

}  // namespace

void ApplyPlateShape(Library& lib, const PlateTable& table, int16_t row) {
    LeaveScreenUpdatingOff(lib);
    host::Form* form = nullptr;
    rt::Step([&] {
        form = table.baseSlotAndOpenArea ? GetFormInstance(lib, table.Form()) : FindLoadedForm(lib, table.Form());
    });
    if (form == nullptr || !InRowSlots(row)) return;
    const PlateRow c(*form, table.table, table.fields, row);
    if (!c.Complete()) return;

    std::string text;
    rt::Step([&] { text = c["Sha"].Text(); });
    if (text == "0" || text.empty()) {
        c.Empty();
        return;
    }
    if (table.baseSlotAndOpenArea) rt::Step([&] { c["Are"].SetEnabled(true); });
    WriteNumber(c["Thi"], 0.0);
    std::string shape;
    rt::Step([&] { shape = rt::CStr(c["Sha"].Value()); });
    switch (ShapeOf(shape)) {
    case Shape::Rectangle: ApplyShapeBoxes(c, kRectangleBoxes); break;
    case Shape::Circle: ApplyShapeBoxes(c, kCircleBoxes); break;
    case Shape::Other: ApplyShapeBoxes(c, kOtherBoxes); break;
    case Shape::None: break;
    }
    for (const PlateRow::Field field : {PlateRow::Field("Num"), PlateRow::Field("Ext"), PlateRow::Field("Wei")}) {
        WriteNumber(c[field], 0.0);
    }
}

void RecalcPlateRow(Library& lib, host::Form& form, const PlateTable& table, int16_t row) {
    LeaveScreenUpdatingOff(lib);
    const double pi = rt::wsf::Pi();
    host::Form* loaded = nullptr;
    rt::Step([&] { loaded = FindLoadedForm(lib, table.Form()); });
    if (loaded == nullptr || !InRowSlots(row)) return;
    const PlateRow c(*loaded, table.table, table.fields, row);
    if (!c.Complete()) return;
    PlateRowMemory& m = table.memory(lib, form);
    const size_t r = static_cast<size_t>(row);
    int16_t rowNumber = row;
    rt::Step([&] {
        table.reader(lib, rowNumber, m.sha[r], m.thi[r], m.wid[r], m.len[r], m.dia[r], m.are[r], m.num[r], m.ext[r],
                     m.wei[r], m.sst[r]);
    });

    c.WriteNumber("Thi", m.thi[r]);
    const bool areaFormed = WriteShapeArea(c, m, r, pi);
    c.WriteNumber("Num", m.num[r]);
    c.WriteNumber("Ext", m.ext[r]);
    // The weight uses the area as the box shows it; a box without a number
    // weighs nothing (never an area left over from another row).
    double area = 0.0;
    rt::Step([&] { area = rt::CDbl(c["Are"].Value()); });
    if (areaFormed) {
        const double weight = RowHoldsCommaText(*loaded, table.table, row)
                                  ? kNoWeight
                                  : m.thi[r] / 1000.0 * kSteelDensity * area * m.num[r] * (1.0 + m.ext[r] / 100.0);
        ShowPlateRowWeight(c["Wei"], weight);
        if (!std::isfinite(weight)) m.wei[r] = 0.0;
    } else {
        rt::Step([&] { c["Wei"].SetValue(std::string()); });
        m.are[r] = 0.0;
        m.wei[r] = 0.0;
    }
    rt::Step([&] { c["Wei"].SetEnabled(false); });
}

}  // namespace kalvo
