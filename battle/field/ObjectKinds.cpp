/*
 * Holds the folder's table of object kinds and two helpers that work on whichever table the caller
 * passes in.
 */
#include "battle/field/ObjectKinds.h"

#include <string>

#include "battle/field/BallNormalController.h"

namespace Ovani {

namespace ObjectKinds {

using Framework::Utility::ObjectPool::PoolType;

const std::vector<ObjectKind>& Field() {
    // Built once on the first call, so references to it stay valid until exit.
    static const std::vector<ObjectKind> kinds = {
        {ObjectIDs::Ball_Normal, ObjectTypeID::Ball, BallNormalController::kTemplateAddress, &BallNormalController::BuildTemplate,
         PoolType::Permanent},
    };
    return kinds;
}

void RegisterTemplates(const std::vector<ObjectKind>& kinds) {
    for (const ObjectKind& kind : kinds) Engine::Templates::Current().Register(std::string(kind.address), kind.build);
}

const ObjectKind* Find(const std::vector<ObjectKind>& kinds, ObjectID id) {
    for (const ObjectKind& kind : kinds) {
        // Points into the caller's vector, so it must outlive the result; the first of duplicate
        // ids wins.
        if (kind.id == id) return &kind;
    }
    return nullptr;
}

}  // namespace ObjectKinds

}  // namespace Ovani
