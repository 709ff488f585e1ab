#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Selectable.h"

// A link button: a click on its object opens the address a couple of frames later (so the
// click's own sound and look get their frame first) and reports it to analytics. Clicks while
// an opening is pending, and clicks on a button without an address, do nothing.
class GoToWebSite : public platform::Component, public platform::ClickObserver {
public:
    static constexpr int INVALID_RESERVE = -1;

    bool separatePlatform = false;
    std::string URL;
    std::string Android_URL;
    std::string iOS_URL;
    int reserveCount = 1;
    int countDown = INVALID_RESERVE;

    // This build stands in for the Android one.
    const std::string& GetURL() const { return separatePlatform ? Android_URL : URL; }

    void OnNodeClicked() override;

protected:
    void Update() override;
    bool IdleThisFrame() const override { return countDown < 0; }
};
