/*
 * Sets the public fields of a VariableManager or ResultData by hand and checks what their queries,
 * resets and chat formatting make of them. Each test builds its own object, so no state passes
 * from one test to the next; the shared instance() is touched only to compare its address. Chat
 * lines take the sender's name from the online player list, so the naming test fills that list
 * first.
 */
#include <gtest/gtest.h>

#include "match/VariableManager.h"

namespace {

using E_DISCONNECT_STATUS = VariableManager::E_DISCONNECT_STATUS;
using E_TUTORIAL_MODE = VariableManager::E_TUTORIAL_MODE;

TEST(VariableManagerTest, FreshManagerHoldsTheStartValues) {
    const VariableManager vm;
    EXPECT_FALSE(vm.IsDisconnect());
    EXPECT_FALSE(vm.IsTutorialMode());
    EXPECT_TRUE(vm.m_bMainMenu);
    // NUM is the start value of the speed, as it is of the Napoleon's seat below, so readers must
    // expect it before either is set.
    EXPECT_EQ(vm.gameSpeed, VariableManager::E_GAME_SPEED::NUM);
    EXPECT_EQ(vm.m_nCountPerGame, 0);
    EXPECT_FALSE(vm.bOnlineResult);
    EXPECT_TRUE(vm.GetChatData().empty());
    EXPECT_EQ(vm.resultData.m_eNapoleon, Seat::NUM);
    EXPECT_EQ(&VariableManager::instance(), &VariableManager::instance());
}

TEST(VariableManagerTest, OnlineAndTutorialStateReset) {
    VariableManager vm;
    vm.m_eDisconnectStatus = E_DISCONNECT_STATUS::HOST_NOT_NETWORK;
    vm.bOnlineResult = true;
    vm.m_listOnlinePlayerName.push_back({Seat::PLAYER1, "たろう", false});
    EXPECT_TRUE(vm.IsDisconnect());
    vm.ResetOnlineParameter();
    EXPECT_FALSE(vm.IsDisconnect());
    EXPECT_FALSE(vm.bOnlineResult);
    EXPECT_TRUE(vm.m_listOnlinePlayerName.empty());

    vm.m_eTutorialMode = E_TUTORIAL_MODE::FIRST;
    EXPECT_TRUE(vm.IsTutorialMode());
    vm.ClearTutorialMode();
    EXPECT_FALSE(vm.IsTutorialMode());
    EXPECT_EQ(NameOf(E_TUTORIAL_MODE::LAST), "SPECIAL_JOKER");
    EXPECT_EQ(NameOf(E_DISCONNECT_STATUS::END_ONLY_ONE), "END_ONLY_ONE");
}

TEST(VariableManagerTest, ChatLinesNameTheSenderAndColourTheOwnName) {
    VariableManager vm;
    // PLAYER2 is entered twice with different names; the first entry wins, so にばんめ must not appear
    // in any line.
    vm.m_listOnlinePlayerName.push_back({Seat::PLAYER2, "はなこ", false});
    vm.m_listOnlinePlayerName.push_back({Seat::DEALER, "じぶん", true});
    vm.m_listOnlinePlayerName.push_back({Seat::PLAYER2, "にばんめ", false});
    vm.AddChatData(Seat::PLAYER2, "よろしく");
    // PLAYER4 has no entry in the list, so the line is kept with empty brackets instead of being
    // dropped.
    vm.AddChatData(Seat::PLAYER4, "こんにちは");
    vm.AddChatData(Seat::DEALER, "はい");
    const std::vector<std::string>& lines = vm.GetChatData();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[はなこ]\nよろしく");
    EXPECT_EQ(lines[1], "[]\nこんにちは");
    EXPECT_EQ(lines[2], "[<color=#FFFF00FF>じぶん</color>]\nはい");
    vm.ClearChatString();
    EXPECT_TRUE(vm.GetChatData().empty());
}

TEST(VariableManagerTest, ChatKeepsTheNewestFiftyLines) {
    VariableManager vm;
    for (int i = 0; i < 51; ++i) {
        vm.AddChatData(Seat::PLAYER1, std::to_string(i));
    }
    const std::vector<std::string>& lines = vm.GetChatData();
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines.front(), "[]\n1");
    EXPECT_EQ(lines.back(), "[]\n50");
}

TEST(VariableManagerTest, ResultDataQueries) {
    ResultData r;
    r.m_eNapoleon = Seat::PLAYER1;
    r.m_eAdjutant = Seat::PLAYER3;
    r.m_eMyPlayer = Seat::PLAYER3;
    r.m_bNapoleonForceWin = true;
    r.m_nNapoleonForcePoints = 20;
    EXPECT_TRUE(r.IsMyPlayerInNapoleonForce());
    EXPECT_TRUE(r.IsPlayerWin());
    // False although my player is the adjutant, so this query does not ask about my player's role.
    EXPECT_FALSE(r.IsNapoleonAdjutant());
    EXPECT_TRUE(r.IsPerfectWin());
    // PLAYER4 is neither Napoleon nor adjutant, so a lost Napoleon game is a win for this seat.
    r.m_eMyPlayer = Seat::PLAYER4;
    r.m_bNapoleonForceWin = false;
    r.m_nNapoleonForcePoints = 12;
    r.m_nAlliedForcePoints = 8;
    EXPECT_TRUE(r.IsPlayerWin());
    EXPECT_FALSE(r.IsPerfectWin());
}

}  // namespace
