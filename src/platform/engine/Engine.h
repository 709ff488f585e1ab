#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Backends.h"
#include "platform/engine/Clocks.h"
#include "platform/engine/Event.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"

namespace platform {

class PointerReceiver;

// The engine: the scene tree, the frame loop, the frame clock and input routing. One engine runs
// at a time; the newest one constructed is Engine::Current() until it is destroyed (the Time,
// Input and Screen facades and Node::Destroy go through it). Everything runs on one thread.
//
// One frame (RunFrame):
//  1. begin: the clock gives the frame's duration; time, deltaTime, frameCount advance;
//  2. input: the input source's events are handled in order (pointer routing, keys, text);
//  3. Update: Start of the components not started yet, then Update;
//  4. tasks: every task whose wait has ended takes its next step;
//  5. LateUpdate;
//  6. draw: the renderer gets the top-level nodes;
//  7. end of frame: tasks waiting for EndOfFrame take their next step;
//  8. destruction of the nodes destroyed in this frame (OnDisable, OnDestroy, freed);
//  9. scene change, when one was asked for: the old scene's nodes are destroyed, the new scene's
//     builder runs, then Awake/OnEnable, then the sceneLoaded event;
// 10. dispatch hooks (room service) unless paused; skipped in a frame that changed the scene,
//     so the new scene's Start runs before any message arrives;
// 11. the clock's end of frame (pacing).
//
// Turbo: when the clock allows it (VirtualClock with turbo on) and, before a frame, every
// component is idle (no Start pending, no per-frame work), every running task waits only for
// seconds, no input is pending, no hook has pending work and the time scale is positive, the
// engine skips the frames before the one in which the earliest wait ends. Skipped frames still
// advance frameCount and the clock exactly as fixed steps would, so the same things happen at
// the same frame times, only without running the empty frames.
class Engine {
public:
    // Fills a node: a scene builder gets the scene root (add top-level nodes to it), a template
    // builder the new node itself (already named and placed under its parent).
    using Builder = std::function<void(Node&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    // A number no other engine of this process has (to tell engines apart over time).
    uint64_t serial() const { return m_nSerial; }

    // --- Backends (not owned; none given: a VirtualClock, no input, no drawing) -------------
    void SetClock(ClockSource* clock);
    ClockSource& clock() const;
    void SetInputSource(InputSource* source) { m_pInput = source; }
    void SetRenderer(Renderer* renderer) { m_pRenderer = renderer; }
    int AddDispatchHook(DispatchHook hook);  // returns an id for RemoveDispatchHook
    void RemoveDispatchHook(int id);
    void SetDispatchPaused(bool paused) { m_bDispatchPaused = paused; }
    bool IsDispatchPaused() const { return m_bDispatchPaused; }

    // --- Screen ---------------------------------------------------------------------------
    void SetScreenSize(int width, int height);  // also resets the safe area to the screen
    void SetSafeArea(RectF area);
    int screenWidth() const { return m_nScreenWidth; }
    int screenHeight() const { return m_nScreenHeight; }
    RectF safeArea() const { return m_safeArea; }

    // --- Scenes and templates -------------------------------------------------------------
    void RegisterScene(std::string name, Builder builder);
    bool HasScene(const std::string& name) const;
    void RegisterTemplate(std::string name, Builder builder);
    // Replaces the scene at the end of this frame (the last call in a frame wins); between
    // frames at once. An unknown name writes an error line and changes nothing.
    void LoadScene(const std::string& name);
    const std::string& activeSceneName() const { return m_strActiveScene; }
    bool IsSceneChangePending() const { return !m_strPendingScene.empty(); }
    // Raised after a scene has been built and its components have run Awake and OnEnable.
    Event<const std::string&>& sceneLoaded() { return m_sceneLoaded; }

    // A new top-level node in the current scene.
    Node& CreateNode(std::string name);
    // Clones a registered template under `parent`: a new node named after the template, filled
    // by its builder, then Awake/OnEnable. None (and an error line) for an unknown name.
    Node* Instantiate(const std::string& templateName, Node& parent);
    Node& Instantiate(const Builder& builder, Node& parent, std::string name);
    // Runs `build` with lifecycle calls held back until it returns (as scene builders run).
    void Build(const std::function<void()>& build);

    // A node by path from a top-level node ("Canvas/SafeArea/Panel"), scene nodes first.
    Node* Find(std::string_view path) const;
    Node& sceneRoot() { return *m_pSceneRoot; }
    Node& survivingRoot() { return *m_pSurvivingRoot; }
    // Top-level nodes in draw and update order.
    std::vector<Node*> TopLevelNodes() const;
    // Components of type T on nodes active in the hierarchy (or all, when asked) in tree order,
    // nodes being destroyed left out.
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;

    // --- Frame loop -----------------------------------------------------------------------
    void RunFrame();
    void Run();  // frames until Quit (or a Quit input event)
    void Quit() { m_bQuit = true; }
    bool quitRequested() const { return m_bQuit; }
    bool inFrame() const { return m_bInFrame; }
    // The application is in the background (a Pause input event came, and no Resume since).
    bool applicationPaused() const { return m_bApplicationPaused; }

    // --- Frame clock (read through Time) --------------------------------------------------
    struct FrameClock {
        double time = 0.0;
        double unscaledTime = 0.0;
        double deltaTime = 0.0;
        double unscaledDeltaTime = 0.0;
        double timeScale = 1.0;
        int64_t frameCount = 0;
        int targetFrameRate = 60;
    };
    const FrameClock& frameClock() const { return m_clock; }
    FrameClock& frameClock() { return m_clock; }
    uint64_t stepCounter() const { return m_nStep; }

    // --- Redraw requests (read by a window that draws only when something changed) ---------
    // Counts the events after which the picture must be drawn anew whatever the scene's draw
    // calls say: input (not a hover), a scene change, a new screen size, and calls of
    // RequestRedraw by code whose look the draw calls do not show.
    void RequestRedraw() { ++m_nRedrawRequests; }
    uint64_t redrawRequests() const { return m_nRedrawRequests; }

    // --- Input state of this frame (read through Input) -----------------------------------
    struct InputState {
        bool tapReleased = false;
        bool pressedThisFrame = false;
        bool held = false;
        Vector2 position{};
        std::vector<Key> keys;
        std::vector<Key> heldKeys;  // down and not yet up, across frames
        std::string text;
        std::string composition;
        std::vector<InputEvent> events;
        // The press in progress.
        Component* pressComponent = nullptr;
        Component* dragComponent = nullptr;
        Component* dragCandidate = nullptr;
        bool dragging = false;
        Vector2 pressPosition{};
        Vector2 lastPosition{};
    };
    const InputState& input() const { return m_inputState; }
    // The component under a screen point that would receive a press (none: nothing hit or the
    // hit has no receiver).
    Component* ReceiverAt(Vector2 screenPoint) const;
    // The top-most raycast target's node under a screen point.
    Node* HitTest(Vector2 screenPoint) const;
    // A turbo jump never passes a frame whose time would reach `time` (the headless driver's
    // StepSeconds / RunUntil bound); infinity: no bound.
    void SetTurboHorizon(double time) { m_dTurboHorizon = time; }
    // Frames that turbo skipped so far (for tests and benchmarks).
    int64_t skippedFrames() const { return m_nSkippedFrames; }

private:
    friend class Node;
    friend class Component;

    // Lifecycle plumbing used by Node and Component.
    void OnComponentAdded(Component& component);
    void OnComponentChanged(Component& component);
    void OnActivityChanged(Node& node);
    void Sync(Component& component);
    void SyncAll(const std::vector<Component*>& components);
    void QueueDestroy(Node& node);
    // Order or membership of the per-frame component list changed.
    void NoteTreeChange() { ++m_nTreeChanges; }
    TaskId NextTaskID() { return m_nNextTaskID++; }
    void RunTaskStep(Component& owner, detail::TaskEntry& entry);

    // Frame steps.
    void BeginFrame();
    void TryTurboJump();
    void HandleInput();
    void SetApplicationPaused(bool paused);
    void HandlePointer(const InputEvent& event);
    void UpdateStep();
    void TaskStep(bool endOfFrame);
    void LateUpdateStep();
    void DestructionStep();
    std::vector<Node*> MarkedNodes() const;
    bool SceneChangeStep();
    void DispatchStep();
    void CollectComponents(std::vector<Component*>& out) const;
    void RefreshFrameComponents();
    bool IsDue(const detail::TaskState& state, bool endOfFrame, uint64_t stepStart) const;
    PointerReceiver* ReceiverOf(Component* component) const;
    Component* BubbleToReceiver(Node* hit, bool wantDrag) const;
    void ForgetInputTargets(const Node& dying);
    void ShutDown();

    Engine* m_pPrevious = nullptr;
    uint64_t m_nSerial = 0;
    std::unique_ptr<Node> m_pSceneRoot;
    std::unique_ptr<Node> m_pSurvivingRoot;
    std::map<std::string, Builder, std::less<>> m_scenes;
    std::map<std::string, Builder, std::less<>> m_templates;
    std::string m_strActiveScene;
    std::string m_strPendingScene;
    Event<const std::string&> m_sceneLoaded;

    VirtualClock m_defaultClock;
    ClockSource* m_pClock = nullptr;
    InputSource* m_pInput = nullptr;
    Renderer* m_pRenderer = nullptr;
    std::vector<std::pair<int, DispatchHook>> m_hooks;
    int m_nNextHookID = 1;
    bool m_bDispatchPaused = false;

    int m_nScreenWidth = 540;
    int m_nScreenHeight = 960;
    RectF m_safeArea{0.0f, 0.0f, 540.0f, 960.0f};

    FrameClock m_clock;
    uint64_t m_nStep = 0;
    uint64_t m_nRedrawRequests = 0;
    int64_t m_nSkippedFrames = 0;
    double m_dTurboHorizon = std::numeric_limits<double>::infinity();
    InputState m_inputState;
    std::vector<Component*> m_frameComponents;  // snapshot of the Update step
    uint64_t m_nTreeChanges = 0;                // components added, activity changed
    uint64_t m_nSnapshotChanges = 0;            // m_nTreeChanges when the snapshot was taken
    std::vector<Component*> m_pendingSync;      // components added or changed inside a build
    int m_nBuildDepth = 0;
    bool m_bDestroyPending = false;
    bool m_bInFrame = false;
    bool m_bQuit = false;
    bool m_bApplicationPaused = false;
    bool m_bChangingScene = false;
    TaskId m_nNextTaskID = 1;
};

template <class T>
std::vector<T*> Engine::FindComponents(bool includeInactive) const {
    std::vector<T*> found;
    for (Node* top : TopLevelNodes()) {
        for (T* component : top->GetComponentsInChildren<T>(includeInactive)) {
            if (!component->node().IsDestroyed()) {
                found.push_back(component);
            }
        }
    }
    return found;
}

}  // namespace platform
