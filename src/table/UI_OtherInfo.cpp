/*
 * Lays out and drives one seat's panel: name, declaration, time gauge and up to two rows of small
 * cards on a background that grows with them. Build creates the nodes with everything measured
 * from the top-left corner, and Bind collects them by the same names. SetCards is the centre: it
 * fills the rows, resizes the background and reports the row count to the parent UI_OtherInfos,
 * which may move a neighbouring panel. The background's height then decides which anchor
 * GetScreenPosition uses. Parts that were not found are skipped.
 */
#include "table/UI_OtherInfo.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "table/UI_OtherInfos.h"
#include "table/UI_SmallCard.h"
#include "table/WidgetKit.h"

namespace {

constexpr float kNameHeight = UI_OtherInfos::NAME_ROW_H;
// The card rows start below the declaration line of the background.
constexpr float kRowTop = kNameHeight + 40.0f;
constexpr float kCardWidth = 24.0f;
constexpr float kCardHeight = 34.0f;
constexpr float kCardSpan = 25.0f;
constexpr float kGroupGap = 8.0f;
constexpr int32_t kGroup = 5;

// Centre x of card i in its row, with an extra gap after the fifth card. Card 4 is at 6 + 12 + 100
// = 118 and card 5 at 6 + 12 + 125 + 8 = 151. Card 9 is at 251, so its right edge, 263, still fits
// the width of 268.
float CardX(int32_t i) {
    return 6.0f + kCardWidth / 2.0f + kCardSpan * static_cast<float>(i) +
           (i >= kGroup ? kGroupGap : 0.0f);
}

// A point on the node measured from its top-left corner.
WidgetKit::Place TopLeft(platform::Vector2 size, platform::Vector2 position,
                         platform::Vector2 pivot = {0.0f, 1.0f}) {
    return {{0.0f, 1.0f}, size, position, pivot};
}

}  // namespace

void UI_OtherInfo::Build(platform::Node& node) {
    // The node has room for both rows from the start (38 + 92 + 52 = 182); only Base changes its
    // height later.
    node.rect().sizeDelta = {BASE_WIDTH, kNameHeight + BASE_HEIGHT + LINE_HEIGHT};
    node.rect().pivot = {0.0f, 1.0f};
    platform::Text& name = WidgetKit::AddText(node, "Name", TopLeft({BASE_WIDTH, kNameHeight}, {}),
                                              "", 22.0f, WidgetKit::WHITE);
    WidgetKit::AddOutline(name.node(), {0.0f, 0.0f, 0.0f, 0.7f}, 1.0f, 8);
    platform::Node& base =
        WidgetKit::AddImage(node, "Base", TopLeft({BASE_WIDTH, BASE_HEIGHT}, {0.0f, -kNameHeight}),
                            DEFAULT_COLOR)
            .node();
    WidgetKit::AddText(base, "Declare", TopLeft({BASE_WIDTH - 12.0f, 30.0f}, {6.0f, -3.0f}), "",
                       20.0f, WidgetKit::INK, platform::TextAlign::Left);
    WidgetKit::AddGauge(base, "Time", TopLeft({BASE_WIDTH - 12.0f, 5.0f}, {6.0f, -34.0f}));

    // Row 0 runs from 78 to 130 below the node's top and ends with the one-row background (38 +
    // 92). Row 1 runs on to 182, the bottom of the two-row background, so a change to one of these
    // heights must keep the others in step.
    for (int32_t r = 0; r < ROW_NUM; ++r) {
        platform::Node& row =
            WidgetKit::AddNode(node, "Panel" + std::to_string(r),
                               TopLeft({BASE_WIDTH, LINE_HEIGHT},
                                       {0.0f, -(kRowTop + LINE_HEIGHT * static_cast<float>(r))}));
        for (int32_t i = 0; i < NUMBER_PER_ROW; ++i) {
            platform::Node& card = row.AddChild("Card" + std::to_string(i));
            UI_SmallCard::Build(card);
            WidgetKit::PlaceNode(
                card, TopLeft({kCardWidth, kCardHeight}, {CardX(i), -4.0f}, {0.5f, 1.0f}));
            card.SetActive(false);
        }
        // The separator stands midway between cards 4 and 5: (118 + 151) / 2 = 134.5.
        WidgetKit::AddImage(
            row, "line",
            TopLeft({2.0f, kCardHeight}, {(CardX(kGroup - 1) + CardX(kGroup)) / 2.0f, -4.0f},
                    {0.5f, 1.0f}),
            WidgetKit::INK)
            .node()
            .SetActive(false);
        row.SetActive(false);
    }
    // The two anchors mark the middle of the background in its two sizes: 38 + 46 = 84 below the
    // top with one row, 38 + 72 = 110 with two.
    WidgetKit::AddNode(
        node, "GetPos0",
        TopLeft({10.0f, 10.0f}, {BASE_WIDTH / 2.0f, -(kNameHeight + BASE_HEIGHT / 2.0f)},
                {0.5f, 0.5f}));
    WidgetKit::AddNode(
        node, "GetPos1",
        TopLeft({10.0f, 10.0f},
                {BASE_WIDTH / 2.0f, -(kNameHeight + (BASE_HEIGHT + LINE_HEIGHT) / 2.0f)},
                {0.5f, 0.5f}));
    node.AddComponent<UI_OtherInfo>().Bind();
}

// Base serves as the mark that binding is done, so Build and Awake can both call this. A missing
// row leaves its card pointers null, which FillRow and GetScreenPositionCards check for.
void UI_OtherInfo::Bind() {
    if (m_pBase != nullptr) {
        return;
    }
    const platform::Node& root = node();
    m_pName = WidgetKit::Get<platform::Text>(root, "Name");
    m_pBase = root.Find("Base");
    m_pBaseImage = WidgetKit::Get<platform::Image>(root, "Base");
    m_pDeclare = WidgetKit::Get<platform::Text>(root, "Base/Declare");
    m_pTime = WidgetKit::Get<platform::Image>(root, "Base/Time");
    for (int32_t r = 0; r < ROW_NUM; ++r) {
        const auto ri = static_cast<std::size_t>(r);
        platform::Node* row = root.Find("Panel" + std::to_string(r));
        m_pRows[ri] = row;
        m_pGetPos[ri] = root.Find("GetPos" + std::to_string(r));
        if (row == nullptr) {
            continue;
        }
        m_pRowLines[ri] = row->Find("line");
        for (int32_t i = 0; i < NUMBER_PER_ROW; ++i) {
            const std::string path = "Card" + std::to_string(i);
            m_pCards[ri][static_cast<std::size_t>(i)] =
                WidgetKit::Get<UI_SmallCard>(*row, path.c_str());
        }
    }
    // A parent that is already set is kept. Otherwise the search starts at the parent node, and a
    // panel used alone simply has no one to report to.
    if (m_pParentInfos == nullptr) {
        if (const platform::Node* parent = root.parent()) {
            m_pParentInfos = parent->GetComponentInParent<UI_OtherInfos>();
        }
    }
}

// Switches only the name and the declaration; the background, gauge and cards keep their state.
void UI_OtherInfo::SetActive(bool bActive) {
    if (m_pName != nullptr) {
        m_pName->node().SetActive(bActive);
    }
    if (m_pDeclare != nullptr) {
        m_pDeclare->node().SetActive(bActive);
    }
}

void UI_OtherInfo::SetName(bool bActive, const std::string& strName) {
    if (m_pName != nullptr) {
        m_pName->node().SetActive(bActive);
        m_pName->SetText(strName);
    }
}

void UI_OtherInfo::SetDeclare(bool bActive, const std::string& strText) {
    if (m_pDeclare != nullptr) {
        m_pDeclare->node().SetActive(bActive);
        m_pDeclare->SetText(strText);
    }
}

// Shows the cards of list from nFirst on in row nRow and hides the unused places. With 13 cards
// and nFirst 10, shown is 3: places 0 to 2 take list[10] to list[12] and places 3 to 9 are hidden.
// For row 0 shown may exceed 10, but the loop stops at the row's end.
void UI_OtherInfo::FillRow(int32_t nRow, const std::vector<int32_t>& list, int32_t nFirst) {
    const auto ri = static_cast<std::size_t>(nRow);
    if (platform::Node* row = m_pRows[ri]) {
        row->SetActive(true);
    }
    const int32_t shown = static_cast<int32_t>(list.size()) - nFirst;
    for (int32_t i = 0; i < NUMBER_PER_ROW; ++i) {
        UI_SmallCard* card = m_pCards[ri][static_cast<std::size_t>(i)];
        if (card == nullptr) {
            continue;
        }
        if (i < shown) {
            card->node().SetActive(true);
            card->SetCard(list[static_cast<std::size_t>(nFirst + i)]);
        } else {
            card->node().SetActive(false);
        }
    }
    // Five cards complete the first group, so the separator appears from the fifth card on.
    if (platform::Node* line = m_pRowLines[ri]; line != nullptr && shown > kGroup - 1) {
        line->SetActive(true);
    }
}

// Both rows are hidden first, so a shorter list leaves no old row standing. Cards beyond
// MAX_POINT_CARDS are dropped, and an empty list returns before the background or the parent is
// touched.
void UI_OtherInfo::SetCards(const std::vector<int32_t>& list) {
    for (platform::Node* row : m_pRows) {
        if (row != nullptr) {
            row->SetActive(false);
        }
    }
    const auto count = std::min(static_cast<int32_t>(list.size()), MAX_POINT_CARDS);
    if (count == 0) {
        return;
    }
    // Rounds up to whole rows: 10 cards give 9 / 10 + 1 = 1 and 11 give 10 / 10 + 1 = 2. The count
    // is at least 1 here.
    const int32_t rows = (count - 1) / NUMBER_PER_ROW + 1;
    const std::vector<int32_t> shown(list.begin(), list.begin() + count);
    FillRow(0, shown, 0);
    if (rows == 2) {
        FillRow(1, shown, NUMBER_PER_ROW);
    }
    if (m_pBase != nullptr) {
        m_pBase->rect().sizeDelta = {BASE_WIDTH,
                                     BASE_HEIGHT + LINE_HEIGHT * static_cast<float>(rows - 1)};
    }
    // Reported for one row too; AdjustBase itself ignores anything but two.
    if (m_pParentInfos != nullptr) {
        m_pParentInfos->AdjustBase(*this, rows);
    }
}

void UI_OtherInfo::SetBaseColor(platform::Color color) {
    if (m_pBaseImage != nullptr) {
        m_pBaseImage->color = color;
    }
    if (m_pDeclare != nullptr) {
        WidgetKit::SetBackdrop(*m_pDeclare, color);
    }
}

// Rates outside 0 to 1 are clamped, so 1.4 shows a full gauge.
void UI_OtherInfo::SetTimeRate(float fRate) {
    if (m_pTime != nullptr) {
        m_pTime->fill.amount = std::clamp(fRate, 0.0f, 1.0f);
    }
}

// Read from the background's height instead of a separate flag: 92 means one row, 144 means two.
// Whoever resizes Base therefore also changes the answer.
bool UI_OtherInfo::IsBig() const {
    return m_pBase != nullptr && m_pBase->rect().sizeDelta.y > BASE_HEIGHT;
}

platform::Vector2 UI_OtherInfo::GetScreenPosition() const {
    const platform::Node* anchor = m_pGetPos[IsBig() ? 1 : 0];
    return anchor != nullptr ? anchor->rect().ScreenCenter() : rect().ScreenCenter();
}

// Index 13 means row 1, place 3. MAX_POINT_CARDS must not exceed ROW_NUM × NUMBER_PER_ROW, or the
// division would run past m_pCards. A bad index is logged and, like a missing card, gives the
// panel's own position.
platform::Vector2 UI_OtherInfo::GetScreenPositionCards(int index) const {
    if (index < 0 || index >= MAX_POINT_CARDS) {
        platform::Log::Error(std::to_string(index) + "は範囲外");
        return GetScreenPosition();
    }
    const UI_SmallCard* card = m_pCards[static_cast<std::size_t>(index / NUMBER_PER_ROW)]
                                       [static_cast<std::size_t>(index % NUMBER_PER_ROW)];
    return card != nullptr ? card->rect().ScreenCenter() : GetScreenPosition();
}
