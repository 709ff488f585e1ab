/*
 * Runs the online lobby as a set of pages with one current page. Clicks and network callbacks
 * choose a page through SetPage, and the next Update draws it through ShowPage. Joining or
 * creating a room moves to WAIT until a callback that Start put on matchMake answers: a failure
 * opens a dialog and goes back to an input page, a successful join loads the online scene. The
 * online record keeps the typed room names and the phase reached. m_bLoadScene is cleared on
 * leaving or on a timeout, so neither is repeated.
 */
#include "screens/MatchingControl.h"

#include "framework/ui/Utility.h"
#include "framework/utility/StringUtility.h"
#include "online/MatchMake.h"
#include "online/NetworkManager.h"
#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "save/SaveDataManager.h"
#include "screens/UI_MatchingSelect.h"
#include "services/AnalyticsUtility.h"
#include "table/UI_OK_Button.h"

using E_ONLINE_PHASE = Defines::Online::E_ONLINE_PHASE;
using E_PAGE = MatchingControl::E_PAGE;
using Event = AnalyticsUtility::Event;

std::string NameOf(MatchingControl::E_PAGE value) {
    switch (value) {
        case E_PAGE::TOP:
            return "TOP";
        case E_PAGE::FIND:
            return "FIND";
        case E_PAGE::JOIN:
            return "JOIN";
        case E_PAGE::CREATE:
            return "CREATE";
        case E_PAGE::HELP:
            return "HELP";
        case E_PAGE::WAIT:
            return "WAIT";
        case E_PAGE::NUM:
            return "NUM";
    }
    return std::to_string(static_cast<int32_t>(value));
}

namespace {

constexpr platform::Color BLUE{0, 0, 1, 1};
constexpr platform::Color RED{1, 0, 0, 1};
constexpr int32_t HEADING_SIZE = 30;

// The record may be missing, which is logged here, so callers have to test the result for null.
SD_Online* Online() {
    SaveDataManager* saves = SaveDataManager::instance();
    SD_Online* record = saves != nullptr ? saves->ONLINE() : nullptr;
    if (record == nullptr) {
        platform::Log::Error("SD_Onlineは無効");
    }
    return record;
}

// Saved right after the change, so the stored phase follows each step instead of waiting for the
// screen to close.
void StorePhase(E_ONLINE_PHASE phase) {
    if (SD_Online* record = Online()) {
        record->SetONLINE_PHASE(phase);
        record->Save(false);
    }
}

std::string Heading(const std::string& text) {
    return StringUtility::ModifyColor(StringUtility::ModifySize(text, HEADING_SIZE), BLUE);
}

}  // namespace

std::string MatchingControl::MakeHelpText() {
    std::string text =
        "ここでは簡単な説明のみします。\nこの説明を読んでわからない場合は下にある詳細ボタンを押して"
        "Web上の説明を読んでみてください。\n\n";
    text += Heading("【概要】") + "\n";
    text +=
        "通信対戦とは、インターネットを介して他のプレイヤーと対戦することができるものです。2～5人"
        "のプレイヤーが参加することでゲームをすることができます。通信対戦では進行不能にならないよう"
        "操作に時間制限があります。\n";
    text +=
        "通信対戦を行うにはルームが必要です。ルームとはプレイヤーがゲームに参加するための待ち合わせ"
        "場所のことです。ルームを作るか、ルームに参加するのが基本になります。\n";
    text +=
        "ルームを作る場合は他のプレイヤーが参加してくるのを待ちます。既にルームが存在している場合は"
        "、ルームに参加することができます。ルームに2人以上のプレイヤーが集まったらゲームを開始する"
        "ことができるようになります。\n";
    text += StringUtility::ModifyColor(
                "アプリが中断してしまうと通信が切れるので、アプリが中断しないよう定期的に画面を"
                "タップしてください。",
                RED) +
            "\n\n";
    text += Heading("【ルーム検索】") + "\n" +
            "ルームの名前を指定して検索することができます。特定の人と遊ぶためにあらかじめルーム名を"
            "決めておいて一緒に遊ぶといった使い方が可能です。\n\n";
    text += Heading("【ルーム参加】") + "\n" +
            "ルームの一覧が定期的に更新されて表示されます。ルーム名とルームに入っている人数がリスト"
            "に表示されます。\n\n";
    text += Heading("【ルーム作成】") + "\n" +
            "ルーム名を指定してルームを作ることができます。ルーム名はなくても問題ありませんが、他の"
            "人と違う名前をつけることで区別しやすくなるためつけることをお勧めします。\n\n";
    text += "\n\n\n\n\n\n";
    return text;
}

// No value means the open room list and gives the plain message. A search puts the name in front
// of it, even when that name is empty.
std::string MatchingControl::MakeJoinMessage(const std::optional<std::string>& searched) {
    if (!searched) {
        return JOIN_MESSAGE;
    }
    // The name is typed by the player, so its tags are escaped before the colour is added. In the
    // other order the colour's own tags would be escaped too.
    return "「" + StringUtility::ModifyColor(StringUtility::EscapeTags(*searched), BLUE) +
           "」で検索します。\n" + JOIN_MESSAGE;
}

void MatchingControl::Start() {
    if (m_UI_MatchingSelect != nullptr) {
        m_UI_MatchingSelect->SetHelp(MakeHelpText());
    }
    if (matchMake != nullptr) {
        // The callbacks capture this, so the control has to be alive whenever matchMake calls
        // them.
        matchMake->OnCreateRoom = [this](bool ok) { OnCreateRoom(ok); };
        matchMake->OnUpdateRoomList = [this] { UdpateMatchList(); };
        matchMake->OnJoinRoom = [this](bool ok) { OnJoinRoom(ok); };
    }
    // The input fields start with the names stored by the last search and the last room creation.
    if (const SD_Online* record = Online(); record != nullptr && m_UI_MatchingSelect != nullptr) {
        m_UI_MatchingSelect->SetFindRoomName(record->FIND_ROOM_NAME());
        m_UI_MatchingSelect->SetCreateRoomName(record->CREATE_ROOM_NAME());
    }
    if (m_UI_OK_Button != nullptr) {
        UI_OK_Button* box = m_UI_OK_Button;
        // Earlier listeners are removed first, so the one added here, which hides the box, is the
        // only one left.
        box->GetClickYesEvent().RemoveAllListeners();
        box->GetClickYesEvent().AddListener([box] { box->node().SetActive(false); });
        box->SetButton(true, false);
    }
    SetPage(E_PAGE::TOP);
}

// Draws nothing itself; the next Update does. Until then m_bPageShown is false, so IdleThisFrame
// does not report a page that is not on the screen yet.
void MatchingControl::SetPage(E_PAGE page) {
    phase.SetCURRENT(page);
    m_bPageShown = false;
}

// True once Update has handled the current page, but not while a network answer is awaited.
bool MatchingControl::IdleThisFrame() const {
    return m_bPageShown && phase.CURRENT() != E_PAGE::WAIT;
}

void MatchingControl::Update() {
    const E_PAGE page = phase.CURRENT();
    const bool bFirst = phase.FIRST();
    m_bPageShown = true;
    if (page == E_PAGE::WAIT) {
        // The first frame on WAIT only resets the timer, and its own duration is not added.
        // Counting starts with the following frame.
        if (bFirst) {
            if (m_UI_MatchingSelect != nullptr) {
                m_UI_MatchingSelect->InvaidAll(true);
            }
            m_fWaitingTime = 0.0f;
        } else {
            UpdateWait();
        }
        return;
    }
    if (bFirst) {
        ShowPage(page);
    }
}

void MatchingControl::ShowPage(E_PAGE page) {
    UI_MatchingSelect* ui = m_UI_MatchingSelect;
    // Returns before anything is hidden, so the previous page stays on the screen.
    if (page == E_PAGE::NUM) {
        platform::Log::Error(NameOf(page) + "は不正");
        return;
    }
    if (ui == nullptr) {
        return;
    }
    // Everything is hidden first and then only the parts of this page are shown, so nothing of the
    // previous page remains.
    ui->InvaidAll(false);
    ui->ValidTitle(true, page == E_PAGE::HELP ? TITLE_HELP : TITLE);
    ui->ValidReturnButton(true);
    switch (page) {
        case E_PAGE::TOP:
            ui->ValidTopMenuButtons(true);
            break;
        case E_PAGE::FIND:
            ui->ValidFind(true);
            break;
        case E_PAGE::JOIN:
            ui->SetJoinPanel(MakeJoinMessage(targetRoomName));
            ui->ValidJoin(true);
            // Starts with no room buttons; UdpateMatchList then fills them in. It works only while
            // JOIN is the current page, which SetPage has already arranged.
            ui->ValidJoinButton(0);
            UdpateMatchList();
            break;
        case E_PAGE::CREATE:
            ui->ValidCreate(true);
            break;
        case E_PAGE::HELP:
            ui->ValidHelp(true);
            break;
        // Update handles WAIT itself and NUM has returned above, so only a number outside the enum
        // gets here.
        default:
            platform::Log::Error(NameOf(page) + "は不正");
            break;
    }
}

void MatchingControl::UpdateWait() {
    m_fWaitingTime += platform::Time::deltaTime();
    // A wait of exactly MAX_WAITING_TIME still goes on. When m_bLoadScene is false the screen is
    // already being left, and the timeout does nothing.
    if (m_fWaitingTime <= MAX_WAITING_TIME || !m_bLoadScene) {
        return;
    }
    platform::Log::Info("time over");
    const SD_Online* record = Online();
    if (NetworkManager* manager = NetworkManager::instance()) {
        // Passes on the phase held by the record, such as MATCH_JOINING after ClickJoin; without a
        // record NUM is used.
        manager->Disconnect(VariableManager::E_DISCONNECT_STATUS::NUM,
                            record != nullptr ? record->ONLINE_PHASE() : E_ONLINE_PHASE::NUM);
    }
    // The page stays on WAIT, so without this the disconnect would be repeated on each following
    // frame.
    m_bLoadScene = false;
}

void MatchingControl::UdpateMatchList() {
    // A list update can arrive while another page is open. It is dropped there, because ShowPage
    // asks for the list again on entering JOIN.
    if (phase.CURRENT() != E_PAGE::JOIN) {
        return;
    }
    platform::Log::Info("リスト更新");
    roomList.clear();
    if (matchMake != nullptr) {
        // A search gives one room or none; without a search name the list is asked for with the
        // limit MAX_LIST_MATCH_NUMBER.
        if (targetRoomName) {
            if (auto room = matchMake->TryGetRoomInfo(*targetRoomName)) {
                roomList.push_back(*room);
            }
        } else {
            roomList = matchMake->GetRoomInfoList(MAX_LIST_MATCH_NUMBER);
        }
    }
    if (m_UI_MatchingSelect == nullptr) {
        return;
    }
    const auto count = static_cast<int32_t>(roomList.size());
    m_UI_MatchingSelect->ValidJoinButton(count);
    m_UI_MatchingSelect->ValidJoinNone(count == 0);
    // Button i stands for roomList[i], and ClickJoin looks its number up in the same list, so list
    // and buttons have to change together.
    for (int32_t i = 0; i < count; ++i) {
        m_UI_MatchingSelect->SetJoinButton(i, roomList[i].m_strName, roomList[i].m_nPlayerCount);
    }
}

void MatchingControl::ClickSelectFind() {
    // The menu choices are accepted only on TOP, so a click that arrives after the page has
    // changed does nothing.
    if (phase.CURRENT() == E_PAGE::TOP) {
        SetPage(E_PAGE::FIND);
    }
}

void MatchingControl::ClickSelectJoin() {
    if (phase.CURRENT() == E_PAGE::TOP) {
        // Drops the name of an earlier search; if it stayed, JOIN would search for that room again
        // instead of listing the open ones.
        targetRoomName.reset();
        SetPage(E_PAGE::JOIN);
    }
}

void MatchingControl::ClickSelectCreate() {
    if (phase.CURRENT() == E_PAGE::TOP) {
        SetPage(E_PAGE::CREATE);
    }
}

void MatchingControl::ClickSelectHelp() {
    if (phase.CURRENT() == E_PAGE::TOP) {
        SetPage(E_PAGE::HELP);
    }
}

void MatchingControl::ClickFind() {
    if (phase.CURRENT() != E_PAGE::FIND || m_UI_MatchingSelect == nullptr) {
        return;
    }
    // The optional has a value from here on, even for an empty input, so JOIN shows a search
    // result and its return button leads back to FIND.
    targetRoomName = m_UI_MatchingSelect->GetFindRoomName();
    platform::Log::Info(*targetRoomName + "のルームを検索");
    if (SD_Online* record = Online()) {
        record->SetFIND_ROOM_NAME(*targetRoomName);
        record->Save(false);
    }
    SetPage(E_PAGE::JOIN);
    AnalyticsUtility::CustomEvent(Event::MATCHING_FIND);
}

void MatchingControl::WaitFor(const char* message) {
    // Taken before SetPage replaces the current page; OnJoinRoom goes back to it when joining
    // fails.
    m_eBeforeWait = phase.CURRENT();
    SetPage(E_PAGE::WAIT);
    if (m_UI_MatchingSelect != nullptr) {
        m_UI_MatchingSelect->ValidWaitingMessage(true, message);
    }
}

void MatchingControl::ClickJoin(int32_t nRoom) {
    if (phase.CURRENT() != E_PAGE::JOIN || matchMake == nullptr || !matchMake->IsAvailableCall()) {
        return;
    }
    platform::Log::Info(std::to_string(nRoom) + "を選択");
    // With 3 rooms listed, 0 to 2 are accepted; -1 or 3 only logs an error and leaves the page on
    // JOIN. The analytics event is sent in both cases.
    if (nRoom >= 0 && nRoom < static_cast<int32_t>(roomList.size())) {
        // WAIT is set before the call, so the page to return to is already stored when the answer
        // comes.
        WaitFor(WAITING_JOIN);
        matchMake->CallJoinRoom(roomList[nRoom].m_strName);
        StorePhase(E_ONLINE_PHASE::MATCH_JOINING);
    } else {
        platform::Log::Error(std::to_string(roomList.size()) + "では数がおかしい");
    }
    AnalyticsUtility::CustomEvent(Event::MATCHING_JOIN);
}

void MatchingControl::ClickCreate() {
    if (phase.CURRENT() != E_PAGE::CREATE || matchMake == nullptr ||
        !matchMake->IsAvailableCall() || m_UI_MatchingSelect == nullptr) {
        return;
    }
    // An empty name is passed on as it is; the help text tells the player that a room name is
    // optional.
    const std::string name = m_UI_MatchingSelect->GetCreateRoomName();
    platform::Log::Info(name + "のルームを作成");
    WaitFor(WAITING_CREATE);
    matchMake->CallCreateRoom(name);
    // The room name and the new phase are set together and written by one save.
    if (SD_Online* record = Online()) {
        record->SetCREATE_ROOM_NAME(name);
        record->SetONLINE_PHASE(E_ONLINE_PHASE::MATCH_CREATING);
        record->Save(false);
    }
    AnalyticsUtility::CustomEvent(Event::MATCHING_CREATE);
}

void MatchingControl::ClickReturn() {
    switch (phase.CURRENT()) {
        case E_PAGE::TOP:
            // Leaving is started once; the flag is cleared below, so further clicks on TOP do
            // nothing.
            if (m_bLoadScene) {
                if (NetworkManager* manager = NetworkManager::instance()) {
                    // With a network manager the way out is a disconnect, so the scene to go to is
                    // set before it. Without one the menu is loaded directly.
                    manager->offlineScene = "Menu";
                    manager->Disconnect(VariableManager::E_DISCONNECT_STATUS::NUM,
                                        E_ONLINE_PHASE::NUM);
                } else {
                    Utility::LoadScene("Menu");
                }
                m_bLoadScene = false;
            }
            break;
        case E_PAGE::JOIN:
            // JOIN is reached in two ways: with a search name it goes back to FIND, from the open
            // list to TOP.
            SetPage(targetRoomName ? E_PAGE::FIND : E_PAGE::TOP);
            break;
        case E_PAGE::FIND:
        case E_PAGE::CREATE:
        case E_PAGE::HELP:
            SetPage(E_PAGE::TOP);
            break;
        // WAIT ends here too: the return button cannot cancel a running call and only logs an
        // error.
        default:
            platform::Log::Error(NameOf(phase.CURRENT()) + "は不正");
            break;
    }
}

void MatchingControl::ShowFailure(const char* message) {
    if (m_UI_OK_Button != nullptr) {
        m_UI_OK_Button->SetMessage(message);
        m_UI_OK_Button->node().SetActive(true);
    }
    // The attempt is over, so the phase stored when it began is replaced by NUM.
    StorePhase(E_ONLINE_PHASE::NUM);
}

void MatchingControl::OnCreateRoom(bool bSuccess) {
    platform::Log::Info(std::string("OnCreateRoom:") + (bSuccess ? "True" : "False"));
    // A created room changes nothing here: the page stays on WAIT with its timer running, and the
    // online scene is loaded by OnJoinRoom.
    if (bSuccess) {
        return;
    }
    ShowFailure(TEXT_CREATE_FAILED);
    SetPage(E_PAGE::CREATE);
}

void MatchingControl::OnJoinRoom(bool bSuccess) {
    platform::Log::Info(std::string("OnJoinRoom:") + (bSuccess ? "True" : "False"));
    if (bSuccess) {
        Utility::LoadSceneOnline("OnlineStart");
        return;
    }
    ShowFailure(TEXT_JOIN_FAILED);
    // The page the wait began on: JOIN after ClickJoin, CREATE after ClickCreate.
    SetPage(m_eBeforeWait);
}
