// What the glyph cache saves: drawing a five-digit number field with its
// glyphs already rendered, against rendering them anew, against building the
// whole font first.
#include <benchmark/benchmark.h>

#include "platform/kit.h"
#include "platform/sdl/font/default_font.h"
#include "platform/sdl/font/font_internal.h"

namespace {

void StartFont(int type) {
    StartDefaultFont();
    SetDefaultFontType(type);
    SetDefaultFontThickness(0);
    SetDefaultFontFace("IPAGothic", -1);
    SetDefaultFontSize(16);
}

void BM_DrawNumberWarm(benchmark::State& state) {
    StartFont(static_cast<int>(state.range(0)));
    DrawTextAt(100, 120, "12345", 0xFFFFFF, 0);
    for (auto _ : state) benchmark::DoNotOptimize(DrawTextAt(100, 120, "12345", 0xFFFFFF, 0));
    EndDefaultFont();
}

void BM_DrawNumberColdGlyphs(benchmark::State& state) {
    StartFont(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ForgetRenderedGlyphs();
        benchmark::DoNotOptimize(DrawTextAt(100, 120, "12345", 0xFFFFFF, 0));
    }
    EndDefaultFont();
}

// A changed value: the font is made again (one or two creations) before the
// draw renders every glyph.
void BM_DrawNumberAfterRebuild(benchmark::State& state) {
    StartFont(static_cast<int>(state.range(0)));
    int size = 16;
    for (auto _ : state) {
        size = size == 16 ? 17 : 16;
        SetDefaultFontSize(size);
        benchmark::DoNotOptimize(DrawTextAt(100, 120, "12345", 0xFFFFFF, 0));
    }
    EndDefaultFont();
}

// Rendering types: bi-level, grey, 4 x 4 and 8 x 8 supersampling.
#define FONT_TYPES Arg(0)->Arg(2)->Arg(0x12)->Arg(0x22)
BENCHMARK(BM_DrawNumberWarm)->FONT_TYPES;
BENCHMARK(BM_DrawNumberColdGlyphs)->FONT_TYPES;
BENCHMARK(BM_DrawNumberAfterRebuild)->FONT_TYPES;

}  // namespace

BENCHMARK_MAIN();
