/*
 * Declares the synchroniser for the adjutant card, which has a single working step: START lasts
 * until the players have finished, then END follows.
 */
#pragma once

#include "phases/OL_GC.h"

// The Napoleon's adjutant card in lock-step: -1 until chosen.
class OL_GC_SelectAdjutantCard : public OL_GC {
public:
    // The values travel as the raw uint8_t step, so START must remain 0, the step the base class
    // writes first.
    enum class E_PHASE : uint8_t { START = 0, END, NUM };

    E_PHASE PHASE() const { return static_cast<E_PHASE>(RawPhase()); }
    void SetPHASE(E_PHASE ePhase) { SetRawPhase(static_cast<uint8_t>(ePhase)); }
    void SetAdjutantCard(int32_t nCardID);
    bool IsSetAdjutantCard() const;
    int32_t GetAdjutantCardID() const;
    // Master client: the Napoleon's choice is awaited.
    bool IsAwaitingAdjutantCard() const;

protected:
    void CreateProperties(platform::room::RoomClient& client) override;
    void MasterStep() override;

private:
    std::optional<platform::room::SyncRoomProperty<int32_t>> m_nAdjutantCardID;
};

std::string NameOf(OL_GC_SelectAdjutantCard::E_PHASE value);
