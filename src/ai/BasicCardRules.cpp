// The basic card play of AI_UseCardBasic and its CommonInfo, rule for rule, on the compact
// state: card lists become sets, and a list "sorted strongest first" is a set walked in the
// rules' strength order (ties in display order, as the hand the basic strategy sorts is kept).
#include "ai/BasicCardRules.h"

#include <algorithm>
#include <array>
#include <vector>

#include "ai/SearchState.h"

namespace {

using E_SUIT = Trump::E_SUIT;

// ReadRole picks one of these and BasicRulesCard switches on it. ALONE is the Napoleon with nobody
// else on his side.
enum class Role { NAPOLEON, ADJUTANT, ALONE, ALLIED };
// Where a special card is, as the seat sees it (CommonInfo::E_WHOSE).
enum class Whose { MINE, ADJUTANT, UNKNOWN, USED, MAYBE_NAPOLEON, NUM };

constexpr int32_t kNone = Trump::INVALID_ID;
constexpr int kSeats = SearchState::kSeats;
constexpr int32_t kQueen = NapoleonRule::GetYoromekiQueen();
constexpr int32_t kRequest = NapoleonRule::GetRequireJoker();
constexpr int32_t kJoker = Trump::JOKER_ID;
const uint64_t kPoints = cardset::PointMask();

// A negative id is in no set, and testing that first keeps the shift count from being negative.
bool Has(uint64_t set, int32_t id) {
    return id >= 0 && ((set >> static_cast<unsigned>(id)) & 1U) != 0;
}

bool HasSuit(uint8_t suits, E_SUIT suit) {
    return Trump::IsValidSuit(suit) && ((suits >> static_cast<int>(suit)) & 1U) != 0;
}

// Built once, on first use. The order matters in AdjutantLead, which takes the first suit that
// qualifies.
const std::vector<E_SUIT>& AllSuits() {
    static const std::vector<E_SUIT> suits = Trump::GetAllSuit();
    return suits;
}

// The snapshot of CommonInfo plus the terms the role strategies share.
class Situation {
public:
    // The steps build on one another: ReadSides needs hand, used and role, ReadTrick needs legal,
    // and WT and WO need the W that ReadTrick fills. A new field has to be set before the first
    // step that uses it.
    Situation(const SearchState& state, BasicDraw& draw)
        : st(state), r(*state.rules), m_Draw(draw) {
        me = st.ToMove();
        napoleon = st.napoleon;
        hand = st.hands[static_cast<size_t>(me)];
        // The discards count as seen for the Napoleon alone; adding them for another seat would
        // let it play on knowledge it does not have.
        used = st.played | (me == napoleon ? st.discards : 0);
        legal = st.Legal();
        nTricks = st.trick;
        nOrder = st.count;
        for (int i = 0; i < st.count; ++i) {
            trickCards |= cardset::Bit(st.trickCards[static_cast<size_t>(i)]);
        }
        n = cardset::Count(trickCards & kPoints);
        ReadRole();
        ReadPlaces();
        ReadTrick();
        ReadSides();
        const int size = cardset::Count(hand);
        // The fraction of trumps in the hand, which the draws use as a chance: 3 trumps in 8 cards
        // give 0.375. An empty hand gives 0 instead of a division by zero.
        share = size == 0 ? 0.0f
                          : static_cast<float>(cardset::Count(hand & TrumpMask())) /
                                static_cast<float>(size);
        // Set when the hand is all trumps, or from trick 9 on. The Napoleon's trump and side leads
        // then take the strongest card instead of sparing the named ones.
        E = share >= 1.0f || nTricks > 8;
        WT = W & TrumpMask();
        WO = W & ~TrumpMask();
    }

    // --- Sets walked by strength ------------------------------------------------------

    int32_t Strongest(uint64_t set) const {
        // The first hit in strength order is the answer; an empty set falls through to kNone.
        for (int8_t id : r.byStrength) {
            if (Has(set, id)) {
                return id;
            }
        }
        return kNone;
    }
    int32_t Weakest(uint64_t set) const {
        for (auto it = r.byStrength.rbegin(); it != r.byStrength.rend(); ++it) {
            if (Has(set, *it)) {
                return *it;
            }
        }
        return kNone;
    }
    // Gives kNone when the set holds only named cards, which lets the caller go on to its next
    // rule.
    int32_t FirstNonNamed(uint64_t set) const { return Strongest(set & ~r.named); }
    bool IsNamed(int32_t id) const { return Has(r.named, id); }
    uint64_t TrumpMask() const { return cardset::SuitMask(r.trump); }

    // --- CommonInfo's questions -------------------------------------------------------

    bool IsSame2Enable() const {
        switch (r.same2) {
            case NapoleonRule::E_SAME_2::FROM_TRICK_1:
                return true;
            case NapoleonRule::E_SAME_2::FROM_TRICK_2:
                return nTricks > 1;
            default:
                return false;
        }
    }
    // Asks whether the rule is in force at all, not whether it counts yet, so under FROM_TRICK_2 a
    // live 2 is already held back in trick 1.
    bool IsExistSame2() const {
        return r.same2 == NapoleonRule::E_SAME_2::FROM_TRICK_1 ||
               r.same2 == NapoleonRule::E_SAME_2::FROM_TRICK_2;
    }
    // Over once either card is gone, or when both are in this hand, as one seat cannot play both
    // to the same trick.
    bool IsExistYoromeki() const {
        return r.yoromeki && almighty != Whose::USED && queen != Whose::USED &&
               !(almighty == Whose::MINE && queen == Whose::MINE);
    }
    bool IsExistRequireJoker() const {
        return r.requireJoker && joker != Whose::USED && request != Whose::USED &&
               !(joker == Whose::MINE && request == Whose::MINE);
    }
    // GameInfo::GetMaybeHasSuit as this seat sees the seat e: a bit per suit.
    uint8_t MaybeSuits(int e) const {
        uint8_t suits = 0;
        for (E_SUIT suit : AllSuits()) {
            if (!st.IsVoid(e, suit)) {
                suits = static_cast<uint8_t>(suits | (1U << static_cast<int>(suit)));
            }
        }
        // The own seat stops here because the test below counts its hand as seen: with 11 hearts
        // played and the last 2 in hand, it would clear hearts for the very seat that holds them.
        if (e == me) {
            return suits;
        }
        const uint64_t known = used | hand;
        for (E_SUIT suit : AllSuits()) {
            if ((known & cardset::SuitMask(suit)) == cardset::SuitMask(suit)) {  // all 13 seen
                suits = static_cast<uint8_t>(suits & ~(1U << static_cast<int>(suit)));
            }
        }
        return suits;
    }

    // --- The shared terms -------------------------------------------------------------

    int Draw() { return m_Draw.Percent(); }
    bool Leading() const { return nOrder == 0; }
    bool Last() const { return nOrder == 4; }
    bool WinnerIsSecure() const {
        return winnerCard != kNone && (Trump::IsJoker(winnerCard) || IsNamed(winnerCard));
    }
    bool WinnerIsKnownAdjutant() const { return knownAdjutant >= 0 && knownAdjutant == winner; }
    // A partner of -1, unknown or absent, makes this false.
    bool PartnerHolds(int partner) const {
        return partner >= 0 && partner == winner && (Last() || WinnerIsSecure());
    }
    bool WinnerIsCertainAlly() const { return winner >= 0 && ((certainAllied >> winner) & 1U); }
    // One seat known to lack the suit is enough to clear it from allMaybe and end the life of its
    // 2.
    bool IsLive2(int32_t id) const {
        return Trump::GetNumber(id) == 2 && IsExistSame2() && HasSuit(allMaybe, Trump::GetSuit(id));
    }
    uint64_t LegalPoints() const { return legal & kPoints; }
    int32_t WeakestNonTrumpPoint() const { return Weakest(LegalPoints() & ~TrumpMask()); }

    // Acts only while both sides still need points and the points lying would complete either
    // need, as with need 3, enemyNeed 6 and n 3. Nobody plays after the last seat, so its weakest
    // winner is enough; earlier seats use their strongest against those to come.
    int32_t DecisiveTrick(int partner) const {
        if (need <= 0 || enemyNeed <= 0 || !(n >= need || n >= enemyNeed) || W == 0) {
            return kNone;
        }
        if (PartnerHolds(partner)) {
            return kNone;
        }
        return Last() ? Weakest(W) : Strongest(W);
    }
    int32_t Same2TrumpLead() {
        if (!IsSame2Enable()) {
            return kNone;
        }
        // With the front jack unplaced, draws 0 to 49 go on, 50 of 99. No number is spent when its
        // place is known or guessed.
        if (front == Whose::UNKNOWN && Draw() > 49) {
            return kNone;
        }
        const int32_t two = Trump::GetID(r.trump, 2);
        return Has(W, two) && HasSuit(allMaybe, r.trump) ? two : kNone;
    }
    // A trump lead has to pass two draws. A share of 0.5 passes r1 from 0 to 24, or 0 to 74 with
    // E; then in trick 3 with 4 winning trumps r2 must be below 85. Failing the first leaves the
    // second undrawn.
    int32_t TrumpLead() {
        if (WT == 0) {
            return kNone;
        }
        const int r1 = Draw();
        if (!(50.0f * share + (E ? 50.0f : 0.0f) > static_cast<float>(r1))) {
            return kNone;
        }
        const int r2 = Draw();
        if (!(r2 < 5 * (nTricks + cardset::Count(WT)) + 50)) {
            return kNone;
        }
        return E ? Strongest(WT) : FirstNonNamed(WT);
    }
    int32_t HeartProbe() {
        // The draw stands last, so it is spent only when the other tests pass; 0 to 29 go on. With
        // hearts as trumps WO holds none and the result is kNone.
        if (!IsExistYoromeki() || queen != Whose::UNKNOWN || WO == 0 || Draw() > 29) {
            return kNone;
        }
        return FirstNonNamed(WO & cardset::SuitMask(E_SUIT::HEART));
    }
    // Without E this gives kNone when just named cards are left, so a lead function can come back
    // empty and the caller's later rules must still find a card.
    int32_t SideLead() const {
        if (WO == 0) {
            return kNone;
        }
        return E ? Strongest(WO) : FirstNonNamed(WO);
    }
    int32_t YoromekiCapture() const {
        // The queen is in W only if TrickWinner lets her take this trick, so the rules decide the
        // capture, not this test.
        if (IsExistYoromeki() && queen == Whose::MINE &&
            Has(trickCards, NapoleonRule::GetAlmighty()) && Has(W, kQueen)) {
            return kQueen;
        }
        return kNone;
    }
    int32_t Same2Win() const {
        if (!IsSame2Enable()) {
            return kNone;
        }
        // Each 2 must pass the suit test too, so Strongest alone would not do. For a leader W is
        // every legal card, so this can also choose a lead.
        for (int8_t id : r.byStrength) {
            if (Has(W, id) && Trump::GetNumber(id) == 2 && HasSuit(allMaybe, Trump::GetSuit(id))) {
                return id;
            }
        }
        return kNone;
    }
    // Judges by the first of the three not yet played: with the almighty used and the front jack
    // in hand the answer is false, wherever the back jack is.
    bool UnlessMine() const {
        for (Whose place : {almighty, front, back}) {
            if (place != Whose::USED) {
                return place != Whose::MINE;
            }
        }
        return true;
    }
    // Holds back points, the joker and live 2s. If nothing else is legal it chooses from all legal
    // cards, so a card comes out whenever legal is not empty.
    int32_t SafeDiscard() const {
        uint64_t rest = 0;
        for (uint64_t s = legal; s != 0; s &= s - 1) {
            const int32_t id = cardset::First(s);
            if (!Has(kPoints, id) && !Trump::IsJoker(id) && !IsLive2(id)) {
                rest |= cardset::Bit(id);
            }
        }
        return Weakest(rest != 0 ? rest : legal);
    }
    // Unlike the test in NapoleonLead, this does not ask for the joker's place to be known.
    bool JokerRequestLeadReady() const { return IsExistRequireJoker() && request == Whose::MINE; }

    const SearchState& st;
    const SearchRules& r;
    int me = 0;
    int napoleon = 0;
    Role role = Role::ALLIED;
    uint64_t hand = 0;
    uint64_t used = 0;
    uint64_t legal = 0;
    uint64_t trickCards = 0;
    int nTricks = 0;
    int nOrder = 0;
    int n = 0;
    // NUM stays while the card's rule is off; UNKNOWN means that the rule is on but the card is
    // not placed.
    Whose queen = Whose::NUM;
    Whose request = Whose::NUM;
    Whose almighty = Whose::UNKNOWN;
    Whose front = Whose::UNKNOWN;
    Whose back = Whose::UNKNOWN;
    Whose joker = Whose::UNKNOWN;
    int winner = -1;
    int32_t winnerCard = kNone;
    // Legal cards that would take the trick as it lies; seats still to play may beat them.
    uint64_t W = 0;
    uint64_t WT = 0;
    uint64_t WO = 0;
    uint8_t maybeAdjutant = 0;  // bit per seat
    uint8_t certainAllied = 0;  // bit per seat
    int knownAdjutant = -1;
    uint8_t allMaybe = 0;  // bit per suit
    bool napoleonTurnFinished = false;
    // Points each side still lacks; zero or less means that its goal is reached.
    int need = 0;
    int enemyNeed = 0;
    float share = 0.0f;
    bool E = false;

private:
    void ReadRole() {
        if (me == napoleon) {
            // The mask has one bit per seat, so equality with the Napoleon's own bit means that he
            // has no partner.
            role = st.napoleonSide == (1U << napoleon) ? Role::ALONE : Role::NAPOLEON;
        } else {
            role = st.InNapoleonSide(me) ? Role::ADJUTANT : Role::ALLIED;
        }
    }

    void ReadPlaces() {
        if (r.yoromeki) {
            queen = Whose::UNKNOWN;
        }
        if (r.requireJoker) {
            request = Whose::UNKNOWN;
        }
        // The Napoleon names the strongest card he lacks.
        const int32_t named = st.adjutantCard;
        // Guesses run down the order of naming: if the back jack was named, the almighty and the
        // front jack are put with the Napoleon, while the back jack and the joker stay unknown
        // until the facts below.
        if (!NapoleonRule::IsAlmighty(named)) {
            almighty = Whose::MAYBE_NAPOLEON;
            if (named != r.frontJack) {
                front = Whose::MAYBE_NAPOLEON;
                if (named != r.backJack) {
                    back = Whose::MAYBE_NAPOLEON;
                    if (!Trump::IsJoker(named) && r.useJoker) {
                        joker = Whose::MAYBE_NAPOLEON;
                    }
                }
            }
        }
        // Facts overwrite the guesses, so these calls must come after them. The hand is tested
        // before the named card, so a Napoleon who holds the card he named sees it as MINE, not
        // ADJUTANT.
        const auto fact = [&](Whose& place, int32_t id) {
            if (Has(used, id)) {
                place = Whose::USED;
            } else if (Has(hand, id)) {
                place = Whose::MINE;
            } else if (id == named) {
                place = Whose::ADJUTANT;
            }
        };
        if (r.yoromeki) {
            fact(queen, kQueen);
        }
        if (r.requireJoker) {
            fact(request, kRequest);
        }
        fact(almighty, NapoleonRule::GetAlmighty());
        fact(front, r.frontJack);
        fact(back, r.backJack);
        fact(joker, kJoker);
    }

    void ReadTrick() {
        if (st.count > 0) {
            const int index = r.TrickWinner(st.trick, st.trickCards.data(), st.count);
            if (index >= 0) {
                // The index counts from the leader: leader 3 and index 4 give seat 2.
                winner = (st.leader + index) % kSeats;
                winnerCard = st.trickCards[static_cast<size_t>(index)];
            }
        }
        if (st.count == 0) {
            W = legal;  // a lead wins the trick so far
        }
        // Each legal card is tried in the next free slot of a copy and kept if TrickWinner puts it
        // on top, so special rules applied there hold here as well.
        std::array<int8_t, kSeats> cards = st.trickCards;
        for (uint64_t s = st.count == 0 ? 0 : legal; s != 0; s &= s - 1) {
            const int32_t id = cardset::First(s);
            cards[static_cast<size_t>(st.count)] = static_cast<int8_t>(id);
            if (r.TrickWinner(st.trick, cards.data(), st.count + 1) == st.count) {
                W |= cardset::Bit(id);
            }
        }
        for (int i = 0; i < st.count; ++i) {
            napoleonTurnFinished = napoleonTurnFinished || (st.leader + i) % kSeats == napoleon;
        }
    }

    void ReadSides() {
        std::array<uint8_t, kSeats> maybe{};
        // Starts with all four suits; each seat then removes those it is known to lack.
        allMaybe = 0x0F;
        for (int e = 0; e < kSeats; ++e) {
            maybe[static_cast<size_t>(e)] = MaybeSuits(e);
            allMaybe &= maybe[static_cast<size_t>(e)];
        }
        if (st.publicAdjutant >= 0) {
            maybeAdjutant = static_cast<uint8_t>(1U << st.publicAdjutant);
        } else if (Trump::IsJoker(st.adjutantCard)) {
            // The joker has no suit, so voids cannot rule out a seat and all five stay candidates.
            maybeAdjutant = 0x1F;
        } else {
            const E_SUIT suit = Trump::GetSuit(st.adjutantCard);
            for (int e = 0; e < kSeats; ++e) {
                if (HasSuit(maybe[static_cast<size_t>(e)], suit)) {
                    maybeAdjutant = static_cast<uint8_t>(maybeAdjutant | (1U << e));
                }
            }
        }
        // A single remaining candidate settles the matter, even if only voids have ruled out the
        // others and the card has not been shown.
        if (cardset::Count(maybeAdjutant) == 1) {
            knownAdjutant = cardset::First(maybeAdjutant);
        }
        const uint8_t withNapoleon = static_cast<uint8_t>(maybeAdjutant | (1U << napoleon));
        // With seat 0 as Napoleon and seats 2 and 3 as candidates, seats 1 and 4 are certain
        // allies.
        certainAllied = static_cast<uint8_t>(0x1F & ~withNapoleon);
        CountPoints();
    }

    // Splits the points taken once per possible adjutant and keeps each side's lowest total, so
    // both needs come out as the largest the candidates allow.
    void CountPoints() {
        int minNF = 20;
        int maxNF = 0;
        int minAF = 20;
        int maxAF = 0;
        for (int m = 0; m < kSeats; ++m) {
            if (((maybeAdjutant >> m) & 1U) == 0) {
                continue;
            }
            // A revealed adjutant is the sole candidate. Before that, an adjutant or lone Napoleon
            // counts just itself, and the other roles leave themselves out.
            bool bCounts = true;
            if (st.publicAdjutant >= 0) {
                bCounts = m == st.publicAdjutant;
            } else if (role == Role::ADJUTANT || role == Role::ALONE) {
                bCounts = m == me;
            } else {
                bCounts = m != me;
            }
            if (!bCounts) {
                continue;
            }
            int nf = 0;
            int af = 0;
            for (int e = 0; e < kSeats; ++e) {
                (e == napoleon || e == m ? nf : af) += st.points[static_cast<size_t>(e)];
            }
            minNF = std::min(minNF, nf);
            maxNF = std::max(maxNF, nf);
            minAF = std::min(minAF, af);
            maxAF = std::max(maxAF, af);
        }
        const bool bOwnNF = role != Role::ALLIED;
        // The two goals add up to 21, so both cannot be met with 20 points: 13 for the Napoleon
        // leaves 8 for the allies. If his side has at least 9 and theirs at least 5, he sees need
        // 4 and enemyNeed 3.
        const int goal = bOwnNF ? st.goal : 21 - st.goal;
        const int enemyGoal = bOwnNF ? 21 - st.goal : st.goal;
        need = goal - (bOwnNF ? minNF : minAF);
        enemyNeed = enemyGoal - (bOwnNF ? minAF : minNF);
    }

    BasicDraw& m_Draw;
};

// --- The Napoleon -----------------------------------------------------------------------

int32_t NapoleonLead(Situation& s) {
    if (s.joker == Whose::MINE) {
        if (s.IsExistRequireJoker()) {
            return kJoker;
        }
        // In trick 2 with 3 winning trumps the limit is 75, so draws 0 to 74 lead the joker; the
        // chance grows as the match goes on.
        if (s.Draw() < 5 * (s.nTricks + cardset::Count(s.WT)) + 50) {
            return kJoker;
        }
    }
    if (const int32_t card = s.Same2TrumpLead(); card != kNone) {
        return card;
    }
    // The request waits until the joker has been placed, if only by a guess from the naming.
    if (s.IsExistRequireJoker() && s.joker != Whose::UNKNOWN && s.request == Whose::MINE) {
        return kRequest;
    }
    if (const int32_t card = s.TrumpLead(); card != kNone) {
        return card;
    }
    if (const int32_t card = s.HeartProbe(); card != kNone) {
        return card;
    }
    return s.SideLead();
}

// A point is given only when the known adjutant has the trick and nobody can follow, or his card
// counts as secure; otherwise points are kept.
int32_t NapoleonFeed(const Situation& s) {
    if (s.WinnerIsKnownAdjutant() && (s.Last() || s.WinnerIsSecure())) {
        const int32_t point = s.WeakestNonTrumpPoint();
        if (point != kNone && !s.IsNamed(point)) {
            return point;
        }
    }
    return s.SafeDiscard();
}

int32_t NapoleonWeakWin(Situation& s) {
    // Drawn before the named test, so a number is spent on either path. A share of 0.375 passes
    // draws 0 to 37.
    const int draw = s.Draw();
    if (100.0f * s.share > static_cast<float>(draw) && !s.IsNamed(s.Weakest(s.W))) {
        return s.Weakest(s.W);
    }
    return NapoleonFeed(s);
}

int32_t NapoleonCard(Situation& s) {
    if (const int32_t card = s.DecisiveTrick(s.knownAdjutant); card != kNone) {
        return card;
    }
    // Must stay ahead of the rules below, which take a card from W and rely on it not being empty.
    if (s.W == 0) {
        return NapoleonFeed(s);
    }
    if (s.Leading()) {
        if (const int32_t card = NapoleonLead(s); card != kNone) {
            return card;
        }
    }
    if (const int32_t card = s.YoromekiCapture(); card != kNone) {
        return card;
    }
    if (const int32_t card = s.Same2Win(); card != kNone) {
        return card;
    }
    if (s.knownAdjutant >= 0) {
        if (s.PartnerHolds(s.knownAdjutant)) {
            return NapoleonFeed(s);
        }
        return NapoleonWeakWin(s);
    }
    // With the adjutant unknown, the points lying set the effort: none means a discard, 1 or 2 a
    // win by chance, 3 or more a real contest.
    if (s.n == 0) {
        return NapoleonFeed(s);
    }
    if (s.n <= 2) {
        return NapoleonWeakWin(s);
    }
    if (s.Last()) {
        return s.Weakest(s.W);
    }
    if (s.E) {
        return s.Strongest(s.W);
    }
    if (const int32_t card = s.FirstNonNamed(s.W); card != kNone) {
        return card;
    }
    // Reached when all winning cards are named, so NapoleonWeakWin spends its draw and then feeds.
    return NapoleonWeakWin(s);
}

// --- The adjutant -----------------------------------------------------------------------

int32_t AdjutantLead(const Situation& s) {
    if (s.joker == Whose::MINE && (s.IsExistRequireJoker() || s.UnlessMine())) {
        return kJoker;
    }
    if (s.IsExistRequireJoker() && s.joker != Whose::UNKNOWN && s.request == Whose::MINE) {
        return kRequest;
    }
    // Lead a suit the Napoleon is void in, so that he can trump it.
    const uint8_t napoleonSuits = s.MaybeSuits(s.napoleon);
    for (E_SUIT suit : AllSuits()) {
        const uint64_t cards = s.W & cardset::SuitMask(suit);
        if (HasSuit(napoleonSuits, suit) || cards == 0) {
            continue;
        }
        // From trick 6 on the strongest card of the suit goes. Earlier it is the weakest, and a
        // suit whose weakest winner is named is passed over.
        if (s.nTricks >= 6) {
            return s.Strongest(cards);
        }
        if (!s.IsNamed(s.Weakest(cards))) {
            return s.Weakest(cards);
        }
    }
    return kNone;
}

int32_t AdjutantFeed(const Situation& s) {
    // The Napoleon being ahead so far is enough; unlike NapoleonFeed, this does not wait for the
    // last seat or a secure card.
    if (s.winner == s.napoleon) {
        const uint64_t points = s.LegalPoints() & ~s.TrumpMask();
        if (points != 0) {
            // The queen goes ahead of weaker points here; once played she can no longer catch an
            // almighty in the Napoleon's hand.
            if (s.IsExistYoromeki() && Has(points, kQueen) && s.almighty == Whose::MAYBE_NAPOLEON) {
                return kQueen;
            }
            const int32_t weakest = s.WeakestNonTrumpPoint();
            if (weakest != kNone && !s.IsNamed(weakest)) {
                return weakest;
            }
        }
    }
    return s.SafeDiscard();
}

int32_t AdjutantCard(Situation& s) {
    if (const int32_t card = s.DecisiveTrick(s.napoleon); card != kNone) {
        return card;
    }
    if (s.W == 0) {
        return AdjutantFeed(s);
    }
    if (s.Leading()) {
        if (const int32_t card = AdjutantLead(s); card != kNone) {
            return card;
        }
    }
    if (!s.napoleonTurnFinished) {
        int count = 0;
        for (Whose place : {s.almighty, s.front, s.back}) {
            count += place == Whose::MINE || place == Whose::MAYBE_NAPOLEON ? 1 : 0;
        }
        // 11 - nTricks is the number of tricks left, this one included. At most three cards are
        // counted, so the rule cannot apply before trick 8, where it needs all three; in trick 9
        // two are enough.
        if (count >= 11 - s.nTricks && s.IsNamed(s.Strongest(s.W))) {
            return s.Strongest(s.W);
        }
    }
    if (const int32_t card = s.YoromekiCapture(); card != kNone) {
        return card;
    }
    if (const int32_t card = s.Same2Win(); card != kNone) {
        return card;
    }
    // Anyone but the Napoleon is beaten with the weakest winner. Before trick 6 a named card is
    // not spent on that, and AdjutantFeed chooses instead.
    if (s.winner != s.napoleon && (!s.IsNamed(s.Weakest(s.W)) || s.nTricks >= 6)) {
        return s.Weakest(s.W);
    }
    return AdjutantFeed(s);
}

// --- The Napoleon who is his own adjutant -----------------------------------------------

int32_t LoneNapoleonLead(Situation& s) {
    if (s.JokerRequestLeadReady()) {
        return kRequest;
    }
    if (s.joker == Whose::MINE) {
        if (s.IsExistRequireJoker()) {
            return kJoker;
        }
        // UnlessMine stands first, so no number is drawn when the joker is held back.
        if (s.UnlessMine() && s.Draw() < 5 * (cardset::Count(s.WT) + s.nTricks) + 50) {
            return kJoker;
        }
    }
    if (const int32_t card = s.Same2TrumpLead(); card != kNone) {
        return card;
    }
    if (const int32_t card = s.TrumpLead(); card != kNone) {
        return card;
    }
    if (const int32_t card = s.HeartProbe(); card != kNone) {
        return card;
    }
    return s.SideLead();
}

int32_t LoneNapoleonCard(Situation& s) {
    // No seat is -1, so DecisiveTrick does not stand aside for a partner.
    if (const int32_t card = s.DecisiveTrick(-1); card != kNone) {
        return card;
    }
    if (s.W == 0) {
        return s.SafeDiscard();
    }
    if (s.Leading()) {
        if (const int32_t card = LoneNapoleonLead(s); card != kNone) {
            return card;
        }
    }
    if (const int32_t card = s.YoromekiCapture(); card != kNone) {
        return card;
    }
    if (const int32_t card = s.Same2Win(); card != kNone) {
        return card;
    }
    if (s.Last()) {
        // The last seat spends this draw whatever E says.
        const int draw = s.Draw();
        if (100.0f * s.share > static_cast<float>(draw) && s.E && !s.IsNamed(s.Weakest(s.W))) {
            return s.Weakest(s.W);
        }
    }
    if (!s.Last() && s.n >= 3) {
        if (const int32_t card = s.E ? s.Strongest(s.W) : s.FirstNonNamed(s.W); card != kNone) {
            return card;
        }
    }
    return s.SafeDiscard();
}

// --- The allied forces ------------------------------------------------------------------

int32_t AlliedLead(const Situation& s) {
    if (s.JokerRequestLeadReady()) {
        return kRequest;
    }
    if (Has(s.W, kJoker)) {
        return kJoker;
    }
    const int32_t named = s.st.adjutantCard;
    // With one candidate left there is nothing to find out, and a named joker has no suit to lead.
    if (s.st.publicAdjutant < 0 && !Trump::IsJoker(named) && cardset::Count(s.maybeAdjutant) >= 2) {
        // Probe the adjutant card's suit to make its holder show himself.
        const uint64_t cards = s.W & cardset::SuitMask(Trump::GetSuit(named));
        if (cards != 0) {
            return s.Weakest(cards);
        }
        if (s.WT != 0) {
            return s.Weakest(s.WT);
        }
    }
    return kNone;
}

// Withholds the queen while she can still catch the almighty. Just the weakest remaining point is
// tested: if it is named, nothing is given, even with other points legal.
int32_t WeakestGift(const Situation& s) {
    uint64_t points = s.LegalPoints();
    if (s.IsExistYoromeki()) {
        points &= ~cardset::Bit(kQueen);
    }
    const int32_t weakest = s.Weakest(points);
    return weakest != kNone && !s.IsNamed(weakest) ? weakest : kNone;
}

// Unlike SafeDiscard, this does not hold back points as such; strength alone decides among the
// cards left after the exceptions.
int32_t AlliedDiscard(const Situation& s) {
    uint64_t rest = 0;
    for (uint64_t set = s.legal; set != 0; set &= set - 1) {
        const int32_t id = cardset::First(set);
        if (s.IsLive2(id) || (s.IsExistYoromeki() && id == kQueen) ||
            (s.IsExistRequireJoker() && id == kRequest)) {
            continue;
        }
        rest |= cardset::Bit(id);
    }
    return s.Weakest(rest != 0 ? rest : s.legal);
}

int32_t AlliedTail(const Situation& s) {
    // Nobody can overtake an ally here, so a point given is sure to stay with the side.
    if (s.WinnerIsCertainAlly() && s.Last()) {
        if (s.LegalPoints() == 0) {
            uint64_t plain = 0;
            for (uint64_t set = s.legal; set != 0; set &= set - 1) {
                const int32_t id = cardset::First(set);
                plain |= s.IsLive2(id) ? 0 : cardset::Bit(id);
            }
            return s.Weakest(plain != 0 ? plain : s.legal);
        }
        if (const int32_t card = WeakestGift(s); card != kNone) {
            return card;
        }
    }
    if (s.winner != s.napoleon && !s.WinnerIsKnownAdjutant()) {
        // Points lying plus seats still to play: an empty trick with one seat to come gives 1 and
        // passes, one point with one seat to come gives 2 and does not.
        if (s.n + (4 - s.nOrder) <= 1) {
            if (const int32_t card = WeakestGift(s); card != kNone) {
                return card;
            }
        }
        // Fewer than two points per trick have been seen, counting this one: in trick 4 the limit
        // is 8, so 7 seen allow a gift.
        if (cardset::Count(s.used & kPoints) < 2 * s.nTricks) {
            if (const int32_t card = WeakestGift(s); card != kNone) {
                return card;
            }
        }
    }
    return AlliedDiscard(s);
}

int32_t AlliedCard(Situation& s) {
    // A trick that completes the own goal is left to a certain ally. One that completes only the
    // enemy's, as with need 5, enemyNeed 2 and n 3, is taken with the strongest card even over an
    // ally.
    if (s.need > 0 && s.enemyNeed > 0 && s.W != 0) {
        if (s.n >= s.need && !s.WinnerIsCertainAlly()) {
            return s.Strongest(s.W);
        }
        if (s.n < s.need && s.n >= s.enemyNeed) {
            return s.Strongest(s.W);
        }
    }
    if (s.W == 0) {
        return AlliedTail(s);
    }
    if (s.Last()) {
        // Nobody can beat the last seat's winner, so a point card is preferred: its point goes to
        // the own side with the trick.
        const int32_t point = s.Weakest(s.W & kPoints);
        return point != kNone ? point : s.Weakest(s.W);
    }
    if (s.Leading()) {
        if (const int32_t card = AlliedLead(s); card != kNone) {
            return card;
        }
    }
    if (const int32_t card = s.YoromekiCapture(); card != kNone) {
        return card;
    }
    if (const int32_t card = s.Same2Win(); card != kNone) {
        return card;
    }
    if (s.n >= 2) {
        return s.Strongest(s.W);
    }
    // A leader has no winner yet, which counts as no certain ally, so he leads his weakest card if
    // the rules above gave none.
    if (!s.WinnerIsCertainAlly()) {
        return s.Weakest(s.W);
    }
    return AlliedTail(s);
}

}  // namespace

int32_t BasicRulesCard(const SearchState& state, BasicDraw& draw) {
    // The snapshot refers to state and draw and is not updated, so it serves for one decision and
    // must be built again after a card is played.
    Situation s(state, draw);
    switch (s.role) {
        case Role::NAPOLEON:
            return NapoleonCard(s);
        case Role::ADJUTANT:
            return AdjutantCard(s);
        case Role::ALONE:
            return LoneNapoleonCard(s);
        case Role::ALLIED:
            return AlliedCard(s);
    }
    return kNone;
}
