#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "match/Player.h"
#include "online/ChatData.h"
#include "online/OL_NetworkComponent.h"
#include "online/RuleSetting.h"
#include "online/SyncValueCodecs.h"
#include "phases/OL_Player.h"
#include "platform/room/RoomCallbacks.h"
#include "platform/room/SyncRoomProperty.h"
#include "rules/NapoleonRule.h"
#include "save/SD_User.h"

class GameInfo;
class OL_GC_Declaration;
class OL_GC_SelectAdjutantCard;
class OL_GC_SelectNapoleonHand;
class OL_GC_Trick;
namespace platform::room {
class RoomClient;
}

// The referee of one online match, present on every device of the room; only the master
// client's copy decides. It keeps the online players, publishes the room's rules, speed and
// deck, draws the seats, and moves the match phase on only when every online player reports
// the phase the step waits for, starting and stopping the four phase synchronisers.
//
// What the waiting-room scene ("OnlineStart") does with it:
//   - build it (node "OL_GameController", kept across loads from its start) together with the
//     four synchronisers, and hand them over with SetSynchronisers;
//   - create this device's own online player: CreateMyOL_Player() once in the room (every
//     device then gets an OL_Player child of this node for every human);
//   - list the humans with GetPlayersListInOnlineStart(); ask to start through the own
//     player: GetMyOL_Player()->Command("CmdGameStartRequest");
//   - watch Phase(): CHANGE_MAIN_SCENE and later means the match is on its way.
// Event 1 loads "Main" through LoadSceneOnline unless m_OnChangeMainScene is set; events 2
// to 4 are handled here (names, chat, back to Wait).
class OL_GameController : public OL_NetworkComponent, public platform::room::RoomCallbacks {
public:
    using RuleSetting = ::RuleSetting;
    using E_PLAYER = Player::E_PLAYER;

    enum class E_PHASE : uint8_t {
        HOST_PLAYER_ENTRY = 0,
        CLIENT_PLAYER_ENTRY,
        PLAYER_DECIDE,
        CHANGE_MAIN_SCENE,
        WAIT_CHANGE_MAIN_SCENE,
        GC_Initialize,
        GC_Initialize_END,
        GC_DecideOrder,
        GC_DecideOrder_END,
        GC_Dealing,
        GC_Dealing_END,
        GC_Declaration,
        GC_Declaration_END,
        GC_SelectAdjutantCard,
        GC_SelectAdjutantCard_END,
        GC_SelectNapoleonHand,
        GC_SelectNapoleonHand_END,
        GC_Trick,
        GC_Trick_END,
        END,
        NUM,
    };

    static constexpr uint8_t EV_RpcChangeMainScene = 1;
    static constexpr uint8_t EV_RpcRegisterOnlinePlayerName = 2;
    static constexpr uint8_t EV_RpcReceiveChatData = 3;
    static constexpr uint8_t EV_RpcMyOL_PlayerForceChangePhase = 4;

    OL_GameController();
    ~OL_GameController() override;

    // The room client this device plays through; unset, the network manager's. Set it before
    // the component starts.
    void SetRoomClient(platform::room::RoomClient& client);
    platform::room::RoomClient* Client() const { return m_pClient; }
    void SetSynchronisers(OL_GC_Declaration* declaration, OL_GC_SelectAdjutantCard* adjutant,
                          OL_GC_SelectNapoleonHand* exchange, OL_GC_Trick* trick);
    bool CreateMyOL_Player();

    // --- Read by everyone ---------------------------------------------------------------
    E_PHASE Phase() const;
    SD_User::E_GAME_SPEED GAME_SPEED() const;
    RuleSetting GetRuleSetting() const;
    bool YOROMEKI() const { return GetRuleSetting().m_bYoromeki; }
    bool REQUIRE_JOKER() const { return GetRuleSetting().m_bRequireJoker; }
    bool USE_JOKER() const { return GetRuleSetting().m_bUseJoker; }
    int LEAST_DECLARE_CARD_NUMBER() const { return GetRuleSetting().m_nLeastDeclareCardNumber; }
    NapoleonRule::E_SAME_2 USE_SAME_2() const;
    NapoleonRule::E_DECLARE_ALL_PASS USE_DECLARE_ALL_PASS() const;
    int GetStrength(NapoleonRule::E_HOW_TO_WIN way) const;
    NapoleonRule::E_HOW_TO_WIN WhatIsStrength(int rank) const;
    std::optional<std::vector<int32_t>> ShuffledCards() const;

    bool IsOnlinePlayer(E_PLAYER ePlayer) const { return GetOnlinePlayer(ePlayer) != nullptr; }
    OL_Player* GetOnlinePlayer(E_PLAYER ePlayer) const;
    OL_Player* GetMyOL_Player() const;
    OL_Player* GetOnlinePlayerByObject(int32_t objectId) const;
    const std::vector<OL_Player*>& GetPlayersList() const { return m_OnlinePlayers; }
    const std::vector<OL_Player*>& GetPlayersListInOnlineStart() const { return m_OnlinePlayers; }
    // True when every listed online player reports ePhase (an empty list too).
    bool IsAllAt(OL_Player::E_PHASE ePhase) const;
    Player* GetPlayerInServer(E_PLAYER ePlayer) const;
    E_PLAYER GetNapoleonPlayer() const;
    void SetGameInfo(GameInfo* gameinfo) { m_gameinfo = gameinfo; }
    GameInfo* GetGameInfo() const { return m_gameinfo; }
    // The table scene's record is going away.
    void ForgetGameInfo(const GameInfo* gameinfo);
    bool IsMasterClientReady() const;

    OL_GC_Declaration* m_OL_GC_Declaration = nullptr;
    OL_GC_SelectAdjutantCard* m_OL_GC_SelectAdjutantCard = nullptr;
    OL_GC_SelectNapoleonHand* m_OL_GC_SelectNapoleonHand = nullptr;
    OL_GC_Trick* m_OL_GC_Trick = nullptr;

    // --- Master client, from the online players' remote calls ---------------------------
    void DecideRequest();
    void ReceiveChatData(const ChatData& cd);
    void ResetInDeclaration();

    // --- Every device's online players ----------------------------------------------------
    bool AddOnlinePlayer(OL_Player& olPlayer);
    void RemoveOnlinePlayer(OL_Player& olPlayer);

    // Unset: event 1 loads "Main" with dispatch held back; only-one: the network manager's
    // EndOnlyOne.
    std::function<void()> m_OnChangeMainScene;
    std::function<void()> m_OnEndOnlyOne;

    // RoomCallbacks.
    void OnRoomPropertiesUpdate(const platform::room::Hashtable& changed) override;
    void OnEvent(uint8_t code, const platform::room::Value& content, int32_t sender) override;
    void OnObjectInstantiated(const platform::room::NetworkObject& object) override;
    void OnObjectDestroyed(const platform::room::NetworkObject& object) override;
    void OnRemoteCall(const platform::room::RemoteCall& call) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetPhase(E_PHASE ePhase);
    void MasterStep();
    void MemberStep();
    void StepTable(E_PHASE ePhase);
    void AdvanceWhenAll(OL_Player::E_PHASE eAll, E_PHASE eNext);
    void PublishSettings();
    void DecidePlayers();
    void GiveSeats();
    void DropDestroyedPlayers();
    void RegisterOnlinePlayerName();
    void RpcReceiveChatData(const platform::room::Value& content);
    void SpawnPlayer(const platform::room::NetworkObject& object);
    void Raise(uint8_t code, const platform::room::Value& content = {});
    void SetExec(E_PHASE eOf, bool exec);

    platform::room::RoomClient* m_pClient = nullptr;
    bool m_bCallbacks = false;
    bool m_bEndOnlyOne = false;
    // The networked objects already given an OL_Player here.
    std::vector<int32_t> m_Spawned;
    std::vector<OL_Player*> m_OnlinePlayers;
    GameInfo* m_gameinfo = nullptr;

    std::optional<platform::room::SyncRoomProperty<uint8_t>> _Phase;
    std::optional<platform::room::SyncRoomProperty<uint8_t>> m_GameSpeed;
    std::optional<platform::room::SyncRoomProperty<RuleSetting>> m_RuleSetting;
    std::optional<
        platform::room::SyncRoomProperty<std::optional<std::vector<int32_t>>, ShuffledCardsCodec>>
        m_ShuffledCards;
    std::vector<platform::room::SyncRoomPropertyBase*> listSyncRoomPropertyBase;
};

std::string NameOf(OL_GameController::E_PHASE value);
