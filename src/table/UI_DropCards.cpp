/*
 * Throws the cards in Cards off the right edge one after another, each flown by its own
 * UI_DealingCard. StartDropAnimation refuses a second run while m_bAnimation is set, then starts
 * the DropAnimation task, which places, aims and launches the cards at fixed intervals. The end of
 * a run is noticed in two places: in the task after its last launch, and in the callback of a
 * landing card. m_bLaunching keeps that callback from ending a run that still has cards to launch.
 */
#include "table/UI_DropCards.h"

#include <string>

#include "framework/ui/Utility.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "table/CardSlots.h"
#include "table/TableSound.h"
#include "table/UI_DealingCard.h"

void UI_DropCards::Build(platform::Node& node) {
    auto& drop = node.AddComponent<UI_DropCards>();
    for (int32_t i = 0; i < CARD_SLOT_NUM; ++i) {
        UI_DealingCard& card = CardSlots::Add(node, i);
        // The user's discards shrink as they leave; the others' start that small.
        card.m_fEndScale = OTHER_START_SCALE;
        drop.Cards.push_back(&card);
    }
}

void UI_DropCards::Awake() {
    if (Cards.empty()) {
        Cards = CardSlots::Find(node(), CARD_SLOT_NUM);
    }
}

void UI_DropCards::StartDropAnimation(platform::Vector2 scrPos) {
    const int32_t num = CardSlots::RestCardNum(Cards.size());
    // The false is `user`, so these cards start at OTHER_START_SCALE.
    StartDropAnimation(GetParam{
        std::vector<platform::Vector2>(static_cast<std::size_t>(num), scrPos), false, nullptr});
}

void UI_DropCards::StartDropAnimation(GetParam param) {
    if (m_bAnimation) {
        platform::Log::Error("アニメーションしている");
        return;
    }
    // Fills Cards if the list is still empty; a filled list is left alone.
    Awake();
    m_bAnimation = true;
    m_bLaunching = true;
    StartTask(DropAnimation(std::move(param)));
}

platform::Task UI_DropCards::DropAnimation(GetParam param) {
    const platform::Engine& engine = node().engine();
    // Right of the visible area.
    const platform::Vector2 offScreen{1.2f * static_cast<float>(engine.screenWidth()),
                                      0.7f * static_cast<float>(engine.screenHeight())};
    const int32_t num = CardSlots::RestCardNum(Cards.size());
    if (static_cast<int32_t>(param.scrPos.size()) < num) {
        platform::Log::Error(std::to_string(param.scrPos.size()) + "は範囲外");
    }
    for (int32_t i = 0; i < num; ++i) {
        UI_DealingCard& card = *Cards[static_cast<std::size_t>(i)];
        const auto index = static_cast<std::size_t>(i);
        card.node().SetActive(true);
        // A short list only logs an error: a card without a point still flies but is not
        // repositioned.
        if (index < param.scrPos.size()) {
            Utility::SetUIAtScreenPoint(card.rect(), param.scrPos[index]);
        }
        card.m_fTime = DROP_TIME;
        card.m_nID = i;
        card.m_vecEnd = Utility::GetUILocalPosAtScreenPoint(card.rect(), offScreen);
        if (!param.user) {
            card.rect().localScale = {OTHER_START_SCALE, OTHER_START_SCALE, OTHER_START_SCALE};
        }
        // The cards are reused, so without this a second drop would run the first drop's callback
        // too.
        card.m_OnEndAnimation.RemoveAllListeners();
        card.m_OnEndAnimation.AddListener([this, &card](int32_t) {
            card.node().SetActive(false);
            OnCardLanded();
        });
        card.StartAnimation();
        if (param.onStart) {
            param.onStart(i);
        }
        PlayTableSE(SoundIDs::E_SE2D::CARD_HANDOUT);
        co_await platform::WaitForSeconds{DROP_INTERVAL};
    }
    // With three cards the launches fall at about 0, 0.2 and 0.4 s and this line at 0.6 s, while
    // the first card lands at about 0.5 s.
    m_bLaunching = false;
    if (m_bAnimation && CardSlots::AnyActiveFlying(Cards)) {
        co_await platform::WaitWhile{[this] { return CardSlots::AnyActiveFlying(Cards); }};
    }
    m_bAnimation = false;
}

void UI_DropCards::OnCardLanded() {
    FinishIfDone();
}

void UI_DropCards::FinishIfDone() {
    if (m_bAnimation && !m_bLaunching && !CardSlots::AnyActiveFlying(Cards)) {
        m_bAnimation = false;
    }
}
