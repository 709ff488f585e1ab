#pragma once

#include <optional>
#include <vector>

#include "phases/GameController.h"
#include "phases/HintButton.h"

// The card exchange: the Napoleon takes the rest cards and discards as many; then the adjutant
// is decided and every seat gets its role.
class GC_SelectNapoleonHand : public GameController {
public:
    void ClickCardEvent(int32_t nIndexInRow, int32_t nRow);
    void ClickYesButton_SelectNapoleonHand();
    void ClickNoButton_SelectNapoleonHand();
    void DecideDiscardCards();
    void DecideAdjutant();
    void UpdateThinkingTime();
    void ShowTutorialInMyTurn(TutorialGuide::E_EXPLAIN eID) { ShowTutorialMessage(eID); }
    void OnEndTutorialMessage();
    // The hint: the strong level's discards framed in the hand, not selected.
    void ShowHint();
    // The tutorial courses that exchange without the user (every course but SELECT_CARD and
    // TEST_PLAY).
    static bool IsAutomaticCourse();

    std::vector<int32_t> m_SelectHand;
    std::vector<int32_t> m_SelectedDiscardCards;
    bool m_bWaiting = true;
    bool m_bOnlyOne = true;
    bool m_bSelectCardTutorial = false;
    bool m_bUpdateThinkingTime = false;
    bool m_bUpdateThinkingTimeEnd = false;
    float m_fRestTT = 0.0f;
    float m_fThinkingTime = 0.0f;
    float m_fGameSpeedRate = 1.0f;

protected:
    platform::Task PhaseTask() override;
    void Update() override;
    bool IdleThisFrame() const override;
    // Online: countdown, the remote discards and the command.
    virtual void StartOnlineThinkingTime();
    virtual void UpdateOnlineThinkingTime();
    virtual platform::Task WaitOnlineDiscards();
    virtual void SendOnlineDiscards(const std::vector<int32_t>& cards);
    void SetOnlineTimeRate(float fRate);

private:
    platform::Task RestCardsAnimation();
    platform::Task DropAnimation(bool bSkip);
    bool IsHumanNapoleon() const;
    Player* Napoleon() const;
    void PrepareHumanSelection();
    void HandleKeys();
    bool m_bHumanSelecting = false;
    std::vector<int32_t> m_DropIndices;  // hand slots of the discards, in selection order
    HintButton m_Hint;
    std::optional<std::vector<int32_t>> m_DiscardHint;
};
