#include "screens/InAppReview.h"

#include "platform/services/DeviceServices.h"
#include "services/AnalyticsUtility.h"

platform::Task InAppReview::Request(std::function<void()> onSuccess) {
    AnalyticsUtility::CustomEvent(AnalyticsUtility::Event::IN_APP_REVIEW);
    // The store answers the request and the launch in one step on this platform.
    const bool launched = platform::Services::Device().RequestStoreReview();
    co_await platform::NextFrame{};
    if (launched && onSuccess) {
        onSuccess();
    }
}
