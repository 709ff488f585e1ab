/*
 * Runs the bidding turn by turn through room properties. On the master client MasterStep moves on
 * once all online players report the next step, so a turn goes from DEC_Start through DEC_Waiting
 * and DEC_WaitingAfter to DEC_Next, which picks the next seat and then starts another turn, resets
 * or settles the Napoleon. The list of bids and passes fixes the turn order: its length names the
 * seat to act, and computer seats add their entry during DEC_Waiting.
 */
#include "phases/OL_GC_Declaration.h"

#include <array>

#include "match/GameInfo.h"
#include "phases/OL_GameController.h"
#include "platform/core/Log.h"
#include "platform/room/RoomPropertiesExtensions.h"

namespace {

using Keys = platform::room::RoomPropertiesExtensions;
using E_PHASE = OL_GC_Declaration::E_PHASE;
using E_ALL = OL_Player::E_PHASE;

// Searches from the newest entry back and skips passes: for bid, pass, bid, pass, pass the result
// is 2. Returns -1 if nobody has bid.
int LastCallIndex(const std::vector<SyncDeclare>& list) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        if (list[static_cast<std::size_t>(i)].m_bDeclare) {
            return i;
        }
    }
    return -1;
}

S_Declare ToDeclare(const SyncDeclare& entry) {
    return S_Declare(entry.m_bDeclare, entry.m_eSuit, entry.m_nNumber);
}

}  // namespace

void OL_GC_Declaration::CreateProperties(platform::room::RoomClient& client) {
    Add(m_bExec, client, Keys::KEY_OL_GC_Declaration_Exec, false, true);
    // NUM is a step MasterStep ignores, so nothing advances until a real step is written.
    Add(m_ePhase, client, Keys::KEY_OL_GC_Declaration_Phase, static_cast<uint8_t>(E_PHASE::NUM),
        true);
    Add(m_bFirst, client, Keys::KEY_OL_GC_Declaration_First, false, true);
    Add(_m_eOperator, client, Keys::KEY_OL_GC_Declaration_Operator,
        static_cast<uint8_t>(E_PLAYER::DEALER), true);
    Add(m_bExecuteAI, client, Keys::KEY_OL_GC_Declaration_ExecuteAI, false, true);
    Add(m_SyncListDeclare, client, Keys::KEY_OL_GC_Declaration_ListDeclare,
        std::vector<SyncDeclare>{}, true);
}

void OL_GC_Declaration::SetPHASE(E_PHASE ePhase) {
    SetRawPhase(static_cast<uint8_t>(ePhase));
    m_bFirst->Set(true);
}

bool OL_GC_Declaration::FIRST() {
    const bool first = m_bFirst->Get();
    if (first) {
        m_bFirst->Set(false);
    }
    return first;
}

OL_GC_Declaration::E_PLAYER OL_GC_Declaration::m_eOperator() const {
    return _m_eOperator ? static_cast<E_PLAYER>(_m_eOperator->Get()) : E_PLAYER::DEALER;
}

void OL_GC_Declaration::AddDeclare(bool bDeclare, Trump::E_SUIT eSuit, int nNumber) {
    olPrint("AddDeclare");
    std::vector<SyncDeclare> list = m_SyncListDeclare->Get();
    list.push_back(SyncDeclare{bDeclare, eSuit, nNumber});
    m_SyncListDeclare->Set(list);
}

void OL_GC_Declaration::Reset() {
    // The list is emptied before START is written, because leftover entries would shift the seat
    // worked out from the count. DEALER stays operator for the whole first turn, as only DEC_Next
    // writes another seat.
    m_SyncListDeclare->Set({});
    _m_eOperator->Set(static_cast<uint8_t>(E_PLAYER::DEALER));
    SetPHASE(E_PHASE::START);
}

int OL_GC_Declaration::GetSyncListDeclareCount() const {
    return m_SyncListDeclare ? static_cast<int>(m_SyncListDeclare->Get().size()) : 0;
}

std::optional<S_Declare> OL_GC_Declaration::GetLastDeclare() const {
    const std::vector<SyncDeclare> list = m_SyncListDeclare->Get();
    if (list.empty()) {
        return std::nullopt;
    }
    return ToDeclare(list.back());
}

int OL_GC_Declaration::GetLastCallDeclareIndex() const {
    const int index = LastCallIndex(m_SyncListDeclare->Get());
    if (index < 0) {
        platform::Log::Error("ない場合はまずい");
    }
    return index;
}

OL_GC_Declaration::E_PLAYER OL_GC_Declaration::GetLastCallDeclarePlayer() const {
    const int index = GetLastCallDeclareIndex();
    // Seats repeat every five entries: a last bid at index 6 belongs to seat 1. NUM stands for no
    // bid.
    return index < 0 ? E_PLAYER::NUM : static_cast<E_PLAYER>(index % NapoleonRule::PLAYER_NUM);
}

std::optional<S_Declare> OL_GC_Declaration::GetLastCallDeclare() const {
    const std::vector<SyncDeclare> list = m_SyncListDeclare->Get();
    // Uses LastCallIndex directly, so a deal without a bid yet gives nothing and writes no error
    // line.
    const int index = LastCallIndex(list);
    if (index < 0) {
        return std::nullopt;
    }
    return ToDeclare(list[static_cast<std::size_t>(index)]);
}

bool OL_GC_Declaration::IsAwaitingDeclare() const {
    if (!IsExec() || (PHASE() != E_PHASE::DEC_Start && PHASE() != E_PHASE::DEC_Waiting)) {
        return false;
    }
    // The list gains one entry per turn and entry i is seat i mod 5's, so the operator's
    // entry is missing exactly while the count points at the operator.
    const int count = GetSyncListDeclareCount();
    // With 7 entries the count gives 2, so seat 2 is awaited; once its entry is listed the count
    // is 8 and gives 3, which closes the turn to a second entry.
    return count % NapoleonRule::PLAYER_NUM == static_cast<int>(m_eOperator());
}

bool OL_GC_Declaration::IsAcceptableDeclare(bool bDeclare, Trump::E_SUIT eSuit, int nNumber) const {
    if (!bDeclare) {
        // A pass carries no contract; its suit and number only have to be in range.
        return static_cast<int32_t>(eSuit) >= 0 && eSuit <= Trump::E_SUIT::NUM && nNumber >= 0 &&
               nNumber <= NapoleonRule::MOST_DECLARE_CARD_NUMBER;
    }
    if (!Trump::IsValidSuit(eSuit) || nNumber < NapoleonRule::LEAST_DECLARE_CARD_NUMBER() ||
        nNumber > NapoleonRule::MOST_DECLARE_CARD_NUMBER) {
        return false;
    }
    // The first bid only has to be in range; a later one must compare as exactly 1 against the
    // newest bid, however many passes lie between.
    const std::optional<S_Declare> last = GetLastCallDeclare();
    return !last ||
           NapoleonRule::CompareDeclareStrength(S_Declare(true, eSuit, nNumber), *last) == 1;
}

void OL_GC_Declaration::DecideForComputer() {
    const E_PLAYER eOperator = m_eOperator();
    // Reached on each master step of DEC_Waiting, so both tests are needed: the flag stops a
    // repeat, and the list count catches an entry that a previous master client added before it
    // could set the flag.
    if (!IsComputerSeat(eOperator) || m_bExecuteAI->Get() || !IsAwaitingDeclare()) {
        return;
    }
    GameInfo* gameinfo = MasterGameInfo();
    Player* player = gameinfo != nullptr ? gameinfo->GetPlayer(eOperator) : nullptr;
    if (player == nullptr) {
        return;
    }
    const S_Declare answer = player->AI_Declare();
    olPrint(NameOf(eOperator) + "はオンラインプレイヤーでないので、サーバーのAIを使用");
    // The entry goes in before the flag is set. In the other order, a master client lost between
    // the two writes would leave a set flag and no entry, and its successor would not answer for
    // the seat.
    AddDeclare(answer.m_bDeclare, answer.SUIT(), answer.NUMBER());
    m_bExecuteAI->Set(true);
}

void OL_GC_Declaration::TakeOver() {
    olPrint("マスタークライアントを引き継いで" + NameOf(PHASE()) + "をやり直す");
    // Covers a master client lost after writing DEC_Next but before the operator: the flag makes
    // StepNext work out the seat again.
    m_bFirst->Set(true);
}

void OL_GC_Declaration::StepNext() {
    if (FIRST()) {
        // Entry i is seat i mod 5's, so the next turn is the count's seat: done again by a
        // new master client, it gives the same seat.
        const int count = GetSyncListDeclareCount();
        _m_eOperator->Set(static_cast<uint8_t>(count % NapoleonRule::PLAYER_NUM));
        // Leaves the player checks to a later call, so the operator is written before the step can
        // move on.
        return;
    }
    if (IsSyncOL_Player(E_ALL::GC_DEC_Start)) {
        SetPHASE(E_PHASE::DEC_Start);
    } else if (IsSyncOL_Player(E_ALL::GC_DEC_Reset)) {
        SetPHASE(E_PHASE::DEC_Reset);
    } else if (IsSyncOL_Player(E_ALL::GC_DEC_DecideNapoleon)) {
        SetPHASE(E_PHASE::DEC_DecideNapoleon);
    }
}

void OL_GC_Declaration::MasterStep() {
    switch (PHASE()) {
        case E_PHASE::START:
            if (IsSyncOL_Player(E_ALL::GC_DEC_Start)) {
                SetPHASE(E_PHASE::DEC_Start);
            }
            return;
        case E_PHASE::DEC_Start:
            if (IsSyncOL_Player(E_ALL::GC_DEC_Waiting)) {
                // Cleared before the step is written (see the trick synchroniser).
                m_bExecuteAI->Set(false);
                SetPHASE(E_PHASE::DEC_Waiting);
            }
            return;
        case E_PHASE::DEC_Waiting:
            DecideForComputer();
            if (IsSyncOL_Player(E_ALL::GC_DEC_WaitingAfter)) {
                SetPHASE(E_PHASE::DEC_WaitingAfter);
            }
            return;
        case E_PHASE::DEC_WaitingAfter:
            if (IsSyncOL_Player(E_ALL::GC_DEC_Next)) {
                SetPHASE(E_PHASE::DEC_Next);
            }
            return;
        case E_PHASE::DEC_Next:
            StepNext();
            return;
        case E_PHASE::DEC_DecideNapoleon:
            if (IsSyncOL_Player(E_ALL::GC_Declaration_END)) {
                SetPHASE(E_PHASE::END);
            }
            return;
        // MasterStep has no way out of these steps; after DEC_Reset it is Reset that writes START
        // again.
        case E_PHASE::DEC_Reset:
        case E_PHASE::END:
        case E_PHASE::NUM:
            return;
    }
}

std::string NameOf(OL_GC_Declaration::E_PHASE value) {
    // Must stay in the order of E_PHASE, NUM included; a value past the end is printed as its
    // number.
    static const std::array<const char*, 9> kNames = {
        "START",    "DEC_Start",          "DEC_Waiting", "DEC_WaitingAfter",
        "DEC_Next", "DEC_DecideNapoleon", "DEC_Reset",   "END",
        "NUM"};
    const auto index = static_cast<std::size_t>(value);
    return index < kNames.size() ? kNames[index] : std::to_string(static_cast<int32_t>(value));
}
