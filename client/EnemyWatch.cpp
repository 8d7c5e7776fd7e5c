/*
 * Compares the world's enemies with those remembered from earlier calls and reports each one's
 * appearance and death once, keyed by guid.
 */
#include "EnemyWatch.h"

#include <algorithm>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "engine/core/World.h"

namespace OvaniClient {

void EnemyWatch::Observe(Engine::World& world, long long frame, const std::function<void(const EnemyEvent&)>& report) {
    const Ovani::Battle::EnemyManager* enemies = Ovani::Battle::EnemyManager::Of(world);
    if (!enemies) return;
    for (const Ovani::Battle::EnemyBaseController* e : enemies->Lists()) {
        // An enemy counts once it has a state of its own.
        if (e->IsState(Ovani::ObjectState::Invalid)) continue;
        auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.guid == e->guid(); });
        const EnemyEvent event{frame, false, static_cast<int32_t>(e->objectID), e->groupIndex, e->rootIndex, e->life, e->maxlife};
        if (it == seen_.end()) {
            seen_.push_back({e->guid(), false});
            // push_back may move the storage, so the iterator is taken afresh.
            it = seen_.end() - 1;
            if (report) report(event);
        }
        // An enemy first met with no life left is reported twice in one call, created and then
        // killed. The flag is set even without a callback, so that death is not reported later.
        if (!it->killed && (e->IsLifeZero() || e->life <= 0)) {
            it->killed = true;
            EnemyEvent killed = event;
            killed.killed = true;
            if (report) report(killed);
        }
    }
}

}  // namespace OvaniClient
