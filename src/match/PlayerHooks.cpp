// The seat's computer-player hooks: ask the strategy, and replace a missing or unusable answer
// so that the phases always get a decision they can apply.
#include <algorithm>

#include "framework/utility/ListUtility.h"
#include "match/GameInfo.h"
#include "match/Player.h"
#include "platform/core/Log.h"

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

std::string CardName(int32_t id) {
    return Trump::IsValidID(id) ? Trump::GetColorSuitAndNumberName(id) : std::to_string(id);
}

}  // namespace

// With no strategy or no record the seat answers with a default S_Declare, which stands for a
// pass. A strategy's own answer is handed on unchecked.
S_Declare Player::AI_Declare() {
    if (!m_AI_Declare || m_GameInfo == nullptr) {
        platform::Log::Info(SeatName() + " AIがセットされてない。宣言しない");
        return S_Declare();
    }
    return m_AI_Declare->ThinkDeclare(*this, *m_GameInfo);
}

int32_t Player::AI_SelectAdjutant() {
    if (!m_AI_SelectAdjutant || m_GameInfo == nullptr) {
        platform::Log::Info(SeatName() +
                            " AIがセットされてない。オールマイティを副官指名カードとする");
        return NapoleonRule::GetAlmighty();
    }
    const int32_t id = m_AI_SelectAdjutant->ThinkSelectCard(*this, *m_GameInfo);
    // The Joker gets its own test ahead of the general one, because whether it may be named
    // depends on the rule setting and not on the id alone.
    if (Trump::IsJoker(id) && !NapoleonRule::USE_JOKER()) {
        platform::Log::Error(SeatName() +
                             " AIが無効なJokerを返したときはオールマイティを副官指名カードとする");
        return NapoleonRule::GetAlmighty();
    }
    if (!Trump::IsValidID(id)) {
        platform::Log::Error(SeatName() +
                             " AIが無効値を返したときはオールマイティを副官指名カードとする");
        return NapoleonRule::GetAlmighty();
    }
    return id;
}

std::vector<int32_t> Player::AI_SelectHand() {
    // A seat without a strategy or a record still has to discard, so it goes straight to the
    // random choice.
    if (!m_AI_SelectHand || m_GameInfo == nullptr) {
        return RandomDiscards();
    }
    std::vector<int32_t> discards = m_AI_SelectHand->ThinkDiscardCards(*this, *m_GameInfo);
    if (!NapoleonRule::USE_JOKER() && Contains(discards, Trump::GetJokerID())) {
        platform::Log::Error(SeatName() +
                             " AIが無効なJokerを含む値を返したときはランダム選択に移る");
        return RandomDiscards();
    }
    // Discards of the wrong count or from outside the hand would break the hand size of ten.
    if (!IsValidDiscards(discards)) {
        platform::Log::Error(SeatName() + " AIが無効な捨て札を返したときはランダム選択に移る");
        return RandomDiscards();
    }
    return discards;
}

int32_t Player::AI_UseCard() {
    // UseCard tests against this same list, so a card chosen from it is accepted as long as the
    // trick is still open and unchanged.
    const std::vector<int32_t> enable = GetEnableUseCards();
    if (enable.empty()) {
        platform::Log::Error(SeatName() + " 出せるカードがないときはここに来てはならない");
        return Trump::INVALID_ID;
    }
    // A single legal card, such as a demanded Joker, is returned without asking the strategy.
    if (enable.size() == 1) {
        platform::Log::Info(SeatName() + " 出せるカードが1枚しかないので考えずに出す");
        return enable.front();
    }
    if (m_AI_UseCard && m_GameInfo != nullptr) {
        const int32_t id = m_AI_UseCard->ThinkUseCard(*this, *m_GameInfo);
        // A strategy's answer counts only if it is legal now; otherwise control falls through to
        // the random choice below.
        if (Contains(enable, id)) {
            return id;
        }
        platform::Log::Error(SeatName() + " AIが無効値を返したときは使えるカードをランダムで出す" +
                             CardName(id));
    } else {
        platform::Log::Info(SeatName() + " AIがセットされてない。使えるカードをランダムで出す");
    }
    // At least two cards are left to choose from here, as the empty and single cases have
    // returned.
    return ListUtility::RandomChoise(enable);
}

std::vector<int32_t> Player::RandomDiscards() const {
    const int nRest = NapoleonRule::REST_CARD_NUM();
    platform::Log::Info(SeatName() + " AIがセットされてない。手札からランダムに" +
                        std::to_string(nRest) + "枚選ぶ");
    // The choice is made from dealt and rest cards together, so a rest card can be discarded
    // again.
    std::vector<int32_t> cards = GetCardsInSelectNapoleonHand();
    ListUtility::Shuffle(cards);
    // Cutting a shuffled list picks distinct cards without a retry loop. If there are no more
    // cards than required, the list is returned whole.
    if (static_cast<int>(cards.size()) > nRest) {
        cards.resize(static_cast<size_t>(nRest));
    }
    return cards;
}

bool Player::IsValidDiscards(const std::vector<int32_t>& discards) const {
    if (static_cast<int>(discards.size()) != NapoleonRule::REST_CARD_NUM()) {
        return false;
    }
    const std::vector<int32_t> cards = GetCardsInSelectNapoleonHand();
    for (size_t i = 0; i < discards.size(); ++i) {
        // Each entry is compared with those before it. Membership alone would pass 7, 7, 20, but
        // removing these from 13 cards takes away only two and leaves 11 in the hand.
        const bool bRepeated =
            std::find(discards.begin(), discards.begin() + static_cast<std::ptrdiff_t>(i),
                      discards[i]) != discards.begin() + static_cast<std::ptrdiff_t>(i);
        if (bRepeated || !Contains(cards, discards[i])) {
            return false;
        }
    }
    return true;
}
