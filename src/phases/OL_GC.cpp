/*
 * Ties a phase synchroniser to the room: Start creates the shared properties and registers for
 * callbacks, room changes are passed on to the listed properties, and Update drives the master
 * step. The setters for the run flag and the step do nothing before Start has created their
 * properties. The callback target is removed in OnDestroy or, failing that, in the destructor.
 */
#include "phases/OL_GC.h"

#include "phases/OL_GameController.h"
#include "platform/core/Log.h"
#include "platform/engine/Node.h"
#include "platform/room/RoomClient.h"

OL_GC::~OL_GC() {
    if (m_pClient != nullptr) {
        m_pClient->RemoveCallbackTarget(*this);
    }
}

bool OL_GC::IsSyncOL_Player(OL_Player::E_PHASE syncPhase) const {
    return m_OL_GameController != nullptr && m_OL_GameController->IsAllAt(syncPhase);
}

void OL_GC::olPrint(const std::string& message) {
    platform::Log::Info(message);
}

void OL_GC::SetExec(bool exec) {
    if (m_bExec) {
        m_bExec->Set(exec);
    }
}

void OL_GC::OnRoomPropertiesUpdate(const platform::room::Hashtable& changed) {
    platform::room::SyncRoomPropertyBase::SyncChanged(listSyncRoomPropertyBase, changed);
}

void OL_GC::OnMasterClientSwitched(const platform::room::RoomPlayer&) {
    // A synchroniser that is not running has no half-done step to redo.
    if (IsMasterClient() && IsExec()) {
        TakeOver();
    }
}

void OL_GC::Start() {
    node().DontDestroyOnLoad();
    m_pClient = m_OL_GameController != nullptr ? m_OL_GameController->Client() : nullptr;
    if (m_pClient == nullptr) {
        platform::Log::Error(node().name() + "のOL_GameControllerは無効");
        return;
    }
    // Created before registering, so a room change delivered to this target finds the property
    // list filled.
    CreateProperties(*m_pClient);
    m_pClient->AddCallbackTarget(*this);
    if (m_pClient->IsMasterClient()) {
        SetRawPhase(StartPhase());
    }
}

void OL_GC::Update() {
    if (IsExec() && m_OL_GameController != nullptr && m_OL_GameController->IsMasterClientReady()) {
        MasterStep();
    }
}

void OL_GC::OnDestroy() {
    if (m_pClient != nullptr) {
        m_pClient->RemoveCallbackTarget(*this);
        // Cleared so that the destructor does not remove the target a second time.
        m_pClient = nullptr;
    }
}

bool OL_GC::IsMasterClient() const {
    return m_pClient != nullptr && m_pClient->IsMasterClient();
}

GameInfo* OL_GC::MasterGameInfo() const {
    return m_OL_GameController != nullptr ? m_OL_GameController->GetGameInfo() : nullptr;
}

bool OL_GC::IsComputerSeat(Player::E_PLAYER ePlayer) const {
    return m_OL_GameController != nullptr && !m_OL_GameController->IsOnlinePlayer(ePlayer);
}

void OL_GC::SetRawPhase(uint8_t ePhase) {
    if (m_ePhase) {
        m_ePhase->Set(ePhase);
    }
}
