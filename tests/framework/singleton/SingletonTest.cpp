/*
 * Exercises singletons that instance() creates on demand, in two lifetimes: a manager that
 * outlives scene changes and a plain one that dies with its scene. The fixture starts a headless
 * engine in scene A and records the log. The tests then ask for the object, change scene or
 * destroy it, and compare pointers, node state and exact log lines. IsNull() is the query to use
 * for absence, because instance() would make the missing object.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/singleton/Manager.h"
#include "framework/singleton/SingletonMono.h"
#include "platform/core/Log.h"
#include "platform/engine/HeadlessDriver.h"

namespace {

// Records how often initialisation ran and whether instance() already answered with this object
// during Awake(), so a second run or a late registration shows up.
class ProbeManager : public Manager<ProbeManager> {
public:
    int initialised = 0;
    bool sawItselfInAwake = false;

protected:
    void Awake() override { sawItselfInAwake = instance() == this; }
    void InitializeInternal() override {
        Manager<ProbeManager>::InitializeInternal();
        ++initialised;
    }
};

class SceneOnly : public SingletonMono<SceneOnly> {};

struct SingletonFixture : ::testing::Test {
    // Declared before the driver, so it is built first and destroyed last: the driver's whole
    // lifetime falls inside the capture.
    platform::LogCapture capture;
    platform::HeadlessDriver driver;

    SingletonFixture() {
        // Both scenes are empty, so a singleton seen after loading one was not placed by the scene
        // itself.
        driver.engine().RegisterScene("A", [](platform::Node&) {});
        driver.engine().RegisterScene("B", [](platform::Node&) {});
        driver.LoadScene("A");
    }
    bool HasInfo(const std::string& line) const {
        for (const std::string& info : capture.Infos()) {
            if (info == line) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(SingletonFixture, ManagerIsMadeOnFirstAccessAndSurvivesSceneChanges) {
    EXPECT_TRUE(ProbeManager::IsNull());
    ProbeManager* first = ProbeManager::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->sawItselfInAwake);
    EXPECT_EQ(first->node().name(), "ProbeManager");
    EXPECT_TRUE(HasInfo("SingletonMono (ProbeManager)を作成しました。"));
    EXPECT_TRUE(HasInfo("Manager: ProbeManagerを初期化しました。"));
    EXPECT_EQ(ProbeManager::instance(), first);
    EXPECT_EQ(first->initialised, 1);

    driver.LoadScene("B");
    // Destruction can be deferred to a later frame, so one step is taken before checking that the
    // manager is still there.
    driver.StepFrames(1);
    EXPECT_EQ(ProbeManager::instance(), first);
    EXPECT_TRUE(first->node().IsSurviving());
    EXPECT_EQ(first->initialised, 1);
}

TEST_F(SingletonFixture, PlainSingletonDiesWithItsScene) {
    SceneOnly* first = SceneOnly::instance();
    ASSERT_NE(first, nullptr);
    driver.LoadScene("B");
    EXPECT_TRUE(SceneOnly::IsNull());
    EXPECT_TRUE(HasInfo("SingletonMono (SceneOnly)が破棄された。"));
    SceneOnly* second = SceneOnly::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->node().IsSurviving());
}

TEST_F(SingletonFixture, DestroyThenInstanceMakesANewObject) {
    ProbeManager* first = ProbeManager::instance();
    // The node is read through this pointer after Destroy() but before the next frame. Once
    // StepFrames() has freed the old object, neither firstNode nor first may be dereferenced.
    platform::Node* firstNode = &first->node();
    ProbeManager::Destroy();
    EXPECT_TRUE(ProbeManager::IsNull());
    ProbeManager* second = ProbeManager::instance();  // the old object is still being destroyed
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(firstNode->IsDestroyed());
    driver.StepFrames(1);  // freeing the old one must not forget the new one
    EXPECT_EQ(ProbeManager::instance(), second);
    EXPECT_EQ(second->initialised, 1);
}

TEST_F(SingletonFixture, OneInTheSceneIsTakenTwoAreAnError) {
    driver.engine().RegisterScene(
        "WithOne", [](platform::Node& root) { root.AddChild("Placed").AddComponent<SceneOnly>(); });
    driver.engine().RegisterScene("WithTwo", [](platform::Node& root) {
        root.AddChild("P1").AddComponent<SceneOnly>();
        root.AddChild("P2").AddComponent<SceneOnly>();
    });
    driver.LoadScene("WithOne");
    SceneOnly* found = SceneOnly::instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->node().name(), "Placed");
    EXPECT_TRUE(HasInfo("SingletonMono (SceneOnly)が一つだけあったので、それを使用する。"));

    driver.LoadScene("WithTwo");
    // With two candidates instance() neither picks one nor creates a third: it returns null and
    // logs an error.
    EXPECT_EQ(SceneOnly::instance(), nullptr);
    EXPECT_TRUE(capture.HasError("SingletonMono (SceneOnly)が複数存在しています。"));
}

}  // namespace
