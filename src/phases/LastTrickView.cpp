/*
 * Shows the last finished trick while it is asked for, and builds its seats and caption from the
 * match record. Bind has to run first to look up the two scene components; without the view,
 * Follow does nothing. Each call of Follow compares the wanted state with the shown one and acts
 * only on a change, filling the view from Describe when it opens.
 */
#include "phases/LastTrickView.h"

#include <string_view>
#include <vector>

#include "match/GameInfo.h"
#include "phases/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "rules/NapoleonRule.h"
#include "table/UI_TrickPile.h"

namespace {

// The table pads names to a fixed width; a caption reads better without the padding.
std::string Unpadded(std::string strName) {
    constexpr std::string_view kIdeographicSpace = "\u3000";
    // The space is several bytes long in UTF-8, so whole sequences are cut, never single bytes; a
    // name made only of padding ends up empty.
    while (strName.size() >= kIdeographicSpace.size() && strName.ends_with(kIdeographicSpace)) {
        strName.resize(strName.size() - kIdeographicSpace.size());
    }
    return strName;
}

template <class T>
T* FirstOf(platform::Engine& engine) {
    const std::vector<T*> found = engine.FindComponents<T>(true);
    return found.empty() ? nullptr : found.front();
}

}  // namespace

void LastTrickView::Bind(platform::Engine& engine) {
    m_pView = FirstOf<UI_LastTrick>(engine);
    m_pPile = FirstOf<UI_TrickPile>(engine);
}

bool LastTrickView::IsAsked() const {
    return platform::Input::KeyHeld(platform::Key::L) ||
           (m_pPile != nullptr && m_pPile->IsPressed());
}

void LastTrickView::Follow(const GameController& phase, bool bAllowed) {
    if (m_pView == nullptr || phase.m_GameInfo == nullptr) {
        return;
    }
    const bool bShow = bAllowed && !GameController::IsTutorial() &&
                       !phase.m_GameInfo->GetOldTrickInfos().empty() && IsAsked();
    // While the state stays the same nothing is redone, so the content remains the one described
    // when the view opened.
    if (bShow == m_bShown) {
        return;
    }
    m_bShown = bShow;
    m_pView->node().SetActive(bShow);
    if (bShow) {
        const Content content = Describe(phase);
        m_pView->SetTrick(content.seats, content.nWinner, content.strResult);
    }
}

LastTrickView::Content LastTrickView::Describe(const GameController& phase) {
    Content content;
    const GameInfo* info = phase.m_GameInfo;
    if (info == nullptr || info->GetOldTrickInfos().empty()) {
        return content;
    }
    const std::vector<S_TrickInfo>& tricks = info->GetOldTrickInfos();
    const S_TrickInfo& trick = tricks.back();
    const std::vector<int32_t>& cards = trick.Cards();
    for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
        // Cards are in playing order: card 0 is the leader's, card 2 that of the seat two places
        // on. The seat then becomes a display position, and one outside the view's range is
        // dropped.
        const Player::E_PLAYER eSeat = Player::GetNNextPlayer(trick.m_eCurrentTrickLeader, i);
        const int nDisplay = info->AdjustGap(eSeat);
        if (nDisplay >= 0 && nDisplay < UI_LastTrick::SEAT_NUM) {
            content.seats[static_cast<std::size_t>(nDisplay)] = {
                cards[static_cast<std::size_t>(i)], Unpadded(phase.GetPlayerName(eSeat))};
        }
    }
    NapoleonRule::E_HOW_TO_WIN eWay = NapoleonRule::E_HOW_TO_WIN::NUM;
    // The newest trick's number equals the count of finished tricks, so after three tricks 3 is
    // passed. If the index is out of range, the seats stay filled while nWinner remains -1 and the
    // text empty.
    const int index = NapoleonRule::JudgeTrickWinner(static_cast<int>(tricks.size()), cards, eWay);
    if (index < 0 || index >= static_cast<int>(cards.size())) {
        return content;
    }
    const Player::E_PLAYER eWinner = Player::GetNNextPlayer(trick.m_eCurrentTrickLeader, index);
    content.nWinner = info->AdjustGap(eWinner);
    content.strResult = Unpadded(phase.GetPlayerName(eWinner)) + "が「" +
                        NapoleonRule::GetHowtoWin(eWay) + "」で勝った";
    return content;
}
