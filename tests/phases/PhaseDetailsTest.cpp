/*
 * Checks single steps of a match that a whole run would pass over: skipping the deal, fast speed,
 * who leads each trick, the discard selection, declaring by key and the picture taken at the end.
 * Tests that watch a step before the user acts call RunUntil with false, which keeps the fixture
 * from playing the user's seat. The screenshot tests add a fake capture, a device with adjustable
 * permissions and a cache folder of their own, and undo all three afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "framework/capture/ScreenShot.h"
#include "phases/GC_Dealing.h"
#include "phases/GC_Result.h"
#include "phases/PhaseFixture.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/ScreenCapture.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "table/UI_Dealing.h"
#include "table/UI_DealingCard.h"
#include "table/UI_InputCard.h"
#include "table/UI_RestCards.h"

namespace {

using E_MODE = VariableManager::E_TUTORIAL_MODE;

class PhaseDetailsTest : public PhaseFixture {
protected:
    // Counts by each card's own active flag, whatever the state of its parents.
    int RestCardsShown() {
        int shown = 0;
        for (UI_DealingCard* card : Widgets().m_UI_RestCards->Cards) {
            shown += card->node().activeSelf() ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(PhaseDetailsTest, ATapDuringTheDealSkipsTheFlightAndTheRestPile) {
    platform::Random::Seed(41);
    StartMatch();
    ASSERT_TRUE(RunUntil([this] { return Widgets().m_UI_Dealing->IsAnimation(); }, false));
    // A few frames into the flight, and checked again below, so the tap surely meets a deal still
    // running.
    m_Driver.StepFrames(3);
    ASSERT_TRUE(Widgets().m_UI_Dealing->IsAnimation());
    m_Driver.TapAt({270.0f, 480.0f});
    m_Driver.StepFrames(2);
    EXPECT_FALSE(Widgets().m_UI_Dealing->IsAnimation());
    EXPECT_FALSE(Widgets().m_UI_Dealing->node().activeSelf());
    EXPECT_FALSE(Widgets().m_UI_RestCards->IsAnimation());
    EXPECT_EQ(RestCardsShown(), 3);
    // The user's cards are still turned face up one by one.
    ASSERT_TRUE(RunUntil([this] { return Active<GC_Declaration>() != nullptr; }, false));
    // One sound for each of the user's ten cards: the tap cut the flight short but not the
    // turning.
    EXPECT_EQ(Played("/card_turn_over"), 10);
}

TEST_F(PhaseDetailsTest, AtFastSpeedNoCardFlies) {
    User().SetGAME_SPEED(SD_User::E_GAME_SPEED::Fast);
    platform::Random::Seed(42);
    StartMatch();
    bool bDealt = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Collected at every look, as a flight that came and went between two phases would not
            // show at the end.
            bDealt = bDealt || Widgets().m_UI_Dealing->IsAnimation() ||
                     Widgets().m_UI_RestCards->IsAnimation();
            return Active<GC_Declaration>() != nullptr;
        },
        false));
    EXPECT_FALSE(bDealt);
    EXPECT_EQ(RestCardsShown(), 3);
    EXPECT_FLOAT_EQ(GameController::GetGameSpeedMultiplier(), 1.3f);
}

TEST_F(PhaseDetailsTest, TheNapoleonLeadsTheFirstTrickAndEveryWinnerTheNext) {
    platform::Random::Seed(43);
    StartMatch();
    ASSERT_TRUE(RunToEnd());
    const std::vector<S_TrickInfo>& tricks = Info().GetOldTrickInfos();
    ASSERT_EQ(tricks.size(), 10u);
    EXPECT_EQ(tricks.front().m_eCurrentTrickLeader, Info().m_eNapoleonPlayer);
    int points = 0;
    // Stops one short of the end, because the last trick has no next leader: ten tricks give nine
    // pairs.
    for (std::size_t n = 0; n + 1 < tricks.size(); ++n) {
        NapoleonRule::E_HOW_TO_WIN way = NapoleonRule::E_HOW_TO_WIN::NUM;
        // The judge counts tricks from 1 while n counts from 0. Its answer is a position in
        // playing order, which GetPlayer turns into a seat.
        const int index =
            NapoleonRule::JudgeTrickWinner(static_cast<int>(n) + 1, tricks[n].Cards(), way);
        EXPECT_EQ(tricks[n + 1].m_eCurrentTrickLeader, tricks[n].GetPlayer(index));
    }
    for (Player::E_PLAYER seat : Player::GetAllPlayer()) {
        points += Info().GetPlayer(seat)->GetPoint();
    }
    const Player& napoleon = *Info().GetPlayer(Info().m_eNapoleonPlayer);
    // Point cards among the Napoleon's discards are in no seat's points, so they are added to
    // reach the full 20.
    EXPECT_EQ(
        points + static_cast<int>(NapoleonRule::GetPointCardList(*napoleon.m_DiscardCards).size()),
        20);
}

TEST_F(PhaseDetailsTest, DiscardSelectionShowsTheConfirmationOnlyWhenComplete) {
    VariableManager::instance().m_eTutorialMode = E_MODE::SELECT_CARD;
    StartMatch();
    // The phase can be active before it listens for clicks, and a click made earlier would be
    // lost. As the condition comes before the fixture's own move, nothing is selected yet when the
    // run stops.
    ASSERT_TRUE(RunUntil([this] {
        return Active<GC_SelectNapoleonHand>() != nullptr &&
               Widgets().m_UI_Input->m_ClickCardEvent.ListenerCount() > 0;
    }));
    GC_SelectNapoleonHand& phase = *Active<GC_SelectNapoleonHand>();
    // The ten cards of the hand and the three rest cards.
    ASSERT_EQ(phase.m_SelectHand.size(), 13u);
    UI_Input& input = *Widgets().m_UI_Input;
    UI_OK_Button& box = *Widgets().m_UI_OK_Button;
    EXPECT_EQ(box.GetText()->text(), "選択した\n3枚を捨てますか？");
    // ClickCard takes column and row, five slots to a row. The box must stay hidden with 0, 1 and
    // 2 cards selected and appear with the third.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(box.node().activeSelf());
        input.ClickCard(i, 0);
    }
    EXPECT_TRUE(box.node().activeSelf());
    input.ClickCard(3, 0);  // a fourth card is not taken
    EXPECT_EQ(phase.m_SelectedDiscardCards.size(), 3u);
    input.ClickCard(1, 0);  // unselected
    EXPECT_FALSE(box.node().activeSelf());
    input.ClickCard(2, 2);  // slot 12: a rest card
    EXPECT_TRUE(box.node().activeSelf());
    // Slots 0, 2 and 12 are left: slot 3 was refused and slot 1 taken back.
    EXPECT_EQ(phase.m_SelectedDiscardCards,
              (std::vector<int32_t>{phase.m_SelectHand[0], phase.m_SelectHand[2],
                                    phase.m_SelectHand[12]}));
    // No empties the selection and the phase goes on waiting, so the same phase can be used for
    // the next choice.
    box.GetClickNoEvent().Invoke();
    EXPECT_TRUE(phase.m_SelectedDiscardCards.empty());
    EXPECT_FALSE(box.node().activeSelf());
    EXPECT_TRUE(phase.m_bWaiting);

    // Discarding the named card (the Spade A here): the Napoleon plays alone.
    const auto almighty = std::find(phase.m_SelectHand.begin(), phase.m_SelectHand.end(), 0);
    ASSERT_NE(almighty, phase.m_SelectHand.end());
    // The named card is overwritten in the game state, so that the Spade A the user holds becomes
    // the one discarded.
    Info().m_nAdjutantCardID = 0;
    const auto index = static_cast<int32_t>(almighty - phase.m_SelectHand.begin());
    // Index 7, for example, is column 2 of row 1. Slots 10 and 11 are clicked next, so the Spade A
    // has to lie elsewhere: a second click on its slot would unselect it.
    input.ClickCard(index % 5, index / 5);
    input.ClickCard(0, 2);
    input.ClickCard(1, 2);
    box.GetClickYesEvent().Invoke();
    EXPECT_FALSE(phase.m_bWaiting);
    // Yes only ends the waiting; the roles are looked at after the phase has had a frame.
    m_Driver.StepFrames(1);
    EXPECT_EQ(Info().m_eAdjutantPlayer, Info().m_eNapoleonPlayer);
    EXPECT_EQ(Info().GetMyPlayer()->m_eRole, NapoleonRule::E_ROLE::NAPOLEON_AND_ADJUTANT);
    bool bLogged = false;
    for (const std::string& line : m_Log.Infos()) {
        bLogged = bLogged || line == "ナポレオンが捨てたカードに副官指定カードがあった";
    }
    EXPECT_TRUE(bLogged);
    EXPECT_FALSE(box.node().activeSelf());
    // The phase has taken its listener away, so later clicks on the hand no longer reach it.
    EXPECT_EQ(input.m_ClickCardEvent.ListenerCount(), 0u);
}

TEST_F(PhaseDetailsTest, EnterDeclaresTheNumberShownOnTheUsersTurn) {
    VariableManager::instance().m_eTutorialMode = E_MODE::DECLARE;
    StartMatch();
    // The fixture must not act here, or it would declare in the user's place before the key is
    // tried.
    ASSERT_TRUE(RunUntil(
        [this] {
            GC_Declaration* phase = Active<GC_Declaration>();
            return phase != nullptr && phase->PHASE() == GC_Declaration::E_PHASE::eWaiting &&
                   Widgets().m_UI_Declare->node().activeInHierarchy();
        },
        false));
    // The course's first message is open: Enter reads it, the next Enter declares.
    while (Widgets().m_UI_TutorialMessage->node().activeInHierarchy()) {
        Widgets().m_UI_TutorialMessage->ClickMe();
    }
    // With no widget focused, Enter has to reach the declaration itself and not a focused button.
    platform::Selectable::ClearFocus();
    m_Driver.PressKey(platform::Key::Enter);
    m_Driver.StepFrames(1);
    // The user's declaration is the only one in the log, so front() below can be no other seat's.
    ASSERT_EQ(Info().GetDeclareLogNumber(), 1);
    EXPECT_TRUE(Info().GetLastDeclares(1).front().m_bDeclare);
    EXPECT_EQ(Info().GetLastDeclares(1).front().NUMBER(), 13);
    EXPECT_FALSE(Widgets().m_UI_Declare->node().activeInHierarchy());
}

}  // namespace

namespace {

// Remembers the requested pictures; answers them only when told to.
class FakeCapture : public platform::ScreenCapture {
public:
    // The path is noted before any answer. The answer comes inside the call itself, without
    // waiting for a frame; with m_bAnswer false, done is dropped and never called.
    void CaptureNextFrame(const std::string& path, bool, bool, Done done) override {
        m_Paths.push_back(path);
        if (m_bAnswer) {
            done(true);
        }
    }
    std::shared_ptr<const platform::Sprite> LoadImage(const std::string&) override {
        return nullptr;
    }
    std::vector<std::string> m_Paths;
    bool m_bAnswer = true;
};

// The picture goes to a cache folder of the test's own, on a device whose permissions the
// test sets.
class ScreenShotTest : public PhaseDetailsTest {
protected:
    void SetUp() override {
        PhaseDetailsTest::SetUp();
        platform::ScreenCapture::Set(&m_Capture);
        auto device = std::make_unique<platform::HeadlessDeviceServices>();
        // Ownership moves to the services on the next line; this plain pointer is kept to set
        // permissions and is valid until TearDown replaces the device.
        m_pDevice = device.get();
        platform::Services::SetDevice(std::move(device));
        const char* cache = std::getenv("XDG_CACHE_HOME");
        // Copied into a string, since the pointer from getenv may not outlive the setenv below.
        // Empty means the variable was not set, and TearDown then removes it instead of restoring
        // it.
        m_PreviousCache = cache != nullptr ? std::optional<std::string>(cache) : std::nullopt;
        std::filesystem::create_directories(m_Cache / "napoleon");
        setenv("XDG_CACHE_HOME", m_Cache.c_str(), 1);
    }
    void TearDown() override {
        if (m_PreviousCache) {
            setenv("XDG_CACHE_HOME", m_PreviousCache->c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
        std::error_code ec;
        // The error code keeps a failed removal from throwing, so the rest of the teardown still
        // runs.
        std::filesystem::remove_all(m_Cache, ec);
        platform::Services::SetDevice(nullptr);
        // The capture is a member of this test, so the global pointer to it must go before the
        // test object does.
        platform::ScreenCapture::Set(nullptr);
        PhaseDetailsTest::TearDown();
    }
    FakeCapture m_Capture;
    platform::HeadlessDeviceServices* m_pDevice = nullptr;
    const std::filesystem::path m_Cache =
        std::filesystem::temp_directory_path() / "napoleon-phases-screenshot";
    std::optional<std::string> m_PreviousCache;
};

TEST_F(ScreenShotTest, TheTableIsPicturedAtTheEndOfAMatchButNotOfATutorial) {
    platform::Random::Seed(44);
    StartMatch();
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(m_Capture.m_Paths.size(), 1u);
    EXPECT_EQ(m_Capture.m_Paths.front(), GC_Result::GetScreenShotPath());
    EXPECT_NE(m_Capture.m_Paths.front().find("game_end.png"), std::string::npos);

    // RunToEnd stops as soon as m_Left has an entry, so the first match's must be cleared.
    m_Left.clear();
    VariableManager::instance().m_eTutorialMode = E_MODE::TEST_PLAY;
    m_bUserDeclares = true;
    StartMatch();
    ASSERT_TRUE(RunToEnd());
    // The list was not cleared: still one path means the tutorial asked for none.
    EXPECT_EQ(m_Capture.m_Paths.size(), 1u);
}

// Without the write permission no picture is taken, and the last match's picture, even a
// read-only one, is gone all the same: the result screen then shares without one.
TEST_F(ScreenShotTest, WithoutWritePermissionTheOldPictureGoesAndNoneIsTaken) {
    const std::string path = GC_Result::GetScreenShotPath();
    // Shows that the game's path lies in the test's folder before a file is written and locked
    // there.
    ASSERT_EQ(path, (m_Cache / "napoleon" / "game_end.png").string());
    std::ofstream(path) << "png";
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    m_pDevice->m_DeniedPermissions.insert(ScreenShot::WRITE_PERMISSION);
    platform::Random::Seed(44);
    StartMatch();
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(m_Capture.m_Paths.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(m_Left, std::vector<std::string>{"Result"});
}

TEST_F(ScreenShotTest, ACaptureThatNeverAnswersDoesNotHoldTheMatch) {
    m_Capture.m_bAnswer = false;
    platform::Random::Seed(45);
    StartMatch();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(m_Left, std::vector<std::string>{"Result"});
    EXPECT_EQ(GameLog().PLAY_COUNT(), 1);
}

}  // namespace
