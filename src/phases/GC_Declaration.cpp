/*
 * Runs the bidding as a state machine: PhaseTask prepares it, and Update then carries each seat
 * through eStart, eWaiting, eWaitingAfter and eNext. The highest bid is kept in m_LastDeclare and
 * its seat in m_eLastDeclarePlayer, which NapoleonDeclare sets for the user and for other seats
 * alike. Answers, passes included, are added to the declare log, whose length tells the online
 * code whether the room holds a newer one. When the turn returns to the highest bidder the result
 * is written to the match record; when a round passes without a bid, the cards are dealt again.
 */
#include "phases/GC_Declaration.h"

#include <array>

#include "framework/sound/SoundIDs.h"
#include "framework/text/ConstString.h"
#include "framework/utility/StringUtility.h"
#include "match/GameInfo.h"
#include "phases/HintChoices.h"
#include "phases/OL_GC_Declaration.h"
#include "phases/OL_GameController.h"
#include "platform/core/Log.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/Selectable.h"
#include "table/TableSound.h"
#include "table/UI_Declare.h"
#include "table/UI_Explain.h"
#include "table/UI_InfoBase.h"
#include "table/UI_MyInfo.h"
#include "table/UI_OK_Button.h"
#include "table/UI_TutorialMessage.h"
#include "table/UIs.h"

namespace {

using E_MODE = VariableManager::E_TUTORIAL_MODE;
using E_EXPLAIN = TutorialGuide::E_EXPLAIN;

// Enter confirms a picker or a message box unless a focused widget takes the key itself.
bool EnterForPhase() {
    return platform::Input::KeyDown(platform::Key::Enter) &&
           platform::Selectable::Focused() == nullptr;
}

}  // namespace

// Phases are entered through here because it also raises m_bFirst; setting m_ePhase alone would
// leave the steps guarded by FIRST() without their one run.
void GC_Declaration::SetPHASE(E_PHASE ePhase) {
    m_ePhase = ePhase;
    m_bFirst = true;
}

// Reading the flag uses it up, so a phase gets true once and false in its later frames.
bool GC_Declaration::FIRST() {
    const bool first = m_bFirst;
    m_bFirst = false;
    return first;
}

bool GC_Declaration::NapoleonDeclare(Trump::E_SUIT eSuit, int nNumber) {
    const S_Declare decl(true, eSuit, nNumber);
    // NUM means nobody has bid yet, so the first bid is taken without a comparison. After that
    // only a comparison result of 1 is accepted, and a refused bid leaves the highest bid and its
    // seat unchanged.
    if (m_eLastDeclarePlayer != Player::E_PLAYER::NUM &&
        NapoleonRule::CompareDeclareStrength(decl, m_LastDeclare) != 1) {
        return false;
    }
    // The bid is credited to the current operator, so m_eOperator must be set before the call.
    m_eLastDeclarePlayer = m_eOperator;
    m_LastDeclare = decl;
    return true;
}

std::string GC_Declaration::DeclareText(const S_Declare& decl) const {
    return StringUtility::Convert(
        ConstString::Get(ConstString::E_STRING::CALL_DECLARE),
        {Trump::GetColorSuitString(decl.SUIT()), std::to_string(decl.NUMBER())});
}

void GC_Declaration::SetOperatorDeclare(const std::string& text) {
    if (UI_InfoBase* info = m_UIs->GetInfo(m_GameInfo->AdjustGap(m_eOperator))) {
        info->SetDeclare(true, text);
    }
}

bool GC_Declaration::IsHumanOperator() const {
    return m_GameInfo->IsMyPlayer(m_eOperator);
}

void GC_Declaration::CallDeclare() {
    UI_Declare& widget = *m_UIs->m_UI_Declare;
    const Trump::E_SUIT eSuit = widget.GetSelectedSuit();
    const int nNumber = widget.GetSelectedNumber();
    // A refusal changes nothing: the picker stays open, nothing is logged and m_bMyPlayerWaitEnd
    // stays false. UpdateOnlineThinkingTime relies on that to notice that a bid was not taken.
    if (nNumber <= 0 || !NapoleonDeclare(eSuit, nNumber)) {
        return;
    }
    const S_Declare decl(true, eSuit, nNumber);
    m_UIs->m_UI_MyInfo->SetDeclare(true, DeclareText(decl));
    widget.node().SetActive(false);
    m_Hint.Close();
    // The own answer is logged locally as well as sent. Otherwise TakeOnlineDeclare would find the
    // room's list longer than the log and take this answer for the next seat's.
    m_GameInfo->AddDeclareLog(decl);
    if (IsOnline()) {
        SendOnlineDeclare(decl);
    }
    // StepWaiting watches this flag and moves the phase on; it also blocks a second answer in the
    // same turn.
    m_bMyPlayerWaitEnd = true;
}

void GC_Declaration::CallPass() {
    // The widget offers no pass when declaring is compulsory; nothing else may pass either.
    if (m_GameInfo->IsMustDeclare()) {
        return;
    }
    m_UIs->m_UI_MyInfo->SetDeclare(true, ConstString::Get(ConstString::E_STRING::CALL_PASS));
    m_UIs->m_UI_Declare->node().SetActive(false);
    m_Hint.Close();
    // A default-made S_Declare stands for a pass here and throughout the phase.
    const S_Declare pass;
    m_GameInfo->AddDeclareLog(pass);
    if (IsOnline()) {
        SendOnlineDeclare(pass);
    }
    m_bMyPlayerWaitEnd = true;
}

void GC_Declaration::ClickOKButton_Reset() {
    // Online the button only sends the request and the table stays; offline the device leaves by
    // itself.
    if (IsOnline()) {
        SendOnlineReset();
        return;
    }
    LeaveTable("Main");
}

void GC_Declaration::ShowTutorialInMyTurn(E_EXPLAIN eID) {
    ShowTutorialMessage(eID);
}

void GC_Declaration::ShowHint() {
    const Player* mine = m_GameInfo->GetMyPlayer();
    if (mine == nullptr || m_bMyPlayerWaitEnd) {
        return;
    }
    // The hint is worked out once per turn and kept, so asking again shows the same one. StepStart
    // drops it.
    if (!m_DeclareHint) {
        m_DeclareHint = HintChoices::Declare(*mine, *m_GameInfo);
    }
    if (m_DeclareHint && !m_UIs->m_UI_Declare->ShowHint(*m_DeclareHint)) {
        platform::Log::Error("ヒントの宣言は無効");
    }
}

void GC_Declaration::OnEndTutorialMessage() {
    if (ExplainCount() == 3) {
        TutorialGuide::FinishCourse();
    }
}

void GC_Declaration::SkipBiddingForTutorial() {
    // The operator is set first because NapoleonDeclare credits the bid to it. As nobody has bid
    // before, this one is accepted.
    m_eOperator = Player::E_PLAYER::DEALER;
    NapoleonDeclare(Trump::E_SUIT::SPADE, 13);
    m_GameInfo->AddDeclareLog(m_LastDeclare);
    // Four passes follow the bid, so the log reads like a full round of five answers.
    for (int i = 0; i < NapoleonRule::PLAYER_NUM - 1; ++i) {
        m_GameInfo->AddDeclareLog(S_Declare());
    }
    SetPHASE(E_PHASE::eDecideNapoleon);
}

platform::Task GC_Declaration::PhaseTask() {
    m_bDeclareTutorial = TutorialGuide::IsCourse(E_MODE::DECLARE);
    if (IsOnline()) {
        SaveOnlinePhase(Defines::Online::E_ONLINE_PHASE::GAME_DECLARATION);
    }
    co_await SyncPlayersAndWaitOLGC(OL_SyncPhase::GC_Declaration, OL_SyncPhase::GC_Declaration);
    m_eOperator = Player::E_PLAYER::DEALER;
    if (IsTutorial()) {
        if (m_bDeclareTutorial) {
            ListenTutorialMessageEnd([this] { OnEndTutorialMessage(); });
        } else if (TutorialGuide::IsCourse(E_MODE::TEST_PLAY)) {
            ShowTutorialInMyTurn(E_EXPLAIN::TEST_PLAY_DECLARE);
        } else {
            SkipBiddingForTutorial();
            // Leaves here because SkipBiddingForTutorial has already chosen the phase; going on
            // would replace it with eStart and open the bidding.
            co_return;
        }
    }
    // Until this point Update sees eInitSync and does no bidding step, so the first turn cannot
    // begin before the preparations are done.
    SetPHASE(E_PHASE::eStart);
}

// Each step runs only once its sync call returns true; until then the same phase is tried again in
// the next frame.
void GC_Declaration::Update() {
    switch (m_ePhase) {
        case E_PHASE::eInitSync:
        case E_PHASE::eReset_Wait:
            // In eInitSync the key handler finds no matching phase and does nothing; in
            // eReset_Wait Enter works like the button of the message box.
            HandleKeys();
            return;
        case E_PHASE::eStart:
            if (SyncPlayersAndWaitOLGCDeclaration(OL_SyncPhase::GC_DEC_Start,
                                                  OL_SyncPhase::DEC_Start)) {
                StepStart();
            }
            return;
        case E_PHASE::eWaiting:
            if (SyncPlayersAndWaitOLGCDeclaration(OL_SyncPhase::GC_DEC_Waiting,
                                                  OL_SyncPhase::DEC_Waiting)) {
                StepWaiting();
            }
            return;
        case E_PHASE::eWaitingAfter:
            // FIRST() must come after the sync test. Asked earlier, it would use up the flag while
            // the others are still awaited, and the step would never run.
            if (SyncPlayersAndWaitOLGCDeclaration(OL_SyncPhase::GC_DEC_WaitingAfter,
                                                  OL_SyncPhase::DEC_WaitingAfter) &&
                FIRST()) {
                // The user's own answer needs no pause. For another seat the timer task moves the
                // phase on, and FIRST() ensures that only one is started.
                if (IsHumanOperator()) {
                    SetPHASE(E_PHASE::eNext);
                } else {
                    StartTask(WaitAfterDeclare());
                }
            }
            return;
        case E_PHASE::eNext:
            if (SyncPlayersAndWaitOLGCDeclaration(OL_SyncPhase::GC_DEC_Next,
                                                  OL_SyncPhase::DEC_Next)) {
                StepNext();
            }
            return;
        case E_PHASE::eDecideNapoleon:
            if (SyncPlayersAndWaitOLGCDeclaration(OL_SyncPhase::GC_DEC_DecideNapoleon,
                                                  OL_SyncPhase::DEC_DecideNapoleon)) {
                StepDecideNapoleon();
            }
            return;
        case E_PHASE::eEnd:
            if (SyncPlayersAndWaitOLGCDeclaration(OL_SyncPhase::GC_Declaration_END,
                                                  OL_SyncPhase::END) &&
                FIRST()) {
                StepEnd();
            }
            return;
        case E_PHASE::eReset:
            if (SyncPlayersAndWaitOLGCDeclaration(OL_SyncPhase::GC_DEC_Reset,
                                                  OL_SyncPhase::DEC_Reset) &&
                FIRST()) {
                StepReset();
            }
            return;
    }
}

bool GC_Declaration::IdleThisFrame() const {
    // Waiting for a timer task (the pause after a computer's answer) needs no frames; the
    // human's turn does (keys), and so does every step that acts in its first frame.
    return m_ePhase == E_PHASE::eWaitingAfter && !m_bFirst && !IsOnline();
}

void GC_Declaration::StepStart() {
    m_UIs->SetAllInfoBaseColor(UI_InfoBase::DEFAULT_COLOR);
    if (UI_InfoBase* info = m_UIs->GetInfo(m_GameInfo->AdjustGap(m_eOperator))) {
        info->SetBaseColor(UI_InfoBase::HIGHLIGHT_COLOR);
    }
    // Cleared for every turn, or the answer from the user's previous turn would end this one at
    // once.
    m_bMyPlayerWaitEnd = false;
    if (IsHumanOperator()) {
        UI_Declare& widget = *m_UIs->m_UI_Declare;
        widget.node().SetActive(true);
        widget.SetDeclare(m_LastDeclare, m_GameInfo->IsMustDeclare());
        // The same picker serves each of the user's turns, so without this one click would call
        // the handlers once per turn played.
        widget.ClearClickEvents();
        widget.m_ClickDeclareEvents.AddListener([this] { CallDeclare(); });
        widget.m_ClickPassEvents.AddListener([this] { CallPass(); });
        // The hint of an earlier turn was worked out against an older highest bid.
        m_DeclareHint.reset();
        m_Hint.Open(*m_UIs, [this] { ShowHint(); });
        if (m_bDeclareTutorial) {
            const int count = ExplainCount();
            if (count == 0) {
                ShowTutorialInMyTurn(E_EXPLAIN::DECLARE);
            } else if (count == 1) {
                ShowTutorialInMyTurn(E_EXPLAIN::DECLARE_OTHER_PLAYER);
            }
        }
    }
    if (IsOnline()) {
        StartOnlineThinkingTime();
    }
    SetPHASE(E_PHASE::eWaiting);
}

void GC_Declaration::StepWaiting() {
    if (IsOnline()) {
        // The clock goes first: when time runs out it answers for the user, and the check below
        // can then leave the phase in the same frame.
        UpdateOnlineThinkingTime();
    }
    if (IsHumanOperator()) {
        m_Hint.Poll();
        HandleKeys();
        if (m_bMyPlayerWaitEnd) {
            SetPHASE(E_PHASE::eWaitingAfter);
        }
        return;
    }
    S_Declare answer;
    if (IsOnline()) {
        // Until the room has a new answer the phase stays in eWaiting and asks again in the next
        // frame.
        if (!TakeOnlineDeclare(answer)) {
            return;
        }
    } else {
        Player* player = m_GameInfo->GetPlayer(m_eOperator);
        // A seat without a player counts as passing, so the round goes on.
        answer = player != nullptr ? player->AI_Declare() : S_Declare();
    }
    ApplyOtherAnswer(answer);
    SetPHASE(E_PHASE::eWaitingAfter);
}

void GC_Declaration::ApplyOtherAnswer(const S_Declare& answer) {
    // A pass skips NapoleonDeclare, so it cannot disturb the highest bid.
    if (!answer.m_bDeclare) {
        SetOperatorDeclare(ConstString::Get(ConstString::E_STRING::CALL_PASS));
    } else if (NapoleonDeclare(answer.SUIT(), answer.NUMBER())) {
        SetOperatorDeclare(DeclareText(answer));
    } else {
        platform::Log::Error("ここにきてはならない");
    }
    m_GameInfo->AddDeclareLog(answer);
}

platform::Task GC_Declaration::WaitAfterDeclare() {
    // The speed multiplier shortens the pause: with a multiplier of 1.5 and a rate of 1 it lasts
    // 0.5 seconds.
    co_await platform::WaitForSeconds{0.75f / GetGameSpeedMultiplier() * m_fGameSpeedRate};
    SetPHASE(E_PHASE::eNext);
}

void GC_Declaration::StepNext() {
    m_eOperator = Player::GetNextPlayer(m_eOperator);
    // Back at DEALER without any bid means all seats have passed. If PLAYER2 bid last, the turn
    // goes through PLAYER3, PLAYER4, DEALER and PLAYER1, and the bid stands when it reaches
    // PLAYER2 again. A seat that passed earlier is therefore asked again after a higher bid.
    if (m_eOperator == Player::E_PLAYER::DEALER && m_eLastDeclarePlayer == Player::E_PLAYER::NUM) {
        SetPHASE(E_PHASE::eReset);
    } else if (m_eOperator == m_eLastDeclarePlayer) {
        gcPrint(GetPlayerName(m_eOperator) + "の宣言が通った");
        SetPHASE(E_PHASE::eDecideNapoleon);
    } else {
        SetPHASE(E_PHASE::eStart);
    }
}

void GC_Declaration::StepDecideNapoleon() {
    m_UIs->SetAllInfoBaseColor(UI_InfoBase::DEFAULT_COLOR);
    m_UIs->DeactiveAllInfoDeclare();
    // Up to here the bid lived only in this phase; now its seat, its content and the trump suit
    // are handed over for the rest of the match.
    m_GameInfo->m_eNapoleonPlayer = m_eLastDeclarePlayer;
    m_GameInfo->m_NapoleonDeclare = m_LastDeclare;
    NapoleonRule::SetTRUMP_SUIT(m_LastDeclare.SUIT());
    if (Player* napoleon = m_GameInfo->GetPlayer(m_eLastDeclarePlayer)) {
        napoleon->m_eRole = NapoleonRule::E_ROLE::NAPOLEON;
    }
    // The role mark is built first because it is inserted into the name text as its second part.
    // The result replaces the plain name shown since the deal.
    const std::string mark =
        StringUtility::Convert(ConstString::Get(ConstString::E_STRING::ROLE_NAPOLEON), {"black"});
    const std::string name =
        StringUtility::Convert(ConstString::Get(ConstString::E_STRING::INFO_NAPOLEON_PLAYER),
                               {GetPlayerName(m_eLastDeclarePlayer), mark});
    if (UI_InfoBase* info = m_UIs->GetInfo(m_GameInfo->AdjustGap(m_eLastDeclarePlayer))) {
        info->SetName(true, name);
    }
    m_UIs->m_UI_Explain->SetOneText(StringUtility::Convert(
        ConstString::Get(ConstString::E_STRING::SHORT_INFO_PRE),
        {Trump::GetColorSuitString(m_LastDeclare.SUIT()), std::to_string(m_LastDeclare.NUMBER())}));
    SetPHASE(E_PHASE::eEnd);
}

void GC_Declaration::StepEnd() {
    if (m_bDeclareTutorial) {
        TutorialGuide* manager = TutorialGuide::Current();
        // A count of 1 means the user had only one turn and has not seen DECLARE_OTHER_PLAYER. The
        // count is moved past that message, since OnEndTutorialMessage finishes the course only at
        // 3.
        if (manager != nullptr && manager->EXPLAIN_COUNT() == 1) {
            manager->CountUp();
        }
        ShowTutorialInMyTurn(E_EXPLAIN::DECLARE_END);
        // The declaration course does not go on to the next phase; it ends through the message
        // listener.
        return;
    }
    GoNext();
}

void GC_Declaration::StepReset() {
    UI_OK_Button& box = *m_UIs->m_UI_OK_Button;
    box.node().SetActive(true);
    box.SetButton(true, false);
    box.SetMessage("宣言がされなかったので、\nカードを配り直します");
    // Removes handlers left from other uses of the box, so that a click triggers only the new
    // deal.
    box.GetClickYesEvent().RemoveAllListeners();
    box.GetClickYesEvent().AddListener([this] { ClickOKButton_Reset(); });
    SetPHASE(E_PHASE::eReset_Wait);
}

void GC_Declaration::HandleKeys() {
    if (!EnterForPhase()) {
        return;
    }
    if (m_ePhase == E_PHASE::eReset_Wait) {
        ClickOKButton_Reset();
        return;
    }
    // Enter counts only while an answer is awaited and none has been given, so holding to this
    // test prevents a second log entry.
    if (m_ePhase != E_PHASE::eWaiting || m_bMyPlayerWaitEnd) {
        return;
    }
    const UI_Declare& widget = *m_UIs->m_UI_Declare;
    // A hidden picker may still hold a selection, which Enter must not declare.
    if (!widget.node().activeInHierarchy()) {
        return;
    }
    // Enter takes the number shown; with none to declare it passes (when passing is allowed).
    if (widget.GetSelectedNumber() > 0) {
        CallDeclare();
    } else if (!m_GameInfo->IsMustDeclare()) {
        CallPass();
    }
}

std::string NameOf(GC_Declaration::E_PHASE value) {
    // The value is used as the index, so the names must stay in the order of the enumerators. A
    // value outside the table is returned as its number.
    static const std::array<const char*, 9> kNames = {"eInitSync",     "eStart", "eWaiting",
                                                      "eWaitingAfter", "eNext",  "eDecideNapoleon",
                                                      "eEnd",          "eReset", "eReset_Wait"};
    const auto index = static_cast<std::size_t>(value);
    return index < kNames.size() ? kNames[index] : std::to_string(static_cast<int32_t>(value));
}

// --- Online -----------------------------------------------------------------------------------

void GC_Declaration::StartOnlineThinkingTime() {
    const bool bMine = IsHumanOperator();
    // The full time is kept next to the remaining time because the bar shows their ratio.
    m_fThinkingTime = OnlineThinkingTime(Defines::Online::THINKING_TIME_DECLARE, bMine);
    m_fRestTT = m_fThinkingTime;
    SetOnlineTimeRate(1.0f);
}

void GC_Declaration::SetOnlineTimeRate(float fRate) {
    // The picker shows the clock only in the user's own turn; the info of the seat shows it for
    // whoever is to answer.
    if (IsHumanOperator()) {
        m_UIs->m_UI_Declare->SetTimeRate(fRate);
    }
    if (UI_InfoBase* info = m_UIs->GetInfo(m_GameInfo->AdjustGap(m_eOperator))) {
        info->SetTimeRate(fRate);
    }
}

void GC_Declaration::UpdateOnlineThinkingTime() {
    // Zero means the clock has run out or was stopped by an answer, so the timeout below happens
    // at most once per turn.
    if (m_fRestTT <= 0.0f) {
        return;
    }
    m_fRestTT -= platform::Time::deltaTime();
    if (m_fRestTT > 0.0f) {
        // With 20 seconds to think and 15 left, the bar stands at 0.75.
        SetOnlineTimeRate(m_fRestTT / m_fThinkingTime);
        return;
    }
    SetOnlineTimeRate(0.0f);
    // For another seat only the bar reaches zero; its answer still has to come from the room.
    if (!IsHumanOperator() || m_bMyPlayerWaitEnd) {
        return;
    }
    gcPrint("time over");
    PlayTableSE(SoundIDs::E_SE2D::FORCE);
    Player* mine = m_GameInfo->GetMyPlayer();
    const S_Declare answer = mine != nullptr ? mine->AI_Declare() : S_Declare();
    if (answer.m_bDeclare) {
        // CallDeclare reads its bid from the picker, so the computed answer is put there first.
        m_UIs->m_UI_Declare->SetSelectedSuit(answer.SUIT());
        m_UIs->m_UI_Declare->SetSelectedNumber(answer.NUMBER());
        CallDeclare();
    }
    // The flag is still false when the computed answer was a pass or CallDeclare refused the bid;
    // both cases become a pass.
    if (!m_bMyPlayerWaitEnd) {
        CallPass();
    }
}

bool GC_Declaration::TakeOnlineDeclare(S_Declare& answer) {
    const OL_GameController* olgc = OLGC();
    const OL_GC_Declaration* sync = olgc != nullptr ? olgc->m_OL_GC_Declaration : nullptr;
    // With three answers in the log, the room's list must hold at least four before one is taken.
    // ApplyOtherAnswer then adds it to the log, which brings the two level again.
    if (sync == nullptr || sync->GetSyncListDeclareCount() <= m_GameInfo->GetDeclareLogNumber()) {
        return false;
    }
    const std::optional<S_Declare> last = sync->GetLastDeclare();
    if (!last) {
        return false;
    }
    answer = *last;
    // An answer stops the clock, so the timeout cannot follow it.
    m_fRestTT = 0.0f;
    SetOnlineTimeRate(0.0f);
    return true;
}

void GC_Declaration::SendOnlineDeclare(const S_Declare& decl) {
    m_fRestTT = 0.0f;
    SetOnlineTimeRate(0.0f);
    // The values are sent by position: whether it is a bid, then the suit, then the number. A pass
    // sends all three as well.
    CommandOnline("CmdAddDeclare", {platform::room::Value(decl.m_bDeclare),
                                    platform::room::Value(static_cast<uint8_t>(decl.SUIT())),
                                    platform::room::Value(static_cast<int32_t>(decl.NUMBER()))});
}

void GC_Declaration::SendOnlineReset() {
    CommandOnline("CmdDeclareReset");
}
