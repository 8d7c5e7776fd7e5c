#pragma once
// The field-object base of a skill object: the field object with a finished and a removed flag
// and its four states by name. Everything else is the field object's own.
#include "battle/field/ObjectBaseController.h"

namespace Ovani {

class SkillBaseController : public ObjectBaseController {
public:
    bool IsFinish() const { return isFinish; }

    void Wait() { stateMachine.SetState(ObjectState::Wait); }
    void Appear() { stateMachine.SetState(ObjectState::Appear); }
    void DisAppear() { stateMachine.SetState(ObjectState::DisAppear); }
    void Attack() { stateMachine.SetState(ObjectState::Attack); }

protected:
    bool isFinish = false;
    bool isRemove = false;
};

}  // namespace Ovani
