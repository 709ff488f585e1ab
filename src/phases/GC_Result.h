#pragma once

#include <string>

#include "match/ResultData.h"
#include "phases/GameController.h"

// The outcome on the table: which side won, perfect or not, in the user's colours, with the
// win or lose sound and the picture of the table for sharing.
class GC_Result : public GameController {
public:
    void ShowResult();
    // The outcome of the match as the result screen receives it.
    static ResultData MakeResultData(const GameInfo& gameInfo);
    // The banner text, coloured blue when the user's side won and red when it lost.
    static std::string GetResultText(const ResultData& result);
    // Where the end-of-match picture is kept.
    static std::string GetScreenShotPath();

protected:
    platform::Task PhaseTask() override;
};
