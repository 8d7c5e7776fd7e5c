/*
 * States that drive a flow system, move on at once, or count down frame time. When done, they ask
 * the machine for a successor before answering their exit status.
 */
#include "framework/sequence/FlowState.h"

#include "engine/loop/FrameClock.h"
#include "framework/sequence/FsmSystem.h"

namespace KORVA::Sequence::Fsm {

// The base is initialised before the members, so it reads the raw pointer before the shared
// pointer is moved away.
FlowState::FlowState(std::shared_ptr<Flow::FlowSystemBase> flowSystem, FsmStatus exitStatus, int nextState,
                     EntryCallback entry, ExecuteCallback execute, ExitCallback exit)
    : Base(flowSystem.get(), std::move(entry), std::move(execute), std::move(exit)),
      exitStatus(exitStatus),
      nextState(nextState),
      flowSystem(std::move(flowSystem)) {}

void FlowState::Entry(FsmSystem& fsm, Flow::FlowSystemBase* flow) {
    if (entry) entry(fsm, flow);
}

FsmStatus FlowState::Execute(FsmSystem& fsm, Flow::FlowSystemBase* flow) {
    if (execute) execute(fsm, flow);
    if (flow) {
        // This overload performs the pass alone, without the flow system's own execute callback.
        flow->Execute();
        if (flow->RunFlowCount() > 0) return FsmStatus::End;
    }
    if (nextState != fsm.CurrentState()) fsm.SetNextState(nextState);
    return exitStatus;
}

void FlowState::Exit(FsmSystem& fsm, Flow::FlowSystemBase* flow) {
    if (exit) exit(fsm, flow);
}

void FlowState::Clear() {
    if (flowSystem) flowSystem->Clear();
}

FsmStatus ImmediateNextState::Execute(FsmSystem& fsm) {
    fsm.Next();
    return exitStatus;
}

void WaitTimeState::Entry(FsmSystem& fsm) {
    if (entry) entry(fsm);
    // The duration is read here, so a SetWaitTime during the wait counts from the next entry.
    remainTime = waitTime;
}

FsmStatus WaitTimeState::Execute(FsmSystem& fsm) {
    if (execute) execute(fsm);
    // A wait of 0.5 with a delta of 0.2 leaves 0.3, 0.1, then -0.1, so the third Execute moves on.
    remainTime -= Engine::Time::deltaTime();
    if (remainTime > 0.0f) return FsmStatus::End;
    fsm.Next();
    return exitStatus;
}

}  // namespace KORVA::Sequence::Fsm
