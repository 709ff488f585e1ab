/*
 * Makes one row of the hand out of a single template slot. Init clones the template until the row
 * has its five slots and then spaces them, so it must run once: another run would append more
 * clones. The order of the slot list is the column order. A tap comes in through ClickCard and
 * goes on to the UI_Input above, with the column taken from the card and the row from nRow.
 */
#include "table/UI_InputRow.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "table/UI_Input.h"
#include "table/UI_InputCard.h"
#include "table/WidgetKit.h"

void UI_InputRow::Build(platform::Node& node) {
    // A strip as wide as the hand, centred on its anchored y above the hand's bottom edge.
    node.rect().anchorMin = {0.0f, 0.0f};
    node.rect().anchorMax = {1.0f, 0.0f};
    node.rect().pivot = {0.5f, 0.5f};
    node.rect().sizeDelta = {0.0f, 140.0f};
    platform::Node& slot = node.AddChild("Button");
    UI_InputCard::Build(slot);
    slot.rect().anchorMin = {0.0f, 0.5f};
    slot.rect().anchorMax = {0.0f, 0.5f};
    slot.rect().anchoredPosition = {cfFirstX, 0.0f};
    auto& row = node.AddComponent<UI_InputRow>();
    row.m_listUI_InputCard.push_back(slot.GetComponent<UI_InputCard>());
}

void UI_InputRow::Awake() {
    if (m_listUI_InputCard.empty()) {
        if (platform::Node* slot = node().FindChild("Button")) {
            if (auto* card = slot->GetComponent<UI_InputCard>()) {
                m_listUI_InputCard.push_back(card);
            }
        }
    }
}

void UI_InputRow::Init() {
    // Finds the template if the list is still empty; otherwise the call changes nothing.
    Awake();
    if (m_listUI_InputCard.empty()) {
        platform::Log::Error("Buttonは無効");
        return;
    }
    const UI_InputCard& original = *m_listUI_InputCard.front();
    // Starts at 1: the template itself is column 0.
    for (int32_t k = 1; k < CARD_NUMBER; ++k) {
        platform::Node& clone =
            node().engine().Instantiate(UI_InputCard::Build, node(), "Button" + std::to_string(k));
        // The clone is built afresh, so placement, active state, sprites and colour are carried
        // over by hand.
        WidgetKit::CopyPlacement(original.rect(), clone.rect());
        clone.SetActive(original.node().activeSelf());
        auto* card = clone.GetComponent<UI_InputCard>();
        card->nIndex = k;
        card->SetSpriteName(original.m_strFrontSpriteName, original.m_strBackSpriteName);
        card->SetColor(original.GetColor(), true);
        m_listUI_InputCard.push_back(card);
    }
    for (std::size_t i = 0; i < m_listUI_InputCard.size(); ++i) {
        // Only x is set: 53, 160.5, 268, 375.5 and 483.
        m_listUI_InputCard[i]->rect().anchoredPosition.x =
            cfFirstX + cfSpanX * static_cast<float>(i);
    }
}

UI_InputCard* UI_InputRow::GetInputCard(int32_t nIndex) const {
    if (nIndex < 0 || nIndex >= static_cast<int32_t>(m_listUI_InputCard.size())) {
        platform::Log::Error(std::to_string(nIndex) + "は不正");
        return nullptr;
    }
    return m_listUI_InputCard[static_cast<std::size_t>(nIndex)];
}

void UI_InputRow::ClickCard(const UI_InputCard& ic) {
    // Without a UI_Input above, the tap is dropped.
    if (UI_Input* input = node().GetComponentInParent<UI_Input>()) {
        input->ClickCard(ic.nIndex, nRow);
    }
}
