/*
 * Presents a finished match as a timed sequence and offers the way to the menu and to sharing.
 * Start launches Presentation as a task, which keeps the buttons disabled while it awaits the
 * interstitial ad, reveals the result step by step and possibly asks for a review. The static text
 * builders work from ResultData, and ConvertName also consults the save data and VariableManager.
 * Share runs as a separate task guarded by m_bSharing. Because the tasks and ad callbacks span
 * frames, OnDestroy detaches the callbacks that capture this object.
 */
#include "screens/ResultControl.h"

#include <memory>

#include "framework/capture/ScreenShot.h"
#include "framework/sound/SE2DManager.h"
#include "framework/text/ConstColor.h"
#include "framework/text/ConstString.h"
#include "framework/text/Defines.h"
#include "framework/ui/SkippableWaitForSeconds.h"
#include "framework/ui/Utility.h"
#include "framework/utility/StringUtility.h"
#include "match/VariableManager.h"
#include "platform/core/Log.h"
#include "platform/core/Utf16.h"
#include "platform/engine/Input.h"
#include "platform/services/DeviceServices.h"
#include "save/SaveDataManager.h"
#include "screens/InAppReview.h"
#include "screens/UI_Result.h"
#include "services/AdBanner.h"
#include "services/AdInterstitial.h"
#include "services/AnalyticsUtility.h"

using E_STRING = ConstString::E_STRING;

namespace {

// A wait that ends after the given time or as soon as a tap is released, so an impatient user can
// step through the presentation.
SkippableWaitForSeconds Skippable(float fTime) {
    return SkippableWaitForSeconds(fTime, [] { return platform::Input::TapReleased(); });
}

std::string Role(E_STRING eRole, const char* colour) {
    return StringUtility::Convert(ConstString::Get(eRole), {colour});
}

// Null when there is no save manager; callers must check the result.
SD_User* User() {
    SaveDataManager* save = SaveDataManager::instance();
    return save != nullptr ? save->USER() : nullptr;
}

}  // namespace

std::string ResultControl::ConvertName(Seat ePlayer, Seat eMyPlayer) {
    const VariableManager& vm = VariableManager::instance();
    // The user's own seat is settled first, online or not, and this name is coloured but not
    // padded.
    if (ePlayer == eMyPlayer) {
        SD_User* user = User();
        return StringUtility::ModifyColor(user != nullptr ? user->PLAYER_NAME() : std::string(),
                                          ConstColor::Get(ConstColor::E_COLOR::RESULT_MY_COLOR));
    }
    const auto defaultName = [ePlayer] {
        // Adds the seat index to the first computer name, so the name entries in E_STRING must
        // stay consecutive and in the same order as Seat.
        return ConstString::Get(static_cast<E_STRING>(
            static_cast<int32_t>(E_STRING::COM_NAME_DEALER) + static_cast<int32_t>(ePlayer)));
    };
    if (!vm.bOnlineResult) {
        return defaultName();
    }
    for (const VariableManager::PlayerName& entry : vm.m_listOnlinePlayerName) {
        if (entry.m_ePlayer == ePlayer) {
            std::string name = entry.m_strName;
            // Length is counted in UTF-16 units, not bytes, because the UTF-8 size of a Japanese
            // name would be too large. With a limit of six, a four-character name gets two wide
            // spaces; a longer name is not cut.
            for (size_t n = platform::Utf16::Length(name);
                 n < static_cast<size_t>(Defines::Game::MAX_NAME_LENGTH); ++n) {
                name += "\u3000";
            }
            return name;
        }
    }
    // An online seat without a recorded name falls back to its default one.
    return defaultName();
}

std::vector<std::string> ResultControl::GetWinMember(const ResultData& r) {
    const bool u = r.IsMyPlayerInNapoleonForce();
    std::vector<std::string> lines;
    if (!r.m_bNapoleonForceWin) {
        for (int32_t i = 0; i < 5; ++i) {
            const auto seat = static_cast<Seat>(i);
            // The allied winners are whoever is neither Napoleon nor adjutant: three lines
            // normally, four when Napoleon is his own adjutant.
            if (seat != r.m_eNapoleon && seat != r.m_eAdjutant) {
                // Blue marks the user's side and red the opposing one, here and in the two detail
                // texts. If the allies win while the user is with Napoleon, their mark is red.
                lines.push_back(Role(E_STRING::ROLE_ALLIED_FORCES, u ? "red" : "blue") + "：" +
                                ConvertName(seat, r.m_eMyPlayer));
            }
        }
        return lines;
    }
    const char* colour = u ? "blue" : "red";
    // One person in both roles gets a single combined line, so the name is not listed twice.
    if (r.IsNapoleonAdjutant()) {
        lines.push_back(Role(E_STRING::ROLE_NAPOLEON_AND_ADJUTANT, colour) + "：" +
                        ConvertName(r.m_eNapoleon, r.m_eMyPlayer));
        return lines;
    }
    lines.push_back(Role(E_STRING::ROLE_NAPOLEON, colour) + "：" +
                    ConvertName(r.m_eNapoleon, r.m_eMyPlayer));
    lines.push_back(Role(E_STRING::ROLE_ADJUTANT, colour) + "：" +
                    ConvertName(r.m_eAdjutant, r.m_eMyPlayer));
    return lines;
}

std::string ResultControl::GetNapoleonForceText(const ResultData& r) {
    const bool u = r.IsMyPlayerInNapoleonForce();
    return std::string("<color=") + (u ? "blue" : "red") + ">ナポレオン軍</color>は宣言" +
           std::to_string(r.m_nNapoleonDeclareNum) + "枚に対し、\n" +
           std::to_string(r.m_nNapoleonForcePoints) + "枚の絵札を獲得しました。";
}

std::string ResultControl::GetAlliedForceText(const ResultData& r) {
    const bool u = r.IsMyPlayerInNapoleonForce();
    return std::string("<color=") + (u ? "red" : "blue") + ">連合軍</color>は\n" +
           std::to_string(r.m_nAlliedForcePoints) + "枚の絵札を獲得しました。";
}

std::string ResultControl::GetShareText(const ResultData& r) {
    std::string text = "#ナポレオン #トランプゲーム\n";
    if (r.IsMyPlayerInNapoleonForce()) {
        // The double role must be tested first, since such a player also matches the Napoleon test
        // below.
        if (r.IsNapoleonAdjutant()) {
            text += "ナポレオンかつ副官になり";
        } else if (r.m_eMyPlayer == r.m_eNapoleon) {
            text += "ナポレオンになり";
        } else {
            text += "副官になり";
        }
    } else {
        text += "連合軍になり";
    }
    text += r.IsPlayerWin() ? "勝利しました。" : "敗北しました。";
    text += "\n\nナポレオン軍の宣言枚数：" + std::to_string(r.m_nNapoleonDeclareNum) + "枚";
    text += "\nナポレオン軍の獲得枚数：" + std::to_string(r.m_nNapoleonForcePoints) + "枚";
    text +=
        "\n連合軍の獲得枚数\u3000\u3000\u3000：" + std::to_string(r.m_nAlliedForcePoints) + "枚";
    // The line introduces the store link that the share sheet appends; a build without one
    // leaves no dangling label.
    if (!Defines::General::GetStoreRedirectURL().empty()) {
        text += "\n\niOS/Android:";
    }
    return text;
}

bool ResultControl::IsReviewRequested(const ResultData& r) {
    SaveDataManager* save = SaveDataManager::instance();
    // Missing save data counts as no request. This check also protects the dereferences in the
    // return line.
    if (save == nullptr || save->USER() == nullptr || save->GAME_LOG() == nullptr) {
        return false;
    }
    return save->USER()->REVIEW_REQUEST() && save->GAME_LOG()->PLAY_COUNT() >= 5 && r.IsPlayerWin();
}

void ResultControl::Start() {
    StartTask(Presentation());
}

void ResultControl::OnDestroy() {
    // An ad still open when the scene goes must not call back into it.
    if (!AdInterstitial::IsNull()) {
        AdInterstitial::instance()->OnOpening = nullptr;
        AdInterstitial::instance()->OnClosed = nullptr;
    }
    VariableManager::instance().ResetOnlineParameter();
}

platform::Task ResultControl::ShowInterstitial() {
    if (AdInterstitial::IsNull()) {
        co_return;
    }
    AdInterstitial* ad = AdInterstitial::instance();
    if (ad->IsLoaded()) {
        // The flag is cleared and both callbacks are set before Show, so an opening reported
        // during that call is not lost.
        m_bAdShowing = false;
        ad->OnOpening = [this] { m_bAdShowing = true; };
        ad->OnClosed = [this] { m_bAdShowing = false; };
        ad->Show();
        // Gives the opening callback time to set the flag; checked straight after Show, it could
        // still be false and the wait would end at once.
        co_await platform::WaitForSeconds{0.1f};
        platform::WaitWhile showing{[this] { return m_bAdShowing; }};
        co_await showing;
    }
    // The ad object is dropped whether or not an ad was loaded and shown.
    AdInterstitial::Destroy();
}

platform::Task ResultControl::Presentation() {
    VariableManager& vm = VariableManager::instance();
    // A copy, so the whole sequence shows one result even though it is spread over many frames.
    const ResultData r = vm.resultData;
    platform::Log::Info(std::string("オンラインのリザルト:") +
                        (vm.bOnlineResult ? "True" : "False"));
    platform::Log::Info("切断された:" + NameOf(vm.m_eDisconnectStatus));
    if (vm.bOnlineResult) {
        AnalyticsUtility::SendOnlineResult(vm.IsDisconnect());
    }
    UI_Result* ui = m_UI_Result;
    if (ui == nullptr) {
        co_return;
    }
    // The buttons stay disabled until the last line of this task, which keeps the user from
    // leaving or sharing halfway.
    ui->ValidButton(false);
    ui->Clear();
    // The interstitial must finish first; the banner and the result appear after it. The half
    // second that follows cannot be skipped by a tap.
    co_await ShowInterstitial();
    if (m_AdBanner != nullptr) {
        m_AdBanner->Show();
    }
    co_await platform::WaitForSeconds{0.5f};

    ui->SetWinTeam(r.m_bNapoleonForceWin, r.IsMyPlayerInNapoleonForce());
    co_await Skippable(0.75f);
    const std::vector<std::string> lines = GetWinMember(r);
    std::string members;
    for (const std::string& line : lines) {
        // The text grows by one winner at a time and is set again as a whole, with a blank line
        // between entries. Three winners take three steps of up to 0.3 seconds.
        members += (members.empty() ? "" : "\n\n") + line;
        ui->SetWinMemberText(members);
        co_await Skippable(0.3f);
    }
    platform::Log::Info(std::to_string(lines.size()) + "人が勝ったので、調整する");
    // The line count equals the number of winners, except that a combined Napoleon and adjutant
    // counts as one.
    ui->SetMemberNumber(static_cast<int>(lines.size()));
    co_await Skippable(0.5f);
    ui->SetNapoleonForceText(GetNapoleonForceText(r));
    co_await Skippable(0.5f);
    ui->SetAlliedForceText(GetAlliedForceText(r));
    co_await Skippable(0.5f);

    if (IsReviewRequested(r)) {
        co_await InAppReview::Request([] {
            if (SD_User* user = User()) {
                // Once this callback has run, IsReviewRequested returns false unless the flag is
                // set again.
                user->SetREVIEW_REQUEST(false);
                user->Save(false);
            }
        });
    }
    ui->ValidButton(true);
}

void ResultControl::Click() {
    if (SE2DManager* se = SE2DManager::instance()) {
        se->Play(SoundIDs::E_SE2D::DECIDE, 1.0f);
    }
    Utility::LoadScene("Menu");
    AnalyticsUtility::CustomEvent(AnalyticsUtility::Event::RESULT_CLICK);
}

void ResultControl::ClickSharaButton() {
    if (m_bSharing) {
        return;
    }
    // Set before the task starts, so repeated presses during its one-second delay do not open a
    // second share sheet.
    m_bSharing = true;
    StartTask(Share());
}

platform::Task ResultControl::Share() {
    co_await platform::WaitForSeconds{1.0f};
    const std::string text = GetShareText(VariableManager::instance().resultData);
    const std::string& url = Defines::General::GetStoreRedirectURL();
    const std::string path =
        ScreenShot::GetTemporaryFilePath(std::string(Defines::FileName::GAME_END_SS));
    // The screenshot is optional: when the file does not exist, an empty path is passed and the
    // text and link are still shared.
    platform::Services::Device().Share(text, url, ScreenShot::IsExistFile(path) ? path : "");
    // Cleared after the share call, which lets the button work again.
    m_bSharing = false;
    AnalyticsUtility::CustomEvent(AnalyticsUtility::Event::RESULT_SHARE);
}
