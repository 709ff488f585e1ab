#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/FontManager.h"
#include "platform/sdl/MixerAudio.h"

namespace platform::sdl {
namespace {

TEST(FontManagerTest, GlyphsTheJapaneseFaceLacksComeFromTheFallback) {
    FontManager fonts;
    ASSERT_TRUE(fonts.Init());
    ASSERT_EQ(fonts.FacePaths().size(), 2u);
    // Kana, suit marks and full-width signs are in the Japanese face; the chess king only in the
    // fallback.
    const auto pieces = fonts.SplitByFace("ナポレオン♠♥♦♣（）\u2654あ", 24);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], (std::pair<int, std::string>{0, "ナポレオン♠♥♦♣（）"}));
    EXPECT_EQ(pieces[1], (std::pair<int, std::string>{1, "\u2654"}));
    EXPECT_EQ(pieces[2].first, 0);
    EXPECT_GT(fonts.Width("ナポレオン", 24), fonts.Width("ナポ", 24));
    // A malformed byte is drawn as the replacement character, never passed on.
    const auto bad = fonts.SplitByFace("a\xFFz", 24);
    std::string joined;
    for (const auto& [face, text] : bad) {
        joined += text;
    }
    EXPECT_EQ(joined, "a\xEF\xBF\xBDz");
}

TEST(MixerAudioTest, SourcesPlayStopAndOverlapOnTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = MixerAudio::Open();
    ASSERT_TRUE(mixer);
    auto clip = std::make_shared<AudioClip>();
    clip->path = "test";
    clip->samples.assign(AudioClip::SAMPLE_RATE * 2 * 2, 1000);  // two seconds
    const int source = mixer->CreateSource();
    mixer->SetClip(source, clip);
    EXPECT_FALSE(mixer->IsPlaying(source));
    mixer->SetLoop(source, true);
    mixer->SetVolume(source, 0.5f);
    mixer->Play(source);
    EXPECT_TRUE(mixer->IsPlaying(source));
    EXPECT_FLOAT_EQ(mixer->Volume(source), 0.5f);
    mixer->PlayOneShot(source, 1.0f);
    mixer->PlayOneShot(source, 1.0f);
    mixer->Stop(source);
    EXPECT_FALSE(mixer->IsPlaying(source));
    mixer->DestroySource(source);
    EXPECT_FALSE(mixer->IsPlaying(source));
}

}  // namespace
}  // namespace platform::sdl
