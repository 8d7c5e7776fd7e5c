// A component that sleeps leaves the step passes and, woken, steps again in creation order; one
// woken during a pass steps in that pass only if the pass has not gone by it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectFixture.h"
#include "engine/anim/Animator.h"

using namespace testing_objects;

namespace {

class StepSleepTest : public ObjectTest {
protected:
    Recorder* Make(const std::string& id) {
        return Engine::SceneObject::Create(id)->AddComponent<Recorder>(&journal_, id);
    }
    // Only the Update entries of the journal since the last call.
    Journal Updates() {
        Journal out;
        for (const std::string& e : Take())
            if (e.ends_with(":Update")) out.push_back(e.substr(0, e.find(':')));
        return out;
    }
};

TEST_F(StepSleepTest, ASleeperIsSkippedAndWakesAtItsPlaceInCreationOrder) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    Make("c");
    Step();
    Take();
    b->SleepSteps();
    EXPECT_TRUE(b->stepsAsleep());
    Step(2);
    EXPECT_EQ(Updates(), (Journal{"a", "c", "a", "c"}));
    b->WakeSteps();
    Step();
    EXPECT_EQ(Updates(), (Journal{"a", "b", "c"})) << "back between a and c, not at the end";
    // Asleep, disabled and enabled again, destroyed: nothing steps it and nothing dangles.
    a->SleepSteps();
    a->set_enabled(false);
    a->set_enabled(true);
    Step();
    EXPECT_EQ(Updates(), (Journal{"b", "c"}));
    Engine::DestroyImmediate(a);
    Step();
    EXPECT_EQ(Updates(), (Journal{"b", "c"}));
}

TEST_F(StepSleepTest, OneWokenDuringAPassStepsThereOnlyIfThePassHasNotPassedIt) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    Recorder* c = Make("c");
    Step();
    a->SleepSteps();
    c->SleepSteps();
    Take();
    // b wakes c (ahead of it) and a (behind it): c steps in this pass, a from the next.
    b->onUpdate = [&](Recorder&) {
        c->WakeSteps();
        a->WakeSteps();
        b->onUpdate = nullptr;
    };
    Step();
    EXPECT_EQ(Updates(), (Journal{"b", "c"}));
    Step();
    EXPECT_EQ(Updates(), (Journal{"a", "b", "c"}));
    // Woken and put to sleep again in the same pass, or destroyed while waiting: not stepped.
    c->SleepSteps();
    b->onUpdate = [&](Recorder&) {
        c->WakeSteps();
        c->SleepSteps();
        b->onUpdate = nullptr;
    };
    Step();
    EXPECT_EQ(Updates(), (Journal{"a", "b"}));
    b->onUpdate = [&](Recorder&) {
        c->WakeSteps();
        Engine::DestroyImmediate(c);
        b->onUpdate = nullptr;
    };
    Step(2);
    EXPECT_EQ(Updates(), (Journal{"a", "b", "a", "b"}));
}

// A component that is not live (disabled, or on an inactive object) is out of the step lists
// too, for a reason of its own: coming back puts it at its place in creation order, in the pass
// under way if that has not gone by it, and never wakes one that asked to sleep.
TEST_F(StepSleepTest, OneNotLiveLeavesThePassesAndComesBackAtItsPlace) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    Recorder* c = Make("c");
    Recorder* d = Make("d");
    Step();
    Take();
    const struct {
        const char* what;
        std::function<void()> during;  // run in b's Update
        Journal thisFrame, nextFrame;
    } cases[] = {
        {"one ahead disabled", [&] { c->set_enabled(false); }, {"a", "b", "d"}, {"a", "b", "d"}},
        {"one ahead enabled again", [&] { c->set_enabled(true); }, {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
        {"one behind disabled and enabled", [&] { a->set_enabled(false), a->set_enabled(true); },
         {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
        {"one ahead disabled, enabled, disabled, enabled",
         [&] { c->set_enabled(false), c->set_enabled(true), c->set_enabled(false), c->set_enabled(true); },
         {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
        {"itself disabled and enabled", [&] { b->set_enabled(false), b->set_enabled(true); },
         {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
        {"ones ahead, later first, deactivated and activated",
         [&] {
             d->sceneObject()->SetActive(false), c->sceneObject()->SetActive(false);
             d->sceneObject()->SetActive(true), c->sceneObject()->SetActive(true);
         },
         {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
        {"one behind deactivated", [&] { a->sceneObject()->SetActive(false); }, {"a", "b", "c", "d"}, {"b", "c", "d"}},
        {"one behind activated", [&] { a->sceneObject()->SetActive(true); }, {"b", "c", "d"}, {"a", "b", "c", "d"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        b->onUpdate = [&](Recorder&) {
            b->onUpdate = nullptr;
            k.during();
        };
        Step();
        EXPECT_EQ(Updates(), k.thisFrame);
        Step();
        EXPECT_EQ(Updates(), k.nextFrame);
    }
    // Asked to sleep, then disabled and enabled (between frames or in a pass): it stays asleep
    // until woken, and then steps at its place.
    c->SleepSteps();
    c->set_enabled(false);
    c->set_enabled(true);
    b->onUpdate = [&](Recorder&) {
        b->onUpdate = nullptr;
        c->sceneObject()->SetActive(false);
        c->sceneObject()->SetActive(true);
    };
    Step(2);
    EXPECT_EQ(Updates(), (Journal{"a", "b", "d", "a", "b", "d"}));
    EXPECT_TRUE(c->stepsAsleep());
    c->set_enabled(false);
    c->WakeSteps();
    Step();
    EXPECT_EQ(Updates(), (Journal{"a", "b", "d"})) << "woken while disabled: still not live";
    c->set_enabled(true);
    Step();
    EXPECT_EQ(Updates(), (Journal{"a", "b", "c", "d"}));
}

// An object made under an inactive parent, and pooled objects taken and put back within one
// frame (activated and deactivated, in a step and between frames): each steps at its place in
// creation order, once, and only while it is active.
TEST_F(StepSleepTest, ObjectsActivatedUnderAParentOrPooledStepInCreationOrder) {
    Engine::SceneObject* pool = Engine::SceneObject::Create("pool");
    pool->SetActive(false);
    Recorder* a = Make("a");
    Recorder* p1 = Make("p1");
    Recorder* p2 = Make("p2");
    p1->sceneObject()->SetParent(pool);
    p2->sceneObject()->SetParent(pool);
    Engine::SceneObject* late = Engine::SceneObject::Create("late");
    late->SetParent(pool);
    late->SetActive(false);
    Recorder* z = Make("z");
    Recorder* l = late->AddComponent<Recorder>(&journal_, "l");  // made after z, on an inactive object
    Step();
    EXPECT_EQ(Updates(), (Journal{"a", "z"}));

    pool->SetActive(true);  // p1 and p2 wake; `late` stays inactive itself
    Step();
    EXPECT_EQ(Updates(), (Journal{"a", "p1", "p2", "z"})) << "started in this frame, then stepped";
    late->SetActive(true);
    Step();
    EXPECT_EQ(Updates(), (Journal{"a", "p1", "p2", "z", "l"}));

    // Taken and returned inside a's step: p1 ahead, never seen active by the pass.
    pool->SetActive(false);
    Step();
    EXPECT_EQ(Updates(), (Journal{"a", "z"}));
    a->onUpdate = [&](Recorder&) {
        p1->sceneObject()->SetParent(nullptr);
        p1->sceneObject()->SetParent(pool);
        pool->SetActive(true);
        pool->SetActive(false);
    };
    Step();
    EXPECT_EQ(Updates(), (Journal{"a", "z"}));
    // Returned and taken again inside z's step, between frames, and both: p1 and p2 behind z
    // step from the next frame on.
    a->onUpdate = nullptr;
    pool->SetActive(true);
    pool->SetActive(false);
    pool->SetActive(true);
    z->onUpdate = [&](Recorder&) {
        pool->SetActive(false);
        pool->SetActive(true);
    };
    Step();
    EXPECT_EQ(Updates(), (Journal{"a", "p1", "p2", "z", "l"}));
    z->onUpdate = nullptr;
    Step();
    EXPECT_EQ(Updates(), (Journal{"a", "p1", "p2", "z", "l"}));
    EXPECT_EQ(l->id(), "l");
}

TEST_F(StepSleepTest, AFinishedAnimatorSleepsWithoutRewritingItsTracksAndWakesOnEachKindOfWrite) {
    auto controller = std::make_shared<Engine::RuntimeAnimatorController>();
    auto in = std::make_shared<Engine::AnimationClip>("In", 0.1f);
    int samples = 0;
    Engine::AnimationTrack track;
    track.apply = [&](Engine::SceneObject&, float) { ++samples; };
    in->tracks.push_back(track);
    auto pressed = std::make_shared<Engine::AnimationClip>("Pressed", 0.1f);
    controller->animationClips = {in, pressed};
    controller->parameters = {
        Engine::AnimatorControllerParameter::Make("Go", Engine::AnimatorControllerParameterType::Trigger)};
    Engine::AnimatorStateTransition toPressed;
    toPressed.to = "Pressed";
    toPressed.conditions.push_back({Engine::AnimatorConditionMode::If, "Go", 0});
    controller->transitions.push_back(toPressed);
    Engine::AnimatorStateTransition back;
    back.from = "Pressed";
    back.to = "In";
    back.hasExitTime = true;
    controller->transitions.push_back(back);

    auto* animator = Engine::SceneObject::Create("Animated")->AddComponent<Engine::Animator>();
    animator->set_runtimeAnimatorController(controller);
    animator->set_enabled(false);
    animator->set_enabled(true);
    Step(10);
    ASSERT_TRUE(animator->stepsAsleep()) << "the one-shot state ended";
    const int settled = samples;
    Step(30);
    EXPECT_EQ(samples, settled) << "asleep, the tracks are not written again";

    animator->SetTrigger("Go");
    EXPECT_FALSE(animator->stepsAsleep());
    Step();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Pressed");
    Step(20);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "In") << "the exit-time transition back was taken";
    EXPECT_TRUE(animator->stepsAsleep());

    const struct {
        const char* what;
        std::function<void()> write;
    } wakers[] = {
        {"a bool", [&] { animator->SetBool("Go", false); }},
        {"a float", [&] { animator->SetFloat("x", 1); }},
        {"an int", [&] { animator->SetInteger("n", 1); }},
        {"a reset trigger", [&] { animator->ResetTrigger("Go"); }},
        {"a state played", [&] { animator->Play("In"); }},
    };
    for (const auto& w : wakers) {
        SCOPED_TRACE(w.what);
        ASSERT_TRUE(animator->stepsAsleep());
        w.write();
        EXPECT_FALSE(animator->stepsAsleep());
        Step(10);
    }

    // A controller swapped in while asleep starts its default state on the next step, with its
    // own parameters at their defaults.
    ASSERT_TRUE(animator->stepsAsleep());
    auto other = std::make_shared<Engine::RuntimeAnimatorController>();
    int otherSamples = 0;
    auto idle = std::make_shared<Engine::AnimationClip>("Idle", 0.5f, true);
    Engine::AnimationTrack idleTrack;
    idleTrack.apply = [&](Engine::SceneObject&, float) { ++otherSamples; };
    idle->tracks.push_back(idleTrack);
    other->animationClips = {idle};
    auto flag = Engine::AnimatorControllerParameter::Make("Lit", Engine::AnimatorControllerParameterType::Bool);
    flag.defaultBool = true;
    other->parameters = {flag};
    animator->SetBool("Lit", false);
    Step(10);
    animator->set_runtimeAnimatorController(other);
    EXPECT_FALSE(animator->stepsAsleep());
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Idle");
    EXPECT_TRUE(animator->GetBool("Lit")) << "the new controller's default";
    Step(3);
    EXPECT_EQ(otherSamples, 3);
    EXPECT_FALSE(animator->stepsAsleep()) << "a looping state keeps playing";
}

}  // namespace
