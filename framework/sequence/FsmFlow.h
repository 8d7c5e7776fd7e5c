#pragma once
// A flow that runs a state machine inside a flow system: entering it asks the machine for the
// entry state, each step runs the machine once, and the flow completes in the pass in which the
// machine's current state becomes the exit state.
#include <memory>

#include "framework/sequence/FlowCallbackBase.h"
#include "framework/sequence/FsmSystem.h"

namespace KORVA::Sequence::Flow {

class FsmFlow : public FlowCallbackBase<Fsm::FsmSystem*>, public ISequenceSystem {
public:
    using Base = FlowCallbackBase<Fsm::FsmSystem*>;

    FsmFlow(int entryState, int exitState, EntryCallback entry = {}, ExecuteCallback execute = {},
            ExitCallback exit = {});
    FsmFlow(std::shared_ptr<Fsm::FsmSystem> fsm, int entryState, int exitState, EntryCallback entry = {},
            ExecuteCallback execute = {}, ExitCallback exit = {});

    // Stores the machine only when none is stored yet.
    void RegisterFsm(std::shared_ptr<Fsm::FsmSystem> machine);
    Fsm::FsmSystem* Machine() const { return fsm.get(); }

    using Base::Entry;
    using Base::Execute;
    using Base::Exit;
    void Entry(FlowSystemBase& flowSystem, Fsm::FsmSystem* machine) override;
    FlowStatus Execute(FlowSystemBase& flowSystem, Fsm::FsmSystem* machine) override;
    void Exit(FlowSystemBase& flowSystem, Fsm::FsmSystem* machine) override;
    // Clears the machine, if any.
    void Clear() override;

    int EntryState() const { return entryState; }
    int ExitState() const { return exitState; }

private:
    int entryState = -1;
    int exitState = -1;
    std::shared_ptr<Fsm::FsmSystem> fsm;
};

}  // namespace KORVA::Sequence::Flow
