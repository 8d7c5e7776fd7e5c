#include "kit/icons/IconSpriteLoader.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "assets/assetsystem/AssetManager.h"
#include "engine/core/Debug.h"
#include "kit/icons/IconFactorySingleton.h"

namespace Ovani {

using AssetSystem::AssetManager;
using AssetSystem::HandlePtr;

struct IconSpriteLoader::State {
    std::vector<uint32_t> charmEffectIconSpriteIdList;
    std::vector<HandlePtr> charmEffectIconSpriteHandleList;  // parallel to the id list
    std::vector<HandlePtr> inFlight;
    int loadsStarted = 0;
};

IconSpriteLoader::IconSpriteLoader() : state_(std::make_shared<State>()) {}
IconSpriteLoader::~IconSpriteLoader() = default;

IconSpriteLoader* IconSpriteLoader::Instance() { return ExistingSingleton<IconSpriteLoader>(); }

void IconSpriteLoader::Init() {
    if (Instance()) return;
    Framework::Singleton<IconSpriteLoader>::Instance();
}

void IconSpriteLoader::Destory() {
    IconSpriteLoader* loader = Instance();
    if (!loader) return;
    // The state goes first: a load resumed by its handle's release below finds no loader and
    // ends with none.
    std::shared_ptr<State> s = std::move(loader->state_);
    std::vector<HandlePtr> handles = std::move(s->charmEffectIconSpriteHandleList);
    handles.insert(handles.end(), s->inFlight.begin(), s->inFlight.end());
    s.reset();
    for (auto& h : handles)
        if (h) h->Dispose();
    loader->Dispose();
}

std::string IconSpriteLoader::CharmEffectIconAddress(uint32_t id) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "CharmEffectIcons/chme%03u/ico_chme%03u.png", id, id);
    return buffer;
}

size_t IconSpriteLoader::cachedCount() const { return state_ ? state_->charmEffectIconSpriteIdList.size() : 0; }
int IconSpriteLoader::loadsStarted() const { return state_ ? state_->loadsStarted : 0; }

Engine::Task<std::shared_ptr<Engine::Sprite>> IconSpriteLoader::GetCharmEffectIconSprite(uint32_t id) {
    return Get(state_, id);
}

namespace {
int IndexOf(const std::vector<uint32_t>& ids, uint32_t id) {
    auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}
std::shared_ptr<Engine::Sprite> SpriteOf(const HandlePtr& handle) {
    return handle ? handle->GetResult<std::shared_ptr<Engine::Sprite>>() : nullptr;
}
}  // namespace

// Static, with the state held weakly: the loader may be destroyed while a load runs.
Engine::Task<std::shared_ptr<Engine::Sprite>> IconSpriteLoader::Get(std::weak_ptr<State> weak, uint32_t id) {
    std::shared_ptr<State> s = weak.lock();
    if (!s) co_return nullptr;
    if (const int at = IndexOf(s->charmEffectIconSpriteIdList, id); at >= 0)
        co_return SpriteOf(s->charmEffectIconSpriteHandleList[static_cast<size_t>(at)]);
    AssetManager* assets = AssetManager::Instance();
    if (!assets) co_return nullptr;
    std::string address = CharmEffectIconAddress(id);
    if (!assets->IsExist(address)) address = CharmEffectIconAddress(0);
    HandlePtr handle = assets->LoadAsync<std::shared_ptr<Engine::Sprite>>(address);
    s->inFlight.push_back(handle);
    ++s->loadsStarted;
    s.reset();
    co_await handle;
    s = weak.lock();
    if (!s) {
        handle->Dispose();
        co_return nullptr;
    }
    s->inFlight.erase(std::remove(s->inFlight.begin(), s->inFlight.end(), handle), s->inFlight.end());
    // Every finished load makes an entry, also one that gave no picture (even id 0's missing): the
    // id keeps that failed entry and is not asked for again.
    const int at = IndexOf(s->charmEffectIconSpriteIdList, id);
    if (at < 0) {
        s->charmEffectIconSpriteIdList.push_back(id);
        s->charmEffectIconSpriteHandleList.push_back(handle);
        co_return SpriteOf(handle);
    }
    // Another request for the id finished first.
    handle->Dispose();
    co_return SpriteOf(s->charmEffectIconSpriteHandleList[static_cast<size_t>(at)]);
}

}  // namespace Ovani
