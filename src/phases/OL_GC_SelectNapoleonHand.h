#pragma once

#include <vector>

#include "online/SyncValueCodecs.h"
#include "phases/OL_GC.h"

// The Napoleon's discards in lock-step: empty until chosen.
class OL_GC_SelectNapoleonHand : public OL_GC {
public:
    enum class E_PHASE : uint8_t { START = 0, SNH_GetRestCards, END, NUM };

    E_PHASE PHASE() const { return static_cast<E_PHASE>(RawPhase()); }
    void SetPHASE(E_PHASE ePhase) { SetRawPhase(static_cast<uint8_t>(ePhase)); }
    void SetSelectedDiscardCards(const std::vector<int32_t>& discardCards);
    bool IsSetSelectedDiscardCards() const;
    std::vector<int32_t> GetDiscardCards() const;
    // Master client: the Napoleon's discards are awaited.
    bool IsAwaitingDiscards() const;
    // As many distinct cards as the rest, each from the Napoleon's dealt or rest cards.
    bool IsAcceptableDiscards(const std::vector<int32_t>& discardCards) const;

protected:
    void CreateProperties(platform::room::RoomClient& client) override;
    void MasterStep() override;

private:
    std::optional<platform::room::SyncRoomProperty<std::vector<int32_t>, DiscardCardsCodec>>
        m_SelectedDiscardCards;
};

std::string NameOf(OL_GC_SelectNapoleonHand::E_PHASE value);
