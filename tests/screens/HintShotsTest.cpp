/*
 * Plays a match on the Main scene by itself and takes pictures at chosen moments with the hint
 * switched on. The Users... predicates look at the running phase and the widgets to tell when the
 * table waits for the user. RunTo polls such a predicate and, while it does not hold, lets
 * ActForUser make the user's next move. Everything depends on the order in the test: camera first,
 * then the random seed, then the scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScreenFixture.h"
#include "framework/sound/SoundSynth.h"
#include "match/GameInfo.h"
#include "phases/GC_Declaration.h"
#include "phases/GC_SelectNapoleonHand.h"
#include "phases/GC_Trick.h"
#include "phases/GameController.h"
#include "phases/GameInfoHolder.h"
#include "phases/PhaseBuilder.h"
#include "platform/core/Random.h"
#include "support/ScreenshotCamera.h"
#include "table/MainScene.h"
#include "table/UI_Declare.h"
#include "table/UI_Input.h"
#include "table/UI_OK_Button.h"
#include "table/UI_SelectAdjutantCard.h"
#include "table/UIs.h"

namespace {

// The hint on the table, drawn off-screen into $NAPOLEON_SCREENSHOT_DIR (docs/screens): the
// bid set in the picker, the discards and the card framed in the hand. Skipped when the
// variable is not set.
class ScreenshotsHintTest : public ScreenTest {
protected:
    static void SetUpTestSuite() { SoundSynth::RegisterAll(); }
    static void TearDownTestSuite() { platform::Audio::ClearClips(); }

    void SetUp() override {
        // The hooks are shared by the whole process, so they are emptied here and again in
        // TearDown. The leaveTable callback does nothing, which keeps a call to it without effect.
        GameController::GetHooks() = {};
        GameController::GetHooks().leaveTable = [](const std::string&) {};
        PhaseBuilder::RegisterMainScene(driver.engine());
        driver.SetTurbo(true);
    }
    void TearDown() override {
        GameController::GetHooks() = {};
        MainScene::SetPhaseBuilder({});
        // Closed before the base class cleans up, since the camera was opened on the driver's
        // engine. This also runs after a skipped test, where the camera was never opened.
        m_Camera.Close();
        ScreenTest::TearDown();
    }

    // Finds the first component of a type, or null when there is none. Phases come and go, so the
    // predicates check for null, while Widgets() and Info() dereference at once and may be called
    // only with the table open.
    template <class T>
    T* Active() {
        const std::vector<T*> found = driver.engine().FindComponents<T>();
        return found.empty() ? nullptr : found.front();
    }
    UIs& Widgets() { return *Active<UIs>(); }
    GameInfo& Info() { return Active<GameInfoHolder>()->Get(); }

    bool UsersBid() {
        GC_Declaration* phase = Active<GC_Declaration>();
        return phase != nullptr && phase->PHASE() == GC_Declaration::E_PHASE::eWaiting &&
               !phase->m_bMyPlayerWaitEnd && Widgets().m_UI_Declare->node().activeInHierarchy();
    }
    bool UsersDiscards() {
        GC_SelectNapoleonHand* phase = Active<GC_SelectNapoleonHand>();
        // Without a listener on the card event a click would go nowhere, so the phase flag alone
        // is not enough.
        return phase != nullptr && phase->m_bWaiting &&
               Widgets().m_UI_Input->m_ClickCardEvent.ListenerCount() > 0;
    }
    bool UsersCard() {
        GC_Trick* phase = Active<GC_Trick>();
        return phase != nullptr && phase->PHASE() == GC_Trick::E_PHASE::Waiting &&
               phase->m_bEnableClick;
    }

    // The user bids whenever it can (and so becomes the Napoleon), names the picker's card,
    // discards the first cards and plays the first legal card.
    void ActForUser() {
        // At most one branch runs per call, and when none applies the table is simply left to go
        // on.
        UIs& uis = Widgets();
        if (UsersBid()) {
            // The one exception to bidding whenever possible: after a last bid for which IsSpade20
            // holds, the user passes.
            if (Active<GC_Declaration>()->m_LastDeclare.IsSpade20()) {
                uis.m_UI_Declare->ClickPass();
            } else {
                uis.m_UI_Declare->ClickDeclare();
            }
        } else if (uis.m_UI_SelectAdjutantCard->node().activeInHierarchy()) {
            uis.m_UI_SelectAdjutantCard->ClickDecide();
        } else if (UsersDiscards()) {
            if (uis.m_UI_OK_Button->node().activeInHierarchy()) {
                uis.m_UI_OK_Button->GetClickYesEvent().Invoke();
            } else {
                // The number of cards already chosen is the index of the next one to click. The
                // hand is laid out five to a row, so with 7 chosen the click goes to column 2, row
                // 1.
                const auto n = static_cast<int32_t>(
                    Active<GC_SelectNapoleonHand>()->m_SelectedDiscardCards.size());
                uis.m_UI_Input->ClickCard(n % 5, n / 5);
            }
        } else if (UsersCard()) {
            const Player& mine = *Info().GetMyPlayer();
            const std::vector<int32_t> hand = mine.GetCurrentHand();
            const std::vector<int32_t> legal = mine.GetEnableUseCards();
            for (std::size_t i = 0; i < hand.size(); ++i) {
                if (std::find(legal.begin(), legal.end(), hand[i]) != legal.end()) {
                    const auto index = static_cast<int32_t>(i);
                    uis.m_UI_Input->ClickCard(index % 5, index / 5);
                    uis.m_UI_Input->ClickCard(index % 5, index / 5);
                    // Stops after the first legal card so that no second card is clicked in the
                    // same turn.
                    break;
                }
            }
        }
    }
    // The predicate is asked before any move is made, so on success the table is still waiting for
    // the user, which is the state the picture needs.
    bool RunTo(const std::function<bool()>& pred) {
        return driver.RunUntil([&] {
            if (pred()) {
                return true;
            }
            ActForUser();
            return false;
        });
    }
    void ShootHint(const std::string& file) {
        driver.PressKey(platform::Key::H);
        driver.StepFrames(2);
        // A failed picture is reported without ending the test, so the later ones are still taken.
        EXPECT_TRUE(m_Camera.Shoot(driver, file)) << file;
    }

    ScreenshotCamera m_Camera;
};

TEST_F(ScreenshotsHintTest, BidDiscardsAndCard) {
    const std::optional<std::filesystem::path> folder = ScreenshotCamera::Folder();
    if (!folder) {
        GTEST_SKIP() << "NAPOLEON_SCREENSHOT_DIR is not set";
    }
    ASSERT_TRUE(m_Camera.Open(driver.engine(), *folder, true));

    // Seeded before the scene opens so that the deal, and with it the pictures, repeat from run to
    // run.
    platform::Random::Seed(5);
    Open("Main");
    ASSERT_TRUE(RunTo([this] { return UsersBid(); }));
    ShootHint("hint-declare.png");
    // The user may lose the bidding and then has nothing to discard. Waiting for either state
    // keeps the run from hanging on discards that never come, and that picture is left out.
    ASSERT_TRUE(RunTo([this] { return UsersDiscards() || UsersCard(); }));
    if (UsersDiscards()) {
        ShootHint("hint-discards.png");
    }
    // Waits for a turn with at least two legal cards, as a hint says little when only one card can
    // be played.
    ASSERT_TRUE(RunTo(
        [this] { return UsersCard() && Info().GetMyPlayer()->GetEnableUseCards().size() > 1; }));
    ShootHint("hint-trick.png");
}

}  // namespace
