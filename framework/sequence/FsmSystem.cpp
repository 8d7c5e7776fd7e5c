#include "framework/sequence/FsmSystem.h"

#include "engine/core/Debug.h"

namespace KORVA::Sequence::Fsm {

namespace {
// Clears a flag on the way out, also when a state's Entry or Exit throws, so that the machine
// does not stay locked out of entering and exiting.
struct FlagScope {
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
    bool& flag_;
};
}  // namespace

FsmSystem::FsmSystem(int stateCount, EntryCallback entry, ExecuteCallback execute, ExitCallback exit)
    : StateCallbackBase<>(std::move(entry), std::move(execute), std::move(exit)),
      states(static_cast<size_t>(stateCount > 0 ? stateCount : 0)) {}

IState* FsmSystem::StateAt(int stateIndex) const {
    if (stateIndex < 0 || stateIndex >= static_cast<int>(states.size())) return nullptr;
    return states[static_cast<size_t>(stateIndex)].get();
}

void FsmSystem::RegisterState(int stateIndex, std::shared_ptr<IState> state) {
    if (stateIndex < 0 || stateIndex >= static_cast<int>(states.size())) return;
    auto& slot = states[static_cast<size_t>(stateIndex)];
    if (slot) return;
    if (!state) {
        Engine::Debug::LogWarning("state is null.");
        return;
    }
    slot = std::move(state);
}

void FsmSystem::SetState(int stateIndex) {
    if (stateIndex != currentState) nextState = stateIndex;
}

void FsmSystem::Next() {
    if (currentState + 1 < static_cast<int>(states.size())) nextState = currentState + 1;
}

void FsmSystem::ExitState(IState& state) {
    if (!isEntried || isProcessing) return;
    {
        FlagScope processing(isProcessing);
        state.Exit(*this);
    }
    isEntried = false;
}

void FsmSystem::Execute() {
    for (;;) {
        IState* state = StateAt(currentState);
        if (!state) return;
        if (!isEntried && !isProcessing) {
            {
                FlagScope processing(isProcessing);
                state->Entry(*this);
            }
            isEntried = true;
        }
        const FsmStatus status = state->Execute(*this);
        if (nextState != InvalidStateIndex) {
            ExitState(*state);
            currentState = nextState;
            nextState = InvalidStateIndex;
        }
        if (status != FsmStatus::Continue) return;
    }
}

void FsmSystem::Clear() {
    if (isClearing) return;
    IState* state = StateAt(currentState);
    if (!state) return;
    FlagScope clearing(isClearing);
    if (auto* system = dynamic_cast<ISequenceSystem*>(state)) system->Clear();
    ExitState(*state);
    currentState = 0;
    nextState = InvalidStateIndex;
}

void FsmSystem::Entry(FsmSystem& outer) {
    if (entry) entry(outer);
}

FsmStatus FsmSystem::Execute(FsmSystem& outer) {
    if (execute) execute(outer);
    Execute();
    return FsmStatus::End;
}

void FsmSystem::Exit(FsmSystem& outer) {
    if (exit) exit(outer);
    if (IState* state = StateAt(currentState)) {
        ExitState(*state);
        currentState = 0;
        nextState = InvalidStateIndex;
    }
}

}  // namespace KORVA::Sequence::Fsm
