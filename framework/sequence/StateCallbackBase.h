#pragma once
// The state contract of the sequence state machine and its callback bases.
//   StateCallbackBase<>   three callbacks taking the machine; Execute answers End.
//   StateCallbackBase<P>  the same with a stored parameter handed to every callback.
#include <cstdint>

#include "framework/sequence/CallbackSequence.h"
#include "framework/sequence/Sequence.h"

namespace KORVA::Sequence::Fsm {

class FsmSystem;

// What a state's Execute answers.
enum class FsmStatus : int32_t {
    End = 0,       // end the machine's Execute() after handling a pending request
    Continue = 1,  // after handling a pending request, run the (possibly new) current state again
};

class IState : public ISequence, public ISequenceRunner {
public:
    virtual void Entry(FsmSystem& fsm) = 0;
    virtual FsmStatus Execute(FsmSystem& fsm) = 0;
    virtual void Exit(FsmSystem& fsm) = 0;
};

template <class ParameterType = void>
using StateCallbackBase = CallbackSequence<IState, FsmSystem, FsmStatus, FsmStatus::End, false, ParameterType>;

}  // namespace KORVA::Sequence::Fsm
