#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "match/Player.h"
#include "online/ChatData.h"
#include "online/OL_NetworkComponent.h"
#include "platform/engine/Task.h"
#include "platform/room/RoomCallbacks.h"
#include "platform/room/SyncPlayerProperty.h"
#include "platform/room/SyncPlayerPropertyByMasterClient.h"

class OL_GameController;
class OL_GC_Declaration;
struct SyncDeclare;
namespace platform {
class Node;
}

// One human in the room: the component of the networked object "Online/OnlinePlayer". Its
// owner's device reports its progress in "OLP_Phase"; the master client gives it a seat in
// "OLP_E_P" and applies the decisions that the owner sends as remote calls on this object.
// The match controller makes one for every such object it hears of (Bind), its own included.
class OL_Player : public OL_NetworkComponent, public platform::room::RoomCallbacks {
public:
    using ChatData = ::ChatData;
    using E_PLAYER = Player::E_PLAYER;

    enum class E_PHASE : uint8_t {
        START = 0,
        Wait,
        GC_Initialize_END,
        GC_DecideOrder,
        GC_DecideOrder_END,
        GC_Dealing,
        GC_Dealing_END,
        GC_Declaration,
        GC_DEC_Start,
        GC_DEC_Waiting,
        GC_DEC_WaitingAfter,
        GC_DEC_Next,
        GC_DEC_DecideNapoleon,
        GC_DEC_Reset,
        GC_Declaration_END,
        GC_SelectAdjutantCard,
        GC_SelectAdjutantCard_END,
        GC_SelectNapoleonHand,
        GC_SNH_GetRestCards,
        GC_SelectNapoleonHand_END,
        GC_Trick,
        GC_TRK_StartTrick,
        GC_TRK_Start,
        GC_TRK_Waiting,
        GC_TRK_AfterUse,
        GC_TRK_Next,
        GC_TRK_EndTrick,
        GC_TRK_AfterEndTrickAnimation,
        GC_TRK_NextTrick,
        GC_Trick_END,
        NUM,
    };

    static constexpr const char* TEMPLATE = "Online/OnlinePlayer";
    static constexpr int32_t MAX_CHAT_LENGTH = 30;

    // The template's builder: a node with this component, bound later.
    static void Build(platform::Node& node);
    ~OL_Player() override;
    // Ties the component to its networked object; called once, before it starts.
    void Bind(OL_GameController& olgc, int32_t objectId, int32_t ownerActor, bool mine);

    E_PHASE Phase() const;
    E_PLAYER m_ePlayer() const;
    void SetEPlayer(E_PLAYER ePlayer);

    void CallChangePhase(E_PHASE ePhase);
    void CallChangePhaseInDeclare(E_PHASE ePhase);
    void CallChangePhaseInTrick(E_PHASE ePhase);
    void ForceChangePhase(E_PHASE ePhase);
    // The restart after everybody passed: back to Wait, and there until the reloaded table
    // steps forward. A device that had not yet seen the reset step still reports it for a
    // frame or two; that stale report must not undo the Wait the restart waits for.
    void WaitForRestart();

    void Command(const std::string& methodName,
                 const std::vector<platform::room::Value>& parameters = {});
    void SendChatMessage(const std::string& message);
    std::string GetPlayerName() const;
    void DenyFromServer();

    bool IsMine() const { return m_bMine; }
    int32_t ObjectId() const { return m_nObjectId; }
    int32_t OwnerActor() const { return m_nOwnerActor; }
    bool IsBoundTo(const OL_GameController& olgc) const { return m_OL_GC == &olgc; }
    // The controller is going away before this object.
    void ForgetController() { m_OL_GC = nullptr; }
    // Accepted into the controller's list.
    bool IsAccepted() const { return m_bAccepted; }

    // Master client: a remote call that arrived on this object. Applied only when it comes
    // from the object's owner, is well formed and carries the decision the match awaits;
    // anything else writes an error line and changes nothing.
    void ReceiveRemoteCall(const platform::room::RemoteCall& call);

    // RoomCallbacks.
    void OnPlayerPropertiesUpdate(const platform::room::RoomPlayer& target,
                                  const platform::room::Hashtable& changed) override;
    // A decision sent to the master client that left may never have been applied: the owner
    // sends it again to the new one while the room does not hold it. Should the first one
    // have reached the new master client after all, it takes the second as already recorded,
    // so the decision is recorded once.
    void OnMasterClientSwitched(const platform::room::RoomPlayer& newMaster) override;

protected:
    void Start() override;
    void OnDestroy() override;
    bool IdleThisFrame() const override { return true; }

private:
    platform::Task Join();
    void Refuse(const std::string& method) const;
    // Writes why the call changes nothing; true, so that it reads as a condition.
    bool IsRecorded(const std::string& method) const;
    bool IsLastDeclareOfSeat(const OL_GC_Declaration& declaration, const SyncDeclare& entry) const;
    void SetPhase(E_PHASE ePhase);
    bool ChangePhaseInRange(E_PHASE ePhase, E_PHASE eFirst, E_PHASE eLast);
    std::string SeatName() const;
    // A decision call, as sent, and where the room stood when it went.
    struct SentDecision {
        std::string m_strMethod;
        std::vector<platform::room::Value> m_Args;
        int m_nDeclareCount = 0;
    };
    static bool IsDecision(const std::string& method);
    bool IsUnapplied(const SentDecision& sent) const;

    void CmdGameStartRequest(const std::vector<platform::room::Value>& args);
    void CmdChatRequest(const std::vector<platform::room::Value>& args);
    void CmdDeclareReset(const std::vector<platform::room::Value>& args);
    void CmdAddDeclare(const std::vector<platform::room::Value>& args);
    void CmdSetAdutantCard(const std::vector<platform::room::Value>& args);
    void CmdSetSelectedDiscardCards(const std::vector<platform::room::Value>& args);
    void CmdAddTrickCard(const std::vector<platform::room::Value>& args);

    OL_GameController* m_OL_GC = nullptr;
    int32_t m_nObjectId = 0;
    int32_t m_nOwnerActor = 0;
    bool m_bMine = false;
    bool m_bAccepted = false;
    bool m_bRestarting = false;
    // The step CallChangePhase last refused to go back to, until a change succeeds.
    std::optional<E_PHASE> m_eRefusedPhase;
    std::optional<SentDecision> m_LastDecision;
    // The client this object listens to, once started.
    platform::room::RoomClient* m_pClient = nullptr;
    std::optional<platform::room::SyncPlayerProperty<uint8_t>> _Phase;
    std::optional<platform::room::SyncPlayerPropertyByMasterClient<uint8_t>> _m_ePlayer;
};

std::string NameOf(OL_Player::E_PHASE value);
