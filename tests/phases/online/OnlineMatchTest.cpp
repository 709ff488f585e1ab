#include <algorithm>
#include <set>

#include "OnlineMatchSupport.h"

namespace olmatch {
namespace {

constexpr const char* AI_LINE = "オンラインプレイヤーでないので、サーバーのAIを使用";

std::vector<std::string> Names(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("端末" + std::to_string(i + 1));
    }
    return names;
}

std::set<E_PLAYER> HumanSeats(const std::vector<std::unique_ptr<Device>>& devices) {
    std::set<E_PLAYER> seats;
    for (const auto& device : devices) {
        if (!device->m_bLeft) {
            seats.insert(device->Mine()->m_ePlayer());
        }
    }
    return seats;
}

constexpr const char* RESET_LINE = "誰も宣言しないので、リセット";

int CountInfos(const platform::LogCapture& log, const std::string& text) {
    const std::vector<std::string> infos = log.Infos();
    return static_cast<int>(std::count(infos.begin(), infos.end(), text));
}

// The same, counting only the deal that was played out (after the last restart).
int CountInfosOfLastDeal(const platform::LogCapture& log, const std::string& text) {
    const std::vector<std::string> infos = log.Infos();
    auto from = std::find(infos.rbegin(), infos.rend(), std::string(RESET_LINE)).base();
    return static_cast<int>(std::count(from, infos.end(), text));
}

// Every remaining device played the same match, and it is a whole one: 50 distinct cards in
// seat order from each trick's leader, the leader of the first trick being the Napoleon.
void ExpectSameWholeMatch(const std::vector<std::unique_ptr<Device>>& devices) {
    const ScriptedTable* reference = nullptr;
    for (const auto& device : devices) {
        if (device->m_bLeft) {
            continue;
        }
        const MatchLog& log = device->m_pTable->m_Log;
        if (reference == nullptr) {
            reference = device->m_pTable;
            continue;
        }
        const MatchLog& ref = reference->m_Log;
        EXPECT_EQ(log.m_Deck, ref.m_Deck) << device->m_strName;
        EXPECT_EQ(log.m_Declares, ref.m_Declares) << device->m_strName;
        EXPECT_EQ(log.m_nAdjutantCardID, ref.m_nAdjutantCardID) << device->m_strName;
        EXPECT_EQ(log.m_Discards, ref.m_Discards) << device->m_strName;
        EXPECT_EQ(log.m_Cards, ref.m_Cards) << device->m_strName;
        EXPECT_EQ(log.m_Winners, ref.m_Winners) << device->m_strName;
    }
    ASSERT_NE(reference, nullptr);
    const MatchLog& ref = reference->m_Log;
    ASSERT_EQ(ref.m_Cards.size(), 50u);
    std::set<int32_t> distinct;
    for (const SyncUseCard& entry : ref.m_Cards) {
        distinct.insert(entry.m_nCardID);
    }
    EXPECT_EQ(distinct.size(), 50u);
    const E_PLAYER eNapoleon = static_cast<E_PLAYER>([&] {
        int last = -1;
        for (std::size_t i = 0; i < ref.m_Declares.size(); ++i) {
            last = ref.m_Declares[i].m_bDeclare ? static_cast<int>(i % 5) : last;
        }
        return last;
    }());
    E_PLAYER eLeader = eNapoleon;
    for (std::size_t trick = 0; trick < 10; ++trick) {
        for (std::size_t k = 0; k < 5; ++k) {
            EXPECT_EQ(ref.m_Cards[trick * 5 + k].m_ePlayer,
                      Player::GetNNextPlayer(eLeader, static_cast<int>(k)))
                << "trick " << trick + 1;
        }
        eLeader = ref.m_Winners[trick];
    }
}

// The master client decided exactly once for every decision of a seat without a human.
void ExpectComputerDecisionsOnce(const platform::LogCapture& log, const MatchLog& match,
                                 const std::set<E_PLAYER>& humans, E_PLAYER eNapoleon) {
    for (E_PLAYER seat : Player::GetAllPlayer()) {
        int turns = 0;
        for (std::size_t i = 0; i < match.m_Declares.size(); ++i) {
            turns += static_cast<E_PLAYER>(i % 5) == seat ? 1 : 0;
        }
        const int lines = CountInfosOfLastDeal(log, NameOf(seat) + "は" + AI_LINE);
        EXPECT_EQ(lines, humans.count(seat) != 0 ? 0 : turns) << NameOf(seat);
    }
    int computerCards = 0;
    for (const SyncUseCard& entry : match.m_Cards) {
        computerCards += humans.count(entry.m_ePlayer) != 0 ? 0 : 1;
    }
    const int napoleonChoices = humans.count(eNapoleon) != 0 ? 0 : 2;
    EXPECT_EQ(CountInfosOfLastDeal(log, AI_LINE), computerCards + napoleonChoices);
}

E_PLAYER NapoleonOf(const MatchLog& match) {
    int last = -1;
    for (std::size_t i = 0; i < match.m_Declares.size(); ++i) {
        last = match.m_Declares[i].m_bDeclare ? static_cast<int>(i % 5) : last;
    }
    return static_cast<E_PLAYER>(last);
}

class WholeMatchTest : public OnlineMatchTest, public ::testing::WithParamInterface<int> {};

// 2, 3 and 5 devices play a whole match: one deck, one list of declarations and of cards
// seen the same by all; the seats without a human are played by the master client, once per
// decision; every seat drawn is distinct.
TEST_P(WholeMatchTest, EveryDevicePlaysTheSameMatch) {
    const int humans = GetParam();
    StartMatch(Names(humans));
    ASSERT_TRUE(FramesUntil([&] { return AllFinished(); }, std::chrono::seconds(60))) << Where();
    // The controller ends the match once every device reports the end of the tricks.
    EXPECT_TRUE(FramesUntil([&] {
        return std::all_of(m_Devices.begin(), m_Devices.end(),
                           [](const auto& d) { return d->m_pOLGC->Phase() == E_OLGC::END; });
    })) << Where();
    for (const auto& device : m_Devices) {
        EXPECT_EQ(device->m_nSceneLoads, device->m_pTable->m_nDealsStarted);
    }
    const std::set<E_PLAYER> seats = HumanSeats(m_Devices);
    EXPECT_EQ(static_cast<int>(seats.size()), humans);
    ExpectSameWholeMatch(m_Devices);
    const MatchLog& match = m_Devices.front()->m_pTable->m_Log;
    ExpectComputerDecisionsOnce(m_Log, match, seats, NapoleonOf(match));
    EXPECT_TRUE(m_Log.Errors().empty()) << m_Log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Humans, WholeMatchTest, ::testing::Values(2, 3, 5));

// A device that forges decisions (for another seat, out of range, short, repeated or unheld
// cards) before each real one: every forgery is refused with an error line and the match
// that every device records is the same whole match.
TEST_F(OnlineMatchTest, ForgedRemoteCallsAreRefusedAndChangeNothing) {
    StartMatch(Names(2));
    Device& hostile = *m_Devices.back();
    hostile.m_pTable->m_bHostile = true;
    ASSERT_TRUE(FramesUntil([&] { return AllFinished(); }, std::chrono::seconds(60))) << Where();
    ExpectSameWholeMatch(m_Devices);
    EXPECT_GT(hostile.m_pTable->m_nForged, 0);
    EXPECT_EQ(static_cast<int>(m_Log.Errors().size()), hostile.m_pTable->m_nForged);
    const MatchLog& match = m_Devices.front()->m_pTable->m_Log;
    ExpectComputerDecisionsOnce(m_Log, match, HumanSeats(m_Devices), NapoleonOf(match));
}

// A call on another device's object is refused: the room names the true sender.
TEST_F(OnlineMatchTest, ACallOnAnotherDevicesObjectIsRefused) {
    AddDevice("親");
    Device& other = AddDevice("子");
    EnterWaitingRoom();
    OL_Player* masters = nullptr;
    for (OL_Player* player : other.m_pOLGC->GetPlayersList()) {
        masters = player->IsMine() ? masters : player;
    }
    ASSERT_NE(masters, nullptr);
    other.Client().RemoteCallToMaster(masters->ObjectId(), "CmdGameStartRequest");
    ASSERT_TRUE(FramesUntil([&] { return !m_Log.Errors().empty(); }));
    EXPECT_EQ(m_Devices.front()->m_pOLGC->Phase(), E_OLGC::CLIENT_PLAYER_ENTRY);
}

// Everybody passes under the Reset rule: the master client draws the seats again, every
// device reloads the table and deals the new deck, and the match then runs to its end.
TEST_F(OnlineMatchTest, EverybodyPassingGivesANewDealOnEveryDevice) {
    StartMatch(Names(5), true);
    ASSERT_TRUE(FramesUntil([&] {
        for (const auto& device : m_Devices) {
            if (device->m_pTable->m_nResets == 0 || device->m_pTable->m_nDealsStarted < 2) {
                return false;
            }
        }
        return true;
    })) << Where();
    const std::vector<int32_t> firstDeck = m_Devices.front()->m_pTable->m_Log.m_Deck;
    for (const auto& device : m_Devices) {
        device->m_pTable->m_bAlwaysPass = false;
    }
    ASSERT_TRUE(FramesUntil([&] { return AllFinished(); }, std::chrono::seconds(60))) << Where();
    ExpectSameWholeMatch(m_Devices);
    EXPECT_GE(CountInfos(m_Log, RESET_LINE), 1);
    EXPECT_EQ(HumanSeats(m_Devices).size(), 5u);
    // One deal per reset and one for the match.
    for (const auto& device : m_Devices) {
        EXPECT_EQ(device->m_pTable->m_nDealsStarted, device->m_pTable->m_nResets + 1);
    }
    EXPECT_NE(m_Devices.front()->m_pTable->m_Log.m_Deck, firstDeck);
}

class MasterChangeTest : public OnlineMatchTest, public ::testing::WithParamInterface<bool> {};

// The master client leaves in its own card turn, before its card is listed or after it was
// listed but before the turn moved on. From then on its seat has no human, so the device
// that takes over (from its cached properties) decides for it, but only when the turn's
// card is missing: the match ends with every card recorded once, in seat order.
TEST_P(MasterChangeTest, TheMatchGoesOnWithEveryDecisionRecordedOnce) {
    const bool bRecorded = GetParam();
    StartMatch(Names(3));
    Device& master = *m_Devices.front();
    ScriptedTable& watcher = *m_Devices.back()->m_pTable;
    master.m_pTable->m_bHoldOwnCard = !bRecorded;
    ASSERT_TRUE(FramesUntil([&] {
        if (!bRecorded) {
            return master.m_pTable->m_bHolding;
        }
        // Another device holds the turn open once it has shown the master client's card.
        watcher.m_eHoldAfterCardOf = master.Mine()->m_ePlayer();
        return watcher.m_bHeldAfter;
    })) << Where();
    const E_PLAYER eLeaving = master.Mine()->m_ePlayer();
    const int listed = master.m_pTrick->GetSyncUseCardCount();
    (void)eLeaving;
    EXPECT_EQ(master.m_pTrick->IsAwaitingCard(), !bRecorded);
    EXPECT_EQ(master.m_pTrick->PHASE(), OL_GC_Trick::E_PHASE::TRK_Waiting);
    master.Leave();
    watcher.m_eHoldAfterCardOf = E_PLAYER::NUM;
    ASSERT_TRUE(FramesUntil([&] { return AllFinished(); }, std::chrono::seconds(60))) << Where();
    EXPECT_NE(&Master(), &master);
    ExpectSameWholeMatch(m_Devices);
    EXPECT_EQ(Master().m_pTrick->GetSyncUseCardCount(), 50);
    EXPECT_TRUE(FramesUntil([&] { return Master().m_pOLGC->Phase() == E_OLGC::END; }));
    EXPECT_GE(listed, 5);
}

INSTANTIATE_TEST_SUITE_P(OwnCardListed, MasterChangeTest, ::testing::Bool());

// A member's card reaches the master client's device, which leaves before it handles it: the
// card is lost with it. The member sends it again to the new master client, which lists it,
// and the match ends with every card recorded once.
TEST_F(OnlineMatchTest, ACardLostWithTheLeavingMasterClientIsSentAgain) {
    StartMatch(Names(3));
    Device& master = *m_Devices.front();
    Device& sender = *m_Devices[1];
    Device& watcher = *m_Devices[2];
    // The master client stops taking in messages as soon as it awaits the member's card.
    ASSERT_TRUE(FramesUntil([&] {
        const OL_Player* mine = sender.Mine();
        if (mine == nullptr || master.m_pTrick->GetSyncUseCardCount() < 5 ||
            master.m_pTrick->m_eOperator() != mine->m_ePlayer() ||
            !master.m_pTrick->IsAwaitingCard() ||
            master.m_pTrick->PHASE() != OL_GC_Trick::E_PHASE::TRK_Waiting) {
            return false;
        }
        master.Client().SetDispatchPaused(true);
        return true;
    })) << Where();
    const int listed = master.m_pTrick->GetSyncUseCardCount();
    // The member's next report follows its card: once another device has it, the server has
    // passed the card on to the master client.
    const OL_Player* seen = watcher.m_pOLGC->GetOnlinePlayer(sender.Mine()->m_ePlayer());
    ASSERT_NE(seen, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return seen->Phase() == OL_Player::E_PHASE::GC_TRK_AfterUse; }))
        << Where();
    EXPECT_EQ(watcher.m_pTrick->GetSyncUseCardCount(), listed);
    master.Leave();
    ASSERT_TRUE(FramesUntil([&] { return AllFinished(); }, std::chrono::seconds(60))) << Where();
    const std::vector<std::string> infos = m_Log.Infos();
    EXPECT_NE(std::find(infos.begin(), infos.end(),
                        "CmdAddTrickCardを新しいマスタークライアントに送り直す"),
              infos.end());
    EXPECT_TRUE(m_Log.Errors().empty()) << m_Log.Errors().front();
    ExpectSameWholeMatch(m_Devices);
    EXPECT_EQ(Master().m_pTrick->GetSyncUseCardCount(), 50);
}

// A decision sent again that the master client has already recorded changes nothing and is
// no fault (an information line); a replay of an older card of the seat is refused.
TEST_F(OnlineMatchTest, ADecisionSentAgainIsRecordedOnceAndAReplayIsRefused) {
    StartMatch(Names(3));
    Device& member = *m_Devices[1];
    std::vector<SyncUseCard> own;
    ASSERT_TRUE(FramesUntil([&] {
        own.clear();
        for (const SyncUseCard& entry : Master().m_pTrick->GetList()) {
            if (member.Mine() != nullptr && entry.m_ePlayer == member.Mine()->m_ePlayer()) {
                own.push_back(entry);
            }
        }
        return own.size() >= 2;
    })) << Where();
    const auto seat = static_cast<uint8_t>(member.Mine()->m_ePlayer());
    const auto call = [&](int32_t nCardID) {
        member.Mine()->Command("CmdAddTrickCard",
                               {platform::room::Value(seat), platform::room::Value(nCardID)});
    };
    call(own.back().m_nCardID);
    call(own.front().m_nCardID);
    ASSERT_TRUE(FramesUntil([&] { return AllFinished(); }, std::chrono::seconds(60))) << Where();
    ExpectSameWholeMatch(m_Devices);
    EXPECT_EQ(Master().m_pTrick->GetSyncUseCardCount(), 50);
    const std::string name = NameOf(member.Mine()->m_ePlayer());
    const std::vector<std::string> infos = m_Log.Infos();
    EXPECT_NE(
        std::find(infos.begin(), infos.end(), "CmdAddTrickCardは" + name + "のもう記録された決定"),
        infos.end());
    EXPECT_EQ(m_Log.Errors(),
              std::vector<std::string>{"CmdAddTrickCardは" + name + "から受け付けない"});
}

// The only other human leaves during the tricks: the master client ends online play.
TEST_F(OnlineMatchTest, TheOnlyOtherHumanLeavingEndsOnlinePlay) {
    StartMatch(Names(2));
    Device& master = *m_Devices.front();
    Device& other = *m_Devices.back();
    ASSERT_TRUE(FramesUntil([&] { return master.m_pTrick->GetSyncUseCardCount() >= 3; }));
    other.Leave();
    ASSERT_TRUE(FramesUntil([&] { return master.m_nEndOnlyOne == 1; }));
    EXPECT_EQ(master.m_pOLGC->GetPlayersList().size(), 1u);
    EXPECT_TRUE(CountInfos(m_Log, "プレイヤーを消す") >= 1);
}

}  // namespace
}  // namespace olmatch
