#pragma once
// The sequence library's finite state machine: states numbered by an index enumeration, the
// current one run by Execute() once per frame. A transition requested with SetState or Next is
// carried out right after the current state's Execute returns: the state is exited, the new one
// becomes current, and it is entered in the same call only when the old one answered Continue.
// A machine is itself a state, so machines nest (a nested machine never finishes by itself).
// Nothing is caught: an error from a state reaches the caller of Execute().
#include <memory>
#include <vector>

#include "framework/sequence/StateCallbackBase.h"

namespace KORVA::Sequence::Fsm {

class FsmSystem : public StateCallbackBase<>, public ISequenceSystem {
public:
    static constexpr int InvalidStateIndex = -1;

    explicit FsmSystem(int stateCount, EntryCallback entry = {}, ExecuteCallback execute = {}, ExitCallback exit = {});
    template <class E>
    explicit FsmSystem(EnumType<E>, EntryCallback entry = {}, ExecuteCallback execute = {}, ExitCallback exit = {})
        : FsmSystem(EnumNameCount<E>(), std::move(entry), std::move(execute), std::move(exit)) {}
    FsmSystem(const FsmSystem&) = delete;
    FsmSystem& operator=(const FsmSystem&) = delete;

    // Fills an empty slot. An index outside the table or a filled slot is ignored; an empty state
    // is reported and leaves the slot empty.
    void RegisterState(int stateIndex, std::shared_ptr<IState> state);
    template <class E>
    void RegisterState(E stateIndex, std::shared_ptr<IState> state) {
        RegisterState(static_cast<int>(stateIndex), std::move(state));
    }

    // Requests a transition to another state; asking for the current one changes nothing (a
    // request pending for another state stays).
    void SetState(int stateIndex);
    template <class E>
    void SetState(E stateIndex) {
        SetState(static_cast<int>(stateIndex));
    }
    // Requests the following slot, when there is one.
    void Next();
    bool IsState(int stateIndex) const { return stateIndex == currentState; }
    template <class E>
    bool IsState(E stateIndex) const {
        return IsState(static_cast<int>(stateIndex));
    }

    int CurrentState() const { return currentState; }
    int NextState() const { return nextState; }
    // Sets the pending request as it stands, also to InvalidStateIndex (no request).
    void SetNextState(int stateIndex) { nextState = stateIndex; }
    int StateCount() const { return static_cast<int>(states.size()); }
    const std::vector<std::shared_ptr<IState>>& States() const { return states; }

    // The machine's step (once per frame from its owner).
    void Execute();
    // Clears the current state when it is itself a system, exits it, and returns to slot 0, not
    // entered, with no request. A Clear from inside that exit does nothing.
    void Clear() override;

    // As a state of another machine.
    void Entry(FsmSystem& outer) override;
    FsmStatus Execute(FsmSystem& outer) override;
    void Exit(FsmSystem& outer) override;

private:
    IState* StateAt(int stateIndex) const;
    void ExitState(IState& state);

    std::vector<std::shared_ptr<IState>> states;
    int currentState = 0;
    int nextState = InvalidStateIndex;
    bool isEntried = false;
    bool isClearing = false;
    bool isProcessing = false;
};

}  // namespace KORVA::Sequence::Fsm
