#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ai/StrategyLevel.h"
#include "app/autoplay/AutoplayPilot.h"
#include "match/VariableManager.h"
#include "rules/NapoleonRule.h"

namespace platform {
class HeadlessDriver;
}
class GameInfo;
class MatchRecordWriter;

// What a run has played so far.
struct AutoplaySummary {
    int m_nMatches = 0;            // finished matches
    int m_nRedeals = 0;            // tables re-dealt after five passes
    int m_nNapoleonForceWins = 0;  // finished matches the Napoleon force won
    int m_nAbandoned = 0;          // tables left for the menu
    int64_t m_nFrames = 0;         // frames the engine ran (turbo jumps not counted)
    double m_dWallSeconds = 0.0;
};

// Plays whole matches on the table scene of a headless engine with the pilot at the user's
// seat. It takes over the phases' way off the table: a finished match (the result screen is
// asked for) is recorded and, while matches remain, the next table is loaded; a re-deal (the
// table asks for "Main" again) reloads the table and the run goes on. Every table is one line of
// the match record when a writer is given. While it lives it owns the phases' leave-table hook (the
// previous one is given back).
class AutoplayRunner {
public:
    // Matches that take longer than this (in the table's own clock) are taken as stuck.
    static constexpr double MAX_SECONDS_PER_TABLE = 3600.0;

    explicit AutoplayRunner(platform::HeadlessDriver& driver);
    ~AutoplayRunner();
    AutoplayRunner(const AutoplayRunner&) = delete;
    AutoplayRunner& operator=(const AutoplayRunner&) = delete;

    void SetRecord(MatchRecordWriter* writer, uint64_t nSeed);
    // Between two matches: through the result screen and the menu (tapping their buttons, as a
    // user does) when both scenes are registered, else straight to the next table.
    bool m_bThroughScreens = true;
    // The computer level of each seat, given to the seats of every table as it is loaded;
    // none keeps the table's own strategies.
    std::array<std::optional<E_AI_LEVEL>, NapoleonRule::PLAYER_NUM> m_SeatLevels;
    // Called after every finished match.
    std::function<void(const AutoplaySummary&)> m_OnMatchEnd;
    // Called between frames; returning true ends the run there (as if the matches were done).
    std::function<bool()> m_OnFrame;
    // Called when a table asks for the scene that follows it, with the table still intact.
    std::function<void(const GameInfo&, const std::string& scene)> m_OnLeaveTable;

    // Loads the table and plays until nMatches more matches have finished; false (with an
    // error line) when a table stops making progress.
    bool PlayMatches(int nMatches);
    // Starts a tutorial course on the table and plays until the course hands over to its
    // result screen (which is then loaded); false when it never gets there.
    bool PlayTutorial(VariableManager::E_TUTORIAL_MODE eMode);

    // Plays the table that is loaded (or being loaded) until it asks for the scene that follows
    // it, which is then loaded; false when it never gets there.
    bool PlayTable();

    const AutoplaySummary& Summary() const { return m_Summary; }
    AutoplayPilot& Pilot() { return m_Pilot; }
    // The scene the last table asked to go to ("" while none did).
    const std::string& LeftFor() const { return m_strLeftFor; }

private:
    bool Run();
    void OnSceneLoaded(const std::string& scene);
    void OnLeaveTable(const std::string& scene);
    void ApplySeatLevels();
    void Record(const GameInfo& gameInfo, bool bRedeal);
    bool UsesScreens() const;
    // One tap on the result screen or the menu towards the next table; false when none is due.
    bool StepScreens();
    GameInfo* TableGameInfo() const;

    platform::HeadlessDriver& m_driver;
    AutoplayPilot m_Pilot;
    AutoplaySummary m_Summary;
    MatchRecordWriter* m_pWriter = nullptr;
    uint64_t m_nSeed = 0;
    int m_nTables = 0;     // tables recorded, for the record's match number
    int m_nRemaining = 0;  // matches still to finish
    bool m_bDone = false;
    bool m_bLoadAfterLast = false;  // the last table's next scene is loaded too
    double m_dTableStart = 0.0;     // clock time at which the current table was loaded
    std::string m_strLeftFor;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
    std::function<void(const std::string&)> m_PreviousLeaveTable;  // given back when done
};
