#pragma once

#include <string>

#include <optional>

#include "phases/GameController.h"
#include "phases/HintButton.h"

// The Napoleon names the adjutant card; the card (not its holder) is shown to everybody.
class GC_SelectAdjutantCard : public GameController {
public:
    void ClickDecide();
    void DecideAdjutantCard(int32_t nCardID, bool bSkip);
    void GoEndAnime(bool bSkip);
    void SetExplainUI();
    void SetAdjutantCardUI();
    static std::string GetShowAdjutantCard(int32_t nCardID);
    static std::string GetAdjutantCardInfo(int32_t nCardID);
    void ShowTutorialInMyTurn(TutorialGuide::E_EXPLAIN eID) { ShowTutorialMessage(eID); }
    void OnEndTutorialMessage();
    // The hint: the strong level's card set in the picker, not named.
    void ShowHint();

    bool m_bUpdateThinkingTime = false;
    bool m_bUpdateThinkingTimeEnd = false;
    float m_fRestTT = 0.0f;
    float m_fThinkingTime = 0.0f;
    bool m_bAdjutantTutorial = false;
    float m_fGameSpeedRate = 1.0f;

protected:
    platform::Task PhaseTask() override;
    void Update() override;
    bool IdleThisFrame() const override;
    // Online: countdown, the remote choice and the command.
    virtual void StartOnlineThinkingTime();
    virtual void UpdateOnlineThinkingTime();
    virtual void StopOnlineThinkingTime();
    virtual platform::Task WaitOnlineAdjutantCard(int32_t& nCardID);
    virtual void SendOnlineAdjutantCard(int32_t nCardID);

private:
    platform::Task EndAnimation(bool bSkip);
    bool IsHumanNapoleon() const;
    void SetOnlineTimeRate(float fRate);
    bool m_bDecided = false;
    HintButton m_Hint;
    std::optional<int32_t> m_CardHint;
};
