#include "battle/enemy/TwoMotionSequencer.h"

#include "battle/field/ObjectBaseController.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

namespace {
// The idle's change count is a visual timing: it is drawn from the looks' generator, so that a
// loop event, which comes on this client's own clock, never moves the shared sequence nor the
// local choices the turn player sends. Two clients may therefore switch motions at different loops.
int32_t DrawChangeCount() { return Engine::PresentationRandom::Current().Range(2, 9); }
}  // namespace

std::shared_ptr<TwoMotionSequencer> TwoMotionSequencer::Make(ObjectBaseController* owner, int32_t motionA, int32_t motionB,
                                                             ObjectState checkState, int32_t checkLayerIndex) {
    return std::allocate_shared<TwoMotionSequencer>(Engine::RecycledFrames::Allocator<TwoMotionSequencer>{}, owner, motionA, motionB,
                                                    checkState, checkLayerIndex);
}

TwoMotionSequencer::TwoMotionSequencer(ObjectBaseController* owner_, int32_t motionA, int32_t motionB,
                                       ObjectState checkState, int32_t checkLayerIndex)
    : owner(owner_), assignedState(checkState), assignedLayerIndex(checkLayerIndex), MotionA(motionA), MotionB(motionB) {
    Engine::SceneObject* object = owner ? owner->sceneObject() : nullptr;
    animator_ = object ? object->GetComponent<Engine::SimpleAnimator>() : nullptr;
    if (animator_) animator_->AddLoopEvent({this, &TwoMotionSequencer::NotifyMotionLooped});
}

TwoMotionSequencer::~TwoMotionSequencer() {
    if (animator_) animator_->RemoveLoopEvent({this, &TwoMotionSequencer::NotifyMotionLooped});
}

void TwoMotionSequencer::Play(int32_t hash) {
    if (animator_ && animator_->IsExist(hash)) animator_->Play(assignedLayerIndex, hash, 0.0f, 0.0f);
}

void TwoMotionSequencer::Reset(bool isPlayMotionA) {
    ResetWaitAnimationLoopInfo();
    if (isPlayMotionA) Play(MotionA);
}

void TwoMotionSequencer::ResetWaitAnimationLoopInfo() {
    MotionLoopCounter = 0;
    MotionChangeLoopCount = DrawChangeCount();
}

void TwoMotionSequencer::NotifyMotionLooped(int layerIndex, Engine::AnimationLayer& layer) {
    if (layerIndex != assignedLayerIndex || !owner || !owner->IsState(assignedState)) return;
    const int32_t looped = layer.AnimationNameHash();
    if (looped == MotionA) {
        if (++MotionLoopCounter < MotionChangeLoopCount) return;
        Play(MotionB);
        ResetWaitAnimationLoopInfo();
    } else if (looped == MotionB) {
        Play(MotionA);
    }
}

}  // namespace Ovani::Battle
