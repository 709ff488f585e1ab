/*
 * Shows the outcome on the table, saves a picture of it and holds it briefly before moving on. One
 * conversion from game info to result data feeds the sound and banner here, and the end-of-match
 * phase calls it too, so both report the same outcome. The banner goes up before the picture is
 * taken, so that it can appear in it.
 */
#include "phases/GC_Result.h"

#include "framework/capture/ScreenShot.h"
#include "framework/sound/SoundIDs.h"
#include "framework/text/ConstString.h"
#include "framework/text/Defines.h"
#include "framework/utility/EX_string.h"
#include "match/GameInfo.h"
#include "platform/engine/Input.h"
#include "table/TableSound.h"
#include "table/UI_GameResult.h"
#include "table/UIs.h"

ResultData GC_Result::MakeResultData(const GameInfo& gameInfo) {
    ResultData result;
    result.m_bNapoleonForceWin = gameInfo.IsNapoleonForceWin();
    result.m_eNapoleon = gameInfo.m_eNapoleonPlayer;
    result.m_eAdjutant = gameInfo.m_eAdjutantPlayer;
    result.m_eMyPlayer = gameInfo.m_eMyPlayer;
    result.m_nNapoleonForcePoints = gameInfo.GetNapoleonForcePoint();
    result.m_nNapoleonDeclareNum = gameInfo.m_NapoleonDeclare.NUMBER();
    result.m_nAlliedForcePoints = gameInfo.GetAlliedForcePoint();
    return result;
}

// The wording follows the winning side and the colour follows the user's side. If the allied
// forces win perfectly against a user on the Napoleon side, their perfect-win text appears in red.
std::string GC_Result::GetResultText(const ResultData& result) {
    using E_STRING = ConstString::E_STRING;
    E_STRING entry = E_STRING::INVALID;
    if (result.m_bNapoleonForceWin) {
        entry = result.IsPerfectWin() ? E_STRING::GAME_RESULT_NAPOLEON_PERFECT_WIN
                                      : E_STRING::GAME_RESULT_NAPOLEON_WIN;
    } else {
        entry = result.IsPerfectWin() ? E_STRING::GAME_RESULT_ALLIED_FORCES_PERFECT_WIN
                                      : E_STRING::GAME_RESULT_ALLIED_FORCES_WIN;
    }
    const platform::Color color =
        result.IsPlayerWin() ? platform::Color{0, 0, 1, 1} : platform::Color{1, 0, 0, 1};
    return EX_string::Colored(ConstString::Get(entry), color);
}

std::string GC_Result::GetScreenShotPath() {
    // The file name is a constant, so there is one picture at a time and the path can be rebuilt
    // without keeping it.
    return ScreenShot::GetTemporaryFilePath(std::string(Defines::FileName::GAME_END_SS));
}

void GC_Result::ShowResult() {
    UI_GameResult& banner = *m_UIs->m_UI_GameResult;
    banner.node().SetActive(true);
    const ResultData result = MakeResultData(*m_GameInfo);
    PlayTableSE(result.IsPlayerWin() ? SoundIDs::E_SE2D::WIN : SoundIDs::E_SE2D::LOSE);
    banner.SetText(GetResultText(result));
}

platform::Task GC_Result::PhaseTask() {
    ShowResult();
    // The picture of the last match must not be shared as this one's, even when it was left
    // read-only or this match takes none.
    const std::string path = GetScreenShotPath();
    ScreenShot::DeleteFile(path);
    // A tutorial takes no picture, but the old one has already been deleted by then.
    if (!IsTutorial()) {
        gcPrint("ss begin");
        co_await ScreenShot::TakeAndSave(path, false, false);
        gcPrint("ss end");
    }
    // This short wait cannot be skipped. The next one lasts up to 3 seconds and ends on a tap, so
    // the banner stays between about 0.1 and 3.1 seconds more.
    co_await platform::WaitForSeconds{0.1f};
    co_await platform::SkippableWaitForSeconds(3.0f, [] { return platform::Input::TapReleased(); });
    GoNext();
}
