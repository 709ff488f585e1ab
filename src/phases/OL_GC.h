#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "online/OL_NetworkComponent.h"
#include "phases/OL_Player.h"
#include "platform/room/RoomCallbacks.h"
#include "platform/room/SyncRoomProperty.h"

class GameInfo;
class OL_GameController;

// The common part of the four phase synchronisers: the link to the match controller, the
// room-property wrappers every one of them has (run flag, step, computer-decision flag), the
// change dispatch and the per-frame master step, which runs only while the run flag is set
// and this device is the connected master client.
class OL_GC : public OL_NetworkComponent, public platform::room::RoomCallbacks {
public:
    ~OL_GC() override;

    void SetController(OL_GameController& olgc) { m_OL_GameController = &olgc; }
    // Every online player of the controller's list reports syncPhase (an empty list too).
    bool IsSyncOL_Player(OL_Player::E_PHASE syncPhase) const;
    static void olPrint(const std::string& message);

    bool IsExec() const { return m_bExec && m_bExec->Get(); }
    void SetExec(bool exec);
    bool IsStarted() const { return m_bExec.has_value(); }
    // The computer has made the current decision for a seat without a human.
    bool ExecuteAI() const { return m_bExecuteAI && m_bExecuteAI->Get(); }

    OL_GameController* m_OL_GameController = nullptr;

    // RoomCallbacks.
    void OnRoomPropertiesUpdate(const platform::room::Hashtable& changed) override;
    void OnMasterClientSwitched(const platform::room::RoomPlayer& newMaster) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Makes the wrappers in their list order; m_bExec, m_ePhase and m_bExecuteAI included.
    virtual void CreateProperties(platform::room::RoomClient& client) = 0;
    virtual uint8_t StartPhase() const { return 0; }
    virtual void MasterStep() = 0;
    // This device has just become master client while the synchroniser runs. The previous
    // one may have gone between two of its writes (a step written, its first-frame work not),
    // so a step's first-frame work must be safe to do twice.
    virtual void TakeOver() {}

    bool IsMasterClient() const;
    GameInfo* MasterGameInfo() const;
    // The seat has no human: nobody but the master client decides for it.
    bool IsComputerSeat(Player::E_PLAYER ePlayer) const;
    uint8_t RawPhase() const { return m_ePhase ? m_ePhase->Get() : 0; }
    void SetRawPhase(uint8_t ePhase);

    template <typename W, typename... Args>
    W& Add(std::optional<W>& slot, Args&&... args) {
        slot.emplace(std::forward<Args>(args)...);
        listSyncRoomPropertyBase.push_back(&*slot);
        return *slot;
    }

    std::optional<platform::room::SyncRoomProperty<bool>> m_bExec;
    std::optional<platform::room::SyncRoomProperty<uint8_t>> m_ePhase;
    std::optional<platform::room::SyncRoomProperty<bool>> m_bExecuteAI;
    std::vector<platform::room::SyncRoomPropertyBase*> listSyncRoomPropertyBase;

private:
    platform::room::RoomClient* m_pClient = nullptr;
};
