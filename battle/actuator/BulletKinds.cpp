#include "battle/actuator/BulletKinds.h"

namespace Ovani::BulletKinds {

using Framework::Utility::ObjectPool::PoolType;

const std::vector<ObjectKind>& Kinds() {
    // One line per kind, added at the end.
    static const std::vector<ObjectKind> kinds = {
    };
    return kinds;
}

}  // namespace Ovani::BulletKinds
