/*
 * Shares the Napoleon's choice of adjutant card through one room property and closes the phase
 * when all online players have reached its end. The master client chooses only for a Napoleon
 * without a human. A valid card id is itself the mark that the choice has been made, so storing
 * one through SetAdjutantCard ends the waiting.
 */
#include "phases/OL_GC_SelectAdjutantCard.h"

#include <array>

#include "match/GameInfo.h"
#include "phases/OL_GameController.h"
#include "platform/room/RoomPropertiesExtensions.h"
#include "rules/Trump.h"

namespace {
using Keys = platform::room::RoomPropertiesExtensions;
using E_PHASE = OL_GC_SelectAdjutantCard::E_PHASE;
}  // namespace

void OL_GC_SelectAdjutantCard::CreateProperties(platform::room::RoomClient& client) {
    Add(m_bExec, client, Keys::KEY_OL_GC_SelectAdjutantCard_Exec, false, true);
    Add(m_ePhase, client, Keys::KEY_OL_GC_SelectAdjutantCard_Phase,
        static_cast<uint8_t>(E_PHASE::NUM), true);
    Add(m_nAdjutantCardID, client, Keys::KEY_OL_GC_SelectAdjutantCard_AdjutantCardID,
        Trump::INVALID_ID, true);
    Add(m_bExecuteAI, client, Keys::KEY_OL_GC_SelectAdjutantCard_ExecuteAI, false, true);
}

void OL_GC_SelectAdjutantCard::SetAdjutantCard(int32_t nCardID) {
    olPrint("SetAdjutantCard");
    m_nAdjutantCardID->Set(nCardID);
}

bool OL_GC_SelectAdjutantCard::IsSetAdjutantCard() const {
    return Trump::IsValidID(GetAdjutantCardID());
}

int32_t OL_GC_SelectAdjutantCard::GetAdjutantCardID() const {
    // Before the property exists the answer is the same as for no choice, so the queries can be
    // called early.
    return m_nAdjutantCardID ? m_nAdjutantCardID->Get() : Trump::INVALID_ID;
}

bool OL_GC_SelectAdjutantCard::IsAwaitingAdjutantCard() const {
    return IsExec() && PHASE() == E_PHASE::START && !IsSetAdjutantCard();
}

void OL_GC_SelectAdjutantCard::MasterStep() {
    if (PHASE() != E_PHASE::START) {
        return;
    }
    GameInfo* gameinfo = MasterGameInfo();
    const Player::E_PLAYER eNapoleon =
        gameinfo != nullptr ? gameinfo->m_eNapoleonPlayer : Player::E_PLAYER::NUM;
    Player* napoleon = gameinfo != nullptr ? gameinfo->GetPlayer(eNapoleon) : nullptr;
    // Tested on each master step in START; the flag and the unset card together keep the choice to
    // one, also when a master client left after writing the card but before the flag.
    if (napoleon != nullptr && IsComputerSeat(eNapoleon) && !m_bExecuteAI->Get() &&
        IsAwaitingAdjutantCard()) {
        const int32_t nCardID = napoleon->AI_SelectAdjutant();
        olPrint("オンラインプレイヤーでないので、サーバーのAIを使用");
        SetAdjutantCard(nCardID);
        m_bExecuteAI->Set(true);
    }
    // END waits for the players' reports, not for the card itself.
    if (IsSyncOL_Player(OL_Player::E_PHASE::GC_SelectAdjutantCard_END)) {
        SetPHASE(E_PHASE::END);
    }
}

std::string NameOf(OL_GC_SelectAdjutantCard::E_PHASE value) {
    static const std::array<const char*, 3> kNames = {"START", "END", "NUM"};
    const auto index = static_cast<std::size_t>(value);
    return index < kNames.size() ? kNames[index] : std::to_string(static_cast<int32_t>(value));
}
