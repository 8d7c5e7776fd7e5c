/*
 * Loads stamps in two waves, first the groups and then the pictures, because the picture names are
 * known only once the groups have arrived. Init creates the singleton and awaits LoadData, which
 * files a handle per group id and per stamp name. The getters read results through those handles,
 * so they give none for whatever was not loaded. Destory disposes the handles and then the
 * singleton.
 */
#include "kit/stamps/StampManager.h"

#include <algorithm>

#include "assets/assetsystem/AssetManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"

namespace Ovani {

using AssetSystem::HandlePtr;

std::string StampManager::StampGroupAddress(uint32_t groupId) {
    return "StampGroup/" + std::to_string(groupId) + "/" + std::to_string(groupId) + ".Asset";
}

std::string StampManager::StampSpriteAddress(const std::string& stampName) {
    return "Stamps/" + stampName + "/" + stampName + ".png";
}

Engine::Task<void> StampManager::Init() {
    // An existing manager ends the call even if its first load is still running, so a second
    // caller's return does not mean the stamps are ready.
    if (Instance()) co_return;
    StampManager& made = Framework::Singleton<StampManager>::Instance();
    co_await made.LoadData();
}

void StampManager::Destory() {
    if (StampManager* existing = Instance()) {
        // The handles are released while the object still exists; Dispose comes last, and the
        // pointer is not used after it.
        existing->Release();
        existing->Dispose();
    }
}

void StampManager::Release() {
    for (auto& [id, h] : stampGroupHandles_)
        if (h) h->Dispose();
    stampGroupHandles_.clear();
    for (auto& [name, h] : stampSpriteHandles_)
        if (h) h->Dispose();
    stampSpriteHandles_.clear();
}

Engine::Task<void> StampManager::LoadData() {
    AssetSystem::AssetManager* assets = AssetSystem::AssetManager::Instance();
    if (!assets) co_return;
    std::vector<uint32_t> ids;
    if (const auto* settings = Utility::UserDataManager::Instance().GetHomeUISettings()) {
        // Each group id is kept once, in the order first seen: settings naming 3, 1, 3 give 3, 1.
        // A repeated id would overwrite its own handle in the map, and Release could no longer
        // dispose the first one.
        for (const auto& s : *settings)
            if (std::find(ids.begin(), ids.end(), s.StampGroupId) == ids.end()) ids.push_back(s.StampGroupId);
    }
    // Covers both missing settings and an empty list.
    if (ids.empty()) ids.push_back(1);

    // The waits below go through this local list and not the member map, because Destory may clear
    // the map while the coroutine is suspended.
    std::vector<HandlePtr> groups;
    // Every group load is started before the first is awaited, so they overlap instead of
    // queueing.
    for (uint32_t id : ids) {
        HandlePtr h = assets->LoadAsync<std::shared_ptr<Engine::DataAsset>>(StampGroupAddress(id));
        stampGroupHandles_[id] = h;
        groups.push_back(h);
    }
    for (HandlePtr& h : groups)
        if (!h->IsDone()) co_await h;
    if (Instance() != this) co_return;  // destroyed meanwhile: Destory released the handles

    std::vector<std::string> names;
    // An unset slot (an empty name) names no picture: nothing to load, and a get gives none.
    auto take = [&names](const StampSetting* s) {
        if (s && !s->stampName.empty() && std::find(names.begin(), names.end(), s->stampName) == names.end())
            names.push_back(s->stampName);
    };
    // A group offers up to 15 + 4 * 6 = 39 names; a name shared between slots or groups is loaded
    // once.
    for (uint32_t id : ids) {
        const StampGroup* group = Group(id);
        if (!group) {
            // Its slots cannot be read; the day goes on without this group's stamps.
            Engine::Debug::LogWarning("StampManager: stamp group " + std::to_string(id) + " is missing (" +
                                      StampGroupAddress(id) + "); skipped");
            continue;
        }
        for (int i = 0; i < OutGameStampSetting::kSlots; ++i) take(group->outGameStampSetting.GetStampSetting(i));
        // Both indices stay within the constants, so the player lookup cannot give null and is
        // dereferenced directly.
        for (int p = 0; p < InGameStampSetting::kPlayers; ++p)
            for (int i = 0; i < InGamePlayerStampSetting::kSlots; ++i)
                take(group->inGameStampSetting.GetPlayerStampSetting(p)->GetStampSetting(i));
    }
    std::vector<HandlePtr> pictures;
    for (const std::string& name : names) {
        HandlePtr h = assets->LoadAsync<std::shared_ptr<Engine::Sprite>>(StampSpriteAddress(name));
        stampSpriteHandles_[name] = h;
        pictures.push_back(h);
    }
    for (HandlePtr& h : pictures)
        if (!h->IsDone()) co_await h;
    Engine::Debug::Log("StampManager: " + std::to_string(stampGroupHandles_.size()) + " groups, " +
                       std::to_string(stampSpriteHandles_.size()) + " stamps");
}

// Gives null for an id that was not loaded, for an empty result and, through the dynamic_cast, for
// a data asset of another class. The raw pointer must not be kept past Destory, which disposes the
// handle behind it.
const StampGroup* StampManager::Group(uint32_t groupId) const {
    auto it = stampGroupHandles_.find(groupId);
    if (it == stampGroupHandles_.end() || !it->second) return nullptr;
    return dynamic_cast<const StampGroup*>(it->second->GetResult<std::shared_ptr<Engine::DataAsset>>().get());
}

// The current setting is looked up on every call, so switching to another loaded group takes
// effect without a reload.
const OutGameStampSetting* StampManager::GetCurrentOutGameStampSetting() const {
    const auto* current = Utility::UserDataManager::Instance().GetCurrentHomeUISetting();
    const StampGroup* group = current ? Group(current->StampGroupId) : nullptr;
    return group ? &group->outGameStampSetting : nullptr;
}

const InGameStampSetting* StampManager::GetCurrentInGameStampSetting() const {
    const auto* current = Utility::UserDataManager::Instance().GetCurrentHomeUISetting();
    const StampGroup* group = current ? Group(current->StampGroupId) : nullptr;
    return group ? &group->inGameStampSetting : nullptr;
}

// Expects the name as the slot writes it, not an address. An unknown name gives none without a
// warning.
std::shared_ptr<Engine::Sprite> StampManager::GetStampSprite(const std::string& stampName) const {
    auto it = stampSpriteHandles_.find(stampName);
    if (it == stampSpriteHandles_.end() || !it->second) return nullptr;
    return it->second->GetResult<std::shared_ptr<Engine::Sprite>>();
}

}  // namespace Ovani
