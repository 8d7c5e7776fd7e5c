#include "framework/sequence/WaitFlow.h"

#include "engine/loop/FrameClock.h"

namespace KORVA::Sequence::Flow {

FlowStatus WaitTimeFlow::Execute(FlowSystemBase&) {
    remainTime -= Engine::Time::deltaTime();
    return remainTime > 0.0f ? FlowStatus::End : FlowStatus::Complete;
}

}  // namespace KORVA::Sequence::Flow
