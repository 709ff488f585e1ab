/*
 * Passes the first call on to the ad service and ignores later ones.
 */
#include "services/AdInitialize.h"

#include "platform/services/AdService.h"

void AdInitialize::Initialize() {
    if (initialized) {
        return;
    }
    platform::Ads::Service().Initialize();
    initialized = true;
}
