#include "phases/GC_Result.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "framework/sound/SoundIDs.h"
#include "framework/text/ConstString.h"
#include "framework/text/Defines.h"
#include "framework/utility/EX_string.h"
#include "match/GameInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/ScreenCapture.h"
#include "table/TableSound.h"
#include "table/UI_GameResult.h"
#include "table/UIs.h"

namespace {

// Seconds of frame time the end-of-match picture may take.
constexpr double kScreenShotTimeLimit = 5.0;

}  // namespace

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
    return (platform::Paths::CacheDir() / std::string(Defines::FileName::GAME_END_SS)).string();
}

void GC_Result::ShowResult() {
    UI_GameResult& banner = *m_UIs->m_UI_GameResult;
    banner.node().SetActive(true);
    const ResultData result = MakeResultData(*m_GameInfo);
    PlayTableSE(result.IsPlayerWin() ? SoundIDs::E_SE2D::WIN : SoundIDs::E_SE2D::LOSE);
    banner.SetText(GetResultText(result));
}

platform::Task GC_Result::TakeScreenShot(const std::string& path) {
    platform::ScreenCapture* capture = platform::ScreenCapture::Current();
    if (capture == nullptr) {
        gcPrint("画面の保存先がないのでスクリーンショットを撮らない");
        co_return;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // The flag outlives this phase should the scene go before the capture reports back.
    auto done = std::make_shared<bool>(false);
    m_pShotDone = done;
    capture->CaptureNextFrame(path, false, false, [done](bool) { *done = true; });
    // A capture that never reports back must not hold the match on the table.
    const double deadline = platform::Time::timeAsDouble() + kScreenShotTimeLimit;
    while (!*m_pShotDone && platform::Time::timeAsDouble() < deadline) {
        co_await platform::NextFrame{};
    }
    if (!*m_pShotDone) {
        gcPrint("ss time over");
    }
}

platform::Task GC_Result::PhaseTask() {
    ShowResult();
    const std::string path = GetScreenShotPath();
    std::error_code error;
    std::filesystem::remove(path, error);
    if (!IsTutorial()) {
        gcPrint("ss begin");
        co_await TakeScreenShot(path);
        gcPrint("ss end");
    }
    co_await platform::WaitForSeconds{0.1f};
    co_await platform::SkippableWaitForSeconds(3.0f, [] { return platform::Input::TapReleased(); });
    GoNext();
}
