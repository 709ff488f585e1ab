/*
 * Plays one device's part of an online match as a coroutine: the deal, the bidding, the exchange
 * and ten tricks. Step keeps the table level with the room; between steps it either sends the
 * computer's answer for its own seat or waits until another seat's answer shows in the room's
 * data. Both kinds are applied to a GameInfo and five Players of its own, so they must be applied
 * in turn order for the strategies to see the right hands. The events are copied to m_Log. A scene
 * load starts each deal in Run, and a round without bids sends Run back to wait for the next load.
 */
#include "OnlineMatchSupport.h"

namespace olmatch {

OL_GameController& ScriptedTable::OLGC() const {
    return *m_pDevice->m_pOLGC;
}

OL_Player* ScriptedTable::Mine() const {
    return m_pDevice->Mine();
}

// NUM while the device has no player yet, so seats can be compared before one exists.
E_PLAYER ScriptedTable::MySeat() const {
    const OL_Player* mine = Mine();
    return mine != nullptr ? mine->m_ePlayer() : E_PLAYER::NUM;
}

// The condition is tested before the first wait, so one that already holds costs no frame. There
// is no time limit and Restarting is not looked at: a wait that a restart may cut short must say
// so in its own condition.
platform::Task ScriptedTable::Until(std::function<bool()> done) {
    while (!done()) {
        co_await platform::NextFrame{};
    }
}

// The device has counted a scene load that Run has not taken up, so the present deal is over. With
// 2 loads and 1 handled this stays true until Run raises m_nLoadsHandled to 2.
bool ScriptedTable::Restarting() const {
    return m_pDevice->m_nSceneLoads > m_nLoadsHandled;
}

// Reports eOwn again on every frame until the room has reached eSync. It also returns on a
// restart, without telling the two apart, so a caller that must stop then has to ask Restarting
// itself. While the device has no player it only waits.
platform::Task ScriptedTable::Step(S eOwn, S eSync) {
    while (!Restarting()) {
        if (OL_Player* mine = Mine()) {
            OnlineSync::Report(*mine, eOwn);
            if (OnlineSync::IsReached(OLGC(), eOwn, eSync)) {
                co_return;
            }
        }
        co_await platform::NextFrame{};
    }
}

// Clears what a deal writes into the players and numbers them by index; their strategies are not
// touched, so Run attaches those only once.
void ScriptedTable::NewTable() {
    m_pInfo = std::make_unique<GameInfo>();
    for (std::size_t i = 0; i < m_Players.size(); ++i) {
        Player& player = m_Players[i];
        player.m_DealtCards.clear();
        player.m_DealtAdditionalCards.reset();
        player.m_DiscardCards.reset();
        player.m_eRole = NapoleonRule::E_ROLE::NUM;
        player.m_bOperator = false;
        player.m_ePlayer = static_cast<E_PLAYER>(i);
    }
    std::array<Player*, 5> seats{};
    for (std::size_t i = 0; i < seats.size(); ++i) {
        seats[i] = &m_Players[i];
    }
    m_pInfo->SetPlayers(seats);
    m_pInfo->SetOLGC(&OLGC());
    // The previous GameInfo was destroyed when m_pInfo was assigned, so the controller has to be
    // given the new one before the table goes on.
    OLGC().SetGameInfo(m_pInfo.get());
    m_Log = MatchLog{};
}

void ScriptedTable::Forge(const std::string& method,
                          const std::vector<platform::room::Value>& args) {
    Mine()->Command(method, args);
    ++m_nForged;
}

// Sent on this seat's own turn and before its real answer, so the fault lies in the arguments and
// not in who sends them.
void ScriptedTable::ForgeDeclare() {
    using platform::room::Value;
    // The real command carries the suit as a uint8_t and the number as an int32_t; the helper lets
    // a wrong value be told from a wrong type.
    const auto byte = [](int n) { return Value(static_cast<uint8_t>(n)); };
    Forge("CmdAddDeclare", {Value(true), byte(0)});                          // short
    Forge("CmdAddDeclare", {Value(true), Value(0), Value(15)});              // suit not a byte
    Forge("CmdAddDeclare", {Value(true), byte(9), Value(15)});               // no such suit
    Forge("CmdAddDeclare", {Value(true), byte(0), Value(21)});               // above 20
    Forge("CmdAddDeclare", {Value(true), byte(0), Value(3)});                // below the least
    Forge("CmdAddDeclare", {Value(false), byte(5), Value(13)});              // a pass, no suit
    Forge("CmdAddDeclare", {Value(true), byte(0), Value(15), Value(true)});  // long
}

// Card ids are scanned from 0 to 52 in ForgeDiscards, so 53 and -1 lie just outside the two ends.
// The last command carries no card.
void ScriptedTable::ForgeAdjutant() {
    using platform::room::Value;
    Forge("CmdSetAdutantCard", {Value(53)});
    Forge("CmdSetAdutantCard", {Value(-1)});
    Forge("CmdSetAdutantCard", {});
}

// Needs a list that is not empty. From {4, 9, 20} it makes {4, 9}, one card short, and {4, 9, 4},
// a card twice; the third list swaps the last card for one Napoleon does not have, and the fourth
// command sends a number in place of a list.
void ScriptedTable::ForgeDiscards(const std::vector<int32_t>& discards) {
    using platform::room::Value;
    std::vector<int32_t> shortList(discards.begin(), discards.end() - 1);
    std::vector<int32_t> repeated = discards;
    repeated.back() = repeated.front();
    std::vector<int32_t> unheld = discards;
    // Finds the first valid id that is neither in Napoleon's hand nor among the rest cards,
    // passing over the joker when the rule plays without it. Only the holding is then wrong in
    // that list.
    for (int32_t id = 0; id < 53; ++id) {
        if (m_pInfo->GetPlayerHasCardInCurrentHand(id) != m_pInfo->m_eNapoleonPlayer &&
            std::find(m_pInfo->m_RestCards.begin(), m_pInfo->m_RestCards.end(), id) ==
                m_pInfo->m_RestCards.end() &&
            Trump::IsValidID(id) && (NapoleonRule::USE_JOKER() || id != Trump::JOKER_ID)) {
            unheld.back() = id;
            break;
        }
    }
    Forge("CmdSetSelectedDiscardCards", {Value(shortList)});
    Forge("CmdSetSelectedDiscardCards", {Value(repeated)});
    Forge("CmdSetSelectedDiscardCards", {Value(unheld)});
    Forge("CmdSetSelectedDiscardCards", {Value(7)});
}

void ScriptedTable::ForgeCard(int32_t nCardID) {
    using platform::room::Value;
    const auto seat = static_cast<uint8_t>(MySeat());
    const auto other = static_cast<uint8_t>(Player::GetNextPlayer(MySeat()));
    Forge("CmdAddTrickCard", {Value(other), Value(nCardID)});       // another seat
    Forge("CmdAddTrickCard", {Value(uint8_t{7}), Value(nCardID)});  // no such seat
    Forge("CmdAddTrickCard", {Value(seat), Value(60)});             // no such card
    Forge("CmdAddTrickCard", {Value(seat)});                        // short
    // A card of another seat's hand: not held.
    for (int32_t id : Seat(static_cast<E_PLAYER>(other)).GetCurrentHand()) {
        // One card is enough, so the loop stops after the first; an empty hand sends nothing.
        Forge("CmdAddTrickCard", {Value(seat), Value(id)});
        break;
    }
}

platform::Task ScriptedTable::Deal() {
    co_await Step(S::GC_Dealing, S::GC_Dealing);
    // Reaching the phase does not by itself mean that the deck is there, so the table waits for
    // one of the full length before cutting it.
    co_await Until([this] {
        const auto deck = OLGC().ShuffledCards();
        return deck && static_cast<int>(deck->size()) == NapoleonRule::CARD_NUM();
    });
    m_Log.m_Deck = *OLGC().ShuffledCards();
    // Each seat takes ten cards in a row: seat 2 gets positions 20 to 29. What follows position 49
    // is the rest.
    for (std::size_t seat = 0; seat < 5; ++seat) {
        m_Players[seat].m_DealtCards.assign(
            m_Log.m_Deck.begin() + static_cast<long>(seat * 10),
            m_Log.m_Deck.begin() + static_cast<long>(seat * 10 + 10));
    }
    m_pInfo->m_RestCards.assign(m_Log.m_Deck.begin() + 50, m_Log.m_Deck.end());
    co_await Step(S::GC_Dealing_END, S::GC_Dealing_END);
}

// bReset is only ever set to true, so the caller must pass it as false. It comes back true when
// the deal was given up, and then no Napoleon has been set.
platform::Task ScriptedTable::Declaration(bool& bReset) {
    co_await Step(S::GC_Declaration, S::GC_Declaration);
    if (Restarting()) {
        bReset = true;
        co_return;
    }
    E_PLAYER eOperator = E_PLAYER::DEALER;
    // NUM means that nobody has bid so far.
    E_PLAYER eLast = E_PLAYER::NUM;
    S_Declare last;
    while (true) {
        co_await Step(S::GC_DEC_Start, S::DEC_Start);
        if (Restarting()) {
            bReset = true;
            co_return;
        }
        co_await Step(S::GC_DEC_Waiting, S::DEC_Waiting);
        if (Restarting()) {
            bReset = true;
            co_return;
        }
        S_Declare answer;
        if (eOperator == MySeat()) {
            answer = m_bAlwaysPass ? S_Declare() : Seat(eOperator).AI_Declare();
            if (m_bHostile) {
                ForgeDeclare();
            }
            Mine()->Command("CmdAddDeclare",
                            {platform::room::Value(answer.m_bDeclare),
                             platform::room::Value(static_cast<uint8_t>(answer.SUIT())),
                             platform::room::Value(static_cast<int32_t>(answer.NUMBER()))});
        } else {
            if (m_bHostile) {
                // Another seat's turn: even a well-formed pass is not this device's to give.
                Forge("CmdAddDeclare",
                      {platform::room::Value(false),
                       platform::room::Value(static_cast<uint8_t>(Trump::E_SUIT::NUM)),
                       platform::room::Value(13)});
            }
            // The room's list grows past this table's own log when the other seat has answered:
            // with 3 answers logged, the wait ends at a count of 4. Passes are logged too, or the
            // two counts would drift apart.
            co_await Until([this] {
                return Restarting() || m_pDevice->m_pDeclaration->GetSyncListDeclareCount() >
                                           m_pInfo->GetDeclareLogNumber();
            });
            if (Restarting()) {
                bReset = true;
                co_return;
            }
            // Reached only after the restart check, since that wait also ends on a restart, when
            // the list may have no last answer to read.
            answer = *m_pDevice->m_pDeclaration->GetLastDeclare();
        }
        if (answer.m_bDeclare) {
            eLast = eOperator;
            last = answer;
        }
        m_pInfo->AddDeclareLog(answer);
        co_await Step(S::GC_DEC_WaitingAfter, S::DEC_WaitingAfter);
        if (Restarting()) {
            bReset = true;
            co_return;
        }
        co_await Step(S::GC_DEC_Next, S::DEC_Next);
        if (Restarting()) {
            bReset = true;
            co_return;
        }
        eOperator = Player::GetNextPlayer(eOperator);
        // The turn is back at the dealer and all five have passed, so the cards are dealt anew.
        // The request is left out if a new scene has already loaded.
        if (eOperator == E_PLAYER::DEALER && eLast == E_PLAYER::NUM) {
            co_await Step(S::GC_DEC_Reset, S::DEC_Reset);
            if (!Restarting()) {
                Mine()->Command("CmdDeclareReset");
            }
            bReset = true;
            co_return;
        }
        // The turn has come back to the last bidder, so the four others have passed since. If
        // PLAYER2 bids and PLAYER3, PLAYER4, DEALER and PLAYER1 pass, PLAYER2 is next and is not
        // asked again.
        if (eOperator == eLast) {
            break;
        }
    }
    co_await Step(S::GC_DEC_DecideNapoleon, S::DEC_DecideNapoleon);
    if (Restarting()) {
        bReset = true;
        co_return;
    }
    // Taken from the room's list and not from this table's own log.
    m_Log.m_Declares = m_pDevice->m_pDeclaration->GetList();
    m_pInfo->m_eNapoleonPlayer = eLast;
    m_pInfo->m_NapoleonDeclare = last;
    NapoleonRule::SetTRUMP_SUIT(last.SUIT());
    Seat(eLast).m_eRole = NapoleonRule::E_ROLE::NAPOLEON;
    co_await Step(S::GC_Declaration_END, S::END);
}

platform::Task ScriptedTable::Exchange() {
    const E_PLAYER eNapoleon = m_pInfo->m_eNapoleonPlayer;
    Player& napoleon = Seat(eNapoleon);
    co_await Step(S::GC_SelectAdjutantCard, S::GC_SelectAdjutantCard);
    if (eNapoleon == MySeat()) {
        m_pInfo->m_nAdjutantCardID = napoleon.AI_SelectAdjutant();
        if (m_bHostile) {
            ForgeAdjutant();
        }
        Mine()->Command("CmdSetAdutantCard", {platform::room::Value(m_pInfo->m_nAdjutantCardID)});
    } else {
        co_await Until([this] { return m_pDevice->m_pAdjutant->IsSetAdjutantCard(); });
        m_pInfo->m_nAdjutantCardID = m_pDevice->m_pAdjutant->GetAdjutantCardID();
    }
    m_Log.m_nAdjutantCardID = m_pInfo->m_nAdjutantCardID;
    co_await Step(S::GC_SelectAdjutantCard_END, S::END);

    co_await Step(S::GC_SelectNapoleonHand, S::GC_SelectNapoleonHand);
    // Must come before AI_SelectHand, which chooses the discards from the hand with these cards
    // added.
    napoleon.m_DealtAdditionalCards = m_pInfo->m_RestCards;
    co_await Step(S::GC_SNH_GetRestCards, S::SNH_GetRestCards);
    std::vector<int32_t> discards;
    if (eNapoleon == MySeat()) {
        discards = napoleon.AI_SelectHand();
        if (m_bHostile) {
            ForgeDiscards(discards);
        }
        Mine()->Command("CmdSetSelectedDiscardCards", {platform::room::Value(discards)});
    } else {
        co_await Until([this] { return m_pDevice->m_pExchange->IsSetSelectedDiscardCards(); });
        discards = m_pDevice->m_pExchange->GetDiscardCards();
    }
    napoleon.m_DiscardCards = discards;
    m_Log.m_Discards = discards;
    E_PLAYER eAdjutant = m_pInfo->GetPlayerHasCardInCurrentHand(m_pInfo->m_nAdjutantCardID);
    // NUM means that no hand holds the named card; Napoleon is then his own adjutant, and the
    // other four seats all become allied forces.
    eAdjutant = eAdjutant == E_PLAYER::NUM ? eNapoleon : eAdjutant;
    m_pInfo->m_eAdjutantPlayer = eAdjutant;
    for (Player& player : m_Players) {
        player.m_eRole = player.m_ePlayer == eNapoleon
                             ? (eAdjutant == eNapoleon ? NapoleonRule::E_ROLE::NAPOLEON_AND_ADJUTANT
                                                       : NapoleonRule::E_ROLE::NAPOLEON)
                         : player.m_ePlayer == eAdjutant ? NapoleonRule::E_ROLE::ADJUTANT
                                                         : NapoleonRule::E_ROLE::ALLIED_FORCES;
    }
    co_await Step(S::GC_SelectNapoleonHand_END, S::END);
}

platform::Task ScriptedTable::Tricks() {
    co_await Step(S::GC_Trick, S::GC_Trick);
    E_PLAYER eLeader = m_pInfo->m_eNapoleonPlayer;
    for (int trick = 1; trick <= 10; ++trick) {
        co_await Step(S::GC_TRK_StartTrick, S::TRK_StartTrick);
        m_pInfo->m_sCurrentTrickInfo.Clear();
        m_pInfo->m_sCurrentTrickInfo.m_eCurrentTrickLeader = eLeader;
        E_PLAYER eOperator = eLeader;
        for (int k = 0; k < 5; ++k) {
            co_await Step(S::GC_TRK_Start, S::TRK_Start);
            co_await Step(S::GC_TRK_Waiting, S::TRK_Waiting);
            // The room's list runs on through all tricks, so this is its length before the present
            // turn. In trick 3 with k = 2 it is 12, and the wait below ends when the 13th card is
            // there.
            const int played = 5 * (trick - 1) + k;
            if (eOperator == MySeat() && m_bHoldOwnCard && trick > 1) {
                m_bHolding = true;
                // Never ends: the seat stays on its turn for good, and m_bHolding shows that it
                // got there. The first trick is always played out.
                co_await Until([] { return false; });
            }
            if (eOperator == MySeat()) {
                const int32_t nCardID = Seat(eOperator).AI_UseCard();
                if (m_bHostile) {
                    // Sent while the real card is still in the hand, before UseCard takes it out.
                    ForgeCard(nCardID);
                }
                EXPECT_TRUE(Seat(eOperator).UseCard(nCardID));
                Mine()->Command("CmdAddTrickCard",
                                {platform::room::Value(static_cast<uint8_t>(eOperator)),
                                 platform::room::Value(nCardID)});
            } else {
                co_await Until(
                    [this, played] { return m_pDevice->m_pTrick->GetSyncUseCardCount() > played; });
                const SyncUseCard entry = m_pDevice->m_pTrick->GetLastSyncUseCard();
                EXPECT_EQ(entry.m_ePlayer, eOperator);
                EXPECT_TRUE(Seat(eOperator).UseCard(entry.m_nCardID));
                if (entry.m_ePlayer == m_eHoldAfterCardOf && trick > 1) {
                    m_bHeldAfter = true;
                    // Holds the table after that seat's card until m_eHoldAfterCardOf is set to
                    // NUM from outside.
                    co_await Until([this] { return m_eHoldAfterCardOf == E_PLAYER::NUM; });
                }
            }
            co_await Step(S::GC_TRK_AfterUse, S::TRK_AfterUse);
            co_await Step(S::GC_TRK_Next, S::TRK_Next);
            eOperator = Player::GetNextPlayer(eOperator);
        }
        co_await Step(S::GC_TRK_EndTrick, S::TRK_EndTrick);
        m_pInfo->AddOldTrickInfo();
        const std::vector<int32_t> cards = m_pInfo->m_sCurrentTrickInfo.GetCurrentCards();
        NapoleonRule::E_HOW_TO_WIN eWay = NapoleonRule::E_HOW_TO_WIN::NUM;
        const int index = NapoleonRule::JudgeTrickWinner(trick, cards, eWay);
        // The index counts from the seat that led: with PLAYER4 leading, index 3 is PLAYER2. A
        // negative index is taken as 0, so the same seat leads again.
        eLeader = Player::GetNNextPlayer(eLeader, std::max(index, 0));
        Seat(eLeader).AddPointCards(NapoleonRule::GetPointCardList(cards));
        m_Log.m_Winners.push_back(eLeader);
        co_await Step(S::GC_TRK_AfterEndTrickAnimation, S::TRK_AfterEndTrickAnimation);
        // The tenth trick has no successor, so the trick number is not raised after it.
        if (trick < 10) {
            co_await Step(S::GC_TRK_NextTrick, S::TRK_NextTrick);
            m_pInfo->IncrementTrick();
        }
    }
    co_await Step(S::GC_Trick_END, S::END);
    m_Log.m_Cards = m_pDevice->m_pTrick->GetList();
}

platform::Task ScriptedTable::Run() {
    for (Player& player : m_Players) {
        AttachBasicStrategies(player);
    }
    while (true) {
        // Each deal belongs to one scene load. After a reset the loop comes back here and waits
        // for the next.
        co_await Until([this] { return m_pDevice->m_nSceneLoads > m_nLoadsHandled; });
        // Has to be raised before the first Step, which would otherwise see a restart and return
        // at once.
        ++m_nLoadsHandled;
        ++m_nDealsStarted;
        NewTable();
        co_await Until([this] { return OLGC().Phase() == E_OLGC::GC_Initialize; });
        co_await Step(S::GC_Initialize_END, S::GC_Initialize_END);
        co_await Step(S::GC_DecideOrder, S::GC_DecideOrder);
        // Read only now, because a player's seat is NUM until the order has been drawn.
        m_pInfo->m_eMyPlayer = MySeat();
        co_await Step(S::GC_DecideOrder_END, S::GC_DecideOrder_END);
        co_await Deal();
        bool bReset = false;
        co_await Declaration(bReset);
        if (bReset) {
            ++m_nResets;
            continue;
        }
        co_await Exchange();
        co_await Tricks();
        m_bFinished = true;
        co_return;
    }
}

}  // namespace olmatch
