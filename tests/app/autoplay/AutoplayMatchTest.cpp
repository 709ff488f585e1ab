/*
 * Plays whole matches and tutorial courses through AutoplayRunner on a headless engine and checks
 * what they leave behind: record lines, save-store writes, scene changes and log messages.
 * PlayMatches is the common path for the match tests: seed, prepare the engine, apply rules, play,
 * then read the record back from disk. The scene and tutorial tests build their own driver,
 * because they need hooks or taps between the steps. Singletons such as SaveDataManager and
 * VariableManager are shared by what runs in one process, so the order of setup, clearing and
 * playing matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/autoplay/AutoplayOptions.h"
#include "app/autoplay/AutoplayRunner.h"
#include "app/autoplay/AutoplaySession.h"
#include "app/autoplay/MatchRecord.h"
#include "match/GameInfo.h"
#include "platform/core/Random.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/services/Audio.h"
#include "platform/ui/Text.h"
#include "save/SaveDataManager.h"
#include "save/SaveTestSupport.h"
#include "screens/Screens.h"

namespace {

using E_MODE = VariableManager::E_TUTORIAL_MODE;

// A file that cannot be opened gives an empty list, so callers notice it through their line counts
// rather than through an error here.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

int CountOf(const std::vector<std::string>& list, const std::string& value) {
    return static_cast<int>(std::count(list.begin(), list.end(), value));
}

// Whole matches on the real table scene with a fresh engine and an empty recording store.
class AutoplayMatchTest : public SaveTest {
protected:
    // Results are copied in here because the runner and the engine they come from are gone when
    // PlayMatches returns.
    struct Run {
        AutoplaySummary summary;
        std::vector<std::string> lines;
        int playCountWrites = 0;
    };

    // The error_code overload keeps remove_all from throwing, so a folder that cannot be removed
    // does not fail a test that passed.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(TempDir(), ignored);
        SaveTest::TearDown();
    }

    // Plays `matches` matches from a seed with the given rule overrides, in a new engine.
    using Levels = std::array<std::optional<E_AI_LEVEL>, 5>;
    // The index in `levels` is the seat; an empty slot leaves that seat without an override. The
    // checks in here are EXPECT because ASSERT returns without a value, which does not compile in
    // a function that returns a Run.
    Run PlayMatches(int matches, uint64_t seed, const std::vector<RuleOverride>& rules = {},
                    const Levels& levels = {}) {
        Run run;
        // The name depends on the seed alone, so two runs of one seed write to the same path.
        // Comparing their lines therefore also relies on Open starting the file afresh: appended
        // output would make the second list longer.
        const std::string path = TempFile("record-" + std::to_string(seed) + ".jsonl");
        {
            // Seeding comes before the engine is prepared, so a random number drawn during setup
            // belongs to the repeatable sequence too.
            platform::Random::Seed(seed);
            platform::HeadlessDriver driver;
            AutoplaySession::PrepareEngine(driver);
            SD_User* user = SaveDataManager::instance()->USER();
            std::string error;
            EXPECT_TRUE(RuleOverrides::Apply(rules, *user, error)) << error;
            // Declared before the runner, which keeps a pointer to it, so that it is destroyed
            // after the runner. The end of the block destroys both before ReadLines opens the
            // file.
            MatchRecordWriter writer;
            EXPECT_TRUE(writer.Open(path));
            AutoplayRunner runner(driver);
            runner.SetRecord(&writer, seed);
            runner.m_SeatLevels = levels;
            // Cleared after setup and just before play, so that the writes counted below come from
            // the matches alone.
            Store().ClearRecord();
            EXPECT_TRUE(runner.PlayMatches(matches));
            run.summary = runner.Summary();
            run.playCountWrites =
                CountOf(Store().Writes(), SD_GameLog::Key(SD_GameLog::E_KEY::PLAY_COUNT));
        }
        run.lines = ReadLines(path);
        return run;
    }

    // One folder per process: the records of a seed must not be written by two runs.
    static std::filesystem::path TempDir() {
        return std::filesystem::temp_directory_path() /
               ("napoleon-autoplay-test-" + std::to_string(getpid()));
    }
    // Creates the folder on demand but not the file; an existing folder is no error for
    // create_directories.
    std::string TempFile(const std::string& name) {
        const std::filesystem::path dir = TempDir();
        std::filesystem::create_directories(dir);
        return (dir / name).string();
    }
};

TEST_F(AutoplayMatchTest, MatchesPlayWithoutErrorsAndTheSameSeedGivesTheSameRecord) {
    const Run first = PlayMatches(12, 20261222);
    EXPECT_EQ(m_Log.Errors(), std::vector<std::string>{});
    EXPECT_EQ(first.summary.m_nMatches, 12);
    // Each re-deal adds a line of its own: with 2 re-deals, 12 matches would give 14 lines.
    ASSERT_EQ(static_cast<int>(first.lines.size()), 12 + first.summary.m_nRedeals);
    int played = 0;
    for (const std::string& line : first.lines) {
        if (line.find(R"("redeal":false)") != std::string::npos) {
            ++played;
            // Ten tricks, each with five cards and a winner.
            int tricks = 0;
            // Counts the "winner" keys in the line, one for each trick; starting again at `at + 1`
            // moves the search past the match just found.
            for (std::size_t at = line.find(R"("winner":)"); at != std::string::npos;
                 at = line.find(R"("winner":)", at + 1)) {
                ++tricks;
            }
            EXPECT_EQ(tricks, 10) << line;
        } else {
            // The closing brace is part of the search text: a re-deal's record has to stop there,
            // with no contract or tricks after it.
            EXPECT_NE(line.find(R"("redeal":true})"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(played, 12);

    // Statistics exactly once per finished match, never for a re-deal.
    EXPECT_EQ(first.playCountWrites, 12);

    const Run second = PlayMatches(12, 20261222);
    EXPECT_EQ(second.lines, first.lines);
    const Run other = PlayMatches(12, 7);
    EXPECT_NE(other.lines, first.lines);
}

// A sound effect without its clip plays as silence: a warning line, and the run still succeeds.
// Seats given the strong level play the table's matches by search: the same seed repeats the
// record, and the record differs from the basic level's.
TEST_F(AutoplayMatchTest, SeatLevelsPlayByTheirStrategiesAndRepeatFromTheSeed) {
    const Levels strong = {E_AI_LEVEL::STRONG, E_AI_LEVEL::STRONG, E_AI_LEVEL::STRONG,
                           E_AI_LEVEL::STRONG, E_AI_LEVEL::STRONG};
    // All three runs use seed 31, so the levels are the only input that differs between the strong
    // runs and the basic one.
    const Run first = PlayMatches(2, 31, {}, strong);
    const Run second = PlayMatches(2, 31, {}, strong);
    const Run basic = PlayMatches(2, 31);
    EXPECT_EQ(first.summary.m_nMatches, 2);
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_NE(first.lines, basic.lines);
}

TEST_F(AutoplayMatchTest, AMissingSoundIsAWarningAndTheRunSucceeds) {
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied at once, because setenv may invalidate the pointer getenv returned. Afterwards
    // `previous` is only compared with null.
    const std::string saved = previous != nullptr ? previous : "";
    const std::string data = TempFile("missing-sound-data");  // no saved records to read
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    // With no clips registered, the sound played when cards are handed out has nothing to play.
    platform::Audio::ClearClips();
    AutoplayOptions options;
    options.m_nMatches = 1;
    options.m_nSeed = 3;
    const int exitCode = AutoplaySession::Run(options, nullptr);
    // The variable belongs to the whole process and later tests read it too. If it was unset
    // before, it is unset again, since an empty value is not the same as none.
    if (previous != nullptr) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(m_Log.Errors(), std::vector<std::string>{});
    // One warning for the whole match, however often the sound is asked for.
    EXPECT_EQ(CountOf(m_Log.Warnings(),
                      "CARD_HANDOUTの音(Sound/SE/2D/card_handout)がないので、無音にする"),
              1);
}

TEST_F(AutoplayMatchTest, OverriddenRulesHoldForEveryTableIncludingRedeals) {
    // The five strength values fill positions 1 to 5 of the recorded array while 0, 6 and 7 keep
    // their own, so "1,5,2,3,4" is recorded as [0,1,5,2,3,4,6,7].
    const Run run = PlayMatches(4, 99,
                                {{"useJoker", "false"},
                                 {"yoromeki", "true"},
                                 {"least", "12"},
                                 {"same2", "NONE"},
                                 {"strength", "1,5,2,3,4"}});
    EXPECT_EQ(m_Log.Errors(), std::vector<std::string>{});
    ASSERT_FALSE(run.lines.empty());
    for (const std::string& line : run.lines) {
        EXPECT_NE(line.find(R"("rules":{"least":12,"yoromeki":true,"useJoker":false,)"
                            R"("requireJoker":false,"same2":"NONE","allPass":"Reset",)"
                            R"("strength":[0,1,5,2,3,4,6,7]})"),
                  std::string::npos)
            << line;
        // 52 cards dealt: no Joker (52) anywhere in the deck.
        const std::size_t deck = line.find(R"("deck":[)");
        // Searching from `deck` finds the bracket that closes this array and not that of the
        // strength list, which comes earlier in the line.
        const std::size_t end = line.find(']', deck);
        const std::string cards = line.substr(deck, end - deck);
        // 52 numbers are separated by 51 commas; a Joker in the deck would make it 52.
        EXPECT_EQ(std::count(cards.begin(), cards.end(), ','), 51) << cards;
        // A plain text search is enough: the other ids run from 0 to 51, none contains "52", and
        // the commas keep neighbours apart.
        EXPECT_EQ(cards.find("52"), std::string::npos) << cards;
    }
}

TEST_F(AutoplayMatchTest, FirstMustNeverRedeals) {
    // Under this rule seat 0 opens every bidding with a declaration, so the bidding cannot end
    // with all seats passing, and six matches give exactly six lines.
    const Run run = PlayMatches(6, 3, {{"allPass", "FirstMust"}});
    EXPECT_EQ(m_Log.Errors(), std::vector<std::string>{});
    EXPECT_EQ(run.summary.m_nRedeals, 0);
    EXPECT_EQ(run.lines.size(), 6u);
    for (const std::string& line : run.lines) {
        EXPECT_NE(line.find(R"("declarations":[{"seat":0,"declare":true,)"), std::string::npos)
            << line;
    }
}

TEST_F(AutoplayMatchTest, BetweenMatchesTheResultScreenAndTheMenuAreTappedThrough) {
    platform::Random::Seed(1);
    platform::HeadlessDriver driver;
    AutoplaySession::PrepareEngine(driver);
    std::string error;
    // FirstMust keeps re-deals out of the run, so the scene list depends only on the number of
    // matches.
    ASSERT_TRUE(RuleOverrides::Apply({{"allPass", "FirstMust"}},
                                     *SaveDataManager::instance()->USER(), error));
    std::vector<std::string> scenes;
    // Added before the runner starts, so that the first "Main" is in the list as well.
    driver.engine().sceneLoaded().AddListener(
        [&scenes](const std::string& scene) { scenes.push_back(scene); });
    AutoplayRunner runner(driver);
    ASSERT_TRUE(runner.PlayMatches(3));
    // Two gaps between three matches give Result and Menu twice; the run ends on the third table
    // without going on to its result screen.
    EXPECT_EQ(scenes, (std::vector<std::string>{"Main", "Result", "Menu", "Main", "Result", "Menu",
                                                "Main"}));
    EXPECT_EQ(runner.Summary().m_nMatches, 3);
    EXPECT_EQ(m_Log.Errors(), std::vector<std::string>{});
}

// The user's way into the tutorial and on to the next course, through the real screens.
TEST_F(AutoplayMatchTest, FromTheMenuThroughTwoCoursesAndBack) {
    platform::HeadlessDriver driver;
    AutoplaySession::PrepareEngine(driver);
    AutoplayRunner runner(driver);
    // Asks the engine at each call, so the RunUntil conditions see the scene change.
    const auto scene = [&driver] { return driver.engine().activeSceneName(); };
    driver.LoadScene("Menu");
    ASSERT_TRUE(driver.RunUntil([&] { return driver.IsActive(Screens::PATH_MENU_TUTORIAL); }, 5.0));
    ASSERT_TRUE(driver.Tap(Screens::PATH_MENU_TUTORIAL));
    ASSERT_TRUE(driver.RunUntil([&] { return scene() == "Tutorial"; }, 1.0));
    ASSERT_TRUE(driver.Tap("Canvas/UI_Tutorial/SafeArea/Buttons/Button0"));
    ASSERT_TRUE(runner.PlayTable());
    ASSERT_EQ(scene(), "TutorialResult");
    const char* title = "Canvas/UI_TutorialResult/SafeArea/Title";
    // rfind with position 0 can only match at the start, so this is a prefix test: the title has
    // to begin with the course's name.
    EXPECT_EQ(driver.GetComponent<platform::Text>(title)->text().rfind("「概要」", 0), 0u);

    ASSERT_TRUE(driver.Tap("Canvas/UI_TutorialResult/SafeArea/Buttons/NextButton"));
    // The next course is already chosen by the tap itself, before its table is played.
    EXPECT_EQ(VariableManager::instance().m_eTutorialMode, E_MODE::CARD_STRENGTH);
    ASSERT_TRUE(runner.PlayTable());
    ASSERT_EQ(scene(), "TutorialResult");
    EXPECT_EQ(driver.GetComponent<platform::Text>(title)->text().rfind("「カードの強さ」", 0), 0u);
    SD_Tutorial* tutorial = SaveDataManager::instance()->TUTORIAL();
    EXPECT_TRUE(tutorial->IsCleared(E_MODE::SUMMARY));
    EXPECT_TRUE(tutorial->IsCleared(E_MODE::CARD_STRENGTH));
    // Clear flags are kept per course: finishing two leaves the third one open.
    EXPECT_FALSE(tutorial->IsCleared(E_MODE::DECLARE));

    ASSERT_TRUE(driver.Tap("Canvas/UI_TutorialResult/SafeArea/Buttons/ReturnButton"));
    ASSERT_TRUE(driver.RunUntil([&] { return scene() == "Menu"; }, 1.0));
    // Returning to the menu has to end tutorial mode as well, since the mode is held in a
    // singleton and not in the scene.
    EXPECT_FALSE(VariableManager::instance().IsTutorialMode());
    EXPECT_EQ(m_Log.Errors(), std::vector<std::string>{});
}

// Every course runs on the table to its result screen; the clear flag is saved and the
// statistics are left alone.
TEST_F(AutoplayMatchTest, EveryTutorialCourseRunsToItsResult) {
    // Ids count 13 to a suit from the ace: Spade 3 is 2, and Club 3 is 39 + 2 = 41.
    const std::vector<int32_t> restCards = {2, 41, 40};  // Spade 3, Club 3, Club 2
    for (int mode = 0; mode < 8; ++mode) {
        const auto eMode = static_cast<E_MODE>(mode);
        SCOPED_TRACE(NameOf(eMode));
        platform::HeadlessDriver driver;
        AutoplaySession::PrepareEngine(driver);
        driver.engine().RegisterScene("Menu", [](platform::Node& root) { root.AddChild("Menu"); });
        AutoplayRunner runner(driver);
        // Stays empty when the hook never runs or finds no Napoleon, which an empty list of
        // discards could not tell apart.
        std::optional<std::vector<int32_t>> discards;
        NapoleonRule::E_ROLE eRole = NapoleonRule::E_ROLE::NUM;
        // The hook copies what it needs out of GameInfo, so the checks after PlayTutorial do not
        // depend on the table still existing.
        runner.m_OnLeaveTable = [&](const GameInfo& gameInfo, const std::string&) {
            const Player* napoleon = gameInfo.GetPlayer(gameInfo.m_eNapoleonPlayer);
            if (napoleon != nullptr) {
                discards = napoleon->m_DiscardCards;
                eRole = napoleon->m_eRole;
            }
        };
        SaveDataManager::instance();  // its first save of every record is not the course's
        Store().ClearRecord();
        ASSERT_TRUE(runner.PlayTutorial(eMode));
        EXPECT_EQ(driver.engine().activeSceneName(), "TutorialResult");
        EXPECT_TRUE(SaveDataManager::instance()->TUTORIAL()->IsCleared(eMode));
        EXPECT_EQ(CountOf(Store().Writes(), SD_Tutorial::Key(eMode)), 1);
        // No written key may begin with the game log's prefix, so this catches any statistic and
        // not just the play count.
        for (const std::string& key : Store().Writes()) {
            EXPECT_EQ(key.rfind(SD_GameLog::KEY_PREFIX, 0), std::string::npos) << key;
        }
        // In these four courses the outcome for the Napoleon is fixed: the three cards above are
        // discarded and the Napoleon is also the adjutant.
        const bool automatic = eMode == E_MODE::SUMMARY || eMode == E_MODE::CARD_STRENGTH ||
                               eMode == E_MODE::SPECIAL_SAME2 || eMode == E_MODE::SPECIAL_JOKER;
        if (automatic) {
            ASSERT_TRUE(discards);
            EXPECT_EQ(*discards, restCards);
            EXPECT_EQ(eRole, NapoleonRule::E_ROLE::NAPOLEON_AND_ADJUTANT);
        }
        // Replaying a cleared course does not write the tutorial record again.
        Store().ClearRecord();
        // This counter lives in the singleton and still holds what the course's first run left in
        // it.
        VariableManager::instance().m_nCountPerGame = 0;
        ASSERT_TRUE(runner.PlayTutorial(eMode));
        EXPECT_EQ(CountOf(Store().Writes(), SD_Tutorial::Key(eMode)), 0);
        // Without this the mode would carry over into the next pass of the loop, and after the
        // last one into other tests.
        VariableManager::instance().ClearTutorialMode();
    }
    EXPECT_EQ(m_Log.Errors(), std::vector<std::string>{});
}

}  // namespace
