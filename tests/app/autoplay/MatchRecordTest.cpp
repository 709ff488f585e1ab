/*
 * Pins down the exact JSON text that MatchRecord::ToJson writes for a match. SetUp builds a table
 * with known hands and a finished bidding; PlayTwoTricks adds contract, roles and tricks for the
 * test that needs a played match. The expected strings fix key order as well as values, so a new
 * or moved field has to be changed here too. NapoleonRule keeps its settings in static state that
 * the record reads, which is why it is reset around the tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/autoplay/MatchRecord.h"
#include "match/MatchFixture.h"

namespace {

using namespace match_test;

// A match built by hand: seat 2 is the user, PLAYER1 the Napoleon with Spade 14 after a Heart
// 13, the Spade A names PLAYER3 as adjutant, two tricks played.
class MatchRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rules are static and may still hold what an earlier test set, so each test starts
        // from the defaults.
        NapoleonRule::DefaultRule();
        NapoleonRule::SetTRUMP_SUIT(S);
        Table& t = m_table;
        for (int seat = 0; seat < 5; ++seat) {
            // Seat 3 gets 30 to 39, and so on; with the rest cards 50 to 52, the recorded deck is
            // simply 0 to 52 in order.
            for (int i = 0; i < 10; ++i) {
                t.P(static_cast<E_PLAYER>(seat)).m_DealtCards.push_back(seat * 10 + i);
            }
        }
        t.gi.m_RestCards = {50, 51, 52};
        t.gi.m_eMyPlayer = P2;
        t.gi.AddDeclareLog(S_Declare(true, H, 13));
        t.gi.AddDeclareLog(S_Declare(true, S, 14));
        // The log entries name no seat; the record numbers them in turn from seat 0. After the
        // bids of seats 0 and 1, these four passes belong to seats 2, 3, 4 and 0.
        for (int i = 0; i < 4; ++i) {
            t.gi.AddDeclareLog(S_Declare(false, E_SUIT::NUM, 13));
        }
    }
    // Called only by the played-match test; without it the table is in the state a re-deal leaves,
    // with bidding and nothing after it.
    void PlayTwoTricks() {
        Table& t = m_table;
        t.gi.m_eNapoleonPlayer = P1;
        t.gi.m_NapoleonDeclare = S_Declare(true, S, 14);
        // Card id 0 is the Spade A, which DEALER plays in the first trick.
        t.gi.m_nAdjutantCardID = 0;
        t.gi.m_eAdjutantPlayer = DEALER;
        t.P(P1).m_DealtAdditionalCards = std::vector<int32_t>{50, 51, 52};
        // Card 11 comes from the Napoleon's own hand and 50 and 51 from the rest, so discards and
        // rest cards differ in the record.
        t.P(P1).m_DiscardCards = std::vector<int32_t>{11, 50, 51};
        for (int seat = 0; seat < 5; ++seat) {
            t.P(static_cast<E_PLAYER>(seat)).m_eRole = E_ROLE::ALLIED_FORCES;
        }
        t.P(P1).m_eRole = E_ROLE::NAPOLEON;
        t.P(DEALER).m_eRole = E_ROLE::ADJUTANT;
        // Spade K led by the Napoleon, the Spade A wins it; then a Club trick led by DEALER (not
        // all one suit, so its Club 2 is no Same-2).
        t.PlayCards(P1, {Card(S, 13), Card(S, 2), Card(S, 3), Card(S, 4), Card(S, 1)});
        // Cards are listed from the leader onwards, so the fifth card of a trick led by seat 1 is
        // that of seat 0.
        t.EndTrick(DEALER);
        t.PlayCards(DEALER, {Card(C, 5), Card(C, 13), Card(C, 2), Card(C, 3), Card(H, 4)});
        t.EndTrick(P1);
    }

    Table m_table;
};

TEST_F(MatchRecordTest, ARedealEndsAfterTheBidding) {
    const std::string line = MatchRecord::ToJson(m_table.gi, 42, 3, true);
    // One match is one line of the record file, so the text must hold no line break of its own.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const std::string head =
        R"({"seed":42,"match":3,"rules":{"least":13,"yoromeki":false,"useJoker":true,)"
        R"("requireJoker":false,"same2":"FROM_TRICK_1","allPass":"Reset",)"
        R"("strength":[0,1,2,3,4,5,6,7]},"mySeat":2,"deck":[)";
    ASSERT_EQ(line.substr(0, head.size()), head);
    // The deck runs straight from the dealt cards into the rest cards, and a pass is still written
    // with its suit and number.
    EXPECT_NE(line.find(R"(,48,49,50,51,52],"declarations":[{"seat":0,"declare":true,)"
                        R"("suit":"HEART","number":13},{"seat":1,"declare":true,"suit":"SPADE",)"
                        R"("number":14},{"seat":2,"declare":false,"suit":"NUM","number":13},)"),
              std::string::npos)
        << line;
    const std::string tail =
        R"({"seat":0,"declare":false,"suit":"NUM","number":13}],"redeal":true})";
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
}

TEST_F(MatchRecordTest, APlayedMatchCarriesTheRecordsOwnValues) {
    PlayTwoTricks();
    const std::string line = MatchRecord::ToJson(m_table.gi, 7, 1, false);
    // Seat 0 takes two points with the first trick and seat 1 one with the second. They are
    // adjutant and Napoleon, so their side has 2 + 1 = 3, far below the 14 of the contract, and
    // the win flag is false.
    const std::string played =
        R"("redeal":false,"napoleon":1,"contract":{"suit":"SPADE","number":14},)"
        R"("adjutantCard":0,"rest":[50,51,52],"discards":[11,50,51],"adjutant":0,)"
        R"("roles":["ADJUTANT","NAPOLEON","ALLIED_FORCES","ALLIED_FORCES","ALLIED_FORCES"],)"
        R"("tricks":[{"leader":1,"cards":[12,1,2,3,0],"winner":0,"way":"ALMIGHTY"},)"
        R"({"leader":0,"cards":[43,51,40,41,16],"winner":1,"way":"LEAD"}],)"
        R"("points":[2,1,0,0,0],"napoleonForcePoints":3,"alliedForcePoints":0,)"
        R"("napoleonForceWin":false})";
    // Sizes are unsigned: with a shorter line the subtraction below would wrap around and substr
    // would throw.
    ASSERT_GE(line.size(), played.size());
    EXPECT_EQ(line.substr(line.size() - played.size()), played) << line;
}

TEST_F(MatchRecordTest, RulesAreThoseInForce) {
    NapoleonRule::SetUSE_JOKER(false);
    NapoleonRule::SetYOROMEKI(true);
    NapoleonRule::SetLEAST_DECLARE_CARD_NUMBER(11);
    NapoleonRule::SetUSE_SAME_2(NapoleonRule::E_SAME_2::NONE);
    NapoleonRule::SetDECLARE_ALL_PASS(NapoleonRule::E_DECLARE_ALL_PASS::FirstMust);
    // Swaps the values of two ways to win: position 1 becomes 5 and position 5 becomes 1, which
    // gives [0,5,2,3,4,1,6,7].
    NapoleonRule::SetStrength(NapoleonRule::E_HOW_TO_WIN::ALMIGHTY, 5);
    NapoleonRule::SetStrength(NapoleonRule::E_HOW_TO_WIN::SAME_2, 1);
    const std::string line = MatchRecord::ToJson(m_table.gi, 1, 1, true);
    EXPECT_NE(line.find(R"("rules":{"least":11,"yoromeki":true,"useJoker":false,)"
                        R"("requireJoker":false,"same2":"NONE","allPass":"FirstMust",)"
                        R"("strength":[0,5,2,3,4,1,6,7]})"),
              std::string::npos)
        << line;
    // Puts the static rules back, so that tests outside this fixture do not inherit these.
    NapoleonRule::DefaultRule();
}

}  // namespace
