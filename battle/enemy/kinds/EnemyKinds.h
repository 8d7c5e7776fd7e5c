#pragma once
// The enemy kinds, one line each in the object kinds' form: the object id, its template address,
// the builder of that template and its pool. A kind without a class of its own yet is the enemy
// base under its own id.
#include <vector>

#include "battle/field/ObjectKinds.h"

namespace Ovani::Battle::EnemyKinds {

const std::vector<ObjectKind>& Kinds();
// The enemy assets' attribute materials are named "<prefix>_Red" ... "<prefix>_Purple".
inline constexpr const char* kAttributeMaterialPrefix = "Enemy";

}  // namespace Ovani::Battle::EnemyKinds
