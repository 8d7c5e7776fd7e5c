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
