/*
 * Shows the rest cards on the table and later sends them flying to given screen points. Cards
 * appear either at once through Put or one by one through StartPutAnimation; StartGetAnimation
 * launches them in turn. The two animations share m_bAnimation, so one is refused with an error
 * line while the other runs. During the flight m_bLaunching keeps an early landing from ending the
 * animation before the last card has started.
 */
#include "table/UI_RestCards.h"

#include <string>

#include "framework/ui/Utility.h"
#include "platform/core/Log.h"
#include "rules/NapoleonRule.h"
#include "table/CardSlots.h"
#include "table/TableSound.h"
#include "table/UI_DealingCard.h"

namespace {

constexpr float kCardSpanX = 110.0f;
constexpr float kTwoCardX = 80.0f;

}  // namespace

void UI_RestCards::Build(platform::Node& node) {
    auto& rest = node.AddComponent<UI_RestCards>();
    for (int32_t i = 0; i < CARD_SLOT_NUM; ++i) {
        UI_DealingCard& card = CardSlots::Add(node, i);
        // Slot 1 is the centre: slot 0 lies at -110 and each further slot 110 to the right.
        card.rect().anchoredPosition = {kCardSpanX * static_cast<float>(i - 1), 0.0f};
        rest.Cards.push_back(&card);
    }
}

void UI_RestCards::Awake() {
    if (Cards.empty()) {
        Cards = CardSlots::Find(node(), CARD_SLOT_NUM);
    }
}

// Calls Awake itself, so the cards are there even if the engine has not woken the component yet.
// With two rest cards the pair moves to -80 and 80, centred around the middle.
void UI_RestCards::Init() {
    Awake();
    if (NapoleonRule::REST_CARD_NUM() == 2 && Cards.size() >= 2) {
        Cards[0]->rect().anchoredPosition.x = -kTwoCardX;
        Cards[1]->rect().anchoredPosition.x = kTwoCardX;
    }
}

void UI_RestCards::Put() {
    const int32_t num = CardSlots::RestCardNum(Cards.size());
    for (int32_t i = 0; i < num; ++i) {
        Cards[static_cast<std::size_t>(i)]->node().SetActive(true);
    }
}

void UI_RestCards::StartPutAnimation() {
    if (m_bAnimation) {
        platform::Log::Error("アニメーションしている");
        return;
    }
    m_bAnimation = true;
    StartTask(PutAnimation());
}

// The wait also follows the last card, so the animation counts as running for one more
// PUT_INTERVAL after it appears.
platform::Task UI_RestCards::PutAnimation() {
    const int32_t num = CardSlots::RestCardNum(Cards.size());
    for (int32_t k = 0; k < num; ++k) {
        PlayTableSE(SoundIDs::E_SE2D::CARD_HANDOUT);
        Cards[static_cast<std::size_t>(k)]->node().SetActive(true);
        co_await platform::WaitForSeconds{PUT_INTERVAL};
    }
    m_bAnimation = false;
}

UI_Card* UI_RestCards::GetUICard(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(Cards.size())) {
        platform::Log::Error(std::to_string(index) + "は不正");
        return nullptr;
    }
    return Cards[static_cast<std::size_t>(index)];
}

// Sends all cards to one point, without a callback and with the shrinking and fading used for
// other seats.
void UI_RestCards::StartGetAnimation(platform::Vector2 scrPos) {
    const int32_t num = CardSlots::RestCardNum(Cards.size());
    StartGetAnimation(std::vector<platform::Vector2>(static_cast<std::size_t>(num), scrPos), false,
                      nullptr);
}

void UI_RestCards::StartGetAnimation(const std::vector<platform::Vector2>& scrPos, bool user,
                                     std::function<void(int32_t)> onEnd) {
    if (m_bAnimation) {
        platform::Log::Error("アニメーションしている");
        return;
    }
    // Both flags are set before the task starts, so a landing is judged correctly from the first
    // card on.
    m_bAnimation = true;
    m_bLaunching = true;
    StartTask(GetAnimation(GetParam{scrPos, user, std::move(onEnd)}));
}

platform::Task UI_RestCards::GetAnimation(GetParam param) {
    const int32_t num = CardSlots::RestCardNum(Cards.size());
    // Too few targets are logged but do not stop the flight. With three cards and two targets,
    // card 2 also flies to the second; with none, each card's target is its own position.
    if (static_cast<int32_t>(param.scrPos.size()) < num) {
        platform::Log::Error(std::to_string(param.scrPos.size()) + "は範囲外");
    }
    for (int32_t i = 0; i < num; ++i) {
        UI_DealingCard& card = *Cards[static_cast<std::size_t>(i)];
        const auto index = static_cast<std::size_t>(i);
        const platform::Vector2 target = index < param.scrPos.size() ? param.scrPos[index]
                                         : param.scrPos.empty()      ? card.GetScreenPosition()
                                                                     : param.scrPos.back();
        card.m_nID = i;
        card.m_fTime = GET_TIME;
        card.m_vecEnd = Utility::GetUILocalPosAtScreenPoint(card.rect(), target);
        // Listeners from an earlier flight would otherwise run again.
        card.m_OnEndAnimation.RemoveAllListeners();
        if (param.onEnd) {
            card.m_OnEndAnimation.AddListener(param.onEnd);
        }
        // After the caller's callback, so the flag drops only once it has run.
        card.m_OnEndAnimation.AddListener([this, &card](int32_t) {
            card.node().SetActive(false);
            OnCardLanded();
        });
        // Cards for other seats end at OTHER_END_SCALE with alpha 0, so they fade out on the way;
        // for the user the card's own end values stay.
        if (!param.user) {
            card.m_fEndScale = OTHER_END_SCALE;
            card.m_EndColor = {1.0f, 1.0f, 1.0f, 0.0f};
        }
        card.StartAnimation();
        PlayTableSE(SoundIDs::E_SE2D::CARD_PICK);
        co_await platform::WaitForSeconds{GET_INTERVAL};
    }
    // Cards that landed during the launches could not clear m_bAnimation. If none is still flying,
    // the task goes straight on to clear it below.
    m_bLaunching = false;
    if (m_bAnimation && CardSlots::AnyActiveFlying(Cards)) {
        co_await platform::WaitWhile{[this] { return CardSlots::AnyActiveFlying(Cards); }};
    }
    m_bAnimation = false;
}

void UI_RestCards::OnCardLanded() {
    FinishIfDone();
}

// Called on each landing, so the flag drops inside the last card's end event without waiting for
// the task to resume.
void UI_RestCards::FinishIfDone() {
    if (m_bAnimation && !m_bLaunching && !CardSlots::AnyActiveFlying(Cards)) {
        m_bAnimation = false;
    }
}
