#pragma once

#include "match/GameInfo.h"
#include "phases/OL_GameController.h"
#include "platform/engine/Component.h"

// The match record of the table scene; it lives and dies with the scene.
class GameInfoHolder : public platform::Component {
public:
    GameInfo& Get() { return m_GameInfo; }

protected:
    // The room's controller outlives the table scene; it must not keep this record.
    void OnDestroy() override {
        if (OL_GameController* olgc = m_GameInfo.GetOLGC()) {
            olgc->ForgetGameInfo(&m_GameInfo);
        }
    }

private:
    GameInfo m_GameInfo;
};
