#pragma once

#include "platform/engine/Component.h"

// The base of every screen controller: one per scene, on the scene's "Canvas" node.
class SceneControl : public platform::Component {};
