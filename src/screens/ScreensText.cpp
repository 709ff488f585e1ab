// The builders of the statistics and rules explanation scenes.
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/ExplainControl.h"
#include "screens/LogControl.h"
#include "screens/ScreenLayout.h"
#include "screens/Screens.h"
#include "services/GoToWebSite.h"
#include "services/ServiceSettings.h"

using platform::Node;
using E_SE = SoundIDs::E_SE2D;

// Builds the page with its scroll text still unfilled and hands the text component to the control
// through m_Text. The return button sits on the canvas, outside the safe area node.
void Screens::BuildLog(Node& root) {
    Node& canvas = ScreenLayout::Canvas(root);
    LogControl& control = canvas.AddComponent<LogControl>();
    LogControl* c = &control;
    Node& area = ScreenLayout::SafeArea(canvas);
    ScreenLayout::AddHeader(area, "戦績");
    control.m_Text = &ScreenLayout::AddScrollText(area, "Scroll", {500, 740}, {0, 12}, 22);
    ScreenLayout::AddButton(canvas, "Return", "戻る", {240, 72}, {0, -400}, E_SE::CANCEL,
                            [c] { c->ClickReturn(); });
}

void Screens::BuildExplain(Node& root) {
    Node& canvas = ScreenLayout::Canvas(root);
    ExplainControl& control = canvas.AddComponent<ExplainControl>();
    ExplainControl* c = &control;
    Node& area = ScreenLayout::SafeArea(canvas);
    ScreenLayout::AddHeader(area, "ルール説明");
    control.m_TextExplain = &ScreenLayout::AddScrollText(area, "Scroll", {500, 740}, {0, 12}, 22);
    // Without an address the details button would lead nowhere: the build shows only the way
    // back, in the middle.
    const std::string& url = ServiceSettings::Current().m_strExplainURL;
    // With both buttons, centres at -120 and 120 and widths of 200 leave a gap of 40 in the
    // middle.
    const float returnX = url.empty() ? 0.0f : -120.0f;
    ScreenLayout::AddButton(canvas, "Return", "戻る", {200, 72}, {returnX, -400}, E_SE::CANCEL,
                            [c] { c->ClickReturn(); });
    if (url.empty()) {
        // Leaves before the details button is made, so anything that both variants need has to be
        // built above this point.
        return;
    }
    // The button is made without a click handler; the address goes to the GoToWebSite component
    // added to the same node.
    platform::Button& details = ScreenLayout::AddButton(canvas, "Details", "詳細", {200, 72},
                                                        {120, -400}, E_SE::DECIDE, nullptr);
    details.node().AddComponent<GoToWebSite>().URL = url;
}
