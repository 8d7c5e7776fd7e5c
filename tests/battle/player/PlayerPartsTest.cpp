/*
 * Checks small player parts one at a time, with no battle running: marker boxes turned into
 * rectangles, footstep timing, effect switching and animation names. The tests that add components
 * do so on an inactive object, fill in the component's fields and only then activate it, so
 * activation finds the markers and effects already assigned. Footsteps and names meet in the hash:
 * step lists are set up by animation name but looked up by hash.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/player/BattleWorld.h"
#include "battle/player/PlayerAnimID.h"
#include "engine/anim/SimpleAnimator.h"
#include "battle/player/PlayerEffectController.h"
#include "battle/player/PlayerFootStepControl.h"
#include "battle/player/PlayerMoveRangeController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"

namespace {

using namespace Ovani::Battle;
using Engine::Vector3;

class PlayerPartsTest : public OvaniTest::BattleWorldTest {};

TEST_F(PlayerPartsTest, MarkerBoxesBecomeRectanglesAndHide) {
    Engine::SceneObject* stage = Make("Stage");
    stage->SetActive(false);
    auto* range = stage->AddComponent<PlayerMoveRangeController>();
    Engine::SceneObject* run = stage->CreateChild("Run");
    run->transform()->set_localPosition(Vector3(0, 0, 5));
    run->transform()->set_localScale(Vector3(10, 1, 4));
    Engine::SceneObject* swing = stage->CreateChild("Swing");
    swing->transform()->set_localPosition(Vector3(-8, 0, -18));
    swing->transform()->set_localScale(Vector3(8, 1, 6));
    range->rangeObject = run;
    range->outsideRangeObject = swing;
    stage->SetActive(true);

    // A box spans its centre plus and minus half its scale: x is 0 ± 10/2, z is 5 ± 4/2, with
    // front at the larger z.
    const auto& r = range->MoveRect();
    EXPECT_FLOAT_EQ(r.LimitLeft(), -5);
    EXPECT_FLOAT_EQ(r.LimitRight(), 5);
    EXPECT_FLOAT_EQ(r.LimitFront(), 7);
    EXPECT_FLOAT_EQ(r.LimitBack(), 3);
    // Corners come in the order front left, front right, back left, back right.
    EXPECT_EQ(r.PositionArray(), (std::vector<Vector3>{{-5, 0, 7}, {5, 0, 7}, {-5, 0, 3}, {5, 0, 3}}));
    // The swing box covers x -12 to -4 and z -21 to -15, so both coordinates are pulled to its low
    // edges while the height passes through unchanged.
    EXPECT_EQ(range->OutRangeRect().Clamp(Vector3(-20, 0.5f, -30)), Vector3(-12, 0.5f, -21));
    EXPECT_FALSE(run->activeSelf());
    EXPECT_FALSE(swing->activeSelf());
    EXPECT_TRUE(range->ItemAppearRect().PositionArray().empty());  // no marker, no rectangle
}

TEST_F(PlayerPartsTest, FootstepsSoundOncePerPassAndCatchUpOnePerCall) {
    PlayerFootStepControl steps;
    // The run's times are out of order on purpose, and the name that doesn't parse is dropped,
    // leaving two lists.
    steps.Init({{"move_run_forward", {0.5f, 0.1f}}, {"not_an_animation", {0.2f}}, {"wait_loop", {0.3f}}});
    EXPECT_EQ(steps.footStepLists().size(), 2u);
    const int run = HashOf(PlayerAnimID::move_run_forward);
    const int wait = HashOf(PlayerAnimID::wait_loop);

    std::vector<float> sounded;
    // A step sounds on the first call at or past its time, so after the loop 0.15 answers for 0.1
    // and 0.55 for 0.5.
    for (float t : {0.0f, 0.05f, 0.1f, 0.2f, 0.4f, 0.5f, 0.6f, 0.0f, 0.15f, 0.55f}) {
        if (steps.Update(run, t, 1.0f)) sounded.push_back(t);
    }
    // Each pass sounds at 0.1 and 0.5; the loop back to 0 starts a new pass.
    EXPECT_EQ(sounded, (std::vector<float>{0.1f, 0.5f, 0.15f, 0.55f}));

    // A jump over both times sounds one step now and the other on the next call.
    EXPECT_TRUE(steps.Update(run, 0.0f, 1.0f) == false);
    EXPECT_TRUE(steps.Update(run, 0.6f, 1.0f));
    EXPECT_TRUE(steps.Update(run, 0.6f, 1.0f));
    EXPECT_FALSE(steps.Update(run, 0.6f, 1.0f));
    // Another animation and back starts afresh; unknown hashes and 0 never sound.
    EXPECT_TRUE(steps.Update(wait, 0.4f, 1.0f));
    // Both run steps were spent at 0.6, so this sounds only because the wait animation in between
    // reset the pass.
    EXPECT_TRUE(steps.Update(run, 0.7f, 1.0f));
    EXPECT_FALSE(steps.Update(0, 0.7f, 1.0f));
    // A real animation, but Init got no steps for it.
    EXPECT_FALSE(steps.Update(HashOf(PlayerAnimID::dead), 0.7f, 1.0f));
}

TEST_F(PlayerPartsTest, TheSpecialShotEffectPlaysAndStops) {
    Engine::SceneObject* model = Make("Model");
    model->SetActive(false);
    auto* effects = model->AddComponent<PlayerEffectController>();
    Engine::SceneObject* aura = model->CreateChild("Aura");
    auto* particles = aura->AddComponent<Engine::ParticleSystem>();
    // Keeps activation from starting the particles, so that only Play can.
    particles->main.playOnAwake = false;
    effects->effectSpeicalShot = aura;
    model->SetActive(true);
    ASSERT_NE(effects->Find(PlayerEffectController::ID::SpecialShot), nullptr);
    EXPECT_FALSE(particles->isPlaying());
    effects->Play(PlayerEffectController::ID::SpecialShot);
    EXPECT_TRUE(aura->activeSelf());
    EXPECT_TRUE(particles->isPlaying());
    effects->Stop(PlayerEffectController::ID::SpecialShot);
    EXPECT_FALSE(aura->activeSelf());
    EXPECT_FALSE(particles->isPlaying());
}

TEST(PlayerAnimIDTest, NamesParseAndHash) {
    EXPECT_EQ(NameOf(PlayerAnimID::atk_backward_long_flickattack_end_r), "atk_backward_long_flickattack_end_r");
    EXPECT_EQ(NameOf(PlayerAnimID::ingamestart), "ingamestart");
    EXPECT_EQ(ParsePlayerAnimID("mat_playerchange_one_person"), PlayerAnimID::mat_playerchange_one_person);
    // Parsing is case-sensitive: the same name in lower case is accepted by the footsteps test.
    EXPECT_FALSE(ParsePlayerAnimID("Wait_loop").has_value());
    EXPECT_EQ(HashOf(PlayerAnimID::stagein), Engine::SimpleAnimator::StringToHash("stagein"));
    EXPECT_EQ(HashOf(PlayerAnimID::Invalid), 0);
}

}  // namespace
