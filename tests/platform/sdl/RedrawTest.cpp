/*
 * Checks that a frame redrawn only where something changed ends up with the same pixels as one
 * drawn whole. The fixture builds one scene with a plain, a turned, a text and a partly filled
 * widget; the tests change them through the kept pointers, step the headless driver and read the
 * renderer's counters of whole, partial and skipped frames. The counters add up over a test, so
 * each expectation includes the frames stepped before it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/engine/HeadlessDriver.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Widgets.h"

namespace platform::sdl {
namespace {

// A picture with a pattern, drawn at its own size (one pixel per unit on a 540 × 960 frame),
// so every way of drawing it gives the same pixels.
std::shared_ptr<const Sprite> Pattern(int w, int h) {
    auto bitmap = std::make_shared<Bitmap>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = bitmap->At(x, y);
            // The products wrap at 256, so colours repeat in jumps: x = 37 gives 259, stored as 3.
            // Neighbouring pixels differ, which makes a shift by one pixel visible.
            p[0] = static_cast<uint8_t>(x * 7);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>((x ^ y) * 3);
            // The first four columns and rows are half transparent, so drawing them twice without
            // restoring what lies below would change the result.
            p[3] = static_cast<uint8_t>(x < 4 || y < 4 ? 128 : 255);
        }
    }
    return std::make_shared<const Sprite>(
        Sprite{"pattern", static_cast<float>(w), static_cast<float>(h), bitmap});
}

// The off-screen frame drawn the way a window draws when it redraws only what changed.
class RedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        SdlOptions options;
        options.headless = true;
        m_platform = SdlPlatform::Create(m_driver.engine(), options);
        ASSERT_TRUE(m_platform);
        m_platform->renderer().SetRedrawOnlyChanges(&m_driver.engine());
        m_driver.engine().RegisterScene("Test", [this](Node& root) {
            Node& canvas = root.AddChild("Canvas");
            canvas.rect().Stretch();
            canvas.AddComponent<Image>().color = Color{0.1f, 0.4f, 0.2f, 1};
            // The scene owns the widgets; the fixture keeps plain pointers that hold as long as
            // the scene stays loaded.
            m_pCard = &Widgets::AddImage(canvas, "Card", {60, 80}, {-150, 0}, Color{1, 1, 1, 1},
                                         Pattern(60, 80));
            m_pTurned = &Widgets::AddImage(canvas, "Turned", {60, 80}, {100, -200},
                                           Color{1, 1, 1, 1}, Pattern(60, 80));
            m_pTurned->rect().localEulerAngles.z = 20;
            m_pLabel = &Widgets::AddText(canvas, "Label", "<color=yellow>ナポレオン</color>♠",
                                         {300, 60}, {0, 300}, 30);
            m_pLabel->node().AddComponent<OutlineEffect>().m_EffectDistance = 2;
            m_pGauge =
                &Widgets::AddImage(canvas, "Gauge", {80, 80}, {150, 100}, Color{1, 0.5f, 0, 1});
            m_pGauge->fill = {ImageFill::Method::Radial360, 0.25f, false};
        });
        m_driver.LoadScene("Test");
    }
    const SdlRenderer& drawer() { return m_platform->renderer(); }
    std::vector<uint8_t> Pixels() const {
        SDL_Surface* s = m_platform->frameSurface();
        const auto* p = static_cast<const uint8_t*>(s->pixels);
        // The pointer pair picks the vector's range constructor and copies the bytes, so a later
        // frame cannot change a snapshot already taken. The size is pitch times height, row
        // padding included.
        return {p, p + static_cast<std::size_t>(s->pitch) * s->h};
    }

    // Declared before the platform, which is created on this driver's engine, so the engine is
    // destroyed last.
    HeadlessDriver m_driver;
    std::unique_ptr<SdlPlatform> m_platform;
    Image* m_pCard = nullptr;
    Image* m_pTurned = nullptr;
    Image* m_pGauge = nullptr;
    Text* m_pLabel = nullptr;
};

TEST_F(RedrawTest, AStillFrameIsNotDrawnAgainAndAPartRedrawEqualsAWholeOne) {
    m_driver.StepFrames(1);
    EXPECT_EQ(drawer().WholeFrames(), 1u);
    m_driver.StepFrames(10);
    EXPECT_EQ(drawer().WholeFrames(), 1u);
    EXPECT_EQ(drawer().PartialFrames(), 0u);
    EXPECT_EQ(drawer().SkippedFrames(), 10u);

    // Every kind of call changes at once: a plain picture moves, a turned one turns on, a
    // label changes colour, a gauge fills.
    m_pCard->rect().anchoredPosition.x += 37;
    m_pTurned->rect().localEulerAngles.z = 35;
    m_pLabel->SetColor(Color{1, 0, 0, 1});
    m_pGauge->fill.amount = 0.6f;
    // The card moved 37 units, less than its width of 60, so its old and new places overlap and
    // the strip it left must show the canvas again.
    m_driver.StepFrames(1);
    ASSERT_EQ(drawer().PartialFrames(), 1u);
    const std::vector<uint8_t> partly = Pixels();

    // Nothing has changed since the partial frame, so without this call the next step would be
    // skipped and the snapshot compared with itself.
    m_platform->renderer().Invalidate();
    m_driver.StepFrames(1);
    ASSERT_EQ(drawer().WholeFrames(), 2u);
    const std::vector<uint8_t> whole = Pixels();
    ASSERT_EQ(partly.size(), whole.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        differing += partly[i] != whole[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
}

TEST_F(RedrawTest, ACaptureAlwaysGetsAWholeFrame) {
    // The first step draws a whole frame and the second is skipped, so the count of 2 below can
    // only come from the capture.
    m_driver.StepFrames(2);
    bool captured = false;
    m_platform->renderer().RequestCapture([&](SDL_Surface* frame) { captured = frame != nullptr; });
    m_driver.StepFrames(1);
    EXPECT_TRUE(captured);
    EXPECT_EQ(drawer().WholeFrames(), 2u);
}

}  // namespace
}  // namespace platform::sdl
