#pragma once
// A state built from three optional callbacks; the execute callback decides the answer (End when
// there is none). The start-up scenes use it for branches (entry only) and idle states (none).
#include "framework/sequence/StateCallbackBase.h"

namespace KORVA::Sequence::Fsm {

using CommonState = CallbackSequence<IState, FsmSystem, FsmStatus, FsmStatus::End, true>;

}  // namespace KORVA::Sequence::Fsm
