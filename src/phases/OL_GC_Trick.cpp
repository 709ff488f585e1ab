/*
 * Runs the trick phase of the match as a step machine held in room properties. On the master
 * client, MasterStep reads the current step, waits until the online players report the matching
 * phase, and then writes the next one. SetPHASE raises a first-time flag with each change, and
 * FIRST consumes it, so a step's one-time work is separate from its waiting. The list of played
 * cards is the shared record: the awaited turn, the next operator and the winner are worked out
 * from it, which lets a new master client redo a step with the same result.
 */
#include "phases/OL_GC_Trick.h"

#include <algorithm>
#include <array>

#include "match/GameInfo.h"
#include "phases/OL_GameController.h"
#include "platform/room/RoomPropertiesExtensions.h"
#include "rules/NapoleonRule.h"

namespace {

using Keys = platform::room::RoomPropertiesExtensions;
using E_PHASE = OL_GC_Trick::E_PHASE;
using E_ALL = OL_Player::E_PHASE;
constexpr int kSeats = NapoleonRule::PLAYER_NUM;
// The length of a full list, when every seat has played its whole hand; IsAwaitingCard takes no
// card beyond it.
constexpr int kAllCards = NapoleonRule::PLAYER_NUM * NapoleonRule::MAX_HAND;

uint8_t Byte(Player::E_PLAYER ePlayer) {
    return static_cast<uint8_t>(ePlayer);
}

}  // namespace

void OL_GC_Trick::CreateProperties(platform::room::RoomClient& client) {
    Add(m_bExec, client, Keys::KEY_OL_GC_Trick_Exec, false, true);
    Add(m_ePhase, client, Keys::KEY_OL_GC_Trick_Phase, static_cast<uint8_t>(E_PHASE::NUM), true);
    Add(m_bFirst, client, Keys::KEY_OL_GC_Trick_First, false, true);
    Add(_m_eOperator, client, Keys::KEY_OL_GC_Trick_Operator, Byte(E_PLAYER::DEALER), true);
    // NUM stands for "no winner yet"; SetGameStartOperator replaces it before the first trick
    // starts.
    Add(_m_ePreviousTrickWinner, client, Keys::KEY_OL_GC_Trick_PreviousTrickWinner,
        Byte(E_PLAYER::NUM), true);
    Add(m_bExecuteAI, client, Keys::KEY_OL_GC_Trick_ExecuteAI, false, true);
    Add(m_SyncListUseCard, client, Keys::KEY_OL_GC_Trick_ListUseCard, std::vector<SyncUseCard>{},
        true);
}

// Raises the first-time flag with every change of step, so the next FIRST() call answers true once
// for the new step. Write steps through here rather than through SetRawPhase, or the one-time work
// of steps such as TRK_StartTrick is skipped.
void OL_GC_Trick::SetPHASE(E_PHASE ePhase) {
    SetRawPhase(static_cast<uint8_t>(ePhase));
    m_bFirst->Set(true);
}

// Reading the flag also clears it, so call this once per pass: a second call in the same step
// would answer false and the one-time work would be lost.
bool OL_GC_Trick::FIRST() {
    const bool first = m_bFirst->Get();
    if (first) {
        m_bFirst->Set(false);
    }
    return first;
}

OL_GC_Trick::E_PLAYER OL_GC_Trick::m_eOperator() const {
    return _m_eOperator ? static_cast<E_PLAYER>(_m_eOperator->Get()) : E_PLAYER::DEALER;
}

OL_GC_Trick::E_PLAYER OL_GC_Trick::m_ePreviousTrickWinner() const {
    return _m_ePreviousTrickWinner ? static_cast<E_PLAYER>(_m_ePreviousTrickWinner->Get())
                                   : E_PLAYER::NUM;
}

// Seeds the previous winner with the Napoleon player, because TRK_StartTrick takes the leader of
// each trick from that property. The first trick then needs no special case. Without a match on
// this client the value is NUM.
void OL_GC_Trick::SetGameStartOperator() {
    const GameInfo* gameinfo = MasterGameInfo();
    const E_PLAYER eNapoleon = gameinfo != nullptr ? gameinfo->m_eNapoleonPlayer : E_PLAYER::NUM;
    _m_ePreviousTrickWinner->Set(Byte(eNapoleon));
}

// The property is replaced as a whole: copy the list, append, set it again. Nothing is checked
// here, so the turn and the card must be vetted beforehand, as DecideForComputer does for the turn
// with IsAwaitingCard.
void OL_GC_Trick::AddTrickCard(E_PLAYER ePlayer, int32_t nCardID) {
    olPrint("AddTrickCard");
    std::vector<SyncUseCard> list = m_SyncListUseCard->Get();
    list.push_back(SyncUseCard{ePlayer, nCardID});
    m_SyncListUseCard->Set(list);
}

int OL_GC_Trick::GetSyncUseCardCount() const {
    return m_SyncListUseCard ? static_cast<int>(m_SyncListUseCard->Get().size()) : 0;
}

// An empty list gives a default-constructed entry, so check GetSyncUseCardCount first where the
// difference matters.
OL_GC_Trick::SyncUseCard OL_GC_Trick::GetLastSyncUseCard() const {
    const std::vector<SyncUseCard> list = m_SyncListUseCard->Get();
    return list.empty() ? SyncUseCard{} : list.back();
}

bool OL_GC_Trick::IsAwaitingCard() const {
    if (!IsExec() || (PHASE() != E_PHASE::TRK_Start && PHASE() != E_PHASE::TRK_Waiting)) {
        return false;
    }
    // NUM, or any other value that is not a seat, means the trick has no leader, and the place
    // below could not be computed.
    const int leader = static_cast<int>(m_ePreviousTrickWinner());
    if (leader < 0 || leader >= kSeats) {
        return false;
    }
    // One entry per turn from the leader on: the operator's card is missing exactly while
    // the trick's count of listed cards equals the operator's place in the trick.
    const int place = (static_cast<int>(m_eOperator()) - leader + kSeats) % kSeats;
    // With five seats, leader 3 and operator 1, the place is (1 - 3 + 5) % 5 = 3. A count of 8
    // gives 8 % 5 = 3, so the card is awaited; once it is listed, 9 % 5 = 4 and it no longer is.
    const int count = GetSyncUseCardCount();
    // The upper limit is needed because a full list also has remainder 0, which would look like
    // the leader's turn in one more trick.
    return count < kAllCards && count % kSeats == place;
}

bool OL_GC_Trick::IsAcceptableCard(E_PLAYER ePlayer, int32_t nCardID) const {
    if (!Trump::IsValidID(nCardID)) {
        return false;
    }
    // A card can be played once per match, so the whole list is searched, not just the current
    // trick.
    const std::vector<SyncUseCard> list = m_SyncListUseCard->Get();
    if (std::any_of(list.begin(), list.end(),
                    [nCardID](const SyncUseCard& e) { return e.m_nCardID == nCardID; })) {
        return false;
    }
    const GameInfo* gameinfo = MasterGameInfo();
    const Player* player = gameinfo != nullptr ? gameinfo->GetPlayer(ePlayer) : nullptr;
    // With no local player to compare against, the ID and duplicate checks above decide alone.
    if (player == nullptr) {
        return true;
    }
    // The master client's own seat has played its card on this table before sending it.
    const S_TrickInfo& trick = gameinfo->m_sCurrentTrickInfo;
    const int index = trick.GetIndex(ePlayer);
    // For a seat already on the table the hand is no longer asked; the card must be the very one
    // lying there.
    if (index >= 0 && index < trick.GetCurrentCardNumber()) {
        return trick.GetCardID(index) == nCardID;
    }
    const std::vector<int32_t> enabled = player->GetEnableUseCards();
    return std::find(enabled.begin(), enabled.end(), nCardID) != enabled.end();
}

// Judges only the last full trick and answers NUM for an empty list or an unfinished trick. With
// 10 entries it takes indices 5 to 9 as trick number 2. The rule returns a position counted from
// the leader, so leader 4 and position 3 give seat (4 + 3) % 5 = 2.
OL_GC_Trick::E_PLAYER OL_GC_Trick::JudgeWinner(const std::vector<SyncUseCard>& list) {
    const std::size_t n = list.size();
    if (n < static_cast<std::size_t>(kSeats) || n % kSeats != 0) {
        return E_PLAYER::NUM;
    }
    std::vector<int32_t> cards;
    for (std::size_t i = n - kSeats; i < n; ++i) {
        cards.push_back(list[i].m_nCardID);
    }
    NapoleonRule::E_HOW_TO_WIN eHTW = NapoleonRule::E_HOW_TO_WIN::NUM;
    const int position = NapoleonRule::JudgeTrickWinner(static_cast<int>(n / kSeats), cards, eHTW);
    const int first = static_cast<int>(list[n - kSeats].m_ePlayer);
    return static_cast<E_PLAYER>((first + position) % kSeats);
}

OL_GC_Trick::E_PLAYER OL_GC_Trick::JudgeLatestWinPlayer() const {
    return JudgeWinner(m_SyncListUseCard->Get());
}

// Runs on every pass of TRK_Waiting, so both the flag and IsAwaitingCard must stop it from playing
// twice in one turn.
void OL_GC_Trick::DecideForComputer() {
    const E_PLAYER eOperator = m_eOperator();
    if (!IsComputerSeat(eOperator) || m_bExecuteAI->Get() || !IsAwaitingCard()) {
        return;
    }
    GameInfo* gameinfo = MasterGameInfo();
    Player* player = gameinfo != nullptr ? gameinfo->GetPlayer(eOperator) : nullptr;
    if (player == nullptr) {
        return;
    }
    const int32_t nCardID = player->AI_UseCard();
    olPrint("オンラインプレイヤーでないので、サーバーのAIを使用");
    AddTrickCard(eOperator, nCardID);
    // Set after the card is listed. If the master client leaves between the two writes, its
    // successor is still stopped by IsAwaitingCard, since the count has moved on; the reverse
    // order could leave a turn marked as done with no card.
    m_bExecuteAI->Set(true);
}

// Raises the flag again so the current step's one-time work is repeated. This works because that
// work can be redone: it copies the previous winner, or derives the seat or the winner from the
// card list.
void OL_GC_Trick::TakeOver() {
    olPrint("マスタークライアントを引き継いで" + NameOf(PHASE()) + "をやり直す");
    m_bFirst->Set(true);
}

void OL_GC_Trick::StepNext() {
    if (FIRST()) {
        // The seat after the last card's, not after the operator's: done again by a new
        // master client, it gives the same seat.
        const std::vector<SyncUseCard> list = m_SyncListUseCard->Get();
        const E_PLAYER eLast = list.empty() ? m_eOperator() : list.back().m_ePlayer;
        _m_eOperator->Set(Byte(Player::GetNextPlayer(eLast)));
        return;
    }
    // The phase reported by the players chooses the branch: another turn in this trick, or its
    // end. The cards are not counted here.
    if (IsSyncOL_Player(E_ALL::GC_TRK_Start)) {
        SetPHASE(E_PHASE::TRK_Start);
    } else if (IsSyncOL_Player(E_ALL::GC_TRK_EndTrick)) {
        SetPHASE(E_PHASE::TRK_EndTrick);
    }
}

void OL_GC_Trick::MasterStep() {
    switch (PHASE()) {
        case E_PHASE::START:
        case E_PHASE::TRK_NextTrick:
            if (IsSyncOL_Player(E_ALL::GC_TRK_StartTrick)) {
                SetPHASE(E_PHASE::TRK_StartTrick);
            }
            return;
        case E_PHASE::TRK_StartTrick:
            if (FIRST()) {
                // The winner of the previous trick leads the next one.
                _m_eOperator->Set(Byte(m_ePreviousTrickWinner()));
            } else if (IsSyncOL_Player(E_ALL::GC_TRK_Start)) {
                SetPHASE(E_PHASE::TRK_Start);
            }
            return;
        case E_PHASE::TRK_Start:
            if (IsSyncOL_Player(E_ALL::GC_TRK_Waiting)) {
                // Cleared before the step is written: a master client that leaves between
                // the two writes must not leave the next one a stale flag for the new turn.
                m_bExecuteAI->Set(false);
                SetPHASE(E_PHASE::TRK_Waiting);
            }
            return;
        case E_PHASE::TRK_Waiting:
            // Lists a card only for a computer seat; for an online seat this does nothing and the
            // step just waits for the players to report GC_TRK_AfterUse.
            DecideForComputer();
            if (IsSyncOL_Player(E_ALL::GC_TRK_AfterUse)) {
                SetPHASE(E_PHASE::TRK_AfterUse);
            }
            return;
        case E_PHASE::TRK_AfterUse:
            if (IsSyncOL_Player(E_ALL::GC_TRK_Next)) {
                SetPHASE(E_PHASE::TRK_Next);
            }
            return;
        case E_PHASE::TRK_Next:
            StepNext();
            return;
        case E_PHASE::TRK_EndTrick:
            if (FIRST()) {
                // Judged once, when the step begins, so the winner is stored before the wait for
                // the animation. It becomes the leader when TRK_StartTrick is reached.
                _m_ePreviousTrickWinner->Set(Byte(JudgeLatestWinPlayer()));
            } else if (IsSyncOL_Player(E_ALL::GC_TRK_AfterEndTrickAnimation)) {
                SetPHASE(E_PHASE::TRK_AfterEndTrickAnimation);
            }
            return;
        case E_PHASE::TRK_AfterEndTrickAnimation:
            // The players' report decides whether another trick follows or the phase ends.
            if (IsSyncOL_Player(E_ALL::GC_TRK_NextTrick)) {
                SetPHASE(E_PHASE::TRK_NextTrick);
            } else if (IsSyncOL_Player(E_ALL::GC_Trick_END)) {
                SetPHASE(E_PHASE::END);
            }
            return;
        case E_PHASE::END:
        case E_PHASE::NUM:
            return;
    }
}

std::string NameOf(OL_GC_Trick::E_PHASE value) {
    // Indexed by the enum's value, so the order must match E_PHASE exactly; a value beyond the
    // table is printed as its number.
    static const std::array<const char*, 11> kNames = {"START",
                                                       "TRK_StartTrick",
                                                       "TRK_Start",
                                                       "TRK_Waiting",
                                                       "TRK_AfterUse",
                                                       "TRK_Next",
                                                       "TRK_EndTrick",
                                                       "TRK_AfterEndTrickAnimation",
                                                       "TRK_NextTrick",
                                                       "END",
                                                       "NUM"};
    const auto index = static_cast<std::size_t>(value);
    return index < kNames.size() ? kNames[index] : std::to_string(static_cast<int32_t>(value));
}
