#pragma once
// The enemy kinds, one line each in the object kinds' form: the object id, its template address,
// the builder of that template and its pool. A kind without a class of its own yet is the enemy
// base under its own id.
#include <vector>

#include "battle/field/ObjectKinds.h"

namespace Ovani::Battle::EnemyKinds {

const std::vector<ObjectKind>& Kinds();

}  // namespace Ovani::Battle::EnemyKinds
