/*
 * Plays out the tricks of a match as a state machine driven once per frame. PhaseTask prepares the
 * table, then Update runs the step that belongs to m_ePhase: Start, Waiting, AfterUse and Next
 * repeat for the seats of a trick, EndTrick to NextTrick close it, and End leaves the phase after
 * the last one. Steps that need time start a coroutine, which sets the following phase itself when
 * it is done. m_eOperator is the seat to play, and m_ePreviousTrickWinner carries the leader into
 * the next trick. User, AI and remote cards reach the match through Player::UseCard before
 * AfterUse shows them.
 */
#include "phases/GC_Trick.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "framework/sound/SoundIDs.h"
#include "framework/text/ConstColor.h"
#include "framework/text/ConstString.h"
#include "framework/utility/EX_string.h"
#include "framework/utility/StringUtility.h"
#include "match/GameInfo.h"
#include "online/NetworkManager.h"
#include "phases/GC_SelectAdjutantCard.h"
#include "phases/HintChoices.h"
#include "phases/OL_GC_Trick.h"
#include "phases/OL_GameController.h"
#include "phases/Records.h"
#include "platform/core/Log.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/Selectable.h"
#include "services/AdBanner.h"
#include "services/AnalyticsUtility.h"
#include "table/TableSound.h"
#include "table/UI_CenterInfo.h"
#include "table/UI_FieldCard.h"
#include "table/UI_FieldCards.h"
#include "table/UI_InfoBase.h"
#include "table/UI_Input.h"
#include "table/UI_InputCard.h"
#include "table/UI_LeadStamp.h"
#include "table/UI_Menu.h"
#include "table/UI_MyInfo.h"
#include "table/UI_OtherInfos.h"
#include "table/UI_ShowWinCard.h"
#include "table/UI_TutorialMessage.h"
#include "table/UIs.h"

namespace {

using E_MODE = VariableManager::E_TUTORIAL_MODE;
using E_EXPLAIN = TutorialGuide::E_EXPLAIN;
using E_SE = SoundIDs::E_SE2D;
using E_STRING = ConstString::E_STRING;
using E_FIELD_CARD = UI_FieldCards::E_FIELD_CARD;

// A seat spends one card per trick, so the hand size is also the number of the last trick;
// GetWhatTrick counts from 1.
constexpr int kLastTrick = NapoleonRule::MAX_HAND;

platform::Color Named(ConstColor::E_COLOR eColor) {
    return ConstColor::Get(eColor);
}

// The modulo brings a display position back into the range of the seat slots: a position equal to
// FIELD_CARD_NUM becomes slot 0.
E_FIELD_CARD FieldOf(int nDisplayPosition) {
    return static_cast<E_FIELD_CARD>(nDisplayPosition % UI_FieldCards::FIELD_CARD_NUM);
}

// The previous trick may be looked at between plays, not while a trick's own cards are judged
// and swept (they are on the table then).
bool LooksBackIn(GC_Trick::E_PHASE ePhase) {
    using E_PHASE = GC_Trick::E_PHASE;
    // eInitSync is excluded as well, since PhaseTask binds the view just before it sets
    // StartTrick.
    return ePhase != E_PHASE::eInitSync && ePhase != E_PHASE::EndTrick &&
           ePhase != E_PHASE::AfterEndTrickAnimation && ePhase != E_PHASE::End;
}

bool Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// Changes phase and arms m_bFirst, which lets a step guarded by FIRST() run once in the new phase.
// Assigning m_ePhase directly would leave that step unstarted.
void GC_Trick::SetPHASE(E_PHASE ePhase) {
    m_ePhase = ePhase;
    m_bFirst = true;
}

// Reading the flag consumes it: the first call after SetPHASE returns true, later ones false. Call
// it only where the step will really start.
bool GC_Trick::FIRST() {
    const bool first = m_bFirst;
    m_bFirst = false;
    return first;
}

// False for AI seats and remote seats alike; StepWaiting tells those two apart with IsOnline.
bool GC_Trick::IsHumanOperator() const {
    return m_GameInfo->IsMyPlayer(m_eOperator);
}

std::string GC_Trick::GetHowToWinText(int32_t nCardID, NapoleonRule::E_HOW_TO_WIN eWay) {
    return Trump::GetColorSuitAndNumberName(nCardID) + "が「" + NapoleonRule::GetHowtoWin2(eWay) +
           "」で勝っている";
}

// Gives the messages a course shows on the user's turns as a run of consecutive E_EXPLAIN values:
// SUMMARY yields SUMMARY_GOAL plus 0 to 3. The enum must therefore keep these values adjacent. On
// false the output arguments are left as they were.
bool GC_Trick::GetMyTurnTutorial(E_MODE eMode, E_EXPLAIN& eFirst, int& nCount) {
    switch (eMode) {
        case E_MODE::SUMMARY:
            eFirst = E_EXPLAIN::SUMMARY_GOAL;
            nCount = 4;
            return true;
        case E_MODE::CARD_STRENGTH:
            eFirst = E_EXPLAIN::CARD_STRENGTH_TRUMP;
            nCount = 4;
            return true;
        case E_MODE::SPECIAL_SAME2:
            eFirst = E_EXPLAIN::SPECIAL_SAME2;
            nCount = 2;
            return true;
        case E_MODE::SPECIAL_JOKER:
            eFirst = E_EXPLAIN::SPECIAL_JOKER;
            nCount = 2;
            return true;
        default:
            return false;
    }
}

platform::Task GC_Trick::PhaseTask() {
    if (IsOnline()) {
        SaveOnlinePhase(Defines::Online::E_ONLINE_PHASE::GAME_TRICK);
    }
    // TEST_PLAY picks its messages by trick number and has no message count that completes it, so
    // it needs no end listener.
    if (!IsOnline() && IsTutorial() && !TutorialGuide::IsCourse(E_MODE::TEST_PLAY)) {
        ListenTutorialMessageEnd([this] { OnEndTutorialMessage(); });
    }
    // The setup below waits here for the other players; Update does nothing as long as the phase
    // is eInitSync.
    co_await SyncPlayersAndWaitOLGC(OL_SyncPhase::GC_Trick, OL_SyncPhase::GC_Trick);
    // Makes the Napoleon lead the first trick: StepStartTrick takes the leader from this field,
    // whichever trick it is.
    m_ePreviousTrickWinner = m_GameInfo->m_eNapoleonPlayer;
    UI_FieldCards& field = *m_UIs->m_UI_FieldCards;
    field.SetCards(E_FIELD_CARD::CENTER, m_GameInfo->m_sCurrentTrickInfo.GetCurrentCards());
    // When the user is the Napoleon, the first turn is theirs and StepStart moves these widgets to
    // the select position, so only the other case needs the view position.
    if (!m_GameInfo->IsMyPlayer(m_GameInfo->m_eNapoleonPlayer)) {
        field.ForceViewPosition();
        m_UIs->m_UI_MyInfo->ForceViewPosition();
        m_UIs->m_UI_Input->ForceViewPosition();
    }
    InitializeMenu();
    UI_ShowWinCard& hint = *m_UIs->m_UI_ShowWinCard;
    hint.Clear();
    const SD_User* user = phase_records::User();
    // The setting only hides the node. ShowHowToWin keeps writing to it in either case, and
    // without user data it stays hidden.
    hint.node().SetActive(user != nullptr && user->SHOW_WIN_CARD());
    const std::vector<AdBanner*> banners = node().engine().FindComponents<AdBanner>(true);
    // Stays null when the scene has no banner; the menu handlers check for that.
    m_AB = banners.empty() ? nullptr : banners.front();
    m_LastTrickView.Bind(node().engine());
    // Comes last because it sets Update going, and the steps rely on the table, menu and view
    // prepared above.
    SetPHASE(E_PHASE::StartTrick);
}

// Each phase but eInitSync first has to pass its SyncStep. Steps that set the next phase before
// returning need no FIRST(); those that start a coroutine do, because the phase stays the same for
// many frames while it runs.
void GC_Trick::Update() {
    m_LastTrickView.Follow(*this, LooksBackIn(m_ePhase));
    switch (m_ePhase) {
        case E_PHASE::eInitSync:
            return;
        case E_PHASE::StartTrick:
            if (SyncStep(OL_SyncPhase::GC_TRK_StartTrick, OL_SyncPhase::TRK_StartTrick)) {
                StepStartTrick();
            }
            return;
        case E_PHASE::Start:
            if (SyncStep(OL_SyncPhase::GC_TRK_Start, OL_SyncPhase::TRK_Start)) {
                StepStart();
            }
            return;
        case E_PHASE::Waiting:
            if (SyncStep(OL_SyncPhase::GC_TRK_Waiting, OL_SyncPhase::TRK_Waiting)) {
                StepWaiting();
            }
            return;
        case E_PHASE::AfterUse:
            // SyncStep must stand before FIRST(). The short circuit keeps the flag armed while the
            // sync is pending; the other way round, the first waiting frame would use it up and
            // the step would never run.
            if (SyncStep(OL_SyncPhase::GC_TRK_AfterUse, OL_SyncPhase::TRK_AfterUse) && FIRST()) {
                StepAfterUse();
            }
            return;
        case E_PHASE::Next:
            if (SyncStep(OL_SyncPhase::GC_TRK_Next, OL_SyncPhase::TRK_Next)) {
                StepNext();
            }
            return;
        case E_PHASE::EndTrick:
            if (SyncStep(OL_SyncPhase::GC_TRK_EndTrick, OL_SyncPhase::TRK_EndTrick) && FIRST()) {
                StepEndTrick();
            }
            return;
        case E_PHASE::AfterEndTrickAnimation:
            if (SyncStep(OL_SyncPhase::GC_TRK_AfterEndTrickAnimation,
                         OL_SyncPhase::TRK_AfterEndTrickAnimation)) {
                // The trick number has not been raised yet at this point, so it is still that of
                // the trick just swept. With a hand of 10, trick 9 goes on to NextTrick and trick
                // 10 to End.
                SetPHASE(m_GameInfo->GetWhatTrick() >= kLastTrick ? E_PHASE::End
                                                                  : E_PHASE::NextTrick);
            }
            return;
        case E_PHASE::NextTrick:
            if (SyncStep(OL_SyncPhase::GC_TRK_NextTrick, OL_SyncPhase::TRK_NextTrick) && FIRST()) {
                m_bTaskRunning = true;
                StartTask(WaitNextTrick());
            }
            return;
        case E_PHASE::End:
            if (SyncStep(OL_SyncPhase::GC_Trick_END, OL_SyncPhase::END) && FIRST()) {
                // The game end is flagged before GoNext, while this phase is still the active one.
                if (IsOnline()) {
                    OnOnlineGameEnd();
                }
                GoNext();
            }
            return;
    }
}

bool GC_Trick::IdleThisFrame() const {
    // While an animation task of the phase runs, the steps have nothing to do per frame.
    return m_bTaskRunning && !m_bFirst && !IsOnline() && !m_LastTrickView.IsShown();
}

void GC_Trick::StepStartTrick() {
    gcPrint("********************" + std::to_string(m_GameInfo->GetWhatTrick()) + "トリックの開始");
    // Clear comes before the leader is written, so the new leader is not lost to the reset.
    m_GameInfo->m_sCurrentTrickInfo.Clear();
    m_GameInfo->m_sCurrentTrickInfo.m_eCurrentTrickLeader = m_ePreviousTrickWinner;
    m_eOperator = m_ePreviousTrickWinner;
    UI_FieldCards& field = *m_UIs->m_UI_FieldCards;
    field.ResetCardsScale();
    field.ResetLeadStamps();
    field.SetCardsColor(Named(ConstColor::E_COLOR::WHITE));
    // The trick was just emptied, so this takes the previous trick's cards off the table.
    field.SetCards(E_FIELD_CARD::CENTER, m_GameInfo->m_sCurrentTrickInfo.GetCurrentCards());
    // One reset per trick is enough, as the user plays a single card in it. The flag then stays
    // true until the trick is over.
    m_bMyPlayerWaitEnd = false;
    SetPHASE(E_PHASE::Start);
}

// Opens the turn of m_eOperator. For AI and remote seats this is little more than moving the
// highlight; for the user it also shows the hand, connects the input and greys out what may not be
// played.
void GC_Trick::StepStart() {
    gcPrint("--------------------");
    // All seats go back to the default first, which removes the highlight of the seat that played
    // before.
    m_UIs->SetAllInfoBaseColor(UI_InfoBase::DEFAULT_COLOR);
    if (UI_InfoBase* info = m_UIs->GetInfo(m_GameInfo->AdjustGap(m_eOperator))) {
        info->SetBaseColor(UI_InfoBase::HIGHLIGHT_COLOR);
    }
    beforeUseMyHand.reset();
    if (IsHumanOperator()) {
        Player& mine = *m_GameInfo->GetMyPlayer();
        m_nSelectedCardID = Trump::INVALID_ID;
        const std::vector<int32_t> hand = mine.GetCurrentHand();
        // Keeps the hand as it is shown now. UseCard takes the card out of the real hand before
        // AfterUseAnimation runs, and the animation needs the old slot to know where the card
        // starts from.
        beforeUseMyHand = hand;
        m_bEnableClick = true;
        UI_Input& input = *m_UIs->m_UI_Input;
        // Old listeners go first; with two of them one click would select a card and play it at
        // once.
        input.m_ClickCardEvent.RemoveAllListeners();
        input.m_ClickCardEvent.AddListener(
            [this](int32_t nIndexInRow, int32_t nRow) { ClickCardEvent(nIndexInRow, nRow); });
        UI_MyInfo& myInfo = *m_UIs->m_UI_MyInfo;
        myInfo.m_nCardLine = input.SetCards(hand);
        myInfo.ForceSelectPosition();
        input.ForceSelectPosition();
        myInfo.SetButtonValid(true);
        myInfo.GetClickMenu().RemoveAllListeners();
        myInfo.GetClickMenu().AddListener([this] { ClickMenu(); });
        m_UIs->m_UI_Menu->OnDeactiveMenu = [this] { OnDeactiveMenu(); };
        // Drops the cached hint of the last turn, which was worked out for another hand and table.
        m_CardHint.reset();
        m_Hint.Open(*m_UIs, [this] { ShowHint(); });
        m_UIs->m_UI_FieldCards->ForceSelectPosition();
        const std::vector<int32_t> legal = mine.GetEnableUseCards();
        // The widgets were filled from this same list, so index i means the same card in both.
        // Cards that may not be played are greyed here and refused in ClickCardEvent.
        for (std::size_t i = 0; i < hand.size(); ++i) {
            if (UI_InputCard* card = input.GetInputCard(static_cast<int32_t>(i))) {
                card->SetColor(
                    Named(Contains(legal, hand[i]) ? ConstColor::E_COLOR::WHITE
                                                   : ConstColor::E_COLOR::DISABLE_BUTTON_COLOR),
                    true);
            }
        }
        UpdateMenu();
        if (IsTutorial()) {
            if (TutorialGuide::IsCourse(E_MODE::TEST_PLAY)) {
                const int trick = m_GameInfo->GetWhatTrick();
                if (trick == 1) {
                    ShowTutorialInTestPlay(E_EXPLAIN::TEST_PLAY_TRICK1);
                } else if (trick == 6) {
                    ShowTutorialInTestPlay(E_EXPLAIN::TEST_PLAY_TRICK6);
                } else if (trick == kLastTrick) {
                    ShowTutorialInTestPlay(E_EXPLAIN::TEST_PLAY_TRICK10);
                }
            } else {
                ShowTutorialInMyTurn();
            }
        }
    }
    if (IsOnline()) {
        // Runs for remote seats too, so that their time bar is shown as well.
        StartOnlineThinkingTime();
    }
    SetPHASE(E_PHASE::Waiting);
}

// Called frame after frame until the operator's card has been played. Each branch returns early
// while there is no card and falls through to AfterUse once UseCard has been called.
void GC_Trick::StepWaiting() {
    if (IsOnline()) {
        // Runs before the user's branch: when the time runs out, it plays a card for the user, and
        // m_bMyPlayerWaitEnd is then already true in this same frame.
        UpdateOnlineThinkingTime();
    }
    Player* player = m_GameInfo->GetPlayer(m_eOperator);
    if (player == nullptr) {
        platform::Log::Error(NameOf(m_eOperator) + "は無効");
        return;
    }
    if (IsHumanOperator()) {
        HandleKeys();
        // DecideSelectCardID has already called UseCard for the user, so only its flag is checked
        // here; a second call would play the card twice.
        if (!m_bMyPlayerWaitEnd) {
            return;
        }
    } else if (IsOnline()) {
        int32_t nCardID = Trump::INVALID_ID;
        if (!TakeOnlineCard(nCardID)) {
            return;
        }
        player->UseCard(nCardID);
    } else if (!player->UseCard(player->AI_UseCard())) {
        // The strategies only return legal cards; should one not, the match still goes on.
        platform::Log::Error("ここにきてはいけない");
        const std::vector<int32_t> legal = player->GetEnableUseCards();
        // Without a playable card the phase stays at Waiting and the next frame tries again.
        if (legal.empty() || !player->UseCard(legal.front())) {
            return;
        }
    }
    m_UIs->ResetAllTimeRate();
    SetPHASE(E_PHASE::AfterUse);
}

// Returns -1 for a card that is not in the hand. The result also serves as widget slot, which
// holds only while the shown cards and the real hand agree.
int32_t GC_Trick::HandIndexOf(int32_t nCardID) const {
    const std::vector<int32_t> hand = m_GameInfo->GetMyPlayer()->GetCurrentHand();
    const auto it = std::find(hand.begin(), hand.end(), nCardID);
    return it == hand.end() ? -1 : static_cast<int32_t>(it - hand.begin());
}

// Moves the highlight to a card that the caller has already checked as legal. That is why the
// previous one can simply go back to white, the color of playable cards. Selecting the same card
// again ends with it highlighted.
void GC_Trick::SelectCard(int32_t nCardID) {
    UI_Input& input = *m_UIs->m_UI_Input;
    if (m_nSelectedCardID != Trump::INVALID_ID) {
        if (UI_InputCard* previous = input.GetInputCard(HandIndexOf(m_nSelectedCardID))) {
            previous->SetColor(Named(ConstColor::E_COLOR::WHITE), true);
        }
    }
    m_nSelectedCardID = nCardID;
    if (UI_InputCard* card = input.GetInputCard(HandIndexOf(nCardID))) {
        card->SetColor(Named(ConstColor::E_COLOR::SELECTED_BUTTON_COLOR), true);
    }
    PlayTableSE(E_SE::SELECT);
}

// The first click on a legal card selects it and a second click on the same card plays it;
// clicking another legal card only moves the selection.
void GC_Trick::ClickCardEvent(int32_t nIndexInRow, int32_t nRow) {
    if (!m_bEnableClick) {
        return;
    }
    Player& mine = *m_GameInfo->GetMyPlayer();
    const std::vector<int32_t> hand = mine.GetCurrentHand();
    const int32_t index = UI_Input::GetIndex(nIndexInRow, nRow);
    if (index < 0 || index >= static_cast<int32_t>(hand.size())) {
        platform::Log::Error(std::to_string(index) + "は範囲外");
        return;
    }
    const int32_t nCardID = hand[static_cast<std::size_t>(index)];
    // Checked on each click, because greyed cards still deliver their clicks to this handler.
    if (!Contains(mine.GetEnableUseCards(), nCardID)) {
        PlayTableSE(E_SE::ERROR);
        return;
    }
    if (nCardID == m_nSelectedCardID) {
        PlayTableSE(E_SE::DECIDE);
        DecideSelectCardID(nCardID);
        return;
    }
    SelectCard(nCardID);
}

// Steps through the legal cards and wraps around at both ends. With nothing selected, a forward
// step begins at the first card and a backward step at the last.
void GC_Trick::MoveSelection(int nStep) {
    Player& mine = *m_GameInfo->GetMyPlayer();
    const std::vector<int32_t> hand = mine.GetCurrentHand();
    const std::vector<int32_t> legal = mine.GetEnableUseCards();
    std::vector<int32_t> order;  // the legal cards in the order the hand shows them
    for (int32_t id : hand) {
        if (Contains(legal, id)) {
            order.push_back(id);
        }
    }
    if (order.empty()) {
        return;
    }
    const auto it = std::find(order.begin(), order.end(), m_nSelectedCardID);
    const auto n = static_cast<int>(order.size());
    int next = 0;
    if (it != order.end()) {
        // The extra + n keeps the index from going negative, since % in C++ takes the sign of the
        // left operand. With n = 4, index 0 and step -1: -1 % 4 = -1, plus 4 is 3, so the last
        // card follows.
        next = ((static_cast<int>(it - order.begin()) + nStep) % n + n) % n;
    } else if (nStep < 0) {
        next = n - 1;
    }
    SelectCard(order[static_cast<std::size_t>(next)]);
}

// Keyboard counterpart of ClickCardEvent. It stays quiet while the menu or a tutorial message is
// open, so that their keys do not also move or play a card.
void GC_Trick::HandleKeys() {
    if (!m_bEnableClick || m_UIs->m_UI_Menu->node().activeInHierarchy() ||
        m_UIs->m_UI_TutorialMessage->node().activeInHierarchy()) {
        return;
    }
    const std::vector<platform::Key>& keys = platform::Input::KeysDown();
    if (keys.empty()) {
        return;
    }
    // On the user's turn the arrows walk the legal cards, not the widgets: whatever the focus
    // navigator did with this frame's keys is taken back.
    platform::Selectable::ClearFocus();
    for (platform::Key key : keys) {
        switch (key) {
            case platform::Key::Left:
            case platform::Key::Up:
                MoveSelection(-1);
                break;
            case platform::Key::Right:
            case platform::Key::Down:
                MoveSelection(1);
                break;
            case platform::Key::Enter:
                // Enter plays the selected card and returns, because the turn is over and further
                // keys of this frame must not act on it. With no selection it picks the first
                // legal card instead of playing one.
                if (m_nSelectedCardID != Trump::INVALID_ID) {
                    PlayTableSE(E_SE::DECIDE);
                    DecideSelectCardID(m_nSelectedCardID);
                    return;
                }
                MoveSelection(1);
                break;
            case platform::Key::Escape:
                ClickMenu();
                // The menu is open from here on, so the remaining keys of this frame are dropped.
                return;
            case platform::Key::H:
                m_Hint.Ask();
                break;
            default:
                break;
        }
    }
}

// The one place where the user's card is played, reached by click, by Enter and by the online
// timeout. If UseCard refuses the card, nothing else changes and the turn stays open.
void GC_Trick::DecideSelectCardID(int32_t nCardID) {
    Player* player = m_GameInfo->GetPlayer(m_eOperator);
    if (player == nullptr || !player->UseCard(nCardID)) {
        platform::Log::Error("ここにきてはいけない");
        return;
    }
    if (IsOnline()) {
        // Sent only after the local UseCard has accepted the card, so a refused one never reaches
        // the others.
        SendOnlineCard(nCardID);
    }
    m_Hint.Close();
    m_UIs->m_UI_Input->ClearHint();
    // Blocks clicks, keys and the hint until StepStart opens the user's next turn.
    m_bEnableClick = false;
    // StepWaiting waits for this flag before it moves on to AfterUse.
    m_bMyPlayerWaitEnd = true;
}

// Shows who is winning now, closes the user's input and then leaves the rest to AfterUseAnimation,
// which sets Next.
void GC_Trick::StepAfterUse() {
    ShowHowToWin();
    if (IsHumanOperator()) {
        UI_Input& input = *m_UIs->m_UI_Input;
        input.m_ClickCardEvent.RemoveAllListeners();
        input.SetCardsColor(Named(ConstColor::E_COLOR::DISABLE_BUTTON_COLOR));
        input.ForceViewPosition();
        m_UIs->m_UI_MyInfo->ForceViewPosition();
        m_UIs->m_UI_FieldCards->ForceViewPosition();
        m_UIs->m_UI_MyInfo->SetButtonValid(false);
        m_UIs->m_UI_MyInfo->GetClickMenu().RemoveAllListeners();
    }
    // Set before the task starts, so that it cannot overwrite the reset the task makes at its end.
    m_bTaskRunning = true;
    StartTask(AfterUseAnimation());
}

platform::Task GC_Trick::AfterUseAnimation() {
    const S_TrickInfo& trick = m_GameInfo->m_sCurrentTrickInfo;
    const std::vector<int32_t> cards = trick.GetCurrentCards();
    // Cards are kept in the order they were played, so the last one is the operator's.
    const int32_t nPlayed = cards.empty() ? Trump::INVALID_ID : cards.back();
    UI_FieldCards& field = *m_UIs->m_UI_FieldCards;
    field.SetCards(FieldOf(m_GameInfo->AdjustGap(trick.m_eCurrentTrickLeader)), cards);
    const E_FIELD_CARD eSlot = FieldOf(m_GameInfo->AdjustGap(m_eOperator));
    platform::Vector2 start{};
    // The card flies from where it was seen: the user's from its old slot in the hand, another
    // seat's from that seat's info panel. If neither is found, start stays at zero.
    if (IsHumanOperator() && beforeUseMyHand) {
        const auto it = std::find(beforeUseMyHand->begin(), beforeUseMyHand->end(), nPlayed);
        UI_InputCard* card =
            m_UIs->m_UI_Input->GetInputCard(static_cast<int32_t>(it - beforeUseMyHand->begin()));
        if (it != beforeUseMyHand->end() && card != nullptr) {
            start = card->GetScreenPosition();
            // Hides the card in the hand, or it would be seen there and in flight at the same
            // time.
            card->node().SetActive(false);
        }
    } else if (UI_InfoBase* info = m_UIs->GetInfo(m_GameInfo->AdjustGap(m_eOperator))) {
        start = info->GetScreenPosition();
    }
    field.StartMoveAnimation(start, eSlot);
    UI_FieldCard* slot = field.GetFieldCard(eSlot);
    while (slot != nullptr && slot->IsMove()) {
        co_await platform::NextFrame{};
    }

    // Only after the flight is the hand laid out again, now without the played card.
    if (IsHumanOperator()) {
        UI_Input& input = *m_UIs->m_UI_Input;
        m_UIs->m_UI_MyInfo->m_nCardLine =
            input.SetCards(m_GameInfo->GetMyPlayer()->GetCurrentHand());
        m_UIs->m_UI_MyInfo->ForceViewPosition();
        input.ForceViewPosition();
    }
    co_await platform::WaitForSeconds{0.1f * m_fGameSpeedRate};

    // A single card on the table means that this one led the trick; only then do the lead stamp
    // and the joker request apply.
    const bool bLed = cards.size() == 1;
    if (bLed && slot != nullptr) {
        UI_LeadStamp* stamp = field.GetUILeadStamp();
        if (stamp != nullptr) {
            stamp->node().SetActive(true);
            co_await stamp->StampAnime(*slot, 1.0f / GetGameSpeedMultiplier());
        }
    }
    UI_CenterInfo& center = *m_UIs->m_UI_CenterInfo;
    if (bLed && m_GameInfo->IsRequireJoker()) {
        center.SwitchColor(true);
        center.StackText("Joker請求");
        co_await center.ShowText(1.2f * m_fGameSpeedRate, true);
    }
    // The adjutant is revealed when the named card is played, whoever plays it. Until then the
    // menu gives a role to the Napoleon only.
    if (nPlayed == m_GameInfo->m_nAdjutantCardID) {
        gcPrint(GetPlayerName(m_eOperator) + "から副官指定のカードが出た.");
        PlayTableSE(E_SE::ADJUTANT_APPEAR);
        // From now on UpdateMenu lists the role of all seats. Set before SetNamesAndRoles, so the
        // panels are redrawn with the adjutant already public.
        m_GameInfo->m_bPublicAdjutant = true;
        SetNamesAndRoles();
        const Player* mine = m_GameInfo->GetMyPlayer();
        // Decides the color of the text: red if the user belongs to the allied forces, blue
        // otherwise, also when there is no local player.
        const bool bAllied =
            mine != nullptr && mine->m_eRole == NapoleonRule::E_ROLE::ALLIED_FORCES;
        center.SwitchColor(false);
        center.StackText(EX_string::Colored(
            "副官判明", bAllied ? platform::Color{1, 0, 0, 1} : platform::Color{0, 0, 1, 1}));
        co_await center.ShowText(1.2f * m_fGameSpeedRate, true);
    } else {
        const float m = GetGameSpeedMultiplier();
        // The fourth power makes this pause shrink much faster than the others. With a rate of 1,
        // a multiplier of 1 waits 0.5 s and a multiplier of 2 waits 0.5 / 16, about 0.03 s.
        co_await platform::WaitForSeconds{0.5f / (m * m * m * m) * m_fGameSpeedRate};
    }
    m_bTaskRunning = false;
    SetPHASE(E_PHASE::Next);
}

void GC_Trick::StepNext() {
    // Also advances after the last card of a trick; that has no effect, as StepStartTrick sets the
    // operator to the winner.
    m_eOperator = Player::GetNextPlayer(m_eOperator);
    SetPHASE(m_GameInfo->m_sCurrentTrickInfo.IsFinish() ? E_PHASE::EndTrick : E_PHASE::Start);
}

void GC_Trick::StepEndTrick() {
    m_UIs->SetAllInfoBaseColor(UI_InfoBase::DEFAULT_COLOR);
    m_UIs->m_UI_ShowWinCard->Clear();
    // Stores the finished trick now, since StepStartTrick clears the current one.
    m_GameInfo->AddOldTrickInfo();
    m_bTaskRunning = true;
    StartTask(EndTrickAnimation());
}

// Judges the trick, shows the winner and hands over the point cards. It names the next leader but
// leaves the trick number alone; WaitNextTrick raises that.
platform::Task GC_Trick::EndTrickAnimation() {
    const S_TrickInfo trick = m_GameInfo->m_sCurrentTrickInfo.Copy();
    const std::vector<int32_t> cards = trick.GetCurrentCards();
    NapoleonRule::E_HOW_TO_WIN eWay = NapoleonRule::E_HOW_TO_WIN::NUM;
    const int index = NapoleonRule::JudgeTrickWinner(m_GameInfo->GetWhatTrick(), cards, eWay);
    // The index counts in play order from the leader, not by seat: index 2 means the second seat
    // after the leader. A negative index is raised to 0, which gives the trick to the leader.
    const Player::E_PLAYER eWinner =
        Player::GetNNextPlayer(trick.m_eCurrentTrickLeader, std::max(index, 0));
    m_ePreviousTrickWinner = eWinner;
    gcPrint(GetPlayerName(eWinner) + "の勝ち");

    UI_FieldCards& field = *m_UIs->m_UI_FieldCards;
    UI_FieldCard* winCard = field.GetFieldCard(FieldOf(m_GameInfo->AdjustGap(eWinner)));
    if (winCard != nullptr) {
        const double begin = platform::Time::timeAsDouble();
        for (double t = 0.0; t < 0.3; t = platform::Time::timeAsDouble() - begin) {
            // Blinks twice in 0.3 s: alpha is 1 at 0, 0 at 0.075, 1 at 0.15, 0 at 0.225 and 1
            // again at the end. It follows the clock, so the frame rate does not change its
            // length.
            const auto alpha =
                static_cast<float>(std::fabs(std::cos(2.0 * std::numbers::pi * t / 0.3)));
            winCard->SetColor(platform::Color{1, 1, 1, alpha}, true);
            co_await platform::NextFrame{};
        }
        // The last frame can fall anywhere in the wave, so full opacity is restored explicitly.
        winCard->SetColor(platform::Color{1, 1, 1, 1}, true);
    }
    PlayTableSE(E_SE::TRICK_WIN);
    UI_CenterInfo& center = *m_UIs->m_UI_CenterInfo;
    center.SwitchColor(true);
    center.StackText(NapoleonRule::GetHowtoWin(eWay));
    co_await center.ShowText(1.0f / GetGameSpeedMultiplier() * m_fGameSpeedRate, true);

    Player* winner = m_GameInfo->GetPlayer(eWinner);
    UI_InfoBase* info = m_UIs->GetInfo(m_GameInfo->AdjustGap(eWinner));
    if (winner != nullptr && info != nullptr) {
        // Counted before the new cards are added, so it is the index of the first free place in
        // the winner's row. With 3 cards, places 0 to 2 are taken and the cards fly to 3; once the
        // row is full they fly to the panel itself.
        const auto points = static_cast<int>(winner->GetPointCards().size());
        field.StartGetAnimation(points < UI_InfoBase::MAX_POINT_CARDS
                                    ? info->GetScreenPositionCards(points)
                                    : info->GetScreenPosition());
        while (field.IsGetAnimation()) {
            co_await platform::NextFrame{};
        }
        // Credited after the sweep, so the panel does not show the cards before they arrive.
        winner->AddPointCards(NapoleonRule::GetPointCardList(cards));
        std::vector<int32_t> shown = winner->GetPointCards();
        // The panel shows the point cards in the reverse of their stored order; only this copy is
        // turned round.
        std::reverse(shown.begin(), shown.end());
        info->SetCards(shown);
    }
    m_bTaskRunning = false;
    SetPHASE(E_PHASE::AfterEndTrickAnimation);
}

platform::Task GC_Trick::WaitNextTrick() {
    co_await platform::WaitForSeconds{1.0f / GetGameSpeedMultiplier() * m_fGameSpeedRate};
    // The trick number rises only here, after judging and storing are done with the old one. The
    // last trick does not pass through here, so the number never exceeds kLastTrick in this phase.
    m_GameInfo->IncrementTrick();
    m_bTaskRunning = false;
    SetPHASE(E_PHASE::StartTrick);
}

// Judges the trick as far as it has been played, so the hint can change with each card. If there
// is no valid winner index, the old text is cleared rather than left standing.
void GC_Trick::ShowHowToWin() {
    const std::vector<int32_t> cards = m_GameInfo->m_sCurrentTrickInfo.GetCurrentCards();
    NapoleonRule::E_HOW_TO_WIN eWay = NapoleonRule::E_HOW_TO_WIN::NUM;
    const int index = NapoleonRule::JudgeTrickWinner(m_GameInfo->GetWhatTrick(), cards, eWay);
    UI_ShowWinCard& hint = *m_UIs->m_UI_ShowWinCard;
    if (index < 0 || index >= static_cast<int>(cards.size())) {
        hint.Clear();
        return;
    }
    hint.SetPosition(m_UIs->m_UI_OtherInfos->DoubleRow());
    hint.SetText(GetHowToWinText(cards[static_cast<std::size_t>(index)], eWay));
}

// Rewrites name and role on the panels of all seats; the Napoleon's uses a text entry of its own.
void GC_Trick::SetNamesAndRoles() {
    for (Player::E_PLAYER ePlayer : Player::GetAllPlayer()) {
        const E_STRING entry = ePlayer == m_GameInfo->m_eNapoleonPlayer
                                   ? E_STRING::INFO_NAPOLEON_PLAYER
                                   : E_STRING::INFO_NON_NAPOLEON_PLAYER;
        if (UI_InfoBase* info = m_UIs->GetInfo(m_GameInfo->AdjustGap(ePlayer))) {
            info->SetName(true, StringUtility::Convert(ConstString::Get(entry),
                                                       {GetPlayerName(ePlayer), GetRole(ePlayer)}));
        }
    }
}

// Fills in what the steps of this phase do not change: trump, declared number, adjutant card and
// rules. It is enough to do this once, while UpdateMenu refreshes the players on the user's turns.
void GC_Trick::InitializeMenu() {
    const S_Declare& contract = m_GameInfo->m_NapoleonDeclare;
    UI_Menu& menu = *m_UIs->m_UI_Menu;
    menu.SetNapoleonInfo(
        StringUtility::Convert(ConstString::Get(E_STRING::INFO_TRUMP),
                               {Trump::GetColorSuitString(contract.SUIT())}) +
        "\n" +
        StringUtility::Convert(ConstString::Get(E_STRING::NAPOLEON_DECLARE_NUMBER_INFO),
                               {std::to_string(contract.NUMBER())}) +
        "\n" + GC_SelectAdjutantCard::GetAdjutantCardInfo(m_GameInfo->m_nAdjutantCardID));
    menu.SetRuleInfo(GetAdditionalRules(true));
}

// Builds two texts, names with roles and points, that have one line per seat in the same order.
// Line breaks must be added to both together, or the points would stand beside the wrong names.
void GC_Trick::UpdateMenu() {
    std::string players;
    std::string points;
    for (Player::E_PLAYER ePlayer : Player::GetAllPlayer()) {
        std::string name = GetPlayerName(ePlayer);
        if (m_GameInfo->IsMyPlayer(ePlayer)) {
            name = EX_string::Colored(name, Named(ConstColor::E_COLOR::RESULT_MY_COLOR));
        }
        std::string role;
        // While the adjutant is not public, only the Napoleon's role is filled in; calling GetRole
        // for the others would be a way to give the adjutant away.
        if (m_GameInfo->m_bPublicAdjutant) {
            role = GetRole(ePlayer);
        } else if (ePlayer == m_GameInfo->m_eNapoleonPlayer) {
            role = StringUtility::Convert(ConstString::Get(E_STRING::ROLE_NAPOLEON), {"black"});
        }
        const Player* player = m_GameInfo->GetPlayer(ePlayer);
        if (!players.empty()) {
            players += "\n";
            points += "\n";
        }
        players += StringUtility::Convert(ConstString::Get(E_STRING::PLAYER_INFO), {name, role});
        points +=
            StringUtility::Convert(ConstString::Get(E_STRING::PLAYER_INFO2),
                                   {std::to_string(player != nullptr ? player->GetPoint() : 0)});
    }
    m_UIs->m_UI_Menu->SetPlayersInfo(players);
    m_UIs->m_UI_Menu->SetPlayersInfo2(points);
}

// Opened by the button and by Escape. Online play gets neither the active menu button nor the
// banner.
void GC_Trick::ClickMenu() {
    UI_Menu& menu = *m_UIs->m_UI_Menu;
    menu.SetMenuButton(!IsOnline());
    // The menu can be opened many times in a match; without this, the listeners would pile up and
    // one click would leave the table several times.
    menu.GetClickMenu().RemoveAllListeners();
    menu.GetClickMenu().AddListener([this] { JumpMenuScene(); });
    menu.node().SetActive(true);
    if (!IsOnline() && m_AB != nullptr) {
        m_AB->Show();
    }
    AnalyticsUtility::CustomEvent("GC_Trick_ClickMenu");
}

// Counterpart of ClickMenu for the banner; StepStart installs it as the menu's close callback.
void GC_Trick::OnDeactiveMenu() {
    if (!IsOnline() && m_AB != nullptr) {
        m_AB->Hide();
    }
}

void GC_Trick::JumpMenuScene() {
    LeaveTable("Menu");
}

// Shows one message per turn of the user, using ExplainCount as the offset into the course's run.
// In SUMMARY a count of 1 shows SUMMARY_GOAL + 1, and from 4 on nothing more is shown.
void GC_Trick::ShowTutorialInMyTurn() {
    E_EXPLAIN eFirst = E_EXPLAIN::NUM;
    int nCount = 0;
    if (!GetMyTurnTutorial(TutorialGuide::CurrentCourse(), eFirst, nCount)) {
        platform::Log::Error("ここにはこない");
        return;
    }
    const int count = ExplainCount();
    if (count < nCount) {
        ShowTutorialMessage(static_cast<E_EXPLAIN>(static_cast<int32_t>(eFirst) + count));
    }
}

void GC_Trick::ShowHint() {
    const Player* mine = m_GameInfo->GetMyPlayer();
    if (mine == nullptr || !m_bEnableClick) {
        return;
    }
    // The choice is worked out on the first request and kept for the turn, so asking again frames
    // the same card.
    if (!m_CardHint) {
        m_CardHint = HintChoices::Card(*mine, *m_GameInfo);
    }
    // -1 covers both cases without a hint: no card was chosen, or it is not in the hand.
    const int32_t index = m_CardHint ? HandIndexOf(*m_CardHint) : -1;
    if (index >= 0) {
        m_UIs->m_UI_Input->ShowHint({index});
    }
}

void GC_Trick::OnEndTutorialMessage() {
    if (TutorialGuide::IsCourse(E_MODE::TEST_PLAY)) {
        return;
    }
    E_EXPLAIN eFirst = E_EXPLAIN::NUM;
    int nCount = 0;
    if (!GetMyTurnTutorial(TutorialGuide::CurrentCourse(), eFirst, nCount)) {
        platform::Log::Error("ここにはこない");
        return;
    }
    // The course ends when the message just closed was the last of its run; with fewer shown, the
    // next turn of the user brings the next one.
    if (ExplainCount() == nCount) {
        TutorialGuide::FinishCourse();
    }
}

// The names must stand in the order of the E_PHASE values, as the value is the index. A value
// beyond the table, or a negative one turned into a huge size_t, comes out as its number.
std::string NameOf(GC_Trick::E_PHASE value) {
    static const std::array<const char*, 10> kNames = {
        "eInitSync", "StartTrick", "Start",    "Waiting",
        "AfterUse",  "Next",       "EndTrick", "AfterEndTrickAnimation",
        "NextTrick", "End"};
    const auto index = static_cast<std::size_t>(value);
    return index < kNames.size() ? kNames[index] : std::to_string(static_cast<int32_t>(value));
}

// --- Online -----------------------------------------------------------------------------------

void GC_Trick::SetOnlineTimeRate(float fRate) {
    // Sets the time bar of the seat to play: 1 is full, 0 is used up.
    if (UI_InfoBase* info = m_UIs->GetInfo(m_GameInfo->AdjustGap(m_eOperator))) {
        info->SetTimeRate(fRate);
    }
}

void GC_Trick::StartOnlineThinkingTime() {
    m_fThinkingTime = OnlineThinkingTime(Defines::Online::THINKING_TIME_TRICK, IsHumanOperator());
    // m_fThinkingTime keeps the full span, which UpdateOnlineThinkingTime divides by; only
    // m_fRestTT counts down.
    m_fRestTT = m_fThinkingTime;
    SetOnlineTimeRate(1.0f);
}

void GC_Trick::UpdateOnlineThinkingTime() {
    // Zero means that the time has run out or the card was already sent or received. Thanks to
    // this return, the timeout below is handled once per turn.
    if (m_fRestTT <= 0.0f) {
        return;
    }
    m_fRestTT -= platform::Time::deltaTime();
    if (m_fRestTT > 0.0f) {
        // With 10 s allowed and 2.5 s left, the bar stands at 0.25.
        SetOnlineTimeRate(m_fRestTT / m_fThinkingTime);
        return;
    }
    SetOnlineTimeRate(0.0f);
    // For a remote seat the bar just runs empty and the wait goes on; a card is forced only for
    // this machine's own user, and only if none was decided yet.
    if (!IsHumanOperator() || m_bMyPlayerWaitEnd) {
        return;
    }
    gcPrint("time over");
    PlayTableSE(SoundIDs::E_SE2D::FORCE);
    if (Player* mine = m_GameInfo->GetMyPlayer()) {
        // The AI chooses in the user's place, and the card takes the same way as a click, so it is
        // sent to the others too.
        DecideSelectCardID(mine->AI_UseCard());
    }
}

// Fetches the remote operator's card once it has been synced. Until then it returns false, leaves
// nCardID alone, and StepWaiting asks again next frame.
bool GC_Trick::TakeOnlineCard(int32_t& nCardID) {
    const OL_GameController* olgc = OLGC();
    const OL_GC_Trick* sync = olgc != nullptr ? olgc->m_OL_GC_Trick : nullptr;
    // Number of cards this machine has already played in the match. With 5 players, trick 3 and 2
    // cards on the table it is 5 * 2 + 2 = 12, so a new card is there once the synced count
    // reaches 13.
    const int played = NapoleonRule::PLAYER_NUM * (m_GameInfo->GetWhatTrick() - 1) +
                       m_GameInfo->m_sCurrentTrickInfo.GetCurrentCardNumber();
    if (sync == nullptr || sync->GetSyncUseCardCount() <= played) {
        return false;
    }
    nCardID = sync->GetLastSyncUseCard().m_nCardID;
    m_fRestTT = 0.0f;
    SetOnlineTimeRate(0.0f);
    return true;
}

void GC_Trick::SendOnlineCard(int32_t nCardID) {
    // Stops the countdown, so it cannot run out after the card has been sent.
    m_fRestTT = 0.0f;
    SetOnlineTimeRate(0.0f);
    CommandOnline("CmdAddTrickCard", {platform::room::Value(static_cast<uint8_t>(m_eOperator)),
                                      platform::room::Value(nCardID)});
}

void GC_Trick::OnOnlineGameEnd() {
    if (NetworkManager* manager = NetworkManager::instance()) {
        manager->m_bGameEnd = true;
    }
}
