#pragma once

#include "match/GameInfo.h"
#include "platform/engine/Component.h"

// The match record of the table scene; it lives and dies with the scene.
class GameInfoHolder : public platform::Component {
public:
    GameInfo& Get() { return m_GameInfo; }

private:
    GameInfo m_GameInfo;
};
