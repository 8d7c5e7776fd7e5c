/*
 * Plays clips on the body, eyes and mouth of one buddy and owns the texture its camera draws into.
 * Motions and winks run as coroutines, each with its own cancellation source, and starting another
 * cancels the old source first, so the coroutine holding the old token ends without fading back to
 * idle. The eye source also marks that a wink is running: it exists from the wink's start until
 * the eyes fade back to normal.
 */
#include "outgame/home/OutGameHomeAdventureBuddyAIController.h"

#include "engine/scene/SceneObject.h"
#include "framework/rendering/QualitySettingParameters.h"

namespace Ovani::OutGame {

namespace {
// The cancel has to come before the reset: a waiting coroutine learns that it was replaced only
// through its token.
void Cancel(std::unique_ptr<Engine::CancellationTokenSource>& source) {
    if (source) source->Cancel();
    source.reset();
}
}  // namespace

void OutGameHomeAdventureBuddyAIController::StopAnimations() {
    if (bodyAnimation) bodyAnimation->Stop();
    if (eyeAnimation) eyeAnimation->Stop();
    if (mouthAnimation) mouthAnimation->Stop();
}

void OutGameHomeAdventureBuddyAIController::Initialize() {
    if (renderCamera) renderCamera->set_enabled(false);
    StopAnimations();
    if (spriteRoot) spriteRoot->SetActive(false);
}

void OutGameHomeAdventureBuddyAIController::CreateRenderTexture() {
    // A second call must not leave the earlier texture bound to the camera or unreleased.
    ReleaseRenderTexture();
    const int width = QualitySettingParameters::BuddyAIRenderTextureWidth();
    renderTexture_ = std::make_shared<Engine::RenderTexture>(width, width, 0, Engine::RenderTextureFormat::ARGB32);
    if (renderCamera) renderCamera->targetTexture = renderTexture_;
}

void OutGameHomeAdventureBuddyAIController::ReleaseRenderTexture() {
    if (!renderTexture_) return;
    // The camera is cleared only while it still draws into this texture; a target set by other
    // code stays.
    if (renderCamera && renderCamera->targetTexture == renderTexture_) renderCamera->targetTexture.reset();
    renderTexture_->Release();
    renderTexture_.reset();
}

void OutGameHomeAdventureBuddyAIController::Show() {
    if (spriteRoot) spriteRoot->SetActive(true);
    if (eyeAnimation) eyeAnimation->Play(eyeNormalAnimationClipName);
    if (mouthAnimation) mouthAnimation->Play(mouthNormalAnimationClipName);
    if (bodyAnimation) bodyAnimation->Play(bodyWaitAnimationClipName);
    if (renderCamera) renderCamera->set_enabled(true);
}

void OutGameHomeAdventureBuddyAIController::Hide() {
    StopAnimations();
    if (spriteRoot) spriteRoot->SetActive(false);
    if (renderCamera) renderCamera->set_enabled(false);
}

void OutGameHomeAdventureBuddyAIController::EyeBlink() {
    if (eyeCancellationTokenSource_ || !eyeAnimation) return;
    eyeAnimation->Play(eyeBlinkAnimationClipName);
}

void OutGameHomeAdventureBuddyAIController::EyeWink() {
    // The old source is cancelled and the new one stored before the task starts, so blinks are
    // already held off when the wink clip fades in.
    Cancel(eyeCancellationTokenSource_);
    eyeCancellationTokenSource_ = std::make_unique<Engine::CancellationTokenSource>();
    WinkTask(eyeCancellationTokenSource_->Token()).Forget("[HomeAdventure] buddy wink: ");
}

void OutGameHomeAdventureBuddyAIController::StartTalk() {
    if (mouthAnimation) mouthAnimation->Play(mouthTalkAnimationClipName);
}

void OutGameHomeAdventureBuddyAIController::EndTalk() {
    if (mouthAnimation) mouthAnimation->Play(mouthNormalAnimationClipName);
}

void OutGameHomeAdventureBuddyAIController::StartMotion(const std::string& clip) {
    Cancel(bodyCancellationTokenSource_);
    bodyCancellationTokenSource_ = std::make_unique<Engine::CancellationTokenSource>();
    MotionTask(clip, bodyCancellationTokenSource_->Token()).Forget("[HomeAdventure] buddy motion: ");
}

Engine::Task<void> OutGameHomeAdventureBuddyAIController::MotionTask(std::string clip, Engine::CancellationToken token) {
    Engine::Ref<Engine::Animation> body = bodyAnimation;
    if (!body) co_return;
    body->CrossFade(clip, CrossFadeSeconds);
    // The wait ends when the clip is over, the body is gone or the token is cancelled, so the
    // reason has to be checked afterwards.
    auto motion = Engine::WaitUntil([body] { return !body || !body->isPlaying(); }, token).Quiet();
    co_await motion;
    // A newer motion has taken the body over: it returns to idle itself.
    if (token.IsCancellationRequested() || !body) co_return;
    body->CrossFade(bodyWaitAnimationClipName, CrossFadeSeconds);
}

Engine::Task<void> OutGameHomeAdventureBuddyAIController::WinkTask(Engine::CancellationToken token) {
    // The component may be destroyed during the waits; this reference is tested before its members
    // are used again.
    Engine::Ref<OutGameHomeAdventureBuddyAIController> self(this);
    Engine::Ref<Engine::Animation> eyes = eyeAnimation;
    if (!eyes) co_return;
    eyes->CrossFade(eyeWinkAnimationClipName, CrossFadeSeconds);
    auto wink = Engine::WaitUntil([eyes] { return !eyes || !eyes->isPlaying(); }, token).Quiet();
    co_await wink;
    // A cancelled wink leaves the eye source alone, since the member may already hold the source
    // of the wink that replaced it.
    if (token.IsCancellationRequested()) co_return;
    // After the wink clip the eyes stay as they are for 0.5 s, then fade to normal over 0.3 s;
    // blinks are allowed from the start of that fade.
    auto hold = Engine::Delay(WinkHoldSeconds, false, token).Quiet();
    co_await hold;
    if (token.IsCancellationRequested() || !self || !eyes) co_return;
    eyes->CrossFade(eyeNormalAnimationClipName, CrossFadeSeconds);
    // Blinks play again.
    eyeCancellationTokenSource_.reset();
}

void OutGameHomeAdventureBuddyAIController::OnDestroy() {
    ReleaseRenderTexture();
    Cancel(bodyCancellationTokenSource_);
    Cancel(eyeCancellationTokenSource_);
}

}  // namespace Ovani::OutGame
