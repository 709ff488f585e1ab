/*
 * Compares the analytics events that the game sends with a catalogue of their names, parameter
 * keys and types. The fixture installs a sink that collects events in m_sent; the tests call the
 * Send methods and check the collected events against the catalogue and against literal values.
 * The sink and the service settings are shared by the whole process, so the fixture's destructor
 * puts the earlier sink back and clears the settings.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/Analytics.h"
#include "services/AnalyticsUtility.h"
#include "services/ServiceSettings.h"

namespace {

using Type = AnalyticsUtility::E_PARAM_TYPE;

// Holds copies, because the sink gets its arguments by reference and the tests read them after the
// call.
struct Sent {
    std::string name;
    platform::Analytics::Params params;
};

class AnalyticsCatalogueTest : public ::testing::Test {
protected:
    AnalyticsCatalogueTest() {
        // SetSink hands back the sink it replaces, which is kept for the destructor. The new one
        // captures this, so it must not stay installed after the fixture is gone.
        m_previous = platform::Analytics::SetSink(
            [this](const std::string& name, const platform::Analytics::Params& params) {
                m_sent.push_back({name, params});
            });
    }
    ~AnalyticsCatalogueTest() override {
        platform::Analytics::SetSink(std::move(m_previous));
        ServiceSettings::Install({});
    }

    // The event matches its catalogue entry: same keys in the same order with the listed types.
    void ExpectInCatalogue(const Sent& e) {
        SCOPED_TRACE(e.name);
        const AnalyticsUtility::CatalogueEntry* entry = AnalyticsUtility::FindInCatalogue(e.name);
        // These two assertions guard the loop: without an entry there is nothing to dereference,
        // and with unequal sizes the index could run past the catalogue's list.
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->params.size(), e.params.size());
        for (size_t i = 0; i < e.params.size(); ++i) {
            EXPECT_EQ(e.params[i].first, entry->params[i].key);
            // The index of the held alternative is compared with the enum's number, so
            // E_PARAM_TYPE must list its types in the same order as the value type of Params.
            EXPECT_EQ(static_cast<int>(e.params[i].second.index()),
                      static_cast<int>(entry->params[i].type));
        }
    }

    std::vector<Sent> m_sent;
    platform::Analytics::Sink m_previous;
};

TEST_F(AnalyticsCatalogueTest, CatalogueListsEveryEventOnce) {
    std::set<std::string> names;
    for (const auto& entry : AnalyticsUtility::Catalogue()) {
        // insert reports false for a name that is already in the set, so a duplicate fails here
        // with its name.
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    }
    // Adding or removing an entry means changing this number. The 29 names below must take no
    // parameters, which leaves 11 other entries.
    EXPECT_EQ(AnalyticsUtility::Catalogue().size(), 40u);
    for (const char* name : {"MenuControl_ClickOneGame",
                             "MenuControl_ClickOnlineGame",
                             "MenuControl_ClickTutorial",
                             "MenuControl_ClickLog",
                             "MenuControl_ClickExplain",
                             "MenuControl_ClickRuleConfig",
                             "MenuControl_ClickConfig",
                             "ConfigControl_ClickChangeSE",
                             "ConfigControl_ClickChangeBGM",
                             "ConfigControl_ClickChangeName",
                             "ConfigControl_ClickChangeShowWinCard",
                             "ConfigControl_ClickChangeGameSpeed",
                             "RuleConfigControl_ClickDefault",
                             "RuleConfigControl_ClickLeastDeclare",
                             "RuleConfigControl_ClickYoromeki",
                             "RuleConfigControl_ClickRequireJoker",
                             "RuleConfigControl_ClickUseJoker",
                             "RuleConfigControl_ClickUseSame2",
                             "RuleConfigControl_ClickDeclareAllPass",
                             "[RuleConfigControl] ClickChangeStrength",
                             "GC_Trick_ClickMenu",
                             "ResultControl_Click",
                             "ResultControl_Share",
                             "InAppReview",
                             "MatchingControl_ClickJoin",
                             "MatchingControl_ClickFind",
                             "MatchingControl_ClickCreate",
                             "OnlineStartControl_ClickStart",
                             "OnlineStartControl_ClickReturn"}) {
        const auto* entry = AnalyticsUtility::FindInCatalogue(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_TRUE(entry->params.empty()) << name;
    }
}

TEST_F(AnalyticsCatalogueTest, ParameterisedEventsAreSentAsCatalogued) {
    AnalyticsUtility::SendConfigChangeNameButton(true);
    AnalyticsUtility::SendTutorialClick("DECLARE");
    AnalyticsUtility::SendOnlineResult(false);
    AnalyticsUtility::SendOnlineEndIsDisconnect("CLIENT_DISCONNECT");
    AnalyticsUtility::SendOnlineEndEndNetwork("GAME_TRICK");
    AnalyticsUtility::SendOnlineDisconnect("END_ONLY_ONE");
    AnalyticsUtility::SendCreateSaveData(0);
    AnalyticsUtility::SendUpdateSaveData(0, 1);
    AnalyticsUtility::SendGoToWebSite("https://example.org/");
    AnalyticsUtility::SendEndGame(AnalyticsUtility::EndGameResult{});
    // Events are collected in the order of the calls, so m_sent[7] further down is the eighth
    // call, SendUpdateSaveData(0, 1). The count also shows that each call sent one event.
    ASSERT_EQ(m_sent.size(), 10u);
    for (const Sent& e : m_sent) {
        ExpectInCatalogue(e);
    }
    EXPECT_EQ(m_sent[0].name, "ConfigControl_ClickChangeNameButton");
    EXPECT_EQ(m_sent[0].params, (platform::Analytics::Params{{"IsChange", true}}));
    // std::string is spelled out because a bare literal is a pointer and can convert to bool,
    // which would compare another type.
    EXPECT_EQ(m_sent[1].params, (platform::Analytics::Params{{"mode", std::string("DECLARE")}}));
    EXPECT_EQ(m_sent[7].params,
              (platform::Analytics::Params{{"old_version", 0}, {"new_version", 1}}));
}

TEST_F(AnalyticsCatalogueTest, LoneNapoleonWhoWonIsNapoleonAndAdjutantNotAllied) {
    ResultData r;
    r.m_bNapoleonForceWin = true;
    // One seat holds all three roles: the player is Napoleon, is their own adjutant, and is the
    // one whose result is shown. Both role flags are therefore true, the allied one is false, and
    // Napoleon's win is also the player's.
    r.m_eNapoleon = r.m_eAdjutant = r.m_eMyPlayer = Seat::PLAYER2;
    r.m_nNapoleonDeclareNum = 13;
    r.m_nNapoleonForcePoints = 16;
    r.m_nAlliedForcePoints = 4;
    AnalyticsUtility::SendEndGame(r);
    ASSERT_EQ(m_sent.size(), 1u);
    ExpectInCatalogue(m_sent[0]);
    EXPECT_EQ(m_sent[0].name, "GC_EndGame_SetResultSceneParameter");
    // The order and spelling of the keys are part of the comparison, "Allyied" included, so
    // tidying a key on one side only breaks the match.
    EXPECT_EQ(m_sent[0].params, (platform::Analytics::Params{{"Napoleon force won", true},
                                                             {"I won", true},
                                                             {"Napoleon is Adjutant", true},
                                                             {"I am Napoleon", true},
                                                             {"I am Adjutant", true},
                                                             {"I belong Allyied Force", false},
                                                             {"Napoleon's declare number", 13},
                                                             {"Napoleon force points", 16},
                                                             {"Allied force points", 4}}));
}

TEST_F(AnalyticsCatalogueTest, DisconnectReportUsesTheConfiguredName) {
    AnalyticsUtility::SendDisconnectReport("ClientTimeout");
    // Without a configured name the report is dropped without an event. The same call sends one
    // once the settings are installed.
    EXPECT_TRUE(m_sent.empty());  // no name configured
    ServiceSettings settings;
    settings.m_strDisconnectEventName = "Photon_Disconnect";
    ServiceSettings::Install(settings);
    AnalyticsUtility::SendDisconnectReport("ClientTimeout");
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0].name, "Photon_Disconnect");
    // The name comes from the settings, yet the event must still have an entry in the catalogue.
    ExpectInCatalogue(m_sent[0]);
}

TEST_F(AnalyticsCatalogueTest, OldCallsStillWork) {
    EXPECT_EQ(AnalyticsUtility::CustomEvent("X", "k", "v").m_eResult,
              AnalyticsUtility::E_RESULT::OK);
    EXPECT_EQ(m_sent[0].params, (platform::Analytics::Params{{"k", std::string("v")}}));
    // An empty sink makes CustomEvent return NOT_INITIALIZED. The sink that was set before the
    // test is still in m_previous, so the destructor restores it as usual.
    platform::Analytics::SetSink({});
    EXPECT_EQ(AnalyticsUtility::CustomEvent("X").m_eResult,
              AnalyticsUtility::E_RESULT::NOT_INITIALIZED);
}

}  // namespace
