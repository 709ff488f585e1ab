#pragma once

#include "phases/GameController.h"

class SD_GameLog;

// The end of the match: the statistics of a finished match outside the tutorial, the result
// handed to the result screen, and the way out of the table.
class GC_EndGame : public GameController {
public:
    // Adds the finished match, as the user's seat played it, to the statistics and saves them.
    static void SaveGameLog(const GameInfo& gameInfo, SD_GameLog& log);
    void SaveGameLog();
    void SetResultSceneParameter();

protected:
    platform::Task PhaseTask() override;
    // Online: leaves the room, which then changes the scene.
    virtual void EndNetwork();

private:
    bool m_bDone = false;
};
