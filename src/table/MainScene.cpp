#include "table/MainScene.h"

#include <string>
#include <utility>

#include "framework/singleton/SpritePooler.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/SpriteRegistry.h"
#include "services/AdBanner.h"
#include "table/UI_CenterInfo.h"
#include "table/UI_Dealing.h"
#include "table/UI_Declare.h"
#include "table/UI_DropCards.h"
#include "table/UI_Explain.h"
#include "table/UI_FieldCards.h"
#include "table/UI_GameResult.h"
#include "table/UI_Input.h"
#include "table/UI_LastTrick.h"
#include "table/UI_Menu.h"
#include "table/UI_MyInfo.h"
#include "table/UI_OK_Button.h"
#include "table/UI_OtherInfos.h"
#include "table/UI_RestCards.h"
#include "table/UI_SelectAdjutantCard.h"
#include "table/UI_ShowAdjutantCard.h"
#include "table/UI_ShowNetworkSettings.h"
#include "table/UI_ShowWinCard.h"
#include "table/UI_TrickPile.h"
#include "table/UI_TutorialMessage.h"
#include "table/UIs.h"
#include "table/WidgetKit.h"

namespace {

// Height of the explanation bar along the top edge; the other seats' panels start below it.
constexpr float kExplainHeight = 36.0f;
constexpr float kFeltBorder = 8.0f;
constexpr float kFieldOffsetY = -40.0f;
// Where the winning-card caption's heights are measured from, below the canvas's top edge.
constexpr float kWinCardTop = 86.0f;

constexpr const char* kSeatNames[MainScene::SEAT_NUM] = {"P0", "P1", "P2", "P3", "P4"};

// Builds one widget on a new child of the canvas and returns its component.
template <class T>
T* AddWidget(platform::Node& canvas, const char* name) {
    platform::Node& node = canvas.AddChild(name);
    T::Build(node);
    return node.GetComponent<T>();
}

void BuildFelt(platform::Node& canvas) {
    platform::Image& edge = WidgetKit::AddImage(canvas, "Table", {}, WidgetKit::FELT_EDGE);
    edge.node().rect().Stretch();
    platform::Image& felt = WidgetKit::AddImage(edge.node(), "Felt", {}, WidgetKit::FELT);
    felt.node().rect().Stretch();
    felt.node().rect().sizeDelta = {-2.0f * kFeltBorder, -2.0f * kFeltBorder};
}

void PlaceFixed(platform::Component* widget, platform::Vector2 anchor, platform::Vector2 size,
                platform::Vector2 position) {
    if (widget != nullptr) {
        WidgetKit::PlaceNode(widget->node(), {anchor, size, position});
    }
}

void Hide(platform::Component* widget) {
    if (widget != nullptr) {
        widget->node().SetActive(false);
    }
}

// The previous trick's view (outside the bundle: the trick phase finds it) above the hand, and
// the press area on the trick pile that asks for it.
void AddLastTrick(platform::Node& canvas, const UIs& uis) {
    Hide(AddWidget<UI_LastTrick>(canvas, "UI_LastTrick"));
    platform::Node* pile = uis.m_UI_FieldCards != nullptr
                               ? uis.m_UI_FieldCards->node().FindChild("SafeArea")
                               : nullptr;
    if (pile != nullptr) {
        UI_TrickPile::Build(*pile);
    }
}

// The widgets in drawing order (later ones on top), wired into the bundle.
void BuildWidgets(platform::Node& canvas, UIs& uis) {
    uis.m_UI_Explain = AddWidget<UI_Explain>(canvas, "UI_Explain");
    uis.m_UI_OtherInfos = AddWidget<UI_OtherInfos>(canvas, "UI_OtherInfos");
    if (uis.m_UI_OtherInfos != nullptr) {
        platform::RectTransform& rt = uis.m_UI_OtherInfos->node().rect();
        rt.sizeDelta = {0.0f, -kExplainHeight};
        rt.anchoredPosition = {0.0f, -kExplainHeight / 2.0f};
    }
    uis.m_UI_FieldCards = AddWidget<UI_FieldCards>(canvas, "UI_FieldCards");
    if (uis.m_UI_FieldCards != nullptr) {
        // Centred between the user's panel (view layout) and the side panels.
        uis.m_UI_FieldCards->node().rect().anchoredPosition.y = kFieldOffsetY;
    }
    uis.m_UI_ShowWinCard = AddWidget<UI_ShowWinCard>(canvas, "UI_ShowWinCard");
    if (uis.m_UI_ShowWinCard != nullptr) {
        // Its two heights count from just below the side panels rather than from the top edge.
        platform::RectTransform& rt = uis.m_UI_ShowWinCard->node().rect();
        const float y = 1.0f - kWinCardTop / platform::Screen::kReferenceHeight;
        rt.anchorMin.y = y;
        rt.anchorMax.y = y;
    }
    uis.m_UI_RestCards = AddWidget<UI_RestCards>(canvas, "UI_RestCards");
    PlaceFixed(uis.m_UI_RestCards, {0.5f, 0.5f}, {540.0f, 200.0f}, {0.0f, 40.0f});
    uis.m_UI_MyInfo = AddWidget<UI_MyInfo>(canvas, "UI_MyInfo");
    uis.m_UI_Input = AddWidget<UI_Input>(canvas, "UI_Input");
    uis.m_UI_Dealing = AddWidget<UI_Dealing>(canvas, "UI_Dealing");
    if (uis.m_UI_Dealing != nullptr) {
        uis.m_UI_Dealing->node().rect().Stretch();
    }
    uis.m_UI_DropCards = AddWidget<UI_DropCards>(canvas, "UI_DropCards");
    if (uis.m_UI_DropCards != nullptr) {
        uis.m_UI_DropCards->node().rect().Stretch();
    }
    AddLastTrick(canvas, uis);
    uis.m_UI_ShowAdjutantCard = AddWidget<UI_ShowAdjutantCard>(canvas, "UI_ShowAdjutantCard");
    uis.m_UI_CenterInfo = AddWidget<UI_CenterInfo>(canvas, "UI_CenterInfo");
    uis.m_UI_GameResult = AddWidget<UI_GameResult>(canvas, "UI_GameResult");
    uis.m_UI_Declare = AddWidget<UI_Declare>(canvas, "UI_Declare");
    uis.m_UI_SelectAdjutantCard = AddWidget<UI_SelectAdjutantCard>(canvas, "UI_SelectAdjutantCard");
    uis.m_UI_OK_Button = AddWidget<UI_OK_Button>(canvas, "UI_OK_Button");
    uis.m_UI_ShowNetworkSettings =
        AddWidget<UI_ShowNetworkSettings>(canvas, "UI_ShowNetworkSettings");
    uis.m_UI_Menu = AddWidget<UI_Menu>(canvas, "UI_Menu");
    uis.m_UI_TutorialMessage = AddWidget<UI_TutorialMessage>(canvas, "UI_TutorialMessage");

    // A bare table shows only the table itself; the phases show the rest when they need it.
    Hide(uis.m_UI_ShowWinCard);
    Hide(uis.m_UI_DropCards);
    Hide(uis.m_UI_ShowAdjutantCard);
    Hide(uis.m_UI_CenterInfo);
    Hide(uis.m_UI_GameResult);
    Hide(uis.m_UI_Declare);
    Hide(uis.m_UI_SelectAdjutantCard);
    Hide(uis.m_UI_OK_Button);
    Hide(uis.m_UI_ShowNetworkSettings);
    Hide(uis.m_UI_Menu);
    Hide(uis.m_UI_TutorialMessage);
}

// The table's banner advert: hidden until the in-game menu opens over the table (the trick
// phase shows and hides it), then at the bottom edge, below the menu's buttons.
void AddBanner(platform::Node& canvas) {
    AdBanner& banner = canvas.AddChild(MainScene::BANNER_NAME).AddComponent<AdBanner>();
    banner.m_bAwakeAd = false;
    banner.m_AdPosition = platform::AdService::Position::Bottom;
}

void AddSceneServices(platform::Node& root) {
    // The card pictures drawn at start-up, for the card views of this scene.
    platform::Node& pool = root.AddChild("SpritePooler");
    pool.AddComponent<SpritePooler>().m_Sprites = platform::SpriteRegistry::All();
    // Keyboard focus for the pickers and dialogs, unless the program keeps a navigator of its
    // own across scenes.
    if (root.engine().FindComponents<platform::FocusNavigator>(true).empty()) {
        root.AddChild("FocusNavigator").AddComponent<platform::FocusNavigator>();
    }
}

}  // namespace

MainScene::PhaseBuilder& MainScene::Hook() {
    static PhaseBuilder hook;
    return hook;
}

void MainScene::SetPhaseBuilder(PhaseBuilder builder) {
    Hook() = std::move(builder);
}

bool MainScene::HasPhaseBuilder() {
    return static_cast<bool>(Hook());
}

const char* MainScene::SeatNodeName(int32_t nSeat) {
    return (nSeat >= 0 && nSeat < SEAT_NUM) ? kSeatNames[nSeat] : "";
}

void MainScene::Build(platform::Node& root) {
    AddSceneServices(root);
    platform::Node& canvas = root.AddChild(CANVAS_NAME);
    canvas.rect().Stretch();
    BuildFelt(canvas);
    UIs& uis = canvas.AddComponent<UIs>();
    BuildWidgets(canvas, uis);
    AddBanner(canvas);

    std::array<platform::Node*, SEAT_NUM> seats{};
    for (int32_t i = 0; i < SEAT_NUM; ++i) {
        seats[static_cast<std::size_t>(i)] = &root.AddChild(kSeatNames[i]);
    }
    platform::Node& phase = root.AddChild(PHASE_NODE_NAME);
    if (const PhaseBuilder& hook = Hook()) {
        hook(Context{root, uis, seats, phase});
    }
}

void MainScene::Register(platform::Engine& engine) {
    engine.RegisterScene(SCENE_NAME, &MainScene::Build);
}
