/*
 * Keeps unattended play going from table to table by answering the phases' leave-table hook and
 * the engine's scene-loaded event. Run is the loop beneath PlayMatches, PlayTutorial and
 * PlayTable: it lets the pilot tap, else taps the screens between matches, else runs a frame. The
 * loop does not count matches itself; OnLeaveTable, reached through the hook, counts and records
 * them, picks the next scene and sets m_bDone. OnSceneLoaded then clears the pilot and, for a
 * table, restarts the clock behind the time limit.
 */
#include "app/autoplay/AutoplayRunner.h"

#include <chrono>

#include "ai/SearchClock.h"
#include "app/autoplay/MatchRecord.h"
#include "framework/ui/Utility.h"
#include "match/GameInfo.h"
#include "phases/GameController.h"
#include "phases/GameInfoHolder.h"
#include "phases/PlayerSeat.h"
#include "platform/core/Log.h"
#include "platform/engine/HeadlessDriver.h"
#include "screens/Screens.h"

namespace {

constexpr const char* kTable = "Main";

}  // namespace

AutoplayRunner::AutoplayRunner(platform::HeadlessDriver& driver)
    : m_driver(driver), m_Pilot(driver) {
    // The destructor puts back the hook found here, so runners whose lives overlap must end in the
    // reverse order of their start.
    m_PreviousLeaveTable = GameController::GetHooks().leaveTable;
    GameController::GetHooks().leaveTable = [this](const std::string& scene) {
        OnLeaveTable(scene);
    };
    // The engine's event has no way to take one listener off; the token tells the listener
    // that the runner is gone.
    std::weak_ptr<bool> alive = m_pAlive;
    m_driver.engine().sceneLoaded().AddListener([this, alive](const std::string& scene) {
        if (!alive.expired()) {
            OnSceneLoaded(scene);
        }
    });
}

AutoplayRunner::~AutoplayRunner() {
    GameController::GetHooks().leaveTable = std::move(m_PreviousLeaveTable);
}

void AutoplayRunner::SetRecord(MatchRecordWriter* writer, uint64_t nSeed) {
    m_pWriter = writer;
    m_nSeed = nSeed;
}

GameInfo* AutoplayRunner::TableGameInfo() const {
    for (GameInfoHolder* holder : m_driver.engine().FindComponents<GameInfoHolder>(true)) {
        if (!holder->node().IsDestroyed()) {
            return &holder->Get();
        }
    }
    return nullptr;
}

// The number rises for re-deals too, and also without a writer: a re-deal followed by a finished
// match gives tables 1 and 2.
void AutoplayRunner::Record(const GameInfo& gameInfo, bool bRedeal) {
    ++m_nTables;
    if (m_pWriter != nullptr) {
        m_pWriter->Append(MatchRecord::ToJson(gameInfo, m_nSeed, m_nTables, bRedeal));
    }
}

void AutoplayRunner::OnSceneLoaded(const std::string& scene) {
    // Done for each scene, not just the table, because the pilot's kept pointers belong to the
    // scene that is gone.
    m_Pilot.Reset();
    if (scene != kTable) {
        return;
    }
    m_dTableStart = m_driver.engine().frameClock().time;
    ApplySeatLevels();
    m_Pilot.m_OnRedeal = [this](const GameInfo& gameInfo) {
        ++m_Summary.m_nRedeals;
        Record(gameInfo, true);
    };
}

void AutoplayRunner::ApplySeatLevels() {
    // The seat nodes are "P0".."P4", the seat numbers the seat phase gives them.
    for (PlayerSeat* seat : m_driver.engine().FindComponents<PlayerSeat>(true)) {
        const std::string& name = seat->node().name();
        // Besides skipping other nodes, this test keeps the index below within 0..4: "P3" gives 3.
        if (name.size() != 2 || name[0] != 'P' || name[1] < '0' || name[1] > '4') {
            continue;
        }
        const std::optional<E_AI_LEVEL>& level =
            m_SeatLevels[static_cast<std::size_t>(name[1] - '0')];
        if (level) {
            seat->PinLevel(*level);
        }
    }
}

// Sorts the request into three cases: the table again, which uses up no match; an end screen,
// which uses up one; and other scenes, which end the run however many matches remain.
void AutoplayRunner::OnLeaveTable(const std::string& scene) {
    m_strLeftFor = scene;
    if (m_OnLeaveTable) {
        if (const GameInfo* gameInfo = TableGameInfo()) {
            m_OnLeaveTable(*gameInfo, scene);
        }
    }
    if (scene == kTable) {
        // A re-deal: the same run goes on at a fresh table (the pilot has recorded this one).
        Utility::LoadScene(kTable);
        return;
    }
    if (scene == "Result" || scene == "OnlineEnd") {
        if (const GameInfo* gameInfo = TableGameInfo()) {
            ++m_Summary.m_nMatches;
            if (gameInfo->IsNapoleonForceWin()) {
                ++m_Summary.m_nNapoleonForceWins;
            }
            Record(*gameInfo, false);
        }
        if (m_OnMatchEnd) {
            m_OnMatchEnd(m_Summary);
        }
        // Counts down even when no game data was found above. PlayMatches(3) loads on with 2 and
        // then 1 left, and is done at 0.
        if (--m_nRemaining > 0) {
            Utility::LoadScene(UsesScreens() ? scene : kTable);
            return;
        }
        m_bDone = true;
        if (m_bLoadAfterLast && m_driver.engine().HasScene(scene)) {
            Utility::LoadScene(scene);
        }
        return;
    }
    if (scene == "Menu") {
        ++m_Summary.m_nAbandoned;
    }
    m_bDone = true;
    if (m_driver.engine().HasScene(scene)) {
        Utility::LoadScene(scene);
    }
}

bool AutoplayRunner::UsesScreens() const {
    const platform::Engine& engine = m_driver.engine();
    return m_bThroughScreens && engine.HasScene("Result") && engine.HasScene("Menu");
}

bool AutoplayRunner::StepScreens() {
    // With a scene change pending, a tap would go to a screen that is about to be replaced.
    if (m_bDone || m_driver.engine().IsSceneChangePending()) {
        return false;
    }
    const std::string& scene = m_driver.engine().activeSceneName();
    const char* button = scene == "Result" ? Screens::PATH_RESULT_MENU
                         : scene == "Menu" ? Screens::PATH_MENU_ONE_GAME
                                           : nullptr;
    if (button == nullptr || !m_driver.IsActive(button)) {
        return false;
    }
    if (scene == "Result") {
        // The time limit starts afresh, so the way through the menu is not charged to the match
        // just finished.
        m_dTableStart = m_driver.engine().frameClock().time;
    }
    return m_driver.Tap(button);
}

// True says only that the run did not get stuck. It is also returned when m_OnFrame ended the run
// or a table was left for the menu, so the summary has to tell how many matches finished.
bool AutoplayRunner::PlayMatches(int nMatches) {
    if (nMatches <= 0) {
        return true;
    }
    m_nRemaining = nMatches;
    m_bLoadAfterLast = false;
    Utility::LoadScene(kTable);
    return Run();
}

bool AutoplayRunner::PlayTutorial(VariableManager::E_TUTORIAL_MODE eMode) {
    // The mode is set before the load is requested, so it is in place when the table starts.
    VariableManager::instance().m_eTutorialMode = eMode;
    Utility::LoadScene(kTable);
    return PlayTable() && m_strLeftFor == "TutorialResult";
}

bool AutoplayRunner::PlayTable() {
    m_nRemaining = 1;
    m_bLoadAfterLast = true;
    const bool bReached = Run();
    // The next scene, when there is one, is loaded at the end of the frame that asked.
    m_driver.StepFrames(1);
    // A run ended by m_OnFrame does not count as stuck, yet it may have no next scene; the second
    // test turns that case into false.
    return bReached && !m_strLeftFor.empty();
}

bool AutoplayRunner::Run() {
    const SearchCapOff searchToBudget;
    const auto wallStart = std::chrono::steady_clock::now();
    platform::Engine& engine = m_driver.engine();
    m_bDone = false;
    m_strLeftFor.clear();
    m_driver.StepFrames(1);
    // PlayTable may start on a table that is already loaded, with no scene event to set the start
    // time, so it is taken here as well.
    m_dTableStart = engine.frameClock().time;
    bool bStuck = false;
    while (!m_bDone) {
        if (m_OnFrame && m_OnFrame()) {
            break;
        }
        // A tap runs frames of its own, so a plain frame is needed only when neither the pilot nor
        // the screens had one to make.
        if (!m_Pilot.Step() && !StepScreens()) {
            engine.RunFrame();
            ++m_Summary.m_nFrames;
        }
        if (engine.frameClock().time - m_dTableStart > MAX_SECONDS_PER_TABLE) {
            platform::Log::Error("自動対戦が進まない: " + engine.activeSceneName());
            bStuck = true;
            break;
        }
    }
    // Added up over successive runs, like the counts, so the summary covers the runner's whole
    // life.
    m_Summary.m_dWallSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return !bStuck;
}
