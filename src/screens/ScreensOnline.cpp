// The builders of the online scenes: the lobby, the waiting room and the routing scene.
#include <string>

#include "online/MatchMake.h"
#include "online/NetworkManager.h"
#include "phases/OL_GC_Declaration.h"
#include "phases/OL_GC_SelectAdjutantCard.h"
#include "phases/OL_GC_SelectNapoleonHand.h"
#include "phases/OL_GC_Trick.h"
#include "phases/OL_GameController.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"
#include "screens/MatchingControl.h"
#include "screens/OnlineEndControl.h"
#include "screens/OnlineStartControl.h"
#include "screens/ScreenLayout.h"
#include "screens/Screens.h"
#include "screens/UI_ChatWindow.h"
#include "screens/UI_MatchPlayers.h"
#include "screens/UI_MatchingSelect.h"
#include "screens/UI_NetworkStatus.h"
#include "screens/UI_OnlineDialog.h"
#include "table/UI_OK_Button.h"

using platform::Node;
using platform::Vector2;
using E_SE = SoundIDs::E_SE2D;

namespace {

// Room names are cut here, well inside what the room server takes.
constexpr std::size_t ROOM_NAME_LENGTH = 16;
const Vector2 kMenuButton{360, 84};

// The lobby's pages all lie on the same spot and start hidden, so one has to be activated before
// anything shows, and two active at once would overlap.
Node& AddPage(Node& area, const std::string& name) {
    Node& page = ScreenLayout::Panel(area, name, {500, 760}, {0, 0});
    page.SetActive(false);
    return page;
}

// A page with a caption, a room-name input and its button.
void AddNamePage(Node& area, const std::string& name, const std::string& caption,
                 const std::string& button, std::function<void()> onClick) {
    // The find and create pages use the same child names and differ only in the page's own name,
    // which is how the PATH_MATCHING constants tell their inputs and buttons apart.
    Node& page = AddPage(area, name);
    ScreenLayout::AddText(page, "Caption", caption, {480, 60}, {0, 140}, 26, ScreenLayout::WHITE);
    platform::InputField& input =
        platform::Widgets::AddInputField(page, "InputField", "ルーム名", {420, 72}, {0, 50});
    input.characterLimit = ROOM_NAME_LENGTH;
    ScreenLayout::AddButton(page, "Button", button, {240, 80}, {0, -60}, E_SE::DECIDE,
                            std::move(onClick));
}

// Builds a fixed set of room buttons in advance, hidden and without text. Listing rooms then means
// filling and activating buttons, not creating nodes, and rooms beyond ROOM_BUTTON_NUMBER have no
// button of their own.
void AddJoinPage(Node& area, MatchingControl* c) {
    Node& page = AddPage(area, "Join");
    Node& panel = ScreenLayout::Panel(page, "Panel", {500, 130}, {0, 250});
    panel.AddComponent<platform::Image>().color = ScreenLayout::PANEL;
    ScreenLayout::AddText(panel, "Text", "", {480, 120}, {0, 0}, 22);
    ScreenLayout::AddText(page, "None", "参加できるルームがありません。", {480, 60}, {0, 40}, 26,
                          ScreenLayout::WHITE);
    Node& buttons = ScreenLayout::Panel(page, "Buttons", {460, 420}, {0, -20});
    for (int32_t i = 0; i < UI_MatchingSelect::ROOM_BUTTON_NUMBER; ++i) {
        // The row centres start at 160 and go down by 82, which leaves 10 between buttons 72 high.
        // Index 4 lands at 160 - 328 = -168 and ends at -204, just inside the panel's lower edge
        // at -210. The index is captured by value, so each button passes its own number to
        // ClickJoin.
        platform::Button& room = ScreenLayout::AddButton(
            buttons, "Room" + std::to_string(i), "", {440, 72},
            {0, 160.0f - 82.0f * static_cast<float>(i)}, E_SE::DECIDE, [c, i] { c->ClickJoin(i); });
        platform::Text& nameText =
            ScreenLayout::AddText(room.node(), "Name", "", {320, 64}, {-50, 0}, 26,
                                  ScreenLayout::INK, platform::TextAlign::Left);
        // Room names are typed by players, so markup in them is shown as plain characters and not
        // applied as formatting.
        nameText.style.richText = false;
        // The name spans -210 to 110 and the number 120 to 210, so the two columns stay 10 apart
        // within the button.
        ScreenLayout::AddText(room.node(), "Number", "", {90, 64}, {165, 0}, 26, ScreenLayout::INK,
                              platform::TextAlign::Right);
        room.node().SetActive(false);
    }
}

// The button names repeat those of the pages they lead to, so a lookup needs the whole path:
// "TopMenu/Find" is the button, while "Find" under the safe area is the page.
void AddTopMenu(Node& area, MatchingControl* c) {
    Node& menu = AddPage(area, "TopMenu");
    ScreenLayout::AddButton(menu, "Find", "ルーム検索", kMenuButton, {0, 165}, E_SE::DECIDE,
                            [c] { c->ClickSelectFind(); });
    ScreenLayout::AddButton(menu, "Join", "ルーム参加", kMenuButton, {0, 55}, E_SE::DECIDE,
                            [c] { c->ClickSelectJoin(); });
    ScreenLayout::AddButton(menu, "Create", "ルーム作成", kMenuButton, {0, -55}, E_SE::DECIDE,
                            [c] { c->ClickSelectCreate(); });
    ScreenLayout::AddButton(menu, "Help", "説明", kMenuButton, {0, -165}, E_SE::DECIDE,
                            [c] { c->ClickSelectHelp(); });
}

UI_MatchingSelect& BuildMatchingSelect(Node& canvas, MatchingControl* c) {
    Node& widget = ScreenLayout::Widget(canvas, "UI_MatchingSelect");
    UI_MatchingSelect& select = widget.AddComponent<UI_MatchingSelect>();
    Node& area = *widget.FindChild("SafeArea");
    platform::Text& title = ScreenLayout::AddHeader(area, "");
    // AddHeader names its node "Header". Here it becomes "Title" and starts empty, so code that
    // sets the caption must look for the new name.
    title.node().SetName("Title");
    AddTopMenu(area, c);
    AddNamePage(area, "Find", "検索するルーム名を入力してください", "検索",
                [c] { c->ClickFind(); });
    AddJoinPage(area, c);
    AddNamePage(area, "Create", "作成するルーム名を入力してください", "作成",
                [c] { c->ClickCreate(); });
    Node& help = AddPage(area, "Help");
    // The text is still empty at this point. Fitting it now attaches the fitter, which measures
    // again once the help text is set.
    ScreenLayout::FitContentToText(
        ScreenLayout::AddScrollText(help, "Scroll", {500, 700}, {0, 20}, 22));
    // The message is kept by pointer as well as by name, and it sits outside the pages, so hiding
    // a page does not hide it.
    select.m_textTap = &ScreenLayout::AddText(area, "WaitingMessage", "", {500, 80}, {0, 0}, 36,
                                              ScreenLayout::WHITE);
    select.m_textTap->node().SetActive(false);
    ScreenLayout::AddButton(area, "ReturnButton", "戻る", {240, 72}, {0, -400}, E_SE::CANCEL,
                            [c] { c->ClickReturn(); });
    return select;
}

// The connection of this visit, with its message box and chat window, which go with it from
// scene to scene.
NetworkManager& BuildNetworkManager(Node& root) {
    // Lies directly under the root, beside the canvas, which is why the dialog and chat paths
    // begin with "NetworkManager" and not with "Canvas".
    Node& node = root.AddChild("NetworkManager");
    node.rect().Stretch();
    node.SetSortingOrder(800);
    NetworkManager& manager = node.AddComponent<NetworkManager>();
    manager.m_UI_ChatWindow = &UI_ChatWindow::Build(node.AddChild("UI_ChatWindow"));
    // Shares its node name with the lobby's own message box under the canvas, but the two are
    // separate objects; only this one goes along with the connection.
    manager.m_UI_OK_Button = &UI_OnlineDialog::Build(node.AddChild("UI_OK_Button"));
    // The lobby and the waiting room leave through the routing scene.
    manager.offlineScene = "OnlineEnd";
    return manager;
}

// Rows are 60 high and 70 apart from 220 downwards. The fifth row is centred at -60 and ends at
// -90, above the start button's upper edge at -108. A sixth at -130 would overlap the button, so a
// larger PLAYER_ROW_NUMBER needs a new layout.
void AddPlayerRows(Node& area, OnlineStartControl* c) {
    Node& players = ScreenLayout::Panel(area, "Players", {480, 520}, {0, 110});
    for (int32_t i = 0; i < UI_MatchPlayers::PLAYER_ROW_NUMBER; ++i) {
        Node& row = ScreenLayout::Panel(players, "Player" + std::to_string(i), {440, 60},
                                        {0, 220.0f - 70.0f * static_cast<float>(i)});
        row.AddComponent<platform::Image>().color = ScreenLayout::PANEL;
        // Player names are shown literally too, with markup switched off.
        ScreenLayout::AddText(row, "Text", "", {400, 56}, {0, 0}, 28).style.richText = false;
        row.SetActive(false);
    }
    ScreenLayout::AddButton(players, "Start", "ゲーム開始", {300, 84}, {0, -150}, E_SE::DECIDE,
                            [c] { c->ClickStart(); });
}

// The match controller and its four synchronisers; they stay with the room from here on.
OL_GameController& BuildMatchController(Node& root) {
    auto& olgc = root.AddChild("OL_GameController").AddComponent<OL_GameController>();
    // The manager is made by the lobby scene and is carried over. If there is none, the controller
    // is still built, but it gets no room client here.
    if (NetworkManager* manager = NetworkManager::instance()) {
        olgc.SetRoomClient(manager->Client());
    }
    // The synchronisers are passed by position. C++ does not fix the order in which arguments are
    // evaluated, so the order of these four nodes under the root is not fixed either, and nothing
    // should depend on it.
    olgc.SetSynchronisers(
        &root.AddChild("OL_GC_Declaration").AddComponent<OL_GC_Declaration>(),
        &root.AddChild("OL_GC_SelectAdjutantCard").AddComponent<OL_GC_SelectAdjutantCard>(),
        &root.AddChild("OL_GC_SelectNapoleonHand").AddComponent<OL_GC_SelectNapoleonHand>(),
        &root.AddChild("OL_GC_Trick").AddComponent<OL_GC_Trick>());
    return olgc;
}

}  // namespace

// The name "OnlineEnd" is also the string BuildNetworkManager stores in offlineScene, so the two
// have to change together.
void Screens::RegisterOnline(platform::Engine& engine) {
    engine.RegisterScene("Matching", &Screens::BuildMatching);
    engine.RegisterScene("OnlineStart", &Screens::BuildOnlineStart);
    engine.RegisterScene("OnlineEnd", &Screens::BuildOnlineEnd);
}

void Screens::BuildMatching(Node& root) {
    Node& canvas = ScreenLayout::Canvas(root);
    // Added first because the lobby's buttons capture this controller's address.
    MatchingControl& control = canvas.AddComponent<MatchingControl>();
    control.m_UI_MatchingSelect = &BuildMatchingSelect(canvas, &control);
    Node& box = canvas.AddChild("UI_OK_Button");
    // Build sets up the box on the given node, so it has to run before the component is fetched
    // from that node below. The box stays hidden until it is needed.
    UI_OK_Button::Build(box);
    box.SetActive(false);
    control.m_UI_OK_Button = box.GetComponent<UI_OK_Button>();

    // The result is not kept; later code such as BuildMatchController gets the manager through
    // NetworkManager::instance().
    BuildNetworkManager(root);
    control.matchMake = &root.AddChild("MatchMake").AddComponent<MatchMake>();
    UI_NetworkStatus::Build(root.AddChild("UI_NetworkStatus"));
}

void Screens::BuildOnlineStart(Node& root) {
    Node& canvas = ScreenLayout::Canvas(root);
    OnlineStartControl& control = canvas.AddComponent<OnlineStartControl>();
    OnlineStartControl* c = &control;
    // The match controller goes under the root, not the canvas, so it is no part of the waiting
    // room's widgets.
    control.m_OLGC = &BuildMatchController(root);
    Node& widget = ScreenLayout::Widget(canvas, "UI_MatchPlayers");
    control.m_UI_MatchPlayers = &widget.AddComponent<UI_MatchPlayers>();
    Node& area = *widget.FindChild("SafeArea");
    ScreenLayout::AddHeader(area, "参加者一覧");
    AddPlayerRows(area, c);
    // Fits between its neighbours: the start button ends at 110 - 150 - 42 = -82, this panel
    // covers -100 to -330, and the return button begins at -364.
    Node& panel = ScreenLayout::Panel(area, "Panel", {480, 230}, {0, -215});
    ScreenLayout::FitContentToText(
        ScreenLayout::AddScrollText(panel, "Scroll", {480, 230}, {0, 0}, 22));
    ScreenLayout::AddButton(area, "ReturnButton", "戻る", {240, 72}, {0, -400}, E_SE::CANCEL,
                            [c] { c->ClickReturn(); });
}

void Screens::BuildOnlineEnd(Node& root) {
    Node& canvas = ScreenLayout::Canvas(root);
    // This scene has no widgets, only the background and its controller, so there is nothing here
    // for the player to press.
    canvas.AddComponent<OnlineEndControl>();
}
