/*
 * Ties the names of the offline scenes to the static builders that fill their root nodes; the
 * names must match the strings used to load scenes, such as "Menu" in RuleConfigControl.
 */
#include "screens/Screens.h"

void Screens::RegisterAll(platform::Engine& engine) {
    engine.RegisterScene("Initialize", &Screens::BuildInitialize);
    engine.RegisterScene("Title", &Screens::BuildTitle);
    engine.RegisterScene("Menu", &Screens::BuildMenu);
    engine.RegisterScene("Config", &Screens::BuildConfig);
    engine.RegisterScene("RuleConfig", &Screens::BuildRuleConfig);
    engine.RegisterScene("Result", &Screens::BuildResult);
    engine.RegisterScene("Log", &Screens::BuildLog);
    engine.RegisterScene("Explain", &Screens::BuildExplain);
}
