/*
 * Checks the wrappers that keep room and player properties in step between devices, using several
 * clients on one server inside the test process. A permitted write is readable at once on the
 * device that made it, goes to the server, and comes back to the members as a change notice.
 * RoomOwner and PlayerOwner stand for one device each: they register with their client and pass
 * notices on to the Sync of their wrappers. Tests bring clients into the room, build the owners,
 * write, and then pump until the effect shows, because another device sees nothing new before its
 * client is pumped.
 */
#include <gtest/gtest.h>

#include <optional>

#include "RoomTestSupport.h"
#include "platform/core/Log.h"
#include "platform/room/PlayerPropertiesExtensions.h"
#include "platform/room/RoomPropertiesExtensions.h"
#include "platform/room/SyncPlayerProperty.h"
#include "platform/room/SyncPlayerPropertyByMasterClient.h"
#include "platform/room/SyncRoomProperty.h"

using namespace roomtest;
using namespace std::chrono_literals;
using Keys = platform::room::RoomPropertiesExtensions;
using PlayerKeys = platform::room::PlayerPropertiesExtensions;
using Cards = std::optional<std::vector<int32_t>>;

namespace {

// A device's owner of room-property wrappers, dispatching the room's change notices to them
// as the online match's owners do.
struct RoomOwner : RoomCallbacks {
    // The number after the key is the start value, read while the room lacks the property. The
    // phase has a second one, 20, read outside a room. The others have none, so the card for
    // example reads -1 in both cases.
    explicit RoomOwner(RoomClient& client)
        : m_Client(client),
          m_Phase(client, Keys::KEY_OL_GameController_Phase, 0, 20, true),
          m_Speed(client, Keys::KEY_OL_GameController_GameSpeed, 0, true),
          m_Deck(client, Keys::KEY_OL_GameController_ShuffledCards, std::nullopt, true),
          m_Exec(client, Keys::KEY_OL_GC_Declaration_Exec, false, true),
          m_Card(client, Keys::KEY_OL_GC_SelectAdjutantCard_AdjutantCardID, -1, true) {
        // The list holds pointers to this object's own members, so an owner must not be copied or
        // moved. It is filled before registration so that the first notice already finds it
        // complete.
        m_List = {&m_Phase, &m_Speed, &m_Deck, &m_Exec, &m_Card};
        client.AddCallbackTarget(*this);
    }
    // The client keeps a reference to this object until it is removed, so the client must outlive
    // the owner. Tests ensure this by declaring owners after their bots.
    ~RoomOwner() override { m_Client.RemoveCallbackTarget(*this); }
    void OnRoomPropertiesUpdate(const Hashtable& changed) override {
        SyncRoomPropertyBase::SyncChanged(m_List, changed);
    }

    RoomClient& m_Client;
    SyncRoomProperty<uint8_t> m_Phase;
    SyncRoomProperty<uint8_t> m_Speed;
    SyncRoomProperty<Cards> m_Deck;
    SyncRoomProperty<bool> m_Exec;
    SyncRoomProperty<int32_t> m_Card;
    std::vector<SyncRoomPropertyBase*> m_List;
};

// One device's view of one member's phase and seat, as the online player keeps them.
struct PlayerOwner : RoomCallbacks {
    // Both wrappers are bound to one member's actor number, while the client tells whose device is
    // looking. The phase starts at 0 and the seat at 5.
    PlayerOwner(RoomClient& client, int32_t actor)
        : m_Client(client),
          m_Phase(client, actor, PlayerKeys::KEY_OL_Player_Phase, 0),
          m_Seat(client, actor, PlayerKeys::KEY_OL_Player_E_PLAYER, 5, true) {
        client.AddCallbackTarget(*this);
    }
    ~PlayerOwner() override { m_Client.RemoveCallbackTarget(*this); }
    // Notices refresh the seat's cache but not the phase's, so a test that checks the cached phase
    // calls Sync itself. The player argument is ignored: a seat notice about another member just
    // makes this wrapper read its own actor again.
    void OnPlayerPropertiesUpdate(const RoomPlayer&, const Hashtable& changed) override {
        for (const auto& e : changed.Entries()) {
            if (e.m_Key == platform::wire::Key(m_Seat.KEY())) {
                m_Seat.Sync();
            }
        }
    }

    RoomClient& m_Client;
    SyncPlayerProperty<uint8_t> m_Phase;
    SyncPlayerPropertyByMasterClient<uint8_t> m_Seat;
};

// The test framework builds a new fixture for each test, so each gets its own server and log, and
// the room name can be the same throughout.
class SyncPropertyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Server.Started()) << m_Server.Error(); }

    // The creator must come first, since the others join by name, and it becomes the master
    // client. Just the new bot is pumped, so members already inside may not have seen it arrive;
    // use AllSeeAll where that matters. The bot lives on the heap because owners keep references
    // to its client, which must not move.
    std::unique_ptr<Bot> InRoom(const std::string& nickname, bool create) {
        auto bot = std::make_unique<Bot>(TestSettings(m_Server.Port()));
        // The checks are EXPECT, as the fatal ASSERT forms need a function that returns void.
        // After a failure the bot is still returned and the test goes on.
        EXPECT_TRUE(bot->m_Client.Connect(nickname));
        EXPECT_TRUE(PumpUntil({bot.get()}, [&] { return bot->m_Client.IsConnectedAndReady(); }));
        create ? bot->m_Client.CreateRoom("sync") : bot->m_Client.JoinRoom("sync");
        EXPECT_TRUE(PumpUntil({bot.get()}, [&] { return bot->m_Client.InRoom(); }));
        return bot;
    }

    // Every member has seen the other members arrive.
    static bool AllSeeAll(const std::vector<Bot*>& bots) {
        for (Bot* b : bots) {
            // Membership is tested first because CurrentRoom is dereferenced next. Comparing sizes
            // is enough, as the room holds no one but the bots passed in.
            if (!b->m_Client.InRoom() ||
                b->m_Client.CurrentRoom()->m_Players.size() != bots.size()) {
                return false;
            }
        }
        return true;
    }

    // Declared before the server and therefore destroyed after it, so that messages from its
    // shutdown are captured too.
    platform::LogCapture m_Log;
    TestServer m_Server;
};

TEST_F(SyncPropertyTest, KeysAreTheProtocolsSpelling) {
    // Devices find each other's values by these strings, so they are pinned letter for letter,
    // OLGC_SN_Dicard included. A change on one side would leave the other reading start values.
    // Storing them as std::string makes the comparison one of text and not of pointers.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {Keys::KEY_OL_GameController_Phase, "OLGC_Phase"},
        {Keys::KEY_OL_GameController_GameSpeed, "OLGC_GS"},
        {Keys::KEY_OL_GameController_RuleSetting, "OLGC_RS"},
        {Keys::KEY_OL_GameController_ShuffledCards, "OLGC_SC"},
        {Keys::KEY_OL_GC_Declaration_Exec, "OLGC_D_Exec"},
        {Keys::KEY_OL_GC_Declaration_Phase, "OLGC_D_Phase"},
        {Keys::KEY_OL_GC_Declaration_First, "OLGC_D_First"},
        {Keys::KEY_OL_GC_Declaration_Operator, "OLGC_D_Operator"},
        {Keys::KEY_OL_GC_Declaration_ExecuteAI, "OLGC_D_ExecuteAI"},
        {Keys::KEY_OL_GC_Declaration_ListDeclare, "OLGC_D_ListDeclare"},
        {Keys::KEY_OL_GC_SelectAdjutantCard_Exec, "OLGC_SA_Exec"},
        {Keys::KEY_OL_GC_SelectAdjutantCard_Phase, "OLGC_SA_Phase"},
        {Keys::KEY_OL_GC_SelectAdjutantCard_AdjutantCardID, "OLGC_SA_AdjutantCardID"},
        {Keys::KEY_OL_GC_SelectAdjutantCard_ExecuteAI, "OLGC_SA_ExecuteAI"},
        {Keys::KEY_OL_GC_SelectNapoleonHand_Exec, "OLGC_SN_Exec"},
        {Keys::KEY_OL_GC_SelectNapoleonHand_Phase, "OLGC_SN_Phase"},
        {Keys::KEY_OL_GC_SelectNapoleonHand_SelectedDiscardCards, "OLGC_SN_Dicard"},
        {Keys::KEY_OL_GC_SelectNapoleonHand_ExecuteAI, "OLGC_SN_ExecuteAI"},
        {Keys::KEY_OL_GC_Trick_Exec, "OLGC_T_Exec"},
        {Keys::KEY_OL_GC_Trick_Phase, "OLGC_T_Phase"},
        {Keys::KEY_OL_GC_Trick_First, "OLGC_T_First"},
        {Keys::KEY_OL_GC_Trick_Operator, "OLGC_T_Operator"},
        {Keys::KEY_OL_GC_Trick_PreviousTrickWinner, "OLGC_T_PTW"},
        {Keys::KEY_OL_GC_Trick_ExecuteAI, "OLGC_T_ExecuteAI"},
        {Keys::KEY_OL_GC_Trick_ListUseCard, "OLGC_T_ListUseCard"},
        {PlayerKeys::KEY_OL_Player_Phase, "OLP_Phase"},
        {PlayerKeys::KEY_OL_Player_E_PLAYER, "OLP_E_P"},
    };
    for (const auto& [constant, expected] : keys) {
        EXPECT_EQ(constant, expected);
    }
}

TEST_F(SyncPropertyTest, ChangeDispatchSyncsTheFirstWrapperOfEachTextKey) {
    struct Probe : SyncRoomPropertyBase {
        using SyncRoomPropertyBase::SyncRoomPropertyBase;
        void Sync() override { ++m_nSyncs; }
        int m_nSyncs = 0;
    };
    // The twin has the same key as a but stands later in the list, so it gets no sync. The digit
    // probe has the text key "1", which must not be confused with the byte key 1 in the change.
    Probe a("A"), b("B"), twin("A"), digit("1");
    Hashtable changed;
    changed.Set(std::string("A"), Value(true));
    changed.Set(uint8_t{1}, Value(true));  // a byte key names no wrapper
    changed.Set(std::string("other owner's"), Value(true));
    SyncRoomPropertyBase::SyncChanged({&a, &b, &twin, &digit}, changed);
    EXPECT_EQ(a.m_nSyncs, 1);
    EXPECT_EQ(b.m_nSyncs, 0);
    EXPECT_EQ(twin.m_nSyncs, 0);
    EXPECT_EQ(digit.m_nSyncs, 0);
}

TEST_F(SyncPropertyTest, CodecsReadOnlyTheirOwnWireType) {
    using platform::wire::Value;
    const Value values[] = {Value(true),       Value(uint8_t{7}),
                            Value(int32_t{7}), Value(std::vector<int32_t>{7}),
                            Value(),           Value("7")};
    // The index is the expected answer: entry 0 is the bool, 1 the byte, 2 the 32-bit integer and
    // 3 the integer list. Entries 4 and 5, the null value and the text "7", are read by none of
    // the codecs. Numbers are not converted between widths, so the byte 7 is no int32_t 7.
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(platform::wire::ToDebugString(values[i]));
        EXPECT_EQ(SyncValueCodec<bool>::FromValue(values[i]).has_value(), i == 0);
        EXPECT_EQ(SyncValueCodec<uint8_t>::FromValue(values[i]).has_value(), i == 1);
        EXPECT_EQ(SyncValueCodec<int32_t>::FromValue(values[i]).has_value(), i == 2);
        EXPECT_EQ(SyncValueCodec<std::vector<int32_t>>::FromValue(values[i]).has_value(), i == 3);
        EXPECT_EQ(SyncValueCodec<Cards>::FromValue(values[i]).has_value(), i == 3);
    }
    // There are two layers of optional here. The outer one says whether the value could be read,
    // the inner one whether there is a deck. No deck is written as the null value, though reading
    // a null value yields nothing.
    EXPECT_EQ(*SyncValueCodec<Cards>::FromValue(values[3]), Cards(std::vector<int32_t>{7}));
    EXPECT_EQ(*SyncValueCodec<Cards>::ToValue(std::nullopt), Value());
}

TEST_F(SyncPropertyTest, MasterWritesAreReadAtOnceThereAndOnArrivalElsewhere) {
    auto host = InRoom("host", true);
    auto guest = InRoom("guest", false);
    RoomOwner hostOwner(host->m_Client), guestOwner(guest->m_Client);
    // Notices are counted from here, so that whatever came with joining does not disturb the order
    // check below.
    const size_t changesBefore = guest->m_Rec.m_RoomChanges.size();

    hostOwner.m_Phase.Set(3);
    hostOwner.m_Deck.Set(std::vector<int32_t>{52, 0, 12});
    hostOwner.m_Exec.Set(true);
    // Equal to the start value, yet it must go out, because the room does not hold the property
    // yet. The order check below expects it as the fourth change.
    hostOwner.m_Card.Set(-1);
    // The master reads its own writes in the same frame; the guest still reads the old ones.
    EXPECT_EQ(hostOwner.m_Phase.Get(), 3);
    EXPECT_EQ(hostOwner.m_Deck.Get(), (std::vector<int32_t>{52, 0, 12}));
    EXPECT_EQ(guestOwner.m_Phase.Get(), 0);
    EXPECT_EQ(guestOwner.m_Deck.Get(), std::nullopt);

    // The flag was the third write and writes arrive in order, so once it reads true the phase and
    // the deck are there as well. The card's -1 looks the same before and after arrival, which is
    // why a later wait counts the four notices.
    ASSERT_TRUE(PumpUntil({host.get(), guest.get()}, [&] {
        return guestOwner.m_Card.masterClientValue == -1 && guestOwner.m_Exec.Get();
    }));
    EXPECT_EQ(guestOwner.m_Phase.Get(), 3);
    EXPECT_EQ(guestOwner.m_Deck.Get(), (std::vector<int32_t>{52, 0, 12}));
    // The change notices refreshed the guest's caches.
    EXPECT_EQ(guestOwner.m_Phase.masterClientValue, 3);
    EXPECT_EQ(guestOwner.m_Deck.masterClientValue, (std::vector<int32_t>{52, 0, 12}));
    EXPECT_TRUE(guestOwner.m_Exec.masterClientValue);
    // Each write went out alone, in the order made.
    ASSERT_TRUE(PumpUntil({host.get(), guest.get()},
                          [&] { return guest->m_Rec.m_RoomChanges.size() >= changesBefore + 4; }));
    std::vector<std::string> order;
    for (size_t i = changesBefore; i < guest->m_Rec.m_RoomChanges.size(); ++i) {
        const Hashtable& change = guest->m_Rec.m_RoomChanges[i];
        // One entry per notice shows that the writes were not merged. Keys can be text or bytes,
        // so std::get also throws if a key is not text.
        ASSERT_EQ(change.Size(), 1u);
        order.push_back(std::get<std::string>(change.Entries()[0].m_Key));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"OLGC_Phase", "OLGC_SC", "OLGC_D_Exec",
                                               "OLGC_SA_AdjutantCardID"}));

    // None removes the key, so the deck reads as none again.
    hostOwner.m_Deck.Set(std::nullopt);
    ASSERT_TRUE(PumpUntil({host.get(), guest.get()},
                          [&] { return !guestOwner.m_Deck.masterClientValue.has_value(); }));
    EXPECT_FALSE(guest->m_Client.CurrentRoom()->m_CustomProperties.Contains("OLGC_SC"));
    EXPECT_TRUE(m_Log.Errors().empty());
}

// Only changes are sent: a step that writes its flags whether they changed or not sends
// nothing for the ones the room already holds. A write back to the held value right after a
// change still goes out (the change may not have come back yet), and so does a player's phase.
TEST_F(SyncPropertyTest, OnlyChangesGoOut) {
    auto host = InRoom("host", true);
    auto guest = InRoom("guest", false);
    std::vector<Bot*> both = {host.get(), guest.get()};
    ASSERT_TRUE(PumpUntil(both, [&] { return AllSeeAll(both); }));
    RoomOwner hostOwner(host->m_Client), guestOwner(guest->m_Client);
    const int32_t guestActor = guest->m_Client.LocalActorNumber();
    PlayerOwner mine(guest->m_Client, guestActor), seenByHost(host->m_Client, guestActor);
    // Looks at the host client's copy of the room and not at the wrapper, because the master's
    // wrapper returns its own write before the server has confirmed it. A missing key or another
    // type counts as not held.
    const auto held = [&](const char* key, uint8_t value) {
        const Value* v = host->m_Client.CurrentRoom()->m_CustomProperties.Find(std::string(key));
        return v != nullptr && v->Get<uint8_t>() != nullptr && *v->Get<uint8_t>() == value;
    };
    hostOwner.m_Phase.Set(3);
    mine.m_Phase.Set(8);
    // The repeats below are redundant just when the room and the guest's own player entry already
    // hold 3 and 8, so both must be confirmed first.
    ASSERT_TRUE(PumpUntil(both, [&] {
        return held(Keys::KEY_OL_GameController_Phase, 3) && seenByHost.m_Phase.Get() == 8 &&
               guest->m_Client.GetPlayer(guestActor)
                   ->m_CustomProperties.Contains(std::string(PlayerKeys::KEY_OL_Player_Phase));
    }));

    const uint64_t before = m_Server.Server().Stats().m_nFramesIn;
    constexpr int kRepeats = 50;
    // A hundred writes of values already held. If they were sent, the frame count would go far
    // past the limit of thirteen checked below.
    for (int i = 0; i < kRepeats; ++i) {
        hostOwner.m_Phase.Set(3);
        mine.m_Phase.Set(8);
    }
    // When 3 is written, the host's copy of the room may still say 3, as the 7 has not come back
    // yet. A wrapper that compared with that copy alone would drop the second write and leave
    // everyone at 7.
    hostOwner.m_Phase.Set(7);
    hostOwner.m_Phase.Set(3);
    mine.m_Phase.Set(9);
    // Searches the recorded notices, because 7 is replaced by 3 at once and a look at the current
    // value could miss it.
    const auto guestSaw = [&](uint8_t value) {
        for (const Hashtable& change : guest->m_Rec.m_RoomChanges) {
            const Value* v = change.Find(std::string(Keys::KEY_OL_GameController_Phase));
            if (v != nullptr && v->Get<uint8_t>() != nullptr && *v->Get<uint8_t>() == value) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(PumpUntil(both, [&] {
        return seenByHost.m_Phase.Get() == 9 && guestSaw(7) && guestOwner.m_Phase.Get() == 3;
    }));
    // Leaves time for surplus frames to reach the server, so that they would be counted.
    PumpFor(both, 100ms);
    // The three changes, and at most a few heartbeats meanwhile.
    EXPECT_LT(m_Server.Server().Stats().m_nFramesIn - before, 3u + 10u);
    EXPECT_EQ(guestOwner.m_Phase.Get(), 3);
    EXPECT_TRUE(held(Keys::KEY_OL_GameController_Phase, 3));
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(SyncPropertyTest, AWriteByAnotherThanTheMasterChangesNothing) {
    auto host = InRoom("host", true);
    auto guest = InRoom("guest", false);
    RoomOwner hostOwner(host->m_Client), guestOwner(guest->m_Client);
    hostOwner.m_Speed.Set(1);
    // The writer hears its own change too: wait for both before counting.
    ASSERT_TRUE(PumpUntil({host.get(), guest.get()}, [&] {
        return guestOwner.m_Speed.Get() == 1 && !host->m_Rec.m_RoomChanges.empty();
    }));
    // Taken once the host has its own notice for the speed, otherwise that late notice would look
    // like an effect of the guest's write.
    const size_t changesBefore = host->m_Rec.m_RoomChanges.size();

    // The wrapper refuses on the spot: the error is logged and the cache is still 1 without any
    // pumping.
    guestOwner.m_Speed.Set(2);
    EXPECT_TRUE(m_Log.HasError("OLGC_GSのプロパティはセットできない"));
    EXPECT_EQ(guestOwner.m_Speed.masterClientValue, 1);
    // Even a raw write that bypasses the wrapper is refused by the room service.
    Keys::Set<uint8_t>(guest->m_Client, Keys::KEY_OL_GameController_GameSpeed, 3);
    ASSERT_TRUE(PumpUntil({host.get(), guest.get()},
                          [&] { return guest->m_Rec.Has("refused SET_ROOM_PROPERTIES"); }));
    // There is no event to wait for when nothing should happen, so the clients run for a while to
    // give a wrong change the time to show up.
    PumpFor({host.get(), guest.get()}, 200ms);

    EXPECT_EQ(host->m_Rec.m_RoomChanges.size(), changesBefore);
    EXPECT_EQ(hostOwner.m_Speed.Get(), 1);
    EXPECT_EQ(guestOwner.m_Speed.Get(), 1);
    EXPECT_EQ(*host->m_Client.CurrentRoom()->m_CustomProperties.Find("OLGC_GS"), Value(uint8_t{1}));
}

TEST_F(SyncPropertyTest, StartValuesInARoomAndNullValuesOutsideOne) {
    auto host = InRoom("host", true);
    auto guest = InRoom("guest", false);
    RoomOwner hostOwner(host->m_Client), guestOwner(guest->m_Client);
    for (RoomOwner* owner : {&hostOwner, &guestOwner}) {
        EXPECT_EQ(owner->m_Phase.Get(), 0);
        EXPECT_EQ(owner->m_Deck.Get(), std::nullopt);
        EXPECT_FALSE(owner->m_Exec.Get());
        EXPECT_EQ(owner->m_Card.Get(), -1);
    }

    // A value of another type, another integer width included, reads as the start value.
    Keys::Set<int32_t>(host->m_Client, Keys::KEY_OL_GameController_Phase, 7);
    // Both writes use the wrong width on purpose: the phase is a byte sent as int32_t, the card an
    // int32_t sent as a byte. They bypass the wrappers, whose types would not allow this.
    Keys::Set<uint8_t>(host->m_Client, Keys::KEY_OL_GC_SelectAdjutantCard_AdjutantCardID, 7);
    // The card was written last, so its arrival means that the phase has arrived too. The reads
    // are made on the guest, since the master would answer from its caches.
    ASSERT_TRUE(PumpUntil({host.get(), guest.get()}, [&] {
        return guest->m_Client.CurrentRoom()->m_CustomProperties.Contains("OLGC_SA_AdjutantCardID");
    }));
    EXPECT_EQ(guestOwner.m_Phase.Get(), 0);
    EXPECT_EQ(guestOwner.m_Card.Get(), -1);

    guest->m_Client.LeaveRoom();
    ASSERT_TRUE(PumpUntil({host.get(), guest.get()}, [&] { return guest->m_Rec.Has("left"); }));
    // The phase moves from its start value 0 to its null value 20 once there is no room. The two
    // differ, so the result shows which of them was used.
    EXPECT_EQ(guestOwner.m_Phase.Get(), 20);
    EXPECT_EQ(guestOwner.m_Card.Get(), -1);
    // This client never connects, so the wrapper is outside a room from the beginning.
    RoomClient nowhere(TestSettings(m_Server.Port()));
    SyncRoomProperty<uint8_t> phase(nowhere, Keys::KEY_OL_GameController_Phase, 0, 20, true);
    EXPECT_EQ(phase.Get(), 20);
    EXPECT_EQ(phase.masterClientValue, 20) << "a sync outside a room caches the null value";
}

TEST_F(SyncPropertyTest, ANewMasterContinuesFromTheLastValuesItSaw) {
    auto first = InRoom("first", true);
    auto second = InRoom("second", false);
    auto third = InRoom("third", false);
    std::vector<Bot*> all = {first.get(), second.get(), third.get()};
    ASSERT_TRUE(PumpUntil(all, [&] { return AllSeeAll(all); }));
    RoomOwner a(first->m_Client), b(second->m_Client), c(third->m_Client);
    const int32_t secondActor = second->m_Client.LocalActorNumber();
    PlayerOwner seatByFirst(first->m_Client, secondActor);
    PlayerOwner seatBySecond(second->m_Client, secondActor);

    a.m_Phase.Set(4);
    a.m_Deck.Set(std::vector<int32_t>{1, 2});
    seatByFirst.m_Seat.Set(2);
    // The phase was written before the deck, so waiting for the deck covers both. The values must
    // be in the second client's caches before the first leaves, because those caches are what it
    // continues from.
    ASSERT_TRUE(PumpUntil(all, [&] {
        return b.m_Deck.masterClientValue.has_value() && seatBySecond.m_Seat.mineValue == 2;
    }));

    first->m_Client.LeaveRoom();
    std::vector<Bot*> rest = {second.get(), third.get()};
    // Waits until the second client knows that it is the master and the third has heard of the
    // change, so that the write below comes from a master both recognise.
    ASSERT_TRUE(PumpUntil(
        rest, [&] { return second->m_Client.IsMasterClient() && third->m_Rec.Has("master 2"); }));
    // The new master reads its caches, which hold what it last saw.
    EXPECT_EQ(b.m_Phase.Get(), 4);
    EXPECT_EQ(b.m_Deck.Get(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(seatBySecond.m_Seat.Get(), 2);

    b.m_Phase.Set(5);
    ASSERT_TRUE(PumpUntil(rest, [&] { return c.m_Phase.Get() == 5; }));
    // The deck written by the departed master is still in the room, and the new master's write of
    // the phase did not disturb it.
    EXPECT_EQ(c.m_Deck.Get(), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(SyncPropertyTest, APlayersPhaseIsWrittenByItsOwnDeviceOnly) {
    auto host = InRoom("host", true);
    auto guest = InRoom("guest", false);
    std::vector<Bot*> both = {host.get(), guest.get()};
    ASSERT_TRUE(PumpUntil(both, [&] { return AllSeeAll(both); }));
    const int32_t guestActor = guest->m_Client.LocalActorNumber();
    // Two views of the same member: one on the guest's own device, one on the host's. The actor
    // number is the same and just the client differs, which decides who may write.
    PlayerOwner mine(guest->m_Client, guestActor), seenByHost(host->m_Client, guestActor);

    mine.m_Phase.Set(3);
    EXPECT_EQ(mine.m_Phase.Get(), 3);
    // Nothing has been pumped since the write, so the host still reads the start value.
    EXPECT_EQ(seenByHost.m_Phase.Get(), 0);
    ASSERT_TRUE(PumpUntil(both, [&] { return seenByHost.m_Phase.Get() == 3; }));

    // Not even the master client writes another member's phase.
    seenByHost.m_Phase.Set(9);
    EXPECT_TRUE(m_Log.HasError("OLP_Phaseのプロパティはセットできない"));
    PumpFor(both, 200ms);
    EXPECT_EQ(mine.m_Phase.Get(), 3);
    EXPECT_EQ(seenByHost.m_Phase.Get(), 3);
    // Player notices do not refresh the phase's cache here, so it is synced by hand. Reading 3 and
    // not 9 shows that the refused write left no trace.
    seenByHost.m_Phase.Sync();
    EXPECT_EQ(seenByHost.m_Phase.mineValue, 3);
}

TEST_F(SyncPropertyTest, ASeatIsWrittenByTheMasterClientOnly) {
    auto host = InRoom("host", true);
    auto guest = InRoom("guest", false);
    std::vector<Bot*> both = {host.get(), guest.get()};
    ASSERT_TRUE(PumpUntil(both, [&] { return AllSeeAll(both); }));
    const int32_t guestActor = guest->m_Client.LocalActorNumber();
    // The reverse of the phase's rule: the host, as master, writes the seat of another member, and
    // the member itself may just read it.
    PlayerOwner byHost(host->m_Client, guestActor), own(guest->m_Client, guestActor);
    EXPECT_EQ(own.m_Seat.Get(), 5);

    byHost.m_Seat.Set(2);
    EXPECT_EQ(byHost.m_Seat.Get(), 2);
    ASSERT_TRUE(PumpUntil(both, [&] { return own.m_Seat.Get() == 2; }));
    // The seat's cache was refreshed by the notice through PlayerOwner, with no explicit Sync.
    EXPECT_EQ(own.m_Seat.mineValue, 2);

    // Its own device may not choose its seat.
    own.m_Seat.Set(4);
    EXPECT_TRUE(m_Log.HasError("OLP_E_Pのプロパティはセットできない"));
    // Gives a wrongly sent seat of 4 time to arrive on either device before both are checked to
    // read 2 still.
    PumpFor(both, 200ms);
    EXPECT_EQ(own.m_Seat.Get(), 2);
    EXPECT_EQ(byHost.m_Seat.Get(), 2);
}

}  // namespace
