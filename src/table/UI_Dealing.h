#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Vector.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"

class UI_DealingCard;

// Deals the 50 hand cards from the widget's origin to the five seats.
class UI_Dealing : public platform::Component {
public:
    static constexpr int32_t DEAL_CARD_NUM = 50;
    static constexpr int32_t MY_END_POS_NUM = 10;
    static constexpr int32_t OTHER_END_POS_NUM = 4;
    static constexpr float DEAL_INTERVAL = 0.1f;
    static constexpr float OTHER_END_SCALE = 0.7f;

    UI_DealingCard* m_UI_DealingCard = nullptr;  // non-owning; the hidden child "original"
    platform::Event1 m_OnCardEndAnimation;       // display position of each landed card
    bool m_bAnimation = false;
    int32_t m_nCount = 0;
    std::array<platform::Vector2, MY_END_POS_NUM> arvMyEndPos{};
    std::array<platform::Vector2, OTHER_END_POS_NUM> arvEndPos{};

    // Builds the widget on an empty node: the hidden template card "original" (face down),
    // and this component. The node's centre is where the cards set off.
    static void Build(platform::Node& node);

    bool IsAnimation() const { return m_bAnimation; }
    void SetEndPoses(const std::vector<platform::Vector2>& listMyScrVec,
                     const std::vector<platform::Vector2>& listOtherScrVec);
    void StartAnimation(int32_t nDispPos);
    void SkipAnimation();

    // Flight time of the n-th dealt card (0-based).
    static float FlightTime(int32_t n);
    // Start height of a card, given how many cards the user has been dealt counting it.
    static float StartY(int32_t nMyCount);

protected:
    void Awake() override;

private:
    platform::Task Deal(int32_t nDispPos);
    void CreateCard(int32_t nID, platform::Vector2 start, platform::Vector2 end, float fTime);
    void OnCardLanded(int32_t nID);
    void FinishIfDone();

    platform::TaskId m_nDealTask = 0;
    int32_t m_nFlying = 0;
    bool m_bDealing = false;  // the deal loop is still creating cards
};
