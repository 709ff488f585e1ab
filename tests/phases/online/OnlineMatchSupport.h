#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ai/BasicStrategies.h"
#include "match/GameInfo.h"
#include "match/VariableManager.h"
#include "online/CustomTypes.h"
#include "phases/OL_GC_Declaration.h"
#include "phases/OL_GC_SelectAdjutantCard.h"
#include "phases/OL_GC_SelectNapoleonHand.h"
#include "phases/OL_GC_Trick.h"
#include "phases/OL_GameController.h"
#include "phases/OL_Player.h"
#include "phases/OnlineSync.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/room/RoomDispatchHook.h"
#include "platform/room/RoomTestSupport.h"
#include "platform/store/MemoryPreferencesStore.h"
#include "platform/store/PreferencesStore.h"
#include "rules/NapoleonRule.h"

namespace olmatch {

using E_PLAYER = Player::E_PLAYER;
using E_OLGC = OL_GameController::E_PHASE;
using S = OL_SyncPhase;

// What one device saw of its match.
struct MatchLog {
    std::vector<int32_t> m_Deck;
    std::vector<SyncDeclare> m_Declares;
    int32_t m_nAdjutantCardID = Trump::INVALID_ID;
    std::vector<int32_t> m_Discards;
    std::vector<SyncUseCard> m_Cards;
    std::vector<E_PLAYER> m_Winners;
};

class Device;

// A stand-in for the table phases of one device: the same handshake (through OnlineSync, as
// the phases report and wait), the same reading of the room's decisions, its own complete
// copy of the match, and the computer strategies deciding for this device's own seat.
class ScriptedTable : public platform::Component {
public:
    Device* m_pDevice = nullptr;
    // Every seat of this device passes in the declaration.
    bool m_bAlwaysPass = false;
    // Before each of its own decisions the device also sends forged ones: for another seat,
    // out of range, of the wrong shape. The master client must refuse every one.
    bool m_bHostile = false;
    int m_nForged = 0;
    // From the second trick on, the device's own card turn waits here and never plays.
    bool m_bHoldOwnCard = false;
    bool m_bHolding = false;
    // From the second trick on, the device stops after showing a card of this seat, until
    // the test sets it back to NUM.
    E_PLAYER m_eHoldAfterCardOf = E_PLAYER::NUM;
    bool m_bHeldAfter = false;
    int m_nDealsStarted = 0;
    int m_nResets = 0;
    bool m_bFinished = false;
    MatchLog m_Log;

protected:
    void Start() override {
        node().DontDestroyOnLoad();
        StartTask(Run());
    }

private:
    platform::Task Run();
    platform::Task Step(S eOwn, S eSync);
    platform::Task Until(std::function<bool()> done);
    platform::Task Deal();
    platform::Task Declaration(bool& bReset);
    platform::Task Exchange();
    platform::Task Tricks();
    void NewTable();
    void Forge(const std::string& method, const std::vector<platform::room::Value>& args);
    void ForgeDeclare();
    void ForgeAdjutant();
    void ForgeDiscards(const std::vector<int32_t>& discards);
    void ForgeCard(int32_t nCardID);
    OL_GameController& OLGC() const;
    OL_Player* Mine() const;
    E_PLAYER MySeat() const;
    Player& Seat(E_PLAYER ePlayer) { return m_Players[static_cast<std::size_t>(ePlayer)]; }
    // The room restarted the match (another device asked first): this deal is over.
    bool Restarting() const;

    std::unique_ptr<GameInfo> m_pInfo;
    std::array<Player, 5> m_Players;
    int m_nLoadsHandled = 0;
};

// One device in the room: its own room client, its controller with the four synchronisers
// (as the waiting-room scene sets them up) and a scripted table. All devices share the
// test's engine; each talks to the room only through its own client.
class Device {
public:
    Device(platform::Engine& engine, uint16_t port, const std::string& name)
        : m_strName(name),
          m_Client(std::make_unique<platform::room::RoomClient>(roomtest::TestSettings(port))),
          m_pEngine(&engine) {
        m_nHook = engine.AddDispatchHook(platform::room::MakeDispatchHook(*m_Client));
    }
    // Before the engine goes away.
    void Unhook() { m_pEngine->RemoveDispatchHook(m_nHook); }

    // The waiting room: controller, synchronisers and the table stand-in.
    void Build() {
        platform::Node& root = m_pEngine->sceneRoot();
        m_pOLGC =
            &root.AddChild("OL_GameController_" + m_strName).AddComponent<OL_GameController>();
        m_pOLGC->SetRoomClient(*m_Client);
        m_pOLGC->m_OnChangeMainScene = [this] { ++m_nSceneLoads; };
        m_pOLGC->m_OnEndOnlyOne = [this] { ++m_nEndOnlyOne; };
        m_pDeclaration =
            &root.AddChild("OL_GC_Declaration_" + m_strName).AddComponent<OL_GC_Declaration>();
        m_pAdjutant = &root.AddChild("OL_GC_SelectAdjutantCard_" + m_strName)
                           .AddComponent<OL_GC_SelectAdjutantCard>();
        m_pExchange = &root.AddChild("OL_GC_SelectNapoleonHand_" + m_strName)
                           .AddComponent<OL_GC_SelectNapoleonHand>();
        m_pTrick = &root.AddChild("OL_GC_Trick_" + m_strName).AddComponent<OL_GC_Trick>();
        m_pOLGC->SetSynchronisers(m_pDeclaration, m_pAdjutant, m_pExchange, m_pTrick);
    }
    void AddTable(bool bAlwaysPass = false) {
        m_pTable =
            &m_pEngine->sceneRoot().AddChild("Table_" + m_strName).AddComponent<ScriptedTable>();
        m_pTable->m_pDevice = this;
        m_pTable->m_bAlwaysPass = bAlwaysPass;
    }
    // The device leaves: its objects go away with it, as the disconnect handling does.
    void Leave() {
        for (platform::Node* node :
             {&m_pOLGC->node(), &m_pDeclaration->node(), &m_pAdjutant->node(), &m_pExchange->node(),
              &m_pTrick->node()}) {
            node->Destroy();
        }
        if (m_pTable != nullptr) {
            m_pTable->node().Destroy();
            m_pTable = nullptr;
        }
        m_Client->Disconnect();
        m_bLeft = true;
    }

    platform::room::RoomClient& Client() { return *m_Client; }
    OL_Player* Mine() const { return m_pOLGC->GetMyOL_Player(); }

    std::string m_strName;
    std::unique_ptr<platform::room::RoomClient> m_Client;
    OL_GameController* m_pOLGC = nullptr;
    OL_GC_Declaration* m_pDeclaration = nullptr;
    OL_GC_SelectAdjutantCard* m_pAdjutant = nullptr;
    OL_GC_SelectNapoleonHand* m_pExchange = nullptr;
    OL_GC_Trick* m_pTrick = nullptr;
    ScriptedTable* m_pTable = nullptr;
    int m_nSceneLoads = 0;
    int m_nEndOnlyOne = 0;
    bool m_bLeft = false;

private:
    platform::Engine* m_pEngine;
    int m_nHook = 0;
};

// A real room server, one headless engine and the devices of one room.
class OnlineMatchTest : public ::testing::Test {
protected:
    static constexpr const char* ROOM = "テスト部屋";

    OnlineMatchTest() {
        m_pPreviousStore = platform::Preferences::SetCurrent(m_pStore);
        VariableManager::instance() = VariableManager{};
        CustomTypes::Register();
        NapoleonRule::DefaultRule();
    }
    ~OnlineMatchTest() override {
        for (const auto& device : m_Devices) {
            device->Unhook();
        }
        m_pDriver.reset();
        m_Devices.clear();
        NapoleonRule::DefaultRule();
        VariableManager::instance() = VariableManager{};
        platform::Preferences::SetCurrent(std::move(m_pPreviousStore));
    }

    platform::Engine& engine() { return m_pDriver->engine(); }

    // Frames (each dispatches every client) until the condition holds; wall-clock limit.
    bool FramesUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds limit = std::chrono::milliseconds(30000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int idle = 0;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            m_pDriver->StepFrames(1);
            bool pending = false;
            for (const auto& device : m_Devices) {
                pending = pending || device->Client().PendingCount() > 0;
            }
            // Idle frames give the network threads a moment, without making long virtual waits
            // (a thinking time runs 1200 frames) slow in wall-clock time.
            if (!pending && ++idle % 8 == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            } else if (!pending) {
                std::this_thread::yield();
            }
        }
        return true;
    }

    // A connected device in the room; the first one creates it and is master client.
    Device& AddDevice(const std::string& name) {
        m_Devices.push_back(std::make_unique<Device>(engine(), m_Server.Port(), name));
        Device& device = *m_Devices.back();
        device.Client().Connect(name);
        EXPECT_TRUE(FramesUntil([&] { return device.Client().IsConnectedAndReady(); })) << name;
        if (m_Devices.size() == 1) {
            device.Client().CreateRoom(ROOM);
        } else {
            device.Client().JoinRoom(ROOM);
        }
        EXPECT_TRUE(FramesUntil([&] { return device.Client().InRoom(); })) << name;
        device.Build();
        return device;
    }

    // Every device makes its own online player; all are listed everywhere, at Wait.
    void EnterWaitingRoom() {
        FramesUntil([&] { return m_Devices.back()->m_pOLGC->Phase() != E_OLGC::NUM; });
        for (const auto& device : m_Devices) {
            ASSERT_TRUE(device->m_pOLGC->CreateMyOL_Player());
        }
        const std::size_t count = m_Devices.size();
        ASSERT_TRUE(FramesUntil([&] {
            for (const auto& device : m_Devices) {
                const auto& list = device->m_pOLGC->GetPlayersListInOnlineStart();
                if (list.size() != count || device->Mine() == nullptr) {
                    return false;
                }
                for (const OL_Player* player : list) {
                    if (player->Phase() != OL_Player::E_PHASE::Wait) {
                        return false;
                    }
                }
            }
            return true;
        }));
    }

    // Room made, humans in, seats drawn and the table on its way.
    void StartMatch(const std::vector<std::string>& names, bool bAlwaysPass = false) {
        for (const std::string& name : names) {
            AddDevice(name);
        }
        EnterWaitingRoom();
        for (const auto& device : m_Devices) {
            device->AddTable(bAlwaysPass);
        }
        m_Devices.back()->Mine()->Command("CmdGameStartRequest");
    }

    bool AllFinished() {
        for (const auto& device : m_Devices) {
            if (!device->m_bLeft &&
                (device->m_pTable == nullptr || !device->m_pTable->m_bFinished)) {
                return false;
            }
        }
        return true;
    }

    // Where every device stands, for a failure message.
    std::string Where() {
        std::string text;
        for (const auto& device : m_Devices) {
            if (device->m_bLeft) {
                continue;
            }
            text += device->m_strName + ": " + NameOf(device->m_pOLGC->Phase()) +
                    " dec=" + NameOf(device->m_pDeclaration->PHASE()) +
                    " trk=" + NameOf(device->m_pTrick->PHASE()) +
                    " decl=" + std::to_string(device->m_pDeclaration->GetSyncListDeclareCount()) +
                    " op=" + NameOf(device->m_pDeclaration->m_eOperator()) +
                    " cards=" + std::to_string(device->m_pTrick->GetSyncUseCardCount()) +
                    " ptw=" + NameOf(device->m_pTrick->m_ePreviousTrickWinner()) +
                    " top=" + NameOf(device->m_pTrick->m_eOperator()) +
                    " ai=" + std::to_string(device->m_pTrick->ExecuteAI()) +
                    " exec=" + std::to_string(device->m_pTrick->IsExec()) +
                    " awaiting=" + std::to_string(device->m_pTrick->IsAwaitingCard()) +
                    " ready=" + std::to_string(device->m_pOLGC->IsMasterClientReady()) +
                    (device->Client().IsMasterClient() ? " master" : "") + " players=";
            for (const OL_Player* player : device->m_pOLGC->GetPlayersList()) {
                text += NameOf(player->m_ePlayer()) + ":" + NameOf(player->Phase()) + " ";
            }
            text += "\n";
        }
        for (const std::string& error : m_Log.Errors()) {
            text += "error: " + error + "\n";
        }
        return text;
    }

    Device& Master() {
        for (const auto& device : m_Devices) {
            if (!device->m_bLeft && device->Client().IsMasterClient()) {
                return *device;
            }
        }
        return *m_Devices.front();
    }

    platform::LogCapture m_Log;
    roomtest::TestServer m_Server;
    std::shared_ptr<platform::MemoryPreferencesStore> m_pStore =
        std::make_shared<platform::MemoryPreferencesStore>();
    std::unique_ptr<platform::HeadlessDriver> m_pDriver =
        std::make_unique<platform::HeadlessDriver>();
    std::vector<std::unique_ptr<Device>> m_Devices;

private:
    std::shared_ptr<platform::PreferencesStore> m_pPreviousStore;
};

}  // namespace olmatch
