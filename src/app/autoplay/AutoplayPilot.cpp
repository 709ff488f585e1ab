/*
 * Turns the decisions of the seat's own strategies into single taps on the table's widgets. Step
 * finds the table, clears a tutorial box that is up, then hands over to the handler of the phase
 * now running. The handlers that bid, pick, discard and play share one pattern: refuse unless the
 * user is due and the widget has a listener, take the decision once and keep it in a member, then
 * make the next tap towards it. The kept decisions and table pointers belong to one table scene,
 * so Reset has to run before the next scene is looked at.
 */
#include "app/autoplay/AutoplayPilot.h"

#include <algorithm>
#include <string>

#include "match/GameInfo.h"
#include "phases/GC_Declaration.h"
#include "phases/GC_SelectAdjutantCard.h"
#include "phases/GC_SelectNapoleonHand.h"
#include "phases/GC_Trick.h"
#include "phases/GameInfoHolder.h"
#include "platform/core/Log.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/ui/Button.h"
#include "table/UI_Declare.h"
#include "table/UI_Input.h"
#include "table/UI_InputCard.h"
#include "table/UI_OK_Button.h"
#include "table/UI_SelectAdjutantCard.h"
#include "table/UI_TutorialMessage.h"
#include "table/UIs.h"

namespace {

using E_SUIT = Trump::E_SUIT;

// Taps on one picker in one turn beyond which the pilot stops steering and settles for what the
// picker shows (a decision the picker cannot reach).
constexpr int kMaxPickerTaps = 40;

bool Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

int IndexOf(const std::vector<int32_t>& list, int32_t id) {
    const auto it = std::find(list.begin(), list.end(), id);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The node name ends in the numeric value of the suit, so the enum's values and the names in the
// scene must stay in step: a suit of value 2 gives "Toggle2".
std::string ToggleName(E_SUIT eSuit) {
    return "Toggle" + std::to_string(static_cast<int32_t>(eSuit));
}

}  // namespace

// Null means that no phase is registered yet, or that the newest one is inactive or of another
// type. Step relies on this to try the phase types in turn.
template <class T>
T* AutoplayPilot::ActivePhase(const Table& table) const {
    // The newest phase is the one running: GoNext registers each successor in the record.
    const std::vector<GameController*>& phases = table.gameInfo->GetGCs();
    if (phases.empty() || !phases.back()->node().activeInHierarchy()) {
        return nullptr;
    }
    return dynamic_cast<T*>(phases.back());
}

// The turn marks go back to -1 so that the first turn of the next table differs from them and is
// decided anew; m_Declare can therefore keep its old value. The tap total and the m_OnRedeal
// callback outlive the table.
void AutoplayPilot::Reset() {
    m_Table = Table{};
    m_nDeclareTurn = -1;
    m_nDeclareTaps = 0;
    m_nAdjutantCard.reset();
    m_nAdjutantTaps = 0;
    m_Discards.reset();
    m_nTrickTurn = -1;
    m_nCard = -1;
    m_bRedealConfirmed = false;
    m_bRedealReported = false;
}

// The search is repeated until both components exist, then skipped because the pointers are kept.
// The user's player is checked on each call, since the holder may be found before the player is
// set; until then the result is false although the table is already filled in.
bool AutoplayPilot::FindTable(Table& table) {
    if (m_Table.uis == nullptr || m_Table.gameInfo == nullptr) {
        std::vector<UIs*> uis = m_driver.engine().FindComponents<UIs>();
        std::vector<GameInfoHolder*> holders = m_driver.engine().FindComponents<GameInfoHolder>();
        if (uis.empty() || holders.empty()) {
            return false;
        }
        m_Table.uis = uis.front();
        m_Table.gameInfo = &holders.front()->Get();
    }
    table = m_Table;
    return table.gameInfo->GetMyPlayer() != nullptr;
}

// A null node counts as a tap that did not happen, so the result of a lookup can be passed in
// unchecked. Only taps the driver accepted add to the total.
bool AutoplayPilot::Tap(const platform::Node* node) {
    if (node == nullptr || !m_driver.Tap(*node)) {
        return false;
    }
    ++m_nTaps;
    return true;
}

bool AutoplayPilot::TapPath(const platform::Node& from, const char* path) {
    return Tap(from.Find(path));
}

bool AutoplayPilot::Step() {
    Table table;
    if (!FindTable(table)) {
        return false;
    }
    // An open message is answered before the phases are looked at. If it has no button, or the tap
    // is refused, the phases still get their turn.
    if (DismissTutorialMessage(table)) {
        return true;
    }
    if (GC_Declaration* phase = ActivePhase<GC_Declaration>(table)) {
        // ConfirmRedeal goes first because it also clears its own flag once the phase is out of
        // the reset states; its false then lets Declare have a look.
        return ConfirmRedeal(table, *phase) || Declare(table, *phase);
    }
    if (GC_SelectAdjutantCard* phase = ActivePhase<GC_SelectAdjutantCard>(table)) {
        return ChooseAdjutantCard(table, *phase);
    }
    if (GC_SelectNapoleonHand* phase = ActivePhase<GC_SelectNapoleonHand>(table)) {
        return Discard(table, *phase);
    }
    if (GC_Trick* phase = ActivePhase<GC_Trick>(table)) {
        return PlayCard(table, *phase);
    }
    return false;
}

bool AutoplayPilot::DismissTutorialMessage(const Table& table) {
    UI_TutorialMessage* message = table.uis->m_UI_TutorialMessage;
    if (message == nullptr || !message->node().activeInHierarchy()) {
        return false;
    }
    platform::Button* box = message->GetBoxButton();
    return box != nullptr && Tap(&box->node());
}

bool AutoplayPilot::ConfirmRedeal(const Table& table, GC_Declaration& phase) {
    using E_PHASE = GC_Declaration::E_PHASE;
    if (phase.PHASE() != E_PHASE::eReset && phase.PHASE() != E_PHASE::eReset_Wait) {
        // Only the answer is forgotten here. m_bRedealReported stays set until Reset, which keeps
        // the report to one per table.
        m_bRedealConfirmed = false;
        return false;
    }
    // Reported before the box: online the first OK in the room deals again, and a slower
    // device may be reloaded before it has shown its box at all.
    if (!m_bRedealReported) {
        m_bRedealReported = true;
        if (m_OnRedeal) {
            m_OnRedeal(*table.gameInfo);
        }
    }
    UI_OK_Button* box = table.uis->m_UI_OK_Button;
    // Online the box stays up until the room deals again; one Yes is the user's answer.
    if (phase.PHASE() != E_PHASE::eReset_Wait || m_bRedealConfirmed || box == nullptr ||
        !box->node().activeInHierarchy() || box->GetYesButton() == nullptr) {
        return false;
    }
    // A refused tap leaves the flag false, so the next look tries again.
    m_bRedealConfirmed = Tap(&box->GetYesButton()->node());
    return m_bRedealConfirmed;
}

// Steers the picker to the bid kept in m_Declare, suit before number because the least number
// depends on the suit. Each look counts towards the limit, even one whose tap is refused: looks 1
// to 40 steer, and from the 41st on the pilot passes, or declares what is shown when the picker
// demands a bid.
bool AutoplayPilot::Declare(const Table& table, GC_Declaration& phase) {
    UI_Declare* picker = table.uis->m_UI_Declare;
    GameInfo& gameInfo = *table.gameInfo;
    if (phase.PHASE() != GC_Declaration::E_PHASE::eWaiting || phase.m_bMyPlayerWaitEnd ||
        !gameInfo.IsMyPlayer(phase.m_eOperator) || picker == nullptr ||
        !picker->node().activeInHierarchy() || picker->m_ClickDeclareEvents.ListenerCount() == 0) {
        return false;
    }
    const int turn = gameInfo.GetDeclareLogNumber();
    // The length of the declaration log identifies the turn. While it stays the same, the bid is
    // kept, so the goal does not move between taps.
    if (turn != m_nDeclareTurn) {
        m_nDeclareTurn = turn;
        m_nDeclareTaps = 0;
        m_Declare = gameInfo.GetMyPlayer()->AI_Declare();
    }
    const platform::Node& root = picker->node();
    const bool bSettle = ++m_nDeclareTaps > kMaxPickerTaps;
    // A bid the picker does not offer (not above the standing one) counts as a pass.
    const int least = m_Declare.m_bDeclare ? picker->GetLeastNumber(m_Declare.SUIT()) : -1;
    // With a least number of 14, a planned 13 is not offered but a planned 14 is. A planned pass
    // has -1 as its least number and so fails the first test.
    const bool bOffered = least > 0 && m_Declare.NUMBER() >= least;
    const bool bCanPass = !picker->mustDeclare && !bOffered;
    if (bCanPass || (bSettle && !picker->mustDeclare)) {
        return TapPath(root, "SafeArea/Panel/Buttons/PassButton");
    }
    if (!bSettle) {
        // Without an offered bid this point is reached only when the picker demands one. The
        // targets are then the picker's own suit and number, so nothing is steered and the bid on
        // show is declared.
        const E_SUIT eSuit = bOffered ? m_Declare.SUIT() : picker->GetSelectedSuit();
        if (picker->GetSelectedSuit() != eSuit) {
            return TapPath(root, ("SafeArea/Panel/Suits/" + ToggleName(eSuit)).c_str());
        }
        const int target = bOffered ? m_Declare.NUMBER() : picker->NUMBER();
        if (picker->NUMBER() > 0 && picker->NUMBER() < target) {
            return TapPath(root, "SafeArea/Panel/Number/IncButton");
        }
        if (picker->NUMBER() > target && picker->NUMBER() > picker->GetLeastNumber(eSuit)) {
            return TapPath(root, "SafeArea/Panel/Number/DecButton");
        }
    }
    if (picker->NUMBER() <= 0) {
        // The chosen suit cannot beat the standing declaration: try the strongest suit.
        return TapPath(root, ("SafeArea/Panel/Suits/" + ToggleName(E_SUIT::SPADE)).c_str());
    }
    return TapPath(root, "SafeArea/Panel/Buttons/DeclareButton");
}

// The card is chosen once per table, as only Reset clears m_nAdjutantCard. Cards with a shortcut
// button are tested first; the others are reached by matching the suit and then the number.
bool AutoplayPilot::ChooseAdjutantCard(const Table& table, GC_SelectAdjutantCard& /*phase*/) {
    UI_SelectAdjutantCard* picker = table.uis->m_UI_SelectAdjutantCard;
    GameInfo& gameInfo = *table.gameInfo;
    if (picker == nullptr || !picker->node().activeInHierarchy() ||
        picker->m_ClickDecideEvents.ListenerCount() == 0 ||
        !gameInfo.IsMyPlayer(gameInfo.m_eNapoleonPlayer)) {
        return false;
    }
    if (!m_nAdjutantCard) {
        m_nAdjutantCard = gameInfo.GetMyPlayer()->AI_SelectAdjutant();
        m_nAdjutantTaps = 0;
    }
    const platform::Node& root = picker->node();
    const int32_t target = *m_nAdjutantCard;
    const int32_t current = picker->GetSelectedCardID();
    // The count rises only while the card shown differs from the wanted one. At the 41st such look
    // the card shown is accepted.
    if (current == target || ++m_nAdjutantTaps > kMaxPickerTaps) {
        return TapPath(root, "SafeArea/Panel/DecideButton");
    }
    if (NapoleonRule::IsAlmighty(target)) {
        return TapPath(root, "SafeArea/Panel/Shortcuts/ShortcutButton0/Almighty");
    }
    if (Trump::IsJoker(target)) {
        return TapPath(root, "SafeArea/Panel/Shortcuts/ShortcutButton1");
    }
    if (NapoleonRule::IsFrontJack(target)) {
        return TapPath(root, "SafeArea/Panel/Shortcuts/ShortcutButton0/FrontJack");
    }
    if (NapoleonRule::IsBackJack(target)) {
        return TapPath(root, "SafeArea/Panel/Shortcuts/ShortcutButton0/BackJack");
    }
    // The target is not the Joker at this point, so a number step is tapped to leave it before
    // suits and numbers are compared.
    if (Trump::IsJoker(current)) {
        return TapPath(root, "SafeArea/Panel/Panel/Number/IncButton");
    }
    const E_SUIT eSuit = Trump::GetSuit(target);
    if (Trump::GetSuit(current) != eSuit) {
        return TapPath(root, ("SafeArea/Panel/Panel/Suits/" + ToggleName(eSuit)).c_str());
    }
    // Numbers go round A, 2, ..., K, A: take the shorter way.
    const int up = (Trump::GetNumber(target) - Trump::GetNumber(current) + 13) % 13;
    // From 12 to 2 the way up is (2 - 12 + 13) % 13 = 3, so the pilot goes up; from 2 to 12 it is
    // 10, so it goes down, which is 3 steps. Adding 13 keeps the left side of % from being
    // negative. A way of 6 still goes up, while 7 goes down as 6.
    return TapPath(root, up <= 6 ? "SafeArea/Panel/Panel/Number/IncButton"
                                 : "SafeArea/Panel/Panel/Number/DecButton");
}

// Brings the phase's selection in line with the wanted cards, one tap per look: wrong cards come
// off, missing ones go on, and then Yes is tapped in the box. The wanted cards are chosen once per
// table.
bool AutoplayPilot::Discard(const Table& table, GC_SelectNapoleonHand& phase) {
    GameInfo& gameInfo = *table.gameInfo;
    UI_Input* input = table.uis->m_UI_Input;
    if (!phase.m_bWaiting || !gameInfo.IsMyPlayer(gameInfo.m_eNapoleonPlayer) || input == nullptr ||
        input->m_ClickCardEvent.ListenerCount() == 0) {
        return false;
    }
    if (!m_Discards) {
        m_Discards = gameInfo.GetMyPlayer()->AI_SelectHand();
    }
    const std::vector<int32_t>& wanted = *m_Discards;
    // This is the phase's live list, which may change during the frames a tap runs. Both loops
    // return right after their tap, so they do not walk on over a changed list.
    const std::vector<int32_t>& selected = phase.m_SelectedDiscardCards;
    const auto nRest = static_cast<std::size_t>(NapoleonRule::REST_CARD_NUM());
    for (const int32_t id : selected) {
        if (!Contains(wanted, id)) {
            // The widgets are addressed by position in m_SelectHand, so the card's id is turned
            // into an index first.
            return Tap(&input->GetInputCard(IndexOf(phase.m_SelectHand, id))->node());
        }
    }
    if (selected.size() < nRest) {
        for (const int32_t id : wanted) {
            const int index = IndexOf(phase.m_SelectHand, id);
            if (!Contains(selected, id) && index >= 0) {
                return Tap(&input->GetInputCard(index)->node());
            }
        }
        // Reached when too few cards are selected and each wanted card is either selected already
        // or not in the hand. Nothing is tapped, so a later look ends here again unless the hand
        // or the selection has changed.
        platform::Log::Error("捨て札の選択が手札にない");
        return false;
    }
    UI_OK_Button* box = table.uis->m_UI_OK_Button;
    // False here means waiting: the selection is full, and a later look taps Yes once the box is
    // up.
    if (box == nullptr || !box->node().activeInHierarchy() || box->GetYesButton() == nullptr) {
        return false;
    }
    return Tap(&box->GetYesButton()->node());
}

// The card is chosen once per trick and kept, so that the two taps, made in separate looks, are
// meant for the same card.
bool AutoplayPilot::PlayCard(const Table& table, GC_Trick& phase) {
    GameInfo& gameInfo = *table.gameInfo;
    UI_Input* input = table.uis->m_UI_Input;
    if (!phase.m_bEnableClick || phase.m_bMyPlayerWaitEnd ||
        !gameInfo.IsMyPlayer(phase.m_eOperator) || input == nullptr ||
        input->m_ClickCardEvent.ListenerCount() == 0) {
        return false;
    }
    Player& mine = *gameInfo.GetMyPlayer();
    const int turn = gameInfo.GetWhatTrick();
    if (turn != m_nTrickTurn) {
        m_nTrickTurn = turn;
        m_nCard = mine.AI_UseCard();
    }
    // The position is looked up on each call because it can shift while the id does not. An index
    // of -1 means the kept card is not in the hand, and then nothing is tapped.
    const int index = IndexOf(mine.GetCurrentHand(), m_nCard);
    UI_InputCard* card = index >= 0 ? input->GetInputCard(index) : nullptr;
    if (card == nullptr) {
        platform::Log::Error(std::to_string(m_nCard) + "は不正");
        return false;
    }
    // The first tap selects the card, the second plays it.
    return Tap(&card->node());
}
