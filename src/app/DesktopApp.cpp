#include "app/DesktopApp.h"

#include <memory>

#include "app/DemoScene.h"
#include "framework/sound/SoundSynth.h"
#include "phases/PhaseBuilder.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/services/JsonAnalyticsSink.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "platform/ui/ScreenCapture.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ServicePump.h"
#include "screens/Screens.h"
#include "services/ServiceSettings.h"
#include "tutorial/TutorialScenes.h"

namespace {

// The helpers that live for the whole run: input focus and the device services' callbacks.
void AddResidentHelpers(platform::Engine& engine) {
    platform::Node& node = engine.CreateNode("Platform");
    node.AddComponent<platform::FocusNavigator>();
    node.AddComponent<platform::ServicePump>();
    node.DontDestroyOnLoad();
}

int RunHeadless(platform::Engine& engine, platform::sdl::SdlPlatform& sdl,
                const DesktopAppOptions& options) {
    bool done = options.screenshotPath.empty();
    bool saved = false;
    const int frames = options.frames > 0 ? options.frames : 5;
    for (int i = 0; i < frames; ++i) {
        if (i == frames - 1 && !done) {
            sdl.CaptureNextFrame(options.screenshotPath, false, false, [&](bool ok) {
                saved = ok;
                done = true;
            });
        }
        engine.RunFrame();
    }
    if (!options.screenshotPath.empty()) {
        if (!saved) {
            platform::Log::Error("スクリーンショットを保存できない: " + options.screenshotPath);
            return 1;
        }
        platform::Log::Info("screenshot: " + options.screenshotPath);
    }
    return 0;
}

}  // namespace

int RunDesktopApp(const DesktopAppOptions& options) {
    // The window build keeps the console quiet; the log file has every line.
    platform::Log::SetStderrEnabled(options.headless);
    platform::Log::OpenFile(platform::Log::DefaultFilePath());
    if (auto store = platform::SqlitePreferencesStore::Open(
            platform::SqlitePreferencesStore::DefaultPath())) {
        platform::Preferences::SetCurrent(std::move(store));
    }
    ServiceSettings::Install(ServiceSettings::Load(ServiceSettings::DefaultFilePath()));
    platform::JsonAnalyticsSink analytics(platform::JsonAnalyticsSink::DefaultFile());
    analytics.Install();

    platform::Engine engine;
    platform::sdl::SdlOptions sdlOptions;
    sdlOptions.headless = options.headless;
    sdlOptions.width = options.width;
    sdlOptions.height = options.height;
    auto sdl = platform::sdl::SdlPlatform::Create(engine, sdlOptions);
    if (!sdl) {
        return 1;
    }
    sdl->DrawCardPictures();
    SoundSynth::RegisterAll();
    AddResidentHelpers(engine);

    // The boot scene sets up the managers (once: the sound managers are made there, and the
    // title loads the effects), the records and the user's music, then moves on to the title.
    engine.RegisterScene(DemoScene::NAME, &DemoScene::Build);
    Screens::RegisterAll(engine);
    PhaseBuilder::RegisterMainScene(engine);
    TutorialScenes::Register(engine);
    engine.LoadScene(options.startScene);
    if (options.headless) {
        return RunHeadless(engine, *sdl, options);
    }
    engine.Run();
    return 0;
}
