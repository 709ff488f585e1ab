/*
 * Turns the match record into what one seat can know, then deals the unseen cards in ways that fit
 * that knowledge. Read works out the unseen set, how many cards each holder still needs and which
 * cards it cannot hold; the sampling methods are const and work from those figures. SampleUniform
 * makes one fitting deal, and Sample draws several and keeps the one with the smallest Shortfall.
 * The states handed out carry a pointer to the rules given to Read, so those rules must outlive
 * the view and its samples.
 */
#include "ai/SeatView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ai/AI_DeclareBasic.h"
#include "ai/AI_SelectAdjutantBasic.h"
#include "ai/SearchRandom.h"
#include "match/GameInfo.h"
#include "match/Player.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

// Every seat plus the pile, whose index kPile comes right after the last seat.
constexpr int kHolders = SeatView::kSeats + 1;
// Deals drawn at most per sample to find one where the Napoleon's hand is worth its bid.
constexpr int kBidTries = 8;
// The shortfall counted for each card stronger than the named one that the Napoleon lacks.
constexpr float kMissingLikely = 2.0f;
// The shortfall counted for each card a basic seat has played that its rules would not play.
constexpr float kMisfit = 2.0f;

// The seats that played a card other than the Joker to a Joker request while the Joker was
// still out: they cannot hold it.
std::array<bool, SeatView::kSeats> RefusedJokerRequest(const GameInfo& gameInfo,
                                                       const SearchRules& rules) {
    std::array<bool, SeatView::kSeats> refused{};
    // Without the request rule or without a Joker in the game a missing Joker proves nothing, so
    // no seat is marked.
    if (!rules.requireJoker || !rules.useJoker) {
        return refused;
    }
    // Carried across the tricks: once the Joker has appeared, later requests say nothing about who
    // holds it.
    bool jokerOut = false;
    for (int t = 1; t <= gameInfo.GetWhatTrick(); ++t) {
        const S_TrickInfo* trick = gameInfo.GetTrickInfo(t);
        if (trick == nullptr) {
            continue;
        }
        const std::vector<int32_t>& cards = trick->Cards();
        // Decided by the lead before the trick is walked. If the cards are request, plain, Joker,
        // plain, only the second card's player is marked, because the fourth card came after the
        // Joker was out.
        const bool request =
            !cards.empty() && NapoleonRule::IsRequireJoker(cards.front()) && !jokerOut;
        for (size_t i = 0; i < cards.size(); ++i) {
            if (Trump::IsJoker(cards[i])) {
                jokerOut = true;
            } else if (request && i > 0 && !jokerOut) {
                refused[static_cast<size_t>(trick->GetPlayer(static_cast<int>(i)))] = true;
            }
        }
    }
    return refused;
}

// A Napoleon names the strongest card he lacks: the Almighty, the jacks, the Joker, then the
// trumps from the Ace down. The cards before the named one are most likely his.
uint64_t StrongerThanNamed(int32_t named, Trump::E_SUIT trump, const SearchRules& rules) {
    std::vector<int32_t> order = {NapoleonRule::GetAlmighty(), NapoleonRule::GetFrontJack(),
                                  NapoleonRule::GetBackJack()};
    if (rules.useJoker) {
        order.push_back(Trump::GetJokerID());
    }
    const size_t specials = order.size();
    for (size_t i = 1; i < AI_SelectAdjutantBasic::CANDIDATE_NUMBERS.size(); ++i) {
        order.push_back(Trump::GetID(trump, AI_SelectAdjutantBasic::CANDIDATE_NUMBERS[i]));
    }
    const auto at = std::find(order.begin(), order.end(), named);
    // A named card outside the list leaves only the specials as stronger ones. If the back jack
    // was named, the set is the Almighty and the front jack. Should a card occur twice in the
    // order, find stops at the first and the bit set merges the rest.
    const auto end = at != order.end() ? at : order.begin() + static_cast<std::ptrdiff_t>(specials);
    uint64_t set = 0;
    for (auto it = order.begin(); it != end; ++it) {
        set |= Trump::IsValidID(*it) ? cardset::Bit(*it) : 0;
    }
    return set;
}

// The public record a seat playing by the basic rules reads (the suits each seat failed to
// follow), and which of the other seats are known to play by those rules.
void ReadBasicSeats(const GameInfo& gameInfo, int me, SearchState& base) {
    // Uses the layout IsVoid reads, four bits a seat: seat 2 with a suit numbered 1 sets bit 9.
    // The own seat is recorded too, since its voids are as public as the others'.
    for (int seat = 0; seat < SeatView::kSeats; ++seat) {
        const auto e = static_cast<Seat>(seat);
        for (Trump::E_SUIT suit : gameInfo.GetVoidSuits(e)) {
            base.voids |= 1U << (4 * seat + static_cast<int>(suit));
        }
    }
    base.basicSeats = BasicSeats(gameInfo, me);
}

}  // namespace

// The own seat is left out even when it plays by the basic rules, and an empty seat is skipped.
// Seats 1 and 3 give 2 + 8 = 10.
uint8_t BasicSeats(const GameInfo& gameInfo, int me) {
    uint8_t seats = 0;
    for (int seat = 0; seat < SeatView::kSeats; ++seat) {
        const Player* other = gameInfo.GetPlayer(static_cast<Seat>(seat));
        if (seat != me && other != nullptr && other->PlaysByBasicRules()) {
            seats = static_cast<uint8_t>(seats | (1U << seat));
        }
    }
    return seats;
}

// Chains the inputs through Mix, so the same game seed, own cards and progress give the same seed
// again and a decision can be repeated. The salt separates different uses in the same position.
// Changing the steps or their order changes what a given game seed leads to.
uint64_t DecisionSeed(const Player& player, const GameInfo& gameInfo, uint64_t salt) {
    uint64_t seed = SearchRandom::Mix(platform::Random::CurrentSeed(), salt);
    seed = SearchRandom::Mix(seed, static_cast<uint64_t>(player.m_ePlayer));
    seed = SearchRandom::Mix(seed, cardset::Of(player.m_DealtCards));
    seed = SearchRandom::Mix(seed, static_cast<uint64_t>(gameInfo.GetDeclareLogNumber()));
    for (int32_t id : gameInfo.GetUsedCardsInAllTrick()) {
        seed = SearchRandom::Mix(seed, static_cast<uint64_t>(id));
    }
    return seed;
}

std::optional<SeatView> SeatView::Read(const Player& player, const GameInfo& gameInfo,
                                       const SearchRules& rules) {
    SeatView view;
    view.m_Me = static_cast<int>(player.m_ePlayer);
    view.m_Napoleon = static_cast<int>(gameInfo.m_eNapoleonPlayer);
    // The seat numbers index arrays and shift bits from here on, so both must lie in range first.
    if (view.m_Me < 0 || view.m_Me >= kSeats || view.m_Napoleon < 0 || view.m_Napoleon >= kSeats) {
        platform::Log::Error("探索: 席かナポレオンが決まっていない");
        return std::nullopt;
    }
    SearchState& base = view.m_Base;
    base.rules = &rules;
    base.goal = static_cast<int8_t>(gameInfo.m_NapoleonDeclare.NUMBER());
    base.trick = static_cast<int8_t>(gameInfo.GetWhatTrick());
    const S_TrickInfo& current = gameInfo.m_sCurrentTrickInfo;
    base.leader = static_cast<int8_t>(current.m_eCurrentTrickLeader);
    base.count = static_cast<int8_t>(current.GetCurrentCardNumber());
    for (int i = 0; i < base.count; ++i) {
        base.trickCards[static_cast<size_t>(i)] =
            static_cast<int8_t>(current.Cards()[static_cast<size_t>(i)]);
    }
    // A trick that already holds a card from every seat has nobody left to move, so it is refused
    // along with a leader out of range.
    if (base.leader < 0 || base.leader >= kSeats || base.count >= kSeats) {
        platform::Log::Error("探索: 場の状態が読めない");
        return std::nullopt;
    }

    const uint64_t myHand = cardset::Of(player.GetCurrentHand());
    const uint64_t played = cardset::Of(gameInfo.GetUsedCardsInAllTrick());
    base.jokerPlayed = (played & cardset::kJoker) != 0;
    const bool meNapoleon = view.m_Me == view.m_Napoleon;
    // Only the Napoleon knows the discards. For any other seat they stay among the unseen cards
    // and are dealt to the pile.
    const uint64_t myDiscards =
        meNapoleon && player.m_DiscardCards.has_value() ? cardset::Of(*player.m_DiscardCards) : 0;
    view.m_Unseen = cardset::Of(NapoleonRule::GetCards()) & ~myHand & ~played & ~myDiscards;
    base.hands[static_cast<size_t>(view.m_Me)] = myHand;

    // Hand sizes from the cards each seat has played; points from the finished tricks.
    const std::array<bool, kSeats> refused = RefusedJokerRequest(gameInfo, rules);
    int total = 0;
    for (int seat = 0; seat < kSeats; ++seat) {
        const auto e = static_cast<Seat>(seat);
        int playedBy = 0;
        for (int t = 1; t <= gameInfo.GetWhatTrick(); ++t) {
            playedBy += gameInfo.GetUsedCardInTrick(e, t) != Trump::INVALID_ID ? 1 : 0;
        }
        if (seat != view.m_Me) {
            // The current trick counts as well: during trick 4 a seat that has already played
            // needs 10 - 4 = 6 cards, one still to play needs 7.
            view.m_Need[static_cast<size_t>(seat)] = NapoleonRule::MAX_HAND - playedBy;
            // Filled only when another seat is the Napoleon, the one case in which BidShortfall is
            // used.
            if (seat == view.m_Napoleon) {
                for (int t = 1; t <= gameInfo.GetWhatTrick(); ++t) {
                    const int32_t id = gameInfo.GetUsedCardInTrick(e, t);
                    if (Trump::IsValidID(id)) {
                        view.m_NapoleonPlayed |= cardset::Bit(id);
                    }
                }
            }
            total += view.m_Need[static_cast<size_t>(seat)];
            // A void suit stays forbidden for the rest of the match, since hands only shrink
            // during trick play. The pile never gets a mask, so it may take any unseen card.
            uint64_t forbidden = 0;
            for (Trump::E_SUIT suit : gameInfo.GetVoidSuits(e)) {
                forbidden |= cardset::SuitMask(suit);
            }
            if (refused[static_cast<size_t>(seat)]) {
                forbidden |= cardset::kJoker;
            }
            view.m_Forbidden[static_cast<size_t>(seat)] = forbidden;
        }
    }
    for (const S_TrickInfo& old : gameInfo.GetOldTrickInfos()) {
        // The winner depends on the trick's number, which is not stored in this loop's element but
        // follows from its place in the record, counted from 1.
        const int t = static_cast<int>(&old - gameInfo.GetOldTrickInfos().data()) + 1;
        std::array<int8_t, kSeats> cards{};
        for (size_t i = 0; i < old.Cards().size() && i < cards.size(); ++i) {
            cards[i] = static_cast<int8_t>(old.Cards()[i]);
        }
        const int index = rules.TrickWinner(t, cards.data(), old.GetCurrentCardNumber());
        const Seat winner = old.GetPlayer(index);
        if (winner != Seat::NUM) {
            base.points[static_cast<size_t>(winner)] = static_cast<int8_t>(
                base.points[static_cast<size_t>(winner)] +
                cardset::Count(cardset::Of(old.Cards()) & cardset::PointMask()));
        }
    }
    // The pile takes what the seats do not need, so the needs add up exactly to the unseen cards
    // and a complete deal fills every holder. With 53 cards and none played, a seat other than the
    // Napoleon sees 10, leaving 43 - 40 = 3 for the pile; the Napoleon, knowing his discards, gets
    // 0. A negative rest means the record asks for more cards than are unseen.
    view.m_Need[kPile] = cardset::Count(view.m_Unseen) - total;
    if (view.m_Need[kPile] < 0 || view.m_Need[kPile] > rules.restCardNum) {
        platform::Log::Error("探索: 見えていないカードの枚数が合わない");
        return std::nullopt;
    }

    base.played = played;
    base.discards = myDiscards;
    ReadBasicSeats(gameInfo, view.m_Me, base);

    view.m_AdjutantCard = gameInfo.m_nAdjutantCardID;
    // With no valid named card this is 0, and the last case below makes the Napoleon his own
    // adjutant. An unknown adjutant therefore implies a valid card that is still unseen, which
    // SideFor relies on when it indexes by that card.
    const uint64_t adjutantBit =
        Trump::IsValidID(view.m_AdjutantCard) ? cardset::Bit(view.m_AdjutantCard) : 0;
    if (gameInfo.m_bPublicAdjutant && gameInfo.m_eAdjutantPlayer != Seat::NUM) {
        view.m_KnownAdjutant = static_cast<int>(gameInfo.m_eAdjutantPlayer);
    } else if ((myHand & adjutantBit) != 0) {
        view.m_KnownAdjutant = view.m_Me;
    } else if ((view.m_Unseen & adjutantBit) == 0) {
        view.m_KnownAdjutant = view.m_Napoleon;  // discarded or never in a hand
    }
    base.napoleon = static_cast<int8_t>(view.m_Napoleon);
    base.adjutantCard = static_cast<int8_t>(view.m_AdjutantCard);
    base.publicAdjutant = gameInfo.m_bPublicAdjutant && gameInfo.m_eAdjutantPlayer != Seat::NUM
                              ? static_cast<int8_t>(gameInfo.m_eAdjutantPlayer)
                              : int8_t{-1};
    view.m_bMeNapoleonSide = meNapoleon || view.m_KnownAdjutant == view.m_Me;
    view.m_Trump = rules.trump;
    view.m_bBelieveBid = !meNapoleon && Trump::IsValidSuit(view.m_Trump);
    // Needs basicSeats and the other public fields of m_Base, and must run before m_BidTries is
    // chosen, because that depends on whether any basic plays were found. With neither a bid nor
    // plays to judge, one deal is enough.
    view.ReadHistory(gameInfo);
    view.m_BidTries = view.m_bBelieveBid || !view.m_BasicPlays.empty() ? kBidTries : 1;
    if (view.m_bBelieveBid && adjutantBit != 0) {
        // Limited to unseen cards: a stronger card already played or in the own hand is the same
        // in every deal and would only add a constant.
        view.m_NapoleonLikely =
            StrongerThanNamed(view.m_AdjutantCard, view.m_Trump, rules) & view.m_Unseen;
    }
    view.m_Seed = DecisionSeed(player, gameInfo, 0x5EA7C4);
    return view;
}

// Finds a holder for one card by augmenting paths, as in bipartite matching: when a holder is
// full, one of its cards is pushed on to another holder to make room. The random start varies the
// deals. A failed call changes only visited, since owner and held are written just before
// returning true.
bool SeatView::Assign(int32_t card, std::array<int8_t, Trump::TRUMP_NUM>& owner,
                      std::array<int, kSeats + 1>& held, uint32_t& visited,
                      SearchRandom& random) const {
    const int start = static_cast<int>(random.Below(kHolders));
    for (int k = 0; k < kHolders; ++k) {
        const int h = (start + k) % kHolders;
        if ((visited >> h) & 1U || m_Need[static_cast<size_t>(h)] == 0 ||
            (m_Forbidden[static_cast<size_t>(h)] & cardset::Bit(card)) != 0) {
            continue;
        }
        // Marked before the recursion, so each holder is tried once per card and the chain of
        // moves cannot circle back.
        visited |= 1U << h;
        if (held[static_cast<size_t>(h)] < m_Need[static_cast<size_t>(h)]) {
            owner[static_cast<size_t>(card)] = static_cast<int8_t>(h);
            ++held[static_cast<size_t>(h)];
            return true;
        }
        // The holder is full: move one of its cards elsewhere to make room.
        for (int32_t other = 0; other < Trump::TRUMP_NUM; ++other) {
            // A holder that needs 3 and has 3 drops to 2 when its card leaves and returns to 3
            // with the new one, so its count never passes its need.
            if (owner[static_cast<size_t>(other)] == h &&
                Assign(other, owner, held, visited, random)) {
                --held[static_cast<size_t>(h)];  // Assign counted the moved card at its new holder
                owner[static_cast<size_t>(card)] = static_cast<int8_t>(h);
                ++held[static_cast<size_t>(h)];
                return true;
            }
        }
    }
    return false;
}

uint8_t SeatView::SideFor(const std::array<int8_t, Trump::TRUMP_NUM>& owner) const {
    int adjutant = m_KnownAdjutant;
    if (adjutant < 0) {
        // If the named card lies in the pile, nobody else holds it and the Napoleon plays alone.
        // Napoleon 2 with adjutant 4 gives 4 + 16 = 20; alone he gives 4.
        const int holder = owner[static_cast<size_t>(m_AdjutantCard)];
        adjutant = holder >= 0 && holder < kSeats ? holder : m_Napoleon;
    }
    return static_cast<uint8_t>((1U << m_Napoleon) | (1U << adjutant));
}

// Replays the match from its first card and stores the public state before each play of a basic
// seat, so that BasicMisfits can later ask what the rules would have played there.
void SeatView::ReadHistory(const GameInfo& gameInfo) {
    std::vector<std::pair<int, int32_t>> plays;  // seat, card in the order played
    int firstLeader = m_Napoleon;
    for (int t = 1; t <= gameInfo.GetWhatTrick(); ++t) {
        const S_TrickInfo* trick = gameInfo.GetTrickInfo(t);
        if (trick == nullptr) {
            continue;
        }
        if (t == 1) {
            firstLeader = static_cast<int>(trick->m_eCurrentTrickLeader);
        }
        for (size_t i = 0; i < trick->Cards().size(); ++i) {
            plays.emplace_back(static_cast<int>(trick->GetPlayer(static_cast<int>(i))),
                               trick->Cards()[i]);
        }
    }
    if (m_Base.basicSeats == 0 || plays.empty() || firstLeader < 0 || firstLeader >= kSeats) {
        return;
    }
    std::vector<uint64_t> later(plays.size());
    std::array<uint64_t, kSeats> since{};
    // Walks backwards to collect what each seat played from that point on, the card itself
    // included. A seat that played A, B, C gets {A,B,C}, {B,C} and {C}: cards it must have held at
    // each moment.
    for (size_t i = plays.size(); i-- > 0;) {
        const auto [seat, card] = plays[i];
        if (seat >= 0 && seat < kSeats && Trump::IsValidID(card)) {
            since[static_cast<size_t>(seat)] |= cardset::Bit(card);
            later[i] = since[static_cast<size_t>(seat)];
        }
    }
    // The copy keeps the fixed facts such as goal, named card and basic seats, while everything
    // that builds up during play is set back to the start for Play to rebuild.
    SearchState replay = m_Base;
    replay.hands = {};
    replay.points = {};
    replay.count = 0;
    replay.leader = static_cast<int8_t>(firstLeader);
    replay.trick = 1;
    replay.jokerPlayed = false;
    replay.publicAdjutant = -1;
    replay.voids = 0;
    replay.played = 0;
    for (size_t i = 0; i < plays.size(); ++i) {
        const auto [seat, card] = plays[i];
        // One play that does not match the replayed turn order makes the later states unreliable,
        // so the plays gathered so far are dropped as well.
        if (seat != replay.ToMove() || !Trump::IsValidID(card)) {
            m_BasicPlays.clear();
            return;  // a record out of turn: nothing to learn from it
        }
        // Stored before Play is called, because the snapshot has to show the table as the seat saw
        // it when choosing.
        if ((replay.basicSeats >> seat) & 1U) {
            m_BasicPlays.push_back({replay, static_cast<int8_t>(card), later[i]});
        }
        replay.Play(card);
    }
}

int SeatView::BasicMisfits(const SearchState& state, SearchRandom& random, int limit) const {
    int misfits = 0;
    for (const BasicPlay& play : m_BasicPlays) {
        if (misfits >= limit) {
            break;
        }
        SearchState before = play.before;
        const auto seat = static_cast<size_t>(before.ToMove());
        // The hand at that time is what the deal leaves the seat now plus everything it has played
        // since. The sides and discards also come from the deal, as the stored state lacks them.
        before.hands[seat] = state.hands[seat] | play.later;
        before.napoleonSide = state.napoleonSide;
        before.discards = state.discards;
        const uint64_t legal = before.Legal();
        // Clearing the lowest bit leaves something only when two or more cards were legal: 0110
        // gives 0100, but 0100 gives 0. A forced card tells nothing about the rules and is not
        // counted.
        if ((legal & (legal - 1)) != 0 && RolloutCard(before, random) != play.card) {
            ++misfits;
        }
    }
    return misfits;
}

float SeatView::Shortfall(const SearchState& state, SearchRandom& random, float bound) const {
    const float bid = m_bBelieveBid ? BidShortfall(state) : 0.0f;
    if (m_BasicPlays.empty() || bid >= bound) {
        return bid;
    }
    // The limit is the smallest number of misfits that brings the total to the bound. With bid 1
    // and bound 6 the room is 2.5 and the limit 3; three misfits make 7, enough to reject the deal
    // without judging further plays.
    const float room = (bound - bid) / kMisfit;
    const int limit = room > 100.0f ? 100 : static_cast<int>(std::ceil(room));
    return bid + kMisfit * static_cast<float>(BasicMisfits(state, random, limit));
}

float SeatView::BidShortfall(const SearchState& state) const {
    // Played cards are put back, so that a hand late in the match is not measured as weak merely
    // for being short.
    const std::vector<int32_t> hand =
        cardset::List(state.hands[static_cast<size_t>(m_Napoleon)] | m_NapoleonPlayed);
    // The basic bidder's own measure: hand value, partner value and a margin of 3 against the
    // declared number.
    const float worth = AI_DeclareBasic::EvaluateHand(m_Trump, hand) +
                        AI_DeclareBasic::EvaluateAdjutant(m_Trump, hand) + 3.0f;
    const uint64_t napoleonCards = state.hands[static_cast<size_t>(m_Napoleon)];
    const int missing = cardset::Count(m_NapoleonLikely & ~napoleonCards);
    // A hand worth more than the bid counts as 0, so surplus cannot make up for missing cards.
    // Goal 13 and worth 11.5 with two missing cards give 1.5 + 4 = 5.5.
    return std::max(0.0f, static_cast<float>(state.goal) - worth) + kMissingLikely * missing;
}

SearchState SeatView::Sample(SearchRandom& random) const {
    SearchState best = SampleUniform(random);
    if (m_BidTries <= 1) {
        return best;
    }
    // The huge bound lets the first deal be judged in full; later ones only need to be compared
    // with the best so far.
    float bestShort = Shortfall(best, random, 1e9f);
    // Ends early at a shortfall of 0, which cannot be beaten. With 5.5, 2, 3 and 0 the fourth deal
    // is taken; on a tie the earlier one stays.
    for (int k = 1; k < m_BidTries && bestShort > 0.0f; ++k) {
        const SearchState next = SampleUniform(random);
        const float shortfall = Shortfall(next, random, bestShort);
        if (shortfall < bestShort) {
            best = next;
            bestShort = shortfall;
        }
    }
    return best;
}

SearchState SeatView::SampleUniform(SearchRandom& random) const {
    std::vector<int32_t> cards = cardset::List(m_Unseen);
    random.Shuffle(cards);
    std::array<int8_t, Trump::TRUMP_NUM> owner{};
    owner.fill(-1);
    std::array<int, kSeats + 1> held{};
    bool ok = true;
    for (int32_t card : cards) {
        // Cleared for each card, because a holder tried for one card may have to give way again
        // for the next.
        uint32_t visited = 0;
        if (!Assign(card, owner, held, visited, random)) {
            // A card that finds no holder keeps owner -1 and ends up in no hand; the remaining
            // cards are still dealt and the failure is logged once.
            ok = false;
        }
    }
    if (!ok) {
        platform::Log::Error("探索: 見えていないカードを配りきれない");
    }
    SearchState state = m_Base;
    for (int32_t card : cards) {
        const int h = owner[static_cast<size_t>(card)];
        if (h >= 0 && h < kSeats) {
            state.hands[static_cast<size_t>(h)] |= cardset::Bit(card);
        } else if (h == kPile) {
            state.discards |= cardset::Bit(card);
        }
    }
    // Worked out last, since a secret adjutant is known only once the named card has an owner.
    state.napoleonSide = SideFor(owner);
    return state;
}
