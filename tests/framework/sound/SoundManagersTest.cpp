/*
 * Drives the music and effect managers against a recording audio backend, so playback is checked
 * through events, volumes and states instead of sound. The fixture registers synthesised clips
 * once for the suite, then gives each test a fresh backend and a node carrying both managers.
 * Music changes volume only as StepFades() is called, which the tests do by hand through Frames();
 * the turbo test leaves that to a headless driver. The last test skips the managers and inspects
 * the generated samples directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "framework/sound/BGMManager.h"
#include "framework/sound/ClickPlaySE2D.h"
#include "framework/sound/SE2DManager.h"
#include "framework/sound/SoundSynth.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/services/RecordingAudio.h"
#include "platform/ui/Button.h"

namespace {

using E_BGM = SoundIDs::E_BGM;
using E_SE2D = SoundIDs::E_SE2D;
using E_STATE = BGMManager::Player::E_STATE;
constexpr float kFrame = 1.0f / 60.0f;

class SoundManagersTest : public ::testing::Test {
protected:
    // The clips live in static storage shared by the whole suite, hence one registration up front
    // and one clearing at the end.
    static void SetUpTestSuite() { SoundSynth::RegisterAll(); }
    static void TearDownTestSuite() { platform::Audio::ClearClips(); }

    void SetUp() override {
        // The backend takes ownership through the move, so the raw pointer is fetched first.
        // m_pAudio only borrows the recorder and must not be used once the backend has been
        // replaced.
        auto audio = std::make_unique<platform::RecordingAudio>();
        m_pAudio = audio.get();
        platform::Audio::SetBackend(std::move(audio));
        platform::Node& node = m_engine.CreateNode("Sound");
        m_pBgm = &node.AddComponent<BGMManager>();
        m_pSe = &node.AddComponent<SE2DManager>();
    }
    // The backend is static and would otherwise leak into later tests. The engine is a fixture
    // member and is destroyed after this call, so its managers go down with no backend set.
    void TearDown() override { platform::Audio::SetBackend(nullptr); }

    // Find() is dereferenced unchecked here and in State(), so the tune must have been loaded or
    // played before.
    float Volume(E_BGM eID) const { return m_pBgm->Find(eID)->m_source.Volume(); }
    E_STATE State(E_BGM eID) const { return m_pBgm->Find(eID)->m_eState; }
    // Frames until the fade clock has passed `seconds`, the way the frame loop steps it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_pBgm->StepFades(kFrame);
        }
    }

    platform::LogCapture m_log;
    platform::Engine m_engine;
    platform::RecordingAudio* m_pAudio = nullptr;
    BGMManager* m_pBgm = nullptr;
    SE2DManager* m_pSe = nullptr;
};

TEST_F(SoundManagersTest, FadeInReachesHalfAtHalfTimeAndFullInTheFirstFrameAfter) {
    m_pBgm->Play(E_BGM::THEME1, 1.0f, 2.0f, 0.0f);
    EXPECT_TRUE(m_log.Infos().size() >= 1);
    EXPECT_EQ(m_log.Infos().back(), "THEME1はロードされてないので、ロードして再生する");
    // Play() sets up the fade but does not advance it: the source already counts as playing while
    // its volume is still exactly 0.
    EXPECT_EQ(Volume(E_BGM::THEME1), 0.0f);
    EXPECT_TRUE(m_pBgm->IsPlaying(E_BGM::THEME1));

    Frames(61);  // the 61st step sees 60 frames = 1 s of fade time
    // One second of a two-second fade towards 1.0 gives 1.0 * 1 / 2 = 0.5.
    EXPECT_NEAR(Volume(E_BGM::THEME1), 0.5f, 0.01f);
    EXPECT_EQ(State(E_BGM::THEME1), E_STATE::FADE_IN);

    Frames(60);  // fade time 2 s minus rounding: still below the end
    EXPECT_EQ(State(E_BGM::THEME1), E_STATE::FADE_IN);
    // This is step 122. The fade ends in the first step that sees the full two seconds, and only
    // then does the state turn to PLAY.
    Frames(1);
    EXPECT_FLOAT_EQ(Volume(E_BGM::THEME1), 1.0f);
    EXPECT_EQ(State(E_BGM::THEME1), E_STATE::PLAY);
}

TEST_F(SoundManagersTest, ANewTuneWithoutFadesReplacesThePlayingOneInTheNextFrame) {
    m_pBgm->Play(E_BGM::THEME1, 1.0f, 0.0f, 0.0f);
    // Even a fade of zero length needs one step before the state becomes PLAY.
    Frames(1);
    EXPECT_EQ(State(E_BGM::THEME1), E_STATE::PLAY);

    m_pBgm->Play(E_BGM::TOWN26, 1.0f, 0.0f, 0.0f);
    // The same step brings the old tune to STOP and the new one to full volume, so there is no
    // frame with both audible.
    Frames(1);
    EXPECT_EQ(Volume(E_BGM::THEME1), 0.0f);
    EXPECT_EQ(State(E_BGM::THEME1), E_STATE::STOP);
    EXPECT_FALSE(m_pBgm->IsPlaying(E_BGM::THEME1));
    EXPECT_FLOAT_EQ(Volume(E_BGM::TOWN26), 1.0f);
    EXPECT_TRUE(m_pBgm->IsPlaying(E_BGM::TOWN26));
}

TEST_F(SoundManagersTest, FadeOutStartsFromTheCurrentVolume) {
    m_pBgm->Play(E_BGM::THEME1, 0.8f, 0.0f, 0.0f);
    Frames(1);
    m_pBgm->StopAll(1.0f);
    // The first step sees no elapsed time, so 31 steps amount to 30 frames or 0.5 s. Half of the
    // one-second fade is left: 0.8 * 0.5 = 0.4. A fade that started from 1.0 would give 0.5 and
    // fail.
    Frames(31);
    EXPECT_NEAR(Volume(E_BGM::THEME1), 0.4f, 0.01f);
    Frames(31);
    EXPECT_EQ(State(E_BGM::THEME1), E_STATE::STOP);
    EXPECT_FALSE(m_pBgm->IsPlaying(E_BGM::THEME1));
}

TEST_F(SoundManagersTest, SoundOffSilencesTunesAndIgnoresPlays) {
    m_pBgm->Play(E_BGM::VILLAGE5, 1.0f, 0.0f, 0.0f);
    Frames(1);
    m_pBgm->SoundValid(false);
    // Music falls silent on the next fade step, whereas the effects below are expected to stop
    // within SoundValid(false) itself.
    Frames(1);
    EXPECT_FALSE(m_pBgm->IsPlaying(E_BGM::VILLAGE5));
    m_pBgm->Play(E_BGM::THEME1, 1.0f, 0.0f, 0.0f);
    // A Play() while sound is off is dropped before loading, so it leaves no player behind that
    // could start later.
    EXPECT_FALSE(m_pBgm->IsLoad(E_BGM::THEME1));

    m_pSe->LoadAll();
    m_pSe->Play(E_SE2D::CARD_HANDOUT, 1.0f);
    // The fixed index relies on LoadAll() adding players in ID order, with CARD_HANDOUT at
    // position 9. Inserting an effect before it shifts this.
    EXPECT_TRUE(m_pSe->m_listPlayer[9]->m_source.IsPlaying());
    m_pSe->SoundValid(false);
    EXPECT_FALSE(m_pSe->m_listPlayer[9]->m_source.IsPlaying());
    // Earlier plays are wiped so that the recorded paths below can only come from the calls that
    // follow.
    m_pAudio->ClearEvents();
    m_pSe->Play(E_SE2D::CARD_HANDOUT, 1.0f);
    EXPECT_TRUE(m_pAudio->PlayedPaths().empty());
    m_pSe->SoundValid(true);
    m_pSe->Play(E_SE2D::CARD_HANDOUT, 1.0f);
    EXPECT_EQ(m_pAudio->PlayedPaths(), std::vector<std::string>{"Sound/SE/2D/card_handout"});
}

TEST_F(SoundManagersTest, LoadUnloadAndStopOfUnknownSoundsWriteTheirLines) {
    m_pBgm->Load(E_BGM::THEME1);
    m_pBgm->Load(E_BGM::THEME1);
    // A repeated load logs a line and keeps the single existing player.
    EXPECT_EQ(m_pBgm->m_listPlayer.size(), 1u);
    EXPECT_EQ(m_log.Infos().back(), "THEME1は既にロードされている");
    // Loading creates a child node named after the tune under the manager's own node.
    EXPECT_NE(m_engine.Find("Sound/THEME1"), nullptr);

    m_pBgm->Unload(E_BGM::VILLAGE5);
    EXPECT_TRUE(m_log.HasError("VILLAGE5はロードされていない"));
    m_pSe->Stop(E_SE2D::DECIDE);
    EXPECT_TRUE(m_log.HasError("DECIDEはロードされてない"));
    m_pSe->Play(E_SE2D::INVALID, 1.0f);
    EXPECT_TRUE(m_log.HasError("INVALIDは範囲外"));
    // Neither stopping an effect that was not loaded nor playing an invalid ID may create a player
    // as a side effect.
    EXPECT_TRUE(m_pSe->m_listPlayer.empty());

    m_pBgm->UnloadAll(true);
    EXPECT_TRUE(m_pBgm->m_listPlayer.empty());
}

TEST_F(SoundManagersTest, EffectsOverlapAndPlayAtTheirVolume) {
    m_pSe->Play(E_SE2D::CARD_PICK, 1.0f);
    m_pSe->Play(E_SE2D::CARD_PICK, 0.5f);
    const auto& events = m_pAudio->Events();
    ASSERT_EQ(events.size(), 2u);
    // Overlap works by one-shots on a single source: two plays yield two events but only one
    // player, and each event carries its own volume.
    EXPECT_EQ(events[1].kind, platform::RecordingAudio::Kind::OneShot);
    EXPECT_EQ(events[1].volume, 0.5f);
    EXPECT_EQ(m_pSe->m_listPlayer.size(), 1u);
    // Five seconds is well past any effect, as SoundSynthTest holds them below two.
    m_pAudio->Advance(5.0f);
    EXPECT_FALSE(m_pSe->m_listPlayer[0]->m_source.IsPlaying());
}

TEST_F(SoundManagersTest, ClickSoundsPlayOnEveryClickOfTheirButton) {
    platform::Node& buttonNode = m_engine.CreateNode("Button");
    auto& button = buttonNode.AddComponent<platform::Button>();
    auto& sound = buttonNode.AddComponent<ClickPlaySE2D>();
    button.Press();  // left at INVALID: silent
    EXPECT_TRUE(m_pAudio->PlayedPaths().empty());
    sound.m_eID = E_SE2D::ERROR;
    button.SetInteractable(false);  // a disabled-looking button still sounds its error
    button.Press();
    EXPECT_EQ(m_pAudio->PlayedPaths(), std::vector<std::string>{"Sound/SE/2D/error"});
    EXPECT_EQ(SE2DManager::instance(), m_pSe);
}

// Waits long enough for a turbo jump to be worth it.
class Sleeper : public platform::Component {
protected:
    void Start() override { StartTask(Sleep()); }
    // The tests step about 11 seconds in total, so this wait stays pending throughout and gives
    // turbo something distant to jump towards.
    platform::Task Sleep() { co_await platform::WaitForSeconds{30.0f}; }
};

TEST_F(SoundManagersTest, FadesRunOnTheFrameClockAndLetTurboSkipWhenDone) {
    platform::HeadlessDriver driver;
    driver.SetTurbo(true);
    platform::Node& node = driver.engine().CreateNode("Music");
    // This manager belongs to the driver's engine and exists beside the fixture's one. It is used
    // through its reference because instance() could mean either.
    auto& bgm = node.AddComponent<BGMManager>();
    node.AddComponent<Sleeper>();
    bgm.Play(E_BGM::THEME1, 1.0f, 1.0f, 0.0f);
    driver.StepSeconds(0.5);
    EXPECT_EQ(driver.engine().skippedFrames(), 0);  // a fade needs every frame
    EXPECT_NEAR(bgm.Find(E_BGM::THEME1)->m_source.Volume(), 0.5f, 0.03f);
    driver.StepSeconds(0.6);
    EXPECT_EQ(bgm.Find(E_BGM::THEME1)->m_eState, E_STATE::PLAY);
    // Frames may already have been skipped between the end of the fade and this point, so the
    // later check is for growth over this count.
    const int64_t skipped = driver.engine().skippedFrames();
    driver.StepSeconds(10.0);
    EXPECT_GT(driver.engine().skippedFrames(), skipped);  // nothing fades: frames are skipped
}

TEST(SoundSynthTest, EveryClipIsShortOrLoopingAndNeverClips) {
    // Casting the counter to an ID requires the enum values to run from 0 to NUM - 1 without gaps.
    for (int i = 0; i < static_cast<int>(E_SE2D::NUM); ++i) {
        const auto eID = static_cast<E_SE2D>(i);
        const auto clip = SoundSynth::MakeSE(eID, SE2DManager::ResourcePath(eID));
        ASSERT_FALSE(clip->samples.empty()) << NameOf(eID);
        EXPECT_LT(clip->Duration(), 2.0f) << NameOf(eID);
        int peak = 0;
        for (int16_t s : clip->samples) {
            // Widened to int because the magnitude of -32768 does not fit into 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // Integer division gives 24575 and 16383, so peaks from 16384 to 24574 pass: loud enough
        // to hear, with headroom when effects overlap.
        EXPECT_LT(peak, 32767 * 3 / 4) << NameOf(eID);
        EXPECT_GT(peak, 32767 / 2) << NameOf(eID);
    }
    for (int i = 0; i < static_cast<int>(E_BGM::NUM); ++i) {
        const auto eID = static_cast<E_BGM>(i);
        const auto clip = SoundSynth::MakeBGM(eID, BGMManager::ResourcePath(eID));
        EXPECT_GT(clip->Duration(), 10.0f) << NameOf(eID);
        // The loop point joins smoothly: no jump between the last and the first sample.
        const int first = clip->samples.front();
        const int last = clip->samples[clip->samples.size() - 2];
        EXPECT_LT(std::abs(first - last), 3000) << NameOf(eID);
    }
}

}  // namespace
