/*
 * Lets a test take one device through an online visit, from the lobby to the end of the
 * connection, with bots as the other players. OpenLobby loads the scene that creates the manager
 * and the matchmaking, CreateRoom or JoinRoom enters a room, StartMatch moves on to "Main", and
 * WaitForEnd waits for the disconnect. They all wait through FramesUntil, which steps the engine
 * and dispatches the bots in turn on the test's own thread. The fakes record what the manager does
 * to the dialog, the chat and the gauges. The store and the analytics sink are process-wide, so
 * the constructor swaps them and the destructor puts the previous ones back.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/ui/Utility.h"
#include "match/VariableManager.h"
#include "online/MatchMake.h"
#include "online/NetworkManager.h"
#include "online/OL_NetworkComponent.h"
#include "online/OnlineChatWindow.h"
#include "online/OnlineDialog.h"
#include "online/OnlineDisconnectView.h"
#include "platform/core/Analytics.h"
#include "platform/core/Log.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/room/Reachability.h"
#include "platform/room/RoomTestSupport.h"
#include "platform/store/MemoryPreferencesStore.h"
#include "platform/store/PreferencesStore.h"
#include "save/SaveDataManager.h"
#include "services/AnalyticsUtility.h"
#include "services/ServiceSettings.h"

namespace onlinetest {

using E_ONLINE_PHASE = Defines::Online::E_ONLINE_PHASE;
using E_DISCONNECT_STATUS = VariableManager::E_DISCONNECT_STATUS;

// Reason() gives the first parameter called "reason", or a marker text when there is none, so a
// missing reason differs from an empty one. A reason that is not a string makes std::get throw,
// which fails the test.
struct SentEvent {
    std::string name;
    platform::Analytics::Params params;
    std::string Reason() const {
        for (const auto& [key, value] : params) {
            if (key == "reason") {
                return std::get<std::string>(value);
            }
        }
        return "<no reason>";
    }
};

// Keeps every message in order, so a second text after the first is noticed. The shown flag is
// shared: the code under test opens the dialog, and a test closes it as the user would with
// SetShown(false).
struct FakeDialog : OnlineDialog {
    void SetOKButtonOnly() override { m_bOKOnly = true; }
    void SetMessage(const std::string& message) override { m_Messages.push_back(message); }
    void SetShown(bool shown) override { m_bShown = shown; }
    bool IsShown() const override { return m_bShown; }
    bool m_bOKOnly = false;
    bool m_bShown = false;
    std::vector<std::string> m_Messages;
};

// A test writes m_strInput to play the typing user. ClearInput empties it, so text still there
// after a send request shows that the line was not taken.
struct FakeChatWindow : OnlineChatWindow {
    void SetShown(bool shown) override { m_bShown = shown; }
    void UpdateScroll() override { ++m_nRedraws; }
    std::string GetInput() const override { return m_strInput; }
    void ClearInput() override { m_strInput.clear(); }
    bool m_bShown = false;
    int m_nRedraws = 0;
    std::string m_strInput;
};

// Stand-ins for the table's objects that exist only for a connection, and for a widget side
// that settles when it ends.
struct FakeSynchroniser : OL_NetworkComponent {};
struct FakeGauges : OnlineDisconnectView {
    void ResetOnDisconnect() override { ++s_nResets; }
    // Static because the scene owns the component: the count can still be read when the node is
    // gone. It therefore carries over between tests, and the constructor sets it to zero.
    static inline int s_nResets = 0;
};

// A real room server, a headless engine with the online scenes, an in-memory store, recorded
// analytics and a room.conf in a temporary config folder that points at the server.
class OnlineTest : public ::testing::Test {
protected:
    static constexpr const char* DISCONNECT_EVENT = "Room_Disconnect";

    OnlineTest() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_ConfigHome = std::filesystem::temp_directory_path() /
                       ("napoleon-online-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_ConfigHome / "napoleon");
        ::setenv("XDG_CONFIG_HOME", m_ConfigHome.c_str(), 1);
        // The port is already known here, because m_Server is a member and was built before this
        // body runs.
        WriteRoomConf();
        m_pPreviousStore = platform::Preferences::SetCurrent(m_pStore);
        // The sink captures this fixture, so it must be replaced before m_Events is destroyed.
        m_PreviousSink = platform::Analytics::SetSink(
            [this](const std::string& name, const platform::Analytics::Params& params) {
                m_Events.push_back({name, params});
            });
        ServiceSettings services;
        services.m_strDisconnectEventName = DISCONNECT_EVENT;
        ServiceSettings::Install(services);
        // The singleton outlives a test, and a disconnect status left by an earlier one would be
        // read as this test's result.
        VariableManager::instance() = VariableManager{};
        FakeGauges::s_nResets = 0;
        RegisterScenes();
    }
    ~OnlineTest() override {
        // The engine goes first: its scenes hold pointers to the dialog and the chat window, and
        // its components may still use the store and the sink while they are destroyed.
        m_pDriver.reset();
        platform::room::Reachability::SetOverride(std::nullopt);
        ServiceSettings::Install({});
        platform::Analytics::SetSink(std::move(m_PreviousSink));
        platform::Preferences::SetCurrent(std::move(m_pPreviousStore));
        // With an error code the removal reports failure instead of throwing, which would end the
        // process from inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_ConfigHome, ignored);
    }

    // Every event sent is in the catalogue with its parameters, in order and type.
    void TearDown() override {
        for (const SentEvent& e : m_Events) {
            const AnalyticsUtility::CatalogueEntry* entry =
                AnalyticsUtility::FindInCatalogue(e.name);
            ASSERT_NE(entry, nullptr) << e.name;
            // The counts must agree before the loop, which uses one index for both lists.
            ASSERT_EQ(entry->params.size(), e.params.size()) << e.name;
            for (size_t i = 0; i < e.params.size(); ++i) {
                EXPECT_EQ(e.params[i].first, entry->params[i].key) << e.name;
                // Compares the variant's index with the catalogue's type number, so that
                // enumeration must keep the same order as the alternatives of the parameter
                // variant.
                EXPECT_EQ(static_cast<int>(e.params[i].second.index()),
                          static_cast<int>(entry->params[i].type))
                    << e.name;
            }
        }
    }

    void WriteRoomConf() {
        std::ofstream conf(m_ConfigHome / "napoleon" / "room.conf");
        // The server's port differs from run to run, so the file is written anew for each test.
        // Thirty heartbeat intervals of 100 ms fit into the 3000 ms timeout, which leaves room for
        // slow frames on a busy machine.
        conf << "port = " << m_Server.Port() << "\n"
             << "connect-timeout-ms = 3000\n"
             << "heartbeat-interval-ms = 100\n"
             << "timeout-ms = 3000\n";
    }

    void RegisterScenes() {
        platform::Engine& engine = driver().engine();
        engine.RegisterScene("Matching", [this](platform::Node& root) {
            platform::Node& managerNode = root.AddChild("NetworkManager");
            auto& manager = managerNode.AddComponent<NetworkManager>();
            manager.m_UI_OK_Button = &m_Dialog;
            manager.m_UI_ChatWindow = &m_Chat;
            // The scene a disconnect leads to while in the lobby or the waiting room. StartMatch
            // clears it, so that a match stays where it is.
            manager.offlineScene = "OnlineEnd";
            // Points into the scene and is replaced each time "Matching" is built. It must not be
            // used once that scene is gone.
            m_pMatchMake = &root.AddChild("MatchMake").AddComponent<MatchMake>();
        });
        engine.RegisterScene("Main", [](platform::Node& root) {
            root.AddChild("OL_GameController").AddComponent<FakeSynchroniser>();
            platform::Node& idle = root.AddChild("OL_GC_Trick");
            idle.AddComponent<FakeSynchroniser>();
            // An inactive node lets a test prove that the clean-up after a disconnect also finds
            // components that are switched off.
            idle.SetActive(false);
            root.AddChild("UIs").AddComponent<FakeGauges>();
        });
        // Empty scenes are enough, since the tests look only at the name of the active one.
        for (const char* name : {"Menu", "OnlineStart", "OnlineEnd"}) {
            engine.RegisterScene(name, [](platform::Node&) {});
        }
    }

    platform::HeadlessDriver& driver() { return *m_pDriver; }
    std::string Scene() { return driver().engine().activeSceneName(); }
    // Null once the manager has been destroyed, which several tests wait for, so check it before
    // use after a disconnect.
    NetworkManager* Manager() { return NetworkManager::instance(); }
    // Hands out the live record: a setter changes memory at once, and Save is a separate step.
    SD_Online& Online() { return *SaveDataManager::instance()->ONLINE(); }
    SD_User& User() { return *SaveDataManager::instance()->USER(); }
    E_DISCONNECT_STATUS Status() { return VariableManager::instance().m_eDisconnectStatus; }

    // Engine frames (which dispatch this device's room client) and the bots' dispatch, until
    // the condition holds; the limit is wall-clock time, generous for a loaded machine.
    bool FramesUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (true) {
            // At least one frame runs before the condition is looked at, even if it already holds.
            // The condition is also tested before the deadline, so success in the last step still
            // counts.
            driver().StepFrames(1);
            for (roomtest::Bot* bot : m_Bots) {
                bot->m_Client.Dispatch();
            }
            if (done()) {
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    roomtest::Bot& AddBot(const std::string& nickname) {
        m_OwnedBots.push_back(
            std::make_unique<roomtest::Bot>(roomtest::TestSettings(m_Server.Port())));
        roomtest::Bot& bot = *m_OwnedBots.back();
        // Must come before the wait below: FramesUntil dispatches only listed bots, and an
        // unlisted one would never see its connection become ready.
        m_Bots.push_back(&bot);
        bot.m_Client.Connect(nickname);
        EXPECT_TRUE(FramesUntil([&] { return bot.m_Client.IsConnectedAndReady(); }));
        return bot;
    }
    roomtest::Bot& BotInRoom(const std::string& nickname, const std::string& room, bool create) {
        // The returned reference stays valid while more bots are added, because the vector holds
        // pointers. It ends when m_OwnedBots is cleared, and m_Bots has to be cleared along with
        // it.
        roomtest::Bot& bot = AddBot(nickname);
        if (create) {
            bot.m_Client.CreateRoom(room);
        } else {
            bot.m_Client.JoinRoom(room);
        }
        EXPECT_TRUE(FramesUntil([&] { return bot.m_Client.InRoom(); })) << nickname;
        return bot;
    }

    // Opens the lobby and waits until matchmaking takes calls.
    void OpenLobby() {
        // A failed ASSERT in this and the other void helpers leaves only the helper, and the test
        // itself carries on.
        driver().LoadScene("Matching");
        ASSERT_TRUE(FramesUntil([&] { return m_pMatchMake->IsAvailableCall(); }));
    }
    void JoinRoom(const std::string& room) {
        m_pMatchMake->CallJoinRoom(room);
        // Waits for the phase to move on rather than for the room, so a refused join fails at the
        // next check instead of using up the whole 20 seconds.
        ASSERT_TRUE(FramesUntil(
            [&] { return m_pMatchMake->phase.CURRENT() != MatchMake::E_PHASE::WaitJoinRoom; }));
        ASSERT_TRUE(Manager()->Client().InRoom());
    }
    void CreateRoom(const std::string& room) {
        m_pMatchMake->CallCreateRoom(room);
        ASSERT_TRUE(FramesUntil([&] { return Manager()->Client().InRoom(); }));
    }
    // What the waiting room and the match start do before the table runs a match.
    void StartMatch() {
        Online().SetONLINE(true);
        Online().SetONLINE_PHASE(E_ONLINE_PHASE::GAME_TRICK);
        // The phase is saved before the scene changes, so the store and the record in memory agree
        // when the match begins.
        Online().Save(false);
        Utility::LoadSceneOnline("Main");
        ASSERT_TRUE(FramesUntil([&] { return Scene() == "Main"; }));
        // The manager made in "Matching" is still alive in "Main". With an empty name a disconnect
        // causes no scene change, and the match can go on offline.
        Manager()->offlineScene.clear();
    }
    bool WaitForEnd() {
        // A manager that shows no dialog may already be gone when the frame ends, so a null
        // instance counts as the end as well.
        return FramesUntil([&] { return Manager() == nullptr || Manager()->calledOnDisconnected; });
    }
    bool HasInfo(const std::string& line) const {
        for (const std::string& info : m_Log.Infos()) {
            if (info == line) {
                return true;
            }
        }
        return false;
    }
    // The events of one name sent since the last ForgetEvents.
    std::vector<SentEvent> EventsNamed(const std::string& name) const {
        std::vector<SentEvent> found;
        for (std::size_t i = m_nFirstEvent; i < m_Events.size(); ++i) {
            if (m_Events[i].name == name) {
                found.push_back(m_Events[i]);
            }
        }
        return found;
    }
    // Later queries see only the events sent from now on (the catalogue check sees them all).
    void ForgetEvents() { m_nFirstEvent = m_Events.size(); }

    platform::LogCapture m_Log;
    // Declared ahead of the bots and the driver, so the server is still there while their clients
    // are destroyed.
    roomtest::TestServer m_Server;
    std::filesystem::path m_ConfigHome;
    // A new, empty store for each test, so no saved phase passes from one to the next.
    std::shared_ptr<platform::MemoryPreferencesStore> m_pStore =
        std::make_shared<platform::MemoryPreferencesStore>();
    std::vector<SentEvent> m_Events;
    // ForgetEvents moves this mark and erases nothing, so TearDown still checks the earlier
    // events.
    std::size_t m_nFirstEvent = 0;
    FakeDialog m_Dialog;
    FakeChatWindow m_Chat;
    MatchMake* m_pMatchMake = nullptr;
    std::vector<std::unique_ptr<roomtest::Bot>> m_OwnedBots;
    // Only the dispatch list; m_OwnedBots owns the bots. A pointer left here after its owner is
    // cleared would be followed on the next frame.
    std::vector<roomtest::Bot*> m_Bots;
    // Made last and destroyed first: its scenes point into this fixture.
    std::unique_ptr<platform::HeadlessDriver> m_pDriver =
        std::make_unique<platform::HeadlessDriver>();

private:
    std::shared_ptr<platform::PreferencesStore> m_pPreviousStore;
    platform::Analytics::Sink m_PreviousSink;
};

}  // namespace onlinetest
