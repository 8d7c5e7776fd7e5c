#pragma once
// A flow built from three optional callbacks; the execute callback decides the status (Complete
// when there is none). CommonFlow<P> hands a stored parameter to its callbacks as well.
#include "framework/sequence/CallbackSequence.h"
#include "framework/sequence/Sequence.h"

namespace KORVA::Sequence::Flow {

class FlowSystemBase;

template <class ParameterType = void>
using CommonFlow = CallbackSequence<IFlow, FlowSystemBase, FlowStatus, FlowStatus::Complete, true, ParameterType>;

}  // namespace KORVA::Sequence::Flow
