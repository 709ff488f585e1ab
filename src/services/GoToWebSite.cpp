/*
 * A click arms countDown and later Updates run it down: with reserveCount 1, the first Update
 * takes it to 0 and the second resets it and opens the address.
 */
#include "services/GoToWebSite.h"

#include "platform/services/DeviceServices.h"
#include "services/AnalyticsUtility.h"

void GoToWebSite::OnNodeClicked() {
    if (GetURL().empty() || countDown != INVALID_RESERVE) {
        return;
    }
    countDown = reserveCount;
}

void GoToWebSite::Update() {
    if (countDown < 0) {
        return;
    }
    const bool due = countDown == 0;
    --countDown;
    if (!due) {
        return;
    }
    countDown = INVALID_RESERVE;
    const std::string url = GetURL();
    platform::Services::Device().OpenURL(url);
    AnalyticsUtility::SendGoToWebSite(url);
}
