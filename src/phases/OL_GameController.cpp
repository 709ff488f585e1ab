/*
 * Leads an online match through a room-wide phase that the master client advances and the other
 * clients read. Update runs MasterStep on a ready master client: the entry and scene-change phases
 * have their own cases, and the table phases move on through StepTable and AdvanceWhenAll once the
 * registered online players all report the expected phase. Start must come first, since it creates
 * the room properties and registers for callbacks. Those callbacks carry property changes, events
 * and remote calls, and they build or destroy the OL_Player nodes. The trick, declaration and
 * exchange synchronisers are switched on and off as their phases begin and end.
 */
#include "phases/OL_GameController.h"

#include <algorithm>
#include <array>

#include "framework/ui/Utility.h"
#include "match/GameInfo.h"
#include "match/VariableManager.h"
#include "online/NetworkManager.h"
#include "phases/GC_DecideOrder.h"
#include "phases/OL_GC_Declaration.h"
#include "phases/OL_GC_SelectAdjutantCard.h"
#include "phases/OL_GC_SelectNapoleonHand.h"
#include "phases/OL_GC_Trick.h"
#include "phases/Records.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/room/CustomTypeRegistry.h"
#include "platform/room/RoomPropertiesExtensions.h"

namespace {

using Keys = platform::room::RoomPropertiesExtensions;
using E_PHASE = OL_GameController::E_PHASE;
using E_ALL = OL_Player::E_PHASE;
using E_HOW_TO_WIN = NapoleonRule::E_HOW_TO_WIN;

// The steps of the table part of the handshake: at `at`, once every online player reports
// `all`, the controller moves to `next`.
struct TableStep {
    E_PHASE at;
    E_ALL all;
    E_PHASE next;
};
// Each row's `next` is the `at` of the following row, so the chain has no gaps, and each `at`
// occurs once because StepTable stops at the first match. GC_Trick_END has no row: MasterStep
// handles it without waiting.
constexpr std::array<TableStep, 13> kTableSteps = {{
    {E_PHASE::GC_Initialize, E_ALL::GC_Initialize_END, E_PHASE::GC_Initialize_END},
    {E_PHASE::GC_Initialize_END, E_ALL::GC_DecideOrder, E_PHASE::GC_DecideOrder},
    {E_PHASE::GC_DecideOrder, E_ALL::GC_DecideOrder_END, E_PHASE::GC_DecideOrder_END},
    {E_PHASE::GC_DecideOrder_END, E_ALL::GC_Dealing, E_PHASE::GC_Dealing},
    {E_PHASE::GC_Dealing, E_ALL::GC_Dealing_END, E_PHASE::GC_Dealing_END},
    {E_PHASE::GC_Dealing_END, E_ALL::GC_Declaration, E_PHASE::GC_Declaration},
    {E_PHASE::GC_Declaration, E_ALL::GC_Declaration_END, E_PHASE::GC_Declaration_END},
    {E_PHASE::GC_Declaration_END, E_ALL::GC_SelectAdjutantCard, E_PHASE::GC_SelectAdjutantCard},
    {E_PHASE::GC_SelectAdjutantCard, E_ALL::GC_SelectAdjutantCard_END,
     E_PHASE::GC_SelectAdjutantCard_END},
    {E_PHASE::GC_SelectAdjutantCard_END, E_ALL::GC_SelectNapoleonHand,
     E_PHASE::GC_SelectNapoleonHand},
    {E_PHASE::GC_SelectNapoleonHand, E_ALL::GC_SelectNapoleonHand_END,
     E_PHASE::GC_SelectNapoleonHand_END},
    {E_PHASE::GC_SelectNapoleonHand_END, E_ALL::GC_Trick, E_PHASE::GC_Trick},
    {E_PHASE::GC_Trick, E_ALL::GC_Trick_END, E_PHASE::GC_Trick_END},
}};

uint8_t Byte(E_PHASE ePhase) {
    return static_cast<uint8_t>(ePhase);
}

}  // namespace

OL_GameController::OL_GameController() = default;

// Covers a controller that is destroyed without OnDestroy having run; OnDestroy clears
// m_bCallbacks, so the target is not removed twice.
OL_GameController::~OL_GameController() {
    if (m_bCallbacks && m_pClient != nullptr) {
        m_pClient->RemoveCallbackTarget(*this);
    }
}

// Keeps only the address, so the client must outlive this controller. Set before Start, it takes
// precedence over the NetworkManager's client.
void OL_GameController::SetRoomClient(platform::room::RoomClient& client) {
    m_pClient = &client;
}

// The pointers are kept, not owned, and any of them may be null: such a phase still advances, but
// SetExec has nothing to switch.
void OL_GameController::SetSynchronisers(OL_GC_Declaration* declaration,
                                         OL_GC_SelectAdjutantCard* adjutant,
                                         OL_GC_SelectNapoleonHand* exchange, OL_GC_Trick* trick) {
    m_OL_GC_Declaration = declaration;
    m_OL_GC_SelectAdjutantCard = adjutant;
    m_OL_GC_SelectNapoleonHand = exchange;
    m_OL_GC_Trick = trick;
    for (OL_GC* sync : std::array<OL_GC*, 4>{declaration, adjutant, exchange, trick}) {
        if (sync != nullptr) {
            sync->SetController(*this);
        }
    }
}

// Only asks the room for the network object. The local OL_Player node is built in SpawnPlayer,
// when the object is announced.
bool OL_GameController::CreateMyOL_Player() {
    return m_pClient != nullptr && m_pClient->Instantiate(OL_Player::TEMPLATE);
}

void OL_GameController::Start() {
    node().DontDestroyOnLoad();
    if (m_pClient == nullptr && NetworkManager::instance() != nullptr) {
        m_pClient = &NetworkManager::instance()->Client();
    }
    // Without a client no property is created, and the getters fall back to their defaults, with
    // Phase() answering NUM.
    if (m_pClient == nullptr) {
        platform::Log::Error("OL_GameControllerのRoomClientは無効");
        return;
    }
    platform::room::RoomClient& client = *m_pClient;
    _Phase.emplace(client, Keys::KEY_OL_GameController_Phase, Byte(E_PHASE::HOST_PLAYER_ENTRY),
                   Byte(E_PHASE::NUM), true);
    m_GameSpeed.emplace(client, Keys::KEY_OL_GameController_GameSpeed, uint8_t{0}, true);
    m_RuleSetting.emplace(client, Keys::KEY_OL_GameController_RuleSetting, RuleSetting{}, true);
    m_ShuffledCards.emplace(client, Keys::KEY_OL_GameController_ShuffledCards,
                            std::optional<std::vector<int32_t>>{}, true);
    // Holds pointers into the optionals above, so it must be filled after they are emplaced, and
    // filled again if one ever is emplaced anew.
    listSyncRoomPropertyBase = {&*_Phase, &*m_GameSpeed, &*m_RuleSetting, &*m_ShuffledCards};
    // Registered after the properties exist, because OnRoomPropertiesUpdate passes changes on to
    // the list above.
    client.AddCallbackTarget(*this);
    m_bCallbacks = true;
    // Objects that were in the room before the registration are taken up here. Should one be
    // announced again by callback, SpawnPlayer ignores the repeated ID.
    for (const auto& [id, object] : client.Objects()) {
        OnObjectInstantiated(object);
    }
    if (client.IsMasterClient()) {
        SetPhase(E_PHASE::HOST_PLAYER_ENTRY);
    }
}

void OL_GameController::OnDestroy() {
    if (m_bCallbacks && m_pClient != nullptr) {
        m_pClient->RemoveCallbackTarget(*this);
        m_bCallbacks = false;
    }
    // The player nodes survive scene loads and may outlive this controller, so those bound to it
    // must drop their reference. Players bound to another controller are left alone.
    for (OL_Player* player : node().engine().FindComponents<OL_Player>(true)) {
        if (player->IsBoundTo(*this)) {
            player->ForgetController();
        }
    }
    m_OnlinePlayers.clear();
    // Cleared only if the match still points here, so a controller that has replaced this one
    // stays attached.
    if (m_gameinfo != nullptr && m_gameinfo->GetOLGC() == this) {
        // The match goes on against the computer players.
        m_gameinfo->SetOLGC(nullptr);
    }
    m_gameinfo = nullptr;
}

// --- Read by everyone ---------------------------------------------------------------------

E_PHASE OL_GameController::Phase() const {
    // Before Start has created the property this is NUM, which lies after CLIENT_PLAYER_ENTRY, so
    // AddOnlinePlayer refuses players until then.
    return _Phase ? static_cast<E_PHASE>(_Phase->Get()) : E_PHASE::NUM;
}

void OL_GameController::SetPhase(E_PHASE ePhase) {
    if (!_Phase) {
        return;
    }
    platform::Log::Info(NameOf(Phase()) + "から" + NameOf(ePhase) + "に遷移");
    _Phase->Set(Byte(ePhase));
}

SD_User::E_GAME_SPEED OL_GameController::GAME_SPEED() const {
    return static_cast<SD_User::E_GAME_SPEED>(m_GameSpeed ? m_GameSpeed->Get() : 0);
}

OL_GameController::RuleSetting OL_GameController::GetRuleSetting() const {
    return m_RuleSetting ? m_RuleSetting->Get() : RuleSetting{};
}

NapoleonRule::E_SAME_2 OL_GameController::USE_SAME_2() const {
    return static_cast<NapoleonRule::E_SAME_2>(GetRuleSetting().m_nUseSame2);
}

NapoleonRule::E_DECLARE_ALL_PASS OL_GameController::USE_DECLARE_ALL_PASS() const {
    return static_cast<NapoleonRule::E_DECLARE_ALL_PASS>(GetRuleSetting().m_nUseDeclareAllPass);
}

// Only the five ways with an adjustable strength have a value in the room's rules; any other is
// logged as an error and gives -1.
int OL_GameController::GetStrength(E_HOW_TO_WIN way) const {
    const RuleSetting rules = GetRuleSetting();
    switch (way) {
        case E_HOW_TO_WIN::ALMIGHTY:
            return rules.m_nStrengthOfAlmighty;
        case E_HOW_TO_WIN::JOKER:
            return rules.m_nStrengthOfJoker;
        case E_HOW_TO_WIN::FRONT_JACK:
            return rules.m_nStrengthOfFrontJack;
        case E_HOW_TO_WIN::BACK_JACK:
            return rules.m_nStrengthOfBackJack;
        case E_HOW_TO_WIN::SAME_2:
            return rules.m_nStrengthOfSame2;
        default:
            break;
    }
    platform::Log::Error(NameOf(way) + "は無効");
    platform::Log::Error("ここに来てはならない");
    return -1;
}

// The inverse of GetStrength, found by trying each adjustable way. If the rules give FRONT_JACK
// strength 2, rank 2 returns FRONT_JACK. If two ways shared a rank, the first in the list would
// win; a rank no way has is logged and gives NUM.
E_HOW_TO_WIN OL_GameController::WhatIsStrength(int rank) const {
    for (E_HOW_TO_WIN way : NapoleonRule::GetChangeableStrengthList()) {
        if (GetStrength(way) == rank) {
            return way;
        }
    }
    platform::Log::Error("ここに来てはならない");
    return E_HOW_TO_WIN::NUM;
}

// Empty until AdvanceWhenAll shuffles the deck on the way to GC_DecideOrder, so callers must
// handle nullopt.
std::optional<std::vector<int32_t>> OL_GameController::ShuffledCards() const {
    return m_ShuffledCards ? m_ShuffledCards->Get() : std::nullopt;
}

// Null when no online player holds the seat, as with a seat left over by GiveSeats.
OL_Player* OL_GameController::GetOnlinePlayer(E_PLAYER ePlayer) const {
    for (OL_Player* player : m_OnlinePlayers) {
        if (player->m_ePlayer() == ePlayer) {
            return player;
        }
    }
    return nullptr;
}

OL_Player* OL_GameController::GetMyOL_Player() const {
    for (OL_Player* player : m_OnlinePlayers) {
        if (player->IsMine()) {
            return player;
        }
    }
    return nullptr;
}

OL_Player* OL_GameController::GetOnlinePlayerByObject(int32_t objectId) const {
    for (OL_Player* player : m_OnlinePlayers) {
        if (player->ObjectId() == objectId) {
            return player;
        }
    }
    return nullptr;
}

// Compares for equality, so a player already past the phase counts as not there and holds the step
// back. For an empty list the answer is true.
bool OL_GameController::IsAllAt(E_ALL ePhase) const {
    return std::all_of(m_OnlinePlayers.begin(), m_OnlinePlayers.end(),
                       [ePhase](const OL_Player* player) { return player->Phase() == ePhase; });
}

Player* OL_GameController::GetPlayerInServer(E_PLAYER ePlayer) const {
    return m_gameinfo != nullptr ? m_gameinfo->GetPlayer(ePlayer) : nullptr;
}

OL_GameController::E_PLAYER OL_GameController::GetNapoleonPlayer() const {
    return m_gameinfo != nullptr ? m_gameinfo->m_eNapoleonPlayer : E_PLAYER::NUM;
}

void OL_GameController::ForgetGameInfo(const GameInfo* gameinfo) {
    // The comparison keeps an old match that is going away from detaching a newer one that has
    // already been set.
    if (m_gameinfo == gameinfo) {
        m_gameinfo = nullptr;
    }
}

// Gates MasterStep in Update. It is asked anew each frame, so a client that becomes master takes
// over the stepping without further setup here.
bool OL_GameController::IsMasterClientReady() const {
    return m_pClient != nullptr && m_pClient->IsConnectedAndReady() && m_pClient->InRoom() &&
           m_pClient->IsMasterClient();
}

// --- Master client ------------------------------------------------------------------------

void OL_GameController::DecideRequest() {
    // The room is closed before the phase changes, so the group is settled when DecidePlayers
    // hands out the seats.
    m_pClient->SetRoomOpen(false);
    SetPhase(E_PHASE::PLAYER_DECIDE);
}

// Sends the message as a room event and stores nothing itself; it enters the chat record in
// RpcReceiveChatData, on receipt of the event.
void OL_GameController::ReceiveChatData(const ChatData& cd) {
    const std::optional<platform::room::Value> content =
        platform::room::CustomTypeRegistry::ToValue(cd);
    if (!content) {
        platform::Log::Error("ChatDataは無効");
        return;
    }
    Raise(EV_RpcReceiveChatData, *content);
}

// Restarts the match when nobody declares: new seats, the declaration synchroniser off, and an
// event that makes each client call WaitForRestart on its own player. CHANGE_MAIN_SCENE then holds
// until all players report Wait, after which the scene is loaded again.
void OL_GameController::ResetInDeclaration() {
    platform::Log::Info("誰も宣言しないので、リセット");
    GiveSeats();
    SetExec(E_PHASE::GC_Declaration, false);
    Raise(EV_RpcMyOL_PlayerForceChangePhase);
    SetPhase(E_PHASE::CHANGE_MAIN_SCENE);
}

void OL_GameController::Raise(uint8_t code, const platform::room::Value& content) {
    m_pClient->RaiseEvent(code, content);
}

// Only the four phases with a synchroniser have an effect; other phases, and a synchroniser that
// was not supplied, are ignored.
void OL_GameController::SetExec(E_PHASE eOf, bool exec) {
    OL_GC* sync = nullptr;
    switch (eOf) {
        case E_PHASE::GC_Declaration:
            sync = m_OL_GC_Declaration;
            break;
        case E_PHASE::GC_SelectAdjutantCard:
            sync = m_OL_GC_SelectAdjutantCard;
            break;
        case E_PHASE::GC_SelectNapoleonHand:
            sync = m_OL_GC_SelectNapoleonHand;
            break;
        case E_PHASE::GC_Trick:
            sync = m_OL_GC_Trick;
            break;
        default:
            break;
    }
    if (sync != nullptr) {
        sync->SetExec(exec);
    }
}

// --- Online players -------------------------------------------------------------------------

bool OL_GameController::AddOnlinePlayer(OL_Player& olPlayer) {
    // Relies on the order of E_PHASE: every phase after CLIENT_PLAYER_ENTRY is too late to join,
    // and the player is told so.
    if (Phase() > E_PHASE::CLIENT_PLAYER_ENTRY) {
        olPlayer.DenyFromServer();
        return false;
    }
    // Adding a player twice must not create a second entry, since the list's size decides when a
    // match may go on. The repeated call still returns true.
    if (std::find(m_OnlinePlayers.begin(), m_OnlinePlayers.end(), &olPlayer) ==
        m_OnlinePlayers.end()) {
        m_OnlinePlayers.push_back(&olPlayer);
    }
    return true;
}

void OL_GameController::RemoveOnlinePlayer(OL_Player& olPlayer) {
    const auto found = std::find(m_OnlinePlayers.begin(), m_OnlinePlayers.end(), &olPlayer);
    if (found != m_OnlinePlayers.end()) {
        m_OnlinePlayers.erase(found);
        platform::Log::Info("プレイヤーを消す");
    }
}

// Removes players whose node has been destroyed, so they neither count as participants nor receive
// a seat in GiveSeats.
void OL_GameController::DropDestroyedPlayers() {
    std::erase_if(m_OnlinePlayers,
                  [](const OL_Player* player) { return player->node().IsDestroyed(); });
}

// Pairs the players with the start of a random seat order. With three online players and an order
// of 4, 0, 2, 1, 3, they receive seats 4, 0 and 2, while 1 and 3 remain without an online player.
// The loop stops at the shorter of the two lists.
void OL_GameController::GiveSeats() {
    const std::vector<E_PLAYER> order = GC_DecideOrder::GetRandomOrder();
    for (std::size_t i = 0; i < m_OnlinePlayers.size() && i < order.size(); ++i) {
        m_OnlinePlayers[i]->SetEPlayer(order[i]);
    }
}

void OL_GameController::DecidePlayers() {
    const std::string count = std::to_string(m_OnlinePlayers.size());
    platform::Log::Info(count + "人で通信対戦を開始");
    // Seats are given before the phase is written, so they are assigned before the match leaves
    // the entry phases.
    GiveSeats();
    platform::Log::Info("参加人数は" + count);
    SetPhase(E_PHASE::CHANGE_MAIN_SCENE);
}

// --- Per frame --------------------------------------------------------------------------------

void OL_GameController::Update() {
    // Master work runs first, so MemberStep sees the phase as the master client has just left it.
    // MemberStep runs on every client.
    if (IsMasterClientReady()) {
        MasterStep();
    }
    MemberStep();
}

void OL_GameController::MemberStep() {
    // The same clean-up as in MasterStep's entry case, needed here for clients that are not the
    // master.
    if (Phase() == E_PHASE::CLIENT_PLAYER_ENTRY && m_OnlinePlayers.size() > 1) {
        DropDestroyedPlayers();
    }
}

// Copies the local user's speed and rules into the room, so all clients read the same values from
// the properties rather than from their own records. If there is no user record, the properties
// keep the defaults from Start.
void OL_GameController::PublishSettings() {
    const SD_User* user = phase_records::User();
    if (user == nullptr) {
        return;
    }
    m_GameSpeed->Set(static_cast<uint8_t>(user->GAME_SPEED()));
    RuleSetting rules;
    rules.m_bYoromeki = user->USE_YOROMEKI();
    rules.m_bRequireJoker = user->USE_REQUIRE_JOKER();
    rules.m_bUseJoker = user->USE_JOKER();
    rules.m_nLeastDeclareCardNumber = user->USE_LEAST_DECLARE_CARD_NUMBER();
    rules.m_nUseSame2 = static_cast<int32_t>(user->USE_SAME_2());
    rules.m_nUseDeclareAllPass = static_cast<int32_t>(user->USE_DECLARE_ALL_PASS());
    rules.m_nStrengthOfAlmighty = user->GetStrength(E_HOW_TO_WIN::ALMIGHTY);
    rules.m_nStrengthOfJoker = user->GetStrength(E_HOW_TO_WIN::JOKER);
    rules.m_nStrengthOfFrontJack = user->GetStrength(E_HOW_TO_WIN::FRONT_JACK);
    rules.m_nStrengthOfBackJack = user->GetStrength(E_HOW_TO_WIN::BACK_JACK);
    rules.m_nStrengthOfSame2 = user->GetStrength(E_HOW_TO_WIN::SAME_2);
    // The rules are collected in a local value and written in one go, so no reader meets a
    // half-filled set.
    m_RuleSetting->Set(rules);
}

void OL_GameController::MasterStep() {
    // The phase is read once, so a change made during this pass takes effect on the next one and
    // at most one case runs per frame.
    const E_PHASE ePhase = Phase();
    // A match with one online player left is ended. The range leaves out the entry phases, where
    // the host waits alone as a matter of course, and GC_Trick_END, where the tricks are over. The
    // flag makes this a single notification; later passes go on to the switch.
    if (ePhase >= E_PHASE::CHANGE_MAIN_SCENE && ePhase <= E_PHASE::GC_Trick &&
        m_OnlinePlayers.size() == 1 && !m_bEndOnlyOne) {
        m_bEndOnlyOne = true;
        if (m_OnEndOnlyOne) {
            m_OnEndOnlyOne();
        } else if (NetworkManager* manager = NetworkManager::instance()) {
            manager->EndOnlyOne();
        }
        return;
    }
    switch (ePhase) {
        case E_PHASE::HOST_PLAYER_ENTRY:
            // The first player to appear ends this phase. The settings are published before the
            // phase changes, so they are in place when entry opens for the others.
            if (!m_OnlinePlayers.empty()) {
                PublishSettings();
                SetPhase(E_PHASE::CLIENT_PLAYER_ENTRY);
            }
            return;
        case E_PHASE::CLIENT_PLAYER_ENTRY:
            if (m_OnlinePlayers.size() > 1) {
                DropDestroyedPlayers();
            }
            return;
        case E_PHASE::PLAYER_DECIDE:
            DecidePlayers();
            return;
        case E_PHASE::CHANGE_MAIN_SCENE:
            // All players must be back at Wait before the scene change is announced; this also
            // holds the restart from ResetInDeclaration until everyone is ready.
            if (IsAllAt(E_ALL::Wait)) {
                Raise(EV_RpcChangeMainScene);
                SetPhase(E_PHASE::WAIT_CHANGE_MAIN_SCENE);
            }
            return;
        case E_PHASE::WAIT_CHANGE_MAIN_SCENE:
            // There is no wait here: the table's first row does the waiting, holding GC_Initialize
            // until all players report GC_Initialize_END.
            SetPhase(E_PHASE::GC_Initialize);
            return;
        case E_PHASE::GC_Trick_END:
            // The trick synchroniser is stopped before END is written, because nothing steps the
            // match after that.
            SetExec(E_PHASE::GC_Trick, false);
            SetPhase(E_PHASE::END);
            return;
        default:
            StepTable(ePhase);
            return;
    }
}

// A phase without a row, such as END, changes nothing, so the match simply rests there.
void OL_GameController::StepTable(E_PHASE ePhase) {
    for (const TableStep& step : kTableSteps) {
        if (step.at == ePhase) {
            AdvanceWhenAll(step.all, step.next);
            return;
        }
    }
}

// Does nothing until all players have arrived, then works in a fixed order: finish the old step,
// arm the new one, write the phase. Going to GC_SelectAdjutantCard, for example, it stops the
// declaration, starts the adjutant synchroniser and only then writes the phase.
void OL_GameController::AdvanceWhenAll(E_ALL eAll, E_PHASE eNext) {
    if (!IsAllAt(eAll)) {
        return;
    }
    switch (eNext) {
        case E_PHASE::GC_Initialize_END:
            Raise(EV_RpcRegisterOnlinePlayerName);
            break;
        case E_PHASE::GC_DecideOrder:
            // The deck is written before the phase, so it is set ahead of the step that follows.
            // Whether it holds a joker comes from the room's rules, not from the local user's
            // record.
            m_ShuffledCards->Set(Trump::GetShuffledCards(GetRuleSetting().m_bUseJoker));
            break;
        case E_PHASE::GC_SelectAdjutantCard:
            SetExec(E_PHASE::GC_Declaration, false);
            break;
        case E_PHASE::GC_SelectNapoleonHand:
            SetExec(E_PHASE::GC_SelectAdjutantCard, false);
            break;
        case E_PHASE::GC_Trick:
            SetExec(E_PHASE::GC_SelectNapoleonHand, false);
            break;
        default:
            break;
    }
    // The new step's synchroniser is armed before the step is written: a master client that
    // goes between the writes leaves its successor the old step to redo, never a new step
    // whose synchroniser does not run.
    switch (eNext) {
        case E_PHASE::GC_Declaration:
        case E_PHASE::GC_SelectAdjutantCard:
        case E_PHASE::GC_SelectNapoleonHand:
            SetExec(eNext, true);
            break;
        case E_PHASE::GC_Trick:
            if (m_OL_GC_Trick != nullptr) {
                // The first leader must be stored before the synchroniser runs, as its
                // TRK_StartTrick step copies that value to the operator.
                m_OL_GC_Trick->SetGameStartOperator();
            }
            SetExec(eNext, true);
            break;
        default:
            break;
    }
    SetPhase(eNext);
}

// --- Room notifications -----------------------------------------------------------------------

void OL_GameController::OnRoomPropertiesUpdate(const platform::room::Hashtable& changed) {
    // Passes the changed entries to the properties listed in Start.
    platform::room::SyncRoomPropertyBase::SyncChanged(listSyncRoomPropertyBase, changed);
}

// Runs on the receiving clients and dispatches by code; unknown codes are ignored.
void OL_GameController::OnEvent(uint8_t code, const platform::room::Value& content, int32_t) {
    switch (code) {
        case EV_RpcChangeMainScene:
            // A callback, if one is set, replaces the scene load instead of adding to it.
            if (m_OnChangeMainScene) {
                m_OnChangeMainScene();
            } else {
                Utility::LoadSceneOnline("Main");
            }
            return;
        case EV_RpcRegisterOnlinePlayerName:
            RegisterOnlinePlayerName();
            return;
        case EV_RpcReceiveChatData:
            RpcReceiveChatData(content);
            return;
        case EV_RpcMyOL_PlayerForceChangePhase:
            // The event reaches the client as a whole, so each one resets just the player it owns;
            // a client without one does nothing.
            if (OL_Player* mine = GetMyOL_Player()) {
                mine->WaitForRestart();
            }
            return;
        default:
            return;
    }
}

void OL_GameController::RegisterOnlinePlayerName() {
    platform::Log::Info("RegisterOnlinePlayerName");
    std::vector<VariableManager::PlayerName>& names =
        VariableManager::instance().m_listOnlinePlayerName;
    // Cleared first, so a repeated event, for instance from a new master client redoing the step,
    // rebuilds the list instead of doubling the names.
    names.clear();
    for (const OL_Player* player : m_OnlinePlayers) {
        names.push_back({player->m_ePlayer(), player->GetPlayerName(), player->IsMine()});
    }
}

void OL_GameController::RpcReceiveChatData(const platform::room::Value& content) {
    const std::optional<ChatData> cd =
        platform::room::CustomTypeRegistry::FromValue<ChatData>(content);
    // Content that cannot be converted, or a seat outside the range from 0 up to but not including
    // NUM, is dropped before the seat is used for the record.
    if (!cd || static_cast<int32_t>(cd->m_ePlayer) < 0 || cd->m_ePlayer >= E_PLAYER::NUM) {
        platform::Log::Error("ChatDataは無効");
        return;
    }
    platform::Log::Info("チャットデータの受信 from:" + NameOf(cd->m_ePlayer) +
                        " message:" + cd->m_strMessage);
    VariableManager::instance().AddChatData(cd->m_ePlayer, cd->m_strMessage);
    if (NetworkManager* manager = NetworkManager::instance()) {
        manager->UpdateChatWindow();
    }
}

void OL_GameController::OnObjectInstantiated(const platform::room::NetworkObject& object) {
    // Objects made from other templates share this notification and are not players.
    if (object.m_strTemplate == OL_Player::TEMPLATE) {
        SpawnPlayer(object);
    }
}

void OL_GameController::SpawnPlayer(const platform::room::NetworkObject& object) {
    // An object can arrive both from the loop in Start and from the callback; remembering its ID
    // keeps it from getting two nodes. IDs stay in the list after the object is destroyed.
    const auto spawned = std::find(m_Spawned.begin(), m_Spawned.end(), object.m_nObjectId);
    if (spawned != m_Spawned.end()) {
        return;
    }
    m_Spawned.push_back(object.m_nObjectId);
    platform::Engine& engine = node().engine();
    platform::Node& made = engine.Instantiate(OL_Player::Build, engine.sceneRoot(),
                                              "OL_Player" + std::to_string(object.m_nObjectId));
    // The node has to survive the load of the main scene, since the player's reported phase is
    // needed throughout the match.
    made.DontDestroyOnLoad();
    if (OL_Player* player = made.GetComponent<OL_Player>()) {
        player->Bind(*this, object.m_nObjectId, object.m_nOwnerActor, object.m_bIsMine);
    }
}

// Searches the engine rather than m_OnlinePlayers, so that a player refused by AddOnlinePlayer,
// and thus missing from that list, is found as well. The binding check spares players of another
// controller.
void OL_GameController::OnObjectDestroyed(const platform::room::NetworkObject& object) {
    for (OL_Player* player : node().engine().FindComponents<OL_Player>(true)) {
        if (player->IsBoundTo(*this) && player->ObjectId() == object.m_nObjectId) {
            player->node().Destroy();
        }
    }
}

void OL_GameController::OnRemoteCall(const platform::room::RemoteCall& call) {
    // Looks only among the registered players, so a call for one who was refused or already
    // removed is logged and dropped.
    OL_Player* player = GetOnlinePlayerByObject(call.m_nObjectId);
    if (player == nullptr) {
        platform::Log::Error(call.m_strMethod + "の送り先は無効");
        return;
    }
    player->ReceiveRemoteCall(call);
}

std::string NameOf(OL_GameController::E_PHASE value) {
    // Indexed by the enum's value, so the names must follow the order of E_PHASE; a value past the
    // end is printed as a number.
    static const std::array<const char*, 21> kNames = {"HOST_PLAYER_ENTRY",
                                                       "CLIENT_PLAYER_ENTRY",
                                                       "PLAYER_DECIDE",
                                                       "CHANGE_MAIN_SCENE",
                                                       "WAIT_CHANGE_MAIN_SCENE",
                                                       "GC_Initialize",
                                                       "GC_Initialize_END",
                                                       "GC_DecideOrder",
                                                       "GC_DecideOrder_END",
                                                       "GC_Dealing",
                                                       "GC_Dealing_END",
                                                       "GC_Declaration",
                                                       "GC_Declaration_END",
                                                       "GC_SelectAdjutantCard",
                                                       "GC_SelectAdjutantCard_END",
                                                       "GC_SelectNapoleonHand",
                                                       "GC_SelectNapoleonHand_END",
                                                       "GC_Trick",
                                                       "GC_Trick_END",
                                                       "END",
                                                       "NUM"};
    const auto index = static_cast<std::size_t>(value);
    return index < kNames.size() ? kNames[index] : std::to_string(static_cast<int32_t>(value));
}
