#pragma once

#include <vector>

#include "online/SyncUseCard.h"
#include "online/SyncValueCodecs.h"
#include "phases/OL_GC.h"

// The tricks in lock-step: the step, the operator, the previous trick's winner and every card
// played in the match in play order, five per trick.
class OL_GC_Trick : public OL_GC {
public:
    using SyncUseCard = ::SyncUseCard;
    using E_PLAYER = Player::E_PLAYER;

    enum class E_PHASE : uint8_t {
        START = 0,
        TRK_StartTrick,
        TRK_Start,
        TRK_Waiting,
        TRK_AfterUse,
        TRK_Next,
        TRK_EndTrick,
        TRK_AfterEndTrickAnimation,
        TRK_NextTrick,
        END,
        NUM,
    };

    E_PHASE PHASE() const { return static_cast<E_PHASE>(RawPhase()); }
    void SetPHASE(E_PHASE ePhase);
    bool FIRST();
    E_PLAYER m_eOperator() const;
    E_PLAYER m_ePreviousTrickWinner() const;

    void SetGameStartOperator();
    void AddTrickCard(E_PLAYER ePlayer, int32_t nCardID);
    int GetSyncUseCardCount() const;
    SyncUseCard GetLastSyncUseCard() const;
    std::vector<SyncUseCard> GetList() const { return m_SyncListUseCard->Get(); }
    // Master client: the operator's card of this turn is awaited and not listed yet.
    bool IsAwaitingCard() const;
    // A card the seat holds, may play now and has not been listed.
    bool IsAcceptableCard(E_PLAYER ePlayer, int32_t nCardID) const;
    // The seat that won the last five listed cards.
    E_PLAYER JudgeLatestWinPlayer() const;
    static E_PLAYER JudgeWinner(const std::vector<SyncUseCard>& list);

protected:
    void CreateProperties(platform::room::RoomClient& client) override;
    void MasterStep() override;
    void TakeOver() override;

private:
    void StepNext();
    void DecideForComputer();

    std::optional<platform::room::SyncRoomProperty<bool>> m_bFirst;
    std::optional<platform::room::SyncRoomProperty<uint8_t>> _m_eOperator;
    std::optional<platform::room::SyncRoomProperty<uint8_t>> _m_ePreviousTrickWinner;
    std::optional<platform::room::SyncRoomProperty<std::vector<SyncUseCard>>> m_SyncListUseCard;
};

std::string NameOf(OL_GC_Trick::E_PHASE value);
