/*
 * Starts one pool load per template in the table, then steps the world until every task reports
 * completion. A missing pool manager or object table gives false at once; otherwise the result is
 * that of StepUntil.
 */
#pragma once
// The baku family's templates, loaded into a world that makes its kinds outside a wave's load.
#include <string>
#include <utility>
#include <vector>

#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/BattleWorld.h"

namespace battle_test {

// True once the family's templates are loaded.
inline bool UseBakuKindTemplates(Engine::World& world) {
    using Framework::Utility::ObjectPool::ObjectPoolManager;
    using Framework::Utility::ObjectPool::PoolType;
    static const std::vector<std::pair<int32_t, const char*>> kKinds = {
        {280, "guid-enemy-bakusaucer"},   {281, "guid-enemy-bakuteacup"},      {283, "guid-enemy-highbakusaucer"},
        {284, "guid-enemy-highbakuteacup"}, {288, "guid-enemy-xmastree"},      {289, "guid-enemy-xmaspresentbox"},
        {290, "guid-enemy-highxmastree"},   {291, "guid-enemy-highxmaspresentbox"}};
    std::vector<Engine::Task<std::shared_ptr<Engine::PrefabAsset>>> loads;
    {
        // The scope makes `world` the current one while Instance() is looked up and the loads are
        // started, and it closes before the stepping begins.
        Engine::World::Scope scope(world);
        auto* pools = ObjectPoolManager::Instance();
        if (!pools || !pools->cachedObjectTable) return false;
        for (const auto& kind : kKinds) loads.push_back(pools->LoadSceneObject(Engine::AssetReference(kind.second), PoolType::Temporary, true));
    }
    // Polled repeatedly; one unfinished task is enough to keep the world stepping.
    return StepUntil(world, [&] {
        for (auto& t : loads) {
            if (!t.IsCompleted()) return false;
        }
        return true;
    });
}

}  // namespace battle_test
