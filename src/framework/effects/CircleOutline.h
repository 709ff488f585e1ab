#pragma once

#include "platform/ui/Effects.h"

// The same outline as Outline8, kept as its own type for the widgets that look for it.
class CircleOutline : public platform::OutlineEffect {};
