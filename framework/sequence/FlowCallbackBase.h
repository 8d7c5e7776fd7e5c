#pragma once
// Flows whose behaviour comes from optional callbacks.
//   FlowCallbackBase<>   three callbacks taking the running system; Execute answers Complete.
//   FlowCallbackBase<P>  the same with a stored parameter handed to every callback; derived steps
//                        override the typed operations and may pass a parameter of their own.
#include "framework/sequence/CallbackSequence.h"
#include "framework/sequence/Sequence.h"

namespace KORVA::Sequence::Flow {

class FlowSystemBase;

template <class ParameterType = void>
using FlowCallbackBase =
    CallbackSequence<IFlow, FlowSystemBase, FlowStatus, FlowStatus::Complete, false, ParameterType>;

}  // namespace KORVA::Sequence::Flow
