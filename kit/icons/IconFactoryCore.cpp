/*
 * Hands out pooled icons at once and fills in their picture and parts as the assets arrive. Start
 * loads the base template; after that Get and Retarget record what an icon wants, attach what is
 * already loaded and put the icon on a waiting list for the rest. Load callbacks walk that list,
 * fill the icons that still want the asset and drop the complete ones. Return strips an icon and
 * parks it and its parts in separate pools. All of this works on one state object that Start
 * creates and Stop tears down, and callbacks compare against it to ignore loads from an earlier
 * run.
 */
#include "kit/icons/IconFactoryCore.h"

#include <algorithm>
#include <functional>

#include "assets/assetsystem/AssetManager.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/Debug.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using AssetSystem::AssetManager;
using AssetSystem::Handle;
using AssetSystem::HandlePtr;

// Everything that lives from one Start to the next Stop. It is shared so that load callbacks can
// hold it weakly and notice that it has been replaced or is gone.
struct IconFactoryCore::State {
    int capacity = 0;
    Engine::Ref<Engine::SceneObject> cacheRoot;
    // Slot 0 is the base icon; the part kinds use the slots that the family's slotOfBit gives
    // them. The handles stay here because Build reads the template address from them.
    std::vector<HandlePtr> templateHandles;                       // by slot
    std::vector<std::unique_ptr<ObjectCacheQueue<Engine::Component>>> pools;  // by slot
    // These two masks are indexed by part bit, not by slot. A bit in neither mask means the kind
    // has not been requested yet, or its last load failed.
    uint32_t loadingTemplateFlag = 0;
    uint32_t loadedTemplateFlag = 0;
    std::vector<int64_t> loadingPictureIds;
    std::vector<HandlePtr> loadingPictureHandles;  // parallel to loadingPictureIds
    std::vector<int64_t> pictureIds;               // in arrival order
    std::vector<HandlePtr> pictureHandles;         // parallel to pictureIds
    // The pictures themselves, parallel too: read on every get and re-target without asking
    // the handle (whose result is boxed afresh each time).
    std::vector<std::shared_ptr<Engine::Sprite>> pictures;
    // Icons still lacking a picture or a part, each listed once. An entry can read null when its
    // icon is gone, so every walk checks for that.
    std::vector<Engine::Ref<PartedIconView>> waiting;
    std::unordered_set<const PartedIconView*> handedOut;  // membership only; never iterated
    bool ready = false;
};

namespace {

uint32_t Bit(int bit) { return uint32_t{1} << bit; }

template <class T>
int IndexOf(const std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// An empty result covers a missing handle as well as a load without a prefab; callers treat it as
// a failed template.
std::string TemplateOf(const HandlePtr& handle) {
    if (!handle) return {};
    auto prefab = handle->GetResult<std::shared_ptr<Engine::PrefabAsset>>();
    return prefab ? prefab->templateAddress() : std::string();
}

}  // namespace

IconFactoryCore::IconFactoryCore(IconFamily family) : family_(std::move(family)) {}

// Not stopped here: the world (its asset service and scene) may already be going.
IconFactoryCore::~IconFactoryCore() = default;

// False before Start, while the base template is loading and after Stop.
bool IconFactoryCore::IsReady() const { return state_ && state_->ready; }
int IconFactoryCore::capacity() const { return state_ ? state_->capacity : 0; }

Engine::Task<bool> IconFactoryCore::Start(int capacity) {
    // A second call does not wait for the first: while the base template is still loading it
    // returns false at once.
    if (state_) co_return state_->ready;
    auto s = std::make_shared<State>();
    // Published before the await below, so that a Stop during the load finds the state and can
    // release it.
    state_ = s;
    s->capacity = capacity;
    s->templateHandles.resize(static_cast<size_t>(family_.slotCount));
    Engine::SceneObject* root = Engine::SceneObject::Create(family_.cacheRootName);
    root->SetActive(false);
    Engine::DontDestroyOnLoad(root);
    s->cacheRoot = Engine::Ref<Engine::SceneObject>(root);
    for (int i = 0; i < family_.slotCount; ++i)
        s->pools.push_back(std::make_unique<ObjectCacheQueue<Engine::Component>>(capacity, root->transform()));

    AssetManager* assets = AssetManager::Instance();
    if (!assets) {
        Engine::Debug::LogError(family_.name + ": no asset service for " + family_.baseAddress);
        // Removes the root and pools made above and clears state_, so a later Start can try again.
        Stop();
        co_return false;
    }
    HandlePtr handle = assets->LoadAsync<std::shared_ptr<Engine::PrefabAsset>>(family_.baseAddress);
    // Stored before waiting, because Stop disposes only the handles it finds in the state.
    s->templateHandles[0] = handle;
    co_await handle;
    // Stopped meanwhile: Stop released the handle.
    if (state_ != s) co_return false;
    // A finished load is not enough: the prefab must also name a template that the engine has
    // registered, or Build could not instantiate it.
    const std::string address = TemplateOf(handle);
    if (address.empty() || !Engine::Templates::Current().Contains(address)) {
        Engine::Debug::LogError(family_.name + ": the icon template did not load: " + family_.baseAddress);
        Stop();
        co_return false;
    }
    s->ready = true;
    Engine::Debug::Log(family_.name + ": ready, " + std::to_string(capacity) + " per pool");
    co_return true;
}

void IconFactoryCore::Stop() {
    // Taking the state out first makes the factory count as stopped during the whole teardown, so
    // a callback that runs while handles are disposed sees another state_ and returns. A second
    // Stop finds nothing to do.
    std::shared_ptr<State> s = std::move(state_);
    if (!s) return;
    // Parked instances go before the handles of the templates and pictures they were made from.
    for (auto& pool : s->pools) pool->Dispose();
    // The empty pool list is also the sign by which a pending LoadPictures recognises a stopped
    // state that something else still keeps alive.
    s->pools.clear();
    s->loadingPictureIds.clear();
    s->pictureIds.clear();
    s->waiting.clear();
    s->handedOut.clear();
    for (auto& h : s->loadingPictureHandles)
        if (h) h->Dispose();
    for (auto& h : s->pictureHandles)
        if (h) h->Dispose();
    for (auto& h : s->templateHandles)
        if (h) h->Dispose();
    s->loadingPictureHandles.clear();
    s->pictureHandles.clear();
    s->pictures.clear();
    s->templateHandles.clear();
    if (Engine::SceneObject* root = s->cacheRoot.get()) Engine::Destroy(root);
    s->cacheRoot.reset();
}

// Makes a new instance for a slot when its pool is empty. Slot 0 yields a PartedIconView and other
// slots an IconPartsView, which the casts in Get and SetPart rely on. Null means that the template
// or the component is missing.
Engine::Component* IconFactoryCore::Build(State& s, int slot) {
    const std::string address = TemplateOf(s.templateHandles[static_cast<size_t>(slot)]);
    Engine::SceneObject* made = address.empty() ? nullptr : Engine::Instantiate(address);
    if (!made) return nullptr;
    if (slot == 0) return made->GetComponent<PartedIconView>();
    return made->GetComponent<IconPartsView>();
}

// Returns an icon that may still be incomplete; its missing picture and parts are added later by
// the load callbacks. The mask has one bit for each part kind wanted, and a null pictureId asks
// for no picture.
PartedIconView* IconFactoryCore::Get(uint32_t mask, float size, const int64_t* pictureId) {
    if (!IsReady()) {
        Engine::Debug::LogError(family_.name + ": an icon was asked for before the factory was ready");
        return nullptr;
    }
    State& s = *state_;
    auto* icon = static_cast<PartedIconView*>(s.pools[0]->Dequeue());
    if (!icon) icon = static_cast<PartedIconView*>(Build(s, 0));
    if (!icon) {
        Engine::Debug::LogError(family_.name + ": the icon template built no icon: " + family_.baseAddress);
        return nullptr;
    }
    s.handedOut.insert(icon);
    icon->set_partsFlag(mask);
    // Matches the icon's real content, since Return takes off the attached parts before it parks
    // an icon.
    icon->set_currentPartsFlag(0);
    // A size up to kTemplateSize leaves the scale untouched.
    if (size > kTemplateSize) icon->SetSize(Engine::Vector2(size, size));
    if (pictureId) {
        icon->set_pictureId(*pictureId);
        RequestPicture(s, *icon, *pictureId);
    } else {
        // A recycled cell: no picture until it is re-targeted; it waits for nothing but parts.
        icon->set_isSetSprite(true);
    }
    // Comes after the picture request because it ends by taking the icon off the waiting list if
    // it is complete, and that check needs the picture state to be settled.
    RequestParts(s, *icon);
    return icon;
}

// A cached picture is set immediately. Otherwise the icon waits, and a load starts only if none is
// running for this id: ten icons asking for the same picture share one load.
void IconFactoryCore::RequestPicture(State& s, PartedIconView& icon, int64_t id) {
    const int at = IndexOf(s.pictureIds, id);
    if (at >= 0) {
        icon.SetImage(CachedPicture(id));
        icon.set_isSetSprite(true);
        return;
    }
    icon.set_isSetSprite(false);
    // OnPictureArrived fills only icons on the waiting list, so the icon has to be there before
    // the load begins.
    Wait(s, icon);
    if (IndexOf(s.loadingPictureIds, id) < 0) LoadPicture(s, id);
}

// Works out which parts are still lacking. With 0b0111 wanted, 0b0001 attached and 0b0010 loaded,
// 0b0110 is missing: the icon waits because of bit 2, bit 1 is attached now, and bit 2 starts a
// load unless one is already running.
void IconFactoryCore::RequestParts(State& s, PartedIconView& icon) {
    const uint32_t missing = icon.partsFlag() & ~icon.currentPartsFlag();
    if (missing & ~s.loadedTemplateFlag) Wait(s, icon);
    for (int bit = 0; bit < PartedIconView::kPartBits; ++bit) {
        if (!(missing & Bit(bit))) continue;
        if (family_.slotOfBit[bit] == IconFamily::kNoSlot) {
            // Not a kind of this family: nothing can come, so it is not waited for.
            icon.set_partsFlag(icon.partsFlag() & ~Bit(bit));
            continue;
        }
        if (s.loadedTemplateFlag & Bit(bit)) {
            SetPart(s, icon, bit);
        } else if (!(s.loadingTemplateFlag & Bit(bit))) {
            LoadTemplate(s, bit);
        }
    }
    // The icon may have been queued above only for a kind that the family lacks; with that bit
    // cleared it has nothing left to wait for.
    if (icon.IsCompleteLoading()) Unwait(s, icon);
}

// Takes a parked part if there is one and builds one otherwise. The template of this bit must
// already be loaded.
void IconFactoryCore::SetPart(State& s, PartedIconView& icon, int bit) {
    const int slot = family_.slotOfBit[bit];
    auto* part = static_cast<IconPartsView*>(s.pools[static_cast<size_t>(slot)]->Dequeue());
    if (!part) part = static_cast<IconPartsView*>(Build(s, slot));
    if (!part) {
        Engine::Debug::LogError(family_.name + ": the part template built no part: " + family_.partAddress[bit]);
        // Dropping the wish lets the icon complete without the part instead of waiting for it
        // forever.
        icon.set_partsFlag(icon.partsFlag() & ~Bit(bit));
        return;
    }
    icon.AttachPart(bit, part);
    icon.set_currentPartsFlag(icon.currentPartsFlag() | Bit(bit));
}

// The part is reset before it is parked, so the next icon to take it does not inherit this one's
// content.
void IconFactoryCore::RemovePart(State& s, PartedIconView& icon, int bit) {
    IconPartsView* part = icon.DetachPart(bit);
    icon.set_currentPartsFlag(icon.currentPartsFlag() & ~Bit(bit));
    if (!part) return;
    part->Initialize();
    s.pools[static_cast<size_t>(family_.slotOfBit[bit])]->Enqueue(part);
}

void IconFactoryCore::LoadTemplate(State& s, int bit) {
    AssetManager* assets = AssetManager::Instance();
    if (!assets) return;
    // Marked before the request, so further icons wanting this kind wait for the same load.
    s.loadingTemplateFlag |= Bit(bit);
    ++templateLoadsStarted_;
    // Held weakly so that a running load does not keep a stopped state alive. The callback goes on
    // only if this is still the current state, so a load begun before Stop cannot write into the
    // state of a later Start.
    std::weak_ptr<State> weak = state_;
    const size_t slot = static_cast<size_t>(family_.slotOfBit[bit]);
    HandlePtr handle = assets->LoadAsync<std::shared_ptr<Engine::PrefabAsset>>(
        family_.partAddress[bit], [this, weak, bit](std::shared_ptr<Engine::PrefabAsset> prefab, Handle&) {
            std::shared_ptr<State> alive = weak.lock();
            if (!alive || alive != state_) return;
            if (prefab && Engine::Templates::Current().Contains(prefab->templateAddress())) {
                OnTemplateArrived(*alive, bit);
            } else {
                OnTemplateFailed(*alive, bit);
            }
        });
    s.templateHandles[slot] = handle;
}

// Gives the new part to each waiting icon that still wants it; a re-target may have changed the
// wish since the load began. Complete icons are dropped only after the walk, so the list does not
// change under the loop.
void IconFactoryCore::OnTemplateArrived(State& s, int bit) {
    s.loadingTemplateFlag &= ~Bit(bit);
    s.loadedTemplateFlag |= Bit(bit);
    for (size_t i = s.waiting.size(); i-- > 0;) {
        PartedIconView* icon = s.waiting[i].get();
        if (!icon) continue;
        if ((icon->partsFlag() & Bit(bit)) && !(icon->currentPartsFlag() & Bit(bit))) SetPart(s, *icon, bit);
    }
    DropComplete(s);
}

void IconFactoryCore::OnTemplateFailed(State& s, int bit) {
    // Not counted as loaded, so the next icon that needs the kind asks again; the icons waiting
    // now complete without it.
    Engine::Debug::LogError(family_.name + ": the part template did not load: " + family_.partAddress[bit]);
    s.loadingTemplateFlag &= ~Bit(bit);
    const size_t slot = static_cast<size_t>(family_.slotOfBit[bit]);
    // Released now, because the next attempt for this kind stores a new handle in the same slot.
    if (HandlePtr h = std::move(s.templateHandles[slot])) h->Dispose();
    for (auto& ref : s.waiting)
        if (PartedIconView* icon = ref.get()) icon->set_partsFlag(icon->partsFlag() & ~Bit(bit));
    DropComplete(s);
}

void IconFactoryCore::LoadPicture(State& s, int64_t id) {
    AssetManager* assets = AssetManager::Instance();
    if (!assets) return;
    std::string address = PictureAddress(id);
    // The fallback is chosen before loading, when the address does not exist, not after a failed
    // load. The result is still cached under the requested id, so two ids with the same fallback
    // are loaded separately.
    if (!assets->IsExist(address)) address = FallbackPictureAddress(id);
    ++pictureLoadsStarted_;
    std::weak_ptr<State> weak = state_;
    // The id and its handle are appended at the same position in two lists; OnPictureArrived finds
    // the handle by the id's index.
    s.loadingPictureIds.push_back(id);
    HandlePtr handle = assets->LoadAsync<std::shared_ptr<Engine::Sprite>>(
        address, [this, weak, id](std::shared_ptr<Engine::Sprite>, Handle&) {
            std::shared_ptr<State> alive = weak.lock();
            if (!alive || alive != state_) return;
            OnPictureArrived(*alive, id);
        });
    s.loadingPictureHandles.push_back(handle);
}

void IconFactoryCore::OnPictureArrived(State& s, int64_t id) {
    const int at = IndexOf(s.loadingPictureIds, id);
    if (at < 0) return;
    // Copied out before the erase, as the handle must live on in the cache to keep the picture
    // loaded.
    HandlePtr handle = s.loadingPictureHandles[static_cast<size_t>(at)];
    s.loadingPictureIds.erase(s.loadingPictureIds.begin() + at);
    s.loadingPictureHandles.erase(s.loadingPictureHandles.begin() + at);
    // A load that ended without a picture is cached as it is: the icons show none and complete.
    auto sprite = handle ? handle->GetResult<std::shared_ptr<Engine::Sprite>>() : nullptr;
    // The three lists grow together, since CachedPicture uses an id's index to read the picture.
    s.pictureIds.push_back(id);
    s.pictureHandles.push_back(handle);
    s.pictures.push_back(sprite);
    for (size_t i = s.waiting.size(); i-- > 0;) {
        PartedIconView* icon = s.waiting[i].get();
        // Skips icons that wait only for parts and icons re-targeted since. If an icon moved from
        // picture 7 to 9, the arrival of 7 is cached but leaves the icon waiting for 9.
        if (!icon || icon->isSetSprite() || icon->pictureId() != id) continue;
        icon->SetImage(sprite);
        icon->set_isSetSprite(true);
    }
    DropComplete(s);
}

void IconFactoryCore::Wait(State& s, PartedIconView& icon) {
    for (const auto& ref : s.waiting)
        if (ref.get() == &icon) return;
    s.waiting.emplace_back(&icon);
}

void IconFactoryCore::Unwait(State& s, PartedIconView& icon) {
    s.waiting.erase(std::remove_if(s.waiting.begin(), s.waiting.end(),
                                   [&](const Engine::Ref<PartedIconView>& r) { return r.get() == &icon; }),
                    s.waiting.end());
}

// Removes icons that now have all they asked for, and entries whose icon no longer exists.
void IconFactoryCore::DropComplete(State& s) {
    s.waiting.erase(std::remove_if(s.waiting.begin(), s.waiting.end(),
                                   [](const Engine::Ref<PartedIconView>& r) {
                                       return !r.get() || r->IsCompleteLoading();
                                   }),
                    s.waiting.end());
}

// Changes an icon in place, without a trip through the pool. An icon this factory has not handed
// out, or one from before a Stop, is left unchanged.
void IconFactoryCore::Retarget(PartedIconView& icon, uint32_t mask, float size, const int64_t* pictureId) {
    if (!IsReady() || !IsHandedOut(icon)) {
        Engine::Debug::LogWarning(family_.name + ": re-target of an icon it has not handed out, ignored");
        return;
    }
    State& s = *state_;
    // Old waits no longer count; the two requests below queue the icon again if the new target
    // needs it.
    Unwait(s, icon);
    // Clears the old picture so that it does not show while the new one loads.
    icon.SetImage(nullptr);
    icon.set_isSetSprite(false);
    // Only parts that the new mask lacks go back. With 0b0011 attached and 0b0110 wanted, bit 0 is
    // removed, bit 1 stays, and RequestParts below fetches bit 2.
    for (int bit = 0; bit < PartedIconView::kPartBits; ++bit)
        if ((icon.currentPartsFlag() & Bit(bit)) && !(mask & Bit(bit))) RemovePart(s, icon, bit);
    if (size > kTemplateSize) icon.SetSize(Engine::Vector2(size, size));
    icon.set_partsFlag(mask);
    if (pictureId) {
        icon.set_pictureId(*pictureId);
        RequestPicture(s, icon, *pictureId);
    } else {
        icon.set_isSetSprite(true);
    }
    RequestParts(s, icon);
}

bool IconFactoryCore::IsHandedOut(const PartedIconView& icon) const {
    return state_ && state_->handedOut.count(&icon) != 0;
}

// Hands the icon back to the pool. False means that it was not out, which includes a second return
// of the same icon and any return after Stop.
bool IconFactoryCore::Return(PartedIconView& icon) {
    if (!IsHandedOut(icon)) {
        Engine::Debug::LogWarning(family_.name + ": return of an icon it has not handed out (" + icon.name() +
                                  "), ignored");
        return false;
    }
    State& s = *state_;
    s.handedOut.erase(&icon);
    Unwait(s, icon);
    // Parts go to their own pools first, so they can serve other icons and are not lost if the
    // icon itself is destroyed.
    for (int bit = 0; bit < PartedIconView::kPartBits; ++bit)
        if (icon.currentPartsFlag() & Bit(bit)) RemovePart(s, icon, bit);
    icon.ResetParam();
    icon.SetImage(nullptr);
    // A full pool destroys the icon instead of parking it; nothing to report.
    s.pools[0]->Enqueue(&icon);
    return true;
}

// Null can mean that the id is not cached or that its load ended without a picture;
// IsPictureCached tells the two apart.
std::shared_ptr<Engine::Sprite> IconFactoryCore::CachedPicture(int64_t id) const {
    if (!state_) return nullptr;
    const int at = IndexOf(state_->pictureIds, id);
    if (at < 0) return nullptr;
    return state_->pictures[static_cast<size_t>(at)];
}

bool IconFactoryCore::IsPictureCached(int64_t id) const { return state_ && IndexOf(state_->pictureIds, id) >= 0; }
bool IconFactoryCore::IsPictureLoading(int64_t id) const {
    return state_ && IndexOf(state_->loadingPictureIds, id) >= 0;
}

// Empties only the cache. Loads still running are not cancelled and will be cached when they
// arrive; a later request for a dropped id loads it again.
void IconFactoryCore::UnloadPictures() {
    if (!state_) return;
    state_->pictureIds.clear();
    state_->pictures.clear();
    for (auto& h : state_->pictureHandles)
        if (h) h->Dispose();
    state_->pictureHandles.clear();
}

// Starts the loads that are neither cached nor running, then waits until none of the ids is
// loading. An id whose load yields no picture also counts as finished.
Engine::Task<void> IconFactoryCore::LoadPictures(std::vector<int64_t> ids) {
    std::shared_ptr<State> s = state_;
    if (!s) co_return;
    std::vector<int64_t> wanted;
    for (int64_t id : ids) {
        if (IndexOf(wanted, id) >= 0) continue;  // each id once
        wanted.push_back(id);
        if (IndexOf(s->pictureIds, id) < 0 && IndexOf(s->loadingPictureIds, id) < 0) LoadPicture(*s, id);
    }
    std::weak_ptr<State> weak = s;
    // The strong reference is dropped before suspending, so this wait does not keep the state
    // alive after a Stop.
    s.reset();
    // Named, not a temporary of the await: the predicate outlives the suspension as a local.
    std::function<bool()> arrived = [weak, wanted] {
        std::shared_ptr<State> alive = weak.lock();
        // Ends the wait once the factory is stopped, whether the state is already freed or only
        // emptied.
        if (!alive || alive->pools.empty()) return true;
        // An id that is neither cached nor loading does not hold up the wait; otherwise
        // UnloadPictures in the meantime would leave it pending forever.
        for (int64_t id : wanted)
            if (IndexOf(alive->pictureIds, id) < 0 && IndexOf(alive->loadingPictureIds, id) >= 0) return false;
        return true;
    };
    if (!arrived()) co_await Engine::WaitUntil(arrived);
}

size_t IconFactoryCore::waitingCount() const { return state_ ? state_->waiting.size() : 0; }
// A slot out of range, or a stopped factory, counts as zero parked.
int IconFactoryCore::parkedCount(int slot) const {
    return state_ && slot >= 0 && slot < static_cast<int>(state_->pools.size())
               ? state_->pools[static_cast<size_t>(slot)]->Count()
               : 0;
}
uint32_t IconFactoryCore::loadingTemplateFlag() const { return state_ ? state_->loadingTemplateFlag : 0; }
uint32_t IconFactoryCore::loadedTemplateFlag() const { return state_ ? state_->loadedTemplateFlag : 0; }
size_t IconFactoryCore::cachedPictureCount() const { return state_ ? state_->pictureIds.size() : 0; }

}  // namespace Ovani
