/*
 * Creates the numbered card nodes and finds them again by name, so Add and Find have to build the
 * same "Card<n>" names.
 */
#include "table/CardSlots.h"

#include <algorithm>
#include <string>

#include "platform/engine/Node.h"
#include "rules/NapoleonRule.h"
#include "table/UI_DealingCard.h"

UI_DealingCard& CardSlots::Add(platform::Node& parent, int32_t nIndex) {
    platform::Node& cardNode = parent.AddChild("Card" + std::to_string(nIndex));
    UI_DealingCard::Build(cardNode);
    auto* card = cardNode.GetComponent<UI_DealingCard>();
    card->SetSpriteName("z01", "z01");
    card->m_eState = UI_Card::E_STATE::BACK;
    card->m_bAutoDestroy = false;
    cardNode.SetActive(false);
    return *card;
}

std::vector<UI_DealingCard*> CardSlots::Find(const platform::Node& parent, int32_t nNum) {
    std::vector<UI_DealingCard*> cards;
    for (int32_t i = 0; i < nNum; ++i) {
        if (platform::Node* cardNode = parent.FindChild("Card" + std::to_string(i))) {
            if (auto* card = cardNode->GetComponent<UI_DealingCard>()) {
                cards.push_back(card);
            }
        }
    }
    // A missing card closes the gap, so index and card number can differ: without Card1, Card2
    // sits at index 1.
    return cards;
}

bool CardSlots::AnyActiveFlying(const std::vector<UI_DealingCard*>& cards) {
    return std::any_of(cards.begin(), cards.end(), [](const UI_DealingCard* card) {
        // The destroyed check comes first, so a destroyed node is asked nothing further.
        return !card->node().IsDestroyed() && card->node().activeInHierarchy() && card->IsFlying();
    });
}

int32_t CardSlots::RestCardNum(std::size_t cardCount) {
    const int32_t num = NapoleonRule::REST_CARD_NUM();
    // A rule value of 4 with 3 cards gives 3; a negative one gives 0.
    return std::clamp(num, 0, static_cast<int32_t>(cardCount));
}
