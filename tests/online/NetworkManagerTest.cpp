#include "OnlineTestSupport.h"

namespace {

using namespace onlinetest;
using platform::room::E_REACHABILITY;

class NetworkManagerTest : public OnlineTest {
protected:
    // The device joins a bot's room (guest) or makes its own (master client). Each room gets
    // a new name: the server may still be removing an earlier one of the same test.
    void EnterRoom(bool master, const std::string& room = "部屋") {
        if (master) {
            OpenLobby();
            CreateRoom(room);
            BotInRoom("guest", room, false);
        } else {
            BotInRoom("host", room, true);
            OpenLobby();
            JoinRoom(room);
        }
    }
    // The manager is gone once its dialog is closed (at once when none is shown).
    void ExpectDestroyedAfterTheDialog() {
        if (m_Dialog.IsShown()) {
            driver().StepFrames(3);
            EXPECT_NE(Manager(), nullptr);
            m_Dialog.SetShown(false);
        }
        EXPECT_TRUE(FramesUntil([&] { return Manager() == nullptr; }));
    }
    std::vector<std::string> OnlineDisconnectReasons() const {
        std::vector<std::string> reasons;
        for (const SentEvent& e : EventsNamed("Online_Disconnect")) {
            reasons.push_back(e.Reason());
        }
        return reasons;
    }
};

// Every way the game itself ends the connection, from the lobby, the waiting room, a refused
// late join, the end of a match and the last human left.
TEST_F(NetworkManagerTest, EndsAskedForByTheGameStoreTheirPhaseAndGoToTheirScene) {
    struct Case {
        const char* what;
        bool inRoom;
        std::function<void(NetworkManager&)> end;
        std::string scene;  // "" : no scene change (a match goes on offline)
        E_ONLINE_PHASE stored;
        E_DISCONNECT_STATUS status;
        std::vector<std::string> texts;
        std::vector<std::string> reasons;  // of "Online_Disconnect"
    };
    const std::vector<Case> cases = {
        {"lobby back button",
         false,
         [](NetworkManager& m) {
             m.offlineScene = "Menu";
             m.Disconnect(E_DISCONNECT_STATUS::NUM, E_ONLINE_PHASE::NUM);
         },
         "Menu",
         E_ONLINE_PHASE::NUM,
         E_DISCONNECT_STATUS::NUM,
         {},
         {}},
        {"lobby time over",
         false,
         [this](NetworkManager& m) {
             Online().SetONLINE_PHASE(E_ONLINE_PHASE::MATCH_CREATING);
             m.Disconnect(E_DISCONNECT_STATUS::NUM, Online().ONLINE_PHASE());
         },
         "OnlineEnd",
         E_ONLINE_PHASE::MATCH_CREATING,
         E_DISCONNECT_STATUS::NUM,
         {},
         {}},
        {"waiting room back button",
         true,
         [](NetworkManager& m) {
             m.Disconnect(E_DISCONNECT_STATUS::NUM, E_ONLINE_PHASE::RETURN_WAITING_START);
         },
         "OnlineEnd",
         E_ONLINE_PHASE::RETURN_WAITING_START,
         E_DISCONNECT_STATUS::NUM,
         {},
         {}},
        {"refused late joiner",
         true,
         [](NetworkManager& m) {
             m.offlineScene = "OnlineEnd";
             m.Disconnect(E_DISCONNECT_STATUS::NUM, E_ONLINE_PHASE::DENY_JOIN);
         },
         "OnlineEnd",
         E_ONLINE_PHASE::DENY_JOIN,
         E_DISCONNECT_STATUS::NUM,
         {},
         {}},
        {"end of the match",
         true,
         [](NetworkManager& m) {
             m.offlineScene.clear();
             m.m_bGameEnd = true;
             m.EndNetwork();
         },
         "OnlineEnd",
         E_ONLINE_PHASE::GAME_END,
         E_DISCONNECT_STATUS::NUM,
         {},
         {}},
        {"only one human left",
         true,
         [](NetworkManager& m) {
             m.offlineScene.clear();
             m.EndOnlyOne();
         },
         "",
         E_ONLINE_PHASE::NUM,
         E_DISCONNECT_STATUS::END_ONLY_ONE,
         {NetworkManager::TEXT_END_ONLY_ONE},
         {"END_ONLY_ONE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Dialog = FakeDialog{};
        ForgetEvents();
        VariableManager::instance().m_eDisconnectStatus = E_DISCONNECT_STATUS::NUM;
        Online().SetONLINE(true);
        Online().SetONLINE_PHASE(E_ONLINE_PHASE::WAITING_START);
        if (c.inRoom) {
            OpenLobby();
            CreateRoom(std::string("部屋") + c.what);
        } else {
            OpenLobby();
        }
        const std::string before = Scene();
        c.end(*Manager());
        ASSERT_TRUE(WaitForEnd());
        ASSERT_TRUE(FramesUntil([&] { return Scene() != before || c.scene.empty(); }));
        EXPECT_EQ(Scene(), c.scene.empty() ? before : c.scene);
        EXPECT_EQ(Online().ONLINE_PHASE(), c.stored);
        EXPECT_FALSE(Online().ONLINE());
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(m_Dialog.m_Messages, c.texts);
        EXPECT_EQ(OnlineDisconnectReasons(), c.reasons);
        ASSERT_EQ(EventsNamed(DISCONNECT_EVENT).size(), 1u);
        EXPECT_EQ(EventsNamed(DISCONNECT_EVENT)[0].Reason(), "DISCONNECT_BY_CLIENT");
        ExpectDestroyedAfterTheDialog();
        // The stored values reached the store, not only the record in memory.
        Online().Load();
        EXPECT_EQ(Online().ONLINE_PHASE(), c.stored);
    }
}

// The network or the application goes away: in a match the user is told and the match goes
// on offline; outside a match the lobby simply closes.
TEST_F(NetworkManagerTest, LostNetworkAndPauseTellTheRoleTheirTextOnlyDuringAMatch) {
    struct Case {
        const char* what;
        bool master;
        bool inMatch;
        bool pause;
        E_DISCONNECT_STATUS status;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"no network, guest", false, true, false, E_DISCONNECT_STATUS::CLIENT_NOT_NETWORK,
         NetworkManager::TEXT_CLIENT_NOT_NETWORK},
        {"no network, master", true, true, false, E_DISCONNECT_STATUS::HOST_NOT_NETWORK,
         NetworkManager::TEXT_HOST_NOT_NETWORK},
        {"paused, guest", false, true, true, E_DISCONNECT_STATUS::CLIENT_PAUSE_AND_DIE,
         NetworkManager::TEXT_CLIENT_PAUSE_AND_DIE},
        {"paused, master", true, true, true, E_DISCONNECT_STATUS::HOST_PAUSE_AND_DIE,
         NetworkManager::TEXT_HOST_PAUSE_AND_DIE},
        {"no network, waiting room", true, false, false, E_DISCONNECT_STATUS::NUM, ""},
        {"paused, waiting room", false, false, true, E_DISCONNECT_STATUS::NUM, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::room::Reachability::SetOverride(std::nullopt);
        m_Dialog = FakeDialog{};
        ForgetEvents();
        VariableManager::instance().m_eDisconnectStatus = E_DISCONNECT_STATUS::NUM;
        Online().SetONLINE(true);
        Online().SetONLINE_PHASE(E_ONLINE_PHASE::WAITING_START);
        m_OwnedBots.clear();
        m_Bots.clear();
        EnterRoom(c.master, std::string("部屋") + c.what);
        if (c.inMatch) {
            StartMatch();
        }
        const std::string before = Scene();
        if (c.pause) {
            // Through the engine, as the window system tells it: away, back and away again
            // before the end has come changes nothing more.
            driver().SendApplicationPause(true);
            driver().SendApplicationPause(false);
            driver().SendApplicationPause(true);
        } else {
            platform::room::Reachability::SetOverride(E_REACHABILITY::NOT_REACHABLE);
        }
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(Status(), c.status);
        EXPECT_FALSE(Online().ONLINE());
        EXPECT_EQ(Online().ONLINE_PHASE(), E_ONLINE_PHASE::NUM);
        if (c.inMatch) {
            // One text only: the end arrives as asked for and adds none of its own.
            EXPECT_EQ(m_Dialog.m_Messages, (std::vector<std::string>{c.text}));
            EXPECT_EQ(OnlineDisconnectReasons(), (std::vector<std::string>{NameOf(c.status)}));
            EXPECT_TRUE(FramesUntil([&] { return driver().Find("OL_GameController") == nullptr; }));
            EXPECT_EQ(Scene(), before);
            EXPECT_EQ(FakeGauges::s_nResets, 1);
        } else {
            EXPECT_TRUE(m_Dialog.m_Messages.empty());
            EXPECT_TRUE(OnlineDisconnectReasons().empty());
            EXPECT_TRUE(FramesUntil([&] { return Scene() == "OnlineEnd"; }));
        }
        ExpectDestroyedAfterTheDialog();
        FakeGauges::s_nResets = 0;
    }
}

// The room service ends the connection without being asked: in a match the user is told and
// plays on offline; in the lobby the lobby closes and the stored phase stays.
TEST_F(NetworkManagerTest, AnUnaskedEndInAMatchContinuesOfflineWithItsOwnText) {
    EnterRoom(false);
    StartMatch();
    Manager()->Client().Disconnect();  // the room client's own end, as a dropped link
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Status(), E_DISCONNECT_STATUS::CLIENT_DISCONNECT);
    EXPECT_TRUE(VariableManager::instance().IsDisconnect());
    EXPECT_FALSE(Online().ONLINE());
    EXPECT_EQ(Online().ONLINE_PHASE(), E_ONLINE_PHASE::NUM);
    EXPECT_EQ(m_Dialog.m_Messages,
              (std::vector<std::string>{NetworkManager::TEXT_CLIENT_DISCONNECT}));
    EXPECT_EQ(OnlineDisconnectReasons(), (std::vector<std::string>{"CLIENT_DISCONNECT"}));
    ASSERT_TRUE(FramesUntil([&] { return driver().Find("OL_GameController") == nullptr; }));
    // Inactive synchronisers go too.
    EXPECT_EQ(driver().Find("OL_GC_Trick"), nullptr);
    EXPECT_EQ(driver().Find("UIs")->GetComponent<FakeGauges>()->s_nResets, 1);
    EXPECT_EQ(Scene(), "Main");
    EXPECT_TRUE(HasInfo(NetworkManager::LOG_NETWORK_OBJECTS_DESTROYED));
    ExpectDestroyedAfterTheDialog();
    EXPECT_EQ(Scene(), "Main");
}

TEST_F(NetworkManagerTest, TheServerShuttingDownEndsAMatchOfflineAndClosesALobby) {
    roomtest::Bot& host = BotInRoom("host", "部屋", true);
    (void)host;
    OpenLobby();
    JoinRoom("部屋");
    StartMatch();
    m_OwnedBots.clear();
    m_Bots.clear();
    m_Server.Server().Stop();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Status(), E_DISCONNECT_STATUS::CLIENT_DISCONNECT);
    EXPECT_EQ(m_Dialog.m_Messages,
              (std::vector<std::string>{NetworkManager::TEXT_CLIENT_DISCONNECT}));
    ASSERT_EQ(EventsNamed(DISCONNECT_EVENT).size(), 1u);
    EXPECT_EQ(EventsNamed(DISCONNECT_EVENT)[0].Reason(), "SERVER_SHUTDOWN");
    EXPECT_EQ(Scene(), "Main");
    ExpectDestroyedAfterTheDialog();
}

TEST_F(NetworkManagerTest, TheServerShuttingDownInTheLobbyKeepsTheStoredPhase) {
    OpenLobby();
    Online().SetONLINE_PHASE(E_ONLINE_PHASE::MATCH_JOINING);
    Online().Save(false);
    m_Server.Server().Stop();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(FramesUntil([&] { return Scene() == "OnlineEnd"; }));
    EXPECT_EQ(Status(), E_DISCONNECT_STATUS::NUM);
    EXPECT_EQ(Online().ONLINE_PHASE(), E_ONLINE_PHASE::MATCH_JOINING);
    EXPECT_TRUE(m_Dialog.m_Messages.empty());
    EXPECT_TRUE(FramesUntil([&] { return Manager() == nullptr; }));
}

TEST_F(NetworkManagerTest, AMatchEndedBeforeTheLinkDropsIsNotALostConnection) {
    EnterRoom(false);
    StartMatch();
    Manager()->m_bGameEnd = true;
    Manager()->Client().Disconnect();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Status(), E_DISCONNECT_STATUS::NUM);
    EXPECT_TRUE(m_Dialog.m_Messages.empty());
    EXPECT_TRUE(FramesUntil([&] { return Manager() == nullptr; }));
}

// The master client leaves in a match: the guest becomes master client (the match controller
// hears it through the room client), and once it is the only human the match ends offline.
TEST_F(NetworkManagerTest, WhenTheMasterClientLeavesTheLastHumanEndsAlone) {
    roomtest::Bot& host = BotInRoom("host", "部屋", true);
    OpenLobby();
    JoinRoom("部屋");
    roomtest::Recorder heard;
    Manager()->Client().AddCallbackTarget(heard);
    StartMatch();
    EXPECT_FALSE(Manager()->Client().IsMasterClient());

    host.m_Client.LeaveRoom();
    ASSERT_TRUE(FramesUntil([&] { return Manager()->Client().IsMasterClient(); }));
    EXPECT_FALSE(heard.m_Masters.empty());
    EXPECT_FALSE(Manager()->calledOnDisconnected);
    Manager()->Client().RemoveCallbackTarget(heard);

    Manager()->EndOnlyOne();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Status(), E_DISCONNECT_STATUS::END_ONLY_ONE);
    EXPECT_EQ(m_Dialog.m_Messages, (std::vector<std::string>{NetworkManager::TEXT_END_ONLY_ONE}));
    EXPECT_EQ(Scene(), "Main");
    ExpectDestroyedAfterTheDialog();
}

TEST_F(NetworkManagerTest, TheEndIsHandledOnceAndALateRequestChangesNothing) {
    OpenLobby();
    Manager()->offlineScene = "Menu";
    Manager()->Disconnect(E_DISCONNECT_STATUS::NUM, E_ONLINE_PHASE::NUM);
    Manager()->Disconnect(E_DISCONNECT_STATUS::NUM, E_ONLINE_PHASE::NUM);
    ASSERT_TRUE(WaitForEnd());
    ASSERT_NE(Manager(), nullptr);
    m_Dialog.SetShown(true);  // keeps the manager alive for the late call
    Manager()->EndOnlyOne();
    EXPECT_EQ(Status(), E_DISCONNECT_STATUS::NUM);
    EXPECT_TRUE(m_Log.HasError("calledOnDisconnectedのときに変更不可"));
    EXPECT_EQ(EventsNamed(DISCONNECT_EVENT).size(), 1u);
    ExpectDestroyedAfterTheDialog();
}

TEST_F(NetworkManagerTest, ASecondManagerDoesNotOpenASecondConnection) {
    OpenLobby();
    NetworkManager* first = Manager();
    platform::Node& extra = driver().engine().CreateNode("Extra");
    extra.AddComponent<NetworkManager>();
    EXPECT_TRUE(m_Log.HasError("NetworkManagerが複数存在しています。"));
    driver().StepFrames(2);
    EXPECT_EQ(Manager(), first);
    EXPECT_EQ(driver().Find("Extra"), nullptr);
}

TEST_F(NetworkManagerTest, ANewVisitTakesOverFromAManagerThatOnlyWaitsForItsDialog) {
    OpenLobby();
    NetworkManager* old = Manager();
    old->EndOnlyOne();  // shows a dialog and goes to "OnlineEnd"
    ASSERT_TRUE(WaitForEnd());
    ASSERT_TRUE(FramesUntil([&] { return Scene() == "OnlineEnd"; }));
    ASSERT_EQ(Manager(), old);

    OpenLobby();
    EXPECT_NE(Manager(), old);
    EXPECT_FALSE(m_Log.HasError("NetworkManagerが複数存在しています。"));
    EXPECT_TRUE(m_pMatchMake->IsAvailableCall());
    m_Dialog.SetShown(false);
    driver().StepFrames(3);
    // The old manager went away without taking the new one's place with it.
    ASSERT_NE(Manager(), nullptr);
    EXPECT_FALSE(Manager()->calledOnDisconnected);
    EXPECT_EQ(driver().engine().FindComponents<NetworkManager>().size(), 1u);
}

TEST_F(NetworkManagerTest, ChatLinesGoOutOnlyDuringOnlinePlayAndNeverEmpty) {
    OpenLobby();
    std::vector<std::string> sent;
    Manager()->OnClickChatSend = [&](const std::string& line) { sent.push_back(line); };
    Manager()->ShowChatWindow();
    EXPECT_TRUE(m_Chat.m_bShown);

    m_Chat.m_strInput = "よろしく";
    Manager()->ClickChatSend();  // not online yet
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(m_Chat.m_strInput, "よろしく");

    Online().SetONLINE(true);
    Manager()->ClickChatSend();
    m_Chat.m_strInput.clear();
    Manager()->ClickChatSend();
    EXPECT_EQ(sent, (std::vector<std::string>{"よろしく"}));

    Manager()->UpdateChatWindow();
    EXPECT_EQ(m_Chat.m_nRedraws, 1);
    Manager()->ResetUIonDisconnect();
    EXPECT_FALSE(m_Chat.m_bShown);
}

}  // namespace
