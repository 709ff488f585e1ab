/*
 * Finds the seat objects by node name, chooses the one this device operates and hands the numbered
 * players to the match record. PhaseTask settles the user's seat before anything that depends on
 * it: the reseating of names, the computer levels and the operator flag. The two arrays run in
 * parallel, so index i is seat i in both.
 */
#include "phases/GC_DecideOrder.h"

#include "framework/utility/ListUtility.h"
#include "match/GameInfo.h"
#include "match/VariableManager.h"
#include "phases/ComputerLevel.h"
#include "phases/OL_Player.h"
#include "phases/PlayerSeat.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"

std::vector<Player::E_PLAYER> GC_DecideOrder::GetRandomOrder() {
    std::vector<Player::E_PLAYER> order = Player::GetAllPlayer();
    ListUtility::Shuffle(order);
    return order;
}

void GC_DecideOrder::ReseatOnlineNames(Player::E_PLAYER eMyPlayer) {
    std::vector<Player::E_PLAYER> order = GetRandomOrder();
    // With own seat 2, a shuffled 3, 0, 2, 4, 1 becomes 3, 0, 4, 1, and the other entries take
    // these seats in list order. Erasing the own seat keeps two names from sharing it.
    std::erase(order, eMyPlayer);
    std::size_t next = 0;
    for (VariableManager::PlayerName& entry : VariableManager::instance().m_listOnlinePlayerName) {
        if (entry.m_bMine) {
            entry.m_ePlayer = eMyPlayer;
        } else if (next < order.size()) {
            entry.m_ePlayer = order[next++];
        }
    }
}

Player::E_PLAYER GC_DecideOrder::OnlineMySeat() const {
    const OL_Player* mine = MyOL_Player();
    return mine != nullptr ? mine->m_ePlayer() : Player::E_PLAYER::NUM;
}

void GC_DecideOrder::SetComputerLevel(Player::E_PLAYER eMine) {
    // Online every device gives its own level to the seats it does not play: only the master
    // client asks them, so the room's computers play at the master's level. The user's seat
    // keeps BASIC for the answers it gets when the user's time runs out.
    const E_AI_LEVEL eLevel = ComputerLevel::OfComputerSeats();
    // Online another seat may be a person, so only an offline table vouches for its computers.
    for (std::size_t i = 0; i < m_Seats.size(); ++i) {
        if (m_Seats[i] == nullptr) {
            continue;
        }
        const bool bComputer = static_cast<Player::E_PLAYER>(i) != eMine;
        if (bComputer) {
            m_Seats[i]->SetLevel(eLevel);
        }
        // Read after SetLevel, so the flag reflects the level just given. The user's own seat gets
        // false even though its level is BASIC.
        m_Seats[i]->GetPlayer().m_bBasicComputer =
            bComputer && !IsOnline() && m_Seats[i]->Level() == E_AI_LEVEL::BASIC;
    }
    if (eLevel != E_AI_LEVEL::BASIC) {
        gcPrint("コンピュータのレベル: " + std::string(NameOfLevel(eLevel)));
    }
}

platform::Task GC_DecideOrder::PhaseTask() {
    co_await SyncPlayersAndWaitOLGC(OL_SyncPhase::GC_DecideOrder, OL_SyncPhase::GC_DecideOrder);

    // Cleared first, so that a seat not found below stays null and is reported instead of keeping
    // an old pointer.
    m_Players.fill(nullptr);
    m_Seats.fill(nullptr);
    for (PlayerSeat* seat : node().engine().FindComponents<PlayerSeat>(true)) {
        const std::string& name = seat->node().name();
        // Only nodes named "P0" to "P4" count, and the digit becomes the index: "P3" fills entry 3
        // of both arrays.
        if (name.size() == 2 && name[0] == 'P' && name[1] >= '0' && name[1] <= '4') {
            m_Players[static_cast<std::size_t>(name[1] - '0')] = &seat->GetPlayer();
            m_Seats[static_cast<std::size_t>(name[1] - '0')] = seat;
        }
    }

    Player::E_PLAYER eMine = Player::E_PLAYER::DEALER;
    if (IsTutorial()) {
        eMine = Player::E_PLAYER::DEALER;
    } else if (IsOnline()) {
        const Player::E_PLAYER eOnline = OnlineMySeat();
        // An unknown online seat falls back to DEALER, so NUM does not reach the record as the
        // user's seat.
        eMine = eOnline != Player::E_PLAYER::NUM ? eOnline : Player::E_PLAYER::DEALER;
    } else {
        eMine = static_cast<Player::E_PLAYER>(platform::Random::Range(0, 5));
        if (VariableManager::instance().IsDisconnect()) {
            gcPrint("オンラインプレイヤーが抜けた後に配り直しが発生したので、名前の振り直し");
            // The names can move only now, since the new own seat has just been drawn.
            ReseatOnlineNames(eMine);
        }
    }
    m_GameInfo->m_eMyPlayer = eMine;

    for (std::size_t i = 0; i < m_Players.size(); ++i) {
        if (m_Players[i] == nullptr) {
            platform::Log::Error("P" + std::to_string(i) + "は無効");
            // A missing seat is logged and the phase goes on; the record then receives null for
            // it.
            continue;
        }
        m_Players[i]->m_ePlayer = static_cast<Player::E_PLAYER>(i);
    }
    m_GameInfo->SetPlayers(m_Players);
    SetComputerLevel(eMine);
    // The lookup has to follow m_eMyPlayer and SetPlayers above, which supply the seat and its
    // player.
    if (Player* mine = m_GameInfo->GetMyPlayer()) {
        mine->m_bOperator = true;
    }
    gcPrint(GetPlayerName(eMine) + "が操作対象プレイヤー");

    co_await SyncPlayersAndWaitOLGC(OL_SyncPhase::GC_DecideOrder_END,
                                    OL_SyncPhase::GC_DecideOrder_END);
    GoNext();
}
