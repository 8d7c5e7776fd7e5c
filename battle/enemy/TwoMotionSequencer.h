#pragma once
// TwoMotionSequencer: an enemy's idle that alternates two motions on one animator layer. It
// loops motion A a number of times, plays motion B once, and starts over; it only acts while
// its owner is in the state it was made for. The enemy base keeps a kind's sequencer in its
// `WaitMotionSequencer`.
#include <cstdint>
#include <memory>

#include "battle/field/FieldIds.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Object.h"

namespace Ovani {
class ObjectBaseController;
}

namespace Ovani::Battle {

class TwoMotionSequencer {
public:
    TwoMotionSequencer() = default;
    // Listens to the owner's animator loops (when it has one) until it is dropped.
    TwoMotionSequencer(ObjectBaseController* owner, int32_t motionA, int32_t motionB, ObjectState checkState,
                       int32_t checkLayerIndex);
    ~TwoMotionSequencer();
    // One made on recycled storage, as every enemy with a two-motion idle makes one.
    static std::shared_ptr<TwoMotionSequencer> Make(ObjectBaseController* owner, int32_t motionA, int32_t motionB,
                                                    ObjectState checkState, int32_t checkLayerIndex);
    TwoMotionSequencer(const TwoMotionSequencer&) = delete;
    TwoMotionSequencer& operator=(const TwoMotionSequencer&) = delete;

    ObjectBaseController* owner = nullptr;
    ObjectState assignedState = ObjectState::Wait;
    int32_t assignedLayerIndex = 0;
    int32_t MotionA = 0;
    int32_t MotionB = 0;
    int32_t MotionChangeLoopCount = 4;
    int32_t MotionLoopCounter = 0;

    // Starts counting again with a new change count; plays motion A when asked.
    void Reset(bool isPlayMotionA);
    void ResetWaitAnimationLoopInfo();
    void NotifyMotionLooped(int layerIndex, Engine::AnimationLayer& layer);

private:
    Engine::Ref<Engine::SimpleAnimator> animator_;
    void Play(int32_t hash);
};

}  // namespace Ovani::Battle
