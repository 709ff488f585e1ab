/*
 * Delivers pending ad events and then advances the audio backend by the unscaled frame time on
 * each update, reporting the frame as not idle while ad events wait; it also stores the current
 * screen capture pointer.
 */
#include "platform/ui/ServicePump.h"

#include "platform/engine/Time.h"
#include "platform/services/AdService.h"
#include "platform/services/Audio.h"
#include "platform/ui/ScreenCapture.h"

namespace platform {
namespace {
ScreenCapture* g_pCapture = nullptr;
}

ScreenCapture* ScreenCapture::Current() {
    return g_pCapture;
}
void ScreenCapture::Set(ScreenCapture* capture) {
    g_pCapture = capture;
}

void ServicePump::Update() {
    Ads::Service().DeliverEvents();
    Audio::Backend().Advance(Time::unscaledDeltaTime());
}

bool ServicePump::IdleThisFrame() const {
    return !Ads::Service().HasPendingEvents();
}

}  // namespace platform
