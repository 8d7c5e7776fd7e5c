// A kind's manager steps its objects: every step visits the live, active objects the list held
// when the step began, in list order, whatever the steps make, remove, destroy or hide; the late
// step passes by the objects whose class has none, and visits the others as a walk over all would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/field/ObjectTypeManager.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace battle_test {
namespace {

using Ovani::ObjectBaseController;

struct StepTrace {
    std::vector<std::string> seen;
    // Run once, at the step seen as `at` ("name:Step").
    std::string at;
    std::function<void()> during;
    void Note(const ObjectBaseController& o, const char* step) {
        seen.push_back(o.sceneObject()->name() + ":" + step);
        if (during && seen.back() == at) {
            auto run = std::move(during);
            during = nullptr;
            run();
        }
    }
};

// Declares every step.
struct Stepper : ObjectBaseController {
    StepTrace* trace = nullptr;
    void UpdateObject(float) override { trace->Note(*this, "Update"); }
    void LateUpdateObject(float) override { trace->Note(*this, "Late"); }
};
// Has no late step of its own: only its update is seen.
struct Quiet : ObjectBaseController {
    StepTrace* trace = nullptr;
    void UpdateObject(float) override { trace->Note(*this, "Update"); }
};
// Only a late state step of its own: a late step after all.
struct LateInWait : ObjectBaseController {
    void LateUpdateWait() override {}
};
struct BelowStepper : Stepper {};
class PrivateLate : public ObjectBaseController {
    void LateUpdateObject(float) override {}
};

struct Kind final : Ovani::ObjectTypeManager {};

// One kind's manager and what its objects' steps saw, in a started battle's world.
struct KindRig {
    explicit KindRig(BattleWorld& world) : battle(world) {}
    BattleWorld& battle;
    StepTrace trace;
    Kind kind;

    template <class T>
    T* Make(const std::string& name) {
        auto* o = Engine::SceneObject::Create(name)->AddComponent<T>();
        if constexpr (requires { o->trace; }) o->trace = &trace;
        return o;
    }
    // Makes the named objects (a name starting with 'q' is Quiet) and lists them in that order.
    void List(const std::vector<std::string>& names) {
        for (const std::string& n : names) {
            ObjectBaseController* o = n[0] == 'q' ? static_cast<ObjectBaseController*>(Make<Quiet>(n)) : Make<Stepper>(n);
            kind.Add(*o);
        }
    }
    ObjectBaseController* Listed(const std::string& name) {
        for (const auto& ref : kind.objects())
            if (ref && ref->sceneObject()->name() == name) return ref.get();
        return nullptr;
    }
    // One update walk and one late walk.
    void Steps() {
        kind.UpdateObject(0.0f);
        kind.LateUpdateObject(0.0f);
    }
    void DestroyAll() {
        for (const auto& ref : kind.objects())
            if (ObjectBaseController* o = ref.get()) Engine::DestroyImmediate(o->sceneObject());
    }
};

class KindSteps : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(2);
    }
    BattleWorld battle;
    KindRig rig{battle};
};

TEST_F(KindSteps, TheLateStepIsEmptyOnlyForAClassThatDeclaresNoneOfIt) {
    battle.Do([&] {
        EXPECT_TRUE(rig.Make<ObjectBaseController>("base")->lateStepEmpty());
        EXPECT_TRUE(rig.Make<Quiet>("quiet")->lateStepEmpty());
        EXPECT_FALSE(rig.Make<Stepper>("stepper")->lateStepEmpty());
        EXPECT_FALSE(rig.Make<BelowStepper>("below")->lateStepEmpty());
        EXPECT_FALSE(rig.Make<LateInWait>("wait")->lateStepEmpty());
        EXPECT_FALSE(rig.Make<PrivateLate>("private")->lateStepEmpty());
    });
}

TEST_F(KindSteps, ChangesDuringAStepShowFromTheNextStepOn) {
    using Seen = std::vector<std::string>;
    const Seen all = {"a:Update", "q:Update", "b:Update", "a:Late", "b:Late"};
    const struct {
        const char* what;
        const char* at;  // the step that makes the change
        std::function<void(KindRig&)> change;
        Seen first, second;
    } cases[] = {
        {"nothing changes", "a:Update", nullptr, all, all},
        {"two made and listed in an update", "a:Update", [](KindRig& r) { r.List({"c", "q2"}); },
         {"a:Update", "q:Update", "b:Update", "a:Late", "b:Late", "c:Late"},
         {"a:Update", "q:Update", "b:Update", "c:Update", "q2:Update", "a:Late", "b:Late", "c:Late"}},
        {"one ahead taken off the list in an update", "a:Update", [](KindRig& r) { r.kind.RemoveList(*r.Listed("b")); },
         {"a:Update", "q:Update", "b:Update", "a:Late"}, {"a:Update", "q:Update", "a:Late"}},
        {"one ahead destroyed in an update", "q:Update",
         [](KindRig& r) { Engine::DestroyImmediate(r.Listed("b")->sceneObject()); },
         {"a:Update", "q:Update", "a:Late"}, {"a:Update", "q:Update", "a:Late"}},
        {"one ahead hidden in an update", "a:Update", [](KindRig& r) { r.Listed("b")->sceneObject()->SetActive(false); },
         {"a:Update", "q:Update", "a:Late"}, {"a:Update", "q:Update", "a:Late"}},
        {"one made and listed in a late step", "a:Late", [](KindRig& r) { r.List({"c"}); }, all,
         {"a:Update", "q:Update", "b:Update", "c:Update", "a:Late", "b:Late", "c:Late"}},
        {"one ahead taken off the list in a late step", "a:Late", [](KindRig& r) { r.kind.RemoveList(*r.Listed("b")); },
         all, {"a:Update", "q:Update", "a:Late"}},
        {"one ahead destroyed in a late step", "a:Late",
         [](KindRig& r) { Engine::DestroyImmediate(r.Listed("b")->sceneObject()); },
         {"a:Update", "q:Update", "b:Update", "a:Late"}, {"a:Update", "q:Update", "a:Late"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KindRig r{battle};
        battle.Do([&] {
            r.List({"a", "q", "b"});
            r.trace.at = c.at;
            if (c.change) r.trace.during = [&r, &c] { c.change(r); };
            r.Steps();
            EXPECT_EQ(r.trace.seen, c.first);
            r.trace.seen.clear();
            r.Steps();
            EXPECT_EQ(r.trace.seen, c.second);
            r.DestroyAll();
        });
    }
}

TEST_F(KindSteps, TheDeadLeaveTheListAtTheNextStepWhateverDiedElsewhere) {
    battle.Do([&] {
        rig.List({"a", "q", "b"});
        rig.Steps();
        // Nothing of its own died: the list stands.
        Engine::DestroyImmediate(rig.Make<Stepper>("elsewhere")->sceneObject());
        rig.Steps();
        EXPECT_EQ(rig.kind.Count(), 3u);
        // One of them dies between steps: listed (and read null) until the next step sweeps it out.
        Engine::DestroyImmediate(rig.Listed("q")->sceneObject());
        EXPECT_EQ(rig.kind.Count(), 3u);
        rig.trace.seen.clear();
        rig.kind.LateUpdateObject(0.0f);
        EXPECT_EQ(rig.kind.Count(), 2u);
        EXPECT_EQ(rig.trace.seen, (std::vector<std::string>{"a:Late", "b:Late"}));
        // One listed after the sweep goes too when it dies.
        ObjectBaseController* q2 = rig.Make<Quiet>("q2");
        rig.kind.Add(*q2);
        rig.Steps();
        EXPECT_EQ(rig.kind.Count(), 3u);
        Engine::DestroyImmediate(q2->sceneObject());
        rig.kind.UpdateObject(0.0f);
        EXPECT_EQ(rig.kind.Count(), 2u);
        rig.DestroyAll();
    });
}

}  // namespace
}  // namespace battle_test
