/*
 * Moves a simulated match forward card by card and scores its end. Playout alternates RolloutCard,
 * which picks from Legal, with Play, which updates hands, public knowledge and points. A rollout
 * choice is forced, made by the basic rules, random, or made by Follow, in that order of
 * precedence. All chance comes from the generator passed in, so the same state and seed replay the
 * same match.
 */
#include "ai/SearchState.h"

#include "ai/BasicCardRules.h"
#include "ai/SearchRandom.h"

namespace {

const uint64_t kPoints = cardset::PointMask();
constexpr int32_t kRequireJoker = NapoleonRule::GetRequireJoker();

int Worth(const SearchRules& rules, int32_t id) {
    return rules.worth[static_cast<size_t>(id)];
}

// The card of the set with the least worth; prefer non-picture cards when asked.
int32_t Weakest(const SearchRules& rules, uint64_t set) {
    // An empty set returns -1; equal worth goes to the lower id.
    int32_t best = -1;
    int bestWorth = 1000;
    for (uint64_t s = set; s != 0; s &= s - 1) {
        const int32_t id = cardset::First(s);
        const int worth = Worth(rules, id);
        if (worth < bestWorth) {
            best = id;
            bestWorth = worth;
        }
    }
    return best;
}

// The set must not be empty: Below(0) is 0 and Nth would then return 64.
int32_t RandomCard(uint64_t set, SearchRandom& random) {
    return cardset::Nth(set,
                        static_cast<int>(random.Below(static_cast<uint32_t>(cardset::Count(set)))));
}

int32_t Follow(const SearchState& state, uint64_t legal) {
    const SearchRules& rules = *state.rules;
    const int seat = state.ToMove();
    const int winner = rules.TrickWinner(state.trick, state.trickCards.data(), state.count);
    // With winner at -1 this seat means nothing, which is why friendWins tests winner first.
    const int winnerSeat = (state.leader + winner) % SearchState::kSeats;
    const bool friendWins =
        winner >= 0 && state.InNapoleonSide(winnerSeat) == state.InNapoleonSide(seat);
    if (friendWins) {
        // Give the side a picture card that is cheap to lose.
        const uint64_t cheapPoints = legal & kPoints;
        uint64_t plainPoints = 0;
        for (uint64_t s = cheapPoints; s != 0; s &= s - 1) {
            const int32_t id = cardset::First(s);
            if (Worth(rules, id) < 30) {
                plainPoints |= cardset::Bit(id);
            }
        }
        // Strong point cards are held back; without a plain one the weakest legal card goes, point
        // or not.
        return Weakest(rules, plainPoints != 0 ? plainPoints : legal);
    }
    std::array<int8_t, SearchState::kSeats> cards = state.trickCards;
    int32_t bestWin = -1;
    int bestWorth = 1000;
    for (uint64_t s = legal; s != 0; s &= s - 1) {
        const int32_t id = cardset::First(s);
        cards[static_cast<size_t>(state.count)] = static_cast<int8_t>(id);
        // Tries each card at the next position of a copied trick; it wins so far when TrickWinner
        // names that position. Seats still to play are not considered, and the cheapest winning
        // card is taken.
        if (rules.TrickWinner(state.trick, cards.data(), state.count + 1) == state.count &&
            Worth(rules, id) < bestWorth) {
            bestWin = id;
            bestWorth = Worth(rules, id);
        }
    }
    if (bestWin >= 0) {
        return bestWin;
    }
    // Avoiding points comes before saving strength: a trump 2 of worth 32 is thrown rather than a
    // plain point card of worth 13.
    const uint64_t plain = legal & ~kPoints;
    return Weakest(rules, plain != 0 ? plain : legal);
}

}  // namespace

uint64_t SearchState::Legal() const {
    const uint64_t hand = hands[static_cast<size_t>(ToMove())];
    if (count == 0) {
        return hand;
    }
    // Comes before following suit: when this card leads, a held Joker is the only legal card, even
    // if the hand has the led suit.
    if (rules->requireJoker && trickCards[0] == kRequireJoker && !jokerPlayed &&
        (hand & cardset::kJoker) != 0) {
        return cardset::kJoker;
    }
    const uint64_t suit = hand & cardset::SuitMask(rules->LeadSuit(trickCards[0]));
    // The Joker may be played beside the led suit. If the Joker led without a trump, SuitMask is
    // empty and the whole hand is legal.
    return suit != 0 ? suit | (hand & cardset::kJoker) : hand;
}

void SearchState::Play(int32_t card) {
    const int seat = ToMove();
    hands[static_cast<size_t>(seat)] &= ~cardset::Bit(card);
    played |= cardset::Bit(card);
    // Failing to follow proves that the seat is out of the led suit, but a Joker proves nothing,
    // since it is legal either way. Seat 2 lacking suit 3 sets bit 4 * 2 + 3 = 11.
    if (count > 0 && !Trump::IsJoker(card)) {
        const Trump::E_SUIT lead = rules->LeadSuit(trickCards[0]);
        if (Trump::IsValidSuit(lead) && Trump::GetSuit(card) != lead) {
            voids |= 1U << (4 * seat + static_cast<int>(lead));
        }
    }
    // Playing the adjutant card shows the table who holds it.
    if (card == adjutantCard) {
        publicAdjutant = static_cast<int8_t>(seat);
    }
    trickCards[static_cast<size_t>(count)] = static_cast<int8_t>(card);
    ++count;
    if (Trump::IsJoker(card)) {
        jokerPlayed = true;
    }
    if (count < kSeats) {
        return;
    }
    const int index = rules->TrickWinner(trick, trickCards.data(), count);
    // A trick that no way decides goes to its leader.
    const int winner = (leader + (index < 0 ? 0 : index)) % kSeats;
    int taken = 0;
    for (int8_t id : trickCards) {
        taken += static_cast<int>((kPoints >> static_cast<unsigned>(id)) & 1U);
    }
    points[static_cast<size_t>(winner)] =
        static_cast<int8_t>(points[static_cast<size_t>(winner)] + taken);
    leader = static_cast<int8_t>(winner);
    // The old cards stay in trickCards; count at 0 marks them as void until they are overwritten.
    count = 0;
    ++trick;
}

int SearchState::NapoleonPoints() const {
    int total = 0;
    for (int seat = 0; seat < kSeats; ++seat) {
        if (InNapoleonSide(seat)) {
            total += points[static_cast<size_t>(seat)];
        }
    }
    return total;
}

double SearchState::ValueFor(bool bNapoleonSide) const {
    const int napoleon = NapoleonPoints();
    int all = 0;
    for (int8_t p : points) {
        all += p;
    }
    const bool won = (napoleon >= goal) == bNapoleonSide;
    const int side = bNapoleonSide ? napoleon : all - napoleon;
    // The win weighs 1 and each point 0.01, so points only separate results with the same outcome.
    // With goal 13 and 14 of 20 points, the Napoleon's side gets 1.14 and the other 0.06.
    return (won ? 1.0 : 0.0) + 0.01 * side;
}

namespace {

// The basic rules' chance draws, from the rollout's generator.
class RolloutDraw final : public BasicDraw {
public:
    explicit RolloutDraw(SearchRandom& random) : m_Random(random) {}
    int Percent() override { return static_cast<int>(m_Random.Below(99)); }

private:
    SearchRandom& m_Random;
};

}  // namespace

int32_t RolloutCard(const SearchState& state, SearchRandom& random) {
    const uint64_t legal = state.Legal();
    // True for a single card, which is then played without a draw. The state must offer at least
    // one legal card.
    if ((legal & (legal - 1)) == 0) {
        return cardset::First(legal);
    }
    if ((state.basicSeats >> state.ToMove()) & 1U) {
        RolloutDraw draw(random);
        const int32_t card = BasicRulesCard(state, draw);
        // As the seat hook does, a card the rules cannot give is replaced by a random one.
        return Trump::IsValidID(card) && (legal & cardset::Bit(card)) != 0
                   ? card
                   : RandomCard(legal, random);
    }
    // The draw stands first so that it is spent even on a lead; swapping the tests would shift
    // every later draw of a seeded run. Leads are always random, and Follow relies on that because
    // it needs a card on the table; about one reply in ten is random too.
    if (random.Below(10) == 0 || state.count == 0) {
        return RandomCard(legal, random);
    }
    return Follow(state, legal);
}

// Changes the caller's state in place, so a search that needs the position again must pass a copy.
void Playout(SearchState& state, SearchRandom& random) {
    while (!state.IsOver()) {
        state.Play(RolloutCard(state, random));
    }
}
