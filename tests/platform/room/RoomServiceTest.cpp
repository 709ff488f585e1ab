/*
 * Runs real clients against a server in the same process and checks the rules of rooms: lobby
 * listing, joining, master election, property rights, ordering, and the causes of refusals and
 * disconnects. Requests go out at once, but their effects reach a bot's state and recorder only
 * when that bot dispatches its inbox, so nearly every step is a request followed by pumping until
 * a condition holds. Tests in the fixture share its default server settings; the connection tests
 * that need a short timeout or a connection cap start their own server.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "RoomTestSupport.h"
#include "platform/core/Log.h"

using namespace roomtest;
using namespace std::chrono_literals;
using platform::wire::E_OP;

namespace {

class RoomServiceTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a server
    // that did not start.
    void SetUp() override { ASSERT_TRUE(m_Server.Started()) << m_Server.Error(); }

    // Returns a bot that is ready for lobby and room requests. The checks are EXPECT because
    // ASSERT needs a function returning void; after a failure the bot is still returned, and the
    // test goes on with it.
    std::unique_ptr<Bot> Connected(const std::string& nickname) {
        auto bot = std::make_unique<Bot>(TestSettings(m_Server.Port()));
        EXPECT_TRUE(bot->m_Client.Connect(nickname));
        EXPECT_TRUE(PumpUntil({bot.get()}, [&] { return bot->m_Client.IsConnectedAndReady(); }));
        return bot;
    }

    // Connects a bot and brings it into a room, creating the room or joining an existing one; the
    // options count only when creating. Only the new bot is pumped, so bots made earlier do not
    // yet know of the newcomer when this returns. A test that relies on their view must pump them
    // itself.
    std::unique_ptr<Bot> InRoom(const std::string& nickname, const std::string& room, bool create,
                                RoomOptions options = {}) {
        auto bot = Connected(nickname);
        if (create) {
            EXPECT_TRUE(bot->m_Client.CreateRoom(room, options));
        } else {
            EXPECT_TRUE(bot->m_Client.JoinRoom(room));
        }
        EXPECT_TRUE(PumpUntil({bot.get()}, [&] { return bot->m_Client.InRoom(); }));
        return bot;
    }

    // Declared before the server, so the capture is in place when the server starts and is
    // destroyed after it.
    platform::LogCapture m_Quiet;
    TestServer m_Server;
};

TEST_F(RoomServiceTest, LobbyListFollowsRoomsFromCreationToRemoval) {
    auto watcher = Connected("watcher");
    ASSERT_TRUE(watcher->m_Client.JoinLobby());
    ASSERT_TRUE(PumpUntil({watcher.get()}, [&] { return watcher->m_Client.InLobby(); }));

    auto host = InRoom("host", "r1", true);
    // The newest room entry the watcher has received, or a default RoomInfo while there is none,
    // so that the conditions below can be polled from the start without touching an empty list.
    auto last = [&] {
        return watcher->m_Rec.m_Rooms.empty() ? RoomInfo{} : watcher->m_Rec.m_Rooms.back();
    };
    ASSERT_TRUE(PumpUntil({watcher.get()}, [&] { return last().m_strName == "r1"; }));
    EXPECT_EQ(last().m_nPlayerCount, 1);
    // The host passed default options, so 5 is what a room gets when nobody asks for a size.
    EXPECT_EQ(last().m_nMaxPlayers, 5);
    EXPECT_TRUE(last().m_bOpen);
    EXPECT_TRUE(last().m_bVisible);

    auto guest = InRoom("guest", "r1", false);
    ASSERT_TRUE(PumpUntil({watcher.get()}, [&] { return last().m_nPlayerCount == 2; }));

    ASSERT_TRUE(host->m_Client.SetRoomOpen(false));
    ASSERT_TRUE(PumpUntil({watcher.get(), host.get()}, [&] { return !last().m_bOpen; }));
    EXPECT_FALSE(last().m_bRemovedFromList);

    // A client that joins the lobby later gets the current list at once.
    auto late = Connected("late");
    late->m_Client.JoinLobby();
    ASSERT_TRUE(PumpUntil({late.get()}, [&] { return !late->m_Rec.m_Rooms.empty(); }));
    EXPECT_EQ(late->m_Rec.m_Rooms.back().m_strName, "r1");
    EXPECT_FALSE(late->m_Rec.m_Rooms.back().m_bOpen);

    // The room leaves the list only when it is empty, so both members go. The removal arrives as
    // an entry of its own that still carries the room's name.
    guest->m_Client.LeaveRoom();
    host->m_Client.LeaveRoom();
    ASSERT_TRUE(PumpUntil({watcher.get(), host.get(), guest.get()},
                          [&] { return last().m_bRemovedFromList && host->m_Rec.Has("left"); }));
    EXPECT_EQ(last().m_strName, "r1");
}

TEST_F(RoomServiceTest, HiddenRoomsStayOutOfTheLobby) {
    auto watcher = Connected("watcher");
    watcher->m_Client.JoinLobby();
    // The options are the player limit, the open flag and the visible flag, so this room can be
    // joined but is not listed. It is created before the public one: once the public room shows up
    // at the watcher, an entry for the hidden one would have had its chance to appear.
    auto hidden = InRoom("h", "secret", true, RoomOptions{5, true, false});
    auto shown = InRoom("s", "public", true);
    ASSERT_TRUE(PumpUntil({watcher.get()}, [&] {
        return !watcher->m_Rec.m_Rooms.empty() &&
               watcher->m_Rec.m_Rooms.back().m_strName == "public";
    }));
    for (const RoomInfo& info : watcher->m_Rec.m_Rooms) {
        EXPECT_NE(info.m_strName, "secret");
    }
    // The hidden room can still be joined by name.
    auto friendOfHidden = InRoom("f", "secret", false);
    EXPECT_EQ(friendOfHidden->m_Client.CurrentRoom()->m_Players.size(), 2u);
}

TEST_F(RoomServiceTest, CreateAndJoinFailuresNameTheirCause) {
    // A limit of 2 is used up by the host and the second member, which lets the same room serve
    // both the existing name and the full room case.
    auto host = InRoom("host", "taken", true, RoomOptions{2, true, true});
    auto second = InRoom("second", "taken", false);

    struct Case {
        const char* label;
        bool create;
        std::string name;
        E_ROOM_ERROR expected;
    };
    const std::vector<Case> cases = {
        {"existing name", true, "taken", E_ROOM_ERROR::ROOM_EXISTS},
        {"missing room", false, "nowhere", E_ROOM_ERROR::ROOM_NOT_FOUND},
        {"full room", false, "taken", E_ROOM_ERROR::ROOM_FULL},
        {"name too long", true, std::string(65, 'x'), E_ROOM_ERROR::INVALID_NAME},
        {"control character", true, "a\nb", E_ROOM_ERROR::INVALID_NAME},
    };
    for (const Case& c : cases) {
        auto bot = Connected(c.label);
        // The result is ignored because the failure looked for here arrives later, as a room error
        // callback.
        c.create ? bot->m_Client.CreateRoom(c.name) : bot->m_Client.JoinRoom(c.name);
        ASSERT_TRUE(PumpUntil({bot.get()}, [&] { return !bot->m_Rec.m_RoomErrors.empty(); }))
            << c.label;
        EXPECT_EQ(bot->m_Rec.m_RoomErrors.back(), c.expected) << c.label;
        // A failed create or join costs only the request; the client can try again on the same
        // connection.
        EXPECT_TRUE(bot->m_Client.IsConnectedAndReady()) << c.label;
    }

    // A closed room refuses joiners even with room to spare.
    auto closedHost = InRoom("closer", "closed", true);
    closedHost->m_Client.SetRoomOpen(false);
    // Waiting until the host sees the flag change proves that the server has applied it before the
    // knocker asks to join. Otherwise the two connections would race.
    ASSERT_TRUE(PumpUntil({closedHost.get()},
                          [&] { return !closedHost->m_Client.CurrentRoom()->m_bOpen; }));
    auto knocker = Connected("knocker");
    knocker->m_Client.JoinRoom("closed");
    ASSERT_TRUE(PumpUntil({knocker.get()}, [&] { return !knocker->m_Rec.m_RoomErrors.empty(); }));
    EXPECT_EQ(knocker->m_Rec.m_RoomErrors.back(), E_ROOM_ERROR::ROOM_CLOSED);
}

// An empty name asks the server to choose one, and two such rooms must not end up sharing it.
TEST_F(RoomServiceTest, EmptyNameGetsAUniqueNameAndFiveIsTheGameLimit) {
    auto a = InRoom("a", "", true);
    auto b = InRoom("b", "", true);
    const std::string nameA = a->m_Client.CurrentRoom()->m_strName;
    EXPECT_FALSE(nameA.empty());
    EXPECT_NE(nameA, b->m_Client.CurrentRoom()->m_strName);
    EXPECT_TRUE(a->m_Rec.IndexOf("created") < a->m_Rec.IndexOf("joined"));

    std::vector<std::unique_ptr<Bot>> others;
    // The creator and four joiners make five, which fills the room, so the sixth must be refused.
    for (int i = 0; i < 4; ++i) {
        others.push_back(InRoom("p" + std::to_string(i), nameA, false));
    }
    // Only the last joiner is asked: the earlier bots have not been pumped since they joined, and
    // their player lists may be behind.
    EXPECT_EQ(others.back()->m_Client.CurrentRoom()->m_Players.size(), 5u);
    auto sixth = Connected("sixth");
    sixth->m_Client.JoinRoom(nameA);
    ASSERT_TRUE(PumpUntil({sixth.get()}, [&] { return !sixth->m_Rec.m_RoomErrors.empty(); }));
    EXPECT_EQ(sixth->m_Rec.m_RoomErrors.back(), E_ROOM_ERROR::ROOM_FULL);
}

TEST_F(RoomServiceTest, LowestActorIsMasterAndEveryMemberHearsTheSwitch) {
    auto a = InRoom("a", "m", true);
    auto b = InRoom("b", "m", false);
    auto c = InRoom("c", "m", false);
    EXPECT_EQ(a->m_Client.LocalActorNumber(), 1);
    EXPECT_EQ(b->m_Client.LocalActorNumber(), 2);
    EXPECT_EQ(c->m_Client.LocalActorNumber(), 3);
    EXPECT_TRUE(a->m_Client.IsMasterClient());
    EXPECT_FALSE(c->m_Client.IsMasterClient());
    // Brings a and b up to date first, since joining pumped only the newcomer.
    ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return a->m_Rec.Has("entered 3"); }));

    // Actor 1 leaves, so the lowest number remaining, 2, takes over.
    a->m_Client.LeaveRoom();
    ASSERT_TRUE(PumpUntil({a.get(), b.get(), c.get()},
                          [&] { return b->m_Rec.Has("master 2") && c->m_Rec.Has("master 2"); }));
    EXPECT_TRUE(b->m_Client.IsMasterClient());
    // The leave must be heard before the switch, so a callback for the new master already finds
    // the old one gone.
    EXPECT_LT(c->m_Rec.IndexOf("player left 1"), c->m_Rec.IndexOf("master 2"));
    EXPECT_TRUE(c->m_Client.MasterClient()->m_bIsMasterClient);

    // A disconnect (not a polite leave) re-elects too.
    b->m_Client.Disconnect();
    ASSERT_TRUE(PumpUntil({b.get(), c.get()}, [&] { return c->m_Client.IsMasterClient(); }));
    // Joining a room is not reported as a switch: c, the third to join, has recorded just the two
    // changes it lived through, to 2 and then to 3.
    EXPECT_EQ(c->m_Rec.m_Masters, (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(b->m_Rec.Has("disconnected DISCONNECT_BY_CLIENT"));
}

TEST_F(RoomServiceTest, OnlyTheRightfulWritersChangeProperties) {
    auto master = InRoom("master", "p", true);
    auto member = InRoom("member", "p", false);
    auto other = InRoom("other", "p", false);
    std::vector<Bot*> all = {master.get(), member.get(), other.get()};
    const int32_t memberActor = member->m_Client.LocalActorNumber();
    const int32_t otherActor = other->m_Client.LocalActorNumber();

    // Refused: a member writing room properties, the open flag, or another member's table.
    member->m_Client.SetRoomProperties(Table({{"OLGC_Phase", Value(uint8_t{3})}}));
    member->m_Client.SetRoomOpen(false);
    member->m_Client.SetPlayerProperties(otherActor, Table({{"OLP_E_P", Value(uint8_t{1})}}));
    // Counts the lines that begin with "refused" and waits for all three. The allowed writes below
    // are therefore sent after the refused ones have been answered.
    ASSERT_TRUE(PumpUntil(all, [&] {
        return std::count_if(member->m_Rec.m_Lines.begin(), member->m_Rec.m_Lines.end(),
                             [](const std::string& l) { return l.rfind("refused", 0) == 0; }) == 3;
    }));
    EXPECT_TRUE(member->m_Rec.Has("refused SET_ROOM_PROPERTIES"));
    EXPECT_TRUE(member->m_Rec.Has("refused SET_ROOM_FLAGS"));
    EXPECT_TRUE(member->m_Rec.Has("refused SET_PLAYER_PROPERTIES"));

    // Allowed: the master's room write, a member's own phase, the master's seat for a member.
    master->m_Client.SetRoomProperties(Table({{"OLGC_GS", Value(uint8_t{1})}}));
    member->m_Client.SetPlayerProperties(memberActor, Table({{"OLP_Phase", Value(uint8_t{1})}}));
    master->m_Client.SetPlayerProperties(otherActor, Table({{"OLP_E_P", Value(uint8_t{4})}}));
    ASSERT_TRUE(PumpUntil(all, [&] {
        return other->m_Rec.Has("room \"OLGC_GS\"") &&
               other->m_Rec.Has("player " + std::to_string(memberActor) + " \"OLP_Phase\"") &&
               other->m_Rec.Has("player " + std::to_string(otherActor) + " \"OLP_E_P\"");
    }));
    // The state is read from the member that wrote nothing, so it shows what the server passed on
    // and not what a writer assumed locally.
    const RoomState& seen = *other->m_Client.CurrentRoom();
    EXPECT_EQ(seen.m_CustomProperties.Find("OLGC_Phase"), nullptr);
    EXPECT_TRUE(seen.m_bOpen);
    EXPECT_EQ(*seen.m_CustomProperties.Find("OLGC_GS")->Get<uint8_t>(), 1);
    EXPECT_EQ(*seen.m_Players.at(otherActor).m_CustomProperties.Find("OLP_E_P")->Get<uint8_t>(), 4);
    EXPECT_FALSE(other->m_Rec.Has("room \"OLGC_Phase\""));
}

TEST_F(RoomServiceTest, PropertyUpdatesCarryOnlyTheChangedKeysInOrder) {
    auto master = InRoom("master", "o", true);
    auto member = InRoom("member", "o", false);
    // Four writes must give four separate changes, not one merged result. The second carries two
    // keys whose order must survive, the third overwrites the first, and the last removes a key by
    // setting it to null.
    master->m_Client.SetRoomProperties(Table({{"OLGC_D_Phase", Value(uint8_t{0})}}));
    master->m_Client.SetRoomProperties(
        Table({{"OLGC_T_ListUseCard", Value(platform::wire::CustomArray{3, {{4, 52}}})},
               {"OLGC_SC", Value(std::vector<int32_t>{5, 1, 52})}}));
    master->m_Client.SetRoomProperties(Table({{"OLGC_D_Phase", Value(uint8_t{2})}}));
    master->m_Client.SetRoomProperties(Table({{"OLGC_SC", Value()}}));  // null removes
    // Both sides must reach four changes before the comparison, as the member and the writer are
    // served over separate connections.
    ASSERT_TRUE(PumpUntil({master.get(), member.get()}, [&] {
        return member->m_Rec.m_RoomChanges.size() == 4 && master->m_Rec.m_RoomChanges.size() == 4;
    }));
    const auto& changes = member->m_Rec.m_RoomChanges;
    EXPECT_EQ(changes[0].Size(), 1u);
    ASSERT_EQ(changes[1].Size(), 2u);
    // Entries() keeps the order in which the keys were written, so the list of cards comes before
    // OLGC_SC.
    EXPECT_EQ(std::get<std::string>(changes[1].Entries()[0].m_Key), "OLGC_T_ListUseCard");
    EXPECT_EQ(std::get<std::string>(changes[1].Entries()[1].m_Key), "OLGC_SC");
    EXPECT_EQ(*changes[2].Find("OLGC_D_Phase")->Get<uint8_t>(), 2);
    const auto& props = member->m_Client.CurrentRoom()->m_CustomProperties;
    EXPECT_EQ(*props.Find("OLGC_D_Phase")->Get<uint8_t>(), 2);
    // Find gives a null pointer for an absent key, so the null write has removed the entry and not
    // stored an empty value.
    EXPECT_EQ(props.Find("OLGC_SC"), nullptr);
    EXPECT_EQ(props.Find("OLGC_T_ListUseCard")->Get<platform::wire::CustomArray>()->m_Elements[0],
              (platform::wire::Bytes{4, 52}));
    // The writer hears its own writes too.
    EXPECT_EQ(master->m_Rec.m_RoomChanges.size(), 4u);
}

TEST_F(RoomServiceTest, EventsReachEveryMemberInOrderStampedWithTheSender) {
    auto master = InRoom("master", "e", true);
    auto b = InRoom("b", "e", false);
    auto c = InRoom("c", "e", false);
    std::vector<Bot*> all = {master.get(), b.get(), c.get()};
    constexpr int kCount = 200;
    for (int i = 0; i < kCount; ++i) {
        // The codes cycle through 1 to 4, so i = 5 is sent with code 2 and i = 199 with code 4.
        // The content carries i itself, which lets the receiver check the order.
        master->m_Client.RaiseEvent(static_cast<uint8_t>(1 + i % 4), Value(int32_t{i}));
    }
    // Only the master may raise events. Had this one been passed on, the exact counts of 200 below
    // would not hold.
    b->m_Client.RaiseEvent(3, Value("not allowed"));
    ASSERT_TRUE(PumpUntil(all, [&] {
        return master->m_Rec.m_Events.size() == kCount && b->m_Rec.m_Events.size() == kCount &&
               c->m_Rec.m_Events.size() == kCount && b->m_Rec.Has("refused RAISE_EVENT");
    }));
    // The master is included: it gets its own events back through the server, stamped with its
    // actor number like those the others receive.
    for (Bot* bot : all) {
        for (int i = 0; i < kCount; ++i) {
            EXPECT_EQ(bot->m_Rec.m_Events[i].first, 1 + i % 4);
            EXPECT_EQ(bot->m_Rec.m_Events[i].second, master->m_Client.LocalActorNumber());
            EXPECT_EQ(*bot->m_Rec.m_EventContents[i].Get<int32_t>(), i);
        }
    }
}

TEST_F(RoomServiceTest, LateJoinerSeesPropertiesThenObjectsAndOwnersTakeTheirObjectsAlong) {
    auto master = InRoom("master", "o", true);
    master->m_Client.SetRoomProperties(Table({{"OLGC_Phase", Value(uint8_t{1})}}));
    master->m_Client.Instantiate("Online/OnlinePlayer");
    // The master's object is there before the other member joins: the two connections are
    // served apart, and nothing else orders their frames.
    ASSERT_TRUE(PumpUntil({master.get()}, [&] { return master->m_Client.Objects().size() == 1; }));
    auto b = InRoom("b", "o", false);
    b->m_Client.Instantiate("Online/OnlinePlayer", Value(int32_t{7}));
    b->m_Client.SetPlayerProperties(b->m_Client.LocalActorNumber(),
                                    Table({{"OLP_Phase", Value(uint8_t{1})}}));
    ASSERT_TRUE(PumpUntil({master.get(), b.get()}, [&] {
        return master->m_Client.Objects().size() == 2 && b->m_Client.Objects().size() == 2 &&
               master->m_Rec.Has("player 2 \"OLP_Phase\"");
    }));

    // Takes its readings inside OnJoinedRoom, because the test can look only after further
    // messages have been dispatched, and by then the objects would have arrived.
    struct LateRecorder : Recorder {
        RoomClient* m_pClient = nullptr;
        bool m_bPropsAtJoin = false;
        bool m_bPlayerPropsAtJoin = false;
        void OnJoinedRoom() override {
            // The base class still has to record the "joined" line, which the order check below
            // relies on.
            Recorder::OnJoinedRoom();
            const auto* room = m_pClient->CurrentRoom();
            // Holds only if the room properties are already present and no object has been created
            // yet, which is the order a joining client can build on.
            m_bPropsAtJoin =
                room->m_CustomProperties.Contains("OLGC_Phase") && m_pClient->Objects().empty();
            // Actor 2 is b, the second to enter; at() would throw if the player list were not yet
            // filled when the callback runs.
            m_bPlayerPropsAtJoin = room->m_Players.at(2).m_CustomProperties.Contains("OLP_Phase");
        }
    };
    Bot late(TestSettings(m_Server.Port()));
    LateRecorder rec;
    rec.m_pClient = &late.m_Client;
    // Registered before connecting, so the recorder misses no callback of this client.
    late.m_Client.AddCallbackTarget(rec);
    late.m_Client.Connect("late");
    ASSERT_TRUE(PumpUntil({&late}, [&] { return late.m_Client.IsConnectedAndReady(); }));
    late.m_Client.JoinRoom("o");
    ASSERT_TRUE(PumpUntil({&late}, [&] { return late.m_Client.Objects().size() == 2; }));
    EXPECT_TRUE(rec.m_bPropsAtJoin);
    EXPECT_TRUE(rec.m_bPlayerPropsAtJoin);
    ASSERT_EQ(rec.m_Instantiated.size(), 2u);
    // The existing objects are replayed in the order they were created: the master's first, then
    // b's.
    EXPECT_EQ(rec.m_Instantiated[0].m_nOwnerActor, 1);
    EXPECT_EQ(rec.m_Instantiated[1].m_nOwnerActor, 2);
    EXPECT_EQ(rec.m_Instantiated[1].m_strTemplate, "Online/OnlinePlayer");
    ASSERT_NE(rec.m_Instantiated[1].m_Data.Get<int32_t>(), nullptr);
    EXPECT_EQ(*rec.m_Instantiated[1].m_Data.Get<int32_t>(), 7);
    // The object belongs to b, so it must not count as the late client's own, although it was
    // created locally from a message.
    EXPECT_FALSE(rec.m_Instantiated[1].m_bIsMine);
    EXPECT_LT(rec.IndexOf("joined"), rec.IndexOf("instantiated 1"));

    const int32_t bObject = rec.m_Instantiated[1].m_nObjectId;
    // When b leaves, its object goes with it and the master's object stays, which brings both
    // remaining clients from two objects to one.
    b->m_Client.LeaveRoom();
    ASSERT_TRUE(PumpUntil({master.get(), b.get(), &late}, [&] {
        return master->m_Client.Objects().size() == 1 && late.m_Client.Objects().size() == 1 &&
               rec.Has("player left 2");
    }));
    EXPECT_EQ(master->m_Client.GetObject(bObject), nullptr);
    // The object goes before its owner, so a callback for the destruction can still find the
    // player.
    EXPECT_LT(rec.IndexOf("destroyed " + std::to_string(bObject)), rec.IndexOf("player left 2"));
    // The recorder is declared after the bot and so is destroyed first; the client must not keep
    // it as a target beyond that.
    late.m_Client.RemoveCallbackTarget(rec);
}

TEST_F(RoomServiceTest, RemoteCallsReachOnlyTheMasterWithTheTrueSender) {
    auto master = InRoom("master", "rpc", true);
    auto b = InRoom("b", "rpc", false);
    auto c = InRoom("c", "rpc", false);
    std::vector<Bot*> all = {master.get(), b.get(), c.get()};
    b->m_Client.Instantiate("Online/OnlinePlayer");
    // Waits until c knows the object too, since c is about to call on it.
    ASSERT_TRUE(PumpUntil(all, [&] { return c->m_Client.Objects().size() == 1; }));
    // It is the only object in the room, so the first entry is b's.
    const int32_t bObject = c->m_Client.Objects().begin()->first;

    b->m_Client.RemoteCallToMaster(bObject, "CmdAddDeclare",
                                   {Value(true), Value(uint8_t{0}), Value(int32_t{13})});
    // Another member calling on b's object is delivered as coming from that member.
    c->m_Client.RemoteCallToMaster(bObject, "CmdAddTrickCard",
                                   {Value(uint8_t{2}), Value(int32_t{5})});
    // No object has this id, so the call is refused and the master's count stays at two.
    c->m_Client.RemoteCallToMaster(9999, "CmdGameStartRequest");
    ASSERT_TRUE(PumpUntil(all, [&] {
        return master->m_Rec.m_Calls.size() == 2 && c->m_Rec.Has("refused REMOTE_CALL");
    }));
    // The two senders' calls are not ordered with each other: look them up by name.
    auto find = [&](const std::string& method) {
        for (const RemoteCall& call : master->m_Rec.m_Calls) {
            if (call.m_strMethod == method) {
                return call;
            }
        }
        // An empty call stands for "not found"; its sender and argument count then fail the checks
        // below instead of crashing the test.
        return RemoteCall{};
    };
    const RemoteCall declare = find("CmdAddDeclare");
    EXPECT_EQ(declare.m_nSenderActor, b->m_Client.LocalActorNumber());
    EXPECT_EQ(declare.m_nObjectId, bObject);
    ASSERT_EQ(declare.m_Args.size(), 3u);
    EXPECT_EQ(*declare.m_Args[2].Get<int32_t>(), 13);
    EXPECT_EQ(find("CmdAddTrickCard").m_nSenderActor, c->m_Client.LocalActorNumber());
    // Absence cannot be waited for, so the members get another 50 ms in which a wrongly delivered
    // call would show up.
    PumpFor(all, 50ms);
    EXPECT_TRUE(b->m_Rec.m_Calls.empty());
    EXPECT_TRUE(c->m_Rec.m_Calls.empty());
}

TEST_F(RoomServiceTest, PausedDispatchHoldsMessagesAndKeepsTheirOrder) {
    auto master = InRoom("master", "d", true);
    auto member = InRoom("member", "d", false);
    // The pump goes on calling the member while it is paused, but the events stay in its inbox and
    // can be counted.
    member->m_Client.SetDispatchPaused(true);
    for (int i = 0; i < 5; ++i) {
        master->m_Client.RaiseEvent(1, Value(int32_t{i}));
    }
    ASSERT_TRUE(PumpUntil({master.get(), member.get()},
                          [&] { return member->m_Client.PendingCount() == 5; }));
    EXPECT_TRUE(member->m_Rec.m_Events.empty());

    // A callback that pauses dispatch stops the rest of that Dispatch call.
    struct Pauser : RoomCallbacks {
        RoomClient* m_pClient = nullptr;
        void OnEvent(uint8_t, const Value& v, int32_t) override {
            // Of the values 0 to 4, the second event triggers the pause.
            if (*v.Get<int32_t>() == 1) {
                m_pClient->SetDispatchPaused(true);
            }
        }
    } pauser;
    pauser.m_pClient = &member->m_Client;
    member->m_Client.AddCallbackTarget(pauser);
    member->m_Client.SetDispatchPaused(false);
    // One direct call, without the pump, shows where it stops: events 0 and 1 are delivered, and
    // 2, 3 and 4 remain queued.
    member->m_Client.Dispatch();
    EXPECT_EQ(member->m_Rec.m_Events.size(), 2u);
    EXPECT_EQ(member->m_Client.PendingCount(), 3u);
    // Without this the target would stay registered after the local object is gone.
    member->m_Client.RemoveCallbackTarget(pauser);
    member->m_Client.SetDispatchPaused(false);
    member->m_Client.Dispatch();
    // Five in total, so the pause neither dropped an event nor delivered one twice.
    ASSERT_EQ(member->m_Rec.m_EventContents.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(*member->m_Rec.m_EventContents[i].Get<int32_t>(), i);
    }
}

TEST_F(RoomServiceTest, PendingNoticeComesOnceEachTimeTheInboxStopsBeingEmpty) {
    auto master = InRoom("master", "n", true);
    auto member = InRoom("member", "n", false);
    // Atomic because the notice comes on the network thread while the test reads the count.
    std::atomic<int> notices{0};
    member->m_Client.SetOnPending([&notices] { ++notices; });
    // While dispatch is paused nothing drains the inbox, so the five events make it non-empty just
    // once and give a single notice.
    member->m_Client.SetDispatchPaused(true);
    for (int i = 0; i < 5; ++i) {
        master->m_Client.RaiseEvent(1, Value(int32_t{i}));
    }
    ASSERT_TRUE(PumpUntil({master.get(), member.get()},
                          [&] { return member->m_Client.PendingCount() == 5; }));
    EXPECT_EQ(notices.load(), 1);

    member->m_Client.SetDispatchPaused(false);
    // Emptying the inbox arms the notice again: the next event raises the count from 1 to 2.
    member->m_Client.Dispatch();
    EXPECT_EQ(member->m_Rec.m_Events.size(), 5u);
    member->m_Client.SetDispatchPaused(true);
    master->m_Client.RaiseEvent(1, Value(int32_t{5}));
    // The notice follows the count on the network thread: wait for both.
    ASSERT_TRUE(PumpUntil({master.get(), member.get()}, [&] {
        return member->m_Client.PendingCount() == 1 && notices.load() == 2;
    }));
    // The callback refers to the local counter, which is destroyed before the member, so it is
    // taken off first.
    member->m_Client.SetOnPending(nullptr);
}

TEST_F(RoomServiceTest, ServerShutdownTellsEveryClientItsCause) {
    auto a = InRoom("a", "s", true);
    // One client is in a room and the other is merely connected; both must be told.
    auto b = Connected("b");
    m_Server.Server().Stop();
    ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] {
        return !a->m_Rec.m_Disconnects.empty() && !b->m_Rec.m_Disconnects.empty();
    }));
    // Comparing the whole list also checks that the disconnect is reported once and not again when
    // the socket closes.
    EXPECT_EQ(a->m_Rec.m_Disconnects,
              (std::vector<E_DISCONNECT_CAUSE>{E_DISCONNECT_CAUSE::SERVER_SHUTDOWN}));
    EXPECT_EQ(b->m_Rec.m_Disconnects,
              (std::vector<E_DISCONNECT_CAUSE>{E_DISCONNECT_CAUSE::SERVER_SHUTDOWN}));
    EXPECT_EQ(a->m_Client.State(), E_CLIENT_STATE::DISCONNECTED);
    EXPECT_EQ(a->m_Client.CurrentRoom(), nullptr);
}

TEST(RoomConnectionTest, MismatchedApplicationOrVersionIsRefusedWithItsCause) {
    platform::LogCapture quiet;
    TestServer server;
    ASSERT_TRUE(server.Started());
    struct Case {
        std::string appId;
        std::string version;
        std::string nickname;
        E_DISCONNECT_CAUSE expected;
    };
    // Each row spoils one part of the greeting and leaves the other two acceptable, so the cause
    // can come from that part only.
    const std::vector<Case> cases = {
        {"other-game", "1.0", "n", E_DISCONNECT_CAUSE::INVALID_APPLICATION},
        {"napoleon", "0.9", "n", E_DISCONNECT_CAUSE::VERSION_MISMATCH},
        {"napoleon", "1.0", std::string(65, 'n'), E_DISCONNECT_CAUSE::INVALID_NICKNAME},
    };
    for (const Case& c : cases) {
        RoomSettings s = TestSettings(server.Port());
        s.m_strAppId = c.appId;
        s.m_strAppVersion = c.version;
        Bot bot(s);
        bot.m_Client.Connect(c.nickname);
        ASSERT_TRUE(PumpUntil({&bot}, [&] { return !bot.m_Rec.m_Disconnects.empty(); }));
        EXPECT_EQ(bot.m_Rec.m_Disconnects.back(), c.expected);
        // The refusal comes in place of the welcome, not after it.
        EXPECT_FALSE(bot.m_Rec.Has("connected"));
    }
}

TEST(RoomConnectionTest, NoServerMeansConnectFailed) {
    platform::LogCapture quiet;
    uint16_t port = 0;
    {
        TestServer probe;  // learn a free port, then close it again
        // The server is destroyed at the end of this block, so the port is no longer listening
        // when the bot tries it.
        port = probe.Port();
    }
    Bot bot(TestSettings(port));
    bot.m_Client.Connect("n");
    ASSERT_TRUE(PumpUntil({&bot}, [&] { return !bot.m_Rec.m_Disconnects.empty(); }));
    EXPECT_EQ(bot.m_Rec.m_Disconnects.back(), E_DISCONNECT_CAUSE::CONNECT_FAILED);
    EXPECT_EQ(bot.m_Client.State(), E_CLIENT_STATE::DISCONNECTED);
}

TEST(RoomConnectionTest, SilentClientInTheBackgroundIsDroppedUnlessKeptAlive) {
    platform::LogCapture quiet;
    auto config = TestServerConfig();
    // Short enough to keep the test quick, and the wait for the keeper below is measured against
    // it.
    config.m_nClientTimeoutMs = 800;
    TestServer server(config);
    ASSERT_TRUE(server.Started());
    Bot sleeper(TestSettings(server.Port()));
    Bot keeper(TestSettings(server.Port()));
    sleeper.m_Client.SetKeepAliveInBackground(false);
    keeper.m_Client.SetKeepAliveInBackground(true);
    sleeper.m_Client.Connect("sleeper");
    keeper.m_Client.Connect("keeper");
    ASSERT_TRUE(PumpUntil({&sleeper, &keeper}, [&] {
        return sleeper.m_Client.IsConnectedAndReady() && keeper.m_Client.IsConnectedAndReady();
    }));
    // Both clients go to the background; only the keep-alive setting tells them apart.
    sleeper.m_Client.SetApplicationInBackground(true);
    keeper.m_Client.SetApplicationInBackground(true);
    ASSERT_TRUE(
        PumpUntil({&sleeper, &keeper}, [&] { return !sleeper.m_Rec.m_Disconnects.empty(); }));
    EXPECT_EQ(sleeper.m_Rec.m_Disconnects.back(), E_DISCONNECT_CAUSE::SERVER_TIMEOUT);
    // Longer than the 800 ms timeout, so a silent keeper would have been dropped within this wait.
    PumpFor({&keeper}, 1000ms);
    EXPECT_TRUE(keeper.m_Client.IsConnectedAndReady());
    EXPECT_EQ(keeper.m_Client.Reachability(), E_REACHABILITY::LOCAL_AREA_NETWORK);
}

// A device whose network goes away: it sees no network at once; its goodbye never arrives,
// so the room hears of the leave only when the server gives up on the silent client, and
// nothing the room says reaches the device any more.
TEST(RoomConnectionTest, ACutNetworkLeavesTheRoomOnlyByTheServersTimeout) {
    platform::LogCapture quiet;
    auto config = TestServerConfig();
    config.m_nClientTimeoutMs = 800;
    TestServer server(config);
    ASSERT_TRUE(server.Started());
    Bot cut(TestSettings(server.Port()));
    Bot other(TestSettings(server.Port()));
    for (Bot* bot : {&cut, &other}) {
        bot->m_Client.Connect("bot");
    }
    ASSERT_TRUE(PumpUntil({&cut, &other}, [&] {
        return cut.m_Client.IsConnectedAndReady() && other.m_Client.IsConnectedAndReady();
    }));
    ASSERT_TRUE(cut.m_Client.CreateRoom("圏外"));
    ASSERT_TRUE(PumpUntil({&cut}, [&] { return cut.m_Client.InRoom(); }));
    ASSERT_TRUE(other.m_Client.JoinRoom("圏外"));
    // The device must have seen the other member enter before the cut, since nothing reaches it
    // afterwards.
    ASSERT_TRUE(PumpUntil({&cut, &other},
                          [&] { return other.m_Client.InRoom() && cut.m_Rec.Has("entered 2"); }));
    cut.m_Client.CutNetwork();
    EXPECT_EQ(cut.m_Client.Reachability(), E_REACHABILITY::NOT_REACHABLE);
    // Sent after the cut, so it serves as the message that must not arrive.
    other.m_Client.RaiseEvent(7, Value(int32_t{1}));
    cut.m_Client.Disconnect();
    ASSERT_TRUE(PumpUntil({&cut}, [&] { return !cut.m_Rec.m_Disconnects.empty(); }));
    // The device reports its own disconnect at once, without any answer from the server.
    EXPECT_EQ(cut.m_Rec.m_Disconnects.back(), E_DISCONNECT_CAUSE::DISCONNECT_BY_CLIENT);
    const auto cutAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil({&cut, &other}, [&] { return other.m_Rec.Has("player left 1"); }));
    // The bound is below the 800 ms timeout because the server counts from the last thing it
    // heard, which was before cutAt was taken. A goodbye that got through would end the wait far
    // sooner.
    EXPECT_GE(std::chrono::steady_clock::now() - cutAt, 500ms);
    // The master's switch is a frame of its own, after the leave.
    EXPECT_TRUE(PumpUntil({&other}, [&] { return other.m_Client.IsMasterClient(); }));
    EXPECT_FALSE(cut.m_Rec.Has("event 7"));
}

TEST(RoomConnectionTest, ConnectionCapRefusesTheSurplusAsServerFull) {
    platform::LogCapture quiet;
    auto config = TestServerConfig();
    config.m_nMaxConnections = 2;
    TestServer server(config);
    ASSERT_TRUE(server.Started());
    Bot a(TestSettings(server.Port())), b(TestSettings(server.Port())),
        c(TestSettings(server.Port()));
    a.m_Client.Connect("a");
    b.m_Client.Connect("b");
    // Both places must be taken before c tries; otherwise any of the three could be the one
    // refused.
    ASSERT_TRUE(PumpUntil({&a, &b}, [&] {
        return a.m_Client.IsConnectedAndReady() && b.m_Client.IsConnectedAndReady();
    }));
    c.m_Client.Connect("c");
    ASSERT_TRUE(PumpUntil({&c}, [&] { return !c.m_Rec.m_Disconnects.empty(); }));
    EXPECT_EQ(c.m_Rec.m_Disconnects.back(), E_DISCONNECT_CAUSE::SERVER_FULL);
}

TEST(RoomConnectionTest, RequestsOutOfStateAreRejectedLocally) {
    platform::LogCapture quiet;
    // The client never connects, so the port does not matter. Each request must return false by
    // itself, and outside a room the actor number is 0.
    RoomClient client(TestSettings(1));
    EXPECT_FALSE(client.JoinLobby());
    EXPECT_FALSE(client.CreateRoom("x"));
    EXPECT_FALSE(client.RaiseEvent(1));
    EXPECT_FALSE(client.LeaveRoom());
    EXPECT_EQ(client.CurrentRoom(), nullptr);
    EXPECT_EQ(client.LocalActorNumber(), 0);
}

}  // namespace
