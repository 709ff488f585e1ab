/*
 * Builds the information menu, fills its labels and closes it after a countdown. Build creates the
 * tree and Bind finds the labels and buttons in it by path, so a renamed node must be changed in
 * both. The close button and the Escape key both go through CloseMe, which only starts the
 * counter; Update counts it down, hides the node and reports through OnDeactiveMenu. Closing also
 * removes the listeners of the leave button, so whoever opens the menu must add them again each
 * time.
 */
#include "table/UI_Menu.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "table/WidgetKit.h"

namespace {

constexpr const char* kInner = "SafeArea/Panel/Panel";
constexpr float kWidth = 500.0f;
constexpr float kRuleFont = 19.0f;
constexpr float kRuleWidth = kWidth - 40.0f;

platform::Node& AddSection(platform::Node& parent, const char* name, const char* title, float top,
                           float height) {
    // top is measured from the parent's upper edge, so it is negative. The callers keep 10 between
    // sections: the first ends at -56 - 130 = -186 and the second starts at -196.
    platform::Node& section =
        WidgetKit::AddImage(parent, name, {{0.5f, 1.0f}, {kWidth - 20.0f, height}, {0.0f, top}},
                            {1.0f, 1.0f, 1.0f, 0.9f})
            .node();
    WidgetKit::AddText(section, "Title", {{0.0f, 1.0f}, {200.0f, 26.0f}, {10.0f, -4.0f}}, title,
                       18.0f, WidgetKit::PANEL_FRAME, platform::TextAlign::Left);
    return section;
}

}  // namespace

void UI_Menu::Build(platform::Node& node) {
    platform::Node& safe = WidgetKit::MakeWidgetRoot(node);
    // Covers the table: nothing beneath takes a tap while the menu is open.
    platform::Node& panel =
        WidgetKit::AddImage(safe, "Panel", {}, {0.0f, 0.0f, 0.0f, 0.55f}, true).node();
    panel.rect().Stretch();
    platform::Node& inner =
        WidgetKit::AddImage(panel, "Panel", {{0.5f, 0.5f}, {kWidth, 820.0f}, {}}, WidgetKit::PANEL,
                            true)
            .node();
    WidgetKit::AddText(inner, "Title", {{0.5f, 1.0f}, {kWidth, 44.0f}, {0.0f, -8.0f}}, "メニュー",
                       28.0f);

    platform::Node& napoleon = AddSection(inner, "NapoleonInfo", "ナポレオン", -56.0f, 130.0f);
    WidgetKit::AddText(napoleon, "Text", {{0.0f, 1.0f}, {kWidth - 40.0f, 96.0f}, {10.0f, -30.0f}},
                       "", 20.0f, WidgetKit::INK, platform::TextAlign::Left,
                       platform::TextVAlign::Top);

    platform::Node& players = AddSection(inner, "PlayersInfo", "プレイヤー", -196.0f, 170.0f);
    WidgetKit::AddText(players, "Text", {{0.0f, 1.0f}, {300.0f, 136.0f}, {10.0f, -30.0f}}, "",
                       20.0f, WidgetKit::INK, platform::TextAlign::Left, platform::TextVAlign::Top);
    WidgetKit::AddText(players, "Text2", {{0.0f, 1.0f}, {150.0f, 136.0f}, {316.0f, -30.0f}}, "",
                       20.0f, WidgetKit::INK, platform::TextAlign::Left, platform::TextVAlign::Top);

    platform::Node& rules = AddSection(inner, "RuleInfo", "ルール", -376.0f, 330.0f);
    platform::Node& scroll = WidgetKit::AddNode(
        rules, "Scroll", {{0.5f, 1.0f}, {kWidth - 30.0f, 292.0f}, {0.0f, -32.0f}});
    auto& view = scroll.AddComponent<platform::ScrollView>();
    platform::Text& ruleText = WidgetKit::AddText(
        scroll, "Text", {{0.0f, 1.0f}, {kRuleWidth, 292.0f}, {5.0f, 0.0f}, {0.0f, 1.0f}}, "",
        kRuleFont, WidgetKit::INK, platform::TextAlign::Left, platform::TextVAlign::Top);
    // The label itself is what scrolls. It starts as tall as the view, 292, and FitRuleText makes
    // it taller when the text needs it.
    view.content = &ruleText.node();

    WidgetKit::AddButton(inner, "Menu", {{0.5f, 0.0f}, {220.0f, 56.0f}, {-115.0f, 16.0f}},
                         "メニューに戻る", 22.0f, WidgetKit::BUTTON_WARN);
    WidgetKit::AddButton(inner, "Close", {{0.5f, 0.0f}, {220.0f, 56.0f}, {115.0f, 16.0f}}, "閉じる",
                         22.0f, WidgetKit::BUTTON, SoundIDs::E_SE2D::CANCEL);
    node.AddComponent<UI_Menu>().Bind();
}

void UI_Menu::Bind() {
    // Build and Awake both come here; this test keeps the second call from adding the close
    // listener again.
    if (m_pNapoleonInfo != nullptr) {
        return;
    }
    platform::Node* inner = node().Find(kInner);
    if (inner == nullptr) {
        return;
    }
    m_pMenuButton = WidgetKit::Get<platform::Button>(*inner, "Menu");
    m_pNapoleonInfo = WidgetKit::Get<platform::Text>(*inner, "NapoleonInfo/Text");
    m_pPlayersInfo = WidgetKit::Get<platform::Text>(*inner, "PlayersInfo/Text");
    m_pPlayersInfo2 = WidgetKit::Get<platform::Text>(*inner, "PlayersInfo/Text2");
    m_pRuleInfo = WidgetKit::Get<platform::Text>(*inner, "RuleInfo/Scroll/Text");
    WidgetKit::BindClick(*inner, "Close", [this] { CloseMe(); });
}

platform::Event0& UI_Menu::GetClickMenu() {
    // Without the button the caller still gets an event to add listeners to, and needs no null
    // check.
    return m_pMenuButton != nullptr ? m_pMenuButton->onClick : m_emptyEvent;
}

void UI_Menu::SetMenuButton(bool bActive) {
    if (m_pMenuButton != nullptr) {
        m_pMenuButton->node().SetActive(bActive);
    }
}

void UI_Menu::SetNapoleonInfo(const std::string& strText) {
    if (m_pNapoleonInfo != nullptr) {
        m_pNapoleonInfo->SetText(strText);
    }
}

void UI_Menu::SetPlayersInfo(const std::string& strText) {
    if (m_pPlayersInfo != nullptr) {
        m_pPlayersInfo->SetText(strText);
    }
}

void UI_Menu::SetPlayersInfo2(const std::string& strText) {
    if (m_pPlayersInfo2 != nullptr) {
        m_pPlayersInfo2->SetText(strText);
    }
}

void UI_Menu::SetRuleInfo(const std::string& strText) {
    if (m_pRuleInfo != nullptr) {
        // The label has no tab stops: an indent becomes an ideographic space.
        std::string shown;
        // Going byte by byte leaves Japanese text intact: in UTF-8 the tab's value never occurs
        // inside a longer character.
        for (const char c : strText) {
            shown += c == '\t' ? std::string("\u3000") : std::string(1, c);
        }
        m_pRuleInfo->SetText(shown);
        // Must follow SetText, since the height is worked out from the text the label now holds.
        FitRuleText();
    }
}

void UI_Menu::FitRuleText() {
    // The scrolled label is as tall as its lines (a generous estimate: a line per break and
    // per row of characters that would not fit the width).
    const std::string& text = m_pRuleInfo->text();
    int lines = 1;
    int column = 0;
    // Each character is taken to be as wide as the font size: 460 / 19 gives 24 per line.
    const int perLine = static_cast<int>(kRuleWidth / kRuleFont);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++lines;
            column = 0;
        } else if ((c & 0xC0) != 0x80) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so a
            // three-byte kana counts once. The 25th character opens a new line and is the first on
            // it.
            if (++column > perLine) {
                ++lines;
                column = 1;
            }
        }
    }
    platform::RectTransform& rt = m_pRuleInfo->node().rect();
    // A line takes 19 * 1.3 = 24.7, plus 10 for the whole text. Eleven lines need 281.7 and stay
    // at the view's 292; twelve need 306.4, and the text can scroll.
    rt.sizeDelta.y = std::max(292.0f, static_cast<float>(lines) * kRuleFont * 1.3f + 10.0f);
    // Back to the top, so that a new text is shown from its first line.
    rt.anchoredPosition.y = 0.0f;
}

void UI_Menu::CloseMe() {
    // A second request must not restart the countdown, or repeated taps would put off the closing.
    if (m_nReserveClose != INVALID_RESERVE) {
        return;
    }
    m_nReserveClose = RESERVE_CLOSE_FRAMES;
}

void UI_Menu::OnEnable() {
    // Remembered for Update, which ignores Escape during this frame.
    m_nOpenedFrame = platform::Time::frameCount();
}

void UI_Menu::Update() {
    // The key that opened the menu in this frame must not close it again.
    if (m_nReserveClose == INVALID_RESERVE && platform::Time::frameCount() != m_nOpenedFrame &&
        platform::Input::KeyDown(platform::Key::Escape)) {
        CloseMe();
    }
    // Negative means that no close is pending.
    if (m_nReserveClose < 0) {
        return;
    }
    // Five calls take the counter from 5 to 0 and the sixth goes on to hide the menu. A close
    // asked for by Escape above already uses its first step in this same call.
    if (m_nReserveClose > 0) {
        --m_nReserveClose;
        return;
    }
    // Cleared before the node is hidden and the callback runs, so a menu reopened from the
    // callback has no close pending.
    m_nReserveClose = INVALID_RESERVE;
    GetClickMenu().RemoveAllListeners();
    node().SetActive(false);
    if (OnDeactiveMenu) {
        OnDeactiveMenu();
    }
}
