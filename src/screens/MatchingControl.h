#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/text/Defines.h"
#include "framework/utility/Phase.h"
#include "online/RoomList.h"
#include "screens/SceneControl.h"

class MatchMake;
class UI_MatchingSelect;
class UI_OK_Button;

// The lobby: a top page that leads to finding a room by name, the list of open rooms, creating
// a room and a help text; a waiting page while a room is being created or joined. The
// connection itself belongs to the scene's NetworkManager.
class MatchingControl : public SceneControl {
public:
    enum class E_PAGE : int32_t {
        TOP = 0,
        FIND = 1,
        JOIN = 2,
        CREATE = 3,
        HELP = 4,
        WAIT = 5,
        NUM = 6,
    };

    static constexpr int32_t MAX_LIST_MATCH_NUMBER = 5;
    static constexpr float MAX_WAITING_TIME = 20.0f;

    static constexpr const char* TITLE = "通信対戦";
    static constexpr const char* TITLE_HELP = "通信対戦説明";
    static constexpr const char* JOIN_MESSAGE =
        "下のボタンを押すと、そのルームに参加することができます。";
    static constexpr const char* WAITING_JOIN = "ルーム参加中です";
    static constexpr const char* WAITING_CREATE = "ルーム作成中です";
    static constexpr const char* TEXT_CREATE_FAILED = "ルームの作成に失敗しました。";
    static constexpr const char* TEXT_JOIN_FAILED = "ルームへの参加に失敗しました。";

    MatchMake* matchMake = nullptr;
    UI_MatchingSelect* m_UI_MatchingSelect = nullptr;
    UI_OK_Button* m_UI_OK_Button = nullptr;
    float m_fWaitingTime = 0.0f;
    bool m_bLoadScene = true;
    Phase<E_PAGE> phase{E_PAGE::NUM};
    std::optional<std::string> targetRoomName;
    std::vector<RoomList::RoomInfo> roomList;

    void ClickReturn();
    void ClickSelectFind();
    void ClickSelectJoin();
    void ClickSelectCreate();
    void ClickSelectHelp();
    void ClickJoin(int32_t nRoom);
    void ClickFind();
    void ClickCreate();

    void OnCreateRoom(bool bSuccess);
    void OnJoinRoom(bool bSuccess);
    void UdpateMatchList();

    static std::string MakeHelpText();
    // The join page's message: with the searched name (shown as typed, in blue) or without.
    static std::string MakeJoinMessage(const std::optional<std::string>& searched);

protected:
    void Start() override;
    void Update() override;
    bool IdleThisFrame() const override;

private:
    void SetPage(E_PAGE page);
    void ShowPage(E_PAGE page);
    void UpdateWait();
    void WaitFor(const char* message);
    void ShowFailure(const char* message);

    // The page before WAIT, where a refused request returns.
    E_PAGE m_eBeforeWait = E_PAGE::TOP;
    bool m_bPageShown = false;
};

std::string NameOf(MatchingControl::E_PAGE value);
