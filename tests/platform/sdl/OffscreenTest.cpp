/*
 * Renders a small scene without a display and checks the pixels that come out. The fixture creates
 * the platform on the headless driver's engine, then loads a blue canvas with a red left half and
 * a green label. Tests change that scene, step frames so that it is drawn, and then read the frame
 * surface or a saved PNG. The frame is 540 by 960 with y down, while node positions here are
 * offsets from the centre with y up. A last test covers temporary screenshot paths.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Paths.h"

#include "framework/capture/ScreenShot.h"
#include "framework/effects/Outline8.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SurfaceUtil.h"
#include "platform/services/AdService.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/Widgets.h"

namespace platform::sdl {
namespace {

namespace fs = std::filesystem;

// Holds the screenshot task.
class Shooter : public Component {
public:
    void Shoot(const std::string& path) {
        // Keeps the id of the latest shot only, which is the one Running asks about.
        m_nTask = StartTask(ScreenShot::TakeAndSave(path, false, false));
    }
    bool Running() const { return IsTaskRunning(m_nTask); }

private:
    TaskId m_nTask = 0;
};

class OffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id gives parallel test processes separate folders, so the removal in
        // TearDown cannot hit another run's files.
        m_dir = fs::temp_directory_path() / ("napoleon_offscreen_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        SdlOptions options;
        options.headless = true;
        m_platform = SdlPlatform::Create(m_driver.engine(), options);
        ASSERT_TRUE(m_platform);
        m_driver.engine().RegisterScene("Test", [](Node& root) {
            Node& canvas = root.AddChild("Canvas");
            canvas.rect().Stretch();
            canvas.AddComponent<Image>().color = Color{0, 0, 1, 1};
            // Centred at 270 - 135 = 135 and 270 wide, this covers x 0 to 270, the left half of
            // the frame.
            Widgets::AddImage(canvas, "Red", {270, 960}, {-135, 0}, Color{1, 0, 0, 1});
            // The label's box is x 20 to 520 and, with its centre at 480 - 300 = 180, y 140 to
            // 220. The pixel counts below scan exactly this band, so moving the label means
            // changing those loops too.
            Widgets::AddText(canvas, "Label", "<color=#00FF00FF>ナポレオン♠♥</color>", {500, 80},
                             {0, 300}, 40);
            canvas.AddComponent<Shooter>();
        });
        m_driver.LoadScene("Test");
    }
    void TearDown() override {
        // The platform is released while the engine it was created on is still alive.
        m_platform.reset();
        fs::remove_all(m_dir);
    }

    // Surfaces here are ARGB8888 (the frame, and PNGs converted once by Argb).
    static uint32_t PixelAt(SDL_Surface* s, int x, int y) {
        // The pitch is in bytes and may include padding, so it is divided by the four bytes of a
        // pixel instead of using the width. With a pitch of 2160, pixel (100, 800) is at index 800
        // * 2160 / 4 + 100 = 432100.
        return static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
    }
    static SurfacePtr Argb(SDL_Surface* s) {
        // The conversion makes a new surface owned by the result; the caller keeps ownership of
        // the source.
        return SurfacePtr(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
    }

    // Declared before m_platform so that the engine outlives the platform even without the reset
    // in TearDown.
    HeadlessDriver m_driver;
    std::unique_ptr<SdlPlatform> m_platform;
    fs::path m_dir;
};

TEST_F(OffscreenTest, TheDrawnFrameIsWrittenAsAPngWithoutADisplay) {
    const std::string path = (m_dir / "game_end.png").string();
    // A file already at the path makes the test show that saving replaces old content.
    std::ofstream(path) << "old";
    auto* shooter = m_driver.GetComponent<Shooter>("Canvas");
    m_driver.StepFrames(1);
    shooter->Shoot(path);
    EXPECT_TRUE(shooter->Running());
    m_driver.StepFrames(1);
    EXPECT_FALSE(shooter->Running());  // done at the end of the frame it was drawn in

    SurfacePtr loaded(IMG_Load(path.c_str()));
    ASSERT_TRUE(loaded) << IMG_GetError();
    SurfacePtr png = Argb(loaded.get());
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    EXPECT_EQ(PixelAt(png.get(), 100, 800), 0xFFFF0000u);  // left half red (y down in the file)
    EXPECT_EQ(PixelAt(png.get(), 400, 800), 0xFF0000FFu);  // right half blue
    int green = 0;
    for (int x = 20; x < 520; ++x) {
        for (int y = 140; y < 220; ++y) {
            const uint32_t p = PixelAt(png.get(), x, y);
            // Green is in bits 8 to 15 and red in bits 16 to 23. The label's 0xFF00FF00 passes,
            // while the red and blue backgrounds fail with a green value of 0.
            green += ((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(green, 500);  // the label's glyphs
    EXPECT_TRUE(ScreenShot::IsExistFile(path));
    ScreenShot::DeleteFile(path);
    EXPECT_FALSE(ScreenShot::IsExistFile(path));
}

TEST_F(OffscreenTest, UnchangedLabelsAreRenderedOnce) {
    // Three frames of unchanged text leave a single entry, so entries follow distinct labels and
    // not frames.
    m_driver.StepFrames(3);
    EXPECT_EQ(m_platform->renderer().CachedLabelCount(), 1u);
    m_driver.GetComponent<Text>("Canvas/Label")->SetText("勝利");
    m_driver.StepFrames(2);
    EXPECT_EQ(m_platform->renderer().CachedLabelCount(), 2u);  // the old one goes after a while
    m_driver.StepFrames(200);
    EXPECT_EQ(m_platform->renderer().CachedLabelCount(), 1u);
}

TEST_F(OffscreenTest, OutlinesAndTestAdsAreDrawn) {
    auto& outline = m_driver.Find("Canvas/Label")->AddComponent<Outline8>();
    outline.m_EffectColor = Color{1, 1, 1, 1};
    outline.m_EffectDistance = 3.0f;
    outline.m_nEffectNumber = 8;
    auto ads = std::make_unique<TestAdService>();
    // The reference is taken before ownership moves to Ads, and is not used after the service is
    // cleared below.
    TestAdService& service = *ads;
    Ads::SetService(std::move(ads));
    service.CreateBanner("unit", 0, AdService::Position::Bottom, {});
    m_driver.StepFrames(1);
    SDL_Surface* frame = m_platform->frameSurface();
    int white = 0;
    for (int x = 20; x < 520; ++x) {
        for (int y = 140; y < 220; ++y) {
            // Only fully opaque pure white counts, so neither the green glyphs nor blended edge
            // pixels add to the total.
            white += PixelAt(frame, x, y) == 0xFFFFFFFFu ? 1 : 0;
        }
    }
    EXPECT_GT(white, 300);  // the outline's copies around the green glyphs
    EXPECT_EQ(PixelAt(frame, 270 - 150, 960 - 5), 0xFF262626u);  // the banner placeholder
    // The service is shared beyond this test, so clearing it removes the banner and also keeps it
    // out of later tests. The frame pointer is read again after the next step, which relies on the
    // renderer reusing one surface.
    Ads::SetService(nullptr);
    m_driver.StepFrames(1);
    EXPECT_EQ(PixelAt(frame, 270 - 150, 960 - 5), 0xFFFF0000u);  // the red half again
}

// Pixels in the label's band whose every channel is above `floor`.
int LightPixels(SDL_Surface* frame, int floor) {
    int count = 0;
    for (int x = 20; x < 520; ++x) {
        for (int y = 140; y < 220; ++y) {
            const uint32_t p = static_cast<uint32_t*>(frame->pixels)[y * frame->pitch / 4 + x];
            const int r = static_cast<int>((p >> 16) & 0xFF);
            const int g = static_cast<int>((p >> 8) & 0xFF);
            const int b = static_cast<int>(p & 0xFF);
            // Requiring all three channels leaves out the label's green and the red and blue
            // behind it, since each has channels at 0. Only whitish pixels remain.
            count += r > floor && g > floor && b > floor ? 1 : 0;
        }
    }
    return count;
}

TEST_F(OffscreenTest, AHairlineOutlineStillShowsAPixelRing) {
    auto& outline = m_driver.Find("Canvas/Label")->AddComponent<Outline8>();
    outline.m_EffectColor = Color{1, 1, 1, 1};
    // An outline merely faded to a quarter strength would fail: white at 25% over blue gives a red
    // value of about 64, far below the floor of 200.
    outline.m_EffectDistance = 0.25f;  // a quarter of a pixel in this frame
    outline.m_nEffectNumber = 8;
    m_driver.StepFrames(1);
    EXPECT_GT(LightPixels(m_platform->frameSurface(), 200), 300);
}

TEST_F(OffscreenTest, InksThatWouldNotReadOnTheBackdropAreDrawnReadable) {
    Text& label = *m_driver.GetComponent<Text>("Canvas/Label");
    label.SetText("<color=black>♠♣♠♣♠♣</color>");
    m_driver.StepFrames(1);
    EXPECT_EQ(LightPixels(m_platform->frameSurface(), 100), 0) << "black as written";
    // The markup still asks for black; only the declared backdrop changes, so any light pixels
    // come from the adjustment for it.
    label.style.backdrop = Color{0, 0, 0.2f, 1};
    m_driver.StepFrames(1);
    EXPECT_GT(LightPixels(m_platform->frameSurface(), 100), 200) << "lightened on a dark backdrop";
}

TEST_F(OffscreenTest, GaugesFillClockwiseFromTwelveAndFromTheLeft) {
    Node* canvas = m_driver.Find("Canvas");
    Image& radial = Widgets::AddImage(*canvas, "Radial", {200, 200}, {0, 200}, Color{1, 1, 1, 1},
                                      Widgets::RoundedSprite());
    // A quarter of a turn clockwise from twelve o'clock ends at three, so just the upper right
    // quadrant is filled.
    radial.fill = {ImageFill::Method::Radial360, 0.25f, false};
    Image& bar = Widgets::AddImage(*canvas, "Bar", {200, 20}, {100, -300}, Color{1, 1, 1, 1});
    // Half of 200 reaches from x 270 to 370, which puts the probe at 300 in the fill and the one
    // at 440 on the blue canvas.
    bar.fill = {ImageFill::Method::Horizontal, 0.5f, false};
    m_driver.StepFrames(1);
    SDL_Surface* frame = m_platform->frameSurface();
    // The radial gauge's centre is at (270, 280) in the frame (y down).
    EXPECT_EQ(PixelAt(frame, 270 + 50, 280 - 50), 0xFFFFFFFFu);  // upper right: filled
    EXPECT_NE(PixelAt(frame, 270 - 50, 280 - 50), 0xFFFFFFFFu);  // upper left: not yet
    EXPECT_NE(PixelAt(frame, 270 + 50, 280 + 50), 0xFFFFFFFFu);  // lower right: not yet
    // The bar spans x 270..470 at y 780; half of it from the left.
    EXPECT_EQ(PixelAt(frame, 300, 780), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(frame, 440, 780), 0xFF0000FFu);
}

TEST_F(OffscreenTest, LabelsAreMeasuredWithTheRealFonts) {
    TextStyle style;
    style.markup = "ナポレオン";
    style.fontSize = 40;
    // Five kana at size 40 should give 5 * 40 = 200. The limit of 1000 leaves room for one line,
    // and the height bound of 60 would reject two.
    const Vector2 size = TextMeasure::PreferredSize(style, 1000);
    EXPECT_NEAR(size.x, 200, 10);  // full-width kana are one em each
    EXPECT_GE(size.y, 40);         // IPAGothic's line skip is one em
    EXPECT_LT(size.y, 60);
}

TEST_F(OffscreenTest, ScrollViewsShowTheirContentOnlyInsideThemselves) {
    Node* canvas = m_driver.Find("Canvas");
    // Viewport: x 170..370, y (frame, y down) 380..580; the content is twice as tall.
    ScrollView& view = Widgets::AddScrollView(*canvas, "Scroll", {200, 200}, {0, 0}, {200, 400});
    // The fill stretches over the content, which is taller than the viewport, so part of it has to
    // be cut off. The outer probes sit 20 pixels beyond the viewport's edges at 380 and 580.
    Widgets::AddImage(*view.content, "Fill", {200, 400}, {0, 0}, Color{1, 1, 1, 1})
        .node()
        .rect()
        .Stretch();
    m_driver.StepFrames(1);
    SDL_Surface* frame = m_platform->frameSurface();
    EXPECT_EQ(PixelAt(frame, 300, 400), 0xFFFFFFFFu);  // inside
    EXPECT_EQ(PixelAt(frame, 300, 600), 0xFF0000FFu);  // below the viewport: clipped
    EXPECT_EQ(PixelAt(frame, 300, 360), 0xFF0000FFu);  // above it
}

TEST_F(OffscreenTest, ImagesTakeOutlinesToo) {
    Node* canvas = m_driver.Find("Canvas");
    // The centre lands at (270 + 135, 480 + 200) = (405, 680). With a 4 pixel outline the right
    // edge moves from 455 to 459, so 457 is outline and 462 is canvas; at the top, 627 lies
    // between 626 and 630.
    Image& card = Widgets::AddImage(*canvas, "Card", {100, 100}, {135, -200}, Color{1, 0, 1, 1},
                                    Widgets::RoundedSprite());
    auto& outline = card.node().AddComponent<Outline8>();
    outline.m_EffectColor = Color{1, 1, 1, 1};
    outline.m_EffectDistance = 4.0f;
    m_driver.StepFrames(1);
    SDL_Surface* frame = m_platform->frameSurface();
    // The image spans x 355..455, y 630..730 (frame, y down); the outline peeks out by 4.
    EXPECT_EQ(PixelAt(frame, 405, 680), 0xFFFF00FFu);
    EXPECT_EQ(PixelAt(frame, 457, 680), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(frame, 405, 627), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(frame, 462, 680), 0xFF0000FFu);
}

TEST(ScreenShotTest, TemporaryPathsStayInTheCacheFolder) {
    // The name tries to climb two folders up; only its last component may survive, placed directly
    // in the cache folder.
    const std::string path = ScreenShot::GetTemporaryFilePath("../../game_end.png");
    EXPECT_EQ(fs::path(path).filename(), "game_end.png");
    EXPECT_EQ(fs::path(path).parent_path(), Paths::CacheDir());
}

}  // namespace
}  // namespace platform::sdl
