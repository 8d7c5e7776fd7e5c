#pragma once
// The 3D buddy of a talk scene: rendered by its own camera into a square texture that the frame
// shows; three independent clip players (body, eyes, mouth). A body motion or a wink replaces
// the running one; blinks wait while a wink runs.
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Cancellation.h"
#include "engine/loop/Task.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace Ovani::OutGame {

class OutGameHomeAdventureBuddyAIController : public Engine::Component {
public:
    static constexpr float CrossFadeSeconds = 0.3f;
    static constexpr float WinkHoldSeconds = 0.5f;

    Engine::Ref<Engine::Camera> renderCamera;
    Engine::Ref<Engine::Animation> bodyAnimation;
    std::string bodyWaitAnimationClipName = "Body_Wait";
    std::string bodyNodAnimationClipName = "Body_Nod";
    std::string bodyGutsAnimationClipName = "Body_Guts";
    std::string bodyThumbsAnimationClipName = "Body_Thumbs";
    Engine::Ref<Engine::Animation> eyeAnimation;
    std::string eyeNormalAnimationClipName = "Eye_Normal";
    std::string eyeBlinkAnimationClipName = "Eye_Blink";
    std::string eyeWinkAnimationClipName = "Eye_Wink";
    Engine::Ref<Engine::Animation> mouthAnimation;
    std::string mouthNormalAnimationClipName = "Mouth_Normal";
    std::string mouthTalkAnimationClipName = "Mouth_Talk";
    Engine::Ref<Engine::SceneObject> spriteRoot;

    const std::shared_ptr<Engine::RenderTexture>& RenderTexture() const { return renderTexture_; }
    bool IsWinking() const { return eyeCancellationTokenSource_ != nullptr; }

    // Camera off, clips stopped, parts hidden.
    void Initialize();
    void CreateRenderTexture();
    void ReleaseRenderTexture();
    void Show();
    void Hide();
    void EyeBlink();
    void EyeWink();
    void StartTalk();
    void EndTalk();
    void Nod() { StartMotion(bodyNodAnimationClipName); }
    void Guts() { StartMotion(bodyGutsAnimationClipName); }
    void Thumbs() { StartMotion(bodyThumbsAnimationClipName); }

    void OnDestroy() override;

    OVANI_REFS(OutGameHomeAdventureBuddyAIController, renderCamera, bodyAnimation, eyeAnimation, mouthAnimation,
               spriteRoot)

private:
    void StartMotion(const std::string& clip);
    Engine::Task<void> MotionTask(std::string clip, Engine::CancellationToken token);
    Engine::Task<void> WinkTask(Engine::CancellationToken token);
    void StopAnimations();

    std::shared_ptr<Engine::RenderTexture> renderTexture_;
    std::unique_ptr<Engine::CancellationTokenSource> bodyCancellationTokenSource_;
    std::unique_ptr<Engine::CancellationTokenSource> eyeCancellationTokenSource_;
};

}  // namespace Ovani::OutGame
