/*
 * Carries one human's progress, seat and decisions between the devices of a room. Bind must come
 * before Start, which takes the room client from the controller, opens the phase and seat
 * properties and, a second later, joins the controller's list. A decision leaves the owner's
 * device through Command, arrives in ReceiveRemoteCall on the master client, and is checked there
 * by a Cmd handler against the controller's synchronisers before it is applied. The owner
 * remembers its last decision, so that it can be sent again when the master client changes.
 */
#include "phases/OL_Player.h"

#include <algorithm>
#include <array>

#include "online/NetworkManager.h"
#include "phases/OL_GC_Declaration.h"
#include "phases/OL_GC_SelectAdjutantCard.h"
#include "phases/OL_GC_SelectNapoleonHand.h"
#include "phases/OL_GC_Trick.h"
#include "phases/OL_GameController.h"
#include "platform/core/Log.h"
#include "platform/core/Utf16.h"
#include "platform/engine/Node.h"
#include "platform/room/CustomTypeRegistry.h"
#include "platform/room/RoomClient.h"

namespace {

using Keys = platform::room::PlayerPropertiesExtensions;
using platform::room::Value;
using Args = std::vector<Value>;

// The arguments of a remote call exactly as the sender had to encode them.
template <typename... T>
bool Shaped(const Args& args) {
    // The count is compared first so that the indexing below stays in range; once this returns
    // true, a handler may dereference Get<T>() without a null check.
    if (args.size() != sizeof...(T)) {
        return false;
    }
    std::size_t i = 0;
    // The fold runs left to right and stops at the first mismatch, so i follows the order of T:
    // Shaped<uint8_t, int32_t> wants a uint8_t in args[0] and an int32_t in args[1].
    return ((args[i++].Get<T>() != nullptr) && ...);
}

// Tests the raw number before it is cast to E_PLAYER; NUM, which stands for no seat, is refused
// too.
bool IsSeat(int32_t value) {
    return value >= 0 && value < static_cast<int32_t>(Player::E_PLAYER::NUM);
}

}  // namespace

void OL_Player::Build(platform::Node& node) {
    node.AddComponent<OL_Player>();
}

void OL_Player::Bind(OL_GameController& olgc, int32_t objectId, int32_t ownerActor, bool mine) {
    m_OL_GC = &olgc;
    m_nObjectId = objectId;
    m_nOwnerActor = ownerActor;
    m_bMine = mine;
}

void OL_Player::Start() {
    node().DontDestroyOnLoad();
    platform::room::RoomClient* client = m_OL_GC != nullptr ? m_OL_GC->Client() : nullptr;
    if (client == nullptr) {
        // Without a client both properties stay empty: Phase() reads START, m_ePlayer() reads NUM,
        // the setters do nothing, and Join never runs, so this player does not enter the
        // controller's list.
        platform::Log::Error("OL_Playerの OL_GameControllerは無効");
        return;
    }
    // Both properties exist before the object registers for callbacks. The seat begins as NUM,
    // which the handlers read as not seated yet.
    _Phase.emplace(*client, m_nOwnerActor, Keys::KEY_OL_Player_Phase,
                   static_cast<uint8_t>(E_PHASE::START));
    _m_ePlayer.emplace(*client, m_nOwnerActor, Keys::KEY_OL_Player_E_PLAYER,
                       static_cast<uint8_t>(E_PLAYER::NUM), true);
    client->AddCallbackTarget(*this);
    // Kept apart from the controller's pointer, so that the callback can still be removed after
    // ForgetController has cleared m_OL_GC.
    m_pClient = client;
    StartTask(Join());
}

platform::Task OL_Player::Join() {
    co_await platform::WaitForSeconds{1.0f};
    // The controller may have gone during the wait, so it is tested again here although Start
    // already did.
    if (m_OL_GC == nullptr) {
        co_return;
    }
    m_bAccepted = m_OL_GC->AddOnlinePlayer(*this);
    // Only the owner's copy reports Wait. A player that the controller does not accept stays at
    // START.
    if (m_bAccepted && m_bMine) {
        SetPhase(E_PHASE::Wait);
    }
}

void OL_Player::OnDestroy() {
    if (m_pClient != nullptr) {
        m_pClient->RemoveCallbackTarget(*this);
        // Cleared so that the destructor does not remove the callback a second time.
        m_pClient = nullptr;
    }
    if (m_OL_GC != nullptr) {
        m_OL_GC->RemoveOnlinePlayer(*this);
    }
}

OL_Player::~OL_Player() {
    // Still set only when Start registered the callback and OnDestroy has not run; the client must
    // not keep a pointer to a dead object.
    if (m_pClient != nullptr) {
        m_pClient->RemoveCallbackTarget(*this);
    }
}

// The updated player is not compared with the owner, so a seat change of any player makes this
// object sync its own seat. The phase is not handled here.
void OL_Player::OnPlayerPropertiesUpdate(const platform::room::RoomPlayer&,
                                         const platform::room::Hashtable& changed) {
    if (_m_ePlayer && changed.Contains(_m_ePlayer->KEY())) {
        _m_ePlayer->Sync();
    }
}

// --- Phase and seat --------------------------------------------------------------------------

OL_Player::E_PHASE OL_Player::Phase() const {
    return _Phase ? static_cast<E_PHASE>(_Phase->Get()) : E_PHASE::START;
}

// Checks neither order nor owner; those rules belong to the callers. Before Start has opened the
// property the call has no effect.
void OL_Player::SetPhase(E_PHASE ePhase) {
    if (_Phase) {
        _Phase->Set(static_cast<uint8_t>(ePhase));
    }
}

OL_Player::E_PLAYER OL_Player::m_ePlayer() const {
    return _m_ePlayer ? static_cast<E_PLAYER>(_m_ePlayer->Get()) : E_PLAYER::NUM;
}

void OL_Player::SetEPlayer(E_PLAYER ePlayer) {
    if (_m_ePlayer) {
        _m_ePlayer->Set(static_cast<uint8_t>(ePlayer));
    }
}

std::string OL_Player::SeatName() const {
    return NameOf(m_ePlayer());
}

// Moves forward only, by the numeric order of E_PHASE, so reordering the enum changes what is
// allowed. From GC_Dealing (5), GC_Dealing_END (6) is accepted, while GC_DecideOrder (3) and
// GC_Dealing itself are refused.
void OL_Player::CallChangePhase(E_PHASE ePhase) {
    const std::string line = SeatName() + "は" + NameOf(Phase()) + "から" + NameOf(ePhase);
    if (Phase() >= ePhase) {
        // A table that asks every frame until it may go on gets the refusal written once.
        if (m_eRefusedPhase != ePhase) {
            platform::Log::Error(line + "にはいけない");
            m_eRefusedPhase = ePhase;
        }
        return;
    }
    platform::Log::Info(line + "に変わる");
    SetPhase(ePhase);
    // A successful step lets the next refusal be logged again and ends the restart hold. Nothing
    // else clears m_bRestarting, so until then ChangePhaseInRange changes nothing.
    m_eRefusedPhase.reset();
    m_bRestarting = false;
}

// Allows steps backwards inside the range, bounds included, because declaring and trick taking
// repeat: GC_DEC_Next (11) may return to GC_DEC_Start (8), which CallChangePhase would refuse.
// During a restart it returns false without a log line.
bool OL_Player::ChangePhaseInRange(E_PHASE ePhase, E_PHASE eFirst, E_PHASE eLast) {
    if (m_bRestarting) {
        return false;
    }
    if (ePhase < eFirst || ePhase > eLast) {
        platform::Log::Error(NameOf(ePhase) + "は無効");
        return false;
    }
    SetPhase(ePhase);
    return true;
}

void OL_Player::CallChangePhaseInDeclare(E_PHASE ePhase) {
    ChangePhaseInRange(ePhase, E_PHASE::GC_DEC_Start, E_PHASE::GC_Declaration_END);
}

// The range runs from 21 to 29, so GC_TRK_NextTrick (28) can lead back to GC_TRK_StartTrick (21)
// for another trick. GC_Trick (20) lies outside it.
void OL_Player::CallChangePhaseInTrick(E_PHASE ePhase) {
    ChangePhaseInRange(ePhase, E_PHASE::GC_TRK_StartTrick, E_PHASE::GC_Trick_END);
}

void OL_Player::ForceChangePhase(E_PHASE ePhase) {
    SetPhase(ePhase);
}

void OL_Player::WaitForRestart() {
    m_bRestarting = true;
    // The new deal's declaration list starts empty again: an old count means nothing there.
    m_LastDecision.reset();
    // Must be forced: from GC_DEC_Reset (13) back to Wait (1) is a step that CallChangePhase
    // refuses. Forcing also leaves m_bRestarting set.
    ForceChangePhase(E_PHASE::Wait);
}

// --- Sending ----------------------------------------------------------------------------------

void OL_Player::Command(const std::string& methodName, const std::vector<Value>& parameters) {
    platform::room::RoomClient* client = m_OL_GC != nullptr ? m_OL_GC->Client() : nullptr;
    // The call is sent inside this condition. If sending fails, the decision remembered earlier
    // stays as it was.
    if (client == nullptr || !client->RemoteCallToMaster(m_nObjectId, methodName, parameters)) {
        platform::Log::Error(methodName + "は送れない");
        return;
    }
    // Each decision replaces the one before it. The declaration count stored with it lets
    // IsUnapplied tell later whether the list has grown since.
    if (IsDecision(methodName)) {
        const OL_GC_Declaration* declaration = m_OL_GC->m_OL_GC_Declaration;
        m_LastDecision =
            SentDecision{methodName, parameters,
                         declaration != nullptr ? declaration->GetSyncListDeclareCount() : 0};
    }
}

// Names the calls worth sending again; a start request or a chat line is not remembered. A new
// decision needs an entry here, a branch in IsUnapplied and a row in kCalls.
bool OL_Player::IsDecision(const std::string& method) {
    return method == "CmdAddDeclare" || method == "CmdDeclareReset" ||
           method == "CmdSetAdutantCard" || method == "CmdSetSelectedDiscardCards" ||
           method == "CmdAddTrickCard";
}

// Judges from the room's shared state whether the decision still has to be made. The caller must
// have checked m_OL_GC, which is used here without a test.
bool OL_Player::IsUnapplied(const SentDecision& sent) const {
    const std::string& method = sent.m_strMethod;
    const OL_GameController::E_PHASE ePhase = m_OL_GC->Phase();
    // Outside the phases from GC_Declaration to GC_Trick no decision is pending, so nothing is
    // sent again.
    if (ePhase < OL_GameController::E_PHASE::GC_Declaration ||
        ePhase > OL_GameController::E_PHASE::GC_Trick) {
        return false;
    }
    if (method == "CmdAddTrickCard") {
        const OL_GC_Trick* trick = m_OL_GC->m_OL_GC_Trick;
        // The arguments are the seat and then the card, as CmdAddTrickCard expects them. The card
        // counts as unapplied while its ID is nowhere in the trick's list.
        const int32_t* card = sent.m_Args.size() == 2 ? sent.m_Args[1].Get<int32_t>() : nullptr;
        if (trick == nullptr || card == nullptr) {
            return false;
        }
        const std::vector<SyncUseCard> list = trick->GetList();
        return std::none_of(list.begin(), list.end(),
                            [card](const SyncUseCard& e) { return e.m_nCardID == *card; });
    }
    if (method == "CmdAddDeclare" || method == "CmdDeclareReset") {
        const OL_GC_Declaration* declaration = m_OL_GC->m_OL_GC_Declaration;
        if (declaration == nullptr ||
            m_OL_GC->Phase() != OL_GameController::E_PHASE::GC_Declaration) {
            return false;
        }
        if (method == "CmdDeclareReset") {
            // CmdDeclareReset is accepted only in DEC_Reset, so a declaration still standing there
            // has not been restarted yet.
            return declaration->PHASE() == OL_GC_Declaration::E_PHASE::DEC_Reset;
        }
        // With 7 entries at sending, a count that is still 7 means the declaration never arrived;
        // 8 means that the list has moved on.
        return declaration->GetSyncListDeclareCount() == sent.m_nDeclareCount;
    }
    if (method == "CmdSetAdutantCard") {
        const OL_GC_SelectAdjutantCard* adjutant = m_OL_GC->m_OL_GC_SelectAdjutantCard;
        return adjutant != nullptr && !adjutant->IsSetAdjutantCard();
    }
    // Everything not matched above is taken for CmdSetSelectedDiscardCards, so a new decision
    // without its own branch would be judged by the discards.
    const OL_GC_SelectNapoleonHand* exchange = m_OL_GC->m_OL_GC_SelectNapoleonHand;
    return exchange != nullptr && !exchange->IsSetSelectedDiscardCards();
}

void OL_Player::OnMasterClientSwitched(const platform::room::RoomPlayer&) {
    const platform::room::RoomClient* client = m_OL_GC != nullptr ? m_OL_GC->Client() : nullptr;
    // Out of the room (leaving it after the match, say) the room's lists read empty.
    if (!m_bMine || client == nullptr || !client->InRoom() || !m_LastDecision) {
        return;
    }
    // Copied and cleared before sending, because Command stores the decision anew in
    // m_LastDecision. That keeps it ready for a further change of master client, while one already
    // applied is forgotten.
    const SentDecision sent = *m_LastDecision;
    m_LastDecision.reset();
    if (!IsUnapplied(sent)) {
        return;
    }
    platform::Log::Info(sent.m_strMethod + "を新しいマスタークライアントに送り直す");
    Command(sent.m_strMethod, sent.m_Args);
}

void OL_Player::SendChatMessage(const std::string& message) {
    if (m_ePlayer() == E_PLAYER::NUM || message.empty()) {
        return;
    }
    ChatData cd;
    cd.m_ePlayer = m_ePlayer();
    // Cut to the same limit and by the same Utf16 measure that CmdChatRequest checks, so a long
    // message is shortened here instead of being refused there.
    cd.m_strMessage = platform::Utf16::Left(message, MAX_CHAT_LENGTH);
    const std::optional<Value> value = platform::room::CustomTypeRegistry::ToValue(cd);
    if (!value) {
        platform::Log::Error("ChatDataは無効");
        return;
    }
    Command("CmdChatRequest", {*value});
}

// Looks the owner up on every call; the name is empty when there is no client or the owner is not
// found in the room.
std::string OL_Player::GetPlayerName() const {
    const platform::room::RoomClient* client = m_OL_GC != nullptr ? m_OL_GC->Client() : nullptr;
    const platform::room::RoomPlayer* owner =
        client != nullptr ? client->GetPlayer(m_nOwnerActor) : nullptr;
    return owner != nullptr ? owner->m_strNickname : std::string();
}

void OL_Player::DenyFromServer() {
    if (!m_bMine) {
        return;
    }
    platform::Log::Info("プレイヤーの参加は拒否された。");
    if (NetworkManager* manager = NetworkManager::instance()) {
        // Set ahead of Disconnect, so that the scene is already chosen when the disconnection
        // begins.
        manager->offlineScene = "OnlineEnd";
        manager->Disconnect(NetworkManager::E_DISCONNECT_STATUS::NUM,
                            NetworkManager::E_ONLINE_PHASE::DENY_JOIN);
    }
}

// --- Remote calls on the master client ------------------------------------------------------

// The seat's latest entry of the declaration list is this one (entry i is seat i mod 5's).
bool OL_Player::IsLastDeclareOfSeat(const OL_GC_Declaration& declaration,
                                    const SyncDeclare& entry) const {
    const int seat = static_cast<int>(m_ePlayer());
    const std::vector<SyncDeclare> list = declaration.GetList();
    // A player without a seat, or an empty list, has no entry to compare with.
    if (seat < 0 || seat >= NapoleonRule::PLAYER_NUM || list.empty()) {
        return false;
    }
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        if (i % NapoleonRule::PLAYER_NUM == seat) {
            // Only the newest entry of the seat counts, equal or not. With 8 entries and seat 4, i
            // goes 7, 6, 5, 4 and entry 4 is compared; for seat 1 it is entry 6, and entry 1 is
            // never looked at.
            return list[static_cast<std::size_t>(i)] == entry;
        }
    }
    return false;
}

void OL_Player::ReceiveRemoteCall(const platform::room::RemoteCall& call) {
    using Handler = void (OL_Player::*)(const Args&);
    struct Entry {
        const char* name;
        Handler handler;
    };
    // The names must match the strings given to Command. The size must match the rows: a missing
    // row would leave a null name, which the comparison below cannot take.
    static constexpr std::array<Entry, 7> kCalls = {{
        {"CmdGameStartRequest", &OL_Player::CmdGameStartRequest},
        {"CmdChatRequest", &OL_Player::CmdChatRequest},
        {"CmdDeclareReset", &OL_Player::CmdDeclareReset},
        {"CmdAddDeclare", &OL_Player::CmdAddDeclare},
        {"CmdSetAdutantCard", &OL_Player::CmdSetAdutantCard},
        {"CmdSetSelectedDiscardCards", &OL_Player::CmdSetSelectedDiscardCards},
        {"CmdAddTrickCard", &OL_Player::CmdAddTrickCard},
    }};
    // Dropped without a log line. Past this point m_OL_GC is set, which is why the handlers use it
    // untested.
    if (m_OL_GC == nullptr || !m_OL_GC->IsMasterClientReady()) {
        return;
    }
    // From here on the sender is the owner, so the handlers can take m_ePlayer() as the seat of
    // whoever sent the call.
    if (call.m_nSenderActor != m_nOwnerActor) {
        platform::Log::Error(call.m_strMethod + "の送り主は" + SeatName() + "ではない");
        return;
    }
    for (const Entry& entry : kCalls) {
        if (call.m_strMethod == entry.name) {
            (this->*entry.handler)(call.m_Args);
            return;
        }
    }
    platform::Log::Error(call.m_strMethod + "は無効");
}

// Only writes the log line; the handler has to return by itself afterwards.
void OL_Player::Refuse(const std::string& method) const {
    platform::Log::Error(method + "は" + SeatName() + "から受け付けない");
}

// Stands last in the callers' conditions, so that the line is written only when all the other
// comparisons hold.
bool OL_Player::IsRecorded(const std::string& method) const {
    // The owner sends a decision again when the master client changes and cannot tell
    // whether the first one was applied; the same decision already in the room is no fault.
    platform::Log::Info(method + "は" + SeatName() + "のもう記録された決定");
    return true;
}

// CHANGE_MAIN_SCENE (3) is the last match phase in which a request still reaches DecideRequest;
// WAIT_CHANGE_MAIN_SCENE (4) is the first that refuses it.
void OL_Player::CmdGameStartRequest(const Args& args) {
    // Once the table scene is on its way a new draw of the seats would split the room.
    if (!args.empty() || m_OL_GC->Phase() > OL_GameController::E_PHASE::CHANGE_MAIN_SCENE) {
        Refuse("CmdGameStartRequest");
        return;
    }
    m_OL_GC->DecideRequest();
}

void OL_Player::CmdChatRequest(const Args& args) {
    const std::optional<ChatData> cd =
        args.size() == 1 ? platform::room::CustomTypeRegistry::FromValue<ChatData>(args[0])
                         : std::nullopt;
    // The seat inside the message must be the sender's own, so no player can speak for another.
    // The length is measured again because the cut was made on the sender's device.
    if (!cd || cd->m_ePlayer != m_ePlayer() || m_ePlayer() == E_PLAYER::NUM ||
        platform::Utf16::Length(cd->m_strMessage) > MAX_CHAT_LENGTH) {
        Refuse("CmdChatRequest");
        return;
    }
    m_OL_GC->ReceiveChatData(*cd);
}

void OL_Player::CmdDeclareReset(const Args& args) {
    OL_GC_Declaration* declaration = m_OL_GC->m_OL_GC_Declaration;
    // Every device's OK asks for the restart; the first one has started it.
    if (args.empty() && m_OL_GC->Phase() < OL_GameController::E_PHASE::GC_Declaration) {
        platform::Log::Info("CmdDeclareResetはもう受け付けた");
        return;
    }
    // Any seated player may ask, not just the one whose turn it was, but only while the
    // declaration stands in DEC_Reset.
    if (!args.empty() || declaration == nullptr || m_ePlayer() == E_PLAYER::NUM ||
        declaration->PHASE() != OL_GC_Declaration::E_PHASE::DEC_Reset) {
        Refuse("CmdDeclareReset");
        return;
    }
    declaration->Reset();
    m_OL_GC->ResetInDeclaration();
}

void OL_Player::CmdAddDeclare(const Args& args) {
    OL_GC_Declaration* declaration = m_OL_GC->m_OL_GC_Declaration;
    if (!Shaped<bool, uint8_t, int32_t>(args) || declaration == nullptr) {
        Refuse("CmdAddDeclare");
        return;
    }
    const bool bDeclare = *args[0].Get<bool>();
    const auto eSuit = static_cast<Trump::E_SUIT>(*args[1].Get<uint8_t>());
    const int nNumber = *args[2].Get<int32_t>();
    const bool awaited =
        m_ePlayer() == declaration->m_eOperator() && declaration->IsAwaitingDeclare();
    // Looked at only when no declaration is awaited from this seat. While one is awaited, values
    // equal to the seat's last entry are a new declaration and must go on to the check below.
    if (!awaited && IsLastDeclareOfSeat(*declaration, SyncDeclare{bDeclare, eSuit, nNumber}) &&
        IsRecorded("CmdAddDeclare")) {
        return;
    }
    if (!awaited || !declaration->IsAcceptableDeclare(bDeclare, eSuit, nNumber)) {
        Refuse("CmdAddDeclare");
        return;
    }
    declaration->AddDeclare(bDeclare, eSuit, nNumber);
}

void OL_Player::CmdSetAdutantCard(const Args& args) {
    OL_GC_SelectAdjutantCard* adjutant = m_OL_GC->m_OL_GC_SelectAdjutantCard;
    // A repeat must name the very card already set; another card falls through and is refused, so
    // the first choice stands.
    if (Shaped<int32_t>(args) && adjutant != nullptr &&
        m_ePlayer() == m_OL_GC->GetNapoleonPlayer() && !adjutant->IsAwaitingAdjutantCard() &&
        adjutant->IsSetAdjutantCard() && adjutant->GetAdjutantCardID() == *args[0].Get<int32_t>() &&
        IsRecorded("CmdSetAdutantCard")) {
        return;
    }
    // Shaped has to come first, since the later conditions dereference args[0].
    if (!Shaped<int32_t>(args) || adjutant == nullptr ||
        !Trump::IsValidID(*args[0].Get<int32_t>()) || m_ePlayer() != m_OL_GC->GetNapoleonPlayer() ||
        !adjutant->IsAwaitingAdjutantCard()) {
        Refuse("CmdSetAdutantCard");
        return;
    }
    adjutant->SetAdjutantCard(*args[0].Get<int32_t>());
}

void OL_Player::CmdSetSelectedDiscardCards(const Args& args) {
    OL_GC_SelectNapoleonHand* exchange = m_OL_GC->m_OL_GC_SelectNapoleonHand;
    if (Shaped<std::vector<int32_t>>(args) && exchange != nullptr &&
        m_ePlayer() == m_OL_GC->GetNapoleonPlayer() && !exchange->IsAwaitingDiscards() &&
        exchange->IsSetSelectedDiscardCards() &&
        exchange->GetDiscardCards() == *args[0].Get<std::vector<int32_t>>() &&
        IsRecorded("CmdSetSelectedDiscardCards")) {
        return;
    }
    if (!Shaped<std::vector<int32_t>>(args) || exchange == nullptr ||
        m_ePlayer() != m_OL_GC->GetNapoleonPlayer() || !exchange->IsAwaitingDiscards() ||
        !exchange->IsAcceptableDiscards(*args[0].Get<std::vector<int32_t>>())) {
        Refuse("CmdSetSelectedDiscardCards");
        return;
    }
    exchange->SetSelectedDiscardCards(*args[0].Get<std::vector<int32_t>>());
}

void OL_Player::CmdAddTrickCard(const Args& args) {
    OL_GC_Trick* trick = m_OL_GC->m_OL_GC_Trick;
    if (!Shaped<uint8_t, int32_t>(args) || trick == nullptr || !IsSeat(*args[0].Get<uint8_t>())) {
        Refuse("CmdAddTrickCard");
        return;
    }
    const auto ePlayer = static_cast<E_PLAYER>(*args[0].Get<uint8_t>());
    const int32_t nCardID = *args[1].Get<int32_t>();
    // Only the seat's latest card can be a decision sent again; an older one is a replay.
    const std::vector<SyncUseCard> list = trick->GetList();
    const auto latest = std::find_if(list.rbegin(), list.rend(), [ePlayer](const SyncUseCard& e) {
        return e.m_ePlayer == ePlayer;
    });
    // Tested before whose turn it is: a repeat may arrive after the turn has moved on, and would
    // otherwise be refused as out of turn.
    if (ePlayer == m_ePlayer() && latest != list.rend() && latest->m_nCardID == nCardID &&
        IsRecorded("CmdAddTrickCard")) {
        return;
    }
    // The seat in the arguments must be both the sender's and the operator's, so nobody can play a
    // card for another seat or out of turn.
    if (ePlayer != m_ePlayer() || ePlayer != trick->m_eOperator() || !trick->IsAwaitingCard() ||
        !trick->IsAcceptableCard(ePlayer, nCardID)) {
        Refuse("CmdAddTrickCard");
        return;
    }
    trick->AddTrickCard(ePlayer, nCardID);
}

std::string NameOf(OL_Player::E_PHASE value) {
    // The position is the enum value, 30 phases and then NUM, so a new phase must go in at the
    // same place here and in E_PHASE.
    static const std::array<const char*, 31> kNames = {
        "START",
        "Wait",
        "GC_Initialize_END",
        "GC_DecideOrder",
        "GC_DecideOrder_END",
        "GC_Dealing",
        "GC_Dealing_END",
        "GC_Declaration",
        "GC_DEC_Start",
        "GC_DEC_Waiting",
        "GC_DEC_WaitingAfter",
        "GC_DEC_Next",
        "GC_DEC_DecideNapoleon",
        "GC_DEC_Reset",
        "GC_Declaration_END",
        "GC_SelectAdjutantCard",
        "GC_SelectAdjutantCard_END",
        "GC_SelectNapoleonHand",
        "GC_SNH_GetRestCards",
        "GC_SelectNapoleonHand_END",
        "GC_Trick",
        "GC_TRK_StartTrick",
        "GC_TRK_Start",
        "GC_TRK_Waiting",
        "GC_TRK_AfterUse",
        "GC_TRK_Next",
        "GC_TRK_EndTrick",
        "GC_TRK_AfterEndTrickAnimation",
        "GC_TRK_NextTrick",
        "GC_Trick_END",
        "NUM",
    };
    const auto index = static_cast<std::size_t>(value);
    // A value beyond the table is written as its number, 40 as "40", instead of being read past
    // the end.
    return index < kNames.size() ? kNames[index] : std::to_string(static_cast<int32_t>(value));
}
