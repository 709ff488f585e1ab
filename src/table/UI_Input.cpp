/*
 * Shows a list of cards in rows of slots, addressed either by one running index or by position in
 * the row and row number. Build creates the rows, and Awake looks up those not yet known. The bulk
 * setters loop over the running index and go through GetInputCard, which logs and yields null
 * where a row is missing. SetCards deals a list into the slots and hides the rest, the two Force
 * methods shift the rows vertically, and clicks are passed on through m_ClickCardEvent.
 */
#include "table/UI_Input.h"

#include <algorithm>

#include <string>

#include "platform/core/Log.h"
#include "table/UI_InputCard.h"
#include "table/UI_InputRow.h"

void UI_Input::Build(platform::Node& node) {
    // The bottom strip of its parent, as wide as it; the scene may place it otherwise.
    node.rect().anchorMin = {0.0f, 0.0f};
    node.rect().anchorMax = {1.0f, 0.0f};
    node.rect().pivot = {0.5f, 0.0f};
    // The anchors already span the parent's width, so x = 0 adds nothing to it; the height is 560
    // outright.
    node.rect().sizeDelta = {0.0f, 560.0f};
    auto& input = node.AddComponent<UI_Input>();
    for (int32_t r = 0; r < ROW_NUMBER; ++r) {
        platform::Node& rowNode = node.AddChild("Row" + std::to_string(r));
        UI_InputRow::Build(rowNode);
        auto* row = rowNode.GetComponent<UI_InputRow>();
        row->nRow = r;
        input.m_arUI_InputRow[static_cast<std::size_t>(r)] = row;
    }
    input.ForceSelectPosition();
}

void UI_Input::Awake() {
    for (int32_t r = 0; r < ROW_NUMBER; ++r) {
        auto& slot = m_arUI_InputRow[static_cast<std::size_t>(r)];
        if (slot == nullptr) {
            if (platform::Node* rowNode = node().FindChild("Row" + std::to_string(r))) {
                slot = rowNode->GetComponent<UI_InputRow>();
            }
        }
    }
}

void UI_Input::Init() {
    // Finds the rows when Init comes before Awake; rows already known are kept.
    Awake();
    for (UI_InputRow* row : m_arUI_InputRow) {
        if (row != nullptr) {
            row->Init();
        }
    }
    for (int32_t i = 0; i < SLOT_NUMBER; ++i) {
        if (UI_InputCard* card = GetInputCard(i)) {
            card->SetSpriteName("z01", "z01");
        }
    }
}

int32_t UI_Input::CalcRow(int32_t nCard) {
    // Rounds up: NUMBER_PER_ROW cards fill 1 row, one more needs 2, and a count of 0 or less needs
    // none.
    return nCard <= 0 ? 0 : (nCard - 1) / NUMBER_PER_ROW + 1;
}

void UI_Input::ShowHint(const std::vector<int32_t>& indices) {
    for (int32_t i = 0; i < SLOT_NUMBER; ++i) {
        if (UI_InputCard* card = GetInputCard(i)) {
            // Slots not listed are switched off, so a new hint replaces the old one and an empty
            // list clears it. Indices outside the slots are ignored without an error line.
            card->SetHint(std::find(indices.begin(), indices.end(), i) != indices.end());
        }
    }
}

std::vector<int32_t> UI_Input::HintIndices() const {
    // Filled in ascending order, whatever order ShowHint was given.
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < SLOT_NUMBER; ++i) {
        if (const UI_InputCard* card = GetInputCard(i); card != nullptr && card->IsHint()) {
            indices.push_back(i);
        }
    }
    return indices;
}

int32_t UI_Input::SetCards(const std::vector<int32_t>& list) {
    // The hint belongs to slots, not to cards, and would otherwise mark whatever card lands there
    // next.
    ClearHint();
    const auto count = static_cast<int32_t>(list.size());
    const int32_t rows = CalcRow(count);
    for (int32_t r = 0; r < ROW_NUMBER; ++r) {
        SetActiveRow(r, r < rows);
    }
    for (int32_t i = 0; i < SLOT_NUMBER; ++i) {
        UI_InputCard* card = GetInputCard(i);
        if (card == nullptr) {
            continue;
        }
        const bool shown = i < count;
        card->node().SetActive(shown);
        if (shown) {
            card->SetSpriteNameByFrontCardID(list[static_cast<std::size_t>(i)]);
        }
    }
    // The number of rows the list needs, not capped at ROW_NUMBER; cards past SLOT_NUMBER are not
    // shown.
    return rows;
}

void UI_Input::SetActiveRow(int32_t nRow, bool bActive) {
    if (nRow < 0 || nRow >= ROW_NUMBER ||
        m_arUI_InputRow[static_cast<std::size_t>(nRow)] == nullptr) {
        platform::Log::Error(std::to_string(nRow) + "は不正");
        return;
    }
    m_arUI_InputRow[static_cast<std::size_t>(nRow)]->node().SetActive(bActive);
}

UI_InputCard* UI_Input::GetInputCard(int32_t nIndex) const {
    if (nIndex < 0 || nIndex >= SLOT_NUMBER) {
        platform::Log::Error(std::to_string(nIndex) + "は不正");
        return nullptr;
    }
    // Index NUMBER_PER_ROW, for example, is position 0 of row 1.
    return GetInputCard(nIndex % NUMBER_PER_ROW, nIndex / NUMBER_PER_ROW);
}

UI_InputCard* UI_Input::GetInputCard(int32_t nIndexInRow, int32_t nRow) const {
    if (nRow < 0 || nRow >= ROW_NUMBER ||
        m_arUI_InputRow[static_cast<std::size_t>(nRow)] == nullptr) {
        platform::Log::Error(std::to_string(nRow) + "は不正");
        return nullptr;
    }
    return m_arUI_InputRow[static_cast<std::size_t>(nRow)]->GetInputCard(nIndexInRow);
}

bool UI_Input::IsFrontAllCards() const {
    for (int32_t i = 0; i < SLOT_NUMBER; ++i) {
        const UI_InputCard* card = GetInputCard(i);
        // Hidden slots count as well, and a missing card makes the answer false.
        if (card == nullptr || !card->IsFront()) {
            return false;
        }
    }
    return true;
}

void UI_Input::SetCardsState(UI_Card::E_STATE eState) {
    for (int32_t i = 0; i < SLOT_NUMBER; ++i) {
        if (UI_InputCard* card = GetInputCard(i)) {
            card->SetState(eState);
        }
    }
}

void UI_Input::SetCardsActive(bool bActive) {
    for (int32_t i = 0; i < SLOT_NUMBER; ++i) {
        if (UI_InputCard* card = GetInputCard(i)) {
            // The rows keep their own active state here, unlike in SetCards.
            card->node().SetActive(bActive);
        }
    }
}

void UI_Input::SetCardsColor(platform::Color color) {
    for (int32_t i = 0; i < SLOT_NUMBER; ++i) {
        if (UI_InputCard* card = GetInputCard(i)) {
            card->SetColor(color, true);
        }
    }
}

void UI_Input::SetRowsY(float fY0, float fDelta) {
    for (int32_t r = 0; r < ROW_NUMBER; ++r) {
        if (UI_InputRow* row = m_arUI_InputRow[static_cast<std::size_t>(r)]) {
            // Only y is written, so x stays as it was; row 2 ends up at fY0 + 2 * fDelta.
            row->rect().anchoredPosition.y = fY0 + fDelta * static_cast<float>(r);
        }
    }
}

void UI_Input::ForceSelectPosition() {
    SetRowsY(SELECT_CARD_POSTIONS_Y_0, SELECT_CARD_POSTIONS_Y_DELTA);
}

void UI_Input::ForceViewPosition() {
    SetRowsY(VIEW_CARD_POSTIONS_Y_0, VIEW_CARD_POSTIONS_Y_DELTA);
}

void UI_Input::ClickCard(int32_t nIndexInRow, int32_t nRow) {
    // Position in the row first, then the row, the same order in which GetInputCard takes them.
    m_ClickCardEvent.Invoke(nIndexInRow, nRow);
}
