// Cost of drawing a frame headless (software renderer, 1080 x 1920), the way the script runner and the
// screenshot path draw. Each benchmark also reports the heap allocations made per frame by our code,
// counted through operator new (SDL's own malloc is not counted).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/Painter.h"
#include "platform/RenderTarget.h"
#include "platform/TextRenderer.h"
#include "platform/WidgetDrawer.h"
#include "engine/Widget.h"
#include "ui/Shapes.h"

namespace {

std::atomic<long long> allocationCount{0};

}  // namespace

// A counting operator new over malloc, and the deletes to match. GCC flags malloc memory reaching
// operator delete wherever it inlines the pair, which is exactly the pairing intended here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using tarvokan::engine::Color;
using tarvokan::engine::FontFace;
using tarvokan::engine::Rect;
using tarvokan::engine::Shape;
using tarvokan::engine::TextAlign;
namespace engine = tarvokan::engine;
namespace app = tarvokan::app;

template <class T>
T& Add(engine::Widget& parent, const char* name, Rect rect, Color color) {
    T& widget = parent.AddChild<T>(name);
    widget.size = {rect.w, rect.h};
    widget.pivot = {0.0f, 0.0f};
    const glm::vec2 origin = parent.CanvasPivotPoint();
    widget.localPosition = {rect.x - origin.x, rect.y - origin.y, 0.0f};
    widget.color = color;
    return widget;
}

engine::Image& AddImage(engine::Widget& parent, Rect rect, Shape shape, Color color, float radius = 0.0f) {
    auto& image = Add<engine::Image>(parent, "image", rect, color);
    image.shape = shape;
    image.cornerRadius = radius;
    return image;
}

engine::Text& AddText(engine::Widget& parent, Rect rect, const char* value, float size, TextAlign align,
                      FontFace face = FontFace::Bold) {
    auto& text = Add<engine::Text>(parent, "text", rect, Color::FromHex(0xffffff));
    text.SetText(value);
    text.fontSize = size;
    text.align = align;
    text.face = face;
    text.outlineWidth = 3.0f;
    return text;
}

// The gym screen's HUD: header with coins, fossils, level ring and experience bar, four gym cards
// and the menu button, over the jungle floor: twenty shapes and ten texts.
struct Hud {
    engine::ObjectRegistry registry;
    engine::Canvas root{registry, "root"};
    engine::Text* coins = nullptr;
    engine::Slider* experience = nullptr;

    Hud() {
        root.size = {1080.0f, 1920.0f};
        root.pivot = {0.0f, 0.0f};
        const Color panel = Color::FromHex(0x264653, 0.92f);
        AddImage(root, {0, 300, 1080, 980}, Shape::Rectangle, Color::FromHex(0xe9d8a6));
        AddImage(root, {16, 16, 1048, 260}, Shape::RoundedRectangle, panel, 24.0f);
        AddImage(root, {40, 40, 80, 80}, tarvokan::shapes::kCoin, Color::FromHex(0xffd166));
        coins = &AddText(root, {135, 40, 260, 80}, "1.2k", 64.0f, TextAlign::Left);
        AddImage(root, {650, 40, 80, 80}, tarvokan::shapes::kFossil, Color::FromHex(0xf1e9d2));
        AddText(root, {740, 40, 160, 80}, "35", 64.0f, TextAlign::Left);
        AddImage(root, {960, 40, 80, 80}, Shape::Gear, Color::FromHex(0xdfe7e2));
        auto& ring = AddImage(root, {36, 150, 110, 110}, Shape::Ring, Color::FromHex(0xffd166));
        ring.thickness = 14.0f;
        ring.fillMethod = engine::FillMethod::Radial;
        ring.fillAmount = 0.75f;
        AddText(root, {36, 150, 110, 110}, "3", 48.0f, TextAlign::Center);
        experience = &Add<engine::Slider>(root, "xp", {170, 186, 560, 40}, Color{});
        experience->value = 0.62f;
        AddText(root, {750, 176, 200, 60}, "+4 xp", 40.0f, TextAlign::Left, FontFace::Condensed);
        AddText(root, {420, 40, 180, 80}, "+12", 48.0f, TextAlign::Center);
        const std::uint32_t stats[4] = {0xe63946, 0xf4a261, 0x9b5de5, 0xffd166};
        for (int i = 0; i < 4; ++i) {
            const float x = 16.0f + static_cast<float>(i % 2) * 528.0f;
            const float y = 1300.0f + static_cast<float>(i / 2) * 240.0f;
            AddImage(root, {x, y, 520, 228}, Shape::RoundedRectangle, panel, 24.0f);
            AddImage(root, {x + 24, y + 24, 96, 96}, Shape::Circle, Color::FromHex(stats[i]));
            AddImage(root, {x + 280, y + 150, 50, 50}, tarvokan::shapes::kCoin, Color::FromHex(0xffd166));
            AddText(root, {x + 300, y + 24, 196, 70}, "150", 48.0f, TextAlign::Right);
        }
        auto& menu = Add<engine::Button>(root, "menu", {290, 1790, 500, 110}, Color::FromHex(0x2a9d8f));
        menu.shape = Shape::RoundedRectangle;
        menu.cornerRadius = 55.0f;
        AddText(root, {330, 1790, 360, 110}, "DINOSAURS", 40.0f, TextAlign::Center);
        AddImage(root, {690, 1800, 70, 90}, tarvokan::shapes::kEgg, Color::FromHex(0xf4e3c1));
    }
};

struct Frontend {
    std::unique_ptr<app::RenderTarget> target;
    std::unique_ptr<app::TextRenderer> text;
    std::unique_ptr<app::Painter> painter;
    std::unique_ptr<app::WidgetDrawer> drawer;

    bool Start(benchmark::State& state) {
        std::string error;
        target = app::RenderTarget::CreateHeadless(error);
        if (target) text = std::make_unique<app::TextRenderer>(target->Renderer(), error);
        if (!target || !text->Ok()) {
            state.SkipWithError(error.c_str());
            return false;
        }
        painter = std::make_unique<app::Painter>(target->Renderer());
        drawer = std::make_unique<app::WidgetDrawer>(*painter, *text);
        return true;
    }
    ~Frontend() {
        drawer.reset();
        painter.reset();
        text.reset();
        target.reset();
    }
};

void DrawFrame(Frontend& frontend, const engine::Widget& root) {
    frontend.painter->Clear(Color::FromHex(0x1f3b2d));
    frontend.drawer->Draw(root);
    // The software renderer queues commands; reading one pixel back makes it run them.
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(frontend.target->Renderer(), &one, SDL_PIXELFORMAT_RGB888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

void RunHud(benchmark::State& state, bool countingNumbers) {
    Frontend frontend;
    if (!frontend.Start(state)) return;
    Hud hud;
    char digits[32];
    int frame = 0;
    // Warm up: the atlases are made on the first frame, then kept.
    DrawFrame(frontend, hud.root);
    const long long allocationsBefore = allocationCount.load();
    for (auto _ : state) {
        if (countingNumbers) {
            // A number that counts changes its string every frame.
            std::snprintf(digits, sizeof digits, "%d.%dk", 1 + frame / 10 % 9, frame % 10);
            hud.coins->SetText(digits);
            hud.experience->value = static_cast<float>(frame % 100) / 100.0f;
            ++frame;
        }
        DrawFrame(frontend, hud.root);
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocationCount.load() - allocationsBefore),
                                                        benchmark::Counter::kAvgIterations);
    state.counters["atlases"] = static_cast<double>(frontend.text->AtlasCount());
}

void BM_HudFrame(benchmark::State& state) { RunHud(state, false); }
void BM_HudFrameCountingNumbers(benchmark::State& state) { RunHud(state, true); }

// Only the clear: the floor every frame pays before any widget.
void BM_ClearOnly(benchmark::State& state) {
    Frontend frontend;
    if (!frontend.Start(state)) return;
    engine::ObjectRegistry registry;
    engine::Canvas empty(registry, "empty");
    for (auto _ : state) DrawFrame(frontend, empty);
}

}  // namespace

BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HudFrameCountingNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
