#pragma once

#include "match/MatchFixture.h"

namespace match_test {

// A match after the exchange: trump, contract, adjutant card and every seat's role.
class PlayScenario : public Table {
public:
    PlayScenario(E_SUIT trump, E_PLAYER napoleon, int declared, int32_t adjutantCard,
                 E_PLAYER adjutant) {
        NapoleonRule::SetTRUMP_SUIT(trump);
        gi.m_NapoleonDeclare = S_Declare(true, trump, declared);
        gi.m_eNapoleonPlayer = napoleon;
        gi.m_nAdjutantCardID = adjutantCard;
        gi.m_eAdjutantPlayer = adjutant;
        for (E_PLAYER e : Player::GetAllPlayer()) {
            P(e).m_eRole = E_ROLE::ALLIED_FORCES;
        }
        P(adjutant).m_eRole = E_ROLE::ADJUTANT;
        P(napoleon).m_eRole =
            adjutant == napoleon ? E_ROLE::NAPOLEON_AND_ADJUTANT : E_ROLE::NAPOLEON;
    }

    // Gives the seat a hand: the cards it still holds plus the ones it played already.
    void Hold(E_PLAYER seat, const Cards& cards) {
        Player& p = P(seat);
        p.m_DealtCards = p.GetOwnUsedCards();
        p.m_DealtCards.insert(p.m_DealtCards.end(), cards.begin(), cards.end());
    }
};

}  // namespace match_test
