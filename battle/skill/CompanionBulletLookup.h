#pragma once
// A special ball's companion bullet: the first live bullet of kind T among the ball's own
// children (the bullet's create record names the ball), so that two balls of one kind never
// touch each other's companions.
#include "battle/actuator/BulletBaseController.h"
#include "battle/field/ObjectBaseController.h"

namespace Ovani::CompanionBullet {

template <class T>
T* OwnBullet(const ObjectBaseController& ball) {
    for (ObjectBaseController* child : ball.ChildObjectArray()) {
        auto* bullet = dynamic_cast<T*>(child);
        if (bullet && bullet->IsListed() && bullet->parentObject.get() == &ball) return bullet;
    }
    return nullptr;
}

}  // namespace Ovani::CompanionBullet
