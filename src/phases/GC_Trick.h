#pragma once

#include <optional>
#include <vector>

#include "phases/GameController.h"
#include "phases/HintButton.h"
#include "phases/LastTrickView.h"

class AdBanner;

// The ten tricks: every seat plays one card per trick from the leader on; the human taps a
// card twice (or moves the selection with the arrow keys and plays it with Enter), the others
// ask their computer strategy. The winner of a trick leads the next one.
class GC_Trick : public GameController {
public:
    enum class E_PHASE : int32_t {
        eInitSync = 0,
        StartTrick = 1,
        Start = 2,
        Waiting = 3,
        AfterUse = 4,
        Next = 5,
        EndTrick = 6,
        AfterEndTrickAnimation = 7,
        NextTrick = 8,
        End = 9,
    };

    E_PHASE PHASE() const { return m_ePhase; }
    void SetPHASE(E_PHASE ePhase);
    bool FIRST();

    void DecideSelectCardID(int32_t nCardID);
    void ClickCardEvent(int32_t nIndexInRow, int32_t nRow);
    void ClickMenu();
    void OnDeactiveMenu();
    void JumpMenuScene();
    void InitializeMenu();
    void UpdateMenu();
    void SetNamesAndRoles();
    void ShowHowToWin();
    void ShowTutorialInTestPlay(TutorialGuide::E_EXPLAIN eID) { ShowTutorialMessage(eID); }
    void ShowTutorialInMyTurn();
    void OnEndTutorialMessage();
    // The hint: the strong level's card framed in the hand, not selected or played.
    void ShowHint();
    // The first explanation of a course's own-turn messages and how many there are; false for
    // a course without them.
    static bool GetMyTurnTutorial(VariableManager::E_TUTORIAL_MODE eMode,
                                  TutorialGuide::E_EXPLAIN& eFirst, int& nCount);
    // The hint text for a card that wins (so far) in the given way.
    static std::string GetHowToWinText(int32_t nCardID, NapoleonRule::E_HOW_TO_WIN eWay);

    Player::E_PLAYER m_ePreviousTrickWinner = Player::E_PLAYER::NUM;
    Player::E_PLAYER m_eOperator = Player::E_PLAYER::NUM;
    E_PHASE m_ePhase = E_PHASE::eInitSync;
    bool m_bFirst = false;
    int32_t m_nSelectedCardID = Trump::INVALID_ID;
    std::optional<std::vector<int32_t>> beforeUseMyHand;
    bool m_bEnableClick = false;
    bool m_bMyPlayerWaitEnd = false;
    float m_fRestTT = 0.0f;
    float m_fThinkingTime = 0.0f;
    float m_fGameSpeedRate = 1.0f;
    AdBanner* m_AB = nullptr;  // non-owning; the scene's banner advert, when it has one

protected:
    platform::Task PhaseTask() override;
    void Update() override;
    bool IdleThisFrame() const override;
    // Online: countdown, the remote card, the command and the end of the match.
    virtual void StartOnlineThinkingTime();
    virtual void UpdateOnlineThinkingTime();
    virtual bool TakeOnlineCard(int32_t& nCardID);
    virtual void SendOnlineCard(int32_t nCardID);
    virtual void OnOnlineGameEnd();
    void SetOnlineTimeRate(float fRate);

private:
    platform::Task AfterUseAnimation();
    platform::Task EndTrickAnimation();
    platform::Task WaitNextTrick();
    void StepStartTrick();
    void StepStart();
    void StepWaiting();
    void StepAfterUse();
    void StepNext();
    void StepEndTrick();
    void HandleKeys();
    void SelectCard(int32_t nCardID);
    void MoveSelection(int nStep);
    bool IsHumanOperator() const;
    int32_t HandIndexOf(int32_t nCardID) const;
    bool m_bTaskRunning = false;
    LastTrickView m_LastTrickView;
    HintButton m_Hint;
    std::optional<int32_t> m_CardHint;
};

std::string NameOf(GC_Trick::E_PHASE value);
