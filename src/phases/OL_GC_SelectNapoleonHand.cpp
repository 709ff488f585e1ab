/*
 * Shares the Napoleon's discards through the room in two working steps. The master client leaves
 * START once all online players have reached the step for taking the rest cards, then waits there
 * for the discards, choosing them itself if the Napoleon has no human. The phase ends on the
 * players' reports. IsAcceptableDiscards is a separate test for a proposed list;
 * SetSelectedDiscardCards stores what it is given without calling it.
 */
#include "phases/OL_GC_SelectNapoleonHand.h"

#include <algorithm>
#include <array>

#include "match/GameInfo.h"
#include "phases/OL_GameController.h"
#include "platform/room/RoomPropertiesExtensions.h"
#include "rules/NapoleonRule.h"

namespace {
using Keys = platform::room::RoomPropertiesExtensions;
using E_PHASE = OL_GC_SelectNapoleonHand::E_PHASE;

bool Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

void OL_GC_SelectNapoleonHand::CreateProperties(platform::room::RoomClient& client) {
    Add(m_bExec, client, Keys::KEY_OL_GC_SelectNapoleonHand_Exec, false, true);
    Add(m_ePhase, client, Keys::KEY_OL_GC_SelectNapoleonHand_Phase,
        static_cast<uint8_t>(E_PHASE::NUM), true);
    Add(m_SelectedDiscardCards, client, Keys::KEY_OL_GC_SelectNapoleonHand_SelectedDiscardCards,
        std::vector<int32_t>{}, true);
    Add(m_bExecuteAI, client, Keys::KEY_OL_GC_SelectNapoleonHand_ExecuteAI, false, true);
}

void OL_GC_SelectNapoleonHand::SetSelectedDiscardCards(const std::vector<int32_t>& discardCards) {
    olPrint("SetSelectedDiscardCards");
    m_SelectedDiscardCards->Set(discardCards);
}

bool OL_GC_SelectNapoleonHand::IsSetSelectedDiscardCards() const {
    // An empty list means not chosen yet, which is also the answer before the property is created.
    return !GetDiscardCards().empty();
}

std::vector<int32_t> OL_GC_SelectNapoleonHand::GetDiscardCards() const {
    return m_SelectedDiscardCards ? m_SelectedDiscardCards->Get() : std::vector<int32_t>{};
}

bool OL_GC_SelectNapoleonHand::IsAwaitingDiscards() const {
    return IsExec() && PHASE() == E_PHASE::SNH_GetRestCards && !IsSetSelectedDiscardCards();
}

bool OL_GC_SelectNapoleonHand::IsAcceptableDiscards(const std::vector<int32_t>& cards) const {
    if (static_cast<int>(cards.size()) != NapoleonRule::REST_CARD_NUM()) {
        return false;
    }
    const GameInfo* gameinfo = MasterGameInfo();
    const Player* napoleon =
        gameinfo != nullptr ? gameinfo->GetPlayer(gameinfo->m_eNapoleonPlayer) : nullptr;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int32_t id = cards[i];
        // Each id must occur once in the whole list: in {4, 9, 4} the first 4 is counted twice, so
        // the list is refused at the first entry.
        if (!Trump::IsValidID(id) || std::count(cards.begin(), cards.end(), id) != 1) {
            return false;
        }
        // A card may come from either group. A found Napoleon implies a match record, so gameinfo
        // needs no null test of its own here.
        if (napoleon != nullptr && !Contains(napoleon->m_DealtCards, id) &&
            !Contains(gameinfo->m_RestCards, id)) {
            return false;
        }
    }
    return true;
}

void OL_GC_SelectNapoleonHand::MasterStep() {
    switch (PHASE()) {
        case E_PHASE::START:
            if (IsSyncOL_Player(OL_Player::E_PHASE::GC_SNH_GetRestCards)) {
                SetPHASE(E_PHASE::SNH_GetRestCards);
            }
            return;
        case E_PHASE::SNH_GetRestCards: {
            GameInfo* gameinfo = MasterGameInfo();
            const Player::E_PLAYER eNapoleon =
                gameinfo != nullptr ? gameinfo->m_eNapoleonPlayer : Player::E_PLAYER::NUM;
            Player* napoleon = gameinfo != nullptr ? gameinfo->GetPlayer(eNapoleon) : nullptr;
            // The flag covers later frames, and the awaiting test covers a list written by a
            // previous master client that left before setting the flag.
            if (napoleon != nullptr && IsComputerSeat(eNapoleon) && !m_bExecuteAI->Get() &&
                IsAwaitingDiscards()) {
                const std::vector<int32_t> discards = napoleon->AI_SelectHand();
                olPrint("オンラインプレイヤーでないので、サーバーのAIを使用");
                // Written before the flag, so a break between the two leaves a list that already
                // counts as chosen.
                SetSelectedDiscardCards(discards);
                m_bExecuteAI->Set(true);
            }
            if (IsSyncOL_Player(OL_Player::E_PHASE::GC_SelectNapoleonHand_END)) {
                SetPHASE(E_PHASE::END);
            }
            return;
        }
        case E_PHASE::END:
        case E_PHASE::NUM:
            return;
    }
}

std::string NameOf(OL_GC_SelectNapoleonHand::E_PHASE value) {
    // Indexed by the value of E_PHASE, so a new step needs its name at the same place.
    static const std::array<const char*, 4> kNames = {"START", "SNH_GetRestCards", "END", "NUM"};
    const auto index = static_cast<std::size_t>(value);
    return index < kNames.size() ? kNames[index] : std::to_string(static_cast<int32_t>(value));
}
