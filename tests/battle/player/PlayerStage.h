#pragma once
// What the tests of the turn player's touches share: a judge guide with its zones laid out along
// z as a guide asset lays them out, a turn player with the clips of a swing, and a touch record of
// one gesture.
#include <memory>
#include <string>

#include "battle/player/JudgeGuideController.h"
#include "battle/player/JudgeGuideJustFrameController.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerAnimID.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/input/TouchParameter.h"

namespace OvaniTest {

inline Ovani::Battle::JudgeGuideController* MakeJudgeGuide() {
    Engine::SceneObject* g = Engine::SceneObject::Create("JudgeGuide");
    g->SetActive(false);
    auto* guide = g->AddComponent<Ovani::Battle::JudgeGuideController>();
    Engine::SceneObject* frame = g->CreateChild("JustFrame");
    auto* just = frame->AddComponent<Ovani::Battle::JudgeGuideJustFrameController>();
    just->scaleRoot = frame->CreateChild("Scale")->transform();
    guide->judgeGuideJustFrameController = just;
    guide->rootTransform = g->CreateChild("Root")->transform();
    guide->lateNearPositionOffsetRate = Engine::Vector3(0, 0, -0.8f);
    guide->earlyPositionOffsetRate = Engine::Vector3(0, 0, 1.2f);
    guide->lateFarPositionOffsetRate = Engine::Vector3(0, 0, 1.5f);
    g->SetActive(true);
    return guide;
}

inline Framework::Touch::TouchParameter Touch(Framework::Touch::TouchGesture gesture, Engine::Vector2 at) {
    Framework::Touch::TouchParameter t(0, at);
    t.Gesture = gesture;
    t.Position = at;
    return t;
}

// The turn player at the origin, waiting, with `guide` and the clips of its stand, run, raised
// hand, entrance, serve and swings.
inline Ovani::PlayerBaseController* MakeSwingPlayer(Ovani::Battle::JudgeGuideController* guide) {
    using Ovani::Battle::PlayerAnimID;
    Engine::SceneObject* o = Engine::SceneObject::Create("Player");
    o->SetActive(false);
    Engine::SceneObject* model = o->CreateChild("Model");
    model->AddComponent<Engine::Animator>();
    auto* animator = model->AddComponent<Engine::SimpleAnimator>();
    for (PlayerAnimID id : {PlayerAnimID::wait_loop, PlayerAnimID::move_run_forward, PlayerAnimID::atk_normal_hold_loop_l,
                            PlayerAnimID::atk_normal_hold_loop_r, PlayerAnimID::atk_hold_loop}) {
        animator->clipList.push_back(std::make_shared<Engine::AnimationClip>(std::string(Ovani::Battle::NameOf(id)), 1.0f, true));
    }
    for (PlayerAnimID id : {PlayerAnimID::atk_normal_1st_r, PlayerAnimID::atk_normal_1st_l, PlayerAnimID::atk_spin_1st_r,
                            PlayerAnimID::atk_spin_1st_l, PlayerAnimID::atk_hold_start, PlayerAnimID::atk_hold_atk}) {
        animator->clipList.push_back(std::make_shared<Engine::AnimationClip>(std::string(Ovani::Battle::NameOf(id)), 0.5f, false));
    }
    animator->clipList.push_back(std::make_shared<Engine::AnimationClip>("stagein", 0.1f, false));
    auto* player = o->AddComponent<Ovani::PlayerBaseController>();
    o->SetActive(true);
    player->SetJudgeGuide(guide);
    player->isMyTurn = true;
    player->Wait();
    return player;
}

}  // namespace OvaniTest
