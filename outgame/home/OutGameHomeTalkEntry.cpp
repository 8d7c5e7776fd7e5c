/*
 * Chooses which home talk scenes are loaded ahead and which loaded scene a tap plays. The home
 * settings are reduced to a list of distinct ids, Preload hands that list to the shared
 * OutGameHomeAdventureManager, and Tap draws from the shuffle bag among the current group's ids
 * that the manager reports as loaded. Preload has to finish before a tap can play anything. The
 * port works on the same shared manager, so stopping or destroying through it affects the scenes
 * started here.
 */
#include "outgame/home/OutGameHomeTalkEntry.h"

#include <algorithm>

#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "outgame/home/OutGameHomeAdventureManager.h"
#include "outgame/window/OutGameUISound.h"

namespace Ovani::OutGame {

namespace {
// An id listed in several rows counts once, at its first place: rows 7, 9, 7 give 7, 9.
std::vector<uint32_t> GroupRows(uint32_t groupId) {
    std::vector<Master::HomeAdventureGroup> rows;
    Utility::UserDataManager::Instance().GetHomeAdventureGroups(groupId, rows);
    std::vector<uint32_t> ids;
    for (const auto& row : rows)
        if (std::find(ids.begin(), ids.end(), row.AdventureId) == ids.end()) ids.push_back(row.AdventureId);
    return ids;
}
}  // namespace

uint32_t OutGameHomeAdventureShuffleBag::Next(uint32_t groupId, const std::vector<uint32_t>& ids, Engine::Random& random) {
    if (groupId != groupId_) {
        groupId_ = groupId;
        bag_.clear();
    }
    // Ids no longer offered leave the bag.
    std::erase_if(bag_, [&ids](uint32_t id) { return std::find(ids.begin(), ids.end(), id) == ids.end(); });
    // Ids that became available since the last refill join only here. With ids 3, 5, 8 and a bag
    // of 5, this call gives 5 and the next refills all three, so 5 can come twice running across
    // two rounds.
    if (bag_.empty()) bag_ = ids;
    if (bag_.empty()) return 0;
    const int at = random.Range(0, static_cast<int>(bag_.size()));
    const uint32_t id = bag_[static_cast<size_t>(at)];
    bag_.erase(bag_.begin() + at);
    return id;
}

std::vector<uint32_t> HomeAdventureIdsToLoad(int loadCount, Engine::Random& random) {
    std::vector<uint32_t> ids, groups;
    if (const auto* settings = Utility::UserDataManager::Instance().GetHomeUISettings()) {
        for (const auto& s : *settings)
            if (std::find(groups.begin(), groups.end(), s.HomeAdventureGroupId) == groups.end()) groups.push_back(s.HomeAdventureGroupId);
    }
    for (uint32_t group : groups) {
        // The limit applies to each group, not the total: with loadCount 3, groups of 5 and 2 rows
        // give up to 5 ids. A loadCount of 0 or less keeps every row.
        std::vector<uint32_t> rows = GroupRows(group);
        // A larger group loads a random subset of the home view's size.
        while (loadCount > 0 && static_cast<int>(rows.size()) > loadCount)
            rows.erase(rows.begin() + random.Range(0, static_cast<int>(rows.size())));
        for (uint32_t id : rows)
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

Engine::Task<void> OutGameHomeTalkEntry::Preload(Engine::SceneObject* showRoot, Engine::SceneObject* root3d, int loadCount) {
    OutGameHomeAdventureManager::Init(showRoot, root3d);
    OutGameHomeAdventureManager* manager = OutGameHomeAdventureManager::Instance();
    Engine::Task<void> load = manager->LoadResource(HomeAdventureIdsToLoad(loadCount, Engine::LocalRandom::Current()));
    co_await load;
    ready_ = true;
}

bool OutGameHomeTalkEntry::Tap(bool isNight) {
    OutGameHomeAdventureManager* manager = OutGameHomeAdventureManager::Instance();
    // Checked before the draw, so a tap during a running scene does not use up an id of the round.
    if (!ready_ || !manager || manager->IsPlay()) return false;
    const auto* setting = Utility::UserDataManager::Instance().GetCurrentHomeUISetting();
    const uint32_t group = setting ? setting->HomeAdventureGroupId : 0;
    std::vector<uint32_t> loaded;
    for (uint32_t id : GroupRows(group))
        if (manager->IsLoaded(id)) loaded.push_back(id);
    const uint32_t id = bag_.Next(group, loaded, Engine::LocalRandom::Current());
    if (id == 0) {
        Engine::Debug::Log("[HomeAdventure] no talk scene of group " + std::to_string(group) + " is loaded; the tap plays nothing");
        return false;
    }
    PlayOutGameSE(SoundID::se_sys_tap01);
    return manager->Play(id, isNight);
}

void OutGameHomeAdventurePort::Stop() {
    if (auto* manager = OutGameHomeAdventureManager::Instance()) manager->Stop();
}

void OutGameHomeAdventurePort::Destory() { OutGameHomeAdventureManager::Destory(); }

}  // namespace Ovani::OutGame
