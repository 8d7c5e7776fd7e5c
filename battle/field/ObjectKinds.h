#pragma once
// The kinds of field objects, one line each: the object id, its type, the template address the
// object table's asset names, the builder of that template and the pool it is loaded into. The
// field's own kinds are below; the kinds of other folders (and the stand-ins) keep tables of
// their own in the same form.
#include <string_view>
#include <vector>

#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/field/FieldIds.h"
#include "engine/scene/Templates.h"

namespace Ovani {

struct ObjectKind {
    ObjectID id;
    ObjectTypeID type;
    std::string_view address;
    Engine::Templates::Builder build;
    Framework::Utility::ObjectPool::PoolType pool;
};

namespace ObjectKinds {

// The kinds built in this folder.
const std::vector<ObjectKind>& Field();
// Registers each kind's template builder in the current world.
void RegisterTemplates(const std::vector<ObjectKind>& kinds);
// The kind of an object id among these, or null.
const ObjectKind* Find(const std::vector<ObjectKind>& kinds, ObjectID id);

}  // namespace ObjectKinds

}  // namespace Ovani
