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
    // The return buttons of the other screens.
    static constexpr const char* PATH_RETURN = "Canvas/Return";
};
