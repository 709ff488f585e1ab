#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

class UIs;

// Builds the table scene "Main": the green table, every table widget at its place on the
// 540 × 960 canvas, the widget bundle UIs (on the node "Canvas") wired to all 18 widgets, the
// five seat nodes "P0".."P4" and the node of the first phase "GC_Initialize".
//
// The seats' and phases' components belong to the match flow, which this library does not
// link: the match flow registers a phase builder, and Build hands it the nodes to fill. Without
// one the seat and phase nodes stay empty (a bare table, as the widget tests use it).
//
// Widget nodes are children of "Canvas", named after the bundle's members without the "m_"
// prefix ("Canvas/UI_Declare", "Canvas/UI_MyInfo", ...).
class MainScene {
public:
    static constexpr const char* SCENE_NAME = "Main";
    static constexpr const char* CANVAS_NAME = "Canvas";
    static constexpr const char* PHASE_NODE_NAME = "GC_Initialize";
    // The canvas child holding the banner advert (hidden until the trick phase shows it).
    static constexpr const char* BANNER_NAME = "AdBanner";
    static constexpr int32_t SEAT_NUM = 5;

    // What the phase builder gets: the scene root, the wired bundle, the empty seat nodes
    // ("P0".."P4", seat i is node i) and the empty first-phase node.
    struct Context {
        platform::Node& root;
        UIs& uis;
        std::array<platform::Node*, SEAT_NUM> seats;
        platform::Node& phase;
    };
    using PhaseBuilder = std::function<void(const Context&)>;

    // Set by the match flow before the scene is loaded; an empty function removes it.
    static void SetPhaseBuilder(PhaseBuilder builder);
    static bool HasPhaseBuilder();

    // The scene builder (Engine::Builder): fills the scene root.
    static void Build(platform::Node& root);
    // Registers "Main" with this builder.
    static void Register(platform::Engine& engine);

    // The seat node's name for seat i ("P0".."P4").
    static const char* SeatNodeName(int32_t nSeat);

private:
    static PhaseBuilder& Hook();
};
