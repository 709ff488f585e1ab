#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "match/Player.h"
#include "rules/S_Declare.h"
#include "rules/S_TrickInfo.h"
#include "rules/Trump.h"

class GameController;
class OL_GameController;

// The record of the match being played, shared by the phases, the computer players and the
// online controller: the seats, the declaration log, the Napoleon and his contract, the adjutant
// card and seat, and the tricks (the one in progress and the finished ones).
class GameInfo {
public:
    using E_PLAYER = Player::E_PLAYER;

    // --- Seats and phases -----------------------------------------------------------------

    // Orders the given seats DEALER .. PLAYER4 by their seat number and points them here.
    void SetPlayers(std::span<Player* const> players);
    Player* GetPlayer(E_PLAYER ePlayer);
    const Player* GetPlayer(E_PLAYER ePlayer) const;
    Player* GetMyPlayer() { return GetPlayer(m_eMyPlayer); }
    const Player* GetMyPlayer() const { return GetPlayer(m_eMyPlayer); }
    bool IsMyPlayer(E_PLAYER ePlayer) const { return ePlayer == m_eMyPlayer; }
    // The display position of a seat: 0 is the own panel, 1..4 the others in play order.
    int AdjustGap(E_PLAYER ePlayer) const;
    void SetGC(GameController* phase) { m_GCs.push_back(phase); }
    const std::vector<GameController*>& GetGCs() const { return m_GCs; }
    OL_GameController* GetOLGC() const { return m_OL_GC; }
    void SetOLGC(OL_GameController* olgc) { m_OL_GC = olgc; }
    E_PLAYER GetPlayerHasCardInCurrentHand(int32_t id) const;

    // --- Declarations ---------------------------------------------------------------------

    void AddDeclareLog(const S_Declare& decl) { m_DeclareLog.push_back(decl.Copy()); }
    int GetDeclareLogNumber() const { return static_cast<int>(m_DeclareLog.size()); }
    // The newest n entries, newest first.
    std::vector<S_Declare> GetLastDeclares(int n) const;
    // The newest entry that is a declaration, not a pass.
    std::optional<S_Declare> GetLastDeclare() const;
    std::vector<S_Declare> GetPlayerDeclares(E_PLAYER ePlayer) const;
    bool IsMustDeclare() const;

    // --- Tricks ---------------------------------------------------------------------------

    int GetWhatTrick() const { return m_nTrick; }
    void IncrementTrick() { ++m_nTrick; }
    void AddOldTrickInfo() { m_OldTrickInfos.push_back(m_sCurrentTrickInfo.Copy()); }
    // The current trick for the current number, else the finished trick; none out of range.
    const S_TrickInfo* GetTrickInfo(int n) const;
    const std::vector<S_TrickInfo>& GetOldTrickInfos() const { return m_OldTrickInfos; }
    // INVALID_ID when the seat has not played in that trick (yet).
    int32_t GetUsedCardInTrick(E_PLAYER ePlayer, int n) const;
    std::vector<int32_t> GetUsedCardsInAllTrick() const;
    bool IsRequireJoker() const;

    // --- Sides and result -----------------------------------------------------------------

    int GetNapoleonForceGoalPoint() const { return m_NapoleonDeclare.NUMBER(); }
    int GetAlliedForceGoalPoint() const { return 21 - m_NapoleonDeclare.NUMBER(); }
    std::vector<E_PLAYER> GetNapoleonForcePlayers() const;
    int GetNapoleonForcePoint() const;
    int GetAlliedForcePoint() const;
    int GetPlayerSidePoint() const;
    bool IsNapoleonForceWin() const;

    // --- Card-location inference (observer may be none) -----------------------------------

    std::vector<Trump::E_SUIT> GetMaybeHasSuit(E_PLAYER ePlayer, const Player* player) const;
    std::vector<Trump::E_SUIT> GetAllPlayerMaybeHasSuit(const Player* player) const;
    std::vector<E_PLAYER> GetMaybeAdjutantPlayer(const Player* player) const;
    // The suits in which the seat has failed to follow (Joker plays are no evidence).
    std::vector<Trump::E_SUIT> GetVoidSuits(E_PLAYER ePlayer) const;

    E_PLAYER m_eMyPlayer = E_PLAYER::NUM;
    std::vector<int32_t> m_RestCards;
    S_Declare m_NapoleonDeclare;
    E_PLAYER m_eNapoleonPlayer = E_PLAYER::NUM;
    int32_t m_nAdjutantCardID = Trump::INVALID_ID;
    E_PLAYER m_eAdjutantPlayer = E_PLAYER::NUM;
    bool m_bPublicAdjutant = false;
    int m_nTrick = 1;
    S_TrickInfo m_sCurrentTrickInfo;

private:
    bool IsNapoleonForceSeat(E_PLAYER ePlayer) const;

    OL_GameController* m_OL_GC = nullptr;
    std::vector<GameController*> m_GCs;
    std::vector<Player*> m_Players;
    std::vector<S_Declare> m_DeclareLog;
    std::vector<S_TrickInfo> m_OldTrickInfos;
};
