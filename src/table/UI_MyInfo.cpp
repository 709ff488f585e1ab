/*
 * Builds and drives the user's own panel: name, declaration, time gauge, won cards, and the menu
 * and hint buttons. Build lays out the nodes and Bind finds them again by path; the other methods
 * skip a widget that was not found. How the name and the declaration are fitted depends on the
 * canvas scale, so their full strings are kept, and Update has FitName fit both again when the
 * scale differs from the one last used. The panel's vertical place follows m_nCardLine, but only
 * when ForceSelectPosition or ForceViewPosition is called.
 */
#include "table/UI_MyInfo.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "table/UI_SmallCard.h"
#include "table/WidgetKit.h"

namespace {

constexpr float kPanelWidth = 536.0f;
constexpr float kPanelHeight = 84.0f;
constexpr float kNameFontSize = 22.0f;
constexpr float kDeclareFontSize = 20.0f;
constexpr float kDeclareWidth = 124.0f;
constexpr float kCardWidth = 24.0f;
constexpr float kCardHeight = 34.0f;
constexpr float kCardSpan = 25.0f;
constexpr float kGroupGap = 8.0f;
constexpr int32_t kGroup = 5;
// Three gaps separate four groups of cards.
constexpr float kRowWidth = UI_InfoBase::MAX_POINT_CARDS * kCardSpan + 3 * kGroupGap;

// Centre of card i, measured from the middle of the row. The integer division adds one gap for
// each full group before the card: cards 3 and 4 are 25 apart, cards 4 and 5 are 33 apart.
float CardX(int32_t i) {
    return -kRowWidth / 2.0f + kCardWidth / 2.0f + kCardSpan * static_cast<float>(i) +
           kGroupGap * static_cast<float>(i / kGroup);
}

}  // namespace

void UI_MyInfo::Build(platform::Node& node) {
    platform::Node& safe = WidgetKit::MakeWidgetRoot(node);
    // Starts at the height for two lines of hand cards; the Force methods later place it by
    // m_nCardLine.
    platform::Image& panelImage =
        WidgetKit::AddImage(safe, "Panel",
                            {{0.5f, 0.0f},
                             {kPanelWidth, kPanelHeight},
                             {0.0f, static_cast<float>(2 * CARD_HEIGHT + GAP_HEIGHT)}},
                            DEFAULT_COLOR);
    platform::Node& panel = panelImage.node();
    WidgetKit::AddText(panel, "Name", {{0.0f, 1.0f}, {240.0f, 30.0f}, {8.0f, -4.0f}}, "",
                       kNameFontSize, WidgetKit::INK, platform::TextAlign::Left);
    // The top row: name, declaration, then the hint and menu buttons at the right edge (the
    // declaration is made smaller where it would reach the hint button).
    WidgetKit::AddText(panel, "Declare", {{0.0f, 1.0f}, {kDeclareWidth, 30.0f}, {252.0f, -4.0f}},
                       "", kDeclareFontSize, WidgetKit::INK, platform::TextAlign::Left);
    WidgetKit::AddGauge(panel, "Time", {{0.5f, 1.0f}, {kPanelWidth - 16.0f, 5.0f}, {0.0f, -38.0f}});
    // Only the trick phase opens the menu, and only on the user's turn: until it shows the
    // button, a tap on it would do nothing.
    WidgetKit::AddButton(panel, "Button", {{1.0f, 1.0f}, {84.0f, 32.0f}, {-4.0f, -4.0f}},
                         "メニュー", 18.0f)
        .node()
        .SetActive(false);
    // Shown by the phases on the user's turn (never in the tutorial).
    WidgetKit::AddButton(panel, "HintButton", {{1.0f, 1.0f}, {64.0f, 32.0f}, {-92.0f, -4.0f}},
                         "ヒント", 18.0f, WidgetKit::BUTTON, SoundIDs::E_SE2D::SELECT)
        .node()
        .SetActive(false);
    // Has no picture: it marks the point at the panel's centre that GetScreenPosition reports.
    WidgetKit::AddNode(panel, "GetPos", {{0.5f, 0.5f}, {10.0f, 10.0f}, {0.0f, 0.0f}});

    platform::Node& cards =
        WidgetKit::AddNode(panel, "Panel", {{0.5f, 0.0f}, {kRowWidth, kCardHeight}, {0.0f, 4.0f}});
    for (int32_t i = 0; i < MAX_POINT_CARDS; ++i) {
        platform::Node& card = cards.AddChild("Card" + std::to_string(i));
        UI_SmallCard::Build(card);
        WidgetKit::PlaceNode(card, {{0.5f, 0.5f}, {kCardWidth, kCardHeight}, {CardX(i), 0.0f}});
        // Hidden until SetCards has a card for the slot.
        card.SetActive(false);
    }
    for (int32_t k = 0; k < LINE_NUM; ++k) {
        const float x = (CardX(kGroup * (k + 1) - 1) + CardX(kGroup * (k + 1))) / 2.0f;
        WidgetKit::AddImage(cards, "line" + std::to_string(k),
                            {{0.5f, 0.5f}, {2.0f, kCardHeight}, {x, 0.0f}}, WidgetKit::INK)
            .node()
            .SetActive(false);
    }
    node.AddComponent<UI_MyInfo>().Bind();
}

void UI_MyInfo::Bind() {
    // The panel pointer marks the bind as done. If the panel is not found it stays null, and a
    // later call tries again.
    if (m_pPanel != nullptr) {
        return;
    }
    m_pPanel = node().Find("SafeArea/Panel");
    if (m_pPanel == nullptr) {
        return;
    }
    m_pPanelImage = m_pPanel->GetComponent<platform::Image>();
    m_pName = WidgetKit::Get<platform::Text>(*m_pPanel, "Name");
    m_pDeclare = WidgetKit::Get<platform::Text>(*m_pPanel, "Declare");
    m_pTime = WidgetKit::Get<platform::Image>(*m_pPanel, "Time");
    m_pButton = WidgetKit::Get<platform::Button>(*m_pPanel, "Button");
    m_pHintButton = WidgetKit::Get<platform::Button>(*m_pPanel, "HintButton");
    m_pGetPos = m_pPanel->Find("GetPos");
    for (int32_t i = 0; i < MAX_POINT_CARDS; ++i) {
        const std::string path = "Panel/Card" + std::to_string(i);
        m_pCards[static_cast<std::size_t>(i)] =
            WidgetKit::Get<UI_SmallCard>(*m_pPanel, path.c_str());
    }
    for (int32_t k = 0; k < LINE_NUM; ++k) {
        m_pLines[static_cast<std::size_t>(k)] = m_pPanel->Find("Panel/line" + std::to_string(k));
    }
}

// Switches only the name and the declaration; the gauge, the cards and the buttons keep their
// state.
void UI_MyInfo::SetActive(bool bActive) {
    if (m_pName != nullptr) {
        m_pName->node().SetActive(bActive);
    }
    if (m_pDeclare != nullptr) {
        m_pDeclare->node().SetActive(bActive);
    }
}

void UI_MyInfo::SetName(bool bActive, const std::string& strName) {
    if (m_pName != nullptr) {
        m_pName->node().SetActive(bActive);
        // The full name is kept, so that a later fit starts from it and not from what the label
        // shows.
        m_strName = strName;
        FitName();
    }
}

// Fits both labels together because they share one remembered scale: once it is stored, Update
// would no longer notice a label left at the old one.
void UI_MyInfo::FitName() {
    if (m_pName != nullptr) {
        WidgetKit::SetFittedText(*m_pName, m_strName, kNameFontSize);
    }
    if (m_pDeclare != nullptr) {
        WidgetKit::SetFittedText(*m_pDeclare, m_strDeclare, kDeclareFontSize);
    }
    m_fNameScale = platform::Screen::CanvasScale();
}

// The exact opposite of the test in Update. Change both together, or an Update that is still
// needed could be skipped.
bool UI_MyInfo::IdleThisFrame() const {
    // The scale changes with the screen, not with the clock: skipped frames change nothing.
    return (m_strName.empty() && m_strDeclare.empty()) ||
           platform::Screen::CanvasScale() == m_fNameScale;
}

void UI_MyInfo::Update() {
    // Comparing floats for equality works here, as m_fNameScale is a stored result of the same
    // function.
    if ((!m_strName.empty() || !m_strDeclare.empty()) &&
        platform::Screen::CanvasScale() != m_fNameScale) {
        FitName();
    }
}

void UI_MyInfo::SetDeclare(bool bActive, const std::string& strText) {
    if (m_pDeclare != nullptr) {
        m_pDeclare->node().SetActive(bActive);
        m_strDeclare = strText;
        // Leaves m_fNameScale alone: the name has not been fitted here, so Update must still see a
        // change of scale.
        WidgetKit::SetFittedText(*m_pDeclare, m_strDeclare, kDeclareFontSize);
    }
}

void UI_MyInfo::SetCards(const std::vector<int32_t>& list) {
    const auto count = static_cast<int32_t>(list.size());
    for (int32_t i = 0; i < MAX_POINT_CARDS; ++i) {
        UI_SmallCard* card = m_pCards[static_cast<std::size_t>(i)];
        if (card == nullptr) {
            continue;
        }
        // With 3 cards, slots 0 to 2 are shown and the others hidden. Entries beyond
        // MAX_POINT_CARDS are ignored.
        if (i < count) {
            card->node().SetActive(true);
            card->SetCard(list[static_cast<std::size_t>(i)]);
        } else {
            card->node().SetActive(false);
        }
    }
    // The separators only ever appear: a seat never loses the cards it has won.
    for (int32_t k = 0; k < LINE_NUM; ++k) {
        if (platform::Node* line = m_pLines[static_cast<std::size_t>(k)];
            line != nullptr && count >= kGroup * (k + 1)) {
            line->SetActive(true);
        }
    }
}

void UI_MyInfo::SetBaseColor(platform::Color color) {
    if (m_pPanelImage != nullptr) {
        m_pPanelImage->color = color;
    }
    // The labels get the colour as well, so that their backdrop matches the panel they lie on.
    for (platform::Text* label : {m_pName, m_pDeclare}) {
        if (label != nullptr) {
            WidgetKit::SetBackdrop(*label, color);
        }
    }
}

void UI_MyInfo::SetTimeRate(float fRate) {
    if (m_pTime != nullptr) {
        // Rates outside the range are cut off: 1.2 shows a full gauge, -0.1 an empty one.
        m_pTime->fill.amount = std::clamp(fRate, 0.0f, 1.0f);
    }
}

platform::Vector2 UI_MyInfo::GetScreenPosition() const {
    // Falls back from the marker to the panel and then to this node, so the caller gets a position
    // even when Bind found nothing.
    if (m_pGetPos != nullptr) {
        return m_pGetPos->rect().ScreenCenter();
    }
    return m_pPanel != nullptr ? m_pPanel->rect().ScreenCenter() : rect().ScreenCenter();
}

platform::Vector2 UI_MyInfo::GetScreenPositionCards(int index) const {
    // A wrong index is logged and answered with the panel's own position, so the caller still has
    // a usable point. Whether the card is shown at present is not checked.
    if (index < 0 || index >= MAX_POINT_CARDS) {
        platform::Log::Error(std::to_string(index) + "は範囲外");
        return GetScreenPosition();
    }
    const UI_SmallCard* card = m_pCards[static_cast<std::size_t>(index)];
    return card != nullptr ? card->rect().ScreenCenter() : GetScreenPosition();
}

void UI_MyInfo::ForceSelectPosition() {
    if (m_pPanel != nullptr) {
        // Only y changes. CARD_HEIGHT is the line height here, VIEW_CARD_HEIGHT in
        // ForceViewPosition; both add the same gap.
        m_pPanel->rect().anchoredPosition.y =
            static_cast<float>(m_nCardLine * CARD_HEIGHT + GAP_HEIGHT);
    }
}

void UI_MyInfo::ForceViewPosition() {
    if (m_pPanel != nullptr) {
        m_pPanel->rect().anchoredPosition.y =
            static_cast<float>(m_nCardLine * VIEW_CARD_HEIGHT + GAP_HEIGHT);
    }
}

platform::Event0& UI_MyInfo::GetClickMenu() {
    // Menu and hint each have a fallback event of their own, so listeners added while a button is
    // missing do not mix.
    return m_pButton != nullptr ? m_pButton->onClick : m_emptyEvent;
}

void UI_MyInfo::SetButtonValid(bool bValid) {
    if (m_pButton != nullptr) {
        m_pButton->node().SetActive(bValid);
    }
}

platform::Event0& UI_MyInfo::GetClickHint() {
    return m_pHintButton != nullptr ? m_pHintButton->onClick : m_emptyHintEvent;
}

void UI_MyInfo::SetHintValid(bool bValid) {
    if (m_pHintButton != nullptr) {
        m_pHintButton->node().SetActive(bValid);
    }
}

bool UI_MyInfo::IsHintValid() const {
    // Asks for the whole hierarchy: a button switched on under a hidden panel does not count as
    // valid.
    return m_pHintButton != nullptr && m_pHintButton->node().activeInHierarchy();
}
