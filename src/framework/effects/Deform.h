#pragma once

#include "platform/ui/Effects.h"

// Offsets added to the corners of its node's picture (vecList[i % count] to corner i).
class Deform : public platform::VertexOffsetEffect {};
