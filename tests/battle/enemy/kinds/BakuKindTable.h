#pragma once
// The packaged object table gives the ids of the baku's saucers and cups and of the tree and its
// boxes to skill bullets (the first entry wins). A world that makes those kinds points the ids at
// their own templates first and loads them.
#include <string>
#include <utility>
#include <vector>

#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/BattleWorld.h"

namespace battle_test {

// True once every id names its kind's template and the templates are loaded.
inline bool UseBakuKindTemplates(Engine::World& world) {
    using Framework::Utility::ObjectPool::ObjectPoolManager;
    using Framework::Utility::ObjectPool::PoolType;
    static const std::vector<std::pair<int32_t, const char*>> kKinds = {
        {280, "guid-enemy-bakusaucer"},   {281, "guid-enemy-bakuteacup"},      {283, "guid-enemy-highbakusaucer"},
        {284, "guid-enemy-highbakuteacup"}, {288, "guid-enemy-xmastree"},      {289, "guid-enemy-xmaspresentbox"},
        {290, "guid-enemy-highxmastree"},   {291, "guid-enemy-highxmaspresentbox"}};
    std::vector<Engine::Task<std::shared_ptr<Engine::PrefabAsset>>> loads;
    {
        Engine::World::Scope scope(world);
        auto* pools = ObjectPoolManager::Instance();
        if (!pools || !pools->cachedObjectTable) return false;
        pools->cachedObjectTable->list.Edit([](auto& items) {
            for (auto& e : items) {
                for (const auto& [id, key] : kKinds) {
                    if (e.id == Ovani::ObjectID(id)) e.AssetReference = Engine::AssetReference(key);
                }
            }
        });
        for (const auto& kind : kKinds) loads.push_back(pools->LoadSceneObject(Engine::AssetReference(kind.second), PoolType::Temporary, true));
    }
    return StepUntil(world, [&] {
        for (auto& t : loads) {
            if (!t.IsCompleted()) return false;
        }
        return true;
    });
}

}  // namespace battle_test
