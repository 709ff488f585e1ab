/*
 * Checks that PhaseShots asks for a picture at each of its six moments while matches play, and
 * that the right panel is open at that time. A fake capture takes the place of the real one and
 * stores, instead of an image, a short text of the visible panels under the requested path. The
 * runner's frame hook drives PhaseShots, and the test then compares the stored texts.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayRunner.h"
#include "app/autoplay/AutoplaySession.h"
#include "app/autoplay/PhaseShots.h"
#include "match/GameInfo.h"
#include "phases/GameInfoHolder.h"
#include "platform/core/Random.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/ui/ScreenCapture.h"
#include "save/SaveTestSupport.h"
#include "table/UI_Declare.h"
#include "table/UI_GameResult.h"
#include "table/UI_SelectAdjutantCard.h"
#include "table/UIs.h"

namespace {

using E_SHOT = PhaseShots::E_SHOT;

// A capture that "saves" at once and notes what the table showed when it was asked.
class FakeCapture : public platform::ScreenCapture {
public:
    explicit FakeCapture(platform::HeadlessDriver& driver) : m_driver(driver) {}
    // Calls `done` before returning, so whoever waits for the picture can go on in the same frame.
    void CaptureNextFrame(const std::string& path, bool, bool, Done done) override {
        m_Shown[path] = Describe();
        done(true);
    }
    std::shared_ptr<const platform::Sprite> LoadImage(const std::string&) override {
        return nullptr;
    }
    std::map<std::string, std::string> m_Shown;

private:
    std::string Describe() const {
        std::vector<UIs*> uis = m_driver.engine().FindComponents<UIs>();
        if (uis.empty()) {
            return "no table";
        }
        std::string shown;
        // Each name is followed by a space, hence "declare " in the expectations. A missing widget
        // counts as hidden, and so does one whose parent node is inactive.
        const auto add = [&shown](const platform::Component* widget, const char* name) {
            if (widget != nullptr && widget->node().activeInHierarchy()) {
                shown += name;
                shown += ' ';
            }
        };
        add(uis.front()->m_UI_Declare, "declare");
        add(uis.front()->m_UI_SelectAdjutantCard, "adjutant");
        add(uis.front()->m_UI_GameResult, "result");
        return shown;
    }
    platform::HeadlessDriver& m_driver;
};

// An empty recording store for the records of the run.
class PhaseShotsTest : public SaveTest {};

TEST_F(PhaseShotsTest, EveryMomentIsTakenOnceWhileMatchesPlay) {
    platform::Random::Seed(5);
    platform::HeadlessDriver driver;
    FakeCapture capture(driver);
    // Set keeps a plain pointer to a local object, so it has to be cleared before this test
    // returns.
    platform::ScreenCapture::Set(&capture);
    AutoplaySession::PrepareEngine(driver);
    PhaseShots shots("/shots");
    AutoplayRunner runner(driver);
    runner.m_OnFrame = [&] {
        shots.Observe(driver);
        return shots.Complete();
    };
    // An EXPECT, so that the capture is unset below even when the run fails.
    EXPECT_TRUE(runner.PlayMatches(30));
    platform::ScreenCapture::Set(nullptr);

    ASSERT_TRUE(shots.Complete());
    int mine = 0;  // the result phase takes its own picture for sharing too
    for (const auto& [path, shown] : capture.m_Shown) {
        mine += path.rfind("/shots/", 0) == 0 ? 1 : 0;
    }
    ASSERT_EQ(mine, 6);
    EXPECT_EQ(capture.m_Shown.at(shots.PathOf(E_SHOT::DECLARE)), "declare ");
    EXPECT_EQ(capture.m_Shown.at(shots.PathOf(E_SHOT::ADJUTANT)), "adjutant ");
    EXPECT_EQ(capture.m_Shown.at(shots.PathOf(E_SHOT::RESULT)), "result ");
    // An empty text means a table with none of the three panels open; without a table it would be
    // "no table".
    for (E_SHOT eShot : {E_SHOT::DEAL, E_SHOT::EXCHANGE, E_SHOT::TRICK}) {
        EXPECT_EQ(capture.m_Shown.at(shots.PathOf(eShot)), "") << PhaseShots::NameOfShot(eShot);
    }
    EXPECT_EQ(shots.PathOf(E_SHOT::TRICK), "/shots/autoplay-trick.png");
}

}  // namespace
