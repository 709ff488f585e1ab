/*
 * Builds and compares single declarations; a default one copies the least number at construction
 * and does not follow later rule changes. IsSpade20 tests suit and number, not m_bDeclare.
 */
#include "rules/S_Declare.h"

#include "rules/NapoleonRule.h"

S_Declare::S_Declare() : m_nNumber(NapoleonRule::LEAST_DECLARE_CARD_NUMBER()) {}

S_Declare::S_Declare(bool bDeclare, Trump::E_SUIT eSuit, int nNumber)
    : m_bDeclare(bDeclare), m_eSuit(eSuit), m_nNumber(nNumber) {}

bool S_Declare::IsSpade20() const {
    return m_eSuit == Trump::E_SUIT::SPADE && m_nNumber == NapoleonRule::MOST_DECLARE_CARD_NUMBER;
}

bool S_Declare::IsSame(const S_Declare& other) const {
    return m_bDeclare == other.m_bDeclare && m_eSuit == other.m_eSuit &&
           m_nNumber == other.m_nNumber;
}
