#pragma once
// The just frame of the judge guide: a frame that shrinks onto the Just zone and fades in as the
// nearest ball comes toward it, and a blinking frame while a ball is inside the enlarged Just
// range. Each of the three eight-piece frames moves its pieces with the scale.
#include <optional>
#include <vector>

#include "battle/player/EffectItemController.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "framework/TimeController.h"

namespace Ovani::Battle {

// The eight pieces of a frame.
struct JudgeGuideJustFrameSplit {
    Engine::Ref<Engine::Transform> Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight;
    void UpdateScale(float scale);
};

class JudgeGuideJustFrameController : public Engine::Component {
public:
    // Set in the guide's template.
    Engine::Ref<Engine::Transform> scaleRoot;
    Engine::Ref<Engine::ParticleSystem> scaleParticleSystems;
    Engine::Ref<Engine::ParticleSystem> blinkParticleSystems;
    float alphaTimeScale = 3.0f;
    Engine::Ref<Engine::SceneObject> scaleSplitParticleObject;
    Engine::Ref<Engine::SceneObject> blinkSplitParticleObject;
    Engine::Ref<Engine::SceneObject> scaleSplitMeshObject;
    JudgeGuideJustFrameSplit scaleJudgeGuideJustFrameSplit;
    JudgeGuideJustFrameSplit blinkJudgeGuideJustFrameSplit;
    JudgeGuideJustFrameSplit scaleJudgeGuideJustFrameMeshSplit;

    void Setup(float maxScale, float justDistance, float justGuideScale);
    void Play();
    void StopAll();
    // In play: follows the nearest ball (its position and heading) at the given distances from
    // the Just zone and from the enlarged Just range. Without a ball nothing changes.
    void UpdateParameter(const Engine::Vector3* ballPosition, const Engine::Vector3& ballForward, float distance,
                         float judgeDistance);
    // Out of play: the blinking frame goes off, the frame fades out, and a 0.2 s pause is armed
    // for when play resumes.
    void UpdateParameterNotPlay();
    void SwitchNormalGuide();
    void SwitchSupportGuide();

    float currentAlpha() const { return currentAlpha_; }
    float nextAlpha() const { return nextAlpha_; }
    bool isJustIn() const { return isJustIn_; }
    bool waiting() const { return waitTimer_.has_value(); }
    const std::vector<Engine::MeshRenderer*>& scaleSplitMeshRenderers() const { return scaleSplitMeshRenderers_; }

    void Awake() override;
    void Start() override;

private:
    void SetBlinkActive(bool active);
    void UpdateCurrentAlpha();
    void ApplyAlpha();

    std::vector<Engine::MeshRenderer*> scaleSplitMeshRenderers_;
    Engine::Ref<EffectItemController> scaleEffectItemController, blinkEffectItemController,
        scaleSplitEffectItemController, blinkSplitEffectItemController;
    float maxScale_ = 2.0f;
    float justDistance_ = 6.0f;
    float justGuideScale_ = 1.0f;
    float currentAlpha_ = 0.0f;
    float nextAlpha_ = 0.0f;
    float alphaSpeed_ = 0.0f;
    bool isJustIn_ = false;
    std::optional<Framework::Utility::TimeController> waitTimer_;
};

}  // namespace Ovani::Battle
