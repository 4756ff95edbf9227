// The PDF's text work against its meter: distinct texts of each kind laid
// out and drawn whole, timed, with the units the meter counts for them. The
// counter ns_per_unit says what a unit of the budget costs on this machine:
// every kind should come out near the same figure, none far above it.
//   build/plain/bench/text_work_bench
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>

#include <string>
#include <vector>

#include "embedded/io/pdf_backend.h"
#include "embedded/io/pdf_text.h"
#include "embedded/io/printed_text.h"

namespace {

using kalvo::embedded::pdf::TextCache;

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

cairo_status_t Discard(void*, const unsigned char*, unsigned int) { return CAIRO_STATUS_SUCCESS; }

// Distinct texts of a kind, each laid out and drawn whole on a PDF page.
void BM_TextWork(benchmark::State& state) {
    const Kind& kind = Kinds()[static_cast<size_t>(state.range(0))];
    state.SetLabel(kind.name);
    constexpr int kTexts = 200;
    std::vector<std::string> texts;
    for (int i = 0; i < kTexts; ++i) {
        std::string text = std::to_string(10000 + i);
        for (size_t n = text.size(); n < kind.characters; ++n) text += kind.letters[n % kind.letters.size()];
        texts.push_back(text);
    }
    uint64_t units = 0;
    for (auto _ : state) {
        cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&Discard, nullptr, 595, 842);
        cairo_t* cr = cairo_create(surface);
        {
            TextCache cache(cr);
            for (const std::string& text : texts) {
                const int32_t id = cache.Measure(text, {KALVO_PDF_STANDARD_FONT, false, 11}).id;
                cache.Show(cr, id, 10, 10);
            }
            units += cache.Work();
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
    state.counters["units"] = benchmark::Counter(static_cast<double>(units), benchmark::Counter::kAvgIterations);
    state.counters["ns_per_unit"] = benchmark::Counter(static_cast<double>(units) * 1e-9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TextWork)->DenseRange(0, 13)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
