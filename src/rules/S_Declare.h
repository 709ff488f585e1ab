#pragma once

#include "rules/Trump.h"

// One declaration turn: a bid (trump suit and number of picture cards) or a pass.
class S_Declare {
public:
    // A pass with suit NUM and the current least declaration number.
    S_Declare();
    S_Declare(bool bDeclare, Trump::E_SUIT eSuit, int nNumber);

    Trump::E_SUIT SUIT() const { return m_eSuit; }
    void SetSUIT(Trump::E_SUIT eSuit) { m_eSuit = eSuit; }
    int NUMBER() const { return m_nNumber; }
    void SetNUMBER(int nNumber) { m_nNumber = nNumber; }

    S_Declare Copy() const { return *this; }
    // The strongest possible declaration: nobody can declare above it.
    bool IsSpade20() const;
    bool IsSame(const S_Declare& other) const;

    bool m_bDeclare = false;
    Trump::E_SUIT m_eSuit = Trump::E_SUIT::NUM;
    int m_nNumber = 0;
};
