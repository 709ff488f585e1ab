/*
 * Produces the deck, cuts it into hands and rest cards by index, stores them in the match record
 * and then plays the deal on the table. PhaseTask does this in order: widgets are reset, the deck
 * is chosen by the kind of match, the record is filled, and only then DealAnimation runs. During
 * the flight OnCardEndAnime counts the cards that have landed per screen position and uncovers the
 * user's slots. Seats and screen positions differ: AdjustGap converts a seat to a position, and
 * position 0 holds the user's own hand.
 */
#include "phases/GC_Dealing.h"

#include "framework/sound/SoundIDs.h"
#include "match/GameInfo.h"
#include "online/NetworkManager.h"
#include "phases/OL_GameController.h"
#include "phases/TutorialGuide.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "table/TableSound.h"
#include "table/UI_Dealing.h"
#include "table/UI_Explain.h"
#include "table/UI_InfoBase.h"
#include "table/UI_Input.h"
#include "table/UI_InputCard.h"
#include "table/UI_MyInfo.h"
#include "table/UI_OtherInfos.h"
#include "table/UI_RestCards.h"
#include "table/UIs.h"

namespace {

constexpr int kHand = NapoleonRule::MAX_HAND;
constexpr int kRestStart = NapoleonRule::PLAYER_NUM * NapoleonRule::MAX_HAND;

using E_MODE = VariableManager::E_TUTORIAL_MODE;

// In the other courses the rest cards are not put on the table, although the record holds them all
// the same.
bool TutorialShowsRest() {
    return TutorialGuide::IsCourse(E_MODE::SELECT_CARD) ||
           TutorialGuide::IsCourse(E_MODE::TEST_PLAY);
}

}  // namespace

std::vector<int32_t> GC_Dealing::GetDealtHand(Player::E_PLAYER ePlayer) const {
    // Seat 2, for example, gets the indices 20 to 29. The end is checked before cutting, so a deck
    // with fewer than 30 cards gives that seat an error line and an empty hand rather than a
    // partial one.
    const auto start = static_cast<std::size_t>(static_cast<int>(ePlayer) * kHand);
    if (start + kHand > m_ShuffledCards.size()) {
        platform::Log::Error(NameOf(ePlayer) + "は範囲外");
        return {};
    }
    return {m_ShuffledCards.begin() + static_cast<std::ptrdiff_t>(start),
            m_ShuffledCards.begin() + static_cast<std::ptrdiff_t>(start + kHand)};
}

std::vector<int32_t> GC_Dealing::GetDealtRest() const {
    std::vector<int32_t> rest;
    for (int i = 0; i < NapoleonRule::REST_CARD_NUM(); ++i) {
        const auto index = static_cast<std::size_t>(kRestStart + i);
        // A deck that is too short yields fewer rest cards here, without an error line.
        if (index < m_ShuffledCards.size()) {
            rest.push_back(m_ShuffledCards[index]);
        }
    }
    return rest;
}

void GC_Dealing::SetNames() {
    for (Player::E_PLAYER ePlayer : Player::GetAllPlayer()) {
        if (UI_InfoBase* info = m_UIs->GetInfo(m_GameInfo->AdjustGap(ePlayer))) {
            info->SetName(true, GetPlayerName(ePlayer));
        }
    }
}

std::vector<int32_t> GC_Dealing::GetTutorialDeck() {
    // Each row must hold exactly ten cards, because GetDealtHand cuts by seat and not by row. The
    // list has 5 x 10 + 3 = 53 entries and contains every card from 0 to 52 once, so moving a card
    // means swapping it with another.
    return {12, 11, 10, 9,  8,  7,  1,  0,  49, 52,  // DEALER (the user)
            6,  51, 50, 48, 47, 46, 45, 44, 43, 39,  // PLAYER1
            5,  42, 25, 24, 23, 22, 21, 20, 19, 18,  // PLAYER2
            4,  17, 16, 15, 14, 13, 38, 37, 36, 35,  // PLAYER3
            3,  34, 33, 32, 31, 30, 29, 28, 27, 26,  // PLAYER4
            2,  41, 40};                             // rest cards
}

void GC_Dealing::OnCardEndAnime(int32_t nPosition) {
    if (nPosition < 0 || nPosition >= static_cast<int32_t>(m_arDealtNum.size())) {
        platform::Log::Error(std::to_string(nPosition) + "は範囲外");
        return;
    }
    // The count goes up for all positions, but only position 0 goes on to change the hand on
    // screen.
    const int32_t count = ++m_arDealtNum[static_cast<std::size_t>(nPosition)];
    if (nPosition != 0) {
        return;
    }
    UI_Input& input = *m_UIs->m_UI_Input;
    for (int32_t i = 0; i < UI_Input::SLOT_NUMBER; ++i) {
        if (UI_InputCard* card = input.GetInputCard(i)) {
            // After the third card has landed the count is 3, so slots 0 to 2 are shown and the
            // rest stay hidden.
            card->node().SetActive(i < count);
        }
    }
    // The number of rows follows the cards shown so far, so the selection position has to be set
    // again after each card.
    m_UIs->m_UI_MyInfo->m_nCardLine = UI_Input::CalcRow(count);
    m_UIs->m_UI_MyInfo->ForceSelectPosition();
}

platform::Task GC_Dealing::WaitOnlineDeck() {
    while (IsOnline()) {
        const std::optional<std::vector<int32_t>> deck = OLGC()->ShuffledCards();
        // A deck of any other size is passed over and the room is asked again on the next frame,
        // since the hands are cut at fixed indices and need the complete deck.
        if (deck && static_cast<int>(deck->size()) == NapoleonRule::CARD_NUM()) {
            m_ShuffledCards = *deck;
            co_return;
        }
        co_await platform::NextFrame{};
    }
    // The room is gone: the match goes on against the computer players with a deck of its own.
    m_ShuffledCards = Trump::GetShuffledCards(NapoleonRule::USE_JOKER());
}

void GC_Dealing::SetupOnlineChat() {
    NetworkManager* manager = NetworkManager::instance();
    if (manager == nullptr) {
        return;
    }
    // Looked up when sending: the chat window may outlive the objects of the room.
    manager->OnClickChatSend = [](const std::string& text) {
        for (OL_Player* player : platform::Engine::Current()->FindComponents<OL_Player>()) {
            // The text goes out through the first player that is both this device's own and
            // accepted; if there is none, it is dropped.
            if (player->IsMine() && player->IsAccepted()) {
                player->SendChatMessage(text);
                return;
            }
        }
    };
    manager->ShowChatWindow();
}

platform::Task GC_Dealing::PhaseTask() {
    co_await SyncPlayersAndWaitOLGC(OL_SyncPhase::GC_Dealing, OL_SyncPhase::GC_Dealing);

    m_UIs->m_UI_Explain->node().SetActive(true);
    m_UIs->m_UI_OtherInfos->node().SetActive(true);
    m_UIs->m_UI_MyInfo->node().SetActive(true);
    m_UIs->m_UI_RestCards->Init();
    UI_Input& input = *m_UIs->m_UI_Input;
    input.node().SetActive(true);
    input.Init();
    // The slots start hidden and face down; OnCardEndAnime shows them one by one as the cards
    // arrive.
    input.SetCardsActive(false);
    input.SetCardsState(UI_Card::E_STATE::BACK);
    input.ForceSelectPosition();

    if (IsOnline()) {
        SetupOnlineChat();
    }
    SetNames();

    // The tutorial is tested first, so its messages meet the fixed hands and not a shuffled deck.
    if (IsTutorial()) {
        m_ShuffledCards = GetTutorialDeck();
    } else if (IsOnline()) {
        co_await WaitOnlineDeck();
    } else {
        m_ShuffledCards = Trump::GetShuffledCards(NapoleonRule::USE_JOKER());
    }

    // The record is filled before the animation, because DealAnimation turns over the hand it
    // reads from the player and not from m_ShuffledCards.
    for (Player::E_PLAYER ePlayer : Player::GetAllPlayer()) {
        if (Player* player = m_GameInfo->GetPlayer(ePlayer)) {
            player->m_DealtCards = GetDealtHand(ePlayer);
        }
    }
    m_GameInfo->m_RestCards = GetDealtRest();
    co_await DealAnimation();
}

platform::Task GC_Dealing::DealAnimation() {
    bool bSkipped = false;
    if (!IsTutorial()) {
        if (VariableManager::instance().gameSpeed == VariableManager::E_GAME_SPEED::Fast) {
            // At the Fast setting the flight is left out altogether, and the flag makes the rest
            // cards appear at once too.
            bSkipped = true;
        } else {
            UI_Input& input = *m_UIs->m_UI_Input;
            std::vector<platform::Vector2> mine;
            for (int32_t i = 0; i < NapoleonRule::MAX_HAND; ++i) {
                UI_InputCard* card = input.GetInputCard(i);
                // A missing slot still adds an entry, so that index i of the list keeps meaning
                // slot i.
                mine.push_back(card != nullptr ? card->GetScreenPosition() : platform::Vector2{});
            }
            std::vector<platform::Vector2> others;
            // Position 0 is left out because its targets are the single slots in the first list;
            // entry 0 here is therefore position 1.
            for (int32_t pos = 1; pos < UIs::INFO_NUM; ++pos) {
                UI_InfoBase* info = m_UIs->GetInfo(pos);
                others.push_back(info != nullptr ? info->GetScreenPosition() : platform::Vector2{});
            }
            UI_Dealing& dealing = *m_UIs->m_UI_Dealing;
            dealing.node().SetActive(true);
            dealing.SetEndPoses(mine, others);
            // Old listeners are removed first, since a second one would count every landed card
            // twice.
            dealing.m_OnCardEndAnimation.RemoveAllListeners();
            dealing.m_OnCardEndAnimation.AddListener([this](int32_t pos) { OnCardEndAnime(pos); });
            dealing.StartAnimation(m_GameInfo->AdjustGap(Player::E_PLAYER::DEALER));
            while (dealing.IsAnimation()) {
                // A tap asks the widget to skip, but the loop still waits until the widget itself
                // reports the end.
                if (platform::Input::TapReleased()) {
                    dealing.SkipAnimation();
                    bSkipped = true;
                }
                co_await platform::NextFrame{};
            }
            // The listener holds a pointer to this phase, so it is taken off the widget once the
            // flight is over.
            dealing.m_OnCardEndAnimation.RemoveAllListeners();
            dealing.node().SetActive(false);
        }
    }
    // Without a flight no card was counted, so the user's count is set to the full hand here.
    m_arDealtNum[0] = NapoleonRule::MAX_HAND;

    UI_RestCards& rest = *m_UIs->m_UI_RestCards;
    if (IsTutorial()) {
        if (TutorialShowsRest()) {
            rest.node().SetActive(true);
            rest.Put();
        }
    } else {
        rest.node().SetActive(true);
        if (bSkipped) {
            rest.Put();
        } else {
            rest.StartPutAnimation();
            while (rest.IsAnimation()) {
                co_await platform::NextFrame{};
            }
        }
    }

    // Set directly because OnCardEndAnime, which otherwise works out the rows, does not run when
    // the flight is left out.
    m_UIs->m_UI_MyInfo->m_nCardLine = 2;
    m_UIs->m_UI_MyInfo->ForceSelectPosition();
    UI_Input& input = *m_UIs->m_UI_Input;
    const std::vector<int32_t> hand = m_GameInfo->GetMyPlayer()->GetCurrentHand();
    // The cards get their values while face down, so that the turning below reveals them.
    input.SetCardsState(UI_Card::E_STATE::BACK);
    input.SetCards(hand);

    co_await platform::WaitForSeconds{0.5f * m_fGameSpeedRate};
    // At rate 1 the cards start turning 0.05 seconds apart, so ten cards take half a second to
    // start after the half second pause above.
    for (std::size_t i = 0; i < hand.size(); ++i) {
        PlayTableSE(SoundIDs::E_SE2D::CARD_TURN_OVER);
        if (UI_InputCard* card = input.GetInputCard(static_cast<int32_t>(i))) {
            card->SetState(UI_Card::E_STATE::TURNING);
        }
        co_await platform::WaitForSeconds{0.05f * m_fGameSpeedRate};
    }
    const auto handSize = static_cast<int32_t>(hand.size());
    // Starting the last card is not the end of its turn, so the phase waits until all cards of the
    // hand show their front. A missing slot counts as finished, otherwise the wait would not end.
    co_await platform::WaitUntil{[&input, handSize] {
        for (int32_t i = 0; i < handSize; ++i) {
            const UI_InputCard* card = input.GetInputCard(i);
            if (card != nullptr && !card->IsFront()) {
                return false;
            }
        }
        return true;
    }};
    input.SetCardsState(UI_Card::E_STATE::FRONT);

    co_await SyncPlayersAndWaitOLGC(OL_SyncPhase::GC_Dealing_END, OL_SyncPhase::GC_Dealing_END);
    GoNext();
}
