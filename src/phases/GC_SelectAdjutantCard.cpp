/*
 * Obtains the adjutant card from one of several sources and announces it. The user picks it in the
 * picker, the computer chooses it, a remote device sends it, or a tutorial course fixes it. All
 * these paths meet in DecideAdjutantCard, which stores the card and starts the closing animation
 * as a task of its own. For the user the phase task ends once the picker is open, and a button,
 * the Enter key or the online countdown finishes the job later. The decided flag keeps those later
 * triggers from acting twice.
 */
#include "phases/GC_SelectAdjutantCard.h"

#include "framework/text/ConstString.h"
#include "framework/utility/StringUtility.h"
#include "match/GameInfo.h"
#include "phases/HintChoices.h"
#include "phases/OL_GC_SelectAdjutantCard.h"
#include "phases/OL_GameController.h"
#include "platform/core/Log.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/Selectable.h"
#include "table/TableSound.h"
#include "table/UI_Explain.h"
#include "table/UI_InfoBase.h"
#include "table/UI_SelectAdjutantCard.h"
#include "table/UI_ShowAdjutantCard.h"
#include "table/UIs.h"

namespace {

using E_MODE = VariableManager::E_TUTORIAL_MODE;
using E_STRING = ConstString::E_STRING;

// Named cards use a text with two values, the card's name first and its special name second; other
// cards use a text with one. The order must match the placeholders of both strings.
std::string CardText(E_STRING ePlain, E_STRING eSpecial, int32_t nCardID) {
    const std::string name = Trump::GetColorSuitAndNumberName(nCardID);
    if (NapoleonRule::IsNamedCard(nCardID)) {
        return StringUtility::Convert(ConstString::Get(eSpecial),
                                      {name, NapoleonRule::GetSpecialCardName(nCardID)});
    }
    return StringUtility::Convert(ConstString::Get(ePlain), {name});
}

}  // namespace

std::string GC_SelectAdjutantCard::GetShowAdjutantCard(int32_t nCardID) {
    return CardText(E_STRING::SHOW_ADJUTANT_CARD, E_STRING::SHOW_ADJUTANT_CARD_SPECIAL, nCardID);
}

std::string GC_SelectAdjutantCard::GetAdjutantCardInfo(int32_t nCardID) {
    return CardText(E_STRING::INFO_ADJUTANT, E_STRING::INFO_ADJUTANT_SPECIAL, nCardID);
}

// Reads the adjutant card from the game info, so it must run after DecideAdjutantCard has stored
// it.
void GC_SelectAdjutantCard::SetExplainUI() {
    m_UIs->m_UI_Explain->SetOneText(
        StringUtility::Convert(ConstString::Get(E_STRING::SHORT_INFO),
                               {Trump::GetColorSuitString(m_GameInfo->m_NapoleonDeclare.SUIT()),
                                std::to_string(m_GameInfo->m_NapoleonDeclare.NUMBER()),
                                Trump::GetColorSuitAndNumberName(m_GameInfo->m_nAdjutantCardID)}));
}

void GC_SelectAdjutantCard::SetAdjutantCardUI() {
    UI_ShowAdjutantCard& show = *m_UIs->m_UI_ShowAdjutantCard;
    show.node().SetActive(true);
    show.SetText(GetShowAdjutantCard(m_GameInfo->m_nAdjutantCardID));
}

bool GC_SelectAdjutantCard::IsHumanNapoleon() const {
    return m_GameInfo->IsMyPlayer(m_GameInfo->m_eNapoleonPlayer);
}

// Polls once a frame for the remote choice. The result goes into a local variable of the awaiting
// PhaseTask, which stays alive while that task is suspended.
platform::Task GC_SelectAdjutantCard::WaitOnlineAdjutantCard(int32_t& nCardID) {
    while (IsOnline()) {
        const OL_GC_SelectAdjutantCard* sync = OLGC()->m_OL_GC_SelectAdjutantCard;
        if (sync != nullptr && sync->IsSetAdjutantCard()) {
            nCardID = sync->GetAdjutantCardID();
            co_return;
        }
        co_await platform::NextFrame{};
    }
    // The room is gone before the choice arrived: the computer chooses for the Napoleon.
    if (Player* napoleon = m_GameInfo->GetPlayer(m_GameInfo->m_eNapoleonPlayer)) {
        nCardID = napoleon->AI_SelectAdjutant();
    }
}

// The rate runs from 1 (full) to 0 (empty). The picker shows it only when the user is the
// Napoleon, while the Napoleon's info panel shows it on each device.
void GC_SelectAdjutantCard::SetOnlineTimeRate(float fRate) {
    if (IsHumanNapoleon()) {
        m_UIs->m_UI_SelectAdjutantCard->SetTimeRate(fRate);
    }
    if (UI_InfoBase* info = m_UIs->GetInfo(m_GameInfo->AdjustGap(m_GameInfo->m_eNapoleonPlayer))) {
        info->SetTimeRate(fRate);
    }
}

void GC_SelectAdjutantCard::StartOnlineThinkingTime() {
    m_fThinkingTime =
        OnlineThinkingTime(Defines::Online::THINKING_TIME_SELECT_ADJUTANT_CARD, IsHumanNapoleon());
    m_fRestTT = m_fThinkingTime;
    m_bUpdateThinkingTime = true;
    m_bUpdateThinkingTimeEnd = false;
    SetOnlineTimeRate(1.0f);
}

void GC_SelectAdjutantCard::UpdateOnlineThinkingTime() {
    m_fRestTT -= platform::Time::deltaTime();
    if (m_fRestTT > 0.0f) {
        // With 5 of 20 seconds left, the rate is 0.25.
        SetOnlineTimeRate(m_fRestTT / m_fThinkingTime);
        return;
    }
    // Set first, so Update does not call this method again after the time has run out.
    m_bUpdateThinkingTimeEnd = true;
    SetOnlineTimeRate(0.0f);
    // For a remote Napoleon the countdown is only a display; that choice still arrives through
    // WaitOnlineAdjutantCard.
    if (!IsHumanNapoleon() || m_bDecided) {
        return;
    }
    gcPrint("time over");
    PlayTableSE(SoundIDs::E_SE2D::FORCE);
    if (Player* napoleon = m_GameInfo->GetMyPlayer()) {
        // The computer's card is placed in the picker because ClickDecide reads it from there, so
        // a timeout takes the same path as a click, including the online command.
        m_UIs->m_UI_SelectAdjutantCard->SetSelectedCardID(napoleon->AI_SelectAdjutant());
    }
    ClickDecide();
}

void GC_SelectAdjutantCard::StopOnlineThinkingTime() {
    m_bUpdateThinkingTime = false;
    SetOnlineTimeRate(0.0f);
}

void GC_SelectAdjutantCard::SendOnlineAdjutantCard(int32_t nCardID) {
    CommandOnline("CmdSetAdutantCard", {platform::room::Value(nCardID)});
}

platform::Task GC_SelectAdjutantCard::PhaseTask() {
    m_bUpdateThinkingTime = false;
    m_bAdjutantTutorial = TutorialGuide::IsCourse(E_MODE::ADJUTANT);
    if (IsOnline()) {
        SaveOnlinePhase(Defines::Online::E_ONLINE_PHASE::GAME_SELECT_ADJUTANT_CARD);
    }
    // The players meet here before the countdown starts, so a slow device does not lose thinking
    // time.
    co_await SyncPlayersAndWaitOLGC(OL_SyncPhase::GC_SelectAdjutantCard,
                                    OL_SyncPhase::GC_SelectAdjutantCard);
    if (IsOnline()) {
        StartOnlineThinkingTime();
    }
    // Courses that do not teach this step take the Almighty at once and skip the pauses and the
    // card display.
    if (IsTutorial() && !m_bAdjutantTutorial && !TutorialGuide::IsCourse(E_MODE::TEST_PLAY)) {
        DecideAdjutantCard(NapoleonRule::GetAlmighty(), true);
        co_return;
    }
    if (IsHumanNapoleon()) {
        UI_SelectAdjutantCard& picker = *m_UIs->m_UI_SelectAdjutantCard;
        picker.node().SetActive(true);
        picker.Setup(NapoleonRule::TRUMP_SUIT());
        // Clearing first keeps one listener on the button; leftovers would fire along with the new
        // one.
        picker.m_ClickDecideEvents.RemoveAllListeners();
        picker.m_ClickDecideEvents.AddListener([this] { ClickDecide(); });
        m_Hint.Open(*m_UIs, [this] { ShowHint(); });
        if (m_bAdjutantTutorial) {
            // Registered before the message is shown, so that its end is not missed.
            ListenTutorialMessageEnd([this] { OnEndTutorialMessage(); });
            ShowTutorialInMyTurn(TutorialGuide::E_EXPLAIN::ADJUTANT);
        } else if (TutorialGuide::IsCourse(E_MODE::TEST_PLAY)) {
            ShowTutorialInMyTurn(TutorialGuide::E_EXPLAIN::TEST_PLAY_ADJUTANT);
        }
        co_return;
    }
    int32_t nCardID = Trump::INVALID_ID;
    if (IsOnline()) {
        co_await WaitOnlineAdjutantCard(nCardID);
    } else if (Player* napoleon = m_GameInfo->GetPlayer(m_GameInfo->m_eNapoleonPlayer)) {
        nCardID = napoleon->AI_SelectAdjutant();
    }
    DecideAdjutantCard(nCardID, false);
}

void GC_SelectAdjutantCard::ClickDecide() {
    if (m_bDecided) {
        return;
    }
    m_Hint.Close();
    UI_SelectAdjutantCard& picker = *m_UIs->m_UI_SelectAdjutantCard;
    const int32_t nCardID = picker.GetSelectedCardID();
    // Sent before the local decision; a card chosen by another device never comes through here, so
    // it is not sent back.
    if (IsOnline()) {
        SendOnlineAdjutantCard(nCardID);
    }
    DecideAdjutantCard(nCardID, false);
    picker.node().SetActive(false);
}

void GC_SelectAdjutantCard::DecideAdjutantCard(int32_t nCardID, bool bSkip) {
    // From here on clicks, the hint and the Enter key are ignored.
    m_bDecided = true;
    m_GameInfo->m_nAdjutantCardID = nCardID;
    gcPrint(Trump::GetColorSuitAndNumberName(nCardID) + "(" + std::to_string(nCardID) +
            ")を副官のカードとしてに指名");
    if (IsOnline()) {
        StopOnlineThinkingTime();
    }
    GoEndAnime(bSkip);
}

void GC_SelectAdjutantCard::GoEndAnime(bool bSkip) {
    StartTask(EndAnimation(bSkip));
}

// With a speed rate of 1 the pauses add up to 2 seconds, with 0.5 to 1 second. The skipped form
// only updates the explanation line.
platform::Task GC_SelectAdjutantCard::EndAnimation(bool bSkip) {
    if (!bSkip) {
        co_await platform::WaitForSeconds{0.5f * m_fGameSpeedRate};
        SetExplainUI();
        SetAdjutantCardUI();
        co_await platform::WaitForSeconds{1.5f * m_fGameSpeedRate};
    } else {
        SetExplainUI();
    }
    // SyncStep is asked once a frame until it reports that the players may go on; the card stays
    // on view meanwhile.
    while (!SyncStep(OL_SyncPhase::GC_SelectAdjutantCard_END, OL_SyncPhase::END)) {
        co_await platform::NextFrame{};
    }
    m_UIs->m_UI_ShowAdjutantCard->node().SetActive(false);
    // The adjutant course does not go on to the next phase; its closing message leads to
    // OnEndTutorialMessage.
    if (m_bAdjutantTutorial) {
        ShowTutorialInMyTurn(TutorialGuide::E_EXPLAIN::ADJUTANT_END);
        co_return;
    }
    GoNext();
}

void GC_SelectAdjutantCard::ShowHint() {
    const Player* mine = m_GameInfo->GetMyPlayer();
    if (mine == nullptr || m_bDecided) {
        return;
    }
    // The answer is kept, so pressing the button again shows the same card without another
    // calculation.
    if (!m_CardHint) {
        m_CardHint = HintChoices::AdjutantCard(*mine, *m_GameInfo);
    }
    if (m_CardHint) {
        m_UIs->m_UI_SelectAdjutantCard->SetSelectedCardID(*m_CardHint);
    }
}

void GC_SelectAdjutantCard::OnEndTutorialMessage() {
    // The course has one message when the picker opens and another after the animation, so the end
    // of the first must not finish it.
    if (ExplainCount() == 2) {
        TutorialGuide::FinishCourse();
    }
}

void GC_SelectAdjutantCard::Update() {
    if (IsOnline() && m_bUpdateThinkingTime && !m_bUpdateThinkingTimeEnd) {
        UpdateOnlineThinkingTime();
    }
    // The picker must be visible as well, so keys do nothing before it has opened.
    if (m_bDecided || !IsHumanNapoleon() ||
        !m_UIs->m_UI_SelectAdjutantCard->node().activeInHierarchy()) {
        return;
    }
    m_Hint.Poll();
    // When a control has the focus, Enter belongs to that control; deciding here as well would act
    // twice on one key press.
    if (platform::Input::KeyDown(platform::Key::Enter) &&
        platform::Selectable::Focused() == nullptr) {
        ClickDecide();
    }
}

// Online the phase never reports itself idle, even after the decision.
bool GC_SelectAdjutantCard::IdleThisFrame() const {
    return m_bDecided && !IsOnline();
}
