/*
 * Gives the Napoleon the rest cards, collects the same number of discards, settles the roles and
 * plays the drop animation. The phase task handles the dealing and finds out who chooses: the
 * user, the computer, a remote device or an automatic course. Each choice ends in
 * DecideDiscardCards, which only stores the cards and clears the waiting flag. Update notices the
 * cleared flag and, once, assigns the roles and starts the closing task. Positions in m_SelectHand
 * match the card widgets of the input area, so clicks, hints and animations all use that order.
 */
#include "phases/GC_SelectNapoleonHand.h"

#include <algorithm>

#include "framework/sound/SoundIDs.h"
#include "framework/text/ConstColor.h"
#include "match/GameInfo.h"
#include "phases/HintChoices.h"
#include "phases/OL_GC_SelectNapoleonHand.h"
#include "phases/OL_GameController.h"
#include "platform/core/Log.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/Selectable.h"
#include "table/TableSound.h"
#include "table/UI_DropCards.h"
#include "table/UI_InfoBase.h"
#include "table/UI_Input.h"
#include "table/UI_InputCard.h"
#include "table/UI_MyInfo.h"
#include "table/UI_OK_Button.h"
#include "table/UI_RestCards.h"
#include "table/UIs.h"

namespace {

using E_MODE = VariableManager::E_TUTORIAL_MODE;
using E_SE = SoundIDs::E_SE2D;

platform::Color White() {
    return ConstColor::Get(ConstColor::E_COLOR::WHITE);
}

}  // namespace

// True for the courses that do not teach discarding; they run through this phase without animation
// or input.
bool GC_SelectNapoleonHand::IsAutomaticCourse() {
    return IsTutorial() && !TutorialGuide::IsCourse(E_MODE::SELECT_CARD) &&
           !TutorialGuide::IsCourse(E_MODE::TEST_PLAY);
}

Player* GC_SelectNapoleonHand::Napoleon() const {
    return m_GameInfo->GetPlayer(m_GameInfo->m_eNapoleonPlayer);
}

bool GC_SelectNapoleonHand::IsHumanNapoleon() const {
    return m_GameInfo->IsMyPlayer(m_GameInfo->m_eNapoleonPlayer);
}

// The sync object is looked up again each frame because it may not exist yet when the wait begins.
platform::Task GC_SelectNapoleonHand::WaitOnlineDiscards() {
    // Left empty when the room goes away first: the computer then discards for the Napoleon.
    while (IsOnline()) {
        const OL_GC_SelectNapoleonHand* sync = OLGC()->m_OL_GC_SelectNapoleonHand;
        if (sync != nullptr && sync->IsSetSelectedDiscardCards()) {
            m_SelectedDiscardCards = sync->GetDiscardCards();
            co_return;
        }
        co_await platform::NextFrame{};
    }
}

void GC_SelectNapoleonHand::SetOnlineTimeRate(float fRate) {
    if (UI_InfoBase* info = m_UIs->GetInfo(m_GameInfo->AdjustGap(m_GameInfo->m_eNapoleonPlayer))) {
        info->SetTimeRate(fRate);
    }
}

void GC_SelectNapoleonHand::StartOnlineThinkingTime() {
    m_fThinkingTime =
        OnlineThinkingTime(Defines::Online::THINKING_TIME_SELECT_NAPOLEON_HAND, IsHumanNapoleon());
    m_fRestTT = m_fThinkingTime;
    m_bUpdateThinkingTime = true;
    m_bUpdateThinkingTimeEnd = false;
    SetOnlineTimeRate(1.0f);
}

void GC_SelectNapoleonHand::UpdateOnlineThinkingTime() {
    m_fRestTT -= platform::Time::deltaTime();
    if (m_fRestTT > 0.0f) {
        SetOnlineTimeRate(m_fRestTT / m_fThinkingTime);
        return;
    }
    // Stops further calls from Update, whichever player is the Napoleon.
    m_bUpdateThinkingTimeEnd = true;
    SetOnlineTimeRate(0.0f);
    // Only the user's own device forces a choice, and only while one is still open.
    if (!IsHumanNapoleon() || !m_bWaiting) {
        return;
    }
    gcPrint("time over");
    PlayTableSE(SoundIDs::E_SE2D::FORCE);
    if (Player* napoleon = Napoleon()) {
        // Replaces a half-made selection completely, so the count is right for the Yes handler,
        // which rejects any other number of cards.
        m_SelectedDiscardCards = napoleon->AI_SelectHand();
    }
    ClickYesButton_SelectNapoleonHand();
}

void GC_SelectNapoleonHand::SendOnlineDiscards(const std::vector<int32_t>& cards) {
    CommandOnline("CmdSetSelectedDiscardCards", {platform::room::Value(cards)});
}

platform::Task GC_SelectNapoleonHand::PhaseTask() {
    m_bSelectCardTutorial = TutorialGuide::IsCourse(E_MODE::SELECT_CARD);
    if (IsOnline()) {
        SaveOnlinePhase(Defines::Online::E_ONLINE_PHASE::GAME_SELECT_NAPOLEON_HAND);
    }
    if (m_bSelectCardTutorial) {
        ListenTutorialMessageEnd([this] { OnEndTutorialMessage(); });
    }
    co_await SyncPlayersAndWaitOLGC(OL_SyncPhase::GC_SelectNapoleonHand,
                                    OL_SyncPhase::GC_SelectNapoleonHand);
    Player* napoleon = Napoleon();
    if (napoleon == nullptr) {
        platform::Log::Error(NameOf(m_GameInfo->m_eNapoleonPlayer) + "は無効");
        co_return;
    }
    // Stored before the next call, which builds the hand to choose from with these cards in it.
    napoleon->m_DealtAdditionalCards = m_GameInfo->m_RestCards;
    m_SelectHand = napoleon->GetCardsInSelectNapoleonHand();

    const bool bAutomatic = IsAutomaticCourse();
    if (!bAutomatic) {
        co_await RestCardsAnimation();
    }
    // The players wait here until the rest cards have been taken up, so the countdown below does
    // not run during the animation.
    while (!SyncStep(OL_SyncPhase::GC_SNH_GetRestCards, OL_SyncPhase::SNH_GetRestCards)) {
        co_await platform::NextFrame{};
    }
    if (IsOnline()) {
        StartOnlineThinkingTime();
    }

    if (bAutomatic) {
        // Throwing away exactly the cards just received leaves the dealt hand as it was.
        m_SelectedDiscardCards = *napoleon->m_DealtAdditionalCards;
        DecideDiscardCards();
        co_return;
    }
    if (!IsHumanNapoleon()) {
        m_SelectedDiscardCards.clear();
        if (IsOnline()) {
            co_await WaitOnlineDiscards();
        }
        // Empty in two cases: offline, where nothing was awaited, and online when the room closed
        // before the answer came.
        if (m_SelectedDiscardCards.empty()) {
            m_SelectedDiscardCards = napoleon->AI_SelectHand();
        }
        DecideDiscardCards();
        co_return;
    }
    PrepareHumanSelection();
}

// For the user the cards fly to their places in the hand and are then turned over one by one. For
// another Napoleon they fly to that seat's info panel and stay hidden.
platform::Task GC_SelectNapoleonHand::RestCardsAnimation() {
    UI_RestCards& rest = *m_UIs->m_UI_RestCards;
    UI_Input& input = *m_UIs->m_UI_Input;
    const int nRest = NapoleonRule::REST_CARD_NUM();
    const int nFirst = NapoleonRule::MAX_HAND;
    if (IsHumanNapoleon()) {
        co_await platform::WaitForSeconds{0.5f * m_fGameSpeedRate};
        // Filled before the positions are read, because the widgets for the new cards get their
        // places from the full hand.
        input.SetCards(m_SelectHand);
        std::vector<platform::Vector2> positions;
        for (int i = 0; i < nRest; ++i) {
            // The new cards come after the MAX_HAND dealt ones, so rest card i sits at index
            // MAX_HAND + i. They are hidden until the flying card arrives.
            if (UI_InputCard* card = input.GetInputCard(nFirst + i)) {
                positions.push_back(card->GetScreenPosition());
                card->node().SetActive(false);
            }
        }
        // Called with the number x of a rest card; it shows that card face down in its place.
        rest.StartGetAnimation(positions, true, [this, nFirst](int32_t x) {
            UI_Input& hand = *m_UIs->m_UI_Input;
            if (UI_InputCard* card = hand.GetInputCard(nFirst + x)) {
                card->node().SetActive(true);
                card->SetState(UI_Card::E_STATE::BACK);
            }
            // The hand now holds x + MAX_HAND + 1 cards, so the info panel moves when a new card
            // opens another row.
            m_UIs->m_UI_MyInfo->m_nCardLine = UI_Input::CalcRow(x + nFirst + 1);
            m_UIs->m_UI_MyInfo->ForceSelectPosition();
        });
    } else if (UI_InfoBase* info =
                   m_UIs->GetInfo(m_GameInfo->AdjustGap(m_GameInfo->m_eNapoleonPlayer))) {
        rest.StartGetAnimation(info->GetScreenPosition());
    }
    while (rest.IsAnimation()) {
        co_await platform::NextFrame{};
    }
    rest.node().SetActive(false);
    if (IsHumanNapoleon()) {
        for (int i = 0; i < nRest; ++i) {
            PlayTableSE(E_SE::CARD_TURN_OVER);
            if (UI_InputCard* card = input.GetInputCard(nFirst + i)) {
                card->SetState(UI_Card::E_STATE::TURNING);
            }
            // The short pause staggers the turning; the wait after the loop lasts until the final
            // card is face up.
            co_await platform::WaitForSeconds{0.05f * m_fGameSpeedRate};
        }
        co_await platform::WaitUntil{[&input] { return input.IsFrontAllCards(); }};
    } else {
        co_await platform::WaitForSeconds{0.2f * m_fGameSpeedRate};
    }
}

void GC_SelectNapoleonHand::PrepareHumanSelection() {
    UI_OK_Button& box = *m_UIs->m_UI_OK_Button;
    box.SetButton(true, true);
    box.SetHighPosition();
    box.SetMessage("選択した\n" + std::to_string(NapoleonRule::REST_CARD_NUM()) +
                   "枚を捨てますか？");
    // Old listeners are dropped before the new ones are added, so that one press leads to one
    // call.
    box.GetClickYesEvent().RemoveAllListeners();
    box.GetClickYesEvent().AddListener([this] { ClickYesButton_SelectNapoleonHand(); });
    box.GetClickNoEvent().RemoveAllListeners();
    box.GetClickNoEvent().AddListener([this] { ClickNoButton_SelectNapoleonHand(); });
    // Hidden at first; ClickCardEvent shows the box when the right number of cards is selected.
    box.node().SetActive(false);
    UI_Input& input = *m_UIs->m_UI_Input;
    input.m_ClickCardEvent.RemoveAllListeners();
    input.m_ClickCardEvent.AddListener(
        [this](int32_t nIndexInRow, int32_t nRow) { ClickCardEvent(nIndexInRow, nRow); });
    // Until this is set, clicks on cards are ignored, which covers the whole dealing animation.
    m_bHumanSelecting = true;
    m_Hint.Open(*m_UIs, [this] { ShowHint(); });
    if (m_bSelectCardTutorial) {
        ShowTutorialInMyTurn(TutorialGuide::E_EXPLAIN::SELECT_CARD);
    } else if (TutorialGuide::IsCourse(E_MODE::TEST_PLAY)) {
        ShowTutorialInMyTurn(TutorialGuide::E_EXPLAIN::TEST_PLAY_SELECT_CARD);
    }
}

// Toggles one card. Clicking a selected card releases it, and clicking another selects it while
// there is room. With the selection full, a further card is ignored without a sound.
void GC_SelectNapoleonHand::ClickCardEvent(int32_t nIndexInRow, int32_t nRow) {
    gcPrint("(" + std::to_string(nIndexInRow) + "," + std::to_string(nRow) + ")のカードをクリック");
    if (!m_bWaiting || !m_bHumanSelecting) {
        return;
    }
    const int32_t index = UI_Input::GetIndex(nIndexInRow, nRow);
    // The row and column come from the widget, so the index is checked before it is used on the
    // hand.
    if (index < 0 || index >= static_cast<int32_t>(m_SelectHand.size())) {
        platform::Log::Error(std::to_string(index) + "は範囲外");
        return;
    }
    const int32_t nCardID = m_SelectHand[static_cast<std::size_t>(index)];
    UI_InputCard* card = m_UIs->m_UI_Input->GetInputCard(index);
    const auto found =
        std::find(m_SelectedDiscardCards.begin(), m_SelectedDiscardCards.end(), nCardID);
    const auto nRest = static_cast<std::size_t>(NapoleonRule::REST_CARD_NUM());
    if (found != m_SelectedDiscardCards.end()) {
        PlayTableSE(E_SE::CANCEL);
        m_SelectedDiscardCards.erase(found);
        if (card != nullptr) {
            card->SetColor(White(), true);
        }
    } else if (m_SelectedDiscardCards.size() < nRest) {
        PlayTableSE(E_SE::SELECT);
        m_SelectedDiscardCards.push_back(nCardID);
        if (card != nullptr) {
            card->SetColor(ConstColor::Get(ConstColor::E_COLOR::SELECTED_BUTTON_COLOR), true);
        }
    }
    // Evaluated after each click, so releasing a card from a full selection hides the box again.
    m_UIs->m_UI_OK_Button->node().SetActive(m_SelectedDiscardCards.size() == nRest);
}

// Gives up the whole selection, not just the last card, and the phase keeps waiting.
void GC_SelectNapoleonHand::ClickNoButton_SelectNapoleonHand() {
    m_SelectedDiscardCards.clear();
    m_UIs->m_UI_Input->SetCardsColor(White());
    m_UIs->m_UI_OK_Button->node().SetActive(false);
}

void GC_SelectNapoleonHand::ClickYesButton_SelectNapoleonHand() {
    // Refuses a late press after the decision and any selection of the wrong size, so neither is
    // sent or stored.
    if (!m_bWaiting ||
        m_SelectedDiscardCards.size() != static_cast<std::size_t>(NapoleonRule::REST_CARD_NUM())) {
        return;
    }
    if (IsOnline()) {
        SendOnlineDiscards(m_SelectedDiscardCards);
    }
    DecideDiscardCards();
}

// Common end of the four ways to choose. It starts no animation itself; clearing m_bWaiting hands
// control to Update.
void GC_SelectNapoleonHand::DecideDiscardCards() {
    if (IsOnline()) {
        SetOnlineTimeRate(0.0f);
    }
    if (Player* napoleon = Napoleon()) {
        napoleon->m_DiscardCards = m_SelectedDiscardCards;
    }
    // The hint marks are removed only if the hint was opened, which happens only when the user
    // selects.
    if (m_Hint.IsOpen()) {
        m_Hint.Close();
        m_UIs->m_UI_Input->ClearHint();
    }
    m_bUpdateThinkingTime = false;
    m_bWaiting = false;
}

// Finds out who holds the named card and gives each seat its role. It relies on the discards being
// stored already, because it searches the current hands.
void GC_SelectNapoleonHand::DecideAdjutant() {
    const Player::E_PLAYER eNapoleon = m_GameInfo->m_eNapoleonPlayer;
    Player::E_PLAYER eAdjutant =
        m_GameInfo->GetPlayerHasCardInCurrentHand(m_GameInfo->m_nAdjutantCardID);
    // NUM means that no hand holds the card, so it lies among the discards and the Napoleon plays
    // alone. The same double role results when the Napoleon kept the card.
    if (eAdjutant == Player::E_PLAYER::NUM) {
        gcPrint("ナポレオンが捨てたカードに副官指定カードがあった");
        eAdjutant = eNapoleon;
    }
    m_GameInfo->m_eAdjutantPlayer = eAdjutant;
    // The holder stays secret at this point, even though the roles are already set.
    m_GameInfo->m_bPublicAdjutant = false;
    for (Player::E_PLAYER ePlayer : Player::GetAllPlayer()) {
        Player* player = m_GameInfo->GetPlayer(ePlayer);
        if (player == nullptr) {
            continue;
        }
        // The Napoleon is tested first; when both seats are the same, the adjutant branch would
        // otherwise overwrite the double role.
        if (ePlayer == eNapoleon) {
            player->m_eRole = eAdjutant == eNapoleon ? NapoleonRule::E_ROLE::NAPOLEON_AND_ADJUTANT
                                                     : NapoleonRule::E_ROLE::NAPOLEON;
        } else if (ePlayer == eAdjutant) {
            player->m_eRole = NapoleonRule::E_ROLE::ADJUTANT;
        } else {
            player->m_eRole = NapoleonRule::E_ROLE::ALLIED_FORCES;
        }
    }
}

void GC_SelectNapoleonHand::UpdateThinkingTime() {
    if (IsOnline() && m_bUpdateThinkingTime && !m_bUpdateThinkingTimeEnd) {
        UpdateOnlineThinkingTime();
    }
}

void GC_SelectNapoleonHand::Update() {
    // Runs before the waiting test, so a choice forced by the countdown is carried on in the same
    // frame.
    UpdateThinkingTime();
    if (m_bWaiting) {
        HandleKeys();
        return;
    }
    if (!m_bOnlyOne) {
        return;
    }
    // Lets the part below run a single time, although m_bWaiting stays false on later frames.
    m_bOnlyOne = false;
    if (IsHumanNapoleon()) {
        // The handlers are removed before the animation, so a click can no longer change the
        // selection it works from.
        m_UIs->m_UI_Input->m_ClickCardEvent.RemoveAllListeners();
        m_UIs->m_UI_OK_Button->GetClickYesEvent().RemoveAllListeners();
        m_UIs->m_UI_OK_Button->GetClickNoEvent().RemoveAllListeners();
        m_UIs->m_UI_OK_Button->node().SetActive(false);
    }
    m_bHumanSelecting = false;
    // The roles are fixed before the animation task starts, and therefore before the next phase
    // can begin.
    DecideAdjutant();
    StartTask(DropAnimation(IsAutomaticCourse()));
}

bool GC_SelectNapoleonHand::IdleThisFrame() const {
    // Idle only after Update has started the closing task; reporting it earlier would risk missing
    // that step.
    return !m_bWaiting && !m_bOnlyOne && !IsOnline();
}

void GC_SelectNapoleonHand::HandleKeys() {
    if (m_bHumanSelecting) {
        m_Hint.Poll();
    }
    // Enter confirms only while the box is visible, which means a full selection, and only if no
    // control has the focus to take the key itself.
    if (m_bHumanSelecting && m_UIs->m_UI_OK_Button->node().activeInHierarchy() &&
        platform::Input::KeyDown(platform::Key::Enter) &&
        platform::Selectable::Focused() == nullptr) {
        ClickYesButton_SelectNapoleonHand();
    }
}

// Plays the discarding, then rebuilds the input area from the remaining hand. The skipped form
// goes straight to the rebuilding.
platform::Task GC_SelectNapoleonHand::DropAnimation(bool bSkip) {
    UI_Input& input = *m_UIs->m_UI_Input;
    input.SetCardsColor(White());
    if (!bSkip) {
        UI_DropCards& drop = *m_UIs->m_UI_DropCards;
        if (IsHumanNapoleon()) {
            co_await platform::WaitForSeconds{0.5f * m_fGameSpeedRate};
            drop.node().SetActive(true);
            UI_DropCards::GetParam param;
            param.user = true;
            std::vector<int32_t>& indices = m_DropIndices;
            indices.clear();
            for (int32_t nCardID : m_SelectedDiscardCards) {
                const auto it = std::find(m_SelectHand.begin(), m_SelectHand.end(), nCardID);
                const auto index = static_cast<int32_t>(it - m_SelectHand.begin());
                UI_InputCard* card = input.GetInputCard(index);
                // A discard without a place or widget is left out of both lists, so entry i of the
                // indices and of the positions still belong to the same card.
                if (it == m_SelectHand.end() || card == nullptr) {
                    continue;
                }
                indices.push_back(index);
                param.scrPos.push_back(card->GetScreenPosition());
                card->SetState(UI_Card::E_STATE::TURNING);
                PlayTableSE(E_SE::CARD_TURN_OVER);
                co_await platform::WaitForSeconds{0.05f * m_fGameSpeedRate};
            }
            // Only the phase is captured: g++ 12 mishandles captured containers in awaited
            // temporaries.
            co_await platform::WaitUntil{[this] {
                // Waits until the turned cards show their backs; a missing widget counts as done,
                // so it cannot block the wait.
                return std::all_of(m_DropIndices.begin(), m_DropIndices.end(), [this](int32_t i) {
                    const UI_InputCard* card = m_UIs->m_UI_Input->GetInputCard(i);
                    return card == nullptr || card->IsBack();
                });
            }};
            // When flying card i sets off, the matching card in the hand disappears, so it is not
            // seen twice. The number i refers to m_DropIndices, not to the hand.
            param.onStart = [this](int32_t i) {
                if (i >= 0 && i < static_cast<int32_t>(m_DropIndices.size())) {
                    if (UI_InputCard* card = m_UIs->m_UI_Input->GetInputCard(
                            m_DropIndices[static_cast<std::size_t>(i)])) {
                        card->node().SetActive(false);
                    }
                }
            };
            drop.StartDropAnimation(std::move(param));
            while (drop.IsAnimation()) {
                co_await platform::NextFrame{};
            }
            drop.node().SetActive(false);
        } else if (UI_InfoBase* info =
                       m_UIs->GetInfo(m_GameInfo->AdjustGap(m_GameInfo->m_eNapoleonPlayer))) {
            drop.node().SetActive(true);
            drop.StartDropAnimation(info->GetScreenPosition());
            while (drop.IsAnimation()) {
                co_await platform::NextFrame{};
            }
            co_await platform::WaitForSeconds{0.5f * m_fGameSpeedRate};
            drop.node().SetActive(false);
        }
    }
    input.SetCardsState(UI_Card::E_STATE::FRONT);
    // Read after the discards were stored, so for the user as Napoleon the thrown cards are gone.
    // Other users get their own hand again.
    const std::vector<int32_t> hand = m_GameInfo->GetMyPlayer()->GetCurrentHand();
    input.SetCards(hand);
    m_UIs->m_UI_MyInfo->m_nCardLine = UI_Input::CalcRow(static_cast<int32_t>(hand.size()));
    m_UIs->m_UI_MyInfo->ForceSelectPosition();
    while (!SyncStep(OL_SyncPhase::GC_SelectNapoleonHand_END, OL_SyncPhase::END)) {
        co_await platform::NextFrame{};
    }
    // The course stays in this phase after its closing message, and OnEndTutorialMessage finishes
    // it.
    if (m_bSelectCardTutorial) {
        ShowTutorialInMyTurn(TutorialGuide::E_EXPLAIN::SELECT_CARD_END);
        co_return;
    }
    GoNext();
}

void GC_SelectNapoleonHand::ShowHint() {
    const Player* napoleon = Napoleon();
    if (napoleon == nullptr || !m_bWaiting || !m_bHumanSelecting) {
        return;
    }
    // Calculated on the first request and kept, so repeated presses mark the same cards.
    if (!m_DiscardHint) {
        m_DiscardHint = HintChoices::Discards(*napoleon, *m_GameInfo);
    }
    if (!m_DiscardHint) {
        return;
    }
    // The hint names card IDs while the input area marks positions, so each ID is looked up in
    // m_SelectHand; IDs not found there are dropped. The selection itself is not changed.
    std::vector<int32_t> indices;
    for (int32_t nCardID : *m_DiscardHint) {
        const auto it = std::find(m_SelectHand.begin(), m_SelectHand.end(), nCardID);
        if (it != m_SelectHand.end()) {
            indices.push_back(static_cast<int32_t>(it - m_SelectHand.begin()));
        }
    }
    m_UIs->m_UI_Input->ShowHint(indices);
}

void GC_SelectNapoleonHand::OnEndTutorialMessage() {
    // The second message is the closing one; after the first the user still has to choose.
    if (ExplainCount() == 2) {
        TutorialGuide::FinishCourse();
    }
}
