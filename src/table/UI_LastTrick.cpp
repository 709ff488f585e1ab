/*
 * Shows a trick as small cards with names, a coloured frame on the winning card and a result line.
 * Build lays out the nodes and Bind then finds them again by name, so the names in both must
 * agree. SetTrick fills the view from seats ordered by display position, the same index that picks
 * the card, the name and the entry in kCardPositions.
 */
#include "table/UI_LastTrick.h"

#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "table/UI_Card.h"
#include "table/WidgetKit.h"

namespace {

// Over the trick area (centred 40 below the canvas centre), the slots drawn smaller and
// spread the way the trick area's watching layout spreads them.
constexpr platform::Vector2 kPanelSize{520.0f, 400.0f};
constexpr platform::Vector2 kPanelPosition{0.0f, -40.0f};
constexpr platform::Vector2 kCardSize{80.0f, 112.0f};
// Larger than the card by 6 on each side, which leaves a border around it.
constexpr platform::Vector2 kFrameSize{92.0f, 124.0f};
// With cards 112 high and labels 24 high, this leaves 2 between them: 70 - 56 - 12.
constexpr float kNameGap = 70.0f;  // card centre to its name's centre
// Offsets from the panel's centre, running clockwise: bottom, left, upper left, upper right,
// right.
constexpr std::array<platform::Vector2, UI_LastTrick::SEAT_NUM> kCardPositions{
    {{0.0f, -70.0f}, {-190.0f, -10.0f}, {-75.0f, 88.0f}, {75.0f, 88.0f}, {190.0f, -10.0f}}};
constexpr platform::Color kPanelColor{0.0f, 0.0f, 0.0f, 0.92f};
constexpr platform::Color kWinColor = WidgetKit::TOGGLE_ON;

std::string Indexed(const char* name, int32_t i) {
    return name + std::to_string(i);
}

}  // namespace

void UI_LastTrick::Build(platform::Node& node) {
    platform::Node& safe = WidgetKit::MakeWidgetRoot(node);
    platform::Node& panel =
        WidgetKit::AddImage(safe, "Panel", {{0.5f, 0.5f}, kPanelSize, kPanelPosition}, kPanelColor)
            .node();
    WidgetKit::AddText(panel, "Title", {{0.5f, 1.0f}, {500.0f, 34.0f}, {0.0f, -6.0f}}, TITLE, 24.0f,
                       WidgetKit::WHITE);
    WidgetKit::AddImage(panel, "Frame", {{0.5f, 0.5f}, kFrameSize, {}}, kWinColor);
    for (int32_t i = 0; i < SEAT_NUM; ++i) {
        const platform::Vector2 at = kCardPositions[static_cast<std::size_t>(i)];
        platform::Node& card = panel.AddChild(Indexed("Card", i));
        UI_Card::Build(card);
        // Placed after UI_Card::Build, so that the size given here is the one that stands.
        WidgetKit::PlaceNode(card, {{0.5f, 0.5f}, kCardSize, at});
        WidgetKit::AddText(panel, Indexed("Name", i),
                           {{0.5f, 0.5f}, {150.0f, 24.0f}, {at.x, at.y - kNameGap}}, "", 18.0f,
                           WidgetKit::WHITE);
    }
    WidgetKit::AddText(panel, "Result", {{0.5f, 0.0f}, {500.0f, 32.0f}, {0.0f, 10.0f}}, "", 22.0f,
                       WidgetKit::WHITE);
    node.AddComponent<UI_LastTrick>().Bind();
}

void UI_LastTrick::Bind() {
    // m_pResult is assigned last and so marks a finished bind. If the panel was not found, a later
    // call tries again.
    if (m_pResult != nullptr) {
        return;
    }
    platform::Node* panel = node().Find("SafeArea/Panel");
    if (panel == nullptr) {
        return;
    }
    for (int32_t i = 0; i < SEAT_NUM; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m_arCard[k] = WidgetKit::Get<UI_Card>(*panel, Indexed("Card", i).c_str());
        m_arName[k] = WidgetKit::Get<platform::Text>(*panel, Indexed("Name", i).c_str());
    }
    m_pFrame = WidgetKit::Get<platform::Image>(*panel, "Frame");
    m_pResult = WidgetKit::Get<platform::Text>(*panel, "Result");
}

UI_Card* UI_LastTrick::GetCard(int32_t nDisplay) const {
    // A position outside 0 to 4 gives null; SetTrick relies on this to hide the frame when nWinner
    // is, say, -1.
    return nDisplay >= 0 && nDisplay < SEAT_NUM ? m_arCard[static_cast<std::size_t>(nDisplay)]
                                                : nullptr;
}

platform::Text* UI_LastTrick::GetName(int32_t nDisplay) const {
    return nDisplay >= 0 && nDisplay < SEAT_NUM ? m_arName[static_cast<std::size_t>(nDisplay)]
                                                : nullptr;
}

void UI_LastTrick::SetTrick(const std::array<Seat, SEAT_NUM>& seats, int32_t nWinner,
                            const std::string& strResult) {
    Bind();
    for (int32_t i = 0; i < SEAT_NUM; ++i) {
        const Seat& seat = seats[static_cast<std::size_t>(i)];
        if (UI_Card* card = GetCard(i)) {
            // A seat without a card only loses its picture; its name is still written below.
            card->node().SetActive(seat.nCardID >= 0);
            if (seat.nCardID >= 0) {
                card->SetSpriteNameByFrontCardID(seat.nCardID);
                card->SetState(UI_Card::E_STATE::FRONT);
            }
        }
        if (platform::Text* name = GetName(i)) {
            name->SetText(seat.strName);
            // Set for each seat on each call, or the previous winner's name would keep its colour.
            name->SetColor(i == nWinner ? kWinColor : WidgetKit::WHITE);
        }
    }
    if (m_pFrame != nullptr) {
        UI_Card* winner = GetCard(nWinner);
        m_pFrame->node().SetActive(winner != nullptr);
        if (winner != nullptr) {
            // Frame and cards are siblings anchored to the same centre, so the position can be
            // copied as it is: winner 2 puts the frame at (-75, 88).
            m_pFrame->node().rect().anchoredPosition = winner->node().rect().anchoredPosition;
        }
    }
    if (m_pResult != nullptr) {
        m_pResult->SetText(strResult);
    }
}
