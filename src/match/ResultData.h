#pragma once

#include "rules/Seat.h"

// The result of the last finished match, kept across the scene change to the result screen.
// The result screen names it ResultControl::ResultData.
class ResultData {
public:
    bool IsMyPlayerInNapoleonForce() const {
        return m_eMyPlayer == m_eNapoleon || m_eMyPlayer == m_eAdjutant;
    }
    bool IsPlayerWin() const { return IsMyPlayerInNapoleonForce() == m_bNapoleonForceWin; }
    bool IsNapoleonAdjutant() const { return m_eNapoleon == m_eAdjutant; }
    // The winning side took all 20 picture cards.
    bool IsPerfectWin() const {
        return m_bNapoleonForceWin ? m_nNapoleonForcePoints == 20 : m_nAlliedForcePoints == 20;
    }

    bool m_bNapoleonForceWin = false;
    Seat m_eNapoleon = Seat::NUM;
    Seat m_eAdjutant = Seat::NUM;
    Seat m_eMyPlayer = Seat::NUM;
    int m_nNapoleonForcePoints = 0;
    int m_nNapoleonDeclareNum = 0;
    int m_nAlliedForcePoints = 0;
};
