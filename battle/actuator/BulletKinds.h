#pragma once
// The bullet kinds, one line each in the field's kind form: the object id, the bullet type, the
// template address the packaged object table names, the builder of the template and its pool.
#include <vector>

#include "battle/field/ObjectKinds.h"

namespace Ovani::BulletKinds {

const std::vector<ObjectKind>& Kinds();

}  // namespace Ovani::BulletKinds
