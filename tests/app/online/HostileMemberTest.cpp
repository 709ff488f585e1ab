// A hostile member in a live room of two honest devices, each a process against the real room
// server: it joins before the match as a third human, keeps up with the lock-step by copying
// the creator's reported progress, passes when its turn comes, and meanwhile sends forged
// remote calls; it leaves once the tricks have begun. The honest devices refuse every forged
// call with an error line and play the match to its end.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/online/OnlineProcesses.h"
#include "platform/room/RawClient.h"

namespace {

using namespace onlinetest;
using platform::wire::E_OP;
using platform::wire::Frame;
using platform::wire::Hashtable;
using platform::wire::Value;

// Wire values the honest program uses for the room's progress.
constexpr uint8_t kPlayerWait = 1;          // OL_Player: Wait
constexpr uint8_t kDeclarationWaiting = 2;  // OL_GC_Declaration: DEC_Waiting
constexpr uint8_t kTrickWaiting = 3;        // OL_GC_Trick: TRK_Waiting
constexpr int32_t kNoSuchCard = 999;

// One forged call and the error line its refusal writes on the master client (a regex).
struct Forgery {
    const char* what;
    bool onCreatorsObject;  // else on the hostile member's own object
    std::string method;
    std::vector<Value> args;
    const char* refusal;
};

// Sent while the hostile member's bid is awaited: everything malformed or not its to make.
std::vector<Forgery> AtItsTurn(uint8_t seat) {
    const auto other = static_cast<uint8_t>((seat + 1) % 5);
    return {
        {"a bid on the creator's object",
         true,
         "CmdAddDeclare",
         {Value(false), Value(uint8_t{4}), Value(int32_t{0})},
         "CmdAddDeclareの送り主は\\S+ではない"},
        {"a bid one argument short",
         false,
         "CmdAddDeclare",
         {Value(true), Value(uint8_t{0})},
         "CmdAddDeclareは\\S+から受け付けない"},
        {"a bid of the wrong types",
         false,
         "CmdAddDeclare",
         {Value(int32_t{1}), Value(int32_t{0}), Value(int32_t{13})},
         "CmdAddDeclareは\\S+から受け付けない"},
        {"a bid in a suit out of range",
         false,
         "CmdAddDeclare",
         {Value(true), Value(uint8_t{200}), Value(int32_t{13})},
         "CmdAddDeclareは\\S+から受け付けない"},
        {"a bid of more cards than there are",
         false,
         "CmdAddDeclare",
         {Value(true), Value(uint8_t{0}), Value(int32_t{99})},
         "CmdAddDeclareは\\S+から受け付けない"},
        {"a card for a seat out of range",
         false,
         "CmdAddTrickCard",
         {Value(uint8_t{9}), Value(int32_t{0})},
         "CmdAddTrickCardは\\S+から受け付けない"},
        {"a card for another seat",
         false,
         "CmdAddTrickCard",
         {Value(other), Value(int32_t{0})},
         "CmdAddTrickCardは\\S+から受け付けない"},
        {"a card in the declaration",
         false,
         "CmdAddTrickCard",
         {Value(seat), Value(int32_t{0})},
         "CmdAddTrickCardは\\S+から受け付けない"},
        {"an adjutant card that is no card",
         false,
         "CmdSetAdutantCard",
         {Value(int32_t{kNoSuchCard})},
         "CmdSetAdutantCardは\\S+から受け付けない"},
        {"an adjutant card from a seat that is not the Napoleon",
         false,
         "CmdSetAdutantCard",
         {Value(int32_t{3})},
         "CmdSetAdutantCardは\\S+から受け付けない"},
        {"discards repeated",
         false,
         "CmdSetSelectedDiscardCards",
         {Value(std::vector<int32_t>{1, 1, 1})},
         "CmdSetSelectedDiscardCardsは\\S+から受け付けない"},
        {"discards of the wrong count",
         false,
         "CmdSetSelectedDiscardCards",
         {Value(std::vector<int32_t>{1})},
         "CmdSetSelectedDiscardCardsは\\S+から受け付けない"},
        {"a chat line that is not a chat record",
         false,
         "CmdChatRequest",
         {Value("hello")},
         "CmdChatRequestは\\S+から受け付けない"},
        {"a start request in the match",
         false,
         "CmdGameStartRequest",
         {},
         "CmdGameStartRequestは\\S+から受け付けない"},
        {"a method nobody has", false, "CmdTakeAll", {}, "CmdTakeAllは無効"},
    };
}

// Sent while another seat's bid is awaited.
std::vector<Forgery> OutOfTurn() {
    return {{"a pass out of turn",
             false,
             "CmdAddDeclare",
             {Value(false), Value(uint8_t{4}), Value(int32_t{0})},
             "CmdAddDeclareは\\S+から受け付けない"}};
}

// Sent while the first card of the tricks (the Napoleon's) is awaited.
std::vector<Forgery> InTheTricks(uint8_t seat) {
    return {{"its card out of turn",
             false,
             "CmdAddTrickCard",
             {Value(seat), Value(int32_t{5})},
             "CmdAddTrickCardは\\S+から受け付けない"},
            {"a card on the creator's object",
             true,
             "CmdAddTrickCard",
             {Value(seat), Value(int32_t{5})},
             "CmdAddTrickCardの送り主は\\S+ではない"}};
}

// The hostile member: a raw connection that speaks the wire protocol itself.
class HostileMember {
public:
    HostileMember(uint16_t port, std::string room)
        : m_Client(port, 0, std::chrono::seconds(120)), m_strRoom(std::move(room)) {}

    // Joins, makes its online player and reports Wait; false when any of it fails.
    bool Join() {
        if (!m_Client.Open() || !m_Client.Hello("刺客")) {
            return false;
        }
        m_Client.Send({E_OP::JOIN_ROOM, {Value(m_strRoom)}});
        const auto joined = m_Client.ReadUntil(E_OP::JOINED_ROOM);
        if (!joined) {
            return false;
        }
        m_nActor = *joined->m_Args[1].Get<int32_t>();
        m_nCreator = *joined->m_Args[2].Get<int32_t>();
        // The seats follow the order in which the players' objects reach the master client:
        // this member's comes after the other device's, so that the seed fixes who sits where.
        if (!ReadUntil([this] { return m_nCreatorsObject != 0 && m_nOther != 0; })) {
            return false;
        }
        m_Client.Send({E_OP::INSTANTIATE, {Value("Online/OnlinePlayer"), Value()}});
        if (!ReadUntil([this] { return m_nObject != 0; })) {
            return false;
        }
        Report(kPlayerWait);
        return true;
    }

    // Follows the match until the tricks have begun, then leaves; false when the connection
    // ended first.
    bool PlayUntilTheTricks() {
        while (!m_bDone) {
            const auto frame = m_Client.Read();
            if (!frame) {
                return false;
            }
            Handle(*frame);
        }
        m_Client.Send({E_OP::LEAVE_ROOM, {}});
        return true;
    }

    // Every forgery sent, in order.
    const std::vector<Forgery>& Sent() const { return m_Sent; }
    bool Passed() const { return m_nPasses > 0; }

private:
    bool ReadUntil(const std::function<bool()>& done) {
        while (!done()) {
            const auto frame = m_Client.Read();
            if (!frame) {
                return false;
            }
            Handle(*frame);
        }
        return true;
    }

    void Handle(const Frame& frame) {
        if (frame.m_eOp == E_OP::OBJECT_INSTANTIATED) {
            const int32_t id = *frame.m_Args[0].Get<int32_t>();
            const int32_t owner = *frame.m_Args[1].Get<int32_t>();
            (owner == m_nActor     ? m_nObject
             : owner == m_nCreator ? m_nCreatorsObject
                                   : m_nOther) = id;
        } else if (frame.m_eOp == E_OP::PLAYER_PROPERTIES_CHANGED) {
            OnPlayer(*frame.m_Args[1].Get<int32_t>(), *frame.m_Args[2].Get<Hashtable>());
        } else if (frame.m_eOp == E_OP::ROOM_PROPERTIES_CHANGED) {
            for (const auto& entry : frame.m_Args[1].Get<Hashtable>()->Entries()) {
                const auto* key = std::get_if<std::string>(&entry.m_Key);
                const auto* byte = entry.m_Value.Get<uint8_t>();
                if (key != nullptr && byte != nullptr) {
                    OnRoom(*key, *byte);
                }
            }
        }
        Keepalive();
    }

    // The creator's progress is copied, so the lock-step never waits for this member; its
    // seat is noted when the master client gives it.
    void OnPlayer(int32_t actor, const Hashtable& changed) {
        if (const Value* phase = changed.Find(std::string("OLP_Phase"));
            actor == m_nCreator && phase != nullptr && phase->Get<uint8_t>() != nullptr) {
            Report(*phase->Get<uint8_t>());
        }
        if (const Value* seat = changed.Find(std::string("OLP_E_P"));
            actor == m_nActor && seat != nullptr && seat->Get<uint8_t>() != nullptr) {
            m_nSeat = *seat->Get<uint8_t>();
        }
    }

    void OnRoom(const std::string& key, uint8_t value) {
        m_Room[key] = value;
        if (key == "OLGC_D_Phase" && value == kDeclarationWaiting) {
            OnBidAwaited();
        } else if (key == "OLGC_T_Phase" && value == kTrickWaiting && !m_bDone) {
            Forge(InTheTricks(m_nSeat));
            m_bDone = true;
        }
    }

    void OnBidAwaited() {
        if (m_Room["OLGC_D_Operator"] != m_nSeat) {
            if (!m_bOutOfTurnSent) {
                Forge(OutOfTurn());
                m_bOutOfTurnSent = true;
            }
            return;
        }
        if (m_nPasses == 0) {
            Forge(AtItsTurn(m_nSeat));
        }
        // The pass itself, as an honest device sends it: the match goes on from it.
        Call(m_nObject, "CmdAddDeclare", {Value(false), Value(uint8_t{4}), Value(int32_t{13})});
        ++m_nPasses;
    }

    void Forge(const std::vector<Forgery>& forgeries) {
        for (const Forgery& f : forgeries) {
            Call(f.onCreatorsObject ? m_nCreatorsObject : m_nObject, f.method, f.args);
            m_Sent.push_back(f);
        }
    }

    void Call(int32_t object, const std::string& method, const std::vector<Value>& args) {
        Frame frame{E_OP::REMOTE_CALL, {Value(object), Value(method)}};
        frame.m_Args.insert(frame.m_Args.end(), args.begin(), args.end());
        m_Client.Send(frame);
        m_LastSend = Clock::now();
    }

    void Report(uint8_t phase) {
        Hashtable table;
        table.Set(std::string("OLP_Phase"), Value(phase));
        m_Client.Send({E_OP::SET_PLAYER_PROPERTIES, {Value(m_nActor), Value(table)}});
        m_LastSend = Clock::now();
    }

    // The server drops a member that stays silent.
    void Keepalive() {
        if (Clock::now() - m_LastSend > 2s) {
            m_Client.Send({E_OP::PING, {}});
            m_LastSend = Clock::now();
        }
    }

    roomtest::RawClient m_Client;
    std::string m_strRoom;
    int32_t m_nActor = 0;
    int32_t m_nCreator = 0;
    int32_t m_nObject = 0;
    int32_t m_nCreatorsObject = 0;
    int32_t m_nOther = 0;
    uint8_t m_nSeat = 5;
    std::map<std::string, uint8_t> m_Room;
    bool m_bOutOfTurnSent = false;
    int m_nPasses = 0;
    bool m_bDone = false;
    std::vector<Forgery> m_Sent;
    Clock::time_point m_LastSend = Clock::now();
};

std::vector<std::string> ErrorLines(const std::string& err) {
    std::vector<std::string> lines;
    const std::regex error(R"(\[ERROR\] ([^\n]*))");
    for (auto it = std::sregex_iterator(err.begin(), err.end(), error);
         it != std::sregex_iterator(); ++it) {
        lines.push_back((*it)[1]);
    }
    return lines;
}

TEST(OnlineHostileMemberTest, ForgedCallsAreRefusedAndTheMatchGoesOn) {
    Server server;
    ASSERT_NE(server.Port(), 0) << server.Output();
    TempDir records;
    const std::string room = "刺客の卓";
    auto args = [&](bool creator, int i) {
        return std::vector<std::string>{
            "--online",
            "--server",
            server.Address(),
            creator ? "--create" : "--join",
            room,
            "--players",
            "3",
            "--matches",
            "1",
            "--seed",
            "3",
            "--record",
            (records.Path() / ("device" + std::to_string(i) + ".jsonl")).string()};
    };
    Device creator(args(true, 0));
    ASSERT_TRUE(creator.Process().WaitFor(std::regex("online: in room"), START_LIMIT))
        << creator.Process().Output();
    Device joiner(args(false, 1));
    ASSERT_TRUE(joiner.Process().WaitFor(std::regex("online: in room"), START_LIMIT))
        << joiner.Process().Output();
    HostileMember hostile(server.Port(), room);
    ASSERT_TRUE(hostile.Join()) << creator.Process().Output();
    EXPECT_TRUE(hostile.PlayUntilTheTricks()) << creator.Process().Output();
    EXPECT_TRUE(hostile.Passed());

    // The master client refused each forgery with its line and wrote no other error; the
    // other device saw none of it.
    EXPECT_EQ(creator.Process().WaitExit(MATCH_LIMIT), 1) << creator.Process().Output();
    EXPECT_EQ(joiner.Process().WaitExit(MATCH_LIMIT), 0) << joiner.Process().Output();
    const std::vector<std::string> errors = ErrorLines(creator.Process().Err());
    ASSERT_EQ(errors.size(), hostile.Sent().size()) << creator.Process().Output();
    for (std::size_t i = 0; i < errors.size(); ++i) {
        EXPECT_TRUE(std::regex_match(errors[i], std::regex(hostile.Sent()[i].refusal)))
            << hostile.Sent()[i].what << ": " << errors[i];
    }
    // With the seats fixed, seed 3's first deal is one that every seat passes (the hostile
    // member's pass among them); the room deals again and the second is played out.
    for (Device* device : {&creator, &joiner}) {
        EXPECT_NE(device->Process().Out().find("matches played: 1\nre-deals: 1\n"),
                  std::string::npos)
            << device->Process().Output();
    }
    const auto first = LinesWithoutMySeat(records.Path() / "device0.jsonl");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0].find("\"redeal\":true"), std::string::npos) << first[0];
    EXPECT_NE(first[1].find("\"redeal\":false"), std::string::npos) << first[1];
    EXPECT_EQ(LinesWithoutMySeat(records.Path() / "device1.jsonl"), first);
}

}  // namespace
