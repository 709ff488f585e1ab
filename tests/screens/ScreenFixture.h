/*
 * Gives every screen test its own engine and swaps the process-wide services (preferences,
 * analytics, device, audio) for in-memory ones the test can inspect. The constructor installs them
 * before it registers any scene; the destructor destroys the driver first and only then puts the
 * previous sink and store back. In between, a test opens scenes through the driver while the sink
 * collects what they send in m_Events, which TearDown compares with the catalogue.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match/VariableManager.h"
#include "platform/core/Analytics.h"
#include "platform/core/Log.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/RecordingAudio.h"
#include "platform/store/MemoryPreferencesStore.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/Text.h"
#include "save/SaveDataManager.h"
#include "screens/Screens.h"
#include "services/AnalyticsUtility.h"

struct SentEvent {
    std::string name;
    platform::Analytics::Params params;
};

// A headless engine with every screen registered (and empty stand-ins for the scenes built
// elsewhere), an in-memory store, recorded analytics, device services and audio.
class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() {
        m_pPreviousStore = platform::Preferences::SetCurrent(m_pStore);
        m_PreviousSink = platform::Analytics::SetSink(
            [this](const std::string& name, const platform::Analytics::Params& params) {
                m_Events.push_back({name, params});
            });
        // Ownership moves to Services, so the raw pointer is taken before the move; it is valid
        // until the destructor calls SetDevice(nullptr). The audio backend below follows the same
        // pattern.
        auto device = std::make_unique<platform::HeadlessDeviceServices>();
        m_pDevice = device.get();
        platform::Services::SetDevice(std::move(device));
        auto audio = std::make_unique<platform::RecordingAudio>();
        m_pAudio = audio.get();
        platform::Audio::SetBackend(std::move(audio));
        // The singleton outlives a single test, so values such as m_bMainMenu would otherwise
        // carry over into the next one.
        VariableManager::instance() = VariableManager{};
        Screens::RegisterAll(driver.engine());
        for (const char* name :
             {"Main", "Tutorial", "Config", "RuleConfig", "Result", "Log", "Explain"}) {
            // A scene that RegisterAll has already provided is kept; the other names get an empty
            // scene, which is enough to see activeSceneName change.
            if (!driver.engine().HasScene(name)) {
                driver.engine().RegisterScene(name, [](platform::Node&) {});
            }
        }
    }
    ~ScreenTest() override {
        m_pDriver.reset();  // the scenes' last saves still reach this test's store
        platform::Audio::SetBackend(nullptr);
        platform::Services::SetDevice(nullptr);
        platform::Analytics::SetSink(std::move(m_PreviousSink));
        platform::Preferences::SetCurrent(std::move(m_pPreviousStore));
    }

    // Every event a screen sent is in the catalogue with its parameters, in order and type.
    void TearDown() override {
        for (const SentEvent& e : m_Events) {
            const AnalyticsUtility::CatalogueEntry* entry =
                AnalyticsUtility::FindInCatalogue(e.name);
            ASSERT_NE(entry, nullptr) << e.name;
            // Equal sizes are required before the loop, which indexes both lists by the same
            // position.
            ASSERT_EQ(entry->params.size(), e.params.size()) << e.name;
            for (size_t i = 0; i < e.params.size(); ++i) {
                EXPECT_EQ(e.params[i].first, entry->params[i].key) << e.name;
                // index() is the position of the alternative the variant holds, so the catalogue's
                // type values must be numbered in the order of the variant's alternatives.
                EXPECT_EQ(static_cast<int>(e.params[i].second.index()),
                          static_cast<int>(entry->params[i].type))
                    << e.name;
            }
        }
    }

    // Loads a scene and runs its first frame (Start).
    void Open(const std::string& name) {
        driver.LoadScene(name);
        driver.StepFrames(1);
    }
    std::string Scene() { return driver.engine().activeSceneName(); }
    std::string TextAt(const std::string& path) {
        auto* text = driver.GetComponent<platform::Text>(path);
        // The path is part of the result so that a failed comparison names the label that was not
        // found.
        return text != nullptr ? text->text() : "<none: " + path + ">";
    }
    SD_User& User() { return *SaveDataManager::instance()->USER(); }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : m_Events) {
            names.push_back(e.name);
        }
        return names;
    }

    platform::LogCapture m_Log;
    std::shared_ptr<platform::MemoryPreferencesStore> m_pStore =
        std::make_shared<platform::MemoryPreferencesStore>();
    std::vector<SentEvent> m_Events;
    platform::HeadlessDeviceServices* m_pDevice = nullptr;
    platform::RecordingAudio* m_pAudio = nullptr;
    std::unique_ptr<platform::HeadlessDriver> m_pDriver =
        std::make_unique<platform::HeadlessDriver>();
    // Bound to *m_pDriver, so it must stay declared after it: members are initialised in
    // declaration order.
    platform::HeadlessDriver& driver = *m_pDriver;

private:
    std::shared_ptr<platform::PreferencesStore> m_pPreviousStore;
    platform::Analytics::Sink m_PreviousSink;
};
