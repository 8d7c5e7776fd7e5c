#pragma once
// A bullet that takes the room's touches as its targets (the meteors), into a list of its own.
//
// Every client hands each arriving touch to the first live bullet that wants one, in the bullet
// list's order, the announced kind before the tapped: a bullet that announces its own targets
// asks for exactly the touches it sent, in the frame it sent them, so a tap can never come
// between them; a bullet that waits for taps takes the rest. Two meteor bullets alive at once
// therefore never take each other's targets. A touch nobody wants joins the bullet manager's
// shared list.
#include "engine/math/Vector.h"

namespace Ovani {

class BulletTouchTaker {
public:
    enum class Want { None, Announced, Tapped };
    virtual Want WantsTouch() const = 0;
    virtual void TakeTouch(const Engine::Vector3& position) = 0;

protected:
    ~BulletTouchTaker() = default;
};

}  // namespace Ovani
