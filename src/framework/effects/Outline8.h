#pragma once

#include "platform/ui/Effects.h"

// An outline of copies shifted in m_nEffectNumber directions around a text or image.
class Outline8 : public platform::OutlineEffect {};
