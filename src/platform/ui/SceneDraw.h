#pragma once

#include <vector>

#include "platform/ui/Graphic.h"

namespace platform {

class Node;

// The scene as the window shows it, handed to a DrawContext: the graphics of active nodes in
// tree order (parents first, later siblings on top), clip regions around their children, then
// the keyboard focus frame and the placeholders of the test ad service. The window's renderer
// draws through it, and the redraw check records through it, so both always see the same calls.
void DrawScene(DrawContext& context, const std::vector<Node*>& topLevelNodes);

}  // namespace platform
