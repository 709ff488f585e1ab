/*
 * Checks the order of component hooks as nodes are created, activated, disabled and destroyed, and
 * then how nodes are found, moved, referenced and built from templates. Recorder components write
 * "tag.hook" lines into a journal that the test owns. Most tests change the tree, step frames and
 * compare the whole journal, so an extra hook fails as surely as a missing one. Clearing the
 * journal between steps limits a comparison to what happened since.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessDriver.h"

namespace platform {
namespace {

// Writes every hook it receives, tagged with its name, into a shared journal.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string tag)
        : m_journal(journal), m_tag(std::move(tag)) {}

    // True if the node had a child named "Child" when Awake ran. Builders add that child after the
    // recorder, so the flag tells whether Awake waited for the whole tree.
    bool seenChildInAwake = false;

protected:
    void Awake() override {
        seenChildInAwake = node().FindChild("Child") != nullptr;
        Note("Awake");
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { m_journal.push_back(m_tag + "." + hook); }

    std::vector<std::string>& m_journal;
    std::string m_tag;
};

using Journal = std::vector<std::string>;

TEST(Lifecycle, FirstFrameOrderAndBuilderDefersAwake) {
    Journal journal;  // outlives the driver, whose shutdown still writes to it
    HeadlessDriver driver;
    Recorder* recorder = nullptr;
    driver.engine().RegisterScene("S", [&](Node& root) {
        Node& a = root.AddChild("A");
        recorder = &a.AddComponent<Recorder>(journal, "A");
        a.AddChild("Child").AddComponent<Recorder>(journal, "C");
        // Written as the builder's last act, so its place at the front of the journal proves that
        // no Awake ran during building.
        journal.push_back("built");
    });
    driver.LoadScene("S");
    EXPECT_TRUE(recorder->seenChildInAwake);
    // Awake and OnEnable run as a pair for one component before the next gets its own, parent
    // first. No Start appears, since that waits for a frame.
    EXPECT_EQ(journal, (Journal{"built", "A.Awake", "A.OnEnable", "C.Awake", "C.OnEnable"}));
    journal.clear();
    driver.StepFrames(2);
    // Within a frame the phases are not paired: each one passes over both components before the
    // next phase begins.
    EXPECT_EQ(journal,
              (Journal{"A.Start", "C.Start", "A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate",
                       "A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"}));
}

TEST(Lifecycle, InactiveNodesReceiveNothingUntilActivated) {
    Journal journal;  // outlives the driver, whose shutdown still writes to it
    HeadlessDriver driver;
    Node& parent = driver.engine().CreateNode("P");
    // The parent is switched off before the child exists, so the recorder is added to a node that
    // is already inactive in the hierarchy and even its Awake is held back.
    parent.SetActive(false);
    Node& child = parent.AddChild("C");
    child.AddComponent<Recorder>(journal, "C");
    driver.StepFrames(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.SetActive(true);
    // Activation runs Awake and OnEnable inside the call, without a frame; Start follows in the
    // next step.
    EXPECT_EQ(journal, (Journal{"C.Awake", "C.OnEnable"}));
    driver.StepFrames(1);
    EXPECT_EQ(journal.back(), "C.LateUpdate");

    journal.clear();
    parent.SetActive(false);
    driver.StepFrames(2);
    EXPECT_EQ(journal, (Journal{"C.OnDisable"}));

    journal.clear();
    parent.SetActive(true);
    driver.StepFrames(1);
    // Awake and Start happen once only.
    EXPECT_EQ(journal, (Journal{"C.OnEnable", "C.Update", "C.LateUpdate"}));
}

TEST(Lifecycle, DisabledComponentGetsNoUpdate) {
    Journal journal;  // outlives the driver, whose shutdown still writes to it
    HeadlessDriver driver;
    Recorder& r = driver.engine().CreateNode("N").AddComponent<Recorder>(journal, "R");
    // The node is active, so Awake and OnEnable have already run when the component is disabled.
    // Start has not, and it stays due until the first frame in which the component is enabled.
    r.SetEnabled(false);
    driver.StepFrames(2);
    EXPECT_EQ(journal, (Journal{"R.Awake", "R.OnEnable", "R.OnDisable"}));
    journal.clear();
    r.SetEnabled(true);
    driver.StepFrames(1);
    EXPECT_EQ(journal, (Journal{"R.OnEnable", "R.Start", "R.Update", "R.LateUpdate"}));
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    Journal journal;  // outlives the driver, whose shutdown still writes to it
    HeadlessDriver driver;
    Node& top = driver.engine().CreateNode("Top");
    Node& doomed = top.AddChild("Doomed");
    doomed.AddComponent<Recorder>(journal, "D");
    doomed.AddChild("Inner").AddComponent<Recorder>(journal, "I");
    driver.StepFrames(1);
    journal.clear();

    // Destroy only marks the node, which remains reachable until the end of the next stepped
    // frame. After that step doomed is a dangling reference, so the test asks the parent by name.
    doomed.Destroy();
    EXPECT_TRUE(doomed.IsDestroyed());
    EXPECT_NE(top.FindChild("Doomed"), nullptr);  // still there during this frame
    driver.StepFrames(1);
    // The whole subtree is disabled before any of it gets OnDestroy, parent before child in both
    // passes. There is no Update either, although a frame ran after the mark.
    EXPECT_EQ(journal, (Journal{"D.OnDisable", "I.OnDisable", "D.OnDestroy", "I.OnDestroy"}));
    EXPECT_EQ(top.FindChild("Doomed"), nullptr);
}

TEST(Lifecycle, NeverActiveComponentGetsNoDestroyHook) {
    Journal journal;  // outlives the driver, whose shutdown still writes to it
    HeadlessDriver driver;
    Node& n = driver.engine().CreateNode("N");
    n.SetActive(false);
    n.AddComponent<Recorder>(journal, "R");
    // OnDestroy is paired with Awake: a component that was never woken is freed without a hook,
    // and its node disappears all the same.
    n.Destroy();
    driver.StepFrames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(driver.Find("N"), nullptr);
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Journal journal;  // outlives the driver, whose shutdown still writes to it
    HeadlessDriver driver;
    struct Spawner : Component {
        Journal* journal = nullptr;
        bool done = false;
        void Update() override {
            // Without this guard the second frame would spawn another node and add its hooks to
            // the journal.
            if (!done) {
                done = true;
                node().AddChild("Spawned").AddComponent<Recorder>(*journal, "S");
            }
        }
    };
    driver.engine().CreateNode("N").AddComponent<Spawner>().journal = &journal;
    driver.StepFrames(1);
    // Awake and OnEnable run as soon as the component is added, but the newcomer sits out the rest
    // of the frame, including the LateUpdate phase still to come.
    EXPECT_EQ(journal, (Journal{"S.Awake", "S.OnEnable"}));
    driver.StepFrames(1);
    EXPECT_EQ(journal, (Journal{"S.Awake", "S.OnEnable", "S.Start", "S.Update", "S.LateUpdate"}));
}

TEST(Lifecycle, EngineShutdownDestroysEverything) {
    Journal journal;
    {
        HeadlessDriver driver;
        driver.engine().CreateNode("A").AddComponent<Recorder>(journal, "A");
        Node& b = driver.engine().CreateNode("B");
        b.AddComponent<Recorder>(journal, "B");
        b.DontDestroyOnLoad();
        // Drops the Awake and OnEnable lines, so that what remains after the block comes from the
        // driver's destructor alone.
        journal.clear();
    }
    // DontDestroyOnLoad spares B from scene changes, not from shutdown. Both nodes are disabled
    // before either is destroyed.
    EXPECT_EQ(journal, (Journal{"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}));
}

TEST(Hierarchy, FindByPathAndReparent) {
    HeadlessDriver driver;
    Node& canvas = driver.engine().CreateNode("Canvas");
    Node& panel = canvas.AddChild("SafeArea").AddChild("Panel");
    Node& text = panel.AddChild("Text");
    // A search from the driver starts at the top-level nodes, so the path includes "Canvas". A
    // search from a node starts at its children, and an empty path finds nothing rather than the
    // node itself.
    EXPECT_EQ(driver.Find("Canvas/SafeArea/Panel/Text"), &text);
    EXPECT_EQ(canvas.Find("SafeArea/Panel"), &panel);
    EXPECT_EQ(canvas.Find("SafeArea/Missing/Text"), nullptr);
    EXPECT_EQ(canvas.Find(""), nullptr);
    EXPECT_EQ(text.Path(), "Canvas/SafeArea/Panel/Text");
    EXPECT_EQ(canvas.parent(), nullptr);

    // The moved node is appended after the existing children: SafeArea keeps index 0 and Text gets
    // 1.
    text.SetParent(canvas);
    EXPECT_EQ(text.parent(), &canvas);
    EXPECT_EQ(canvas.Find("Text"), &text);
    EXPECT_EQ(text.siblingIndex(), 1);
    text.SetAsFirstSibling();
    EXPECT_EQ(&canvas.child(0), &text);

    // Opened before the call, because the refusal shows only in the log and in the unchanged
    // parent; SetParent is not checked for a result.
    LogCapture capture;
    canvas.SetParent(text);  // would make a cycle
    EXPECT_EQ(canvas.parent(), nullptr);
    EXPECT_FALSE(capture.Errors().empty());
}

TEST(Hierarchy, RefsExpireWhenTheirTargetIsFreed) {
    Journal journal;
    HeadlessDriver driver;
    Node& node = driver.engine().CreateNode("N");
    // The recorder sits on a child, so its reference expires through the freeing of an ancestor,
    // not through a Destroy of its own node.
    Recorder& recorder = node.AddChild("C").AddComponent<Recorder>(journal, "R");
    Ref<Node> nodeRef(&node);
    Ref<Recorder> componentRef(&recorder);
    Ref<Node> none;
    EXPECT_EQ(nodeRef.get(), &node);
    EXPECT_EQ(componentRef.get(), &recorder);
    EXPECT_FALSE(none);
    node.Destroy();
    EXPECT_TRUE(nodeRef);  // still there until the end of the frame
    driver.StepFrames(1);
    EXPECT_EQ(nodeRef.get(), nullptr);
    EXPECT_EQ(componentRef.get(), nullptr);
}

TEST(Hierarchy, InstantiateTemplateRunsAwakeAfterBuilding) {
    Journal journal;  // outlives the driver, whose shutdown still writes to it
    HeadlessDriver driver;
    driver.engine().RegisterTemplate("Card", [&](Node& n) {
        // Added before the child, so seenChildInAwake holds only if Awake is put off until the
        // template is complete.
        n.AddComponent<Recorder>(journal, "Card");
        n.AddChild("Child");
    });
    Node& parent = driver.engine().CreateNode("Hand");
    Node* a = driver.engine().Instantiate("Card", parent);
    Node* b = driver.engine().Instantiate("Card", parent);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Card");
    EXPECT_TRUE(a->GetComponent<Recorder>()->seenChildInAwake);
    EXPECT_EQ(parent.childCount(), 2u);

    LogCapture capture;
    // An unknown template gives a null pointer along with the logged error, so the result has to
    // be checked before use.
    EXPECT_EQ(driver.engine().Instantiate("Nope", parent), nullptr);
    EXPECT_TRUE(capture.HasError("Nopeは無効"));
}

}  // namespace
}  // namespace platform
