/*
 * Runs the frame loop over two hidden root nodes, one for the current scene and one for nodes that
 * outlive scenes. RunFrame fixes the order of input, updates, tasks, drawing, destruction, scene
 * change and dispatch. Changes in the tree reach components through Sync, which settles Awake,
 * OnEnable and OnDisable. Destroyed nodes are only marked until DestructionStep frees them, and
 * the raw pointers used during a frame rely on that delay. A change counter tells when the cached
 * component list must be rebuilt.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace platform {

namespace {

Engine* g_pCurrent = nullptr;
uint64_t g_nSerials = 0;

using Wait = detail::TaskState::Wait;

// The most frames one turbo jump passes over (about 19 hours at 60 per second).
constexpr int64_t kMaxSkippedFrames = int64_t{1} << 22;

float Distance(Vector2 a, Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Takes inactive nodes too, since components under a node that was just switched off or destroyed
// still need their closing hooks.
void CollectSubtree(const Node& node, std::vector<Component*>& out) {
    for (const auto& component : node.components()) {
        out.push_back(component.get());
    }
    for (const auto& child : node.children()) {
        CollectSubtree(*child, out);
    }
}

// Stops at the first inactive or dying node, but still lists disabled components, so callers must
// test IsActiveAndEnabled themselves.
void CollectActive(const Node& node, std::vector<Component*>& out) {
    if (!node.activeInHierarchy() || node.IsDestroyed()) {
        return;
    }
    for (const auto& component : node.components()) {
        out.push_back(component.get());
    }
    for (const auto& child : node.children()) {
        CollectActive(*child, out);
    }
}

bool IsHitBy(const Node& node, Vector2 point) {
    for (const auto& component : node.components()) {
        const auto* target = dynamic_cast<const RaycastTarget*>(component.get());
        if (target != nullptr && target->IsRaycastTarget() && component->IsActiveAndEnabled()) {
            // One active target settles the answer, because the test uses the node's rectangle,
            // which all its components share.
            return node.rect().ContainsScreenPoint(point);
        }
    }
    return false;
}

bool ClipsPointOut(const Node& node, Vector2 point) {
    for (const auto& component : node.components()) {
        const auto* clip = dynamic_cast<const RaycastClip*>(component.get());
        if (clip != nullptr && clip->ClipsRaycasts() && component->IsActiveAndEnabled()) {
            return !node.rect().ContainsScreenPoint(point);
        }
    }
    return false;
}

// The last node in draw order under the point, within this subtree.
Node* HitIn(Node& node, Vector2 point) {
    // The clip is tested before the children, so a child that sticks out of a clipping ancestor
    // cannot be hit outside that ancestor.
    if (!node.activeInHierarchy() || node.IsDestroyed() || ClipsPointOut(node, point)) {
        return nullptr;
    }
    const auto& children = node.children();
    // Children lie over their parent and later siblings over earlier ones, so the search runs
    // backwards and tries the node itself last.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Node* hit = HitIn(**it, point)) {
            return hit;
        }
    }
    return IsHitBy(node, point) ? &node : nullptr;
}

}  // namespace

Engine::Engine()
    : m_pSceneRoot(std::make_unique<Node>(Node::Key{}, *this, nullptr, "")),
      m_pSurvivingRoot(std::make_unique<Node>(Node::Key{}, *this, nullptr, "")) {
    // Engines nest: the newest is current and remembers the one before it. Destroy them in reverse
    // order of creation, as this is a plain pointer.
    m_pPrevious = g_pCurrent;
    g_pCurrent = this;
    m_nSerial = ++g_nSerials;
    m_pClock = &m_defaultClock;
}

Engine::~Engine() {
    ShutDown();
    if (g_pCurrent == this) {
        g_pCurrent = m_pPrevious;
    }
}

Engine* Engine::Current() {
    return g_pCurrent;
}

// Empties both trees but keeps the hidden roots, so a later call, such as the destructor's, finds
// no children and returns at once if the hooks have stopped making nodes.
void Engine::ShutDown() {
    // Every node goes through OnDisable and OnDestroy; OnDestroy may make new nodes, which go
    // the same way (a few rounds at most).
    for (int round = 0; round < 8; ++round) {
        std::vector<Node*> tops;
        for (Node* root : {m_pSceneRoot.get(), m_pSurvivingRoot.get()}) {
            for (const auto& child : root->children()) {
                tops.push_back(child.get());
            }
        }
        if (tops.empty()) {
            break;
        }
        for (Node* top : tops) {
            top->Destroy();
        }
        DestructionStep();
    }
}

// --- Backends and screen -------------------------------------------------------------------

void Engine::SetClock(ClockSource* clock) {
    // Null goes back to the built-in clock, so m_pClock can be used without a null test.
    m_pClock = clock != nullptr ? clock : &m_defaultClock;
}

ClockSource& Engine::clock() const {
    return *m_pClock;
}

int Engine::AddDispatchHook(DispatchHook hook) {
    // Ids count up and are not given out again after a removal, so an old id cannot remove a newer
    // hook.
    const int id = m_nNextHookID++;
    m_hooks.emplace_back(id, std::move(hook));
    return id;
}

void Engine::RemoveDispatchHook(int id) {
    std::erase_if(m_hooks, [id](const auto& entry) { return entry.first == id; });
}

void Engine::SetScreenSize(int width, int height) {
    if (std::max(1, width) != m_nScreenWidth || std::max(1, height) != m_nScreenHeight) {
        RequestRedraw();
    }
    m_nScreenWidth = std::max(1, width);
    m_nScreenHeight = std::max(1, height);
    // This resets the safe area even when the size is unchanged, so a caller with a smaller one
    // must call SetSafeArea afterwards.
    m_safeArea = {0.0f, 0.0f, static_cast<float>(m_nScreenWidth),
                  static_cast<float>(m_nScreenHeight)};
}

void Engine::SetSafeArea(RectF area) {
    m_safeArea = area;
}

// --- Scenes, templates, nodes --------------------------------------------------------------

void Engine::RegisterScene(std::string name, Builder builder) {
    m_scenes[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const {
    return m_scenes.contains(name);
}

void Engine::RegisterTemplate(std::string name, Builder builder) {
    m_templates[std::move(name)] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error(name + "は無効");
        return;
    }
    // Only the name is recorded here, so the last valid request made before the change step wins.
    m_strPendingScene = name;
    if (!m_bInFrame && !m_bChangingScene) {
        // Outside a frame the change happens at once. A builder that asks for another scene only
        // records it, and the next turn of this loop serves it.
        while (SceneChangeStep()) {
        }
    }
}

Node& Engine::CreateNode(std::string name) {
    return m_pSceneRoot->AddChild(std::move(name));
}

Node* Engine::Instantiate(const std::string& templateName, Node& parent) {
    auto it = m_templates.find(templateName);
    if (it == m_templates.end()) {
        Log::Error(templateName + "は無効");
        return nullptr;
    }
    const Builder builder = it->second;  // the builder may register templates
    return &Instantiate(builder, parent, templateName);
}

Node& Engine::Instantiate(const Builder& builder, Node& parent, std::string name) {
    Node* made = nullptr;
    // Inside an outer builder the hooks wait for the outermost Build to end, so the returned node
    // may not have had Awake yet.
    Build([&] {
        made = &parent.AddChild(std::move(name));
        if (builder) {
            builder(*made);
        }
    });
    return *made;
}

void Engine::Build(const std::function<void()>& build) {
    ++m_nBuildDepth;
    build();
    --m_nBuildDepth;
    if (m_nBuildDepth == 0 && !m_pendingSync.empty()) {
        std::vector<Component*> pending;
        // Hooks may add components or start another Build, so the list is moved out first; what
        // they add goes to a fresh list instead of the one being walked.
        pending.swap(m_pendingSync);
        SyncAll(pending);
    }
}

Node* Engine::Find(std::string_view path) const {
    // The scene is searched first, so its node wins when both trees have the same path.
    if (Node* found = m_pSceneRoot->Find(path)) {
        return found;
    }
    return m_pSurvivingRoot->Find(path);
}

std::vector<Node*> Engine::TopLevelNodes() const {
    std::vector<Node*> tops;
    tops.reserve(m_pSceneRoot->childCount() + m_pSurvivingRoot->childCount());
    for (const auto& child : m_pSceneRoot->children()) {
        tops.push_back(child.get());
    }
    for (const auto& child : m_pSurvivingRoot->children()) {
        tops.push_back(child.get());
    }
    // Stability matters: nodes of equal order keep their child order, with scene nodes before
    // surviving ones.
    std::stable_sort(tops.begin(), tops.end(), [](const Node* a, const Node* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    return tops;
}

// --- Lifecycle ----------------------------------------------------------------------------

void Engine::OnComponentAdded(Component& component) {
    ++m_nTreeChanges;
    if (m_nBuildDepth > 0) {
        // The same component may be queued more than once; Sync acts only on a difference, so the
        // repeats do nothing.
        m_pendingSync.push_back(&component);
    } else {
        Sync(component);
    }
}

// A flipped enabled flag needs the same handling as a new component: bump the counter, then sync
// now or after the build.
void Engine::OnComponentChanged(Component& component) {
    OnComponentAdded(component);
}

void Engine::OnActivityChanged(Node& node) {
    ++m_nTreeChanges;
    std::vector<Component*> components;
    CollectSubtree(node, components);
    if (m_nBuildDepth > 0) {
        m_pendingSync.insert(m_pendingSync.end(), components.begin(), components.end());
    } else {
        SyncAll(components);
    }
}

// Compares what the component was last told with its present state and calls the hooks that close
// the gap. Each flag is set before its hook, so a nested Sync from inside the hook does not call
// it again.
void Engine::Sync(Component& component) {
    const Node& node = component.node();
    if (!component.m_bAwoken && node.activeInHierarchy() && !node.IsDestroyed()) {
        component.m_bAwoken = true;
        component.Awake();
    }
    // Read after Awake on purpose: if Awake disables its own component, this is false and OnEnable
    // is not called.
    const bool shouldBeEnabled = component.m_bAwoken && component.IsActiveAndEnabled();
    if (shouldBeEnabled && !component.m_bEnableNotified) {
        component.m_bEnableNotified = true;
        component.OnEnable();
    } else if (!shouldBeEnabled && component.m_bEnableNotified) {
        component.m_bEnableNotified = false;
        component.OnDisable();
    }
}

void Engine::SyncAll(const std::vector<Component*>& components) {
    // Hooks may change the tree, but nothing is freed before the destruction step, so every
    // pointer in the list stays valid.
    for (Component* component : components) {
        Sync(*component);
    }
}

void Engine::QueueDestroy(Node& /*node*/) {
    // The mark itself is on the node, where MarkedNodes finds it; this flag only tells
    // DestructionStep that there is work.
    m_bDestroyPending = true;
    ++m_nTreeChanges;
}

// --- Tasks ---------------------------------------------------------------------------------

void Engine::RunTaskStep(Component& owner, detail::TaskEntry& entry) {
    detail::TaskState& state = entry.state;
    // Goes on from the handle stored in the state when there is one, else from the task's own
    // handle. The slot is cleared before resuming so that it cannot be used twice.
    std::coroutine_handle<> leaf = state.leaf ? state.leaf : entry.task.handle();
    state.leaf = {};
    state.predicate = nullptr;
    // Running doubles as a marker: if it is still there after resume returns and the task is not
    // done, no engine wait was set and nothing would ever wake the task.
    state.wait = Wait::Running;
    state.running = true;
    leaf.resume();
    state.running = false;
    // A stop requested by the task itself takes effect here, once its frame is no longer executing
    // and can be freed.
    if (entry.task.Done() || state.stopRequested) {
        state.wait = Wait::Finished;
        state.predicate = nullptr;
        entry.task = Task{};
        owner.m_bTasksEnded = true;
    } else if (state.wait == Wait::Running) {
        Log::Error("Task: suspended on something that is not an engine wait; the task ends");
        state.wait = Wait::Finished;
        entry.task = Task{};
        owner.m_bTasksEnded = true;
    }
}

bool Engine::IsDue(const detail::TaskState& state, bool endOfFrame, uint64_t stepStart) const {
    if (endOfFrame) {
        // Only a wait stamped with an earlier step is due, so a task that loops on end-of-frame
        // waits runs once per frame.
        return state.wait == Wait::EndOfFrame && state.step < stepStart;
    }
    // Apart from the first step, waits need a later frame, so a wait whose deadline has already
    // passed still takes one frame.
    const bool laterFrame = m_clock.frameCount > state.frame;
    const bool timeUp = m_clock.time + detail::kTimeTolerance >= state.deadline;
    switch (state.wait) {
        case Wait::FirstStep:
            return true;
        case Wait::NextFrame:
            return laterFrame;
        case Wait::Seconds:
            return laterFrame && timeUp;
        case Wait::Until:
            // Without a predicate an Until wait is never due, while the While wait below ends at
            // the next frame.
            return laterFrame && state.predicate && state.predicate();
        case Wait::While:
            return laterFrame && !(state.predicate && state.predicate());
        case Wait::Skippable:
            // Whichever comes first ends the wait: the predicate turning true or the deadline.
            return laterFrame && ((state.predicate && state.predicate()) || timeUp);
        case Wait::EndOfFrame:
        case Wait::Running:
        case Wait::Finished:
            return false;
    }
    return false;
}

void Engine::TaskStep(bool endOfFrame) {
    const uint64_t stepStart = m_nStep;
    // The end-of-frame step also serves components that appeared or woke during the frame.
    if (endOfFrame) {
        RefreshFrameComponents();
    }
    const std::vector<Component*>& components = m_frameComponents;
    for (Component* component : components) {
        if (component->m_tasks.empty()) {
            continue;
        }
        // Holds back CompactTasks, so an entry that ends during the walk keeps its place and the
        // index stays right.
        ++component->m_nTaskLoops;
        // The size is read on each turn because a task may start another on the same component;
        // the new entry is then visited in this pass too.
        for (std::size_t i = 0; i < component->m_tasks.size(); ++i) {
            // Tested before each entry, as the task just run may have disabled its component or
            // destroyed its node.
            if (!component->IsActiveAndEnabled()) {
                break;
            }
            detail::TaskEntry& entry = *component->m_tasks[i];
            if (!entry.state.running && IsDue(entry.state, endOfFrame, stepStart)) {
                RunTaskStep(*component, entry);
            }
        }
        --component->m_nTaskLoops;
        component->CompactTasks();
    }
}

// --- Frame loop ----------------------------------------------------------------------------

void Engine::Run() {
    while (!m_bQuit) {
        RunFrame();
    }
}

void Engine::RunFrame() {
    if (m_bInFrame) {
        Log::Error("Engine: RunFrame inside a frame is ignored");
        return;
    }
    // Jumps before the frame begins and stops one step short, so the frame in which a deadline
    // falls is played in full below.
    TryTurboJump();
    m_bInFrame = true;
    // The number rises between steps, which lets IsDue tell a wait made in an earlier step from
    // one made in the present step.
    ++m_nStep;
    BeginFrame();
    ++m_nStep;
    HandleInput();
    ++m_nStep;
    UpdateStep();
    ++m_nStep;
    TaskStep(false);
    ++m_nStep;
    LateUpdateStep();
    ++m_nStep;
    if (m_pRenderer != nullptr) {
        m_pRenderer->Draw(TopLevelNodes());
    }
    ++m_nStep;
    TaskStep(true);
    ++m_nStep;
    DestructionStep();
    ++m_nStep;
    const bool sceneChanged = SceneChangeStep();
    ++m_nStep;
    // After a scene change the hooks wait a frame, so the new scene has had its Start and Update
    // calls before anything is dispatched to it.
    if (!sceneChanged) {
        DispatchStep();
    }
    m_bInFrame = false;
    m_pClock->EndFrame();
}

void Engine::BeginFrame() {
    // A negative duration counts as zero, so unscaled time does not run backwards.
    const double dt = std::max(0.0, m_pClock->BeginFrame());
    m_clock.unscaledDeltaTime = dt;
    m_clock.unscaledTime += dt;
    // With timeScale 0.5 a frame of 0.02 s adds 0.01 s. At 0, scaled time stands still but
    // frameCount still rises, so next-frame waits go on while timed ones freeze.
    m_clock.deltaTime = dt * m_clock.timeScale;
    m_clock.time += m_clock.deltaTime;
    ++m_clock.frameCount;
}

void Engine::CollectComponents(std::vector<Component*>& out) const {
    for (Node* top : TopLevelNodes()) {
        CollectActive(*top, out);
    }
}

void Engine::RefreshFrameComponents() {
    // Walking the whole tree every frame dominates quiet frames; the list only changes when a
    // component, an activity, an order or a destruction does.
    if (m_nTreeChanges != m_nSnapshotChanges || m_frameComponents.empty()) {
        m_frameComponents.clear();
        CollectComponents(m_frameComponents);
        m_nSnapshotChanges = m_nTreeChanges;
    }
}

void Engine::UpdateStep() {
    RefreshFrameComponents();
    for (Component* component : m_frameComponents) {
        // m_bEnableNotified makes sure OnEnable has been called before Start.
        if (!component->m_bStarted && component->m_bEnableNotified &&
            component->IsActiveAndEnabled()) {
            component->m_bStarted = true;
            component->Start();
        }
    }
    for (Component* component : m_frameComponents) {
        // m_bUpdates begins true and the base Update clears it, so a component without an override
        // is called once and then passed over. LateUpdate works the same way.
        if (component->m_bStarted && component->m_bUpdates && component->IsActiveAndEnabled()) {
            component->Update();
        }
    }
}

void Engine::LateUpdateStep() {
    // Uses the list made for the Update step; a component that appeared since then has not started
    // and waits for the next frame.
    for (Component* component : m_frameComponents) {
        if (component->m_bStarted && component->m_bLateUpdates && component->IsActiveAndEnabled()) {
            component->LateUpdate();
        }
    }
}

std::vector<Node*> Engine::MarkedNodes() const {
    std::vector<Node*> marked;
    std::vector<const Node*> stack;
    for (const Node* root : {m_pSurvivingRoot.get(), m_pSceneRoot.get()}) {
        stack.push_back(root);
    }
    while (!stack.empty()) {
        const Node* node = stack.back();
        stack.pop_back();
        for (const auto& child : node->children()) {
            // Does not go below a marked node, so the result holds only the topmost ones and
            // freeing one cannot free another in the list.
            if (child->m_bDestroyQueued) {
                marked.push_back(child.get());
            } else {
                stack.push_back(child.get());
            }
        }
    }
    return marked;
}

void Engine::DestructionStep() {
    if (!m_bDestroyPending) {
        return;
    }
    while (m_bDestroyPending) {
        // Cleared before the hooks run, so a Destroy call inside a hook raises it again and brings
        // another turn of the outer loop.
        m_bDestroyPending = false;
        // First every hook (OnDisable, then OnDestroy), repeated while hooks destroy more; the
        // nodes are freed only after the last round, from a fresh list of what is marked.
        for (int round = 0; round < 16; ++round) {
            std::vector<Component*> components;
            for (Node* node : MarkedNodes()) {
                CollectSubtree(*node, components);
            }
            bool called = false;
            for (Component* component : components) {
                if (component->m_bEnableNotified) {
                    called = true;
                    // A node being destroyed no longer counts as active, so Sync takes its
                    // OnDisable branch.
                    Sync(*component);
                }
            }
            for (Component* component : components) {
                if (component->m_bAwoken && !component->m_bDestroyCalled) {
                    called = true;
                    // Set first, because later rounds collect the same components again and
                    // OnDestroy must run once.
                    component->m_bDestroyCalled = true;
                    component->OnDestroy();
                }
            }
            if (!called) {
                break;
            }
        }
        for (Node* node : MarkedNodes()) {
            // Must come before the node is freed, since it reads the node of each remembered
            // component.
            ForgetInputTargets(*node);
            // Detach hands over ownership, and the node with its subtree dies at the end of this
            // turn.
            std::unique_ptr<Node> freed = node->Detach();
        }
    }
    // The cached list may hold pointers to freed components, so it is emptied and the counter
    // forces a rebuild.
    m_frameComponents.clear();
    ++m_nTreeChanges;
}

bool Engine::SceneChangeStep() {
    if (m_strPendingScene.empty() || m_bChangingScene) {
        return false;
    }
    // Keeps a LoadScene call made by a hook or a builder from starting a second change inside this
    // one.
    m_bChangingScene = true;
    RequestRedraw();
    // Taken out before any hook runs, so a scene requested during the change stays pending. The
    // clear is needed because a moved-from string has no guaranteed value.
    const std::string name = std::move(m_strPendingScene);
    m_strPendingScene.clear();
    for (const auto& child : m_pSceneRoot->children()) {
        child->Destroy();
    }
    // The old scene is destroyed before the builder runs; the surviving root is left alone.
    DestructionStep();
    m_strActiveScene = name;
    // A copy, because the builder may register scenes and so replace the very entry it is running
    // from.
    const Builder builder = m_scenes[name];
    Build([&] {
        if (builder) {
            builder(*m_pSceneRoot);
        }
    });
    m_bChangingScene = false;
    // Sent after Build has returned and the guard is down, so a listener may call LoadScene. Start
    // of the new components waits for the next Update step.
    m_sceneLoaded.Invoke(name);
    return true;
}

void Engine::DispatchStep() {
    if (m_bDispatchPaused || m_hooks.empty()) {
        return;
    }
    // Hooks may add or remove hooks, so a copy is walked: one added now first runs next frame, and
    // one removed now may still run this time.
    const auto hooks = m_hooks;
    for (const auto& [id, hook] : hooks) {
        if (m_bDispatchPaused) {
            break;
        }
        if (hook.dispatch) {
            hook.dispatch();
        }
    }
}

// --- Turbo ---------------------------------------------------------------------------------

void Engine::TryTurboJump() {
    // Deadlines are in scaled time, which must move forward by a known step for the jump to reach
    // one.
    if (!m_pClock->AllowsTurbo() || m_clock.timeScale <= 0.0 || m_pClock->FixedStep() <= 0.0) {
        return;
    }
    if ((m_pInput != nullptr && m_pInput->HasPending()) || m_inputState.held ||
        !m_strPendingScene.empty() || m_bDestroyPending || m_nBuildDepth > 0) {
        return;
    }
    if (!m_bDispatchPaused) {
        for (const auto& [id, hook] : m_hooks) {
            if (!hook.hasPendingWork || hook.hasPendingWork()) {
                return;
            }
        }
    }
    RefreshFrameComponents();
    const std::vector<Component*>& components = m_frameComponents;
    double earliest = std::numeric_limits<double>::infinity();
    for (const Component* component : components) {
        // A disabled component gets no calls and its tasks are paused, so it cannot hold back the
        // jump.
        if (!component->m_bEnabled) {
            continue;
        }
        // It still needs its Start call, so the next frame must be played.
        if (!component->m_bStarted) {
            return;
        }
        if ((component->m_bUpdates || component->m_bLateUpdates) && !component->IdleThisFrame()) {
            return;
        }
        for (const auto& entry : component->m_tasks) {
            if (entry->state.wait == Wait::Finished) {
                continue;
            }
            // Only a plain timed wait has a known end; the other kinds may be due in the very next
            // frame.
            if (entry->state.wait != Wait::Seconds) {
                return;
            }
            earliest = std::min(earliest, entry->state.deadline);
        }
    }
    // With no deadline there is nothing to jump to, so frames are played one by one.
    if (!std::isfinite(earliest)) {
        return;
    }
    // Pass over the frames before the first one whose time reaches the deadline, adding the
    // steps one by one exactly as BeginFrame would.
    const double step = m_pClock->FixedStep();
    const double scaled = step * m_clock.timeScale;
    int64_t skipped = 0;
    const double bound = std::min(earliest, m_dTurboHorizon);
    // With a step of 0.5 at normal scale, time 0 and a deadline of 2.0, this passes over 0.5, 1.0
    // and 1.5; the next played frame reaches 2.0.
    while (skipped < kMaxSkippedFrames && m_clock.time + scaled + detail::kTimeTolerance < bound) {
        m_clock.unscaledDeltaTime = step;
        m_clock.unscaledTime += step;
        m_clock.deltaTime = scaled;
        m_clock.time += scaled;
        ++m_clock.frameCount;
        ++skipped;
    }
    m_nSkippedFrames += skipped;
}

// --- Input ---------------------------------------------------------------------------------

void Engine::HandleInput() {
    InputState& s = m_inputState;
    // These fields last one frame. The held flag, held keys, drag state and composition carry over
    // until an event changes them.
    s.tapReleased = false;
    s.pressedThisFrame = false;
    s.keys.clear();
    s.text.clear();
    s.events.clear();
    if (m_pInput == nullptr) {
        return;
    }
    m_pInput->Poll(s.events);
    // Handlers run during the loop, so it walks a copy that changes to the shared input state
    // cannot disturb.
    const std::vector<InputEvent> events = s.events;
    for (const InputEvent& event : events) {
        if (event.type != InputEvent::Type::PointerMove || s.held) {
            RequestRedraw();  // a hover alone changes nothing on screen
        }
        switch (event.type) {
            case InputEvent::Type::PointerDown:
            case InputEvent::Type::PointerUp:
            case InputEvent::Type::PointerMove:
            case InputEvent::Type::Scroll:
                HandlePointer(event);
                break;
            case InputEvent::Type::KeyDown:
                s.keys.push_back(event.key);
                // A repeated key-down is reported again in keys but listed once in heldKeys, so
                // one key-up clears it.
                if (std::find(s.heldKeys.begin(), s.heldKeys.end(), event.key) ==
                    s.heldKeys.end()) {
                    s.heldKeys.push_back(event.key);
                }
                break;
            case InputEvent::Type::KeyUp:
                std::erase(s.heldKeys, event.key);
                break;
            case InputEvent::Type::Text:
                s.text += event.text;
                break;
            case InputEvent::Type::TextEditing:
                // Replaced rather than appended: each event carries the present composition, and
                // empty text ends it.
                s.composition = event.text;
                break;
            case InputEvent::Type::Quit:
                // Only Run looks at this, so the remaining events and the rest of the frame are
                // still handled.
                m_bQuit = true;
                break;
            case InputEvent::Type::Pause:
            case InputEvent::Type::Resume:
                SetApplicationPaused(event.type == InputEvent::Type::Pause);
                break;
        }
    }
}

void Engine::SetApplicationPaused(bool paused) {
    // A window system tells the same change in several ways (minimised, then hidden).
    if (paused == m_bApplicationPaused) {
        return;
    }
    m_bApplicationPaused = paused;
    for (Component* component : FindComponents<Component>()) {
        // Tested just before each call, as an earlier component's handler may have disabled this
        // one.
        if (component->m_bAwoken && component->IsActiveAndEnabled()) {
            component->OnApplicationPause(paused);
        }
    }
}

// Press and drag targets are remembered across frames, so each use goes through here: one disabled
// or destroyed in the meantime gives null and hears nothing.
PointerReceiver* Engine::ReceiverOf(Component* component) const {
    if (component == nullptr || !component->IsActiveAndEnabled()) {
        return nullptr;
    }
    return dynamic_cast<PointerReceiver*>(component);
}

// Climbs from the hit node to the root and takes the first fitting component. For a button inside
// a draggable list, a press finds the button and a drag finds the list.
Component* Engine::BubbleToReceiver(Node* hit, bool wantDrag) const {
    for (Node* node = hit; node != nullptr; node = node->parent()) {
        for (const auto& component : node->components()) {
            PointerReceiver* receiver = ReceiverOf(component.get());
            if (receiver != nullptr && (!wantDrag || receiver->AcceptsDrag())) {
                return component.get();
            }
        }
    }
    return nullptr;
}

Node* Engine::HitTest(Vector2 screenPoint) const {
    const std::vector<Node*> tops = TopLevelNodes();
    // Backwards through the draw order, so the front node wins.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        if (Node* hit = HitIn(**it, screenPoint)) {
            return hit;
        }
    }
    return nullptr;
}

Component* Engine::ReceiverAt(Vector2 screenPoint) const {
    return BubbleToReceiver(HitTest(screenPoint), false);
}

void Engine::HandlePointer(const InputEvent& event) {
    InputState& s = m_inputState;
    PointerEventData data;
    data.position = event.position;
    data.pressPosition = s.pressPosition;
    // Movement since the last handled event, not since the press; a new press resets it to zero
    // below.
    data.delta = event.position - s.lastPosition;
    data.dragging = s.dragging;
    s.position = event.position;
    switch (event.type) {
        case InputEvent::Type::PointerDown: {
            if (s.held) {
                break;  // a second button or finger while pressed is not a new press
            }
            s.held = true;
            s.pressedThisFrame = true;
            s.pressPosition = event.position;
            s.lastPosition = event.position;
            s.dragging = false;
            s.dragComponent = nullptr;
            // One hit test fixes both targets for the whole gesture, wherever the pointer goes
            // later.
            Node* hit = HitTest(event.position);
            s.pressComponent = BubbleToReceiver(hit, false);
            s.dragCandidate = BubbleToReceiver(hit, true);
            data.pressPosition = event.position;
            data.delta = {};
            if (PointerReceiver* receiver = ReceiverOf(s.pressComponent)) {
                receiver->OnPointerDown(data);
            }
            break;
        }
        case InputEvent::Type::PointerMove: {
            if (!s.held) {
                s.lastPosition = event.position;
                break;
            }
            // Strictly greater: a move of exactly the threshold is still a tap.
            if (!s.dragging && Distance(event.position, s.pressPosition) > Input::kDragThreshold) {
                s.dragging = true;
                data.dragging = true;
                s.dragComponent = s.dragCandidate;
                if (PointerReceiver* drag = ReceiverOf(s.dragComponent)) {
                    // When another component takes over the drag, the pressed one gets its
                    // OnPointerUp now and is forgotten, so no click follows. If nobody accepts the
                    // drag, the press stays and can still become a click.
                    if (s.dragComponent != s.pressComponent) {
                        if (PointerReceiver* pressed = ReceiverOf(s.pressComponent)) {
                            pressed->OnPointerUp(data);
                        }
                        s.pressComponent = nullptr;
                    }
                    drag->OnBeginDrag(data);
                }
            }
            // Also reached by the move that began the drag, so OnBeginDrag is followed at once by
            // a first OnDrag.
            if (s.dragging) {
                if (PointerReceiver* drag = ReceiverOf(s.dragComponent)) {
                    drag->OnDrag(data);
                }
            }
            s.lastPosition = event.position;
            break;
        }
        case InputEvent::Type::PointerUp: {
            if (!s.held) {
                break;
            }
            s.held = false;
            // Set for the end of a drag as well, not only for a tap.
            s.tapReleased = true;
            if (s.dragging) {
                if (PointerReceiver* drag = ReceiverOf(s.dragComponent)) {
                    drag->OnEndDrag(data);
                }
            }
            if (PointerReceiver* pressed = ReceiverOf(s.pressComponent)) {
                pressed->OnPointerUp(data);
                // A click needs the release to land on the component that was pressed. The second
                // test is there because OnPointerUp may have disabled it.
                if (ReceiverAt(event.position) == s.pressComponent &&
                    ReceiverOf(s.pressComponent)) {
                    pressed->OnPointerClick(data);
                }
            }
            s.pressComponent = nullptr;
            s.dragComponent = nullptr;
            s.dragCandidate = nullptr;
            s.dragging = false;
            s.lastPosition = event.position;
            break;
        }
        case InputEvent::Type::Scroll: {
            data.scrollDelta = event.delta;
            Node* hit = HitTest(event.position);
            // Scrolling prefers a component that accepts drags, such as a list around a button,
            // and falls back to the nearest receiver.
            Component* target = BubbleToReceiver(hit, true);
            if (target == nullptr) {
                target = BubbleToReceiver(hit, false);
            }
            if (PointerReceiver* receiver = ReceiverOf(target)) {
                receiver->OnScroll(data);
            }
            break;
        }
        default:
            break;
    }
}

// Clears remembered targets that lie in the dying subtree, so that the next pointer event does not
// follow a pointer to freed memory.
void Engine::ForgetInputTargets(const Node& dying) {
    InputState& s = m_inputState;
    for (Component** slot : {&s.pressComponent, &s.dragComponent, &s.dragCandidate}) {
        if (*slot != nullptr && dying.IsAncestorOf((*slot)->node())) {
            *slot = nullptr;
        }
    }
}

}  // namespace platform
