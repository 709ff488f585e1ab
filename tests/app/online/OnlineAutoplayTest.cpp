// Headless online runs of the real program against the real room server, each device a process
// of its own with its own folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "app/online/OnlineProcesses.h"
#include "platform/store/SqlitePreferencesStore.h"

namespace {

using namespace onlinetest;

class OnlineAutoplayTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(m_Server.Port(), 0) << m_Server.Output(); }
    std::vector<std::string> Online(const std::string& role, const std::string& room,
                                    int players = 2) {
        return {"--online", "--server",  m_Server.Address(),      role,
                room,       "--players", std::to_string(players), "--matches",
                "1"};
    }
    Server m_Server;
};

struct MatchCase {
    const char* name;
    int players;
    int matches;                            // each in a room of its own, one after the other
    std::vector<std::string> creatorRules;  // --rule values of the creator
    const char* rulesInRecord;              // a piece of every record line
};

class OnlineMatchTest : public OnlineAutoplayTest,
                        public ::testing::WithParamInterface<MatchCase> {};

// Every device plays the same match: the same lines, each device at a seat of its own, the
// room's rules those of the creator, and each device's statistics count the match once.
TEST_P(OnlineMatchTest, EveryDeviceRecordsTheSameMatch) {
    const MatchCase& c = GetParam();
    const std::string room = std::string("卓") + c.name;
    auto args = [&](bool creator, const std::filesystem::path& record) {
        std::vector<std::string> a = {"--online",
                                      "--server",
                                      m_Server.Address(),
                                      creator ? "--create" : "--join",
                                      room,
                                      "--players",
                                      std::to_string(c.players),
                                      "--matches",
                                      std::to_string(c.matches),
                                      "--seed",
                                      "11",
                                      "--record",
                                      record.string()};
        if (creator) {
            for (const std::string& rule : c.creatorRules) {
                a.insert(a.end(), {"--rule", rule});
            }
        }
        return a;
    };
    std::vector<std::unique_ptr<Device>> devices;
    TempDir records;  // every device's record file, side by side
    for (int i = 0; i < c.players; ++i) {
        const auto record = records.Path() / ("device" + std::to_string(i) + ".jsonl");
        devices.push_back(std::make_unique<Device>(args(i == 0, record)));
        if (i == 0) {
            ASSERT_TRUE(devices[0]->Process().WaitFor(std::regex("online: in room"), START_LIMIT))
                << devices[0]->Process().Output();
        }
    }
    const std::string played = "matches played: " + std::to_string(c.matches) + "\n";
    const std::string counted = "statistics: " + std::to_string(c.matches) + " matches\n";
    for (const auto& device : devices) {
        EXPECT_EQ(device->Process().WaitExit(MATCH_LIMIT), 0) << device->Process().Output();
        EXPECT_NE(device->Process().Out().find(played), std::string::npos)
            << device->Process().Output();
        EXPECT_NE(device->Process().Out().find(counted), std::string::npos)
            << device->Process().Output();
    }
    const std::vector<std::string> first = LinesWithoutMySeat(records.Path() / "device0.jsonl");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first.back().find("\"redeal\":false"), std::string::npos) << first.back();
    const auto finished = std::count_if(first.begin(), first.end(), [](const std::string& line) {
        return line.find("\"redeal\":false") != std::string::npos;
    });
    EXPECT_EQ(finished, c.matches);
    for (const std::string& line : first) {
        EXPECT_NE(line.find(c.rulesInRecord), std::string::npos) << line;
    }
    std::map<int, int> seats;
    for (int i = 0; i < c.players; ++i) {
        const auto path = records.Path() / ("device" + std::to_string(i) + ".jsonl");
        EXPECT_EQ(LinesWithoutMySeat(path), first) << "device " << i;
        std::ifstream in(path);
        std::string line;
        std::getline(in, line);
        ++seats[MySeat(line)];
    }
    EXPECT_EQ(seats.size(), static_cast<std::size_t>(c.players));
}

struct FaultCase {
    const char* name;
    int players;
    int victim;  // the device switched off in the middle of the match (0: the creator)
};

class OnlineFaultTest : public OnlineAutoplayTest,
                        public ::testing::WithParamInterface<FaultCase> {};

// A device switched off in the middle of a match: the others play the match to its end (the
// master client, a new one if the creator went, plays the seat that was left) and record the
// same lines.
TEST_P(OnlineFaultTest, TheOthersFinishTheMatchWithTheSameRecord) {
    const FaultCase& c = GetParam();
    const std::string room = std::string("故障") + c.name;
    TempDir records;
    std::vector<std::unique_ptr<Device>> devices;
    for (int i = 0; i < c.players; ++i) {
        const auto record = records.Path() / ("device" + std::to_string(i) + ".jsonl");
        std::vector<std::string> args = {"--online",
                                         "--server",
                                         m_Server.Address(),
                                         i == 0 ? "--create" : "--join",
                                         room,
                                         "--players",
                                         std::to_string(c.players),
                                         "--matches",
                                         "1",
                                         "--seed",
                                         "5",
                                         "--record",
                                         record.string()};
        // The victim's own log says how far its table has gone.
        devices.push_back(std::make_unique<Device>(
            args, i == c.victim ? std::vector<std::string>{"NAPOLEON_AUTOPLAY_LOG=1"}
                                : std::vector<std::string>{}));
        if (i == 0) {
            ASSERT_TRUE(devices[0]->Process().WaitFor(std::regex("online: in room"), START_LIMIT))
                << devices[0]->Process().Output();
        }
    }
    Child& victim = devices[static_cast<std::size_t>(c.victim)]->Process();
    ASSERT_TRUE(victim.WaitFor(std::regex("3トリックの開始"), MATCH_LIMIT)) << victim.Output();
    victim.Kill();
    std::vector<std::vector<std::string>> lines;
    for (int i = 0; i < c.players; ++i) {
        if (i == c.victim) {
            continue;
        }
        Child& process = devices[static_cast<std::size_t>(i)]->Process();
        EXPECT_EQ(process.WaitExit(MATCH_LIMIT), 0) << process.Output();
        EXPECT_NE(process.Out().find("matches played: 1\n"), std::string::npos) << process.Output();
        lines.push_back(
            LinesWithoutMySeat(records.Path() / ("device" + std::to_string(i) + ".jsonl")));
    }
    ASSERT_FALSE(lines.front().empty());
    EXPECT_NE(lines.front().back().find("\"redeal\":false"), std::string::npos);
    for (const auto& other : lines) {
        EXPECT_EQ(other, lines.front());
    }
}

// The connection manager's texts as the run prints them (line breaks as \n).
constexpr const char* TEXT_CLIENT_NOT_NETWORK =
    "通信が利用できません。\\n通信対戦に参加しているときは通信の切断が起こらないようにしてくださ"
    "い。";
constexpr const char* TEXT_HOST_NOT_NETWORK =
    "通信が利用できません。\\n他のプレイヤーの進行にも影響を与える可能性がありますので、できる限"
    "り通信の切断が起こらないようにしてください。";
constexpr const char* TEXT_END_ONLY_ONE =
    "オンラインの他のプレイヤーがいなくなったので、通信を切断しました。";

std::vector<std::string> DialogLines(const std::string& out) {
    std::vector<std::string> lines;
    const std::regex dialog(R"re(online: the dialog says "([^\n]*)"\n)re");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), dialog);
         it != std::sregex_iterator(); ++it) {
        lines.push_back((*it)[1].str());
    }
    return lines;
}

// The deck and the first `count` tricks of a record line.
std::string DeckAndFirstTricks(const std::string& line, int count) {
    std::smatch deck;
    std::string result =
        std::regex_search(line, deck, std::regex(R"("deck":\[[0-9,]*\])")) ? deck.str() : "";
    const std::regex trick(R"(\{"leader":[^}]*\})");
    auto it = std::sregex_iterator(line.begin(), line.end(), trick);
    for (int i = 0; i < count && it != std::sregex_iterator(); ++i, ++it) {
        result += it->str();
    }
    return result;
}

struct NetworkOffCase {
    const char* name;
    int players;
    int victim;  // the device whose network goes off once three tricks are done (0: the creator)
    const char* victimText;
    const char* victimStatus;
    std::vector<std::string> otherTexts;  // what each other device is told
    const char* otherStatus;
};

class OnlineNetworkOffTest : public OnlineAutoplayTest,
                             public ::testing::WithParamInterface<NetworkOffCase> {};

// A device whose network goes away in the middle of a match: it is told the text of its role
// once, plays the match to its end offline against the computer players and is routed through
// the end-of-online scene to the result screen with its disconnect status. The others see the
// member leave (a new master client takes over when the master is gone) and finish the match
// together; one left alone is told that online play ended and plays on by itself.
TEST_P(OnlineNetworkOffTest, TheDeviceIsToldAndPlaysOnOfflineWhileTheOthersGoOn) {
    const NetworkOffCase& c = GetParam();
    const std::string room = std::string("圏外") + c.name;
    TempDir records;
    auto record = [&](int i) { return records.Path() / ("device" + std::to_string(i) + ".jsonl"); };
    std::vector<std::unique_ptr<Device>> devices;
    for (int i = 0; i < c.players; ++i) {
        std::vector<std::string> args = {"--online",
                                         "--server",
                                         m_Server.Address(),
                                         i == 0 ? "--create" : "--join",
                                         room,
                                         "--players",
                                         std::to_string(c.players),
                                         "--matches",
                                         "1",
                                         "--seed",
                                         "7",
                                         "--record",
                                         record(i).string()};
        if (i == c.victim) {
            args.insert(args.end(), {"--network-off-after-tricks", "3"});
        }
        // The others' logs tell that the member's online player went away.
        devices.push_back(std::make_unique<Device>(
            args, i == c.victim ? std::vector<std::string>{}
                                : std::vector<std::string>{"NAPOLEON_AUTOPLAY_LOG=1"}));
        if (i == 0) {
            ASSERT_TRUE(devices[0]->Process().WaitFor(std::regex("online: in room"), START_LIMIT))
                << devices[0]->Process().Output();
        }
    }
    for (const auto& device : devices) {
        EXPECT_EQ(device->Process().WaitExit(MATCH_LIMIT), 0) << device->Process().Output();
        EXPECT_NE(device->Process().Out().find("matches played: 1\n"), std::string::npos)
            << device->Process().Output();
    }
    Child& victim = devices[static_cast<std::size_t>(c.victim)]->Process();
    EXPECT_NE(victim.Out().find("online: the network goes off after 3 tricks\n"), std::string::npos)
        << victim.Output();
    EXPECT_EQ(DialogLines(victim.Out()), std::vector<std::string>{c.victimText}) << victim.Output();
    EXPECT_NE(
        victim.Out().find(
            std::string("online: the table led to OnlineEnd then Result, disconnect status ") +
            c.victimStatus + "\n"),
        std::string::npos)
        << victim.Output();
    // Seed 7 deals a table that every seat passes first: the cut comes in the second.
    const auto victimLines = LinesWithoutMySeat(record(c.victim));
    ASSERT_EQ(victimLines.size(), 2u);
    EXPECT_NE(victimLines[1].find("\"redeal\":false"), std::string::npos) << victimLines[1];
    std::vector<std::vector<std::string>> others;
    std::size_t told = 0;
    for (int i = 0; i < c.players; ++i) {
        if (i == c.victim) {
            continue;
        }
        Child& process = devices[static_cast<std::size_t>(i)]->Process();
        EXPECT_EQ(DialogLines(process.Out()), told < c.otherTexts.size()
                                                  ? std::vector<std::string>{c.otherTexts[told]}
                                                  : std::vector<std::string>{})
            << process.Output();
        ++told;
        EXPECT_NE(process.Err().find("[LOG] プレイヤーを消す\n"), std::string::npos)
            << process.Output();
        EXPECT_NE(process.Out().find(std::string("online: the table led to OnlineEnd then Result, "
                                                 "disconnect status ") +
                                     c.otherStatus + "\n"),
                  std::string::npos)
            << process.Output();
        others.push_back(LinesWithoutMySeat(record(i)));
        ASSERT_EQ(others.back().size(), 2u);
        EXPECT_EQ(others.back()[0], victimLines[0]);
        // The same deal and the same first three tricks as the device that went away.
        EXPECT_EQ(DeckAndFirstTricks(others.back()[1], 3), DeckAndFirstTricks(victimLines[1], 3));
    }
    if (c.otherTexts.empty()) {
        for (const auto& other : others) {
            EXPECT_EQ(other, others.front());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    NetworkOff, OnlineNetworkOffTest,
    ::testing::Values(
        NetworkOffCase{"Member", 3, 2, TEXT_CLIENT_NOT_NETWORK, "CLIENT_NOT_NETWORK", {}, "NUM"},
        NetworkOffCase{"Master", 3, 0, TEXT_HOST_NOT_NETWORK, "HOST_NOT_NETWORK", {}, "NUM"},
        NetworkOffCase{"OnlyOther",
                       2,
                       1,
                       TEXT_CLIENT_NOT_NETWORK,
                       "CLIENT_NOT_NETWORK",
                       {TEXT_END_ONLY_ONE},
                       "END_ONLY_ONE"}),
    [](const ::testing::TestParamInfo<NetworkOffCase>& info) {
        return std::string(info.param.name);
    });

class ScreenshotsOnlineTableTest : public OnlineAutoplayTest {};

// The picture of a table in online play: the creator's table in the middle of a trick of a
// room of three (NAPOLEON_SCREENSHOT_DIR names the folder of docs/screens/online-table.png).
TEST_F(ScreenshotsOnlineTableTest, ATrickOfARoomOfThree) {
    const char* dir = std::getenv("NAPOLEON_SCREENSHOT_DIR");
    if (dir == nullptr) {
        GTEST_SKIP() << "NAPOLEON_SCREENSHOT_DIR is not set";
    }
    TempDir shots;
    // Each person's own name, as the settings screen would have saved it; the data folder
    // given here comes before the device's own.
    const char* names[] = {"はなこ", "たろう", "ゆう"};
    std::vector<std::unique_ptr<TempDir>> homes;
    std::vector<std::unique_ptr<Device>> devices;
    for (int i = 0; i < 3; ++i) {
        homes.push_back(std::make_unique<TempDir>());
        const auto data = homes.back()->Path() / "napoleon";
        std::filesystem::create_directories(data);
        platform::SqlitePreferencesStore::Open(data / "preferences.db")
            ->SetString("SD_User::PLAYER_NAME", names[i]);
        std::vector<std::string> args = Online(i == 0 ? "--create" : "--join", "写真", 3);
        args.insert(args.end(), {"--seed", "4"});
        if (i == 0) {
            args.insert(args.end(), {"--screenshots", shots.Path().string()});
        }
        devices.push_back(std::make_unique<Device>(
            args, std::vector<std::string>{"XDG_DATA_HOME=" + homes.back()->Path().string()}));
        if (i == 0) {
            ASSERT_TRUE(devices[0]->Process().WaitFor(std::regex("online: in room"), START_LIMIT))
                << devices[0]->Process().Output();
        }
    }
    for (const auto& device : devices) {
        EXPECT_EQ(device->Process().WaitExit(MATCH_LIMIT), 0) << device->Process().Output();
    }
    const auto trick = shots.Path() / "autoplay-trick.png";
    ASSERT_TRUE(std::filesystem::exists(trick)) << devices[0]->Process().Output();
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(trick, std::filesystem::path(dir) / "online-table.png",
                               std::filesystem::copy_options::overwrite_existing);
}

// Somebody who comes to the room once its match is on does not get in, and the match goes on.
TEST_F(OnlineAutoplayTest, ALateJoinerDoesNotGetInAndTheMatchGoesOn) {
    TempDir records;
    auto args = [&](bool creator, int i) {
        return std::vector<std::string>{
            "--online",
            "--server",
            m_Server.Address(),
            creator ? "--create" : "--join",
            "遅刻",
            "--players",
            "2",
            "--matches",
            "1",
            "--seed",
            "3",
            "--record",
            (records.Path() / ("device" + std::to_string(i) + ".jsonl")).string()};
    };
    Device creator(args(true, 0), {"NAPOLEON_AUTOPLAY_LOG=1"});
    ASSERT_TRUE(creator.Process().WaitFor(std::regex("online: in room"), START_LIMIT))
        << creator.Process().Output();
    Device joiner(args(false, 1));
    ASSERT_TRUE(creator.Process().WaitFor(std::regex("2トリックの開始"), MATCH_LIMIT))
        << creator.Process().Output();
    Device late(args(false, 2));
    EXPECT_EQ(late.Process().WaitExit(MATCH_LIMIT), 1) << late.Process().Output();
    // The room is closed and left out of the lobby's list once its match is on.
    EXPECT_NE(late.Process().Err().find("napoleon: no room named \"遅刻\""), std::string::npos)
        << late.Process().Output();
    for (Device* device : {&creator, &joiner}) {
        EXPECT_EQ(device->Process().WaitExit(MATCH_LIMIT), 0) << device->Process().Output();
    }
    const auto first = LinesWithoutMySeat(records.Path() / "device0.jsonl");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(LinesWithoutMySeat(records.Path() / "device1.jsonl"), first);
    EXPECT_TRUE(LinesWithoutMySeat(records.Path() / "device2.jsonl").empty());
}

// Everybody passes under Reset: the room deals again and the new deal reaches every device,
// as often as it takes. Seed 2's first two deals of a room of two are ones that every seat
// passes: each is a line of its own in every device's record.
TEST_F(OnlineAutoplayTest, EverybodyPassingDealsAgainOnEveryDevice) {
    TempDir records;
    auto args = [&](bool creator, int i) {
        return std::vector<std::string>{
            "--online",
            "--server",
            m_Server.Address(),
            creator ? "--create" : "--join",
            "配り直し",
            "--players",
            "2",
            "--matches",
            "1",
            "--seed",
            "2",
            "--record",
            (records.Path() / ("device" + std::to_string(i) + ".jsonl")).string()};
    };
    Device creator(args(true, 0));
    ASSERT_TRUE(creator.Process().WaitFor(std::regex("online: in room"), START_LIMIT))
        << creator.Process().Output();
    Device joiner(args(false, 1));
    for (Device* device : {&creator, &joiner}) {
        EXPECT_EQ(device->Process().WaitExit(MATCH_LIMIT), 0) << device->Process().Output();
        EXPECT_NE(device->Process().Out().find("re-deals: 2\n"), std::string::npos)
            << device->Process().Output();
    }
    const auto first = LinesWithoutMySeat(records.Path() / "device0.jsonl");
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(LinesWithoutMySeat(records.Path() / "device1.jsonl"), first);
    const std::regex deck(R"("deck":\[[0-9,]*\])");
    std::set<std::string> decks;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const bool bRedeal = i + 1 < first.size();
        EXPECT_NE(first[i].find(bRedeal ? "\"redeal\":true" : "\"redeal\":false"),
                  std::string::npos)
            << first[i];
        std::smatch found;
        ASSERT_TRUE(std::regex_search(first[i], found, deck)) << first[i];
        decks.insert(found.str());
    }
    EXPECT_EQ(decks.size(), first.size());  // every table a deal of its own
}

INSTANTIATE_TEST_SUITE_P(Killed, OnlineFaultTest,
                         ::testing::Values(FaultCase{"Member", 3, 2}, FaultCase{"Master", 3, 0},
                                           FaultCase{"OnlyOther", 2, 1}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(
    RoomsOf, OnlineMatchTest,
    ::testing::Values(
        MatchCase{"TwoTwice", 2, 2, {}, R"("rules":{"least":13,)"},
        MatchCase{"Three", 3, 1, {}, R"("rules":{"least":13,)"},
        MatchCase{"Five", 5, 1, {}, R"("rules":{"least":13,)"},
        MatchCase{
            "HouseRules",
            3,
            1,
            {"least=12", "useJoker=false", "allPass=FirstMust", "same2=NONE"},
            R"("rules":{"least":12,"yoromeki":false,"useJoker":false,"requireJoker":false,"same2":"NONE","allPass":"FirstMust",)"}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST(OnlineAutoplayOptionsTest, BadOnlineOptionsAreRefusedWithTheUsage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--online", "--create", "a", "--matches", "1"},
        {"--online", "--server"},
        {"--online", "--server", "127.0.0.1", "--create", "a"},
        {"--online", "--server", "127.0.0.1:70000", "--create", "a"},
        {"--online", "--server", "127.0.0.1:7350", "--create", "a", "--join", "a"},
        {"--online", "--server", "127.0.0.1:7350", "--join", "a", "--players", "6"},
        {"--online", "--server", "127.0.0.1:7350", "--join", "a", "--players", "1"},
        {"--server", "127.0.0.1:7350", "--join", "a"},
    };
    for (const auto& args : bad) {
        Device device(args);
        Child& process = device.Process();
        ASSERT_TRUE(process.Started());
        EXPECT_EQ(process.WaitExit(RUN_LIMIT), 2) << process.Output();
        EXPECT_NE(process.Err().find("usage: napoleon"), std::string::npos) << process.Output();
    }
}

TEST(OnlineAutoplayOptionsTest, AServerThatCannotBeReachedEndsTheRunWithItsCause) {
    const std::string server = "127.0.0.1:" + std::to_string(UnusedPort());
    Device device({"--online", "--server", server, "--join", "room", "--matches", "1"});
    Child& process = device.Process();
    EXPECT_EQ(process.WaitExit(RUN_LIMIT), 1) << process.Output();
    EXPECT_NE(process.Err().find("napoleon: cannot reach the room server at " + server),
              std::string::npos)
        << process.Output();
}

TEST_F(OnlineAutoplayTest, ARoomThatIsNotThereEndsTheRunWithItsCause) {
    Device device(Online("--join", "nowhere"));
    Child& process = device.Process();
    EXPECT_EQ(process.WaitExit(RUN_LIMIT), 1) << process.Output();
    EXPECT_NE(process.Out().find("online: connected to " + m_Server.Address()), std::string::npos)
        << process.Output();
    EXPECT_NE(process.Err().find("napoleon: no room named \"nowhere\" on the room server at " +
                                 m_Server.Address()),
              std::string::npos)
        << process.Output();
}

// The creator's room is found by name and joined; each device counts the people in it.
TEST_F(OnlineAutoplayTest, DevicesMeetInTheCreatorsRoom) {
    Device creator(Online("--create", "テーブル 1", 3));
    ASSERT_TRUE(creator.Process().WaitFor(std::regex("online: 1 of 3 in the room"), START_LIMIT))
        << creator.Process().Output();
    Device first(Online("--join", "テーブル 1", 3));
    Device second(Online("--join", "テーブル 1", 3));
    for (Device* device : {&first, &second}) {
        EXPECT_TRUE(
            device->Process().WaitFor(std::regex("online: in room テーブル 1"), START_LIMIT))
            << device->Process().Output();
    }
    for (Device* device : {&creator, &first, &second}) {
        EXPECT_TRUE(
            device->Process().WaitFor(std::regex("online: 3 of 3 in the room"), START_LIMIT))
            << device->Process().Output();
    }
    // A second room of the same name is refused by the service, and the run says so.
    Device twin(Online("--create", "テーブル 1"));
    EXPECT_EQ(twin.Process().WaitExit(RUN_LIMIT), 1) << twin.Process().Output();
    EXPECT_NE(twin.Process().Err().find("refused to create the room \"テーブル 1\""),
              std::string::npos)
        << twin.Process().Output();
}

}  // namespace
