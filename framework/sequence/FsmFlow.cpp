#include "framework/sequence/FsmFlow.h"

namespace KORVA::Sequence::Flow {

FsmFlow::FsmFlow(int entryState, int exitState, EntryCallback entry, ExecuteCallback execute, ExitCallback exit)
    : Base(nullptr, std::move(entry), std::move(execute), std::move(exit)), entryState(entryState), exitState(exitState) {}

FsmFlow::FsmFlow(std::shared_ptr<Fsm::FsmSystem> machine, int entryState, int exitState, EntryCallback entry,
                 ExecuteCallback execute, ExitCallback exit)
    : Base(machine.get(), std::move(entry), std::move(execute), std::move(exit)),
      entryState(entryState),
      exitState(exitState),
      fsm(std::move(machine)) {}

void FsmFlow::RegisterFsm(std::shared_ptr<Fsm::FsmSystem> machine) {
    if (fsm) return;
    fsm = std::move(machine);
    SetParameter(fsm.get());
}

void FsmFlow::Entry(FlowSystemBase& flowSystem, Fsm::FsmSystem* machine) {
    if (entry) entry(flowSystem, machine);
    if (machine) machine->SetState(entryState);
}

FlowStatus FsmFlow::Execute(FlowSystemBase& flowSystem, Fsm::FsmSystem* machine) {
    if (execute) execute(flowSystem, machine);
    // Without a machine there is nothing to wait for.
    if (!machine) return FlowStatus::Complete;
    machine->Execute();
    return machine->CurrentState() == exitState ? FlowStatus::Complete : FlowStatus::End;
}

void FsmFlow::Exit(FlowSystemBase& flowSystem, Fsm::FsmSystem* machine) {
    if (exit) exit(flowSystem, machine);
}

void FsmFlow::Clear() {
    if (fsm) fsm->Clear();
}

}  // namespace KORVA::Sequence::Flow
