#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/AI_Declare.h"
#include "match/AI_SelectAdjutant.h"
#include "match/AI_SelectHand.h"
#include "match/AI_UseCard.h"
#include "rules/NapoleonRule.h"
#include "rules/S_Declare.h"
#include "rules/Seat.h"

class GameInfo;

// One seat at the table: the cards dealt to it, the rest cards and discards of the Napoleon, the
// cards it has played and the picture cards it has won, its role, and the computer strategies
// that decide for it when no human does. The hand itself is never stored; it is computed from
// those lists on every request, so it cannot drift out of step with them.
class Player {
public:
    using E_PLAYER = Seat;

    Player() = default;
    explicit Player(E_PLAYER ePlayer) : m_ePlayer(ePlayer) {}
    // The match record keeps the address of every seat.
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // --- Hand and cards -------------------------------------------------------------------

    // Dealt plus rest cards, minus discards, minus the played cards; display order.
    std::vector<int32_t> GetCurrentHand() const;
    // The cards the Napoleon discards from: dealt cards sorted, then the rest cards sorted.
    std::vector<int32_t> GetCardsInSelectNapoleonHand() const;
    int GetCurrentHandNum() const;
    bool IsEmptyHand() const;
    int GetSuitNumInCurrentHand(Trump::E_SUIT suit) const;
    std::vector<int32_t> GetEnableUseCards() const;
    // Plays the card to the current trick when it is legal; refuses it (false) otherwise.
    bool UseCard(int32_t id);
    void AddUsedCard(int32_t id);
    // INVALID_ID before the first card.
    int32_t GetLastUsedCard() const;
    // Every card played so far in the match, then this seat's own discards.
    std::vector<int32_t> GetUsedCards() const;
    // This seat's own played cards, in play order.
    const std::vector<int32_t>& GetOwnUsedCards() const { return m_UsedCards; }
    int GetPoint() const;
    std::vector<int32_t> GetPointCards() const;
    void AddPointCards(const std::vector<int32_t>& cards);
    bool IsInNapoleonForce() const;
    // True for a computer seat known to play by the basic rules; never for the user's seat.
    bool PlaysByBasicRules() const { return m_bBasicComputer && !m_bOperator; }

    // --- Card-location inference (as this seat sees the table) ---------------------------

    // The cards seat eOtherPlayer may hold, without exclusionCards.
    std::vector<int32_t> GetMaybeHasCards(
        E_PLAYER eOtherPlayer,
        const std::optional<std::vector<int32_t>>& exclusionCards = std::nullopt) const;
    // For every other seat the cards it may hold, narrowed while seats can be pinned down.
    std::map<E_PLAYER, std::vector<int32_t>> GetOtherMaybeHasCards() const;

    // --- Computer-player hooks: always return a usable decision ---------------------------

    S_Declare AI_Declare();
    int32_t AI_SelectAdjutant();
    std::vector<int32_t> AI_SelectHand();
    int32_t AI_UseCard();

    // --- Match record ---------------------------------------------------------------------

    void SetGameInfo(GameInfo* gameInfo) { m_GameInfo = gameInfo; }
    GameInfo* GetGameInfo() const { return m_GameInfo; }

    // --- Seat order -----------------------------------------------------------------------

    static std::vector<E_PLAYER> GetAllPlayer();
    static E_PLAYER GetNextPlayer(E_PLAYER ePlayer);
    static E_PLAYER GetNNextPlayer(E_PLAYER ePlayer, int n);
    static E_PLAYER GetPreviousPlayer(E_PLAYER ePlayer);

    // Display order: the Joker first, then Club, Diamond, Heart, Spade, each 2..K then Ace.
    static int SortForUI(int32_t x, int32_t y);
    static void SortCardsForUI(std::vector<int32_t>& cards);

    // The seat the user plays on this device.
    bool m_bOperator = false;
    // A computer plays this seat by the fixed basic rules, so another strategy may foresee its
    // cards. Set only where the table knows the seat is a computer at that level; never for a
    // seat a person plays (see PlaysByBasicRules).
    bool m_bBasicComputer = false;
    E_PLAYER m_ePlayer = E_PLAYER::NUM;
    NapoleonRule::E_ROLE m_eRole = NapoleonRule::E_ROLE::NUM;
    std::vector<int32_t> m_DealtCards;
    std::optional<std::vector<int32_t>> m_DealtAdditionalCards;
    std::optional<std::vector<int32_t>> m_DiscardCards;

    std::unique_ptr<::AI_Declare> m_AI_Declare;
    std::unique_ptr<::AI_SelectAdjutant> m_AI_SelectAdjutant;
    std::unique_ptr<::AI_SelectHand> m_AI_SelectHand;
    std::unique_ptr<::AI_UseCard> m_AI_UseCard;

private:
    std::vector<int32_t> RandomDiscards() const;
    bool IsValidDiscards(const std::vector<int32_t>& discards) const;
    std::string SeatName() const { return NameOf(m_ePlayer); }

    std::vector<int32_t> m_UsedCards;
    std::vector<int32_t> m_PointCards;
    GameInfo* m_GameInfo = nullptr;
};
