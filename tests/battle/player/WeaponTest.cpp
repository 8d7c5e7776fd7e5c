#include <gtest/gtest.h>

#include <memory>

#include "battle/player/BattleWorld.h"
#include "battle/player/EffectItemController.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/WeaponBaseController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"

namespace {

using Ovani::Battle::ModelMode;
using Ovani::Battle::WeaponBaseController;

class WeaponTest : public OvaniTest::BattleWorldTest {
protected:
    WeaponTest() {
        racketObject = Make("Racket");
        racketObject->SetActive(false);
        racketObject->AddComponent<Engine::Animator>();
        animator = racketObject->AddComponent<Engine::SimpleAnimator>();
        for (const char* name : {"racket_ingamestart", "racket_open_loop"}) {
            animator->clipList.push_back(std::make_shared<Engine::AnimationClip>(name, 0.5f, true));
        }
        racket = racketObject->AddComponent<WeaponBaseController>();
        for (int i = 0; i < 2; ++i) {
            Engine::SceneObject* model = racketObject->CreateChild(i == 0 ? "Low" : "High");
            auto& t = racket->transforms[static_cast<size_t>(i)];
            t.model = model;
            t.gutObject = model->CreateChild("Gut");
            t.effectEndLocatorTransform = model->CreateChild("End")->transform();
            t.effectTipLocatorTransform = model->CreateChild("Tip")->transform();
        }
        racketObject->SetActive(true);
    }
    Engine::SceneObject* racketObject = nullptr;
    Engine::SimpleAnimator* animator = nullptr;
    WeaponBaseController* racket = nullptr;
};

TEST_F(WeaponTest, TheFirstModeSwitchAlwaysHappensAndRepeatsDoNothing) {
    Engine::SceneObject* low = racket->transforms[0].model.get();
    Engine::SceneObject* high = racket->transforms[1].model.get();
    racket->SwitchDispMode(ModelMode::Low);
    EXPECT_EQ(racket->CurrentModel(), low);
    EXPECT_TRUE(low->activeSelf());
    EXPECT_FALSE(high->activeSelf());
    EXPECT_EQ(racket->GutObject(), racket->transforms[0].gutObject.get());

    low->SetActive(false);  // a repeat of the same mode leaves the models as they are
    racket->SwitchDispMode(ModelMode::Low);
    EXPECT_FALSE(low->activeSelf());

    racket->SwitchDispMode(ModelMode::High);
    EXPECT_EQ(racket->DispMode(), ModelMode::High);
    EXPECT_TRUE(high->activeSelf());
    EXPECT_EQ(racket->EffectEndLocatorTransform(), racket->transforms[1].effectEndLocatorTransform.get());
}

TEST_F(WeaponTest, TheStageStartHidesTheGutAndPlayShowsItWithItsEffectAtTheRacketsEnd) {
    racket->SwitchDispMode(ModelMode::Low);
    racket->StageStartEvent();
    EXPECT_FALSE(racket->GutObject()->activeSelf());
    EXPECT_EQ(animator->AnimationName(0), "racket_ingamestart");

    // Without a gut effect the gut still shows and the face opens.
    racket->StartGame();
    EXPECT_TRUE(racket->GutObject()->activeSelf());
    EXPECT_EQ(animator->AnimationName(0), "racket_open_loop");

    Engine::SceneObject* fx = Make("GutFx");
    fx->AddComponent<Engine::ParticleSystem>();
    auto* effect = fx->AddComponent<Ovani::Battle::EffectItemController>();
    racket->effectItemContoller = effect;
    racket->SwitchDispMode(ModelMode::High);
    racket->AttachRacketEffect();
    EXPECT_EQ(fx->transform()->parent(), racket->transforms[1].effectEndLocatorTransform.get());
    EXPECT_TRUE(fx->GetComponent<Engine::ParticleSystem>()->isPlaying());
}

TEST_F(WeaponTest, BackhandAnimationsMoveTheRacketToTheLeftHandAndBack) {
    Engine::SceneObject* o = Make("Player");
    o->SetActive(false);
    auto* player = o->AddComponent<Ovani::PlayerBaseController>();
    player->backHandAnimationName = {"atk_normal_1st_l", "not_an_animation"};
    o->SetActive(true);
    player->rightHandTransform = o->CreateChild("RightHand")->transform();
    player->leftHandTransform = o->CreateChild("LeftHand")->transform();
    player->weaponController = racket;

    EXPECT_EQ(player->backHandHashList.size(), 1u);
    player->PlayAnimationAnimID(0, Ovani::Battle::PlayerAnimID::atk_normal_1st_l);
    EXPECT_EQ(racketObject->transform()->parent(), player->leftHandTransform.get());
    player->PlayAnimationAnimID(1, Ovani::Battle::PlayerAnimID::mat_teamskill);
    EXPECT_EQ(racketObject->transform()->parent(), player->leftHandTransform.get());
    player->PlayAnimationAnimID(0, Ovani::Battle::PlayerAnimID::wait_loop);
    EXPECT_EQ(racketObject->transform()->parent(), player->rightHandTransform.get());

    player->HideWeapon();
    EXPECT_FALSE(racketObject->activeSelf());
    player->ShowWeapon();
    EXPECT_TRUE(racketObject->activeSelf());
}

}  // namespace
