#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "rules/S_Declare.h"
#include "rules/Trump.h"
#include "table/SuitToggles.h"

namespace platform {
class Image;
class Text;
class Toggle;
}  // namespace platform

// The declaration picker shown on the user's bidding turn: four suit toggles, a number with
// plus and minus buttons, and the declare and pass buttons. The number always starts at the
// least number the chosen suit needs to beat the standing declaration.
//
// Children (below the widget's node): "SafeArea/Panel/Suits/Toggle0".."Toggle3",
// "SafeArea/Panel/Number/Text" (with "IncButton" and "DecButton" beside it),
// "SafeArea/Panel/Buttons/DeclareButton", "SafeArea/Panel/Buttons/PassButton",
// "SafeArea/Panel/ForcePassText" and the gauge "SafeArea/Panel/Time".
class UI_Declare : public platform::Component {
public:
    static constexpr int32_t SUIT_TOGGLE_NUM = SuitToggles::NUM;
    // Shown instead of a number when the chosen suit cannot beat the standing declaration.
    static constexpr const char* NO_NUMBER_TEXT = "\u2015";

    // Builds the picker's sub-tree and this component on an empty node.
    static void Build(platform::Node& node);

    platform::Event0 m_ClickDeclareEvents;
    platform::Event0 m_ClickPassEvents;
    // Passing is not allowed on this turn.
    bool mustDeclare = false;
    // The standing (highest) declaration; suit NUM before anybody has declared.
    S_Declare m_sDeclare;
    // The number shown; -1 when the chosen suit has no legal number.
    int m_nNumber;
    Trump::E_SUIT m_eSuit = Trump::E_SUIT::SPADE;

    UI_Declare();

    int NUMBER() const { return m_nNumber; }
    // Shows the number ("―" below 0), the declare button exactly for a number above 0 and the
    // pass button exactly when passing is allowed.
    void SetNUMBER(int nNumber);
    Trump::E_SUIT SUIT() const { return m_eSuit; }
    // Shows the suit on the toggles and resets the number to the suit's least legal number.
    void SetSUIT(Trump::E_SUIT eSuit);

    // Prepares the picker for a turn against the standing declaration. After the Spade 20 only
    // the pass button and the force-pass notice are shown.
    void SetDeclare(const S_Declare& sDeclare, bool bMustDeclare);
    void ClearClickEvents();
    // The hint: a bid is set in the picker and its declare button framed; a pass frames the
    // pass button. Nothing is declared. A hint the picker cannot take (a bid that does not beat
    // the standing one, a pass where declaring is compulsory) shows nothing (false).
    bool ShowHint(const S_Declare& sHint);
    void ClearHint();
    bool IsDeclareHint() const;
    bool IsPassHint() const;
    Trump::E_SUIT GetSelectedSuit() const { return m_eSuit; }
    int GetSelectedNumber() const { return m_nNumber; }
    void SetSelectedSuit(Trump::E_SUIT eSuit) { SetSUIT(eSuit); }
    void SetSelectedNumber(int nNumber) { SetNUMBER(nNumber); }
    // Fill amount of the thinking-time gauge (1 full, 0 empty).
    void SetTimeRate(float fRate);

    // The least number a declaration in `eSuit` needs against the standing declaration; -1
    // when none is possible (also for NUM, which is no suit to declare in).
    int GetLeastNumber(Trump::E_SUIT eSuit) const;

    // Bound to the picker's buttons and toggles.
    void ClickDeclare();
    void ClickPass();
    void ClickSuitToggle();
    void ClickInc();
    void ClickDec();

    // Scene parts (non-owning), for tests and the scene builder.
    platform::Toggle* GetSuitToggle(int32_t nIndex) const { return m_suitToggles.Get(nIndex); }
    platform::Node* GetDeclareButton() const { return m_pDeclareButton; }
    platform::Node* GetPassButton() const { return m_pPassButton; }
    platform::Text* GetNumberText() const { return m_pNumberText; }
    platform::Image* GetTimeImage() const { return m_pTime; }

protected:
    void Awake() override { Bind(); }

private:
    void Bind();
    bool IsLastSpade20() const { return m_sDeclare.IsSpade20(); }

    SuitToggles m_suitToggles;
    platform::Node* m_pSuits = nullptr;
    platform::Node* m_pNumber = nullptr;
    platform::Text* m_pNumberText = nullptr;
    platform::Node* m_pDeclareButton = nullptr;
    platform::Node* m_pPassButton = nullptr;
    platform::Node* m_pForcePassText = nullptr;
    platform::Image* m_pTime = nullptr;
};
