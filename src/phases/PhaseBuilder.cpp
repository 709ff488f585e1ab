/*
 * Builds a match inside a scene tree: the templates are registered, then the match record, the
 * seats and the first phase are made and joined. The phases form a chain through m_Next, which
 * holds the template name of the successor, so a renamed template must be renamed in the entry
 * before it too. Install leaves the same work to the table scene, which calls it with its own
 * nodes.
 */
#include "phases/PhaseBuilder.h"

#include <string>

#include "phases/GC_Dealing.h"
#include "phases/GC_DecideOrder.h"
#include "phases/GC_Declaration.h"
#include "phases/GC_EndGame.h"
#include "phases/GC_Initialize.h"
#include "phases/GC_Result.h"
#include "phases/GC_SelectAdjutantCard.h"
#include "phases/GC_SelectNapoleonHand.h"
#include "phases/GC_Trick.h"
#include "phases/GameInfoHolder.h"
#include "phases/OL_GameController.h"
#include "phases/PlayerSeat.h"
#include "platform/engine/Engine.h"
#include "table/MainScene.h"

namespace {

// The lambda keeps its own copy of the successor's name, since it runs long after this call has
// returned.
template <class T>
void RegisterPhase(platform::Engine& engine, const std::string& name, std::string next) {
    engine.RegisterTemplate(name,
                            [next](platform::Node& node) { node.AddComponent<T>().m_Next = next; });
}

}  // namespace

void PhaseBuilder::RegisterTemplates(platform::Engine& engine) {
    RegisterPhase<GC_Initialize>(engine, "GC_Initialize", "GC_DecideOrder");
    RegisterPhase<GC_DecideOrder>(engine, "GC_DecideOrder", "GC_Dealing");
    RegisterPhase<GC_Dealing>(engine, "GC_Dealing", "GC_Declaration");
    RegisterPhase<GC_Declaration>(engine, "GC_Declaration", "GC_SelectAdjutantCard");
    RegisterPhase<GC_SelectAdjutantCard>(engine, "GC_SelectAdjutantCard", "GC_SelectNapoleonHand");
    RegisterPhase<GC_SelectNapoleonHand>(engine, "GC_SelectNapoleonHand", "GC_Trick");
    RegisterPhase<GC_Trick>(engine, "GC_Trick", "GC_Result");
    RegisterPhase<GC_Result>(engine, "GC_Result", "GC_EndGame");
    RegisterPhase<GC_EndGame>(engine, "GC_EndGame", "");
}

void PhaseBuilder::BuildInto(platform::Node& root, UIs* uis,
                             const std::array<platform::Node*, 5>& seats, platform::Node& phase) {
    // Runs on every build, so a second table on the same engine registers the same names again.
    RegisterTemplates(root.engine());
    GameInfo& gameInfo = root.AddChild("GameInfo").AddComponent<GameInfoHolder>().Get();
    // Online the table plays the room's match (the controller is in no room offline).
    for (OL_GameController* olgc : root.engine().FindComponents<OL_GameController>(true)) {
        // The first controller whose client is in a room wins; with none, the record gets no
        // controller.
        if (olgc->Client() != nullptr && olgc->Client()->InRoom()) {
            gameInfo.SetOLGC(olgc);
            break;
        }
    }
    for (std::size_t i = 0; i < seats.size(); ++i) {
        // A missing seat 3 becomes a new child "P3"; a given node keeps the name it has, which
        // must already be the one the seat phase looks for.
        platform::Node& seat =
            seats[i] != nullptr ? *seats[i] : root.AddChild("P" + std::to_string(i));
        PlayerSeat::Build(seat);
    }
    GC_Initialize& first = phase.AddComponent<GC_Initialize>();
    // This phase is added by hand and not from its template, so the successor must be set here and
    // agree with RegisterTemplates.
    first.m_Next = "GC_DecideOrder";
    first.SetParam(uis, &gameInfo);
    gameInfo.SetGC(&first);
}

void PhaseBuilder::Build(platform::Node& root, UIs* uis) {
    // The empty braces give five null seats, so each seat node is made new.
    BuildInto(root, uis, {}, root.AddChild("GC_Initialize"));
}

void PhaseBuilder::Install() {
    MainScene::SetPhaseBuilder([](const MainScene::Context& context) {
        BuildInto(context.root, &context.uis, context.seats, context.phase);
    });
}

void PhaseBuilder::RegisterMainScene(platform::Engine& engine) {
    // The hook is set first, so the scene is never registered without the match builder.
    Install();
    MainScene::Register(engine);
}
