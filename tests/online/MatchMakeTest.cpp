/*
 * Runs MatchMake against a room service with bots as the other players, from loading the Matching
 * scene to being in a room. A request changes the phase at once, and its answer arrives through
 * the callbacks while FramesUntil lets frames pass. The phase is NUM until the lobby has been
 * joined, None when a request may be made, WaitCreateRoom while a creation is pending and
 * JoinedRoom at the end. A refused request leads back to None, so another can follow.
 */
#include "OnlineTestSupport.h"

namespace {

using namespace onlinetest;
using E_PHASE = MatchMake::E_PHASE;

class MatchMakeTest : public OnlineTest {
protected:
    MatchMakeTest() {
        // The callbacks are attached each time the Matching scene has loaded, and other scenes are
        // ignored. Tests must load that scene before making requests, or no result is recorded.
        driver().engine().sceneLoaded().AddListener([this](const std::string& name) {
            if (name != "Matching") {
                return;
            }
            m_pMatchMake->OnCreateRoom = [this](bool ok) {
                m_Results.push_back(Line("create", ok));
            };
            m_pMatchMake->OnJoinRoom = [this](bool ok) { m_Results.push_back(Line("join", ok)); };
            m_pMatchMake->OnUpdateRoomList = [this] { ++m_nListUpdates; };
        });
    }
    static std::string Line(const char* what, bool ok) {
        return std::string(what) + (ok ? " ok" : " failed");
    }
    bool Listed(const std::string& room) { return m_pMatchMake->TryGetRoomInfo(room).has_value(); }

    // Results in order of arrival; several tests compare the whole list, so an extra or misplaced
    // callback fails them.
    std::vector<std::string> m_Results;
    int m_nListUpdates = 0;
};

TEST_F(MatchMakeTest, NothingIsAskedBeforeTheLobbyHasBeenJoined) {
    driver().LoadScene("Matching");
    EXPECT_EQ(m_pMatchMake->phase.CURRENT(), E_PHASE::NUM);
    // Both calls come too early. They log an error, leave the phase at NUM and, as the empty
    // m_Results shows further down, report no result later.
    m_pMatchMake->CallJoinRoom("どこか");
    m_pMatchMake->CallCreateRoom("どこか");
    EXPECT_EQ(m_pMatchMake->phase.CURRENT(), E_PHASE::NUM);
    EXPECT_TRUE(m_Log.HasError("NUMではコールできない"));

    ASSERT_TRUE(FramesUntil([&] { return m_pMatchMake->IsAvailableCall(); }));
    EXPECT_EQ(m_pMatchMake->phase.CURRENT(), E_PHASE::None);
    EXPECT_TRUE(m_Results.empty());
    EXPECT_TRUE(m_Dialog.m_bOKOnly);
}

TEST_F(MatchMakeTest, TheLobbyListsJoinableRoomsAndDropsThemWhenTheirMatchStarts) {
    // The last argument tells whether the bot creates the room or enters an existing one. This bot
    // is kept by reference because it closes its room later.
    roomtest::Bot& alpha = BotInRoom("alpha", "アルファ", true);
    BotInRoom("beta", "ベータ", true);
    OpenLobby();
    ASSERT_TRUE(FramesUntil([&] { return Listed("アルファ") && Listed("ベータ"); }));
    EXPECT_GT(m_nListUpdates, 0);
    EXPECT_EQ(m_pMatchMake->TryGetRoomInfo("ベータ")->m_nPlayerCount, 1);
    EXPECT_EQ(m_pMatchMake->TryGetRoomInfo("ベータ")->m_nMaxPlayers, 5);
    EXPECT_EQ(m_pMatchMake->GetRoomInfoList(5).size(), 2u);
    ASSERT_EQ(m_pMatchMake->GetRoomInfoList(1).size(), 1u);
    // The argument limits the length of the list, and a shorter list is taken from the front of
    // the cache.
    EXPECT_EQ(m_pMatchMake->GetRoomInfoList(1)[0].m_strName, m_pMatchMake->cache.Get(0)->m_strName);

    // The number of updates so far depends on how the frames fell, so the test only asks that it
    // rises after the room closes.
    const int updates = m_nListUpdates;
    alpha.m_Client.SetRoomOpen(false);
    ASSERT_TRUE(FramesUntil([&] { return !Listed("アルファ"); }));
    EXPECT_GT(m_nListUpdates, updates);
    EXPECT_TRUE(Listed("ベータ"));
}

TEST_F(MatchMakeTest, CreatingARoomJoinsItWithFivePlacesAndTheUsersName) {
    User().SetPLAYER_NAME("たろう");
    OpenLobby();
    m_pMatchMake->CallCreateRoom("ナポレオン部屋");
    // Checked before any frame has passed: the phase changes inside the call itself, which is what
    // blocks the second request below.
    EXPECT_EQ(m_pMatchMake->phase.CURRENT(), E_PHASE::WaitCreateRoom);
    m_pMatchMake->CallJoinRoom("ほか");
    EXPECT_TRUE(m_Log.HasError("WaitCreateRoomではコールできない"));

    // The creator also enters the room, so success brings two callbacks, the creation first and
    // then the join. Waiting for only one could end before the phase is JoinedRoom.
    ASSERT_TRUE(FramesUntil([&] { return m_Results.size() == 2; }));
    EXPECT_EQ(m_Results, (std::vector<std::string>{"create ok", "join ok"}));
    EXPECT_EQ(m_pMatchMake->phase.CURRENT(), E_PHASE::JoinedRoom);
    const platform::room::RoomState* room = Manager()->Client().CurrentRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->m_strName, "ナポレオン部屋");
    EXPECT_EQ(room->m_nMaxPlayers, 5);
    EXPECT_TRUE(room->m_bOpen);
    EXPECT_TRUE(room->m_bVisible);
    EXPECT_TRUE(Manager()->Client().IsMasterClient());

    // The host's name is read through another client, which proves that it went out through the
    // service and was not just stored here.
    roomtest::Bot& guest = BotInRoom("guest", "ナポレオン部屋", false);
    const platform::room::RoomPlayer* host = guest.m_Client.MasterClient();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->m_strNickname, "たろう");
}

TEST_F(MatchMakeTest, AnEmptyNameLetsTheServiceChooseOne) {
    OpenLobby();
    // The empty name is passed on when creating a room, while joining with an empty name fails, as
    // the refusal table below shows.
    m_pMatchMake->CallCreateRoom("");
    ASSERT_TRUE(FramesUntil([&] { return m_Results.size() == 2; }));
    EXPECT_FALSE(Manager()->Client().CurrentRoom()->m_strName.empty());
}

TEST_F(MatchMakeTest, JoiningByNameEntersTheRoomAsAGuest) {
    BotInRoom("host", "ルームA", true);
    OpenLobby();
    m_pMatchMake->CallJoinRoom("ルームA");
    ASSERT_TRUE(FramesUntil([&] { return !m_Results.empty(); }));
    EXPECT_EQ(m_Results, (std::vector<std::string>{"join ok"}));
    EXPECT_EQ(m_pMatchMake->phase.CURRENT(), E_PHASE::JoinedRoom);
    EXPECT_FALSE(Manager()->Client().IsMasterClient());
    EXPECT_EQ(Manager()->Client().CurrentRoom()->m_Players.size(), 2u);
}

TEST_F(MatchMakeTest, RefusedRequestsReportFailureAndLeaveTheLobbyReadyForAnother) {
    BotInRoom("full1", "満員", true);
    // With the bot that created it, these four fill all five places, so the next join meets a full
    // room.
    for (const char* name : {"full2", "full3", "full4", "full5"}) {
        BotInRoom(name, "満員", false);
    }
    roomtest::Bot& closer = BotInRoom("closer", "締切", true);
    closer.m_Client.SetRoomOpen(false);
    BotInRoom("owner", "既存", true);
    OpenLobby();

    struct Case {
        const char* what;
        bool create;
        std::string room;
        const char* log;  // the refusal as it was logged
    };
    // The rows share one lobby and run in turn, so each also proves that the failure before it
    // left MatchMake usable. A null log means that no refusal line is looked for. The last name is
    // 65 letters long, one more than a sendable name may have.
    const std::vector<Case> cases = {
        {"missing", false, "ない部屋", "ルームへの参加に失敗: ROOM_NOT_FOUND"},
        {"full", false, "満員", "ルームへの参加に失敗: ROOM_FULL"},
        {"closed", false, "締切", "ルームへの参加に失敗: ROOM_CLOSED"},
        {"empty name", false, "", nullptr},
        {"control character", false, "a\nb", nullptr},
        {"exists", true, "既存", "ルームの作成に失敗: ROOM_EXISTS"},
        {"too long", true, std::string(65, 'x'), nullptr},
    };
    for (const Case& c : cases) {
        m_Results.clear();
        if (c.create) {
            m_pMatchMake->CallCreateRoom(c.room);
        } else {
            m_pMatchMake->CallJoinRoom(c.room);
        }
        ASSERT_TRUE(FramesUntil([&] { return !m_Results.empty(); })) << c.what;
        // Exactly one result is expected, so a failed creation must not report a failed join as
        // well.
        EXPECT_EQ(m_Results, (std::vector<std::string>{Line(c.create ? "create" : "join", false)}))
            << c.what;
        EXPECT_EQ(m_pMatchMake->phase.CURRENT(), E_PHASE::None) << c.what;
        EXPECT_TRUE(m_pMatchMake->IsAvailableCall()) << c.what;
        if (c.log != nullptr) {
            EXPECT_TRUE(HasInfo(c.log)) << c.what;
        }
    }
    EXPECT_FALSE(Manager()->Client().InRoom());
}

}  // namespace
