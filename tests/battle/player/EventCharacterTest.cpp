/*
 * Takes the event mascot through its life under its manager: set up off stage, the opening, the
 * result, hiding, and removal or destruction. The fixture builds a mascot with paired body and
 * material clips, and the tests then act through the manager and read state, position and clip
 * names from the mascot and its animator. A removal takes effect in the manager's next update, and
 * a mascot destroyed with its scene must also drop out of the manager's list.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <set>
#include <string>

#include "battle/player/BattleWorld.h"
#include "battle/player/EventCharacterControllers.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/scene/Transform.h"

namespace {

using Ovani::EventCharacterManager;
using Ovani::EventCharacterMascotController;
using Ovani::EventType;
using Ovani::ObjectState;

class EventCharacterTest : public OvaniTest::BattleWorldTest {
protected:
    EventCharacterTest() {
        manager = Make("EventCharacterManager")->AddComponent<EventCharacterManager>();
        object = Make("Mascot");
        // Kept inactive while it is put together, so the clips, the controller and the opening
        // effect are in place before the object is switched on.
        object->SetActive(false);
        Engine::SceneObject* model = object->CreateChild("Model");
        model->AddComponent<Engine::Animator>();
        animator = model->AddComponent<Engine::SimpleAnimator>();
        // The performances play once and last 0.5 s; the two loops added below take over from the
        // result. Each name has a partner with the mat_ prefix, which plays on the animator's
        // second layer.
        for (const char* name : {"stagestart_mascot", "mat_stagestart_mascot", "gameresult_mascot", "mat_gameresult_mascot"}) {
            animator->clipList.push_back(std::make_shared<Engine::AnimationClip>(name, 0.5f, false));
        }
        for (const char* name : {"gameresult_mascot_loop", "mat_gameresult_mascot_loop"}) {
            animator->clipList.push_back(std::make_shared<Engine::AnimationClip>(name, 1.0f, true));
        }
        mascot = object->AddComponent<EventCharacterMascotController>();
        mascot->openingEffect = object->CreateChild("OpeningFx");
        object->SetActive(true);
    }
    Engine::SceneObject* object = nullptr;
    Engine::SimpleAnimator* animator = nullptr;
    // Belongs to the object, so it dangles once that has been destroyed; afterwards a test may
    // compare it but not use it.
    EventCharacterMascotController* mascot = nullptr;
    EventCharacterManager* manager = nullptr;
};

TEST_F(EventCharacterTest, VoiceVariantsAreDrawnInRangeWithTwoDigits) {
    for (int items : {2, 4}) {
        std::set<std::string> seen;
        for (int i = 0; i < 200; ++i) seen.insert(Ovani::EventCharacterBaseController::GetPlayCue("vch_00109_btl_result", items));
        std::set<std::string> expect;
        // The fixed 0 before the number gives two digits for variants up to 9, which covers the
        // counts of 2 and 4 used here.
        for (int v = 1; v <= items; ++v) expect.insert("vch_00109_btl_result_0" + std::to_string(v));
        EXPECT_EQ(seen, expect) << items;
    }
}

TEST_F(EventCharacterTest, TheMascotWaitsOffStageThenPerformsTheOpeningAndTheResultOnItsStand) {
    // Before the mascot exists the scene operations only report it.
    manager->StageStartEvent(nullptr, nullptr);
    manager->HideOpeningEffect();
    Step();
    EXPECT_FALSE(mascot->openingEffect->activeSelf());

    // From here the manager knows the mascot. It is the current character at index 0, so index 1
    // has nothing to return.
    manager->SetUpObject(*mascot, std::any(), false);
    EXPECT_TRUE(mascot->IsState(ObjectState::Attack));
    EXPECT_EQ(manager->CurrentCharacter(), mascot);
    EXPECT_EQ(manager->GetFromIndex(1), nullptr);

    Engine::SceneObject* stand = Make("Stand");
    stand->transform()->set_position(Engine::Vector3(3, 0, 4));
    // The stand's transform decides where the mascot performs; the event also starts both clips
    // and shows the opening effect, which stays until it is hidden separately.
    manager->StageStartEvent(nullptr, stand->transform());
    EXPECT_EQ(mascot->position(), Engine::Vector3(3, 0, 4));
    EXPECT_EQ(mascot->eventType, EventType::StageStart);
    EXPECT_TRUE(mascot->IsState(ObjectState::Event));
    EXPECT_TRUE(mascot->openingEffect->activeSelf());
    EXPECT_EQ(animator->AnimationName(0), "stagestart_mascot");
    EXPECT_EQ(animator->AnimationName(1), "mat_stagestart_mascot");
    manager->HideOpeningEffect();
    EXPECT_FALSE(mascot->openingEffect->activeSelf());

    manager->ResultEvent(nullptr, nullptr);
    EXPECT_EQ(animator->AnimationName(0), "gameresult_mascot");
    // 20 updates of 1/30 s make about 0.67 s, longer than the result clip of 0.5 s, so by the end
    // the looping clips have replaced it on both layers.
    for (int i = 0; i < 20; ++i) {
        Step();
        manager->UpdateObject(1.0f / 30.0f);
    }
    EXPECT_EQ(animator->AnimationName(0), "gameresult_mascot_loop");
    EXPECT_EQ(animator->AnimationName(1), "mat_gameresult_mascot_loop");

    manager->HideAll();
    EXPECT_FALSE(object->activeSelf());
    manager->ShowAll();
    // Only marks the mascot for removal: the count is still 1 until the next UpdateObject takes it
    // out of the list.
    manager->Remove(mascot);
    EXPECT_EQ(manager->Count(), 1);
    manager->UpdateObject(1.0f / 30.0f);
    EXPECT_EQ(manager->Count(), 0);
}

// A battle begun again destroys its scene's objects without removals: the manager forgets the
// mascot that went, and the next one made is the current character.
TEST_F(EventCharacterTest, AMascotDestroyedWithItsSceneIsForgotten) {
    manager->SetUpObject(*mascot, std::any(), false);
    // Without this the null expected below would prove nothing, since the manager might never have
    // held the mascot.
    ASSERT_EQ(manager->CurrentCharacter(), mascot);
    Engine::Destroy(object);
    // Destroy is carried out during the step, and the manager must have let go of the mascot by
    // the end of it, with neither Remove nor UpdateObject called.
    Step();
    EXPECT_EQ(manager->Count(), 0);
    EXPECT_EQ(manager->CurrentCharacter(), nullptr);
    // Walks the manager's list after the destruction, so an entry left behind would be a pointer
    // to a dead object.
    manager->HideAll();
    manager->StageStartEvent(nullptr, nullptr);  // reports that there is none, and goes on
}

}  // namespace
