#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

// The scenes around the table, each a builder registered under its scene name, and the paths
// of the buttons that autoplay and tests tap (from the scene's top-level "Canvas").
class Screens {
public:
    // Registers "Initialize", "Title", "Menu", "Config", "RuleConfig", "Result", "Log" and
    // "Explain". The boot scene "Initialize" also holds the resident fade overlay.
    static void RegisterAll(platform::Engine& engine);

    static void BuildInitialize(platform::Node& root);
    static void BuildTitle(platform::Node& root);
    static void BuildMenu(platform::Node& root);
    static void BuildConfig(platform::Node& root);
    static void BuildRuleConfig(platform::Node& root);
    static void BuildResult(platform::Node& root);
    static void BuildLog(platform::Node& root);
    static void BuildExplain(platform::Node& root);

    // Registers the online scenes "Matching" (the lobby, which opens the connection),
    // "OnlineStart" (the waiting room) and "OnlineEnd" (the routing after a room).
    static void RegisterOnline(platform::Engine& engine);
    static void BuildMatching(platform::Node& root);
    static void BuildOnlineStart(platform::Node& root);
    static void BuildOnlineEnd(platform::Node& root);

    // Title: the full-screen button that leads to the menu.
    static constexpr const char* PATH_TITLE_SCREEN = "Canvas/ScreenButton";
    // Menu: main panel and other panel.
    static constexpr const char* PATH_MENU_ONE_GAME = "Canvas/UI_TopMenu/SafeArea/Panel/OneGame";
    static constexpr const char* PATH_MENU_ONLINE_GAME =
        "Canvas/UI_TopMenu/SafeArea/Panel/OnlineGame";
    static constexpr const char* PATH_MENU_TUTORIAL = "Canvas/UI_TopMenu/SafeArea/Panel/Tutorial";
    static constexpr const char* PATH_MENU_LOG = "Canvas/UI_TopMenu/SafeArea/Panel/Log";
    static constexpr const char* PATH_MENU_OTHER = "Canvas/UI_TopMenu/SafeArea/Panel/Other";
    static constexpr const char* PATH_MENU_EXPLAIN =
        "Canvas/UI_TopMenu/SafeArea/PanelOther/Explain";
    static constexpr const char* PATH_MENU_RULE_CONFIG =
        "Canvas/UI_TopMenu/SafeArea/PanelOther/RuleConfig";
    static constexpr const char* PATH_MENU_CONFIG = "Canvas/UI_TopMenu/SafeArea/PanelOther/Config";
    static constexpr const char* PATH_MENU_BACK = "Canvas/UI_TopMenu/SafeArea/Button";
    // Result: back to the menu, and share.
    static constexpr const char* PATH_RESULT_MENU = "Canvas/UI_Result/SafeArea/Panel/Button";
    static constexpr const char* PATH_RESULT_SHARE = "Canvas/UI_Result/SafeArea/Panel/ShareButton";
    // Lobby ("Matching"): the top page's buttons, the find and create pages' inputs and
    // buttons, the room buttons (PATH_MATCHING_ROOM + 0..4), the back button and the lobby's
    // own message box.
    static constexpr const char* PATH_MATCHING_FIND =
        "Canvas/UI_MatchingSelect/SafeArea/TopMenu/Find";
    static constexpr const char* PATH_MATCHING_JOIN =
        "Canvas/UI_MatchingSelect/SafeArea/TopMenu/Join";
    static constexpr const char* PATH_MATCHING_CREATE =
        "Canvas/UI_MatchingSelect/SafeArea/TopMenu/Create";
    static constexpr const char* PATH_MATCHING_HELP =
        "Canvas/UI_MatchingSelect/SafeArea/TopMenu/Help";
    static constexpr const char* PATH_MATCHING_FIND_INPUT =
        "Canvas/UI_MatchingSelect/SafeArea/Find/InputField";
    static constexpr const char* PATH_MATCHING_FIND_BUTTON =
        "Canvas/UI_MatchingSelect/SafeArea/Find/Button";
    static constexpr const char* PATH_MATCHING_CREATE_INPUT =
        "Canvas/UI_MatchingSelect/SafeArea/Create/InputField";
    static constexpr const char* PATH_MATCHING_CREATE_BUTTON =
        "Canvas/UI_MatchingSelect/SafeArea/Create/Button";
    static constexpr const char* PATH_MATCHING_ROOM =
        "Canvas/UI_MatchingSelect/SafeArea/Join/Buttons/Room";
    static constexpr const char* PATH_MATCHING_JOIN_NONE =
        "Canvas/UI_MatchingSelect/SafeArea/Join/None";
    static constexpr const char* PATH_MATCHING_RETURN =
        "Canvas/UI_MatchingSelect/SafeArea/ReturnButton";
    static constexpr const char* PATH_MATCHING_DIALOG = "Canvas/UI_OK_Button";
    static constexpr const char* PATH_MATCHING_DIALOG_OK =
        "Canvas/UI_OK_Button/SafeArea/Panel/Panel/Yes";
    // Waiting room ("OnlineStart"): start and back.
    static constexpr const char* PATH_ONLINE_START_START =
        "Canvas/UI_MatchPlayers/SafeArea/Players/Start";
    static constexpr const char* PATH_ONLINE_START_RETURN =
        "Canvas/UI_MatchPlayers/SafeArea/ReturnButton";
    // The connection manager's message box and chat window (kept across scenes).
    static constexpr const char* PATH_ONLINE_DIALOG_OK =
        "NetworkManager/UI_OK_Button/SafeArea/Panel/Panel/Yes";
    static constexpr const char* PATH_ONLINE_DIALOG_TEXT =
        "NetworkManager/UI_OK_Button/SafeArea/Panel/Text";
    static constexpr const char* PATH_CHAT_OPEN = "NetworkManager/UI_ChatWindow/SafeArea/Open";
    static constexpr const char* PATH_CHAT_INPUT =
        "NetworkManager/UI_ChatWindow/SafeArea/Panel/InputField";
    static constexpr const char* PATH_CHAT_SEND =
        "NetworkManager/UI_ChatWindow/SafeArea/Panel/Send";
    // The return buttons of the other screens.
    static constexpr const char* PATH_RETURN = "Canvas/Return";
};
