// The cost of drawing one frame of the table's size with the software renderer: about 100
// card pictures (some turned, some faded, a few rotated) and 30 labels, on a 540 × 960 frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/Widgets.h"

namespace {

using namespace platform;

// Cards fill a grid of ten columns and ten rows: card 23 is in column 3, row 2, at x = -220 + 144
// = -76 and y = 380 - 160 = 220.
void BuildTable(Node& root) {
    Node& canvas = root.AddChild("Canvas");
    canvas.rect().Stretch();
    canvas.AddComponent<Image>().color = Color{0.06f, 0.36f, 0.2f, 1};
    const char* suits = "shdc";
    for (int i = 0; i < 100; ++i) {
        // Suit letter and two-digit rank, so card 1 is "h02" and card 10 is "d11". Every seventh
        // card shows "z01" instead.
        const std::string name = std::string(1, suits[i % 4]) + (i % 13 + 1 < 10 ? "0" : "") +
                                 std::to_string(i % 13 + 1);
        auto sprite = SpriteRegistry::Find(i % 7 == 0 ? "z01" : name);
        Image& card = Widgets::AddImage(canvas, "Card" + std::to_string(i), {100, 140},
                                        {-220.0f + (i % 10) * 48.0f, 380.0f - (i / 10) * 80.0f},
                                        Color{1, 1, 1, i % 9 == 0 ? 0.6f : 1.0f}, sprite);
        // Scaled to 60 × 84 on steps of 48 × 80, so neighbouring cards overlap a little.
        card.node().rect().localScale = {0.6f, 0.6f, 1};
        if (i % 10 == 3) {  // the trick area turns its cards
            card.node().rect().localEulerAngles = {0, 0, 12.0f};
        }
    }
    // Two columns of 15 rows; the colour tags make each label change colour within its text.
    for (int i = 0; i < 30; ++i) {
        Widgets::AddText(canvas, "Label" + std::to_string(i),
                         "<color=#FFEB04FF>プレイヤー" + std::to_string(i) +
                             "</color>：<color=red>♥</color>13枚",
                         {250, 30}, {-135.0f + (i % 2) * 270.0f, -330.0f + (i / 2) * 20.0f}, 18);
    }
}

// The platform is created from the engine, so the engine is declared first and destroyed last.
struct Table {
    Engine engine;
    std::unique_ptr<sdl::SdlPlatform> platform;

    Table() {
        sdl::SdlOptions options;
        options.headless = true;
        platform = sdl::SdlPlatform::Create(engine, options);
        // The registry outlives a Table, so the pictures are drawn only when it is empty.
        // BuildTable looks them up, so this must come before the scene is loaded.
        if (SpriteRegistry::All().empty()) {
            platform->DrawCardPictures();
        }
        engine.RegisterScene("Table", &BuildTable);
        engine.LoadScene("Table");
        engine.RunFrame();
    }
};

void BM_DrawTableFrame(benchmark::State& state) {
    Table table;
    if (!table.platform) {
        state.SkipWithError("no SDL platform");
        return;
    }
    // The node list is fetched once and the engine is not stepped in the loop, so only drawing an
    // unchanged scene is timed.
    const std::vector<Node*> tops = table.engine.TopLevelNodes();
    for (auto _ : state) {
        table.platform->renderer().Draw(tops);
    }
}
BENCHMARK(BM_DrawTableFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
