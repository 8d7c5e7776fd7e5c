#include "battle/enemy/kinds/KindAssets.h"

#include <fmt/format.h>

#include "battle/field/ObjectBaseController.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle::KindAssets {

int32_t ClipHash(const char* asset, const char* suffix) {
    return Engine::SimpleAnimator::StringToHash(fmt::format("anm_{}{}", asset, suffix));
}

int32_t ClipHashes::Get(const char* asset, const char* suffix) const {
    for (const Entry& e : entries_) {
        if (e.asset == asset && e.suffix == suffix) return e.hash;
    }
    const int32_t hash = ClipHash(asset, suffix);
    entries_.push_back({asset, suffix, hash});
    return hash;
}

std::vector<EnemyKindTemplates::Clip> Clips(const char* asset, std::initializer_list<EnemyKindTemplates::Clip> suffixes) {
    std::vector<EnemyKindTemplates::Clip> clips;
    clips.reserve(suffixes.size());
    for (const EnemyKindTemplates::Clip& c : suffixes) clips.push_back({fmt::format("anm_{}{}", asset, c.name), c.length, c.loop});
    return clips;
}

Network::Ports::IEffectManager* Effects(const ObjectBaseController& object) {
    return object.sceneObject() ? object.sceneObject()->world().Find<Network::Ports::IEffectManager>() : nullptr;
}

}  // namespace Ovani::Battle::KindAssets
