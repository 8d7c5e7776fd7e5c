/*
 * Writes the parent's current Guid into its record, first making an empty record if it has none,
 * and returns a copy.
 */
#include "battle/actuator/BulletOwnChildren.h"

#include "engine/core/Guid.h"

namespace Ovani::OwnChildren {

BulletCreateParam ParamFor(BulletBaseController& parent) {
    if (!parent.BulletParameter) parent.BulletParameter.emplace();
    parent.BulletParameter->GuidString = parent.guid().ToString();
    return *parent.BulletParameter;
}

}  // namespace Ovani::OwnChildren
