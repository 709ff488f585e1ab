#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/text/Defines.h"
#include "match/VariableManager.h"
#include "platform/engine/Component.h"
#include "platform/room/RoomCallbacks.h"
#include "platform/room/RoomClient.h"
#include "platform/room/RoomSettings.h"

class OnlineDialog;
class OnlineChatWindow;

// The device's connection to the room service for one visit to online play. Made with the
// lobby scene, kept across scene loads from its start, destroyed once the end of the
// connection has been handled and its dialog closed. It owns the room client, hooks the
// client's dispatch into the engine's frame, connects with the room.conf settings and the
// user's name, joins the lobby, and turns every end of the connection into a stored online
// phase, a disconnect status, a dialog text where the user must be told, and a scene.
//
// Screens and phases that need the room's own notifications (players entering and leaving,
// master-client changes, properties, events) register a RoomCallbacks target on the client.
class NetworkManager : public platform::Component, public platform::room::RoomCallbacks {
public:
    using E_ONLINE_PHASE = Defines::Online::E_ONLINE_PHASE;
    using E_DISCONNECT_STATUS = VariableManager::E_DISCONNECT_STATUS;

    static constexpr const char* TEXT_END_ONLY_ONE =
        "オンラインの他のプレイヤーがいなくなったので、通信を切断しました。";
    static constexpr const char* TEXT_HOST_NOT_NETWORK =
        "通信が利用できません。\n他のプレイヤーの進行にも影響を与える可能性がありますので、"
        "できる限り通信の切断が起こらないようにしてください。";
    static constexpr const char* TEXT_CLIENT_NOT_NETWORK =
        "通信が利用できません。\n通信対戦に参加しているときは通信の切断が起こらないように"
        "してください。";
    static constexpr const char* TEXT_HOST_PAUSE_AND_DIE =
        "アプリが中断されたため、通信が切断されました。\n他のプレイヤーの進行にも影響を与える"
        "可能性がありますので、できる限り通信の切断が起こらないようにしてください。";
    static constexpr const char* TEXT_CLIENT_PAUSE_AND_DIE =
        "アプリが中断されたため、通信が切断されました。\n通信対戦に参加しているときはアプリが"
        "中断しないよう定期的に画面をタップしてください。";
    static constexpr const char* TEXT_CLIENT_DISCONNECT =
        "接続が切れました。\n以降は通信なしでゲームを行います。";
    static constexpr const char* LOG_NETWORK_OBJECTS_DESTROYED =
        "ネットワーク関係のオブジェクトの破棄終了";

    NetworkManager();
    ~NetworkManager() override;

    // The manager of the current visit; none outside online play.
    static NetworkManager* instance() { return s_pInstance; }
    static bool IsNull() { return s_pInstance == nullptr; }
    // A run told its server on the command line: host and port replace room.conf's for every
    // manager made from now on (the rest of room.conf still applies).
    static void OverrideServer(const std::string& host, uint16_t port);
    // The settings a manager made now connects with.
    static platform::room::RoomSettings ConnectionSettings();

    // Asks for the end of the connection; everything else happens when the room service
    // reports it (OnDisconnected).
    void Disconnect(E_DISCONNECT_STATUS disconnectStatus, E_ONLINE_PHASE onlinePhase);
    // The master client is the only human left in a match.
    void EndOnlyOne();
    // An online match has ended normally.
    void EndNetwork();

    void ShowChatWindow();
    void UpdateChatWindow();
    void ClickChatSend();
    void ShowDialog(const std::string& message);
    void ResetUIonDisconnect();

    // The application goes to the background (true) or comes back; the engine tells every
    // active component. Going away during online play ends the connection at once, as a
    // phone that is put away would lose it anyway.
    void OnApplicationPause(bool pause) override;

    platform::room::RoomClient& Client() { return *m_pClient; }
    const platform::room::RoomClient& Client() const { return *m_pClient; }

    std::string offlineScene;
    std::function<void(const std::string&)> OnClickChatSend;
    bool m_bGameEnd = false;
    bool calledOnDisconnected = false;
    bool destroyProc = false;
    bool disconnectByOperate = false;
    E_ONLINE_PHASE onlinePhaseOnDisconnectByOperate = E_ONLINE_PHASE::NUM;
    // Supplied by the scene that builds the manager; none: texts only go to the log.
    OnlineDialog* m_UI_OK_Button = nullptr;
    OnlineChatWindow* m_UI_ChatWindow = nullptr;

    // RoomCallbacks.
    void OnConnectedToMaster() override;
    void OnDisconnected(platform::room::E_DISCONNECT_CAUSE cause) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Once the end has been handled nothing is polled any more.
    bool IdleThisFrame() const override { return calledOnDisconnected; }

private:
    // The two unasked ends: the network is gone, or the application was put away.
    struct LossCase {
        E_DISCONNECT_STATUS eHost;
        E_DISCONNECT_STATUS eClient;
        const char* strHostText;
        const char* strClientText;
    };
    static const LossCase NOT_NETWORK;
    static const LossCase PAUSE_AND_DIE;

    void NotNetwork() { LoseConnection(NOT_NETWORK); }
    void PauseDie() { LoseConnection(PAUSE_AND_DIE); }
    void LoseConnection(const LossCase& lossCase);
    bool IsInMatch() const { return offlineScene.empty(); }
    // The user's name as the room service may carry it.
    static std::string Nickname();

    void DestroyNetworkObjects();
    void StoreOnlineEnd();
    void StoreUnaskedEnd();
    void StartDestroyProc();
    platform::Task DestroyWhenDialogClosed();

    static inline NetworkManager* s_pInstance = nullptr;
    struct ServerAddress {
        std::string m_strHost;
        uint16_t m_nPort = 0;
    };
    static inline std::optional<ServerAddress> s_ServerOverride;

    std::unique_ptr<platform::room::RoomClient> m_pClient;
    int m_nDispatchHook = 0;
    uint64_t m_nEngineSerial = 0;
};
