/*
 * Checks how command-line arguments become AutoplayOptions and how rule overrides reach a SD_User
 * record. Parse gives either a filled result or an empty one with a message in `error`, and the
 * tests hold it to both halves. Most of them walk a table of argument lists, one of accepted lines
 * with their expected values and one of refused lines. No engine or match is involved, so a case
 * can be added by adding a row.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayOptions.h"
#include "save/SD_User.h"

namespace {

using Args = std::vector<std::string>;

TEST(AutoplayOptionsTest, ParsesTheWholeCommandLine) {
    std::string error;
    const auto options = AutoplayOptions::Parse(
        {"--headless", "--autoplay", "--matches", "25", "--seed", "9", "--record", "out.jsonl",
         "--rule", "useJoker=false", "--rule", "strength=5,4,3,2,1"},
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->m_nMatches, 25);
    // The seed is optional, so its presence is asserted before it is dereferenced; likewise the
    // rule count before the list is indexed.
    ASSERT_TRUE(options->m_nSeed);
    EXPECT_EQ(*options->m_nSeed, 9u);
    EXPECT_EQ(options->m_strRecordPath, "out.jsonl");
    ASSERT_EQ(options->m_Rules.size(), 2u);
    // Repeated --rule options are kept in the order given, and the commas of a strength list stay
    // inside one value.
    EXPECT_EQ(options->m_Rules[1].m_strName, "strength");
    EXPECT_EQ(options->m_Rules[1].m_strValue, "5,4,3,2,1");
    // Whether autoplay is wanted is a separate question from whether the line parses; --headless
    // alone does not ask for it.
    EXPECT_TRUE(AutoplayOptions::IsRequested({"--headless", "--autoplay"}));
    EXPECT_FALSE(AutoplayOptions::IsRequested({"--headless"}));
}

TEST(AutoplayOptionsTest, RefusesWhatItCannotUse) {
    // Each row breaks one thing: a missing or unusable number, an unknown option or rule, a rule
    // without "=", or a value outside its range. For `least`, 10 and 14 lie just outside the
    // accepted 11 to 13. A strength list has to use each of 1 to 5 exactly once, so a short or
    // long list, a repeated 4, a 0 and an empty item are all refused.
    const std::vector<Args> bad = {
        {"--autoplay", "--matches"},
        {"--autoplay", "--matches", "0"},
        {"--autoplay", "--matches", "ten"},
        {"--autoplay", "--seed", "-3"},
        {"--autoplay", "--frames", "3"},
        {"--autoplay", "--rule", "useJoker"},
        {"--autoplay", "--rule", "speed=fast"},
        {"--autoplay", "--rule", "least=14"},
        {"--autoplay", "--rule", "least=10"},
        {"--autoplay", "--rule", "yoromeki=maybe"},
        {"--autoplay", "--rule", "same2=FROM_TRICK_3"},
        {"--autoplay", "--rule", "allPass=2"},
        {"--autoplay", "--rule", "strength=1,2,3,4"},
        {"--autoplay", "--rule", "strength=1,2,3,4,4"},
        {"--autoplay", "--rule", "strength=0,1,2,3,4"},
        {"--autoplay", "--rule", "strength=1,2,3,4,5,6"},
        {"--autoplay", "--rule", "strength=1,2,,3,4"},
    };
    for (const Args& args : bad) {
        // Declared inside the loop, so a message from an earlier row cannot satisfy the check for
        // this one.
        std::string error;
        EXPECT_FALSE(AutoplayOptions::Parse(args, error)) << args.back();
        EXPECT_FALSE(error.empty()) << args.back();
    }
}

// --level sets every seat, --seat-level one seat and wins over --level in either order;
// without both the table keeps its own strategies.
TEST(AutoplayOptionsTest, ParsesTheComputerLevels) {
    using L = E_AI_LEVEL;
    // The index in `levels` is the seat, with DEALER as 0; nullopt means the command line said
    // nothing about that seat.
    struct Case {
        Args args;
        std::array<std::optional<L>, 5> levels;
    };
    // The last row sets all five seats to strong and then seats 0 and 4 to basic, giving basic,
    // strong, strong, strong, basic. The row before it names the seat first, and the later --level
    // still leaves seat 0 strong.
    const std::vector<Case> cases = {
        {{"--autoplay"}, {}},
        {{"--autoplay", "--level", "strong"},
         {L::STRONG, L::STRONG, L::STRONG, L::STRONG, L::STRONG}},
        {{"--autoplay", "--seat-level", "PLAYER2=strong"},
         {std::nullopt, std::nullopt, L::STRONG, std::nullopt, std::nullopt}},
        {{"--autoplay", "--seat-level", "0=strong", "--level", "basic"},
         {L::STRONG, L::BASIC, L::BASIC, L::BASIC, L::BASIC}},
        {{"--autoplay", "--level", "strong", "--seat-level", "DEALER=basic", "--seat-level",
          "4=basic"},
         {L::BASIC, L::STRONG, L::STRONG, L::STRONG, L::BASIC}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto options = AutoplayOptions::Parse(c.args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->m_SeatLevels, c.levels) << ::testing::PrintToString(c.args);
    }
    // Seats end at 4, so both PLAYER5 and 5 are out of range; the other rows lack a level, a seat
    // or a known level name.
    const std::vector<Args> bad = {
        {"--autoplay", "--level"},
        {"--autoplay", "--level", "hard"},
        {"--autoplay", "--seat-level", "PLAYER5=strong"},
        {"--autoplay", "--seat-level", "5=strong"},
        {"--autoplay", "--seat-level", "DEALER"},
        {"--autoplay", "--seat-level", "DEALER=expert"},
        {"--autoplay", "--seat-level", "=strong"},
    };
    for (const Args& args : bad) {
        std::string error;
        EXPECT_FALSE(AutoplayOptions::Parse(args, error)) << args.back();
        EXPECT_FALSE(error.empty()) << args.back();
    }
}

TEST(AutoplayOptionsTest, ParsesAnOnlineRun) {
    // `networkOff` defaults to nullopt, so the rows that leave it out check that the option stays
    // unset.
    struct Case {
        Args args;
        std::string host;
        uint16_t port;
        std::string room;
        bool create;
        int players;
        std::optional<int> networkOff = std::nullopt;
    };
    // The rows sit on the edges of what is accepted: ports 1 and 65535, 2 and 5 players, 0 and 9
    // tricks. The Japanese room name has 16 characters but 48 bytes in UTF-8, so the length limit
    // has to count characters. An IPv6 host loses its brackets, and without --players the count is
    // 2.
    const std::vector<Case> cases = {
        {{"--server", "127.0.0.1:7350", "--create", "room A"},
         "127.0.0.1",
         7350,
         "room A",
         true,
         2},
        {{"--join", "部屋部屋部屋部屋部屋部屋部屋部屋", "--server", "game.example.org:1",
          "--players", "5"},
         "game.example.org",
         1,
         "部屋部屋部屋部屋部屋部屋部屋部屋",
         false,
         5},
        {{"--server", "[::1]:65535", "--players", "3", "--join", "x"}, "::1", 65535, "x", false, 3},
        {{"--server", "h:2", "--join", "x", "--network-off-after-tricks", "0", "--screenshots",
          "dir"},
         "h",
         2,
         "x",
         false,
         2,
         0},
        {{"--network-off-after-tricks", "9", "--server", "h:2", "--create", "x"},
         "h",
         2,
         "x",
         true,
         2,
         9},
    };
    for (const Case& c : cases) {
        Args args = {"--headless", "--autoplay", "--online", "--matches", "2"};
        // The row's arguments follow the common ones, and within a row server, room and the rest
        // come in varying order, so Parse must not depend on their order.
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string error;
        const auto options = AutoplayOptions::Parse(args, error);
        ASSERT_TRUE(options) << error;
        ASSERT_TRUE(options->m_Online);
        const OnlineAutoplayOptions& online = *options->m_Online;
        EXPECT_EQ(online.m_strHost, c.host);
        EXPECT_EQ(online.m_nPort, c.port);
        EXPECT_EQ(online.m_strRoom, c.room);
        EXPECT_EQ(online.m_bCreate, c.create);
        EXPECT_EQ(online.m_nPlayers, c.players);
        // Compares the optionals themselves: 0 tricks is a real setting and has to differ from
        // nullopt.
        EXPECT_EQ(online.m_nNetworkOffAfterTricks, c.networkOff);
        EXPECT_EQ(options->m_nMatches, 2);
    }
    std::string error;
    const auto offline = AutoplayOptions::Parse({"--autoplay", "--matches", "3"}, error);
    ASSERT_TRUE(offline) << error;
    EXPECT_FALSE(offline->m_Online);
    OnlineAutoplayOptions v6;
    v6.m_strHost = "::1";
    v6.m_nPort = 80;
    // The brackets come back when the address is written out, because in "::1:80" the port could
    // not be told from the address.
    EXPECT_EQ(v6.Server(), "[::1]:80");
}

TEST(AutoplayOptionsTest, RefusesAnOnlineRunItCannotMake) {
    // The part common to every row is valid, so a refusal has to come from the tail.
    const Args online = {"--autoplay", "--online"};
    // A run needs a server and exactly one of --create and --join, given once. The port has to be
    // a whole number from 1 to 65535, so 0, 65536 and "80x" fail, and an IPv6 host needs its
    // brackets. Room names of 17 characters fail in both scripts, as do an empty one and one with
    // a line break. Ten tricks are one more than the highest accepted count.
    const std::vector<Args> bad = {
        {"--server"},
        {"--server", "127.0.0.1:7350"},
        {"--create", "a"},
        {"--join", "a", "--server", "127.0.0.1"},
        {"--join", "a", "--server", "127.0.0.1:"},
        {"--join", "a", "--server", ":7350"},
        {"--join", "a", "--server", "127.0.0.1:0"},
        {"--join", "a", "--server", "127.0.0.1:65536"},
        {"--join", "a", "--server", "127.0.0.1:-1"},
        {"--join", "a", "--server", "127.0.0.1:80x"},
        {"--join", "a", "--server", "::1:7350"},
        {"--join", "a", "--server", "[::1]7350"},
        {"--join", "a", "--server", "[]:7350"},
        {"--join", "a", "--server", "host name:7350"},
        {"--join", "a", "--server", "-host:7350"},
        {"--join", "a", "--server", "h:1", "--create", "b"},
        {"--join", "a", "--server", "h:1", "--join", "b"},
        {"--join", "", "--server", "h:1"},
        {"--join", std::string(17, 'r'), "--server", "h:1"},
        {"--join", "部屋部屋部屋部屋部屋部屋部屋部屋部", "--server", "h:1"},
        {"--join", "a\nb", "--server", "h:1"},
        {"--join", "a", "--server", "h:1", "--players", "1"},
        {"--join", "a", "--server", "h:1", "--players", "6"},
        {"--join", "a", "--server", "h:1", "--players"},
        {"--join", "a", "--server", "h:1", "--network-off-after-tricks", "10"},
        {"--join", "a", "--server", "h:1", "--network-off-after-tricks", "-1"},
        {"--join", "a", "--server", "h:1", "--network-off-after-tricks", "3x"},
        {"--join", "a", "--server", "h:1", "--network-off-after-tricks"},
        {"--join"},
    };
    for (const Args& tail : bad) {
        Args args = online;
        args.insert(args.end(), tail.begin(), tail.end());
        std::string error;
        EXPECT_FALSE(AutoplayOptions::Parse(args, error)) << ::testing::PrintToString(tail);
        EXPECT_FALSE(error.empty()) << ::testing::PrintToString(tail);
    }
    // What only an online run takes.
    for (const Args& args : std::vector<Args>{{"--autoplay", "--server", "h:1"},
                                              {"--autoplay", "--create", "a"},
                                              {"--autoplay", "--players", "3"},
                                              {"--autoplay", "--network-off-after-tricks", "3"}}) {
        std::string error;
        EXPECT_FALSE(AutoplayOptions::Parse(args, error)) << args[1];
        // The message has to name the missing option, so that the user learns what to add.
        EXPECT_NE(error.find("--online"), std::string::npos) << error;
    }
}

TEST(AutoplayOptionsTest, OverridesChangeTheUserRecordInMemoryOnly) {
    SD_User user;
    std::string error;
    // Also covers the spellings of a switch: "on" and "true" here, "0" for off further down.
    ASSERT_TRUE(RuleOverrides::Apply({{"least", "11"},
                                      {"yoromeki", "true"},
                                      {"requireJoker", "on"},
                                      {"same2", "FROM_TRICK_2"},
                                      {"allPass", "FirstMust"},
                                      {"strength", "2,1,5,4,3"}},
                                     user, error))
        << error;
    EXPECT_EQ(user.USE_LEAST_DECLARE_CARD_NUMBER(), 11);
    EXPECT_TRUE(user.USE_YOROMEKI());
    EXPECT_TRUE(user.USE_REQUIRE_JOKER());
    EXPECT_EQ(user.USE_SAME_2(), NapoleonRule::E_SAME_2::FROM_TRICK_2);
    EXPECT_EQ(user.USE_DECLARE_ALL_PASS(), NapoleonRule::E_DECLARE_ALL_PASS::FirstMust);
    // The strength list is positional: Almighty, Joker, front Jack, back Jack, Same 2. "2,1,5,4,3"
    // therefore gives the front Jack 5.
    EXPECT_EQ(user.GetStrength(NapoleonRule::E_HOW_TO_WIN::ALMIGHTY), 2);
    EXPECT_EQ(user.GetStrength(NapoleonRule::E_HOW_TO_WIN::JOKER), 1);
    EXPECT_EQ(user.GetStrength(NapoleonRule::E_HOW_TO_WIN::FRONT_JACK), 5);
    EXPECT_EQ(user.GetStrength(NapoleonRule::E_HOW_TO_WIN::BACK_JACK), 4);
    EXPECT_EQ(user.GetStrength(NapoleonRule::E_HOW_TO_WIN::SAME_2), 3);
    // The overrides change values without marking the record as changed.
    EXPECT_FALSE(user.m_bChanged);

    // Without the Joker there is no Joker request, whatever the order of the overrides.
    ASSERT_TRUE(RuleOverrides::Apply({{"requireJoker", "true"}, {"useJoker", "0"}}, user, error));
    // The request was turned on in the same call, before the Joker was turned off, and still ends
    // up off.
    EXPECT_FALSE(user.USE_JOKER());
    EXPECT_FALSE(user.USE_REQUIRE_JOKER());

    // A bad override leaves the record as it was.
    EXPECT_FALSE(RuleOverrides::Apply({{"least", "12"}, {"least", "99"}}, user, error));
    EXPECT_EQ(user.USE_LEAST_DECLARE_CARD_NUMBER(), 11);
}

}  // namespace
