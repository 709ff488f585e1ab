#pragma once

#include <string>

#include <optional>

#include "phases/GameController.h"
#include "phases/HintButton.h"
#include "phases/TutorialGuide.h"
#include "rules/S_Declare.h"

// The bidding: from DEALER the seats declare or pass in seat order until the turn comes back
// to the last declarer, who becomes the Napoleon; five passes in the first round re-deal.
class GC_Declaration : public GameController {
public:
    enum class E_PHASE : int32_t {
        eInitSync = 0,
        eStart = 1,
        eWaiting = 2,
        eWaitingAfter = 3,
        eNext = 4,
        eDecideNapoleon = 5,
        eEnd = 6,
        eReset = 7,
        eReset_Wait = 8,
    };

    E_PHASE PHASE() const { return m_ePhase; }
    void SetPHASE(E_PHASE ePhase);
    // True on the first frame of a step (reading clears it).
    bool FIRST();

    // Accepts a declaration of the operator when it is stronger than the standing one.
    bool NapoleonDeclare(Trump::E_SUIT eSuit, int nNumber);
    void CallDeclare();
    void CallPass();
    void ClickOKButton_Reset();
    void ShowTutorialInMyTurn(TutorialGuide::E_EXPLAIN eID);
    // The hint of the user's turn: the strong level's bid set in the picker (or the pass
    // button framed), asked once per turn.
    void ShowHint();
    void OnEndTutorialMessage();

    Player::E_PLAYER m_eLastDeclarePlayer = Player::E_PLAYER::NUM;
    S_Declare m_LastDeclare;
    Player::E_PLAYER m_eOperator = Player::E_PLAYER::DEALER;
    E_PHASE m_ePhase = E_PHASE::eInitSync;
    bool m_bFirst = false;
    bool m_bMyPlayerWaitEnd = false;
    bool m_bDeclareTutorial = false;
    float m_fRestTT = 0.0f;
    float m_fThinkingTime = 0.0f;
    float m_fGameSpeedRate = 1.0f;

protected:
    platform::Task PhaseTask() override;
    void Update() override;
    bool IdleThisFrame() const override;
    // Online: the thinking-time countdown of a turn; when the human's runs out the computer
    // answers for it.
    virtual void StartOnlineThinkingTime();
    virtual void UpdateOnlineThinkingTime();
    // Online: the other device's answer, once the room lists it.
    virtual bool TakeOnlineDeclare(S_Declare& answer);
    virtual void SendOnlineDeclare(const S_Declare& decl);
    virtual void SendOnlineReset();

private:
    void SetOnlineTimeRate(float fRate);
    bool SyncPlayersAndWaitOLGCDeclaration(OL_SyncPhase eOwn, OL_SyncPhase eSync) {
        return SyncStep(eOwn, eSync);
    }
    platform::Task WaitAfterDeclare();
    void StepStart();
    void StepWaiting();
    void StepNext();
    void StepDecideNapoleon();
    void StepEnd();
    void StepReset();
    void HandleKeys();
    bool IsHumanOperator() const;
    void ApplyOtherAnswer(const S_Declare& answer);
    std::string DeclareText(const S_Declare& decl) const;
    void SetOperatorDeclare(const std::string& text);
    void SkipBiddingForTutorial();

    HintButton m_Hint;
    std::optional<S_Declare> m_DeclareHint;
};

std::string NameOf(GC_Declaration::E_PHASE value);
