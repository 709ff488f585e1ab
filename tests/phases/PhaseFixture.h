#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ai/SearchClock.h"
#include "framework/sound/SoundSynth.h"
#include "framework/ui/Utility.h"
#include "match/GameInfo.h"
#include "match/VariableManager.h"
#include "phases/GC_Declaration.h"
#include "phases/GC_SelectAdjutantCard.h"
#include "phases/GC_SelectNapoleonHand.h"
#include "phases/GC_Trick.h"
#include "phases/GameController.h"
#include "phases/GameInfoHolder.h"
#include "phases/PhaseBuilder.h"
#include "phases/PlayerSeat.h"
#include "phases/TutorialGuide.h"
#include "platform/core/Analytics.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/HeadlessDriver.h"
#include "platform/services/Audio.h"
#include "platform/services/RecordingAudio.h"
#include "platform/store/MemoryPreferencesStore.h"
#include "platform/store/PreferencesStore.h"
#include "save/SaveDataManager.h"
#include "table/MainScene.h"
#include "table/UI_Declare.h"
#include "table/UI_Input.h"
#include "table/UI_OK_Button.h"
#include "table/UI_SelectAdjutantCard.h"
#include "table/UI_TutorialMessage.h"
#include "table/UIs.h"

// The tutorial as the phases see it: one line per explanation, and the end of a course leaves
// the table for the tutorial's result.
class StubTutorialGuide : public TutorialGuide {
public:
    int EXPLAIN_COUNT() const override { return m_nCount; }
    void CountUp() override { ++m_nCount; }
    std::vector<std::string> Explanation(E_EXPLAIN eID) const override { return {NameOf(eID)}; }
    void EndCourse() override { GameController::LeaveTable("TutorialResult"); }

    int m_nCount = 0;
};

// The table scene "Main" with the match flow, headless: recorded sounds and analytics, a fresh
// preferences store, and the way out of the table recorded instead of loading a scene (a
// re-deal still reloads the table).
class PhaseFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SoundSynth::RegisterAll(); }
    static void TearDownTestSuite() { platform::Audio::ClearClips(); }

    void SetUp() override {
        m_PreviousStore =
            platform::Preferences::SetCurrent(std::make_shared<platform::MemoryPreferencesStore>());
        m_PreviousSink = platform::Analytics::SetSink(
            [this](const std::string& name, const platform::Analytics::Params&) {
                m_Events.push_back(name);
            });
        auto audio = std::make_unique<platform::RecordingAudio>();
        m_pAudio = audio.get();
        platform::Audio::SetBackend(std::move(audio));
        VariableManager& vm = VariableManager::instance();
        vm.m_nCountPerGame = 0;
        vm.m_eTutorialMode = VariableManager::E_TUTORIAL_MODE::NUM;
        vm.m_eDisconnectStatus = VariableManager::E_DISCONNECT_STATUS::NUM;
        vm.m_listOnlinePlayerName.clear();
        vm.gameSpeed = VariableManager::E_GAME_SPEED::NUM;
        GameController::GetHooks() = {};
        GameController::GetHooks().leaveTable = [this](const std::string& scene) {
            if (scene == "Main") {  // a re-deal: the table is dealt afresh, as the game does
                ++m_nRedeals;
                Utility::LoadScene(scene);
                return;
            }
            m_Left.push_back(scene);
        };
        TutorialGuide::Install([this]() -> TutorialGuide* { return &m_Guide; });
        m_Driver.SetTurbo(true);
        PhaseBuilder::RegisterMainScene(m_Driver.engine());
        m_Driver.engine().RegisterScene("Empty", [](platform::Node&) {});
        m_Driver.LoadScene("Empty");
        m_Driver.StepFrames(1);
        ASSERT_NE(SaveDataManager::instance(), nullptr);
    }

    void TearDown() override {
        TutorialGuide::Install({});
        GameController::GetHooks() = {};
        MainScene::SetPhaseBuilder({});
        platform::Audio::SetBackend(nullptr);
        platform::Analytics::SetSink(std::move(m_PreviousSink));
        platform::Preferences::SetCurrent(std::move(m_PreviousStore));
    }

    SD_User& User() { return *SaveDataManager::instance()->USER(); }
    SD_GameLog& GameLog() { return *SaveDataManager::instance()->GAME_LOG(); }
    SD_Tutorial& TutorialRecord() { return *SaveDataManager::instance()->TUTORIAL(); }

    void StartMatch() {
        m_Guide = {};
        m_Driver.LoadScene("Main");
        m_Driver.StepFrames(1);
    }

    template <class T>
    T* Active() const {
        const std::vector<T*> found =
            const_cast<platform::HeadlessDriver&>(m_Driver).engine().template FindComponents<T>();
        return found.empty() ? nullptr : found.front();
    }
    UIs& Widgets() const { return *Active<UIs>(); }
    GameInfo& Info() const { return Active<GameInfoHolder>()->Get(); }

    bool RunUntil(const std::function<bool()>& pred, bool bActForUser = true) {
        // The condition is looked at before the user acts, so a test can stop at a turn.
        return m_Driver.RunUntil([&] {
            if (pred()) {
                return true;
            }
            if (bActForUser) {
                ActForUser();
            }
            return false;
        });
    }
    bool RunToEnd() {
        return RunUntil([this] { return !m_Left.empty(); });
    }

    // Plays of one effect file so far ("error").
    int Played(std::string_view file) const {
        int count = 0;
        for (const std::string& path : m_pAudio->PlayedPaths()) {
            if (path.size() >= file.size() &&
                path.compare(path.size() - file.size(), file.size(), file) == 0) {
                ++count;
            }
        }
        return count;
    }
    int EventCount(const std::string& name) const {
        return static_cast<int>(std::count(m_Events.begin(), m_Events.end(), name));
    }

    // The user's seat, played the way a person would through the table widgets: declares
    // only when it must, names the Spade A, discards the first cards, plays the first legal
    // card with two taps, and reads every tutorial message.
    void ActForUser() {
        UIs* uis = Active<UIs>();
        if (uis == nullptr) {
            return;
        }
        if (uis->m_UI_TutorialMessage->node().activeInHierarchy()) {
            uis->m_UI_TutorialMessage->ClickMe();
            return;
        }
        if (GC_Declaration* phase = Active<GC_Declaration>()) {
            if (phase->PHASE() == GC_Declaration::E_PHASE::eWaiting &&
                uis->m_UI_Declare->node().activeInHierarchy()) {
                if (phase->m_LastDeclare.IsSpade20() ||
                    (!m_bUserDeclares && !Info().IsMustDeclare())) {
                    uis->m_UI_Declare->ClickPass();
                } else {
                    uis->m_UI_Declare->ClickDeclare();
                }
            }
            if (phase->PHASE() == GC_Declaration::E_PHASE::eReset_Wait && m_bAcceptRedeal) {
                // Between frames the scene is replaced at once: nothing of it may be used after.
                uis->m_UI_OK_Button->GetClickYesEvent().Invoke();
                return;
            }
        }
        if (uis->m_UI_SelectAdjutantCard->node().activeInHierarchy()) {
            uis->m_UI_SelectAdjutantCard->ClickDecide();
        }
        if (GC_SelectNapoleonHand* phase = Active<GC_SelectNapoleonHand>()) {
            if (phase->m_bWaiting && uis->m_UI_Input->m_ClickCardEvent.ListenerCount() > 0) {
                if (uis->m_UI_OK_Button->node().activeInHierarchy()) {
                    uis->m_UI_OK_Button->GetClickYesEvent().Invoke();
                } else {
                    const auto n = static_cast<int32_t>(phase->m_SelectedDiscardCards.size());
                    uis->m_UI_Input->ClickCard(n % 5, n / 5);
                }
            }
        }
        if (GC_Trick* phase = Active<GC_Trick>()) {
            if (phase->PHASE() == GC_Trick::E_PHASE::Waiting && phase->m_bEnableClick) {
                const int32_t index = FirstLegalIndex();
                uis->m_UI_Input->ClickCard(index % 5, index / 5);
                uis->m_UI_Input->ClickCard(index % 5, index / 5);
            }
        }
    }

    int32_t FirstLegalIndex() const {
        const Player& mine = *Info().GetMyPlayer();
        const std::vector<int32_t> hand = mine.GetCurrentHand();
        const std::vector<int32_t> legal = mine.GetEnableUseCards();
        for (std::size_t i = 0; i < hand.size(); ++i) {
            if (std::find(legal.begin(), legal.end(), hand[i]) != legal.end()) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }

    // A strong seat's answer is compared with the level's own: neither may be cut short by a
    // busy test machine.
    SearchCapOff m_SearchToBudget;
    platform::LogCapture m_Log;
    platform::HeadlessDriver m_Driver;
    platform::RecordingAudio* m_pAudio = nullptr;
    std::vector<std::string> m_Left;  // where the table was left for, re-deals aside
    int m_nRedeals = 0;               // re-deals asked for through the leave-table hook
    StubTutorialGuide m_Guide;
    std::vector<std::string> m_Events;
    bool m_bAcceptRedeal = true;
    bool m_bUserDeclares = false;

private:
    std::shared_ptr<platform::PreferencesStore> m_PreviousStore;
    platform::Analytics::Sink m_PreviousSink;
};
