#pragma once
// What the tests of the turn player's touches share: a judge guide with its zones laid out along
// z as a guide asset lays them out, and a touch record of one gesture.
#include "battle/player/JudgeGuideController.h"
#include "battle/player/JudgeGuideJustFrameController.h"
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

}  // namespace OvaniTest
