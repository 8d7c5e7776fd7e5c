#pragma once
// A state that runs a flow system: each Execute performs one pass of it, and once no run is left
// it asks the machine for its successor and answers its exit status (Continue: the successor is
// entered in the same frame; End: at the next frame). The entry callback is where the state's jobs
// are started. Several states may share one flow system.
#include <memory>

#include "framework/sequence/FlowSystemBase.h"
#include "framework/sequence/StateCallbackBase.h"

namespace KORVA::Sequence::Fsm {

class FlowState : public StateCallbackBase<Flow::FlowSystemBase*>, public ISequenceSystem {
public:
    using Base = StateCallbackBase<Flow::FlowSystemBase*>;

    FlowState(std::shared_ptr<Flow::FlowSystemBase> flowSystem, FsmStatus exitStatus, int nextState = -1,
              EntryCallback entry = {}, ExecuteCallback execute = {}, ExitCallback exit = {});

    using Base::Entry;
    using Base::Execute;
    using Base::Exit;
    void Entry(FsmSystem& fsm, Flow::FlowSystemBase* flow) override;
    FsmStatus Execute(FsmSystem& fsm, Flow::FlowSystemBase* flow) override;
    void Exit(FsmSystem& fsm, Flow::FlowSystemBase* flow) override;
    // Clears the flow system (through its own guard).
    void Clear() override;

    FsmStatus ExitStatus() const { return exitStatus; }
    void SetExitStatus(FsmStatus status) { exitStatus = status; }
    int NextStateIndex() const { return nextState; }
    Flow::FlowSystemBase* FlowSystem() const { return flowSystem.get(); }

private:
    FsmStatus exitStatus;
    int nextState;
    std::shared_ptr<Flow::FlowSystemBase> flowSystem;
};

// Moves on at once: Execute asks for the following slot and answers its exit status.
class ImmediateNextState : public StateCallbackBase<> {
public:
    explicit ImmediateNextState(FsmStatus exitStatus, EntryCallback entry = {}, ExitCallback exit = {})
        : StateCallbackBase<>(std::move(entry), {}, std::move(exit)), exitStatus(exitStatus) {}

    FsmStatus Execute(FsmSystem& fsm) override;

    FsmStatus ExitStatus() const { return exitStatus; }
    void SetExitStatus(FsmStatus status) { exitStatus = status; }

private:
    FsmStatus exitStatus;
};

// Waits the given seconds of scaled frame time, counted from the frame that enters it, then asks
// for the following slot and answers its exit status.
class WaitTimeState : public StateCallbackBase<> {
public:
    WaitTimeState(float time, FsmStatus exitStatus, EntryCallback entry = {}, ExecuteCallback execute = {},
                  ExitCallback exit = {})
        : StateCallbackBase<>(std::move(entry), std::move(execute), std::move(exit)),
          waitTime(time),
          exitStatus(exitStatus) {}

    void Entry(FsmSystem& fsm) override;
    FsmStatus Execute(FsmSystem& fsm) override;

    float WaitTime() const { return waitTime; }
    void SetWaitTime(float time) { waitTime = time; }
    float RemainTime() const { return remainTime; }
    FsmStatus ExitStatus() const { return exitStatus; }
    void SetExitStatus(FsmStatus status) { exitStatus = status; }

private:
    float waitTime;
    float remainTime = 0.0f;
    FsmStatus exitStatus;
};

}  // namespace KORVA::Sequence::Fsm
