/*
 * Drives scene loads and unloads one step at a time and checks them through a shared journal. The
 * scene builders, load hooks and Recorder components all append to it, so one comparison proves
 * the order between them. A load request takes effect at the next Step, so the tests ask, step,
 * then look. Reading the journal also empties it, so each expectation covers only what happened
 * since the last read.
 */
#include <gtest/gtest.h>

#include "engine/scene/ObjectFixture.h"
#include "engine/core/Debug.h"

using namespace Engine;
using namespace testing_objects;

namespace {

class SceneTest : public ObjectTest {
protected:
    SceneTest() {
        // Registering only stores the builder; it runs when the scene is loaded. Only this one
        // logs a build line, so the other scenes' journals begin at Awake.
        scenes().RegisterScene("Title", [this](Scene& s) {
            journal_.push_back("build Title");
            s.CreateObject("TitleRoot")->AddComponent<Recorder>(&journal_, "title");
        });
        scenes().RegisterScene("Battle", [this](Scene& s) {
            s.CreateObject("BattleRoot")->AddComponent<Recorder>(&journal_, "battle");
        });
        scenes().RegisterScene("Extra", [this](Scene& s) {
            s.CreateObject("ExtraRoot")->AddComponent<Recorder>(&journal_, "extra");
        });
    }
    // Only the lifecycle lines of interest: no per-frame steps (Update, FixedUpdate, LateUpdate).
    Journal TakeLife() {
        Journal out;
        for (auto& line : Take()) {
            // Matches anywhere in the line, so a recorder whose id contained "Update" would lose
            // all its lines here.
            if (line.find("Update") == std::string::npos) out.push_back(line);
        }
        return out;
    }
};

}  // namespace

TEST_F(SceneTest, SingleAndAdditiveLoadsWithKeptObjects) {
    // Both hooks fire for the first load only: the Battle journal further down has no hook lines.
    scenes().AddLoadHook(LoadHookTiming::BeforeSceneLoad, [this] { journal_.push_back("before hook"); });
    scenes().AddLoadHook(LoadHookTiming::AfterSceneLoad, [this] {
        journal_.push_back(std::string("after hook sees root: ") + (SceneObject::Find("TitleRoot") ? "yes" : "no"));
    });
    std::vector<std::string> loaded;
    scenes().AddSceneLoaded([&](Scene& s, LoadSceneMode m) {
        loaded.push_back(s.name() + (m == LoadSceneMode::Single ? " single" : " additive"));
    });

    auto op = scenes().LoadSceneAsync("Title");
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(Take().empty());
    Step();
    EXPECT_TRUE(op->isDone());
    // No Start yet: it comes with the following step.
    EXPECT_EQ(TakeLife(), (Journal{"before hook", "build Title", "title:Awake", "title:OnEnable",
                                   "after hook sees root: yes"}));
    EXPECT_EQ(scenes().GetActiveScene().name(), "Title");
    Step();
    EXPECT_EQ(TakeLife(), (Journal{"title:Start"}));

    SceneObject* kept = SceneObject::Create("Kept");
    kept->AddComponent<Recorder>(&journal_, "kept");
    DontDestroyOnLoad(kept);
    Ref<SceneObject> keptRef(kept);
    Step(3);  // time passes in the title scene
    // Drops the Awake, OnEnable and Start of "kept", so the next read begins at the Battle load.
    Take();
    EXPECT_GT(clock().timeSinceLevelLoad(), 0.0);

    scenes().LoadSceneAsync("Battle", LoadSceneMode::Single);
    Step();
    // The old scene is torn down before the new one wakes, and "kept" gets neither OnDisable nor
    // OnDestroy.
    EXPECT_EQ(TakeLife(), (Journal{"title:OnDisable", "title:OnDestroy", "battle:Awake", "battle:OnEnable"}));
    EXPECT_EQ(SceneObject::Find("TitleRoot"), nullptr);
    EXPECT_TRUE(keptRef != nullptr);
    EXPECT_TRUE(kept->scene()->isDontDestroyOnLoad());
    EXPECT_EQ(scenes().GetActiveScene().name(), "Battle");
    // The scene holding the kept object is not counted.
    EXPECT_EQ(scenes().sceneCount(), 1u);
    EXPECT_NEAR(clock().timeSinceLevelLoad(), 0.0, 1e-9);

    auto extra = scenes().LoadSceneAsync("Extra", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(scenes().sceneCount(), 2u);
    EXPECT_EQ(scenes().GetActiveScene().name(), "Battle");
    EXPECT_EQ(SceneObject::FindObjectsOfType<Recorder>().size(), 3u);  // battle, extra, kept
    Take();
    scenes().UnloadSceneAsync(*extra->scene());
    Step();
    EXPECT_EQ(SceneObject::Find("ExtraRoot"), nullptr);
    EXPECT_EQ(scenes().sceneCount(), 1u);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Title single", "Battle single", "Extra additive"}));
}

TEST_F(SceneTest, BadRequestsAreReported) {
    LogCapture capture;
    auto op = scenes().LoadSceneAsync("Nowhere");
    // The error is logged at the request itself, while the operation finishes, as failed, only
    // after a step.
    EXPECT_TRUE(capture.Contains(LogType::Error, "Nowhere"));
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());

    scenes().LoadSceneAsync("Title");
    Step();
    EXPECT_EQ(scenes().UnloadSceneAsync("Title"), nullptr);  // the only one
    EXPECT_TRUE(capture.Contains(LogType::Warning, "last loaded scene"));
    EXPECT_NE(SceneObject::Find("TitleRoot"), nullptr);

    SceneObject* child = SceneObject::Find("TitleRoot")->CreateChild("Child");
    DontDestroyOnLoad(child);
    EXPECT_TRUE(capture.Contains(LogType::Warning, "root objects"));
    // Refused with a warning, the child stays in its own scene.
    EXPECT_FALSE(child->scene()->isDontDestroyOnLoad());
}
