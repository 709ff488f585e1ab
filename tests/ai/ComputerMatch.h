/*
 * Runs a match, or single steps of one, for tests on the game's own rule code. Play chains the
 * steps; a test may call them itself but must keep their order, since each reads what the one
 * before left in the table: the hands, then the Napoleon and trump, the adjutant card, the roles
 * and the leader. A broken rule does not stop the run but is noted in failures, which the test has
 * to compare with an empty list. The trump suit is set on NapoleonRule, outside the match object.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ai/BasicStrategies.h"
#include "framework/utility/ListUtility.h"
#include "match/MatchFixture.h"

namespace match_test {

// One match of five computer seats driven the way the phases drive it: deal, bid, name the
// adjutant card, exchange, ten tricks. Every decision comes from the seat hooks and is checked
// against the rules before it is applied.
class ComputerMatch {
public:
    using Attach = std::function<void(Player&)>;
    // The strategies are attached before any card is dealt, so the callback cannot go by the
    // hands.
    explicit ComputerMatch(const Attach& attach = AttachBasicStrategies) {
        for (Player& p : table.players) {
            attach(p);
        }
    }

    // False when every seat passed (the cards would be dealt again).
    bool Play() {
        Deal();
        if (!Declare()) {
            return false;
        }
        NameAdjutantCard();
        Exchange();
        for (int trick = 1; trick <= NapoleonRule::MAX_HAND; ++trick) {
            PlayTrick();
        }
        return true;
    }

    void Deal() {
        const Cards deck = Trump::GetShuffledCards(NapoleonRule::USE_JOKER());
        for (int i = 0; i < 5; ++i) {
            // Seat i gets the cards 10 * i to 10 * i + 9, for example 20 to 29 for seat 2; what
            // lies past the fiftieth card is left for the exchange.
            table.players[static_cast<size_t>(i)].m_DealtCards =
                Cards(deck.begin() + 10 * i, deck.begin() + 10 * (i + 1));
        }
        table.gi.m_RestCards = Cards(deck.begin() + 50, deck.end());
    }

    // Asks the seats in turn until the bidding comes back to the last bidder. If P1 bids and P2,
    // P3, P4 and the dealer pass, P1 becomes the Napoleon. A seat that has passed is asked again
    // while others keep bidding. False comes from a round without a bid or from the turn limit,
    // and only the limit notes a failure.
    bool Declare() {
        GameInfo& gi = table.gi;
        std::optional<E_PLAYER> lastPlayer;
        S_Declare last;
        E_PLAYER op = DEALER;
        // The limit keeps strategies that never stop bidding from hanging the test.
        for (int turn = 0; turn < 200; ++turn) {
            const S_Declare d = table.P(op).AI_Declare();
            if (d.m_bDeclare) {
                Check(static_cast<int>(d.SUIT()) >= 0 && static_cast<int>(d.SUIT()) < 4,
                      "bid suit");
                Check(d.NUMBER() >= NapoleonRule::LEAST_DECLARE_CARD_NUMBER() &&
                          d.NUMBER() <= NapoleonRule::MOST_DECLARE_CARD_NUMBER,
                      "bid number in range");
                // The first bid has nothing to beat; after that an equal bid fails as well,
                // because only the result 1 is accepted.
                Check(!lastPlayer || NapoleonRule::CompareDeclareStrength(d, last) == 1,
                      "bid stronger than the last");
                lastPlayer = op;
                last = d;
            } else {
                Check(!gi.IsMustDeclare(), "a pass where a bid was compulsory");
            }
            gi.AddDeclareLog(d);
            op = Player::GetNextPlayer(op);
            if (op == DEALER && !lastPlayer) {
                return false;
            }
            // Tested after moving on, so a bid cannot win in its own turn. Reaching the bidder
            // again means four passes, as any bid in between would have replaced lastPlayer.
            if (lastPlayer && op == *lastPlayer) {
                gi.m_NapoleonDeclare = last;
                gi.m_eNapoleonPlayer = op;
                NapoleonRule::SetTRUMP_SUIT(last.SUIT());
                table.P(op).m_eRole = E_ROLE::NAPOLEON;
                return true;
            }
        }
        Check(false, "bidding ends");
        return false;
    }

    void NameAdjutantCard() {
        Player& napoleon = table.P(table.gi.m_eNapoleonPlayer);
        const int32_t card = napoleon.AI_SelectAdjutant();
        Check(Trump::HasCard(card, NapoleonRule::GetCards()), "adjutant card in play");
        table.gi.m_nAdjutantCardID = card;
    }

    void Exchange() {
        GameInfo& gi = table.gi;
        Player& napoleon = table.P(gi.m_eNapoleonPlayer);
        // Handed over before the choice, so that the selectable cards and the seat's decision can
        // take the extra cards into account.
        napoleon.m_DealtAdditionalCards = gi.m_RestCards;
        const Cards selectable = napoleon.GetCardsInSelectNapoleonHand();
        const Cards discards = napoleon.AI_SelectHand();
        Check(static_cast<int>(discards.size()) == NapoleonRule::REST_CARD_NUM(), "discard count");
        // The count alone would accept the same card twice: 5, 5, 7 are three entries but only two
        // cards.
        Check(ListUtility::GetNoOverlapList(discards).size() == discards.size(),
              "distinct discards");
        for (int32_t id : discards) {
            Check(Trump::HasCard(id, selectable), "discard from the hand");
            Check(!NapoleonRule::IsNamedCard(id), "named card discarded");
        }
        napoleon.m_DiscardCards = discards;
        Check(napoleon.GetCurrentHandNum() == 10 && napoleon.GetCurrentHand().size() == 10u,
              "ten cards after the exchange");

        // Looked up once the discards are set, when the hands are final. If no seat holds the
        // named card, the Napoleon is his own adjutant.
        E_PLAYER adjutant = gi.GetPlayerHasCardInCurrentHand(gi.m_nAdjutantCardID);
        if (adjutant == E_PLAYER::NUM) {
            adjutant = gi.m_eNapoleonPlayer;
        }
        gi.m_eAdjutantPlayer = adjutant;
        gi.m_bPublicAdjutant = false;
        // All seats start as allied and two are then overwritten. The Napoleon's role comes last,
        // because it must replace ADJUTANT when both are the same seat.
        for (Player& p : table.players) {
            p.m_eRole = E_ROLE::ALLIED_FORCES;
        }
        table.P(adjutant).m_eRole = E_ROLE::ADJUTANT;
        napoleon.m_eRole =
            adjutant == gi.m_eNapoleonPlayer ? E_ROLE::NAPOLEON_AND_ADJUTANT : E_ROLE::NAPOLEON;
        gi.m_sCurrentTrickInfo.Clear();
        gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = gi.m_eNapoleonPlayer;
    }

    void PlayTrick() {
        GameInfo& gi = table.gi;
        E_PLAYER op = gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader;
        for (int i = 0; i < 5; ++i) {
            Player& p = table.P(op);
            // Read before the card is played, since playing it changes the hand and the trick.
            const Cards legal = p.GetEnableUseCards();
            const int32_t card = p.AI_UseCard();
            Check(Trump::HasCard(card, legal), "played card legal");
            Check(p.UseCard(card), "UseCard accepts the card");
            if (card == gi.m_nAdjutantCardID) {
                gi.m_bPublicAdjutant = true;
            }
            op = Player::GetNextPlayer(op);
        }
        NapoleonRule::E_HOW_TO_WIN how = NapoleonRule::E_HOW_TO_WIN::NUM;
        const int index =
            NapoleonRule::JudgeTrickWinner(gi.m_nTrick, gi.m_sCurrentTrickInfo.Cards(), how);
        Check(index >= 0 && index < 5, "trick has a winner");
        // An index of -1 has already been noted as a failure; raising it to 0 keeps the lookup in
        // range and lets the leader win so that the run can go on.
        const E_PLAYER winner = gi.m_sCurrentTrickInfo.GetPlayer(std::max(index, 0));
        table.P(winner).AddPointCards(
            NapoleonRule::GetPointCardList(gi.m_sCurrentTrickInfo.Cards()));
        // The trick is stored before its number goes up and its cards are cleared, and the winner
        // is entered as leader only after the clearing.
        gi.AddOldTrickInfo();
        gi.IncrementTrick();
        gi.m_sCurrentTrickInfo.Clear();
        gi.m_sCurrentTrickInfo.m_eCurrentTrickLeader = winner;
    }

    // Keeps the first ten failures at most, so a strategy that errs on every turn does not flood
    // the test's output.
    void Check(bool condition, const char* what) {
        if (!condition && failures.size() < 10) {
            failures.push_back(what);
        }
    }

    Table table;
    std::vector<std::string> failures;
};

}  // namespace match_test
