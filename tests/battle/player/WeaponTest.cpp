#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/player/BattleWorld.h"
#include "battle/player/EffectItemController.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/WeaponBaseController.h"
#include "battle/standin/PlayerEffectStandIns.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"

namespace {

using Ovani::Battle::ModelMode;
using Ovani::Battle::WeaponBaseController;

// The racket asset's two models, each with its gut and locators.
void AddModels(Engine::SceneObject& racketObject, WeaponBaseController& racket) {
    // The index must follow the order of the modes: entry 0 is what ModelMode::Low selects and
    // entry 1 what ModelMode::High selects. Both fixtures call this before they activate the
    // racket.
    for (int i = 0; i < 2; ++i) {
        Engine::SceneObject* model = racketObject.CreateChild(i == 0 ? "Low" : "High");
        auto& t = racket.transforms[static_cast<size_t>(i)];
        t.model = model;
        t.gutObject = model->CreateChild("Gut");
        t.effectEndLocatorTransform = model->CreateChild("End")->transform();
        t.effectTipLocatorTransform = model->CreateChild("Tip")->transform();
    }
}

// A racket with two models and an animator but no gut effect template, so a test that needs a gut
// effect assigns one by hand.
class WeaponTest : public OvaniTest::BattleWorldTest {
protected:
    WeaponTest() {
        racketObject = Make("Racket");
        // The racket stays inactive until its clips, controller and models are in place;
        // activating it earlier would run its setup on empty fields.
        racketObject->SetActive(false);
        racketObject->AddComponent<Engine::Animator>();
        animator = racketObject->AddComponent<Engine::SimpleAnimator>();
        // These are the clips the racket plays at the stage start and when play begins; the tests
        // read their names back from the animator.
        for (const char* name : {"racket_ingamestart", "racket_open_loop"}) {
            animator->clipList.push_back(std::make_shared<Engine::AnimationClip>(name, 0.5f, true));
        }
        racket = racketObject->AddComponent<WeaponBaseController>();
        AddModels(*racketObject, *racket);
        racketObject->SetActive(true);
    }
    // The scene owns these objects, so the fixture keeps plain pointers and deletes nothing.
    Engine::SceneObject* racketObject = nullptr;
    Engine::SimpleAnimator* animator = nullptr;
    WeaponBaseController* racket = nullptr;
};

TEST_F(WeaponTest, TheFirstModeSwitchAlwaysHappensAndRepeatsDoNothing) {
    Engine::SceneObject* low = racket->transforms[0].model.get();
    Engine::SceneObject* high = racket->transforms[1].model.get();
    // No mode has been chosen yet, so this switch must go through even if Low equals the initial
    // value of the stored mode. Were it taken for a repeat, the High model would stay as it was
    // created.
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
    // The gut is looked up through the current model, so a mode has to be set before the stage
    // starts.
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
    // The effect is attached to the end locator of the model in use. Switching to High first is
    // what makes entry 1 the expected parent below.
    racket->SwitchDispMode(ModelMode::High);
    racket->AttachRacketEffect();
    EXPECT_EQ(fx->transform()->parent(), racket->transforms[1].effectEndLocatorTransform.get());
    EXPECT_TRUE(fx->GetComponent<Engine::ParticleSystem>()->isPlaying());
}

// An effect's loop switch acts on the systems that loop as made: a one-shot emitter under it
// never starts looping, and the loopers come back on after they were switched off.
TEST_F(WeaponTest, AnEffectsLoopSwitchLeavesItsOneShotEmittersAlone) {
    Engine::SceneObject* fx = Make("Mark");
    auto* looping = fx->AddComponent<Engine::ParticleSystem>();
    auto* oneShot = fx->CreateChild("Burst")->AddComponent<Engine::ParticleSystem>();
    // The flag is cleared before the controller is added, so the controller meets this emitter as
    // a one-shot from the start.
    oneShot->main.loop = false;
    auto* effect = fx->AddComponent<Ovani::Battle::EffectItemController>();
    // Off comes first on purpose: after it the looping system's own flag is false, so a controller
    // that judged by the current flag would never turn it on again. The second true checks that a
    // repeat changes nothing.
    for (const bool on : {false, true, true}) {
        effect->SetLoop(on);
        EXPECT_EQ(looping->main.loop, on);
        EXPECT_FALSE(oneShot->main.loop);
    }
}

TEST_F(WeaponTest, BackhandAnimationsMoveTheRacketToTheLeftHandAndBack) {
    Engine::SceneObject* o = Make("Player");
    o->SetActive(false);
    auto* player = o->AddComponent<Ovani::PlayerBaseController>();
    // Names are turned into hashes on activation, and one that is no known animation is dropped,
    // which leaves a single entry in the list.
    player->backHandAnimationName = {"atk_normal_1st_l", "not_an_animation"};
    o->SetActive(true);
    // The hands and the racket are assigned after activation, which works because they are read
    // when an animation plays.
    player->rightHandTransform = o->CreateChild("RightHand")->transform();
    player->leftHandTransform = o->CreateChild("LeftHand")->transform();
    player->weaponController = racket;

    EXPECT_EQ(player->backHandHashList.size(), 1u);
    player->PlayAnimationAnimID(0, Ovani::Battle::PlayerAnimID::atk_normal_1st_l);
    EXPECT_EQ(racketObject->transform()->parent(), player->leftHandTransform.get());
    // With 1 as the first argument the racket stays where it is: mat_teamskill is not a listed
    // backhand animation, yet the racket remains in the left hand. The next call, with 0 and
    // another unlisted animation, brings it back to the right.
    player->PlayAnimationAnimID(1, Ovani::Battle::PlayerAnimID::mat_teamskill);
    EXPECT_EQ(racketObject->transform()->parent(), player->leftHandTransform.get());
    player->PlayAnimationAnimID(0, Ovani::Battle::PlayerAnimID::wait_loop);
    EXPECT_EQ(racketObject->transform()->parent(), player->rightHandTransform.get());

    // Hiding acts on the racket's own object, not on the hand or the player.
    player->HideWeapon();
    EXPECT_FALSE(racketObject->activeSelf());
    player->ShowWeapon();
    EXPECT_TRUE(racketObject->activeSelf());
}

TEST_F(WeaponTest, ACharacterMakesItsRacketFromItsTemplateHiddenAndTakesItAlongWhenItGoes) {
    // The template is registered under the address the players below ask for, and must be there
    // before they are activated. The object made from it carries the template's name with
    // "(Clone)" added.
    Engine::Templates::Current().Register("ingame/weapon/racket_test", [](Engine::Scene& scene) {
        Engine::SceneObject* r = Engine::SceneObject::Create(scene, "TestRacket");
        r->AddComponent<WeaponBaseController>();
        return r;
    });
    Engine::SceneObject* o = Make("Player");
    o->SetActive(false);
    auto* player = o->AddComponent<Ovani::PlayerBaseController>();
    player->weaponTemplate = "ingame/weapon/racket_test";
    // The offset ends up as the new racket's position, and the base scale below goes to all three
    // axes of the root transform.
    player->weaponOffset = Engine::Vector3(0, 1, 0);
    player->rootTransform = o->CreateChild("Root")->transform();
    player->baseScale = 1.5f;
    player->attackEffect = o->CreateChild("AttackEffect");
    player->rightHandTransform = o->CreateChild("RightHand")->transform();
    o->SetActive(true);
    Step();

    // The test never assigns weaponController; the character fills it in itself from the template
    // address.
    Ovani::Battle::WeaponBaseController* made = player->weaponController.get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->sceneObject()->name(), "TestRacket(Clone)");
    EXPECT_FALSE(made->sceneObject()->activeSelf());
    EXPECT_EQ(made->transform()->position(), Engine::Vector3(0, 1, 0));
    EXPECT_EQ(player->rootTransform->localScale(), Engine::Vector3(1.5f, 1.5f, 1.5f));
    EXPECT_FALSE(player->attackEffect->activeSelf());
    // The attack effect starts out hidden by the character's setup, so it takes an explicit call
    // to show it.
    player->AttackEffectSetVisible(true);
    EXPECT_TRUE(player->attackEffect->activeSelf());

    // Carried in the hand, the racket still goes with the character.
    Engine::Ref<Ovani::Battle::WeaponBaseController> racketRef(made);
    // In the hand the racket is a descendant of the player, so destroying the player takes it
    // along as part of the hierarchy. The Ref turns null once its target is gone, while the plain
    // pointer would dangle.
    player->ChangeWeaponHand(true);
    EXPECT_EQ(made->transform()->parent(), player->rightHandTransform.get());
    Engine::DestroyImmediate(o);
    Step();
    EXPECT_EQ(racketRef.get(), nullptr);

    // A racket left at the root goes too.
    Engine::SceneObject* second = Make("Player2");
    second->SetActive(false);
    auto* other = second->AddComponent<Ovani::PlayerBaseController>();
    other->weaponTemplate = "ingame/weapon/racket_test";
    second->SetActive(true);
    // This player has no hand transform and the racket is not below it, so the hierarchy cannot
    // take it along; the character has to destroy it itself. The racket exists right after
    // activation, without a step.
    Engine::Ref<Ovani::Battle::WeaponBaseController> loose(other->weaponController.get());
    ASSERT_NE(loose.get(), nullptr);
    Engine::DestroyImmediate(second);
    Step();
    EXPECT_EQ(loose.get(), nullptr);
}

// A racket made from its asset with a gut effect template and effect calls on a child, with the
// stage's effects stand-in.
class RacketEffectsTest : public OvaniTest::BattleWorldTest {
protected:
    static constexpr const char* kGutTemplate = "ingame/effect/racket_gut";
    RacketEffectsTest() {
        // The effect service has to be provided before the racket is activated, since activation
        // is when the racket asks for its gut effect.
        world_.Provide<Ovani::Battle::Ports::IEffectTemplates>(effects);
        Engine::Templates::Current().Register(kGutTemplate, [](Engine::Scene& scene) {
            Engine::SceneObject* fx = Engine::SceneObject::Create(scene, "GutFx");
            fx->AddComponent<Engine::ParticleSystem>();
            return fx;
        });
        racketObject = Make("Racket");
        racketObject->SetActive(false);
        racketObject->AddComponent<Engine::Animator>();
        auto* animator = racketObject->AddComponent<Engine::SimpleAnimator>();
        animator->clipList.push_back(std::make_shared<Engine::AnimationClip>("racket_open_loop", 0.5f, true));
        // The effect calls sit on a child of the racket, added before activation so that the
        // racket can find them during its setup.
        calls = racketObject->CreateChild("EffectCalls")->AddComponent<Ovani::Battle::EffectCallStandIn>();
        racket = racketObject->AddComponent<WeaponBaseController>();
        racket->gutEffectTemplate = kGutTemplate;
        AddModels(*racketObject, *racket);
        racketObject->SetActive(true);
    }
    std::shared_ptr<Ovani::Battle::EffectTemplateStandIn> effects = std::make_shared<Ovani::Battle::EffectTemplateStandIn>();
    Engine::SceneObject* racketObject = nullptr;
    Ovani::Battle::EffectCallStandIn* calls = nullptr;
    WeaponBaseController* racket = nullptr;
};

TEST_F(RacketEffectsTest, TheGutEffectIsMadeStoppedAtTheRacketsEndAndPlaysWhenPlayBegins) {
    // The effect was requested once, during the fixture's activation. No mode was chosen by then,
    // so its parent is the end locator of entry 0.
    ASSERT_EQ(effects->made.size(), 1u);
    const auto& made = effects->made[0];
    EXPECT_EQ(made.templateAddress, kGutTemplate);
    EXPECT_EQ(made.parent.get(), racket->transforms[0].effectEndLocatorTransform.get());
    EXPECT_EQ(made.rotationOffset, Engine::Vector3(25, 0, 90));
    EXPECT_EQ(made.localScale, Engine::Vector3::one());
    EXPECT_EQ(made.layerName, "TransparentFX");
    Ovani::Battle::EffectItemController* gut = racket->effectItemContoller.get();
    ASSERT_NE(gut, nullptr);
    EXPECT_EQ(gut->sceneObject(), made.effect.get());
    // The effect is stopped in its first frame and must still exist when play begins, so it may
    // not remove itself.
    EXPECT_FALSE(gut->isAutoRemove);
    auto* particles = gut->sceneObject()->GetComponent<Engine::ParticleSystem>();
    Step();  // its first frame stops the effect that woke playing
    EXPECT_FALSE(particles->isPlaying());

    racket->SwitchDispMode(ModelMode::High);
    // Starting play moves the effect from the locator of entry 0, where it was made, to that of
    // the High model, and then plays it.
    racket->StartGame();
    EXPECT_EQ(gut->transform()->parent(), racket->transforms[1].effectEndLocatorTransform.get());
    EXPECT_TRUE(particles->isPlaying());

    // Going, the racket has the effect manager destroy its gut effect.
    const std::string name = made.effect->name();
    Engine::DestroyImmediate(racketObject);
    ASSERT_EQ(effects->destroyed.size(), 1u);
    EXPECT_EQ(effects->destroyed[0].name, name);
    EXPECT_EQ(made.effect.get(), nullptr);
}

TEST_F(RacketEffectsTest, TheEffectCallsFollowTheRacketsModelActivityAndFrames) {
    using Calls = std::vector<std::string>;
    // Before a mode is chosen the racket passes itself in place of a model, so both names are the
    // same.
    EXPECT_EQ(calls->calls, (Calls{"SetupObjects(Racket,Racket)", "AddEvent()"}));
    racket->SwitchDispMode(ModelMode::High);
    // A mode switch sets the calls up again with the new model and then adds the event again, in
    // that order, so the last two records are read from the back.
    EXPECT_EQ(calls->calls.back(), "AddEvent()");
    EXPECT_EQ(calls->calls[calls->calls.size() - 2], "ReSetupObjects(High,Racket)");
    // A frame is 1/30 s, so three steps pass on 0.1 s in total.
    Step(3);
    EXPECT_EQ(calls->updates, 3);
    EXPECT_NEAR(calls->updatedTime, 0.1f, 1e-5f);
    racketObject->SetActive(false);
    EXPECT_FALSE(calls->listening);
    Step(2);
    EXPECT_EQ(calls->updates, 3);  // an inactive racket calls nothing
    racketObject->SetActive(true);
    EXPECT_TRUE(calls->listening);
}

TEST_F(RacketEffectsTest, AMissingGutTemplateIsReportedAndLeavesTheRacketWithoutOne) {
    Engine::SceneObject* o = Make("Racket2");
    o->SetActive(false);
    auto* other = o->AddComponent<WeaponBaseController>();
    other->gutEffectTemplate = "ingame/effect/no_such_effect";
    o->SetActive(true);
    ASSERT_EQ(effects->made.size(), 2u);
    EXPECT_EQ(effects->made[1].effect.get(), nullptr);
    EXPECT_EQ(other->effectItemContoller.get(), nullptr);
    // This racket was given no models and no animator either, so switching and starting must also
    // cope with empty transforms.
    other->SwitchDispMode(ModelMode::Low);
    other->StartGame();  // nothing to play; nothing breaks
}

}  // namespace
