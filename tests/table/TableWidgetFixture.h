/*
 * Provides the engine, a recording audio backend, a sprite pool and an empty canvas on which
 * widget tests build what they need. SetUp must run before Make, which hangs new widgets on the
 * canvas created there. Tests then advance time with Frames and read sounds through Played and
 * messages through m_log.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton/SpritePooler.h"
#include "framework/sound/SoundSynth.h"
#include "platform/core/Log.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/services/Audio.h"
#include "platform/services/RecordingAudio.h"

// A headless table canvas with recorded sounds and a small picture pool.
class TableWidgetFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SoundSynth::RegisterAll(); }
    static void TearDownTestSuite() { platform::Audio::ClearClips(); }

    void SetUp() override {
        auto audio = std::make_unique<platform::RecordingAudio>();
        // The backend takes over ownership in the next statement, so this plain pointer is kept
        // for reading. It must not be used once TearDown has replaced the backend.
        m_pAudio = audio.get();
        platform::Audio::SetBackend(std::move(audio));
        m_driver.engine().Build([&] {
            platform::Node& pool = m_driver.engine().CreateNode("Pool");
            auto& pooler = pool.AddComponent<SpritePooler>();
            for (const char* name : {"s01", "s02", "h12", "c03", "x01", "z01", "s13-s", "h"}) {
                auto sprite = std::make_shared<platform::Sprite>();
                sprite->name = name;
                sprite->width = 100.0f;
                sprite->height = 140.0f;
                pooler.m_Sprites.push_back(std::move(sprite));
            }
            m_pCanvas = &m_driver.engine().CreateNode("Canvas");
            m_pCanvas->rect().Stretch();
        });
    }
    void TearDown() override { platform::Audio::SetBackend(nullptr); }

    // Builds a widget on a new child of the canvas and returns its component.
    template <class T>
    T& Make(const std::string& name, void (*build)(platform::Node&)) {
        platform::Node* node = nullptr;
        m_driver.engine().Build([&] {
            node = &m_pCanvas->AddChild(name);
            build(*node);
        });
        // The build function has to put a T on the node itself, not on a child, because the result
        // is dereferenced unchecked.
        return *node->GetComponent<T>();
    }

    void Frames(int n) { m_driver.StepFrames(n); }

    // Plays of one effect file so far ("card_put").
    int Played(std::string_view file) const {
        const auto paths = m_pAudio->PlayedPaths();
        return static_cast<int>(
            std::count_if(paths.begin(), paths.end(), [&](const std::string& p) {
                // Compares the end of the path. The length test comes first because the unsigned
                // subtraction would wrap around for a path shorter than the file name.
                return p.size() >= file.size() &&
                       p.compare(p.size() - file.size(), file.size(), file) == 0;
            }));
    }

    platform::LogCapture m_log;
    platform::HeadlessDriver m_driver;
    platform::RecordingAudio* m_pAudio = nullptr;
    platform::Node* m_pCanvas = nullptr;
};
