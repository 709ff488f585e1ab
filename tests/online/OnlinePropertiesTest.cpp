/*
 * Checks that the game's own value types travel through the room service and come out the same on
 * another device. A host bot creates a room and a guest bot joins it, and each gets a set of
 * synchronised properties bound to its client. A value set on the host goes through the server to
 * the guest's room callback, which passes the change on to the guest's properties. Nothing arrives
 * unless both clients are pumped, so the tests wait on a condition before they read. The last test
 * skips the typed properties on the writing side and puts raw values in the room.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "online/CustomTypes.h"
#include "online/SyncValueCodecs.h"
#include "platform/core/Log.h"
#include "platform/room/RoomPropertiesExtensions.h"
#include "platform/room/RoomTestSupport.h"
#include "platform/room/SyncRoomProperty.h"

using namespace roomtest;
using Keys = platform::room::RoomPropertiesExtensions;
using platform::wire::Bytes;
using platform::wire::CustomArray;
using platform::wire::CustomValue;
using Seat = Player::E_PLAYER;
using Cards = std::optional<std::vector<int32_t>>;

namespace {

// The room-wide values of the online match whose types are the game's own, on one device.
struct MatchProperties : RoomCallbacks {
    // The initialisers run in the order the members are declared, so the list in the body is
    // filled only once every property exists.
    explicit MatchProperties(RoomClient& client)
        : m_Client(client),
          m_RuleSetting(client, Keys::KEY_OL_GameController_RuleSetting, RuleSetting{}, true),
          m_ShuffledCards(client, Keys::KEY_OL_GameController_ShuffledCards, std::nullopt, true),
          m_ListDeclare(client, Keys::KEY_OL_GC_Declaration_ListDeclare, {}, true),
          m_Discards(client, Keys::KEY_OL_GC_SelectNapoleonHand_SelectedDiscardCards, {}, true),
          m_ListUseCard(client, Keys::KEY_OL_GC_Trick_ListUseCard, {}, true) {
        // These are addresses of this object's own members, so the object must stay where it was
        // built. The fixture holds it by unique_ptr.
        m_List = {&m_RuleSetting, &m_ShuffledCards, &m_ListDeclare, &m_Discards, &m_ListUseCard};
        client.AddCallbackTarget(*this);
    }
    // The client keeps calling its registered targets, so this one has to leave before its
    // properties are destroyed, and the client must outlive it.
    ~MatchProperties() override { m_Client.RemoveCallbackTarget(*this); }
    // The whole list is offered each change. A property added to the struct but not to m_List
    // would get nothing through this callback.
    void OnRoomPropertiesUpdate(const Hashtable& changed) override {
        SyncRoomPropertyBase::SyncChanged(m_List, changed);
    }

    RoomClient& m_Client;
    SyncRoomProperty<RuleSetting> m_RuleSetting;
    SyncRoomProperty<Cards, ShuffledCardsCodec> m_ShuffledCards;
    SyncRoomProperty<std::vector<SyncDeclare>> m_ListDeclare;
    SyncRoomProperty<std::vector<int32_t>, DiscardCardsCodec> m_Discards;
    SyncRoomProperty<std::vector<SyncUseCard>> m_ListUseCard;
    std::vector<SyncRoomPropertyBase*> m_List;
};

class OnlinePropertiesTest : public ::testing::Test {
protected:
    // The order matters: the custom types are registered before any client exchanges values, and
    // the host creates the room before the guest tries to join it.
    void SetUp() override {
        CustomTypes::Register();
        ASSERT_TRUE(m_Server.Started()) << m_Server.Error();
        m_Host = Join("host", true);
        m_Guest = Join("guest", false);
        m_Both = {m_Host.get(), m_Guest.get()};
        m_HostProps = std::make_unique<MatchProperties>(m_Host->m_Client);
        m_GuestProps = std::make_unique<MatchProperties>(m_Guest->m_Client);
    }
    // The properties hold references to the bots' clients and unregister from them, so they go
    // while both bots still exist.
    void TearDown() override {
        m_HostProps.reset();
        m_GuestProps.reset();
    }

    // Waits twice, because a room can be asked for only once the connection is ready. The checks
    // are EXPECT, since ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<Bot> Join(const std::string& nickname, bool create) {
        auto bot = std::make_unique<Bot>(TestSettings(m_Server.Port()));
        EXPECT_TRUE(bot->m_Client.Connect(nickname));
        EXPECT_TRUE(PumpUntil({bot.get()}, [&] { return bot->m_Client.IsConnectedAndReady(); }));
        create ? bot->m_Client.CreateRoom("online") : bot->m_Client.JoinRoom("online");
        EXPECT_TRUE(PumpUntil({bot.get()}, [&] { return bot->m_Client.InRoom(); }));
        return bot;
    }

    // The host writes a raw value under a key, as a faulty or hostile master client might.
    void HostWritesRaw(const std::string& key, Value value) {
        Hashtable t;
        t.Set(key, std::move(value));
        // Goes past the typed properties and their codecs. The wait below compares the guest's raw
        // table by value, so it ends when this very value has arrived and not merely when the key
        // exists.
        m_Host->m_Client.SetRoomProperties(t);
        ASSERT_TRUE(PumpUntil(m_Both, [&] {
            const Value* v = m_Guest->m_Client.CurrentRoom()->m_CustomProperties.Find(key);
            return v != nullptr && *v == *t.Find(key);
        }));
    }

    platform::LogCapture m_Log;
    TestServer m_Server;
    std::unique_ptr<Bot> m_Host, m_Guest;
    // Both clients are pumped together, as the host has to send while the guest receives.
    std::vector<Bot*> m_Both;
    std::unique_ptr<MatchProperties> m_HostProps, m_GuestProps;
};

TEST_F(OnlinePropertiesTest, TheGamesRecordsReachTheOtherDevices) {
    RuleSetting rs;
    rs.m_bYoromeki = true;
    rs.m_nLeastDeclareCardNumber = 12;
    rs.m_nStrengthOfJoker = 1;
    rs.m_nStrengthOfAlmighty = 2;
    std::vector<int32_t> deck(53);
    // Filling from the back gives a descending deck: deck[52] is 0 and deck[0] is 52, so each of
    // the 53 numbers appears once and an order lost on the way would show.
    std::iota(deck.rbegin(), deck.rend(), 0);
    m_HostProps->m_RuleSetting.Set(rs);
    m_HostProps->m_ShuffledCards.Set(deck);
    m_HostProps->m_ListDeclare.Set(
        {{false, Trump::E_SUIT::NUM, 13}, {true, Trump::E_SUIT::HEART, 14}});
    // Set last on purpose for the wait below: once the three discards are there, the earlier
    // values are expected to have arrived too.
    m_HostProps->m_Discards.Set({5, 52, 17});

    ASSERT_TRUE(PumpUntil(m_Both, [&] { return m_GuestProps->m_Discards.Get().size() == 3; }));
    EXPECT_EQ(m_GuestProps->m_RuleSetting.Get(), rs);
    EXPECT_EQ(m_GuestProps->m_ShuffledCards.Get(), deck);
    EXPECT_EQ(m_GuestProps->m_ListDeclare.Get(),
              (std::vector<SyncDeclare>{{false, Trump::E_SUIT::NUM, 13},
                                        {true, Trump::E_SUIT::HEART, 14}}));
    EXPECT_EQ(m_GuestProps->m_Discards.Get(), (std::vector<int32_t>{5, 52, 17}));
    EXPECT_EQ(m_GuestProps->m_RuleSetting.masterClientValue, rs);
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(OnlinePropertiesTest, ThePlayedCardsGrowByOneAndEveryUpdateCarriesTheWholeList) {
    std::vector<SyncUseCard> played;
    // Six plays with seats taken modulo 5, so the seats run 0, 1, 2, 3, 4 and then 0 again for
    // card 1.
    for (int32_t card : {52, 0, 13, 26, 39, 1}) {
        // Starts from what the host itself reads back, so each round also depends on the host's
        // own copy being current.
        std::vector<SyncUseCard> longer = m_HostProps->m_ListUseCard.Get();
        longer.push_back({static_cast<Seat>(played.size() % 5), card});
        m_HostProps->m_ListUseCard.Set(longer);
        played = longer;
        ASSERT_TRUE(PumpUntil(m_Both, [&] { return m_GuestProps->m_ListUseCard.Get() == played; }));
        const Value* raw =
            m_Guest->m_Client.CurrentRoom()->m_CustomProperties.Find("OLGC_T_ListUseCard");
        ASSERT_NE(raw, nullptr);
        ASSERT_NE(raw->Get<CustomArray>(), nullptr);
        // The raw form is checked too: type code 3, and two bytes for each play, seat before card.
        // The second round ends in {1, 0}, seat 1 with card 0.
        EXPECT_EQ(raw->Get<CustomArray>()->m_nCode, 3);
        EXPECT_EQ(raw->Get<CustomArray>()->m_Elements.back(),
                  (platform::wire::Bytes{uint8_t(played.back().m_ePlayer), uint8_t(card)}));
    }
    EXPECT_EQ(m_GuestProps->m_ListUseCard.masterClientValue.size(), 6u);
}

// What a master client could put in the room that no match could have made: the other device
// writes an error line and reads the start value.
TEST_F(OnlinePropertiesTest, ValuesNoMatchCouldMakeReadAsTheStartValue) {
    std::vector<int32_t> deck52(52);
    std::iota(deck52.begin(), deck52.end(), 0);
    std::vector<int32_t> withJoker = deck52;
    // Card 51 becomes 52. The length is still 52 and nothing repeats, so only the range check can
    // object.
    withJoker.back() = 52;
    std::vector<int32_t> repeated = deck52;
    // Position 7 now holds 3, which position 3 already has, while the length and range stay valid.
    repeated[7] = 3;
    // Cards 0 to 50 are all different and the seats stay within 0 to 4, which leaves the length as
    // the only fault.
    std::vector<Bytes> fiftyOne;
    for (int i = 0; i < 51; ++i) {
        fiftyOne.push_back({uint8_t(i % 5), uint8_t(i)});
    }
    struct Case {
        const char* label;
        const char* key;
        Value value;
        const char* error;
    };
    // Each value breaks one rule, so the expected line shows which check refused it. In the bad
    // declaration only the second element is named, yet the whole list must read as empty.
    const std::vector<Case> cases = {
        {"short rule setting", "OLGC_RS", Value(CustomValue{1, Bytes(34, 0)}),
         "RuleSettingの長さ34は不正"},
        {"deck of 51", "OLGC_SC", Value(std::vector<int32_t>(deck52.begin(), deck52.end() - 1)),
         "ShuffledCardsの長さ51は不正"},
        {"52 cards with the Joker", "OLGC_SC", Value(withJoker), "ShuffledCards:52は範囲外"},
        {"deck with a repeat", "OLGC_SC", Value(repeated), "ShuffledCards:3は不正"},
        {"one bad declaration", "OLGC_D_ListDeclare",
         Value(CustomArray{2, {{0, 4, 13}, {1, 0, 99}}}), "m_nNumber:99は範囲外"},
        {"one discard", "OLGC_SN_Dicard", Value(std::vector<int32_t>{4}),
         "SelectedDiscardCardsの長さ1は不正"},
        {"discard repeated", "OLGC_SN_Dicard", Value(std::vector<int32_t>{4, 4}),
         "SelectedDiscardCards:4は不正"},
        {"discard no card", "OLGC_SN_Dicard", Value(std::vector<int32_t>{4, -1, 6}),
         "SelectedDiscardCards:-1は範囲外"},
        {"card played twice", "OLGC_T_ListUseCard", Value(CustomArray{3, {{0, 8}, {1, 8}}}),
         "SyncUseCard[]:8は不正"},
        {"51 cards played", "OLGC_T_ListUseCard", Value(CustomArray{3, fiftyOne}),
         "SyncUseCard[]の長さ51は不正"},
    };
    for (const Case& c : cases) {
        HostWritesRaw(c.key, c.value);
        // Cleared after the value has arrived, so the lines compared below come from the reads
        // that follow.
        m_Log.Clear();
        // All five properties are read in each case, which shows that a bad value under one key
        // leaves the others at their start values.
        EXPECT_EQ(m_GuestProps->m_RuleSetting.Get(), RuleSetting{}) << c.label;
        EXPECT_EQ(m_GuestProps->m_ShuffledCards.Get(), std::nullopt) << c.label;
        EXPECT_TRUE(m_GuestProps->m_ListDeclare.Get().empty()) << c.label;
        EXPECT_TRUE(m_GuestProps->m_Discards.Get().empty()) << c.label;
        EXPECT_TRUE(m_GuestProps->m_ListUseCard.Get().empty()) << c.label;
        EXPECT_EQ(m_Log.Errors(), std::vector<std::string>{c.error}) << c.label;
        // Without this the bad value would stay under its key, and later cases would no longer
        // have a single bad value in the room.
        HostWritesRaw(c.key, Value(false));  // a value of another type: read as the start value
    }
}

}  // namespace
