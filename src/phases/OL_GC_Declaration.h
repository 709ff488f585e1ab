#pragma once

#include <optional>
#include <vector>

#include "online/SyncDeclare.h"
#include "online/SyncValueCodecs.h"
#include "phases/OL_GC.h"
#include "rules/S_Declare.h"

// The declaration in lock-step: its turn step, the operator seat and the list of every bid
// and pass of the deal (entry i made by seat i mod 5).
class OL_GC_Declaration : public OL_GC {
public:
    using SyncDeclare = ::SyncDeclare;
    using E_PLAYER = Player::E_PLAYER;

    enum class E_PHASE : uint8_t {
        START = 0,
        DEC_Start,
        DEC_Waiting,
        DEC_WaitingAfter,
        DEC_Next,
        DEC_DecideNapoleon,
        DEC_Reset,
        END,
        NUM,
    };

    E_PHASE PHASE() const { return static_cast<E_PHASE>(RawPhase()); }
    void SetPHASE(E_PHASE ePhase);
    // Master client: true once per entry into a step.
    bool FIRST();
    E_PLAYER m_eOperator() const;

    void AddDeclare(bool bDeclare, Trump::E_SUIT eSuit, int nNumber);
    void Reset();
    int GetSyncListDeclareCount() const;
    std::optional<S_Declare> GetLastDeclare() const;
    int GetLastCallDeclareIndex() const;
    E_PLAYER GetLastCallDeclarePlayer() const;
    std::optional<S_Declare> GetLastCallDeclare() const;
    // Master client: the operator's bid or pass of this turn is awaited and not listed yet.
    bool IsAwaitingDeclare() const;
    // Whether a bid or pass from the operator may be listed now (range and strength).
    bool IsAcceptableDeclare(bool bDeclare, Trump::E_SUIT eSuit, int nNumber) const;
    std::vector<SyncDeclare> GetList() const { return m_SyncListDeclare->Get(); }

protected:
    void CreateProperties(platform::room::RoomClient& client) override;
    void MasterStep() override;
    void TakeOver() override;

private:
    void StepNext();
    void DecideForComputer();

    std::optional<platform::room::SyncRoomProperty<bool>> m_bFirst;
    std::optional<platform::room::SyncRoomProperty<uint8_t>> _m_eOperator;
    std::optional<platform::room::SyncRoomProperty<std::vector<SyncDeclare>>> m_SyncListDeclare;
};

std::string NameOf(OL_GC_Declaration::E_PHASE value);
