#pragma once

#include <array>

namespace platform {
class Engine;
class Node;
}  // namespace platform
class UIs;

// Puts the match into the table scene: the match record, the five seats "P0".."P4" and the
// first phase, and registers the phase templates from which each phase makes its successor.
class PhaseBuilder {
public:
    // Registers "GC_Initialize" .. "GC_EndGame" (each already naming its successor).
    static void RegisterTemplates(platform::Engine& engine);
    // Fills the seat nodes (made under `root` where none is given) and the first-phase node,
    // and adds the node "GameInfo" with the match record under `root`.
    static void BuildInto(platform::Node& root, UIs* uis,
                          const std::array<platform::Node*, 5>& seats, platform::Node& phase);
    // The same with new nodes "P0".."P4" and "GC_Initialize" under `root`.
    static void Build(platform::Node& root, UIs* uis);
    // Makes the table scene's builder put the match in (MainScene's phase hook).
    static void Install();
    // Install, then register the scene "Main" with the engine.
    static void RegisterMainScene(platform::Engine& engine);
};
