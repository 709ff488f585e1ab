#pragma once

#include "framework/singleton/UI_ResidentBase.h"
#include "platform/core/Color.h"
#include "platform/engine/Task.h"
#include "platform/ui/Image.h"

// The full-screen fade overlay: a resident object whose child "Image" covers the screen. The
// fade colour is that image's colour.
class UI_Fade : public UI_ResidentBase<UI_Fade> {
public:
    struct FadeColorAnimeArgs {
        float fTime = 0.0f;
        platform::Color color;
    };

    platform::Image* m_image = nullptr;

    void SetImage(bool bActive);
    platform::Color FADE_COLOR() const;
    void SetFADE_COLOR(platform::Color color);
    // Stops a running fade, then fades from the current colour to `color` over fTime seconds of
    // frame time: the first frame shows the start colour, the target is set in the first frame
    // after fTime.
    void FadeColor(platform::Color color, float fTime);
    void FadeAlpha(float fAlpha, float fTime);
    bool IsFading() const { return IsTaskRunning(m_nFadeTask); }

protected:
    void Awake() override;

private:
    platform::Task FadeColorAnime(FadeColorAnimeArgs args);

    platform::TaskId m_nFadeTask = 0;
};
