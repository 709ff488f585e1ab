#include <algorithm>

#include "OnlineMatchSupport.h"
#include "platform/core/Utf16.h"
#include "platform/room/CustomTypeRegistry.h"

namespace olmatch {
namespace {

// The trick winner from the listed cards: the winning position counts from the seat that
// led, round the table.
TEST(OL_GC_TrickJudgeTest, TheWinnerCountsFromTheLeadingSeat) {
    NapoleonRule::DefaultRule();
    NapoleonRule::SetTRUMP_SUIT(Trump::E_SUIT::CLUB);
    const auto card = [](Trump::E_SUIT suit, int number) { return Trump::GetID(suit, number); };
    // Led by seat 4 in Hearts; the Heart King at position 3 wins (no trump, no special card).
    const std::vector<SyncUseCard> list = {
        {E_PLAYER::PLAYER4, card(Trump::E_SUIT::HEART, 5)},
        {E_PLAYER::DEALER, card(Trump::E_SUIT::HEART, 7)},
        {E_PLAYER::PLAYER1, card(Trump::E_SUIT::HEART, 9)},
        {E_PLAYER::PLAYER2, card(Trump::E_SUIT::HEART, 13)},
        {E_PLAYER::PLAYER3, card(Trump::E_SUIT::HEART, 3)},
    };
    EXPECT_EQ(OL_GC_Trick::JudgeWinner(list), E_PLAYER::PLAYER2);
    // Not a whole trick: no winner.
    EXPECT_EQ(OL_GC_Trick::JudgeWinner({list.begin(), list.begin() + 4}), E_PLAYER::NUM);
    NapoleonRule::DefaultRule();
}

// One device alone in its room is master client: it writes and reads its own caches.
class OnlinePiecesTest : public OnlineMatchTest {
protected:
    Device& Alone() {
        Device& device = AddDevice("一人");
        EXPECT_TRUE(FramesUntil([&] { return device.m_pDeclaration->IsStarted(); }));
        return device;
    }
};

TEST_F(OnlinePiecesTest, TheLastBidOfTheListNamesItsSeat) {
    Device& device = Alone();
    OL_GC_Declaration& declaration = *device.m_pDeclaration;
    EXPECT_EQ(declaration.GetLastCallDeclareIndex(), -1);
    EXPECT_TRUE(m_Log.HasError("ない場合はまずい"));
    EXPECT_FALSE(declaration.GetLastDeclare().has_value());
    for (bool bid : {false, false, true, false, false}) {
        declaration.AddDeclare(bid, bid ? Trump::E_SUIT::HEART : Trump::E_SUIT::NUM, 14);
    }
    EXPECT_EQ(declaration.GetSyncListDeclareCount(), 5);
    EXPECT_EQ(declaration.GetLastCallDeclarePlayer(), E_PLAYER::PLAYER2);
    ASSERT_TRUE(declaration.GetLastCallDeclare().has_value());
    EXPECT_EQ(declaration.GetLastCallDeclare()->SUIT(), Trump::E_SUIT::HEART);
    EXPECT_FALSE(declaration.GetLastDeclare()->m_bDeclare);
    declaration.Reset();
    EXPECT_EQ(declaration.GetSyncListDeclareCount(), 0);
    EXPECT_EQ(declaration.PHASE(), OL_GC_Declaration::E_PHASE::START);
    EXPECT_EQ(declaration.m_eOperator(), E_PLAYER::DEALER);
}

// A device that becomes master client redoes the first-frame work of the step it finds: the
// one before may have gone after writing that the work was done but before writing its
// result. Here the trick's next turn was taken (First cleared) and its operator never
// written; the new master names the seat after the last card's.
TEST_F(OnlinePiecesTest, ANewMasterClientRedoesTheStepsFirstFrameWork) {
    Device& device = Alone();
    ASSERT_TRUE(FramesUntil([&] { return device.m_pTrick->IsStarted(); }));
    OL_GC_Trick& trick = *device.m_pTrick;
    trick.AddTrickCard(E_PLAYER::PLAYER2, 10);
    trick.SetPHASE(OL_GC_Trick::E_PHASE::TRK_Next);
    ASSERT_TRUE(trick.FIRST());
    ASSERT_EQ(trick.m_eOperator(), E_PLAYER::DEALER);
    trick.SetExec(true);
    trick.OnMasterClientSwitched(*device.Client().GetPlayer(device.Client().LocalActorNumber()));
    // One frame of the master step: alone in the room, every later step would follow at once.
    m_pDriver->StepFrames(1);
    EXPECT_EQ(trick.m_eOperator(), E_PLAYER::PLAYER3);
    const std::vector<std::string> infos = m_Log.Infos();
    EXPECT_NE(
        std::find(infos.begin(), infos.end(), "マスタークライアントを引き継いでTRK_Nextをやり直す"),
        infos.end());
    trick.SetExec(false);
}

TEST_F(OnlinePiecesTest, TheRoomsStrengthsAnswerByWayAndByRank) {
    Device& device = Alone();
    const OL_GameController& olgc = *device.m_pOLGC;
    using W = NapoleonRule::E_HOW_TO_WIN;
    const struct {
        int rank;
        W way;
    } cases[] = {
        {1, W::ALMIGHTY}, {2, W::JOKER}, {3, W::FRONT_JACK}, {4, W::BACK_JACK}, {5, W::SAME_2}};
    for (const auto& c : cases) {
        EXPECT_EQ(olgc.WhatIsStrength(c.rank), c.way) << c.rank;
        EXPECT_EQ(olgc.GetStrength(c.way), c.rank) << c.rank;
    }
    EXPECT_TRUE(m_Log.Errors().empty());
    EXPECT_EQ(olgc.GetStrength(W::TRUMP), -1);
    EXPECT_TRUE(m_Log.HasError("TRUMPは無効"));
    EXPECT_EQ(olgc.WhatIsStrength(9), W::NUM);
    EXPECT_TRUE(m_Log.HasError("ここに来てはならない"));
}

TEST_F(OnlinePiecesTest, AnOnlinePlayersPhaseMovesForwardOnlyOutsideTheTurnLoops) {
    AddDevice("一人");
    EnterWaitingRoom();
    OL_Player& mine = *m_Devices.front()->Mine();
    using P = OL_Player::E_PHASE;
    mine.CallChangePhase(P::GC_Dealing_END);
    // Asked again every frame, as a table waiting to go on asks, it is refused with one line.
    for (int frame = 0; frame < 3; ++frame) {
        mine.CallChangePhase(P::GC_Dealing);
    }
    EXPECT_EQ(mine.Phase(), P::GC_Dealing_END);
    EXPECT_EQ(m_Log.Errors(),
              std::vector<std::string>{"NUMはGC_Dealing_ENDからGC_Dealingにはいけない"});
    mine.CallChangePhaseInDeclare(P::GC_DEC_Next);
    mine.CallChangePhaseInDeclare(P::GC_DEC_Start);
    EXPECT_EQ(mine.Phase(), P::GC_DEC_Start);
    mine.CallChangePhaseInDeclare(P::GC_TRK_Start);
    EXPECT_EQ(mine.Phase(), P::GC_DEC_Start);
    EXPECT_TRUE(m_Log.HasError("GC_TRK_Startは無効"));
    mine.CallChangePhaseInTrick(P::GC_TRK_Next);
    mine.CallChangePhaseInTrick(P::GC_TRK_Start);
    EXPECT_EQ(mine.Phase(), P::GC_TRK_Start);
}

// A chat line goes through the master client to every device, cut to 30 UTF-16 units;
// before the seats are drawn nothing is sent.
TEST_F(OnlinePiecesTest, AChatLineReachesEveryDeviceCutToThirtyUnits) {
    AddDevice("親");
    AddDevice("子");
    EnterWaitingRoom();
    Device& child = *m_Devices.back();
    const std::string forty =
        "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらり";
    child.Mine()->SendChatMessage(forty);
    child.Mine()->Command("CmdGameStartRequest");
    ASSERT_TRUE(FramesUntil([&] {
        return std::all_of(m_Devices.begin(), m_Devices.end(),
                           [](const auto& d) { return d->Mine()->m_ePlayer() != E_PLAYER::NUM; });
    }));
    EXPECT_EQ(VariableManager::instance().GetChatData().size(), 0u);
    child.Mine()->SendChatMessage(forty);
    const std::string line = "チャットデータの受信 from:" + NameOf(child.Mine()->m_ePlayer()) +
                             " message:" + platform::Utf16::Left(forty, 30);
    ASSERT_TRUE(FramesUntil([&] {
        const std::vector<std::string> infos = m_Log.Infos();
        return std::count(infos.begin(), infos.end(), line) == 2;
    }));
    // A line claiming another seat is not relayed.
    ChatData forged;
    forged.m_ePlayer = m_Devices.front()->Mine()->m_ePlayer();
    forged.m_strMessage = "なりすまし";
    child.Mine()->Command("CmdChatRequest", {*platform::room::CustomTypeRegistry::ToValue(forged)});
    ASSERT_TRUE(FramesUntil([&] { return !m_Log.Errors().empty(); }));
    EXPECT_TRUE(m_Log.HasError("CmdChatRequestは" + NameOf(child.Mine()->m_ePlayer()) +
                               "から受け付けない"));
}

}  // namespace
}  // namespace olmatch

namespace olmatch {
namespace {

// An online player made after the start is refused: no device lists it, and its owner is
// told (and would leave the room).
TEST_F(OnlinePiecesTest, AnOnlinePlayerMadeAfterTheStartIsRefused) {
    AddDevice("親");
    Device& late = AddDevice("遅刻");
    EnterWaitingRoom();
    late.Mine()->Command("CmdGameStartRequest");
    ASSERT_TRUE(FramesUntil([&] { return late.m_pOLGC->Phase() >= E_OLGC::CHANGE_MAIN_SCENE; }));
    ASSERT_TRUE(late.m_pOLGC->CreateMyOL_Player());
    ASSERT_TRUE(FramesUntil([&] {
        const std::vector<std::string> infos = m_Log.Infos();
        return std::count(infos.begin(), infos.end(), "プレイヤーの参加は拒否された。") == 1;
    }));
    m_pDriver->StepFrames(90);
    for (const auto& device : m_Devices) {
        EXPECT_EQ(device->m_pOLGC->GetPlayersList().size(), 2u) << device->m_strName;
    }
}

}  // namespace
}  // namespace olmatch
