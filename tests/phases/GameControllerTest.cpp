/*
 * Checks the operations that the phases share through their base, the texts for the adjutant card
 * and the result, and the statistics saved after a game. The tests fill a table by hand, call one
 * function and compare whole strings or counters, without running a match. The rules, the user
 * record and VariableManager are shared state outside that table, so SetUp and TearDown put the
 * rules back to their defaults. The statistics tests first build a declare log or ten scripted
 * tricks, then hand the table's GameInfo and an empty log to SaveGameLog.
 */
#include <gtest/gtest.h>

#include "match/MatchFixture.h"
#include "phases/GC_DecideOrder.h"
#include "phases/GC_EndGame.h"
#include "phases/GC_Result.h"
#include "phases/GC_SelectAdjutantCard.h"
#include "phases/PhaseFixture.h"

namespace {

using namespace match_test;

class GameControllerTest : public PhaseFixture {
protected:
    // The phase keeps the pointer to m_Table.gi, so roles and seats changed later in a test are
    // seen without another SetParam. The user sits at P2 unless a test moves him, and the expected
    // names and colours rest on that.
    void SetUp() override {
        PhaseFixture::SetUp();
        NapoleonRule::DefaultRule();
        m_Phase.SetParam(nullptr, &m_Table.gi);
        m_Table.gi.m_eMyPlayer = P2;
    }
    void TearDown() override {
        NapoleonRule::DefaultRule();
        // The trump suit is reset by a call of its own, to NUM for no suit, because tests below
        // set it and the rules outlive the fixture.
        NapoleonRule::SetTRUMP_SUIT(E_SUIT::NUM);
        PhaseFixture::TearDown();
    }
    // Derives the role of each seat from the two given ones. When both are the same seat, that
    // seat gets the combined role: SetRoles(P2, P2) makes P2 NAPOLEON_AND_ADJUTANT and the other
    // four ALLIED_FORCES.
    void SetRoles(E_PLAYER napoleon, E_PLAYER adjutant) {
        m_Table.gi.m_eNapoleonPlayer = napoleon;
        m_Table.gi.m_eAdjutantPlayer = adjutant;
        for (E_PLAYER seat : Player::GetAllPlayer()) {
            m_Table.P(seat).m_eRole =
                seat == napoleon
                    ? (napoleon == adjutant ? E_ROLE::NAPOLEON_AND_ADJUTANT : E_ROLE::NAPOLEON)
                : seat == adjutant ? E_ROLE::ADJUTANT
                                   : E_ROLE::ALLIED_FORCES;
        }
    }

    // Declared before m_Phase and so destroyed after it, which keeps the phase's pointer to gi
    // valid for the phase's whole life.
    Table m_Table;
    GC_Result m_Phase;  // any phase: the shared operations live in the base
};

TEST_F(GameControllerTest, SeatNamesArePaddedWithIdeographicSpaces) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // The width is six characters, counted as characters and not as bytes: the four of ユーザー get
    // two spaces although they take 12 bytes in UTF-8. Six characters get none, and an empty name
    // becomes six spaces.
    for (const Case& c :
         {Case{"abc", "abc\u3000\u3000\u3000"}, Case{"ユーザー", "ユーザー\u3000\u3000"},
          Case{"六文字の名前", "六文字の名前"}, Case{"", "\u3000\u3000\u3000\u3000\u3000\u3000"}}) {
        User().SetPLAYER_NAME(c.name);
        EXPECT_EQ(m_Phase.GetPlayerName(P2), c.shown) << c.name;
    }
    // A name longer than six characters (from an older record) is shown whole.
    User().m_strPlayerName = "七文字のなまえ";
    // Seven characters leave nothing to pad, and the name is not cut to six.
    EXPECT_EQ(m_Phase.GetPlayerName(P2), "七文字のなまえ");

    EXPECT_EQ(m_Phase.GetPlayerName(DEALER), "ＣＯＭ１\u3000\u3000");
    // The number follows the seat and not the count of computers: P4 is number 5 although the user
    // occupies P2.
    EXPECT_EQ(m_Phase.GetPlayerName(P4), "ＣＯＭ５\u3000\u3000");
}

TEST_F(GameControllerTest, AfterALostConnectionTheOnlineNamesAreShown) {
    VariableManager& vm = VariableManager::instance();
    vm.m_eDisconnectStatus = VariableManager::E_DISCONNECT_STATUS::CLIENT_DISCONNECT;
    vm.m_listOnlinePlayerName = {
        {P1, "ab", false}, {P2, "me", true}, {P3, "", false}, {P4, "<b>x", false}};
    EXPECT_EQ(m_Phase.GetPlayerName(P1), "ab\u3000\u3000\u3000\u3000");
    // An empty online name stays blank. Only a seat with no entry at all, like DEALER below, falls
    // back to the computer name.
    EXPECT_EQ(m_Phase.GetPlayerName(P3), "\u3000\u3000\u3000\u3000\u3000\u3000");
    // Another device's name is shown as typed, never read as markup.
    EXPECT_EQ(m_Phase.GetPlayerName(P4), "\uFF1Cb>x\u3000\u3000");
    EXPECT_EQ(m_Phase.GetPlayerName(DEALER), "ＣＯＭ１\u3000\u3000");  // no entry for the seat
    User().SetPLAYER_NAME("own");
    // For the user's own seat the name in his settings wins over the "me" in the list.
    EXPECT_EQ(m_Phase.GetPlayerName(P2), "own\u3000\u3000\u3000");
}

TEST_F(GameControllerTest, TheOnlineNamesFollowTheSeatsAfterAReDealOffline) {
    VariableManager& vm = VariableManager::instance();
    vm.m_listOnlinePlayerName = {{P1, "a", false}, {P2, "me", true}, {P3, "b", false}};
    GC_DecideOrder::ReseatOnlineNames(P4);
    // The entry flagged true is the user's and must land on P4. The other two only have to get
    // seats that differ from his and from each other, so the test does not fix which ones.
    EXPECT_EQ(vm.m_listOnlinePlayerName[1].m_ePlayer, P4);
    EXPECT_NE(vm.m_listOnlinePlayerName[0].m_ePlayer, P4);
    EXPECT_NE(vm.m_listOnlinePlayerName[2].m_ePlayer, P4);
    EXPECT_NE(vm.m_listOnlinePlayerName[0].m_ePlayer, vm.m_listOnlinePlayerName[2].m_ePlayer);
}

TEST_F(GameControllerTest, RuleSummaryWithAndWithoutTheJoker) {
    EXPECT_EQ(
        GameController::GetAdditionalRules(false),
        "「よろめき」が無効\n「Joker」を使用\n「Joker請求」が無効\n「セイム2」は1巡目から有効");
    // Passing true appends the strength list to the same summary, so the first part is compared
    // with the short form.
    EXPECT_EQ(GameController::GetAdditionalRules(true),
              GameController::GetAdditionalRules(false) +
                  "\n\n「カードの強さ」\n\t1.オールマイティ\n\t2.台札のJoker\n\t3.正ジャック"
                  "\n\t4.裏ジャック\n\t5.セイム2\n\t6.切り札\n\t7.台札のスート\n\t8.その他");

    NapoleonRule::SetUSE_JOKER(false);
    const std::string summary = GameController::GetAdditionalRules(false);
    // The summary above has four lines and three line breaks. Without the Joker one line goes,
    // which leaves two breaks.
    EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 2);
    const std::string menu = GameController::GetAdditionalRules(true);
    EXPECT_EQ(menu.find("台札のJoker"), std::string::npos);
    // The Joker's entry also leaves the strength list and the entries below it move up, so the
    // last one goes from 8 to 7.
    EXPECT_NE(menu.find("\n\t7.その他"), std::string::npos);
}

TEST_F(GameControllerTest, RoleMarksAreColouredBySide) {
    SetRoles(P2, P4);  // the user is the Napoleon
    // Blue is the user's side and red the other. The same mark therefore changes colour with the
    // user's role: 連 is red while he is the Napoleon and blue once he is allied himself.
    EXPECT_EQ(m_Phase.GetRole(P2), "【<color=blue>ナ</color>】");
    EXPECT_EQ(m_Phase.GetRole(P4), "【<color=blue>副</color>】");
    EXPECT_EQ(m_Phase.GetRole(P1), "【<color=red>連</color>】");
    SetRoles(DEALER, DEALER);  // the user is allied
    EXPECT_EQ(m_Phase.GetRole(DEALER), "【<color=red>ナ・副</color>】");
    EXPECT_EQ(m_Phase.GetRole(P3), "【<color=blue>連</color>】");
}

TEST_F(GameControllerTest, AdjutantCardTexts) {
    // The trump suit has to be set first, since the Heart jack is the 正ジャック only while hearts are
    // trumps. The Heart 7 has no such title, so its text ends without the third line.
    NapoleonRule::SetTRUMP_SUIT(E_SUIT::HEART);
    const int32_t frontJack = Card(H, 11);
    EXPECT_EQ(
        GC_SelectAdjutantCard::GetShowAdjutantCard(frontJack),
        "副官指定のカードは\n" + Trump::GetColorSuitAndNumberName(frontJack) + "\n（正ジャック）");
    EXPECT_EQ(GC_SelectAdjutantCard::GetShowAdjutantCard(Card(H, 7)),
              "副官指定のカードは\n" + Trump::GetColorSuitAndNumberName(Card(H, 7)));
    EXPECT_EQ(GC_SelectAdjutantCard::GetAdjutantCardInfo(0),
              "副官は" + Trump::GetColorSuitAndNumberName(0) + "（オールマイティ）");
}

TEST_F(GameControllerTest, ResultBannerTextAndColour) {
    ResultData result;
    result.m_eNapoleon = P2;
    result.m_eAdjutant = P4;
    result.m_eMyPlayer = P2;
    result.m_bNapoleonForceWin = true;
    result.m_nNapoleonForcePoints = 20;
    // All 20 points make the victory a perfect one. The colour is blue because the user, as the
    // Napoleon, is on the winning side.
    EXPECT_EQ(GC_Result::GetResultText(result),
              "<color=#0000FFFF>ナポレオン軍の\n完全勝利</color>");
    // Declared 16, 15 against 5: the allied forces reach their goal of 5.
    result.m_nNapoleonDeclareNum = 16;
    result.m_bNapoleonForceWin = false;
    result.m_nNapoleonForcePoints = 15;
    result.m_nAlliedForcePoints = 5;
    // The two sides share 20 points, so 5 for the allied forces leave the Napoleon with 15, one
    // short of his 16. The text is red because the user's side lost.
    EXPECT_EQ(GC_Result::GetResultText(result), "<color=#FF0000FF>連合軍の\n勝利</color>");
}

class SaveGameLogTest : public GameControllerTest {
protected:
    // googletest builds a new fixture for each test, so the counts start at zero and the expected
    // numbers come from a single SaveGameLog call.
    SD_GameLog m_Log;
};

TEST_F(SaveGameLogTest, CountsTheOwnRoleAndEveryOwnDeclaration) {
    SetRoles(P2, P2);  // the user plays alone
    m_Table.gi.m_NapoleonDeclare = S_Declare(true, S, 15);
    // The user declared Heart 13, then Spade 15 in the second round.
    for (const S_Declare& decl : {S_Declare(), S_Declare(), S_Declare(true, H, 13), S_Declare(),
                                  S_Declare(), S_Declare(), S_Declare(), S_Declare(true, S, 15)}) {
        // An entry carries no seat; its position tells whose it is, counting from DEALER in rounds
        // of five. Heart 13 at index 2 and Spade 15 at index 7 both belong to P2, as 7 - 5 = 2.
        m_Table.gi.AddDeclareLog(decl);
    }
    // Every picture card to the user: a perfect win.
    std::vector<int32_t> pictures;
    for (int32_t id = 0; id < 52; ++id) {
        if (NapoleonRule::IsPointCard(id)) {
            pictures.push_back(id);
        }
    }
    m_Table.P(P2).AddPointCards(pictures);

    GC_EndGame::SaveGameLog(m_Table.gi, m_Log);
    EXPECT_EQ(m_Log.PLAY_COUNT(), 1);
    const SD_GameLog::RoleRecord& role = m_Log.GetRoleRecord(E_ROLE::NAPOLEON_AND_ADJUTANT);
    EXPECT_EQ(role.BE_COUNT(), 1);
    EXPECT_EQ(role.WIN_COUNT(), 1);
    EXPECT_EQ(role.PERFECT_WIN_COUNT(), 1);
    EXPECT_EQ(role.TOTAL_POINT(), 20);
    EXPECT_EQ(m_Log.GetDeclareRecord(H).DECLARE_COUNT(), 1);
    // For a declaration the total adds up the declared number and not the points won. Heart 13
    // counts although it was outbid later, by the user himself.
    EXPECT_EQ(m_Log.GetDeclareRecord(H).TOTAL_POINT(), 13);
    EXPECT_EQ(m_Log.GetDeclareRecord(S).DECLARE_COUNT(), 1);
    EXPECT_EQ(m_Log.GetDeclareRecord(S).TOTAL_POINT(), 15);
    // The combined role has a record of its own, so playing alone leaves the plain Napoleon record
    // untouched.
    EXPECT_EQ(m_Log.GetRoleRecord(E_ROLE::NAPOLEON).BE_COUNT(), 0);
}

// Ten tricks led by PLAYER1: `first` is trick 1 (or the trick given), the rest plain cards.
void PlayTenTricks(Table& table, const std::vector<std::pair<int, Cards>>& special) {
    // Cards named in special are left out, so no card is played twice. Ids 0, 24, 41 and 52 are
    // left out even when not named, because the tests count events caused by these cards and a
    // stray one would change the result.
    Cards plain;
    for (int32_t id = 0; id < 53; ++id) {
        bool used = false;
        for (const auto& [n, cards] : special) {
            used = used || Trump::HasCard(id, cards);
        }
        if (!used && id != 0 && id != 24 && id != 41 && id != 52) {
            plain.push_back(id);
        }
    }
    // Ten tricks need 50 cards and plain holds at most 49, so special has to supply the rest. With
    // {0, 24} given, 48 places remain for 49 plain cards.
    std::size_t next = 0;
    for (int n = 1; n <= 10; ++n) {
        Cards cards;
        for (const auto& [trick, given] : special) {
            if (trick == n) {
                cards = given;
            }
        }
        // The given cards stay in front and are filled up from behind, so the first is led by
        // PLAYER1 and the second is played by PLAYER2.
        while (cards.size() < 5) {
            cards.push_back(plain[next++]);
        }
        table.PlayCards(P1, cards);
        table.EndTrick(P1);
    }
}

TEST_F(SaveGameLogTest, YoromekiIsCountedForTheWinnerAndTheAlmightyPlayer) {
    // Yoromeki is off under the default rules that SetUp loads, so it has to be switched on before
    // the log is saved.
    NapoleonRule::SetYOROMEKI(true);
    NapoleonRule::SetTRUMP_SUIT(S);
    SetRoles(P1, P3);
    // Trick 1: PLAYER1 leads the Almighty, the user (PLAYER2) answers with the Heart Q.
    PlayTenTricks(m_Table, {{1, {0, 24}}});
    GC_EndGame::SaveGameLog(m_Table.gi, m_Log);
    EXPECT_EQ(m_Log.DO_YOROMEKI_COUNT(), 1);
    EXPECT_EQ(m_Log.BE_DONE_YOROMEKI_COUNT(), 0);

    // The same tricks are saved again with the user moved to P1, who played the Almighty. The
    // event is now counted on the other side: 0 done and 1 suffered, where P2 had 1 and 0.
    SD_GameLog other;
    m_Table.gi.m_eMyPlayer = P1;
    m_Table.P(P1).m_eRole = E_ROLE::NAPOLEON;
    GC_EndGame::SaveGameLog(m_Table.gi, other);
    EXPECT_EQ(other.DO_YOROMEKI_COUNT(), 0);
    EXPECT_EQ(other.BE_DONE_YOROMEKI_COUNT(), 1);
}

TEST_F(SaveGameLogTest, TheFirstJokerRequestIsCountedOnce) {
    NapoleonRule::SetREQUIRE_JOKER(true);
    NapoleonRule::SetTRUMP_SUIT(S);
    SetRoles(P1, P3);
    struct Case {
        std::vector<std::pair<int, Cards>> tricks;
        E_PLAYER me;
        int doCount;
        int beDoneCount;
    };
    // Club 3 led by PLAYER1 in trick 2; the Joker follows at position 1 (PLAYER2).
    const std::vector<Case> cases = {
        {{{2, {41, 52}}}, P1, 1, 0},
        {{{2, {41, 52}}}, P2, 0, 1},
        {{{2, {41, 52}}}, P3, 0, 0},
        {{{1, {Card(H, 2), 52}}, {2, {41}}}, P1, 0, 0},  // the Joker was already out
    };
    // P1 leads Club 3 and made the request, P2 holds the Joker and suffered it, and P3 only looked
    // on. In the last row the Joker falls in trick 1, so the Club 3 of trick 2 has nothing left to
    // call for.
    for (const Case& c : cases) {
        // A new table for each case, because the played tricks pile up in it. SetRoles writes to
        // m_Table only, so the roles are set here by hand.
        Table table;
        table.gi.m_eMyPlayer = c.me;
        for (E_PLAYER seat : Player::GetAllPlayer()) {
            table.P(seat).m_eRole = seat == P1 ? E_ROLE::NAPOLEON : E_ROLE::ALLIED_FORCES;
        }
        table.gi.m_eNapoleonPlayer = P1;
        PlayTenTricks(table, c.tricks);
        SD_GameLog log;
        GC_EndGame::SaveGameLog(table.gi, log);
        EXPECT_EQ(log.DO_REQUIRE_JOKER_COUNT(), c.doCount) << NameOf(c.me);
        EXPECT_EQ(log.BE_DONE_REQUIRE_JOKER_COUNT(), c.beDoneCount) << NameOf(c.me);
    }
}

}  // namespace
