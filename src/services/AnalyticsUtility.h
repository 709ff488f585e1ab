#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "match/ResultData.h"
#include "platform/core/Analytics.h"

// The game's one door to the analytics service. Callers never look at the result.
class AnalyticsUtility {
public:
    enum class E_RESULT : int32_t {
        OK = 0,               // handed to the service
        NOT_INITIALIZED = 1,  // no service is installed; the event was dropped
        NUM = 2,
    };

    struct Result {
        E_RESULT m_eResult = E_RESULT::NUM;
    };

    using EventData = platform::Analytics::Params;

    static Result CustomEvent(const std::string& customEventName, const EventData& eventData);
    static Result CustomEvent(const std::string& customEventName);
    static Result CustomEvent(const std::string& customEventName, const std::string& strArgName,
                              int32_t nArg);
    static Result CustomEvent(const std::string& customEventName, const std::string& strArgName,
                              float fArg);
    static Result CustomEvent(const std::string& customEventName, const std::string& strArgName,
                              bool bArg);
    static Result CustomEvent(const std::string& customEventName, const std::string& strArgName,
                              const std::string& strArg);
    // Keeps a string literal from turning into the bool overload.
    static Result CustomEvent(const std::string& customEventName, const std::string& strArgName,
                              const char* strArg);

    // --- The catalogue: every event the game sends (the contract with whoever reads them) ---

    struct Event {
        static constexpr const char* MENU_ONE_GAME = "MenuControl_ClickOneGame";
        static constexpr const char* MENU_ONLINE_GAME = "MenuControl_ClickOnlineGame";
        static constexpr const char* MENU_TUTORIAL = "MenuControl_ClickTutorial";
        static constexpr const char* MENU_LOG = "MenuControl_ClickLog";
        static constexpr const char* MENU_EXPLAIN = "MenuControl_ClickExplain";
        static constexpr const char* MENU_RULE_CONFIG = "MenuControl_ClickRuleConfig";
        static constexpr const char* MENU_CONFIG = "MenuControl_ClickConfig";
        static constexpr const char* CONFIG_SE = "ConfigControl_ClickChangeSE";
        static constexpr const char* CONFIG_BGM = "ConfigControl_ClickChangeBGM";
        static constexpr const char* CONFIG_NAME = "ConfigControl_ClickChangeName";
        static constexpr const char* CONFIG_SHOW_WIN_CARD = "ConfigControl_ClickChangeShowWinCard";
        static constexpr const char* CONFIG_GAME_SPEED = "ConfigControl_ClickChangeGameSpeed";
        static constexpr const char* CONFIG_NAME_BUTTON = "ConfigControl_ClickChangeNameButton";
        static constexpr const char* RULE_DEFAULT = "RuleConfigControl_ClickDefault";
        static constexpr const char* RULE_LEAST_DECLARE = "RuleConfigControl_ClickLeastDeclare";
        static constexpr const char* RULE_YOROMEKI = "RuleConfigControl_ClickYoromeki";
        static constexpr const char* RULE_REQUIRE_JOKER = "RuleConfigControl_ClickRequireJoker";
        static constexpr const char* RULE_USE_JOKER = "RuleConfigControl_ClickUseJoker";
        static constexpr const char* RULE_USE_SAME_2 = "RuleConfigControl_ClickUseSame2";
        static constexpr const char* RULE_DECLARE_ALL_PASS =
            "RuleConfigControl_ClickDeclareAllPass";
        static constexpr const char* RULE_CHANGE_STRENGTH =
            "[RuleConfigControl] ClickChangeStrength";
        static constexpr const char* TUTORIAL_START = "TutorialControl_ClickTutorial";
        static constexpr const char* TRICK_MENU = "GC_Trick_ClickMenu";
        static constexpr const char* END_GAME = "GC_EndGame_SetResultSceneParameter";
        static constexpr const char* RESULT_ONLINE = "ResultControl_OnlineResult";
        static constexpr const char* RESULT_CLICK = "ResultControl_Click";
        static constexpr const char* RESULT_SHARE = "ResultControl_Share";
        static constexpr const char* IN_APP_REVIEW = "InAppReview";
        static constexpr const char* MATCHING_JOIN = "MatchingControl_ClickJoin";
        static constexpr const char* MATCHING_FIND = "MatchingControl_ClickFind";
        static constexpr const char* MATCHING_CREATE = "MatchingControl_ClickCreate";
        static constexpr const char* ONLINE_START_START = "OnlineStartControl_ClickStart";
        static constexpr const char* ONLINE_START_RETURN = "OnlineStartControl_ClickReturn";
        static constexpr const char* ONLINE_END_DISCONNECT = "OnlineEndControl_IsDisconnect";
        static constexpr const char* ONLINE_END_NETWORK = "OnlineEndControl_EndNetwork";
        static constexpr const char* ONLINE_DISCONNECT = "Online_Disconnect";
        static constexpr const char* CREATE_SAVE_DATA = "CreateSaveData";
        static constexpr const char* UPDATE_SAVE_DATA = "UpdateSaveData";
        static constexpr const char* GO_TO_WEB_SITE = "GoToWebSite";
    };

    enum class E_PARAM_TYPE : int32_t { BOOL = 0, INT = 1, FLOAT = 2, STRING = 3, NUM = 4 };
    struct Param {
        std::string key;
        E_PARAM_TYPE type = E_PARAM_TYPE::NUM;
    };
    struct CatalogueEntry {
        std::string name;  // empty for the disconnect report, whose name is configuration
        std::vector<Param> params;
    };
    // Every event with its parameters in the order they are sent.
    static const std::vector<CatalogueEntry>& Catalogue();
    // The entry of an event name; none for a name outside the catalogue.
    static const CatalogueEntry* FindInCatalogue(const std::string& name);

    // The values of the end-of-match event, from the result record.
    struct EndGameResult {
        bool bNapoleonForceWin = false;
        bool bIWon = false;
        bool bNapoleonIsAdjutant = false;
        bool bIAmNapoleon = false;
        bool bIAmAdjutant = false;
        bool bIBelongAlliedForce = false;
        int32_t nDeclareNumber = 0;
        int32_t nNapoleonForcePoints = 0;
        int32_t nAlliedForcePoints = 0;
    };

    // The events that carry parameters, each with its keys as the catalogue fixes them.
    static Result SendConfigChangeNameButton(bool bIsChange);
    static Result SendTutorialClick(const std::string& strMode);
    static Result SendEndGame(const EndGameResult& result);
    // The values of the record the match leaves for the result screen.
    static EndGameResult MakeEndGameResult(const ResultData& r);
    static Result SendEndGame(const ResultData& r) { return SendEndGame(MakeEndGameResult(r)); }
    static Result SendOnlineResult(bool bIsDisconnect);
    static Result SendOnlineEndIsDisconnect(const std::string& strReason);
    static Result SendOnlineEndEndNetwork(const std::string& strReason);
    // strReason: "HOST_NOT_NETWORK", "CLIENT_NOT_NETWORK", "HOST_PAUSE_AND_DIE",
    // "CLIENT_PAUSE_AND_DIE", "END_ONLY_ONE" or "CLIENT_DISCONNECT".
    static Result SendOnlineDisconnect(const std::string& strReason);
    // Under the configured name; nothing is sent while no name is configured.
    static Result SendDisconnectReport(const std::string& strReason);
    static Result SendCreateSaveData(int32_t nVersion);
    static Result SendUpdateSaveData(int32_t nOldVersion, int32_t nNewVersion);
    static Result SendGoToWebSite(const std::string& strURL);
};

std::string NameOf(AnalyticsUtility::E_RESULT value);
std::string NameOf(AnalyticsUtility::E_PARAM_TYPE value);
