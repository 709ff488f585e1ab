/*
 * Runs the online scenes against a room server, with bots as the other players, and checks what
 * the widgets, the stored online phase and the analytics events hold after the taps. The usual
 * path is OpenLobby, taps through the join, find or create page, InWaitingRoom, and then the rows,
 * rules and buttons of the waiting room. The server's answers arrive some frames later, so a test
 * first waits with FramesUntil and then reads the state. A bot that takes part in the match also
 * needs its online player, and one that owns the room must publish the phase and rules, which
 * ActAsGuest and ActAsHost do.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "online/CustomTypes.h"
#include "online/OnlineTestSupport.h"
#include "online/SyncValueCodecs.h"
#include "phases/OL_GameController.h"
#include "phases/OL_Player.h"
#include "platform/engine/Input.h"
#include "platform/room/RoomPropertiesExtensions.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "screens/CustomPropertiesView.h"
#include "screens/MatchingControl.h"
#include "screens/OnlineStartControl.h"
#include "screens/Screens.h"
#include "screens/UI_ChatWindow.h"
#include "screens/UI_NetworkStatus.h"
#include "support/ScreenshotCamera.h"

namespace {

using namespace onlinetest;
using platform::room::RoomPropertiesExtensions;

// DialogShows compares the whole text with these, so a change of wording in the dialog fails the
// tests of refused requests.
constexpr const char* JOIN_FAILED = "ルームへの参加に失敗しました。";
constexpr const char* CREATE_FAILED = "ルームの作成に失敗しました。";
// Appended to a room button's path to reach the label with the room's name.
constexpr const char* ROOM_NAME = "/Name";

// The real online scenes on the real server, driven by taps on their widgets.
class OnlineScreensTest : public OnlineTest {
protected:
    OnlineScreensTest() {
        platform::Engine& engine = driver().engine();
        Screens::RegisterOnline(engine);
        // An empty scene is enough here: the tests only check by its name that routing arrives at
        // Result.
        engine.RegisterScene("Result", [](platform::Node&) {});
    }

    // The waits build on each other: the control and its lobby must exist before the second wait
    // may dereference Lobby(), and the lobby must accept calls before a test taps anything. A
    // failed assertion leaves only this helper, not the test that called it.
    void OpenLobby() {
        driver().LoadScene("Matching");
        ASSERT_TRUE(FramesUntil([&] { return Control() != nullptr && Lobby() != nullptr; }));
        ASSERT_TRUE(FramesUntil([&] { return Lobby()->IsAvailableCall(); }));
    }
    // Looked up anew on each call, because some tests leave the Matching scene and enter it again.
    // The result is null while no such component is found, which OpenLobby waits out.
    MatchingControl* Control() { return driver().GetComponent<MatchingControl>("Canvas"); }
    MatchMake* Lobby() { return Control() != nullptr ? Control()->matchMake : nullptr; }
    std::string Room(int index) { return Screens::PATH_MATCHING_ROOM + std::to_string(index); }
    // A missing widget gives a marker with its path instead of a crash, so a failed comparison
    // names the widget that was not found.
    std::string TextAt(const std::string& path) {
        auto* text = driver().GetComponent<platform::Text>(path);
        return text != nullptr ? text->text() : "<none: " + path + ">";
    }
    // The names on the room buttons that are shown.
    std::vector<std::string> ListedRooms() {
        // Hidden buttons are skipped, so a position in the result equals the button's index only
        // while the shown buttons have no gap before them. Tests that turn a position back into
        // Room(i) rely on that.
        std::vector<std::string> names;
        for (int i = 0; i < 5; ++i) {
            if (driver().IsActive(Room(i))) {
                names.push_back(TextAt(Room(i) + ROOM_NAME));
            }
        }
        return names;
    }
    // Waits until the widget is shown, since a page may open some frames after the tap that asked
    // for it. As in any helper, a failed assertion returns to the caller, which goes on.
    void Tap(const std::string& path) {
        ASSERT_TRUE(FramesUntil([&] { return driver().IsActive(path); })) << path;
        ASSERT_TRUE(driver().Tap(path)) << path;
    }
    // The field is emptied first, because it may still hold an earlier name and the typed text
    // would then not be the whole content. The tap comes before the typing to select the field,
    // Enter ends the input, and one frame lets it take effect before the exact comparison.
    void TypeInto(const std::string& path, const std::string& text) {
        auto* field = driver().GetComponent<platform::InputField>(path);
        ASSERT_NE(field, nullptr) << path;
        field->SetText("");
        Tap(path);
        driver().Type(text);
        driver().PressKey(platform::Key::Enter);
        driver().StepFrames(1);
        EXPECT_EQ(field->text(), text);
    }
    // Starts from the lobby's top page, where the find button is; from another page the first tap
    // would wait in vain. It leaves the test on the way to the join page, filtered by the name.
    void FindByTap(const std::string& name) {
        Tap(Screens::PATH_MATCHING_FIND);
        TypeInto(Screens::PATH_MATCHING_FIND_INPUT, name);
        Tap(Screens::PATH_MATCHING_FIND_BUTTON);
    }
    // Like FindByTap it starts from the top page, so a test that is deeper in the pages must tap
    // its way back first.
    void CreateByTap(const std::string& name) {
        Tap(Screens::PATH_MATCHING_CREATE);
        TypeInto(Screens::PATH_MATCHING_CREATE_INPUT, name);
        Tap(Screens::PATH_MATCHING_CREATE_BUTTON);
    }
    // Waits for the dialog and its text together, so a dialog that is open with another text does
    // not count. Returns false when the wait runs out, which the caller has to assert.
    bool DialogShows(const std::string& text) {
        return FramesUntil([&] {
            return driver().IsActive(Screens::PATH_MATCHING_DIALOG) &&
                   TextAt(std::string(Screens::PATH_MATCHING_DIALOG) + "/SafeArea/Panel/Text") ==
                       text;
        });
    }
    // The scene, the client's room and the stored phase need not change in the same frame. Waiting
    // until all three agree lets callers read CurrentRoom() and the phase right afterwards.
    bool InWaitingRoom() {
        return FramesUntil([&] {
            return Scene() == "OnlineStart" && Manager()->Client().InRoom() &&
                   Online().ONLINE_PHASE() == E_ONLINE_PHASE::WAITING_START;
        });
    }
    // A bot's share of the room's match: its online player, and as the master client the phase
    // that opens the entry and the room's rules, as a master client's controller writes them.
    static void ActAsGuest(roomtest::Bot& bot) { bot.m_Client.Instantiate(OL_Player::TEMPLATE); }
    static void ActAsHost(roomtest::Bot& bot, const RuleSetting& rules) {
        // Registration comes before the first write of a RuleSetting, which is a type of the game
        // and not a plain value like the phase byte below.
        CustomTypes::Register();
        RoomPropertiesExtensions::Set<RuleSetting>(
            bot.m_Client, RoomPropertiesExtensions::KEY_OL_GameController_RuleSetting, rules);
        RoomPropertiesExtensions::Set<uint8_t>(
            bot.m_Client, RoomPropertiesExtensions::KEY_OL_GameController_Phase,
            static_cast<uint8_t>(OL_GameController::E_PHASE::CLIENT_PLAYER_ENTRY));
        ActAsGuest(bot);
    }
    // Rows count from 0: the second player is looked for in row 1, and the fifth in row 4.
    std::string PlayerRow(int index) {
        return "Canvas/UI_MatchPlayers/SafeArea/Players/Player" + std::to_string(index);
    }
};

TEST_F(OnlineScreensTest, TheJoinPageListsOpenRoomsAndATapJoinsOne) {
    BotInRoom("alpha", "アルファ", true);
    BotInRoom("beta", "ベータ", true);
    OpenLobby();
    Tap(Screens::PATH_MATCHING_JOIN);
    // Both rooms must be listed before the names are copied below; a list of one would make
    // listed[0] prove nothing about the other.
    ASSERT_TRUE(FramesUntil([&] { return ListedRooms().size() == 2; }));
    EXPECT_FALSE(driver().IsActive(Screens::PATH_MATCHING_JOIN_NONE));
    EXPECT_EQ(TextAt("Canvas/UI_MatchingSelect/SafeArea/Join/Panel/Text"),
              MatchingControl::JOIN_MESSAGE);
    const std::vector<std::string> listed = ListedRooms();
    // The order of the list is left open. With exactly two rooms shown, the wanted one is at 0 if
    // its name comes first and otherwise at 1.
    const int beta = listed[0] == "ベータ" ? 0 : 1;
    // One bot is inside and a room takes five, hence "1/5".
    EXPECT_EQ(TextAt(Room(beta) + "/Number"), "1/5");

    Tap(Room(beta));
    // Read right after the tap, without a wait: the message belongs to the time before the server
    // has answered.
    EXPECT_EQ(TextAt("Canvas/UI_MatchingSelect/SafeArea/WaitingMessage"),
              MatchingControl::WAITING_JOIN);
    ASSERT_TRUE(InWaitingRoom());
    EXPECT_EQ(Manager()->Client().CurrentRoom()->m_strName, "ベータ");
    EXPECT_TRUE(Online().ONLINE());
    EXPECT_EQ(Online().ONLINE_PHASE(), E_ONLINE_PHASE::WAITING_START);
    EXPECT_EQ(EventsNamed("MatchingControl_ClickJoin").size(), 1u);
    ASSERT_NE(UI_NetworkStatus::INSTANCE, nullptr);
    EXPECT_TRUE(UI_NetworkStatus::INSTANCE->node().activeSelf());
}

TEST_F(OnlineScreensTest, SixOpenRoomsListFive) {
    for (int i = 0; i < 6; ++i) {
        BotInRoom("bot" + std::to_string(i), "部屋" + std::to_string(i), true);
    }
    OpenLobby();
    Tap(Screens::PATH_MATCHING_JOIN);
    // Waiting for six cached rooms first shows that the sixth has arrived, so the five buttons
    // below come from the limit of the list and not from a late update.
    ASSERT_TRUE(FramesUntil([&] { return Lobby()->cache.Count() == 6; }));
    ASSERT_TRUE(FramesUntil([&] { return ListedRooms().size() == 5; }));
}

TEST_F(OnlineScreensTest, FindingANameListsOnlyThatRoomAndKeepsLookingForAMissingOne) {
    BotInRoom("alpha", "アルファ", true);
    OpenLobby();
    FindByTap("ベータ");
    EXPECT_EQ(Online().FIND_ROOM_NAME(), "ベータ");
    EXPECT_EQ(EventsNamed("MatchingControl_ClickFind").size(), 1u);
    // The room does not exist yet, so the page shows its "none" notice and names the wanted room
    // in its message.
    ASSERT_TRUE(FramesUntil([&] { return driver().IsActive(Screens::PATH_MATCHING_JOIN_NONE); }));
    EXPECT_TRUE(ListedRooms().empty());
    EXPECT_EQ(TextAt("Canvas/UI_MatchingSelect/SafeArea/Join/Panel/Text"),
              MatchingControl::MakeJoinMessage(std::string("ベータ")));

    // The room appears later: the list updates find it by its name.
    BotInRoom("beta", "ベータ", true);
    // No tap is made between the two lists: the search has to stay active by itself and pick the
    // new room out of a later update, leaving the other room out.
    ASSERT_TRUE(FramesUntil([&] { return ListedRooms() == std::vector<std::string>{"ベータ"}; }));
    EXPECT_FALSE(driver().IsActive(Screens::PATH_MATCHING_JOIN_NONE));

    // Back goes to the find page, which keeps the name.
    Tap(Screens::PATH_MATCHING_RETURN);
    ASSERT_TRUE(FramesUntil([&] { return driver().IsActive(Screens::PATH_MATCHING_FIND_INPUT); }));
    // Nothing is typed before this tap, so the search can only find the room again if the field
    // kept its name.
    Tap(Screens::PATH_MATCHING_FIND_BUTTON);
    Tap(Room(0));
    ASSERT_TRUE(InWaitingRoom());
    EXPECT_EQ(Manager()->Client().CurrentRoom()->m_strName, "ベータ");
}

TEST_F(OnlineScreensTest, CreatingByNameOpensTheWaitingRoomOfANewListedRoom) {
    // Set before the lobby opens, as the first row of the waiting room is expected to show this
    // name.
    User().SetPLAYER_NAME("たろう");
    OpenLobby();
    CreateByTap("ナポレオン部屋");
    EXPECT_EQ(Online().CREATE_ROOM_NAME(), "ナポレオン部屋");
    ASSERT_TRUE(InWaitingRoom());
    EXPECT_EQ(Manager()->Client().CurrentRoom()->m_strName, "ナポレオン部屋");
    EXPECT_EQ(EventsNamed("MatchingControl_ClickCreate").size(), 1u);

    roomtest::Bot& watcher = AddBot("watcher");
    watcher.m_Client.JoinLobby();
    ASSERT_TRUE(FramesUntil([&] { return driver().IsActive(PlayerRow(0)); }));
    EXPECT_EQ(TextAt(PlayerRow(0) + "/Text"), "たろう");
    // The watcher joins only the lobby, not the room, so the creator's row stays the only one.
    EXPECT_FALSE(driver().IsActive(PlayerRow(1)));
}

TEST_F(OnlineScreensTest, AnEmptyNameLetsTheServiceNameTheRoom) {
    OpenLobby();
    Tap(Screens::PATH_MATCHING_CREATE);
    // Emptied directly, without typing, so that whatever the field held at the start cannot become
    // the room's name.
    driver().GetComponent<platform::InputField>(Screens::PATH_MATCHING_CREATE_INPUT)->SetText("");
    Tap(Screens::PATH_MATCHING_CREATE_BUTTON);
    ASSERT_TRUE(InWaitingRoom());
    EXPECT_FALSE(Manager()->Client().CurrentRoom()->m_strName.empty());
    // The stored name stays as the player left it, empty, although the room itself has been given
    // one.
    EXPECT_EQ(Online().CREATE_ROOM_NAME(), "");
}

TEST_F(OnlineScreensTest, RefusedRequestsShowTheirTextAndStayInTheLobby) {
    roomtest::Bot& owner = BotInRoom("owner", "満員", true);
    // The owner and these four guests make five, the number at which the room is full.
    for (int i = 0; i < 4; ++i) {
        BotInRoom("guest" + std::to_string(i), "満員", false);
    }
    // The owner hears of the last join a moment after the joiner is in.
    ASSERT_TRUE(FramesUntil([&] { return owner.m_Client.CurrentRoom()->m_Players.size() == 5u; }));
    BotInRoom("other", "既存", true);
    OpenLobby();

    // A full room refuses the join; the join page comes back.
    FindByTap("満員");
    ASSERT_TRUE(FramesUntil([&] { return ListedRooms() == std::vector<std::string>{"満員"}; }));
    EXPECT_EQ(TextAt(Room(0) + "/Number"), "5/5");
    Tap(Room(0));
    ASSERT_TRUE(DialogShows(JOIN_FAILED));
    EXPECT_EQ(Online().ONLINE_PHASE(), E_ONLINE_PHASE::NUM);
    EXPECT_EQ(Scene(), "Matching");
    // The room's button is back while the dialog is still open, so the join page returns without
    // waiting for OK.
    ASSERT_TRUE(FramesUntil([&] { return driver().IsActive(Room(0)); }));
    Tap(Screens::PATH_MATCHING_DIALOG_OK);
    ASSERT_TRUE(FramesUntil([&] { return !driver().IsActive(Screens::PATH_MATCHING_DIALOG); }));

    // A name that is taken refuses the creation; the create page comes back.
    Tap(Screens::PATH_MATCHING_RETURN);
    Tap(Screens::PATH_MATCHING_RETURN);
    CreateByTap("既存");
    ASSERT_TRUE(DialogShows(CREATE_FAILED));
    EXPECT_EQ(Online().ONLINE_PHASE(), E_ONLINE_PHASE::NUM);
    EXPECT_TRUE(
        FramesUntil([&] { return driver().IsActive(Screens::PATH_MATCHING_CREATE_INPUT); }));
    EXPECT_EQ(Scene(), "Matching");
    // Two refusals later the lobby must still take requests, so the player can try again without
    // reconnecting.
    EXPECT_TRUE(Lobby()->IsAvailableCall());
}

TEST_F(OnlineScreensTest, TheTopPageBackButtonEndsTheVisitAtTheMenu) {
    OpenLobby();
    Tap(Screens::PATH_MATCHING_HELP);
    EXPECT_EQ(TextAt("Canvas/UI_MatchingSelect/SafeArea/Title"), MatchingControl::TITLE_HELP);
    Tap(Screens::PATH_MATCHING_RETURN);
    // The same return button has two meanings: from a page such as help it goes up to the top
    // page, and on the top page it ends the visit. The wait makes sure that the next tap is the
    // second kind.
    ASSERT_TRUE(FramesUntil([&] { return driver().IsActive(Screens::PATH_MATCHING_FIND); }));
    EXPECT_EQ(TextAt("Canvas/UI_MatchingSelect/SafeArea/Title"), MatchingControl::TITLE);
    Tap(Screens::PATH_MATCHING_RETURN);
    // Reaching the menu is not enough; the network manager must be gone too, or the connection's
    // object would outlive the visit.
    ASSERT_TRUE(FramesUntil([&] { return Scene() == "Menu" && Manager() == nullptr; }));
    EXPECT_EQ(Online().ONLINE_PHASE(), E_ONLINE_PHASE::NUM);
    // NUM means that no disconnect was recorded: leaving by the button does not count as a lost
    // connection.
    EXPECT_FALSE(Status() != E_DISCONNECT_STATUS::NUM);
}

TEST_F(OnlineScreensTest, AnUnansweredWaitEndsTheVisitWithTheStoredPhase) {
    OpenLobby();
    // A request that the service never answers: the page waits with the stored phase alone.
    Online().SetONLINE_PHASE(E_ONLINE_PHASE::MATCH_JOINING);
    Control()->phase.SetCURRENT(MatchingControl::E_PAGE::WAIT);
    // The limit is set to 60 seconds because the page has to sit through its own MAX_WAITING_TIME
    // before it gives up.
    ASSERT_TRUE(FramesUntil([&] { return HasInfo("time over"); }, std::chrono::seconds(60)));
    EXPECT_GT(Control()->m_fWaitingTime, MatchingControl::MAX_WAITING_TIME);
    ASSERT_TRUE(WaitForEnd());
    ASSERT_TRUE(FramesUntil([&] { return HasInfo("False:MATCH_JOININGから遷移した"); }));
    // The visit ends in a newly loaded lobby; waiting for Control() as well makes sure its scene
    // has been built.
    ASSERT_TRUE(FramesUntil([&] { return Scene() == "Matching" && Control() != nullptr; }));
    EXPECT_EQ(Online().ONLINE_PHASE(), E_ONLINE_PHASE::NUM);
    ASSERT_EQ(EventsNamed("OnlineEndControl_EndNetwork").size(), 1u);
    // The event carries the phase that was stored when the visit ended, although the phase itself
    // has been reset to NUM by now.
    EXPECT_EQ(EventsNamed("OnlineEndControl_EndNetwork")[0].Reason(), "MATCH_JOINING");
}

TEST_F(OnlineScreensTest, TheStartButtonOfTheRoomsCreatorClosesTheRoomAndDrawsTheSeats) {
    OpenLobby();
    CreateByTap("開始");
    ASSERT_TRUE(InWaitingRoom());
    // Entering the room alone gives the bot no online player; ActAsGuest spawns it, and the test
    // then waits for the second row.
    ActAsGuest(BotInRoom("guest", "開始", false));
    ASSERT_TRUE(FramesUntil([&] { return driver().IsActive(PlayerRow(1)); }));
    auto* control = driver().GetComponent<OnlineStartControl>("Canvas");
    ASSERT_TRUE(FramesUntil([&] { return control->IsEnableStart(); }));
    ASSERT_TRUE(driver().Tap(Screens::PATH_ONLINE_START_START));
    // The comparison is >= because the controller may already have moved on to a later phase when
    // the condition is next checked.
    ASSERT_TRUE(FramesUntil(
        [&] { return control->m_OLGC->Phase() >= OL_GameController::E_PHASE::CHANGE_MAIN_SCENE; }));
    // The controller's own phase is at once; the closed flag comes back from the server.
    EXPECT_TRUE(FramesUntil([&] { return !Manager()->Client().CurrentRoom()->m_bOpen; }));
    // m_bStart stays set once the start was asked for, and the button is off from then on, so the
    // match cannot be started twice.
    EXPECT_TRUE(control->m_bStart);
    EXPECT_FALSE(control->IsEnableStart());
    EXPECT_EQ(EventsNamed("OnlineStartControl_ClickStart").size(), 1u);
}

TEST_F(OnlineScreensTest, FiveHumansStartByThemselvesOnce) {
    // The host, three guests and this client make five humans, the number that starts without a
    // tap. The bot owns the room, so it has to publish the phase and rules itself.
    ActAsHost(BotInRoom("host", "五人", true), RuleSetting{});
    for (int i = 0; i < 3; ++i) {
        ActAsGuest(BotInRoom("guest" + std::to_string(i), "五人", false));
    }
    OpenLobby();
    FindByTap("五人");
    Tap(Room(0));
    ASSERT_TRUE(InWaitingRoom());
    ASSERT_TRUE(FramesUntil([&] { return driver().IsActive(PlayerRow(4)); }));
    auto* control = driver().GetComponent<OnlineStartControl>("Canvas");
    ASSERT_NE(control, nullptr);
    // The fifth row is shown before the automatic start, so this catches a start that comes as
    // soon as the room is full.
    EXPECT_FALSE(control->m_bStart);
    ASSERT_TRUE(FramesUntil([&] { return control->m_bStart; }));
    EXPECT_GE(driver().engine().frameClock().time, OnlineStartControl::AUTO_START_5PLAYER);
    // Further presses, automatic or tapped, ask nothing more.
    driver().StepSeconds(OnlineStartControl::AUTO_START_5PLAYER + 0.5);
    ASSERT_TRUE(driver().Tap(Screens::PATH_ONLINE_START_START));
    EXPECT_EQ(EventsNamed("OnlineStartControl_ClickStart").size(), 1u);
}

TEST_F(OnlineScreensTest, TheWaitingRoomShowsThePlayersAndTheRoomsRules) {
    // The name holds a colour tag on purpose, to check that a player's name is shown as plain
    // characters.
    roomtest::Bot& host = BotInRoom("<color=red>ホスト", "待合室", true);
    RuleSetting rules;
    rules.m_bUseJoker = false;
    rules.m_bYoromeki = true;
    rules.m_nLeastDeclareCardNumber = 12;
    ActAsHost(host, rules);
    User().SetPLAYER_NAME("じろう");
    OpenLobby();
    FindByTap("待合室");
    Tap(Room(0));
    ASSERT_TRUE(InWaitingRoom());

    ASSERT_TRUE(FramesUntil([&] { return driver().IsActive(PlayerRow(1)); }));
    EXPECT_EQ(TextAt(PlayerRow(0) + "/Text"), "<color=red>ホスト");
    // The text keeps the tag, and with rich text off it is drawn as written instead of colouring
    // the row.
    EXPECT_FALSE(driver().GetComponent<platform::Text>(PlayerRow(0) + "/Text")->style.richText);
    EXPECT_EQ(TextAt(PlayerRow(1) + "/Text"), "じろう");
    EXPECT_FALSE(driver().IsActive(PlayerRow(2)));
    // The rules reach this client as a property of the room, so the text may still change after
    // the rows are shown.
    EXPECT_TRUE(FramesUntil([&] {
        return TextAt("Canvas/UI_MatchPlayers/SafeArea/Panel/Scroll/Content/Text") ==
               OnlineStartControl::MakeRuleText(rules);
    }));

    // The debug overlay's listing of the same room.
    const std::string listing = CustomPropertiesView::MakeText(&Manager()->Client());
    // rfind with position 0 matches only at the very start, so this checks the listing's first
    // words.
    EXPECT_EQ(listing.rfind("ルームのプロパティは", 0), 0u) << listing;
    EXPECT_NE(listing.find("\nOLGC_RS:"), std::string::npos) << listing;
    // The numbers follow the order of entry: the host came first and is 1 and master, this client
    // is 2 and local.
    EXPECT_NE(listing.find("じろう:2 Localのプロパティは"), std::string::npos) << listing;
    EXPECT_NE(listing.find("<color=red>ホスト:1 Masterのプロパティは"), std::string::npos)
        << listing;
    EXPECT_EQ(CustomPropertiesView::MakeText(nullptr), "ルームはnull\n\n");

    // Two humans: the start is possible and nobody can go back.
    auto* start = driver().GetComponent<platform::Image>(Screens::PATH_ONLINE_START_START);
    // Opaque white is the look of a button that can be used; the same image must have another
    // colour once the host has left.
    EXPECT_EQ(start->color, (platform::Color{1, 1, 1, 1}));
    EXPECT_FALSE(driver().IsActive(Screens::PATH_ONLINE_START_RETURN));

    // Alone again: the start is off and the back button leads through the routing scene to a
    // new lobby.
    host.m_Client.LeaveRoom();
    ASSERT_TRUE(FramesUntil([&] { return driver().IsActive(Screens::PATH_ONLINE_START_RETURN); }));
    EXPECT_NE(start->color, (platform::Color{1, 1, 1, 1}));
    EXPECT_FALSE(driver().IsActive(PlayerRow(1)));
    ASSERT_TRUE(driver().Tap(Screens::PATH_ONLINE_START_RETURN));
    // The scene's name alone is not enough: the manager must exist and must not have been told of
    // a disconnect, as the one of the ended visit was.
    ASSERT_TRUE(FramesUntil([&] {
        return Scene() == "Matching" && Manager() != nullptr && !Manager()->calledOnDisconnected;
    }));
    EXPECT_EQ(Online().ONLINE_PHASE(), E_ONLINE_PHASE::NUM);
    EXPECT_FALSE(Online().ONLINE());
    EXPECT_EQ(EventsNamed("OnlineStartControl_ClickReturn").size(), 1u);
    ASSERT_EQ(EventsNamed("OnlineEndControl_EndNetwork").size(), 1u);
    EXPECT_EQ(EventsNamed("OnlineEndControl_EndNetwork")[0].Reason(), "RETURN_WAITING_START");
    EXPECT_FALSE(UI_NetworkStatus::INSTANCE->node().activeSelf());
}

TEST_F(OnlineScreensTest, TheRoutingSceneFollowsTheStoredPhaseOrTheLostConnection) {
    // phase and status are the state before routing; scene, onlineResult, event and reason are
    // what must come out of it.
    struct Case {
        E_ONLINE_PHASE phase;
        E_DISCONNECT_STATUS status;
        const char* scene;
        bool onlineResult;
        const char* event;
        const char* reason;
    };
    const E_DISCONNECT_STATUS none = E_DISCONNECT_STATUS::NUM;
    // Without a disconnect status the phase picks the scene and is the reason sent. With one, the
    // status wins: GAME_TRICK alone leads to Matching, but with CLIENT_NOT_NETWORK it leads to
    // Result, and the reason is the status.
    const Case cases[] = {
        {E_ONLINE_PHASE::NUM, none, "Menu", false, "OnlineEndControl_EndNetwork", "NUM"},
        {E_ONLINE_PHASE::WAITING_START, none, "Matching", false, "OnlineEndControl_EndNetwork",
         "WAITING_START"},
        {E_ONLINE_PHASE::GAME_END, none, "Result", true, "OnlineEndControl_EndNetwork", "GAME_END"},
        {E_ONLINE_PHASE::DENY_JOIN, none, "Matching", false, "OnlineEndControl_EndNetwork",
         "DENY_JOIN"},
        {E_ONLINE_PHASE::MATCH_CREATING, none, "Matching", false, "OnlineEndControl_EndNetwork",
         "MATCH_CREATING"},
        {E_ONLINE_PHASE::MATCH_JOINING, none, "Matching", false, "OnlineEndControl_EndNetwork",
         "MATCH_JOINING"},
        {E_ONLINE_PHASE::RETURN_WAITING_START, none, "Matching", false,
         "OnlineEndControl_EndNetwork", "RETURN_WAITING_START"},
        {E_ONLINE_PHASE::GAME_TRICK, none, "Matching", false, "OnlineEndControl_EndNetwork",
         "GAME_TRICK"},
        {E_ONLINE_PHASE::GAME_TRICK, E_DISCONNECT_STATUS::CLIENT_NOT_NETWORK, "Result", true,
         "OnlineEndControl_IsDisconnect", "CLIENT_NOT_NETWORK"},
        {E_ONLINE_PHASE::NUM, E_DISCONNECT_STATUS::END_ONLY_ONE, "Result", true,
         "OnlineEndControl_IsDisconnect", "END_ONLY_ONE"},
    };
    // A lobby stands in for the next scene; no connection is needed to route.
    driver().engine().RegisterScene("Matching", [](platform::Node&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.phase) + " / " + NameOf(c.status));
        driver().LoadScene("Menu");
        driver().StepFrames(1);
        // A fresh object keeps the result flag of the case before from passing for this one's. The
        // status is set after it, since the reset would wipe it.
        VariableManager::instance() = VariableManager{};
        VariableManager::instance().m_eDisconnectStatus = c.status;
        Online().SetONLINE(true);
        Online().SetONLINE_PHASE(c.phase);
        // Cleared just before routing, so the counts below cover this case only.
        ForgetEvents();
        driver().LoadScene("OnlineEnd");
        driver().StepFrames(2);
        EXPECT_EQ(Scene(), c.scene);
        EXPECT_EQ(VariableManager::instance().bOnlineResult, c.onlineResult);
        ASSERT_EQ(EventsNamed(c.event).size(), 1u);
        EXPECT_EQ(EventsNamed(c.event)[0].Reason(), c.reason);
        EXPECT_FALSE(Online().ONLINE());
        EXPECT_EQ(Online().ONLINE_PHASE(), E_ONLINE_PHASE::NUM);
    }
    // Checked once after the loop, so it tells that some case logged this error, not which one.
    EXPECT_TRUE(m_Log.HasError("ここにきてはいけない"));
}

TEST_F(OnlineScreensTest, TheChatWindowShowsTheNewestLineFirstAndSendsWhatWasTyped) {
    OpenLobby();
    Online().SetONLINE(true);
    VariableManager& vm = VariableManager::instance();
    vm.m_listOnlinePlayerName = {{Player::E_PLAYER::PLAYER1, "<color=red>赤", false}};
    vm.AddChatData(Player::E_PLAYER::PLAYER1, "A");
    vm.AddChatData(Player::E_PLAYER::PLAYER1, "</color>B");
    // Another player's tags never apply: they are shown as written.
    EXPECT_EQ(UI_ChatWindow::MakeScrollText(),
              "[＜color=red>赤]\n＜/color>B\n\n[＜color=red>赤]\nA\n\n");

    std::vector<std::string> sent;
    // The handler is replaced by one that records the text, so the test sees exactly what the
    // window hands over.
    Manager()->OnClickChatSend = [&sent](const std::string& text) { sent.push_back(text); };
    Manager()->ShowChatWindow();
    EXPECT_EQ(TextAt("NetworkManager/UI_ChatWindow/SafeArea/Panel/Scroll/Content/Text"),
              UI_ChatWindow::MakeScrollText());
    Tap(Screens::PATH_CHAT_OPEN);
    TypeInto(Screens::PATH_CHAT_INPUT, "よろしく");
    Tap(Screens::PATH_CHAT_SEND);
    EXPECT_EQ(sent, std::vector<std::string>{"よろしく"});
    // Sending empties the field, so a second tap cannot repeat the line.
    EXPECT_EQ(driver().GetComponent<platform::InputField>(Screens::PATH_CHAT_INPUT)->text(), "");

    // Outside online play the window shows nothing and sends nothing.
    Online().SetONLINE(false);
    EXPECT_EQ(UI_ChatWindow::MakeScrollText(), "");
    TypeInto(Screens::PATH_CHAT_INPUT, "x");
    Tap(Screens::PATH_CHAT_SEND);
    // Still one: the "x" typed while offline never reached the handler.
    EXPECT_EQ(sent.size(), 1u);
}

// Draws the online scenes off-screen into $NAPOLEON_SCREENSHOT_DIR (the pictures of
// docs/screens); skipped when the variable is not set.
class ScreenshotsOnlineTest : public OnlineScreensTest {
protected:
    void Shoot(const std::string& file) {
        // Some frames pass first so that the picture shows the page after the last tap. A failed
        // picture is reported by its file name and the run goes on with the next.
        driver().StepSeconds(0.3);
        EXPECT_TRUE(m_Camera.Shoot(driver(), file)) << file;
    }
    ScreenshotCamera m_Camera;
};

TEST_F(ScreenshotsOnlineTest, EveryOnlineScreen) {
    const std::optional<std::filesystem::path> folder = ScreenshotCamera::Folder();
    // Decided before the bots enter, so a run without the variable does none of the work below.
    if (!folder) {
        GTEST_SKIP() << "NAPOLEON_SCREENSHOT_DIR is not set";
    }
    ASSERT_TRUE(m_Camera.Open(driver().engine(), *folder, false));

    CustomTypes::Register();
    roomtest::Bot& host = BotInRoom("はなこ", "ナポレオン部屋", true);
    RuleSetting rules;
    rules.m_bYoromeki = true;
    rules.m_bRequireJoker = true;
    ActAsHost(host, rules);
    BotInRoom("ゆう", "初心者歓迎", true);
    roomtest::Bot& full = BotInRoom("owner", "満員", true);
    for (int i = 0; i < 4; ++i) {
        BotInRoom("guest" + std::to_string(i), "満員", false);
    }
    ASSERT_EQ(full.m_Client.CurrentRoom()->m_Players.size(), 5u);
    User().SetPLAYER_NAME("たろう");
    OpenLobby();
    Shoot("matching.png");
    Tap(Screens::PATH_MATCHING_HELP);
    Shoot("matching-help.png");
    Tap(Screens::PATH_MATCHING_RETURN);
    Tap(Screens::PATH_MATCHING_JOIN);
    ASSERT_TRUE(FramesUntil([&] { return ListedRooms().size() == 3; }));
    Shoot("matching-join.png");
    const std::vector<std::string> listed = ListedRooms();
    const auto at = [&](const std::string& name) {
        // Turns a name into its button's index. A missing name gives listed.size(), here 3, a
        // button that is not shown, so the following Tap fails instead of joining another room.
        return static_cast<int>(std::find(listed.begin(), listed.end(), name) - listed.begin());
    };
    Tap(Room(at("満員")));
    ASSERT_TRUE(DialogShows(JOIN_FAILED));
    Shoot("matching-refused.png");
    Tap(Screens::PATH_MATCHING_DIALOG_OK);
    // The index still comes from the list copied before the refusal, so the rooms must keep their
    // order while the dialog is open.
    Tap(Room(at("ナポレオン部屋")));
    ASSERT_TRUE(InWaitingRoom());
    ASSERT_TRUE(FramesUntil([&] { return driver().IsActive(PlayerRow(1)); }));
    ASSERT_TRUE(FramesUntil([&] {
        return TextAt("Canvas/UI_MatchPlayers/SafeArea/Panel/Scroll/Content/Text") ==
               OnlineStartControl::MakeRuleText(rules);
    }));
    Shoot("online-start.png");
    // With the host gone this client is alone, which brings up the return button for the last
    // picture.
    host.m_Client.LeaveRoom();
    ASSERT_TRUE(FramesUntil([&] { return driver().IsActive(Screens::PATH_ONLINE_START_RETURN); }));
    Shoot("online-start-alone.png");
}

}  // namespace
