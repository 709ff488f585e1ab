#include "app/DesktopApp.h"

#include <memory>

#include "app/DemoScene.h"
#include "app/WindowSize.h"
#include "framework/sound/SoundSynth.h"
#include "phases/ComputerLevel.h"
#include "phases/PhaseBuilder.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/services/JsonAnalyticsSink.h"
#include "platform/store/SqlitePreferencesStore.h"
#include "platform/ui/ScreenCapture.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ServicePump.h"
#include "screens/CustomPropertiesView.h"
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

void RegisterScenes(platform::Engine& engine) {
    engine.RegisterScene(DemoScene::NAME, &DemoScene::Build);
    Screens::RegisterAll(engine);
    Screens::RegisterOnline(engine);
    PhaseBuilder::RegisterMainScene(engine);
    TutorialScenes::Register(engine);
    // The user's matches play the level of the settings screen (the simulator plays its own).
    ComputerLevel::FollowSetting();
}

platform::sdl::SdlOptions SdlOptionsOf(const DesktopAppOptions& options) {
    platform::sdl::SdlOptions sdlOptions;
    sdlOptions.headless = options.headless;
    sdlOptions.width = options.width;
    sdlOptions.height = options.height;
    sdlOptions.audio = options.audio;
    sdlOptions.redrawOnlyChanges = options.redrawOnlyChanges;
    if (!options.headless && !options.sizeGiven) {
        if (const auto stored = WindowSize::Load(platform::Preferences::Current())) {
            sdlOptions.width = stored->width;
            sdlOptions.height = stored->height;
        }
    }
    return sdlOptions;
}

}  // namespace

DesktopApp::DesktopApp(const DesktopAppOptions& options) : m_options(options) {}

DesktopApp::~DesktopApp() {
    // The platform goes before the engine it is plugged into.
    m_pSdl.reset();
    m_pEngine.reset();
}

std::unique_ptr<DesktopApp> DesktopApp::Open(const DesktopAppOptions& options) {
    // The window build keeps the console quiet; the log file has every line.
    platform::Log::SetStderrEnabled(options.headless);
    platform::Log::OpenFile(platform::Log::DefaultFilePath());
    if (auto store = platform::SqlitePreferencesStore::Open(
            platform::SqlitePreferencesStore::DefaultPath())) {
        platform::Preferences::SetCurrent(std::move(store));
    }
    ServiceSettings::Install(ServiceSettings::Load(ServiceSettings::DefaultFilePath()));
    std::unique_ptr<DesktopApp> app(new DesktopApp(options));
    app->m_pAnalytics =
        std::make_unique<platform::JsonAnalyticsSink>(platform::JsonAnalyticsSink::DefaultFile());
    app->m_pAnalytics->Install();

    app->m_pEngine = std::make_unique<platform::Engine>();
    platform::Engine& engine = *app->m_pEngine;
    app->m_pSdl = platform::sdl::SdlPlatform::Create(engine, SdlOptionsOf(options));
    if (!app->m_pSdl) {
        return nullptr;
    }
    app->m_pSdl->DrawCardPictures();
    SoundSynth::RegisterAll();
    AddResidentHelpers(engine);
    if (options.debugProperties) {
        CustomPropertiesView::Build(engine.CreateNode("CustomPropertiesView"));
    }

    // The boot scene sets up the managers (once: the sound managers are made there, and the
    // title loads the effects), the records and the user's music, then moves on to the title.
    RegisterScenes(engine);
    engine.LoadScene(options.startScene);
    return app;
}

int DesktopApp::Run() {
    if (m_options.headless) {
        return RunHeadless();
    }
    m_pEngine->Run();
    if (const auto size = m_pSdl->WindowSize()) {
        WindowSize::Save(platform::Preferences::Current(), {size->first, size->second});
    }
    return 0;
}

int DesktopApp::RunHeadless() {
    bool done = m_options.screenshotPath.empty();
    bool saved = false;
    const int frames = m_options.frames > 0 ? m_options.frames : 5;
    for (int i = 0; i < frames; ++i) {
        if (i == frames - 1 && !done) {
            m_pSdl->CaptureNextFrame(m_options.screenshotPath, false, false, [&](bool ok) {
                saved = ok;
                done = true;
            });
        }
        m_pEngine->RunFrame();
    }
    if (!m_options.screenshotPath.empty()) {
        if (!saved) {
            platform::Log::Error("スクリーンショットを保存できない: " + m_options.screenshotPath);
            return 1;
        }
        platform::Log::Info("screenshot: " + m_options.screenshotPath);
    }
    return 0;
}

int RunDesktopApp(const DesktopAppOptions& options) {
    std::unique_ptr<DesktopApp> app = DesktopApp::Open(options);
    return app ? app->Run() : 1;
}
