// The PDF's text work against its meter, timed, with the units the meter
// counts for it. The counter ns_per_unit says what a unit of the budget
// costs on this machine: every kind should come out near the same figure,
// none far above it.
// - BM_TextWork: distinct texts of each kind laid out and drawn whole.
// - BM_TextDraw: one text of 1,024 characters of each kind drawn in the
//   cells of the size-wise list's pages (columns 255 wide, scaled to a
//   tenth: hundreds of rows a page), at 1 point, the standard size and the
//   largest; page_bytes_per_charged says how the heap the page holds until
//   it ends compares with what the meter charges the page for.
// - BM_FontSizes: a short text at 200 sizes, each a font of its own.
// - BM_CostliestText: random texts of 1,024 characters drawn from Unicode's
//   blocks, controls and scripts mixed, at random sizes, each timed per
//   unit charged; the label names the costliest found.
//   build/plain/bench/text_work_bench
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "embedded/io/pdf_backend.h"
#include "embedded/io/pdf_text.h"
#include "embedded/io/printed_text.h"
#include "runtime/strings.h"

namespace {

using kalvo::embedded::pdf::TextCache;
using kalvo::embedded::pdf::TextLimits;

struct Kind {
    const char* name;
    std::vector<std::string> letters;
    size_t characters;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"short words", {"B", "a", "s", "e", " ", "p", "l", "a", "t", "e"}, 12},
        {"letters", {"x"}, 1024},
        {"tabs", {"x", "\t"}, 1024},
        {"only tabs", {"\t"}, 1024},
        {"line separators", {"\u2028", "a", "\t"}, 1024},
        {"next lines", {"\u0085", "a", "\t"}, 1024},
        {"paragraphs", {"\u2029", "a", "\t"}, 1024},
        {"carriage returns", {"\r", "a", "\t"}, 1024},
        {"embeddings", {"a", "\u202B", "\u05D0", "\u202C", "\t"}, 1024},
        {"overrides", {"a", "\u202E", "b", "\u202C", "\t"}, 1024},
        {"isolates", {"a", "\u2067", "\u05D0", "\u2069", "\t"}, 1024},
        {"right-to-left paragraphs", {"\u05D0", "b", "\t", "\n"}, 1024},
        {"Hebrew", {"\u05D0", "\u05D1", " "}, 1024},
        {"fallback", {"x", "\u4E00", "\u0532"}, 1024},
    };
    return kinds;
}

// What a text's drawing is made of, as the meter tells it apart.
const std::vector<Kind>& DrawnKinds() {
    static const std::vector<Kind> kinds = {
        {"letters", {"x"}, 1024},
        {"no font (Han)", {"\u4E00", "\u4E01", "\u4E03"}, 1024},
        {"one-glyph runs", {"a", "\u05D0"}, 1024},
        {"Arabic", {"\u0639", "\u0644", "\u0645"}, 1024},
        {"emoji", {"\U0001F600", "\U0001F680"}, 1024},
        {"combining marks", {"a", "\u0301", "\u0323"}, 1024},
        {"tabs", {"x", "\t"}, 1024},
        {"lines", {"x", "\n"}, 1024},
        {"fallback", {"x", "\u4E00", "\u0532"}, 1024},
        {"invisible", {"a", "\u200B", "\u2060"}, 1024},
        {"ligatures", {"f", "i", " "}, 1024},
    };
    return kinds;
}

std::string TextOf(const Kind& kind, const std::string& start) {
    std::string text = start;
    for (size_t n = text.size(); n < kind.characters; ++n) text += kind.letters[n % kind.letters.size()];
    return text;
}

cairo_status_t Discard(void*, const unsigned char*, unsigned int) { return CAIRO_STATUS_SUCCESS; }

// A PDF document of one A4 page, its texts drawn by `draw` through a cache
// of those limits, then written and thrown away.
template <class Draw>
void OnAPage(const TextLimits& limits, Draw&& draw) {
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&Discard, nullptr, 595, 842);
    cairo_t* cr = cairo_create(surface);
    {
        TextCache cache(cr, limits);
        draw(cache, cr);
        cairo_show_page(cr);
        cache.EndPage();
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

// The units counted over the runs, and what a unit cost.
void CountUnits(benchmark::State& state, uint64_t units) {
    state.counters["units"] = benchmark::Counter(static_cast<double>(units), benchmark::Counter::kAvgIterations);
    state.counters["ns_per_unit"] = benchmark::Counter(static_cast<double>(units) * 1e-9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Distinct texts of a kind, each laid out and drawn whole on a PDF page.
void BM_TextWork(benchmark::State& state) {
    const Kind& kind = Kinds()[static_cast<size_t>(state.range(0))];
    state.SetLabel(kind.name);
    constexpr int kTexts = 200;
    std::vector<std::string> texts;
    for (int i = 0; i < kTexts; ++i) texts.push_back(TextOf(kind, std::to_string(10000 + i)));
    uint64_t units = 0;
    for (auto _ : state) {
        OnAPage({}, [&](TextCache& cache, cairo_t* cr) {
            for (const std::string& text : texts)
                cache.Show(cr, cache.Measure(text, {KALVO_PDF_STANDARD_FONT, false, 11}).id, 10, 10);
            units += cache.Work();
        });
    }
    CountUnits(state, units);
}
BENCHMARK(BM_TextWork)->DenseRange(0, 13)->Unit(benchmark::kMillisecond);

// The size-wise list's page: columns 255 wide and rows 15 points high,
// scaled to a tenth.
constexpr double kScale = 0.1, kColumn = 1342.5, kRow = 15;

struct Drawing {
    uint64_t units = 0;    // charged
    uint64_t charged = 0;  // the page's bytes as the meter counts them
    uint64_t heap = 0;     // the heap the page held before it ended
    double seconds = 0;
    const char* failure = nullptr;
};

// Texts in `cells` cells, a row each, as the renderer draws a cell's text:
// whole where its ink lies inside the cell, else within the cell's clip.
// Cell i prints texts[i % texts.size()].
Drawing DrawInCells(const std::vector<std::string>& texts, double points, int cells, const TextLimits& limits = {}) {
    Drawing drawing;
    const auto start = std::chrono::steady_clock::now();
    OnAPage(limits, [&](TextCache& cache, cairo_t* cr) {
        const size_t heapBefore = mallinfo2().uordblks;
        cairo_scale(cr, kScale, kScale);
        for (int i = 0; i < cells; ++i) {
            const kalvo::embedded::pdf::MeasuredText measured =
                cache.Measure(texts[static_cast<size_t>(i) % texts.size()], {KALVO_PDF_STANDARD_FONT, false, points});
            double ink[4];
            cache.Ink(measured.id, ink);
            const double y = 20 + i * kRow;
            const bool inside = ink[0] >= 0 && ink[0] + ink[2] <= kColumn && ink[1] >= 0 && ink[1] + ink[3] <= kRow;
            if (inside) {
                cache.Show(cr, measured.id, 20, y);
                continue;
            }
            cairo_save(cr);
            cairo_rectangle(cr, 20, y, kColumn, kRow);
            cairo_clip(cr);
            cache.Show(cr, measured.id, 20, y, 0, kColumn);
            cairo_restore(cr);
        }
        drawing.charged = cache.PageBytes();
        const size_t heapAfter = mallinfo2().uordblks;
        drawing.heap = heapAfter > heapBefore ? heapAfter - heapBefore : 0;
        drawing.units = cache.Work();
        drawing.failure = cache.Failure();
    });
    drawing.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return drawing;
}

// No budget: every kind is drawn whole, whatever it costs.
TextLimits Unbounded() {
    TextLimits limits;
    limits.work = UINT64_MAX / 2;
    limits.pageBytes = UINT64_MAX / 2;
    return limits;
}

void BM_TextDraw(benchmark::State& state) {
    const Kind& kind = DrawnKinds()[static_cast<size_t>(state.range(0))];
    const double points = static_cast<double>(state.range(1));
    state.SetLabel(std::string(kind.name) + " at " + std::to_string(state.range(1)) + " pt");
    const std::string text = TextOf(kind, "10000");
    Drawing total;
    for (auto _ : state) {
        const Drawing drawing = DrawInCells({text}, points, 200, Unbounded());
        total.units += drawing.units;
        total.charged += drawing.charged;
        total.heap += drawing.heap;
    }
    CountUnits(state, total.units);
    state.counters["page_bytes_per_charged"] =
        static_cast<double>(total.heap) / static_cast<double>(std::max<uint64_t>(total.charged, 1));
}
BENCHMARK(BM_TextDraw)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 10, 1), {1, 11, 409}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// One short text at 200 sizes: each size a font of its own, with the fonts
// its letters fall back to and, for a letter no font has, the search through
// every font.
void BM_FontSizes(benchmark::State& state) {
    static const char* const kTexts[] = {"Base plate", "x \u05D0", "x \u0532", "x \u4E2D",
                                         "x \u05D0\u0532\u4E2D\u0639"};
    const std::string text = kTexts[state.range(0)];
    state.SetLabel(text);
    uint64_t units = 0;
    for (auto _ : state) {
        OnAPage(Unbounded(), [&](TextCache& cache, cairo_t* cr) {
            for (int i = 0; i < 200; ++i)
                cache.Show(cr, cache.Measure(text, {KALVO_PDF_STANDARD_FONT, false, 1 + i * 2.04}).id, 10, 10);
            units += cache.Work();
        });
    }
    CountUnits(state, units);
}
BENCHMARK(BM_FontSizes)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(2);

// A random text of 1,024 characters: letters of one to three blocks of 128
// anywhere in the first three planes, or of the blocks most scripts live
// in, with spaces, controls of lines and direction, tabs and marks mixed in
// at a random rate. `said` tells what it was made of.
std::string RandomText(std::mt19937& random, std::string& said) {
    const auto pick = [&](uint32_t below) { return static_cast<uint32_t>(random() % below); };
    std::vector<uint32_t> blocks;
    const uint32_t count = 1 + pick(3);
    for (uint32_t i = 0; i < count; ++i) {
        // Half the time a block of the first plane, where most scripts are.
        const uint32_t block = pick(2) ? pick(0x10000 / 128) : pick(0x30000 / 128);
        if (block >= 0xD800 / 128 && block < 0xE000 / 128) continue;  // no surrogates
        blocks.push_back(block * 128);
    }
    if (blocks.empty()) blocks.push_back(0);
    static const char32_t kControls[] = {U'\t',  U'\n',  U'\r',  0x2028, 0x2029, 0x200E, 0x200F, 0x202A,
                                         0x202B, 0x202E, 0x202C, 0x2066, 0x2067, 0x2069, 0x200B, 0x0301};
    const uint32_t controlRate = pick(4) == 0 ? 0 : pick(40);  // per cent
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%zu block(s) from U+%04X, %u%% controls", blocks.size(), blocks[0],
                  controlRate);
    said = buffer;
    std::string text;
    for (int n = 0; n < 1024; ++n) {
        char32_t c = pick(100) < controlRate ? kControls[pick(std::size(kControls))]
                                             : blocks[pick(static_cast<uint32_t>(blocks.size()))] + pick(128);
        if (c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r') c = U' ';
        if (c >= 0xD800 && c < 0xE000) c = U'x';
        kalvo::rt::AppendUtf8(text, c);
    }
    return text;
}

// What a unit of more work costs: the time and units of many items less
// those of a few, so that what every export costs once (the document, its
// fonts) is left out. Items are distinct texts (each laid out and drawn) or
// cells of one text (drawn again and again).
double MarginalNsPerUnit(const std::vector<std::string>& texts, double points, int few, int many) {
    const Drawing a = DrawInCells(texts, points, few, Unbounded());
    const Drawing b = DrawInCells(texts, points, many, Unbounded());
    if (b.units <= a.units + 100000) return 0;  // too little to time
    return std::max(0.0, b.seconds - a.seconds) * 1e9 / static_cast<double>(b.units - a.units);
}

// The search: each random text at a random size, drawn in cells and laid
// out as distinct texts; the costliest per unit named in the label.
void BM_CostliestText(benchmark::State& state) {
    std::mt19937 random(static_cast<unsigned>(state.range(0)));
    double worst = 0;
    std::string worstSaid;
    for (auto _ : state) {
        std::string said;
        const std::string text = RandomText(random, said);
        const double points = 1 + static_cast<double>(random() % 409);
        std::vector<std::string> distinct;
        for (int i = 0; i < 40; ++i) distinct.push_back(std::to_string(i) + text);
        for (const auto& [how, ns] : {std::pair{"drawn in cells", MarginalNsPerUnit({text}, points, 10, 60)},
                                      std::pair{"distinct texts", MarginalNsPerUnit(distinct, points, 5, 40)}}) {
            if (ns > worst) {
                worst = ns;
                worstSaid = said + " at " + std::to_string(static_cast<int>(points)) + " pt, " + how;
            }
        }
    }
    state.counters["worst_ns_per_unit"] = worst;
    state.SetLabel(worstSaid);
}
BENCHMARK(BM_CostliestText)->Arg(1)->Arg(2)->Iterations(150)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
