#pragma once
// What the preload plan and the wave loader hold: for each record (a skill, a player object, a
// wave, a resident enemy) the exact loads it made, so that its release gives back those loads
// and no others.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/objectpool/ObjectPoolManager.h"
#include "assets/preload/WaveItem.h"
#include "engine/core/RecycledFrames.h"

namespace Framework::Utility::ObjectPool {

// A load's asset reference with what keeps it alive: an entry of a table the pool keeps shares
// that table's ownership, so recording a load copies no key.
using HeldReference = std::shared_ptr<const Engine::AssetReference>;

// The counted loads one call or one record made, oldest first.
struct PoolLedger {
    struct Entry {
        bool isTable = false;
        HeldReference reference;
        PoolType poolType = PoolType::Invalid;
        Ovani::EffectID effect = Ovani::EffectID::Invalid;
    };
    // On recycled blocks: a wave's loads fill a new ledger each wave.
    Engine::RecycledFrames::Vector<Entry> entries;
    // Set once released or orphaned by a reset: a load that ends later gives its count back at
    // once instead of recording it.
    bool closed = false;
};
using LedgerPtr = std::shared_ptr<PoolLedger>;

struct LoadedWaveItem {
    std::shared_ptr<Ovani::IWaveItem> _waveItem;
    bool _isEnemyExtraAndSkillTableDataLoaded = false;
    LedgerPtr loads;
    bool warmed = false;  // its objects made ahead once the battle reached it
};

struct PreloadRecords {
    LedgerPtr startupTables = std::make_shared<PoolLedger>();
    LedgerPtr preload = std::make_shared<PoolLedger>();
    std::map<Ovani::PlayerSkillID, LedgerPtr> playerSkills;
    std::map<Ovani::BallSkillID, LedgerPtr> ballSkills;
    std::map<Ovani::ObjectID, LedgerPtr> players;
    std::map<Ovani::ObjectID, LedgerPtr> residentExtraData;
    // Its nodes on recycled blocks: every wave of every battle adds one.
    Engine::RecycledFrames::Map<uint32_t, LoadedWaveItem> loadedWaveItems;
    // Every ledger handed out since the last reset.
    std::vector<std::weak_ptr<PoolLedger>> issued;

    LedgerPtr NewLedger() {
        if (issued.size() >= 64) {  // forget the ledgers nobody holds any more
            std::erase_if(issued, [](const std::weak_ptr<PoolLedger>& w) { return w.expired(); });
        }
        auto l = std::allocate_shared<PoolLedger>(Engine::RecycledFrames::Allocator<PoolLedger>{});
        issued.push_back(l);
        return l;
    }
    // After a reset the pool core holds no handles: nothing recorded may be given back again.
    void Reset() {
        for (auto& w : issued) {
            if (auto l = w.lock()) {
                l->closed = true;
                l->entries.clear();
            }
        }
        *this = PreloadRecords();
    }
    // How many loads the records hold for the key, across all of them (tests and checks).
    int CountOf(const std::string& runtimeKey) const;
};

}  // namespace Framework::Utility::ObjectPool
