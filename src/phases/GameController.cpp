/*
 * Carries a match from one phase to the next and holds the helpers the phases share. Start
 * launches a phase's task; GoNext switches that phase off, builds its successor from a template
 * and hands it the same widgets and match record, so what must outlive a phase belongs in those
 * two objects. Whether the match is online is read afresh from the record on each call, which lets
 * waits end and commands fall away once its controller is gone. SetParam has to come before the
 * tutorial message helpers, which use the widgets directly.
 */
#include "phases/GameController.h"

#include "framework/text/ConstString.h"
#include "framework/text/Defines.h"
#include "framework/ui/Utility.h"
#include "framework/utility/StringUtility.h"
#include "match/GameInfo.h"
#include "match/VariableManager.h"
#include "phases/OL_GameController.h"
#include "phases/OL_Player.h"
#include "phases/OnlineSync.h"
#include "phases/Records.h"
#include "platform/core/Log.h"
#include "platform/core/Utf16.h"
#include "platform/engine/Engine.h"
#include "platform/room/RoomClient.h"
#include "table/UI_TutorialMessage.h"
#include "table/UIs.h"

namespace {

constexpr const char* kIdeographicSpace = "\u3000";

// Adds the seat's value to the first name entry, so the name entries must stay consecutive and in
// seat order from COM_NAME_DEALER on: a seat of value 2 reads the second entry after it.
std::string ComputerName(Player::E_PLAYER ePlayer) {
    const auto entry = static_cast<ConstString::E_STRING>(
        static_cast<int32_t>(ConstString::E_STRING::COM_NAME_DEALER) +
        static_cast<int32_t>(ePlayer));
    return ConstString::Get(entry);
}

ConstString::E_STRING RoleEntry(NapoleonRule::E_ROLE eRole) {
    switch (eRole) {
        case NapoleonRule::E_ROLE::NAPOLEON:
            return ConstString::E_STRING::ROLE_NAPOLEON;
        case NapoleonRule::E_ROLE::ADJUTANT:
            return ConstString::E_STRING::ROLE_ADJUTANT;
        case NapoleonRule::E_ROLE::NAPOLEON_AND_ADJUTANT:
            return ConstString::E_STRING::ROLE_NAPOLEON_AND_ADJUTANT;
        case NapoleonRule::E_ROLE::ALLIED_FORCES:
            return ConstString::E_STRING::ROLE_ALLIED_FORCES;
        // NUM is no real role; it ends as INVALID, which GetRole turns into an error log and an
        // empty mark.
        case NapoleonRule::E_ROLE::NUM:
            break;
    }
    return ConstString::E_STRING::INVALID;
}

}  // namespace

// One set of hooks serves the whole process, built on first use. A hook that was set stays in
// force until it is replaced or cleared.
GameController::Hooks& GameController::GetHooks() {
    static Hooks hooks;
    return hooks;
}

void GameController::LeaveTable(const std::string& scene) {
    const Hooks& hooks = GetHooks();
    if (hooks.leaveTable) {
        hooks.leaveTable(scene);
        return;
    }
    Utility::LoadScene(scene);
}

void GameController::SetParam(UIs* uis, GameInfo* gameinfo) {
    m_UIs = uis;
    m_GameInfo = gameinfo;
}

void GameController::Start() {
    StartTask(PhaseTask());
}

void GameController::GoNext() {
    platform::Engine& engine = node().engine();
    platform::Node* parent = node().parent();
    // The successor becomes a sibling of this phase, or a child of the scene root when this node
    // has no parent.
    platform::Node& under = parent != nullptr ? *parent : engine.sceneRoot();
    // Switched off before the successor is made, so that the two phases are not active together.
    // If the template yields no phase, the error is logged and this one stays off.
    node().SetActive(false);
    platform::Node* next = engine.Instantiate(m_Next, under);
    GameController* phase = next != nullptr ? next->GetComponent<GameController>() : nullptr;
    if (phase == nullptr) {
        platform::Log::Error(m_Next + "は無効");
        return;
    }
    phase->SetParam(m_UIs, m_GameInfo);
    if (m_GameInfo != nullptr) {
        m_GameInfo->SetGC(phase);
    }
    gcPrint(node().name() + " -> " + next->name());
}

// The length comes from Utf16::Length because size() would count bytes. With a maximum of six, a
// name of length four gets two wide spaces, an empty one gets six, and a longer one is returned
// uncut.
std::string GameController::PadName(const std::string& strName) {
    std::string padded = strName;
    for (std::size_t n = platform::Utf16::Length(strName);
         n < static_cast<std::size_t>(Defines::Game::MAX_NAME_LENGTH); ++n) {
        padded += kIdeographicSpace;
    }
    return padded;
}

std::string GameController::GetPlayerName(Player::E_PLAYER ePlayer) const {
    // The user's own seat comes first, so it shows the saved name online and offline alike.
    if (m_GameInfo != nullptr && ePlayer == m_GameInfo->m_eMyPlayer) {
        const SD_User* user = phase_records::User();
        return PadName(user != nullptr ? user->PLAYER_NAME() : std::string());
    }
    const VariableManager& vm = VariableManager::instance();
    // After a disconnect the match is no longer online, yet the names received earlier stay in
    // use, so the seats do not change names in mid-match. A seat missing from the list falls back
    // to its computer name.
    if (!IsOnline() && !vm.IsDisconnect()) {
        return ComputerName(ePlayer);
    }
    for (const VariableManager::PlayerName& entry : vm.m_listOnlinePlayerName) {
        if (entry.m_ePlayer == ePlayer) {
            // Another device chose this name: its tags must not restyle the table's labels.
            return PadName(StringUtility::EscapeTags(entry.m_strName));
        }
    }
    return ComputerName(ePlayer);
}

std::string GameController::GetAdditionalRules(bool inMenu) {
    std::string text = NapoleonRule::GetUIStringYoromeki(NapoleonRule::YOROMEKI());
    text += "\n" + NapoleonRule::GetUIStringUseJoker(NapoleonRule::USE_JOKER());
    if (NapoleonRule::USE_JOKER()) {
        text += "\n" + NapoleonRule::GetUIStringRequireJoker(NapoleonRule::REQUIRE_JOKER());
    }
    text += "\n" + NapoleonRule::GetUIStringUseSame2(NapoleonRule::USE_SAME_2());
    if (!inMenu) {
        return text;
    }
    text += "\n\n「カードの強さ」";
    int number = 1;
    for (int rank = 0; rank < NapoleonRule::HOW_TO_WIN_NUM; ++rank) {
        const NapoleonRule::E_HOW_TO_WIN way = NapoleonRule::WhatIsStrength(rank);
        // The number grows only for ways the current rules allow, so the list has no gaps: if
        // ranks 0 and 2 count but 1 does not, they appear as 1 and 2, and the closing line gets 3.
        if (NapoleonRule::IsAvailableWin(way)) {
            text += "\n\t" + std::to_string(number) + "." + NapoleonRule::GetHowtoWin2(way);
            ++number;
        }
    }
    text += "\n\t" + std::to_string(number) + ".その他";
    return text;
}

std::string GameController::GetRole(Player::E_PLAYER ePlayer) const {
    if (m_GameInfo == nullptr) {
        return "";
    }
    const Player* seat = m_GameInfo->GetPlayer(ePlayer);
    const Player* mine = m_GameInfo->GetMyPlayer();
    if (seat == nullptr || mine == nullptr) {
        platform::Log::Error(NameOf(ePlayer) + "は無効");
        return "";
    }
    const ConstString::E_STRING entry = RoleEntry(seat->m_eRole);
    if (entry == ConstString::E_STRING::INVALID) {
        platform::Log::Error(NameOf(seat->m_eRole) + "は無効");
        return "";
    }
    // Sides are compared, not roles, so the same seat can be red on one device and blue on
    // another.
    const bool otherSide = seat->IsInNapoleonForce() != mine->IsInNapoleonForce();
    return StringUtility::Convert(ConstString::Get(entry), {otherSide ? "red" : "blue"});
}

platform::Task GameController::SyncPlayersAndWaitOLGC(OL_SyncPhase eOwn, OL_SyncPhase eAwaited) {
    // Offline there is nobody to wait for. Online the step check is asked once per frame.
    while (IsOnline() && !SyncStepOnline(eOwn, eAwaited)) {
        // Both conditions are tested again after each frame, so a match that goes offline during
        // the wait ends it too.
        co_await platform::NextFrame{};
    }
}

bool GameController::SyncStepOnline(OL_SyncPhase eOwn, OL_SyncPhase eSync) {
    OL_GameController* olgc = OLGC();
    OL_Player* mine = MyOL_Player();
    if (olgc == nullptr || mine == nullptr) {
        return false;
    }
    // Once the room is left (the last other human gone, the connection lost) nothing can be
    // reported; the table waits for the end of the connection to take it offline.
    const platform::room::RoomClient* client = olgc->Client();
    if (client == nullptr || !client->InRoom()) {
        return false;
    }
    // The report goes out before the check. Devices waiting for one another would stall if each
    // held back its own progress until the others had arrived.
    OnlineSync::Report(*mine, eOwn);
    return OnlineSync::IsReached(*olgc, eOwn, eSync);
}

OL_GameController* GameController::OLGC() const {
    return m_GameInfo != nullptr ? m_GameInfo->GetOLGC() : nullptr;
}

OL_Player* GameController::MyOL_Player() const {
    const OL_GameController* olgc = OLGC();
    return olgc != nullptr ? olgc->GetMyOL_Player() : nullptr;
}

void GameController::CommandOnline(const std::string& methodName,
                                   const std::vector<platform::room::Value>& parameters) const {
    // Without an own online player the command is dropped, so callers need not ask first whether
    // the match is online.
    if (OL_Player* mine = MyOL_Player()) {
        mine->Command(methodName, parameters);
    }
}

void GameController::SaveOnlinePhase(Defines::Online::E_ONLINE_PHASE ePhase) {
    SaveDataManager* manager = SaveDataManager::instance();
    SD_Online* online = manager != nullptr ? manager->ONLINE() : nullptr;
    if (online == nullptr) {
        return;
    }
    online->SetONLINE_PHASE(ePhase);
    online->Save(false);
}

float GameController::OnlineThinkingTime(float fTime, bool bMine) {
    const float fOwn = fTime / GetGameSpeedMultiplier();
    // The extra time is added after the division, so game speed does not shorten it: 13 seconds at
    // factor 1.3 give 10 for the own seat and 10 plus EXTRA_TIME for another.
    return bMine ? fOwn : fOwn + Defines::Online::EXTRA_TIME;
}

bool GameController::SyncStep(OL_SyncPhase eOwn, OL_SyncPhase eSync) {
    // Offline every step counts as reached and the online check is not called. This is the
    // single-question form for steps that poll instead of awaiting.
    return !IsOnline() || SyncStepOnline(eOwn, eSync);
}

float GameController::GetGameSpeedMultiplier() {
    return VariableManager::instance().gameSpeed != VariableManager::E_GAME_SPEED::Normal ? 1.3f
                                                                                          : 1.0f;
}

void GameController::gcPrint(const std::string& text) {
    platform::Log::Info(text);
}

bool GameController::IsOnline() const {
    return m_GameInfo != nullptr && m_GameInfo->GetOLGC() != nullptr;
}

bool GameController::IsTutorial() {
    return VariableManager::instance().IsTutorialMode();
}

void GameController::ShowTutorialMessage(TutorialGuide::E_EXPLAIN eID) {
    UI_TutorialMessage& message = *m_UIs->m_UI_TutorialMessage;
    TutorialGuide* guide = TutorialGuide::Current();
    if (guide == nullptr) {
        platform::Log::Error("TutorialGuideは無効");
        return;
    }
    message.AddText(guide->Explanation(eID));
    message.Show();
    // Counted only once the text is queued and shown; without a guide the method has already
    // returned and the count stays put.
    guide->CountUp();
}

void GameController::ListenTutorialMessageEnd(std::function<void()> listener) {
    UI_TutorialMessage& message = *m_UIs->m_UI_TutorialMessage;
    // The message box is shared, so an earlier listener would otherwise fire along with the new
    // one.
    message.m_OnEndShow.RemoveAllListeners();
    message.m_OnEndShow.AddListener(std::move(listener));
}

int GameController::ExplainCount() {
    const TutorialGuide* manager = TutorialGuide::Current();
    return manager != nullptr ? manager->EXPLAIN_COUNT() : 0;
}
