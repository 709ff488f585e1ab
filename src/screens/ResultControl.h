#pragma once

#include <string>
#include <vector>

#include "match/ResultData.h"
#include "platform/engine/Task.h"
#include "rules/Seat.h"
#include "screens/SceneControl.h"

class UI_Result;
class AdBanner;

// The result screen: after the match's interstitial ad it presents the winning team, the
// winners one by one and the two sides' details (taps shorten the waits), may ask for a store
// review, then offers the menu and the share buttons.
class ResultControl : public SceneControl {
public:
    using ResultData = ::ResultData;

    UI_Result* m_UI_Result = nullptr;
    AdBanner* m_AdBanner = nullptr;
    bool m_bSharing = false;

    void Click();
    void ClickSharaButton();

    // The seat's name: the user's own in the user colour, a computer seat's default name, or
    // (online) the recorded name padded with ideographic spaces to six characters.
    static std::string ConvertName(Seat ePlayer, Seat eMyPlayer);
    // One line per winner: role mark, "：", name.
    static std::vector<std::string> GetWinMember(const ResultData& r);
    static std::string GetNapoleonForceText(const ResultData& r);
    static std::string GetAlliedForceText(const ResultData& r);
    // The text that the share sheet gets.
    static std::string GetShareText(const ResultData& r);
    // The flag is still set, the log has at least five matches and the user won.
    static bool IsReviewRequested(const ResultData& r);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    platform::Task Presentation();
    platform::Task ShowInterstitial();
    platform::Task Share();

    bool m_bAdShowing = false;
};
