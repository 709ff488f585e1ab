#include "app/DesktopApp.h"

#include <cstdio>
#include <memory>

#include "app/DemoScene.h"
#include "app/ExitStatus.h"
#include "app/WindowSize.h"
#include "framework/sound/SoundSynth.h"
#include "phases/ComputerLevel.h"
#include "phases/PhaseBuilder.h"
#include "platform/core/InstanceLock.h"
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
    if (m_pInstanceLock) {
        // The store's last writes end before the lock lets another copy in.
        platform::Preferences::SetCurrent(nullptr);
        m_pInstanceLock.reset();
    }
}

void DesktopApp::InstallStore() {
    std::shared_ptr<platform::InstanceLock> lock = m_pInstanceLock;
    platform::SqlitePreferencesStore::Options options;
    // Without the lock (its folder is read-only) the store is read and kept in memory; it is
    // written once a later save gets the lock.
    options.writePermit = [lock](std::string& reason) {
        if (lock->TryAgain()) {
            return true;
        }
        reason = "the single-instance lock " + lock->Path().string() +
                 " cannot be taken: " + lock->Reason();
        return false;
    };
    platform::Preferences::SetCurrent(platform::SqlitePreferencesStore::Open(
        platform::SqlitePreferencesStore::DefaultPath(), std::move(options)));
}

std::unique_ptr<DesktopApp> DesktopApp::Open(const DesktopAppOptions& options) {
    int exitStatus = ExitStatus::OK;
    return Open(options, exitStatus);
}

std::unique_ptr<DesktopApp> DesktopApp::Open(const DesktopAppOptions& options, int& exitStatus) {
    exitStatus = ExitStatus::FAILURE;
    // The window build keeps the console quiet; the log file has every line.
    platform::Log::SetStderrEnabled(options.headless);
    platform::Log::OpenFile(platform::Log::DefaultFilePath());
    // A desktop game runs once per user: a second copy would undo the first one's counts.
    auto lock = std::make_shared<platform::InstanceLock>(
        platform::InstanceLock::Acquire(platform::InstanceLock::DefaultPath()));
    if (lock->state() == platform::InstanceLock::State::HeldByOther) {
        const std::string line = "another copy of the game is running (" + lock->Reason() +
                                 "); this one ends without touching the saved data";
        if (!options.headless) {
            std::fprintf(stderr, "napoleon: %s\n", line.c_str());
        }
        platform::Log::Error(line);
        exitStatus = ExitStatus::ANOTHER_COPY_RUNNING;
        return nullptr;
    }
    std::unique_ptr<DesktopApp> app(new DesktopApp(options));
    app->m_pInstanceLock = std::move(lock);
    app->InstallStore();
    ServiceSettings::Install(ServiceSettings::Load(ServiceSettings::DefaultFilePath()));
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
            return ExitStatus::FAILURE;
        }
        platform::Log::Info("screenshot: " + m_options.screenshotPath);
    }
    return 0;
}

int RunDesktopApp(const DesktopAppOptions& options) {
    int exitStatus = ExitStatus::FAILURE;
    std::unique_ptr<DesktopApp> app = DesktopApp::Open(options, exitStatus);
    return app ? app->Run() : exitStatus;
}
