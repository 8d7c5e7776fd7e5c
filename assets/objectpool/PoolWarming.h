#pragma once
// Making a loaded kind's instances ahead by its id in the object table, for the loaders of a
// battle's waves, players and start-up objects.
#include <cstdint>

#include "assets/objectpool/ObjectPoolManager.h"

namespace Framework::Utility::ObjectPool {

// Instances of the object of the table's id made ahead into its pool (ObjectPoolManager::Warm);
// none for an id the table lacks or an object not loaded. Returns how many were made.
int32_t WarmObject(ObjectPoolManager& m, Ovani::ObjectID id, int32_t count = 1);

}  // namespace Framework::Utility::ObjectPool
