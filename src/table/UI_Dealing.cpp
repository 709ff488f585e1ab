/*
 * Deals cards one at a time around the five seats, each as a separate flying clone of a hidden
 * template. SetEndPoses should come first, since the deal loop reads the target of each card from
 * its arrays. StartAnimation then runs Deal, which creates a card per interval; each card reports
 * its landing to OnCardLanded, which passes the seat on to the listeners. The animation counts as
 * over once the loop has ended and no card is in flight, and SkipAnimation forces that state at
 * once.
 */
#include "table/UI_Dealing.h"

#include <algorithm>
#include <string>

#include "framework/ui/Utility.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "table/TableSound.h"
#include "table/UI_DealingCard.h"
#include "table/WidgetKit.h"

namespace {

constexpr int32_t kSeatNum = 5;

}  // namespace

void UI_Dealing::Build(platform::Node& node) {
    auto& dealing = node.AddComponent<UI_Dealing>();
    platform::Node& original = node.AddChild("original");
    UI_DealingCard::Build(original);
    auto* card = original.GetComponent<UI_DealingCard>();
    card->SetSpriteName("z01", "z01");
    // Written directly instead of through SetState: the template stays hidden, and CreateCard
    // reads this value to give each clone its side.
    card->m_eState = UI_Card::E_STATE::BACK;
    original.SetActive(false);
    dealing.m_UI_DealingCard = card;
}

void UI_Dealing::Awake() {
    if (m_UI_DealingCard == nullptr) {
        if (platform::Node* original = node().FindChild("original")) {
            m_UI_DealingCard = original->GetComponent<UI_DealingCard>();
        }
    }
}

// Falls evenly from 1 s to 0.2 s over the first ten cards and then stays there: n = 0 gives 1.0, n
// = 5 gives 0.6, n = 10 and above 0.2. At a 0.1 s interval the early cards therefore still land in
// order, nominally 0.02 s apart.
float UI_Dealing::FlightTime(int32_t n) {
    return 1.0f - 0.8f * std::min(static_cast<float>(n) / 10.0f, 1.0f);
}

float UI_Dealing::StartY(int32_t nMyCount) {
    if (nMyCount == 0) {
        return -70.0f;
    }
    return nMyCount <= 5 ? 15.0f : 100.0f;
}

void UI_Dealing::SetEndPoses(const std::vector<platform::Vector2>& listMyScrVec,
                             const std::vector<platform::Vector2>& listOtherScrVec) {
    // Looks up the template now if that has not happened yet, as the conversion needs its rect.
    Awake();
    if (m_UI_DealingCard == nullptr) {
        platform::Log::Error("originalは無効");
        return;
    }
    const platform::RectTransform& rect = m_UI_DealingCard->rect();
    // Surplus points are ignored and logged below; with too few, the remaining entries keep their
    // earlier values.
    const std::size_t my = std::min(listMyScrVec.size(), arvMyEndPos.size());
    for (std::size_t i = 0; i < my; ++i) {
        arvMyEndPos[i] = Utility::GetUILocalPosAtScreenPoint(rect, listMyScrVec[i]);
    }
    const std::size_t other = std::min(listOtherScrVec.size(), arvEndPos.size());
    for (std::size_t i = 0; i < other; ++i) {
        arvEndPos[i] = Utility::GetUILocalPosAtScreenPoint(rect, listOtherScrVec[i]);
    }
    if (listMyScrVec.size() > arvMyEndPos.size() || listOtherScrVec.size() > arvEndPos.size()) {
        platform::Log::Error(std::to_string(listMyScrVec.size()) + "," +
                             std::to_string(listOtherScrVec.size()) + "は範囲外");
    }
}

void UI_Dealing::StartAnimation(int32_t nDispPos) {
    if (m_bAnimation) {
        platform::Log::Error("アニメーションしている");
        return;
    }
    if (nDispPos < 0 || nDispPos >= kSeatNum) {
        platform::Log::Error(std::to_string(nDispPos) + "は不正");
        return;
    }
    Awake();
    // Both flags are up before the loop starts, so a landing cannot end the animation while cards
    // are still to come.
    m_bAnimation = true;
    m_bDealing = true;
    m_nFlying = 0;
    m_nDealTask = StartTask(Deal(nDispPos));
}

// The loop is stopped before the children are cleared, so no new card is created afterwards. Every
// child not named "original" is taken for a dealt card. Cards still in the air are not reported
// through m_OnCardEndAnimation.
void UI_Dealing::SkipAnimation() {
    if (m_nDealTask != 0) {
        StopTask(m_nDealTask);
        m_nDealTask = 0;
    }
    for (std::size_t i = 0; i < node().childCount(); ++i) {
        platform::Node& child = node().child(i);
        if (child.name() != "original") {
            // The card stops reporting before it goes: a skipped deal lands nothing more.
            if (auto* card = child.GetComponent<UI_DealingCard>()) {
                card->m_OnEndAnimation.RemoveAllListeners();
                card->StopAllTasks();
            }
            child.Destroy();
        }
    }
    m_nFlying = 0;
    m_bDealing = false;
    m_bAnimation = false;
}

// Seats are served in rising order with wrap-around: starting at 3 the order is 3, 4, 0, 1, 2, so
// 50 cards make ten each. Seat 0 is the user's and has a target per card; seats 1 to 4 have one
// target each, at index pos - 1.
platform::Task UI_Dealing::Deal(int32_t nDispPos) {
    int32_t pos = nDispPos;
    int32_t m = 0;
    for (int32_t n = 0; n < DEAL_CARD_NUM; ++n) {
        const float fTime = FlightTime(n);
        platform::Vector2 end;
        if (pos == 0) {
            end = arvMyEndPos[static_cast<std::size_t>(std::min(m, MY_END_POS_NUM - 1))];
            // Raised after the target is picked but before StartY is called: the user's first card
            // flies to slot 0 and starts at the height for a count of 1.
            ++m;
        } else {
            end = arvEndPos[static_cast<std::size_t>(pos - 1)];
        }
        PlayTableSE(SoundIDs::E_SE2D::CARD_HANDOUT);
        CreateCard(pos, {0.0f, StartY(m)}, end, fTime);
        pos = (pos + 1) % kSeatNum;
        co_await platform::WaitForSeconds{DEAL_INTERVAL};
    }
    m_bDealing = false;
    m_nDealTask = 0;
    // Needed when no landing is left to end the animation, for example if CreateCard found no
    // template and nothing flew.
    FinishIfDone();
}

// Instantiate builds a fresh card, so the template's settings are copied over by hand; a new
// setting on UI_DealingCard must be added here to reach the dealt cards. The clone stays inactive
// until it is fully set up.
void UI_Dealing::CreateCard(int32_t nID, platform::Vector2 start, platform::Vector2 end,
                            float fTime) {
    if (m_UI_DealingCard == nullptr) {
        platform::Log::Error("originalは無効");
        return;
    }
    const UI_DealingCard& original = *m_UI_DealingCard;
    platform::Node& clone =
        node().engine().Instantiate(UI_DealingCard::Build, node(), std::to_string(m_nCount));
    WidgetKit::CopyPlacement(original.rect(), clone.rect());
    clone.SetActive(false);
    auto* card = clone.GetComponent<UI_DealingCard>();
    card->SetSpriteName(original.m_strFrontSpriteName, original.m_strBackSpriteName);
    if (original.m_eState == UI_Card::E_STATE::FRONT ||
        original.m_eState == UI_Card::E_STATE::BACK) {
        card->SetState(original.m_eState);
    }
    card->m_fEndScale = original.m_fEndScale;
    card->m_StartColor = original.m_StartColor;
    card->m_EndColor = original.m_EndColor;
    card->m_bAutoDestroy = original.m_bAutoDestroy;
    clone.rect().SetLocalPosition({start.x, start.y, 0.0f});
    card->m_vecEnd = end;
    if (nID != 0) {
        // Another seat's card shrinks and fades into its panel.
        card->m_fEndScale = OTHER_END_SCALE;
        card->m_EndColor = {1.0f, 1.0f, 1.0f, 0.0f};
    }
    card->m_fTime = fTime;
    card->m_nID = nID;
    card->m_OnEndAnimation.RemoveAllListeners();
    card->m_OnEndAnimation.AddListener([this](int32_t id) { OnCardLanded(id); });
    clone.SetActive(true);
    ++m_nFlying;
    card->StartAnimation();
    ++m_nCount;
}

void UI_Dealing::OnCardLanded(int32_t nID) {
    m_OnCardEndAnimation.Invoke(nID);
    // The floor at 0 matters when a listener calls SkipAnimation during the report, as that has
    // already reset the count.
    m_nFlying = std::max(0, m_nFlying - 1);
    FinishIfDone();
}

void UI_Dealing::FinishIfDone() {
    // Cleared in the frame of the last landing, after its report.
    if (m_bAnimation && !m_bDealing && m_nFlying == 0) {
        m_bAnimation = false;
    }
}
