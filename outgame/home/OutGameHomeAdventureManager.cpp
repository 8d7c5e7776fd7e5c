/*
 * Loads talk scenes, keeps their frames, buddies and balloons in caches, and plays one scene at a
 * time. LoadResource fetches settings, then what they name, and passes each new setting through
 * the content check; Play accepts only settings that passed. A scene is a tree of coroutines
 * sharing one cancellation token, and Stop cancels it before putting borrowed objects back. Loads
 * do not use that token: after a wait they compare the manager and its generation before touching
 * members.
 */
#include "outgame/home/OutGameHomeAdventureManager.h"

#include <algorithm>
#include <cstdio>

#include "app/AppSoundManager.h"
#include "assets/assetsystem/AssetManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "outgame/home/OutGameHomeAdventureContentCheck.h"

namespace Ovani::OutGame {

using AssetSystem::AssetManager;
using AssetSystem::HandlePtr;
using Framework::Sound::SoundObjectPtr;
using Type = OutGameHomeAdventureEventType;

namespace {

// One per world. The slot outlives its manager, so the count goes on when a new manager is made.
struct ManagerSlot {
    std::unique_ptr<OutGameHomeAdventureManager> manager;
    // Bumped by every Destory, so a load that outlives its manager sees it is gone.
    uint64_t generation = 0;
};

ManagerSlot& Slot() { return Engine::World::Current().Get<ManagerSlot>(); }

// Whether `manager` is still the world's manager of that generation: a load resumed after a
// Destory must not touch it.
bool IsCurrent(const OutGameHomeAdventureManager* manager, uint64_t generation) {
    Engine::World* world = Engine::World::CurrentOrNull();
    ManagerSlot* slot = world ? world->FindOptional<ManagerSlot>() : nullptr;
    // The pointer alone would not do, because a later manager may be allocated at the same
    // address; the generation tells the two apart.
    return slot && slot->generation == generation && slot->manager.get() == manager;
}

std::string Padded(uint64_t id, int width) {
    char buffer[32];
    // The width is a minimum: 12 at width 4 gives 0012, while 12345 is written in full.
    std::snprintf(buffer, sizeof buffer, "%0*llu", width, static_cast<unsigned long long>(id));
    return buffer;
}

// Four digits after the sign, as a negative id of the content is written.
std::string Signed(int32_t id) {
    // Widened first, because negating the lowest 32-bit value would overflow. An id of -7 becomes
    // -0007.
    const int64_t v = id;
    return v < 0 ? "-" + Padded(static_cast<uint64_t>(-v), 4) : Padded(static_cast<uint64_t>(v), 4);
}

std::string Address(const char* folder, const char* prefix, const std::string& id, const char* extension) {
    return std::string(OutGameHomeAdventureManager::AdventureRootPath) + folder + prefix + id + "/" + prefix + id + extension;
}

void Park(Engine::SceneObject* object, Engine::SceneObject* parent) {
    if (object && object->transform()) object->transform()->SetParent(parent ? parent->transform() : nullptr, false);
}

// The child is inactive, so whatever is parked below it is not drawn until it moves to a visible
// parent.
Engine::SceneObject* HiddenChild(Engine::SceneObject* root, const char* name) {
    Engine::SceneObject* child = Engine::SceneObject::Create(name);
    Park(child, root);
    child->SetActive(false);
    return child;
}

// The index must be 0, 1 or 2. Each eye is checked by itself, so one can blink while the other
// keeps its sprite.
void SetEyes(const OutGameHomeAdventureCharacterSetting& face, size_t index) {
    // An eye with fewer than three blink frames stays as it is (the content check logged it).
    if (face.rightEyeImage && face.rightEyeSprites.size() >= 3) face.rightEyeImage->set_sprite(face.rightEyeSprites[index]);
    if (face.leftEyeImage && face.leftEyeSprites.size() >= 3) face.leftEyeImage->set_sprite(face.leftEyeSprites[index]);
}

void SetEyeDefaults(const OutGameHomeAdventureCharacterSetting& face) {
    if (face.rightEyeImage) face.rightEyeImage->set_sprite(face.rightEyeDefaultSprite);
    if (face.leftEyeImage) face.leftEyeImage->set_sprite(face.leftEyeDefaultSprite);
}

// The faces blink on this client only and on its own clock: the looks' random source, never the
// shared one nor the local choices a battle's turn player sends.
Engine::Random& Draws() { return Engine::PresentationRandom::Current(); }

// The face is taken by value, because the coroutine runs on after the caller's loop has moved to
// the next face.
Engine::Task<void> EyeBlinkTask(OutGameHomeAdventureCharacterSetting face, Engine::CancellationToken token) {
    // Open, then frames 1, 2, 1 and open again; each wait ends early on the cancel.
    static constexpr size_t kFrames[] = {1, 2, 1, 0};
    while (!token.IsCancellationRequested()) {
        auto open = Engine::Delay(Draws().Range(1.0f, 3.0f), false, token).Quiet();
        bool cancelled = co_await open;
        for (size_t step = 0; step < 4 && !cancelled; ++step) {
            SetEyes(face, kFrames[step]);
            // The eyes are open again at step 3, so the long wait at the top of the loop follows
            // at once. A full blink thus has three short waits, 0.15 to 0.3 s in total.
            if (step == 3) break;
            auto shut = Engine::Delay(Draws().Range(0.05f, 0.1f), false, token).Quiet();
            cancelled = co_await shut;
        }
        if (cancelled) break;
    }
    // Reached on each cancel, also in mid-blink, so the eyes are not left half shut.
    SetEyeDefaults(face);
}

Engine::Task<void> TalkTask(OutGameHomeAdventureCharacterSetting face, Engine::CancellationToken token) {
    const int count = static_cast<int>(face.mouthSprites.size());
    auto show = [&face](int index) {
        if (face.mouthImage && index >= 0 && index < static_cast<int>(face.mouthSprites.size()))
            face.mouthImage->set_sprite(face.mouthSprites[static_cast<size_t>(index)]);
    };
    // Without mouth shapes the index is -1, which show ignores.
    int shown = count > 0 ? Draws().Range(0, count) : -1;
    show(shown);
    while (!token.IsCancellationRequested()) {
        auto hold = Engine::Delay(Draws().Range(0.10f, 0.13f), false, token).Quiet();
        if (co_await hold) break;
        // With fewer than two shapes there is nothing to switch to; the task only waits for its
        // cancel.
        if (count < 2) continue;
        // Any shape but the one shown: the mouth visibly moves on every change.
        int next = Draws().Range(0, count - 1);
        // The draw covers one value fewer than there are shapes, and values from the shown index
        // up move by one. With three shapes and 1 shown, a draw of 0 stays 0 and a draw of 1
        // becomes 2.
        if (next >= shown) ++next;
        shown = next;
        show(shown);
    }
    if (face.mouthImage) face.mouthImage->set_sprite(face.mouthDefaultSprite);
}

Engine::Task<void> BuddyEyeBlinkTask(Engine::Ref<OutGameHomeAdventureBuddyAIController> buddy, Engine::CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        auto open = Engine::Delay(Draws().Range(1.0f, 3.0f), false, token).Quiet();
        if (co_await open) break;
        if (token.IsCancellationRequested()) break;
        // The buddy itself ignores the blink while it winks; the loop simply draws the next pause.
        if (buddy) buddy->EyeBlink();
    }
}

// Gives true when the caller must stop because of a cancel. A missing animation counts as
// finished, so a frame without one moves straight on.
Engine::Task<bool> WaitAnimation(Engine::Ref<Engine::Animation> animation, Engine::CancellationToken token) {
    auto clip = Engine::WaitUntil([animation] { return !animation || !animation->isPlaying(); }, token).Quiet();
    const bool cancelled = co_await clip;
    // The token is read as well, since a cancel may come after the clip has ended but before this
    // resumes.
    co_return cancelled || token.IsCancellationRequested();
}

// A new instance of the template at the address and its component of type T; an instance
// without one is destroyed again. None when either is missing (the asset service logs why).
template <class T>
Engine::Task<T*> InstantiateWith(std::string address) {
    AssetManager* assets = AssetManager::Instance();
    if (!assets) co_return nullptr;
    // The callback and the coroutine share this holder, so the callback has a valid place to write
    // whichever of them ends first.
    auto made = std::make_shared<Engine::Ref<Engine::SceneObject>>();
    HandlePtr handle = assets->InstantiateAsync(address, [made](Engine::SceneObject* o, AssetSystem::Handle&) {
        *made = Engine::Ref<Engine::SceneObject>(o);
    });
    co_await handle;
    // Read through the reference after the wait, so a failed load and an object destroyed
    // meanwhile both give none.
    Engine::SceneObject* object = made->get();
    if (!object) co_return nullptr;
    T* component = object->GetComponent<T>();
    if (!component) Engine::Destroy(object);
    co_return component;
}

// The new source follows the given token but can also be cancelled alone, which ends one part of a
// scene while the rest plays on.
std::unique_ptr<Engine::CancellationTokenSource> Linked(const Engine::CancellationToken& token) {
    return Engine::CancellationTokenSource::CreateLinkedTokenSource({token});
}

}  // namespace

std::string OutGameHomeAdventureManager::SettingAddress(uint32_t id) {
    return Address("Settings/", "advs", Padded(id, 4), ".asset");
}
std::string OutGameHomeAdventureManager::FrameAddress(int32_t id) {
    return Address("Frames/", "advf", Signed(id), ".prefab");
}
std::string OutGameHomeAdventureManager::BalloonAddress(int32_t id) {
    return Address("Balloons/", "advb", Signed(id), ".prefab");
}
std::string OutGameHomeAdventureManager::BuddyAddress(uint32_t id) { return Address("BuddyAIs/", "cha", Padded(id, 7), ".prefab"); }

// Gives none without a world, a slot or a manager, so it can be asked before Init and after
// Destory.
OutGameHomeAdventureManager* OutGameHomeAdventureManager::Instance() {
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world) return nullptr;
    ManagerSlot* slot = world->FindOptional<ManagerSlot>();
    return slot ? slot->manager.get() : nullptr;
}

// A repeated call keeps the manager and its caches and replaces only the two roots.
void OutGameHomeAdventureManager::Init(Engine::SceneObject* showTransform, Engine::SceneObject* root3dTransform) {
    ManagerSlot& slot = Slot();
    if (!slot.manager) {
        slot.manager = std::make_unique<OutGameHomeAdventureManager>();
        slot.manager->InitInner();
    }
    slot.manager->showRootTransform_ = Engine::Ref<Engine::SceneObject>(showTransform);
    slot.manager->root3dTransform_ = Engine::Ref<Engine::SceneObject>(root3dTransform);
}

void OutGameHomeAdventureManager::Destory() {
    Engine::World* world = Engine::World::CurrentOrNull();
    ManagerSlot* slot = world ? world->FindOptional<ManagerSlot>() : nullptr;
    if (!slot || !slot->manager) return;
    // The manager leaves the slot and the generation moves on before the teardown, so a load
    // resumed during or after it finds itself outdated.
    std::unique_ptr<OutGameHomeAdventureManager> manager = std::move(slot->manager);
    ++slot->generation;
    manager->DestoryInner();
}

OutGameHomeAdventureManager::~OutGameHomeAdventureManager() {
    // Covers a manager that goes away without Destory, for instance along with its slot.
    if (cancellationTokenSource_) cancellationTokenSource_->Cancel();
}

void OutGameHomeAdventureManager::InitInner() {
    if (cacheRoot_) return;
    Engine::SceneObject* root = Engine::SceneObject::Create("OutGameHomeAdventureManagerCache");
    root->SetActive(false);
    // The cache root stays through scene changes, so loaded frames and balloons need not be loaded
    // again.
    Engine::DontDestroyOnLoad(root);
    cacheRoot_ = Engine::Ref<Engine::SceneObject>(root);
}

void OutGameHomeAdventureManager::DestoryInner() {
    // Cancelled before anything is released, so the scene's coroutines see the cancel before the
    // objects they use go away.
    if (cancellationTokenSource_) cancellationTokenSource_->Cancel();
    cancellationTokenSource_.reset();
    for (auto& [id, handle] : settings_)
        if (handle) handle->Dispose();
    settings_.clear();
    playable_.clear();
    for (auto& handle : balloonHandles_)
        if (handle) handle->Dispose();
    balloonHandles_.clear();
    if (cacheRoot_) {
        // Stop parks the frame and returns the balloons, so the cache objects and queues must
        // still exist here; they are torn down only afterwards.
        Stop();
        for (auto& [id, queue] : balloonCacheQueues_) queue->Dispose();
        balloonCacheQueues_.clear();
        Engine::Destroy(cacheRoot_.get());
        cacheRoot_.reset();
    }
}

Engine::Task<void> OutGameHomeAdventureManager::LoadResource(std::vector<uint32_t> ids) {
    // Taken before the first wait, to be compared after each one.
    const uint64_t generation = Slot().generation;
    auto alive = [generation, this] { return IsCurrent(this, generation); };
    if (!cacheRoot_) co_return;
    if (!frameChache_) frameChache_ = Engine::Ref<Engine::SceneObject>(HiddenChild(cacheRoot_.get(), "FrameChache"));
    if (!balloonChache_) balloonChache_ = Engine::Ref<Engine::SceneObject>(HiddenChild(cacheRoot_.get(), "BalloonCache"));

    std::vector<uint32_t> fresh;
    std::vector<Engine::Task<void>> loads;
    for (uint32_t id : ids) {
        // Skips ids loaded earlier and repeats within the list: for 3, 3, 5 with 5 already loaded,
        // only 3 is fetched.
        if (settings_.count(id) || std::find(fresh.begin(), fresh.end(), id) != fresh.end()) continue;
        fresh.push_back(id);
        loads.push_back(LoadAdventureSetting(id));
    }
    // The settings must be in before the next stage, because only they name the frames, buddies
    // and balloons to fetch.
    Engine::Task<void> settings = Engine::WhenAll(loads);
    co_await settings;
    // The manager may have been destroyed during the wait, so no member may be read before this
    // test.
    if (!alive()) co_return;

    loads.clear();
    // Goes over the earlier settings too; the asked lists keep their content from being fetched
    // twice.
    for (const auto& [id, handle] : settings_) {
        if (!handle || !handle->IsDone()) continue;
        std::shared_ptr<OutGameHomeAdventureSetting> setting =
            std::dynamic_pointer_cast<OutGameHomeAdventureSetting>(handle->GetResult<std::shared_ptr<Engine::DataAsset>>());
        // A failed load or an asset of another type ends here; the check below then logs the
        // setting as missing.
        if (!setting) continue;
        const int32_t frame = setting->FrameTemplateId();
        if (std::find(framesAsked_.begin(), framesAsked_.end(), frame) == framesAsked_.end()) {
            // Noted before the load starts, so two settings sharing a frame load it once. A failed
            // load is not tried again until UnLoadResource clears the list.
            framesAsked_.push_back(frame);
            loads.push_back(LoadAdventureFrame(frame));
        }
        const uint32_t buddy = setting->BuddyAIId();
        if (buddy != 0 && std::find(buddiesAsked_.begin(), buddiesAsked_.end(), buddy) == buddiesAsked_.end()) {
            buddiesAsked_.push_back(buddy);
            loads.push_back(LoadBuddyAI(buddy));
        }
        for (const auto& event : setting->Events()) {
            if (event.EventType() != Type::Balloon) continue;
            const int32_t balloon = event.BalloonId();
            if (std::find(balloonsAsked_.begin(), balloonsAsked_.end(), balloon) != balloonsAsked_.end()) continue;
            balloonsAsked_.push_back(balloon);
            loads.push_back(LoadBalloon(balloon));
        }
    }
    Engine::Task<void> uses = Engine::WhenAll(loads);
    co_await uses;
    if (!alive()) co_return;
    // Checked last, since the result depends on which frames, buddies and balloons have arrived.
    for (uint32_t id : fresh) CheckSetting(id);
}

Engine::Task<void> OutGameHomeAdventureManager::LoadAdventureSetting(uint32_t id) {
    AssetManager* assets = AssetManager::Instance();
    if (!assets) co_return;
    HandlePtr handle = assets->LoadAsync<std::shared_ptr<Engine::DataAsset>>(SettingAddress(id));
    // Stored before the wait, so the id already counts as requested and teardown can dispose the
    // handle while it is still loading.
    settings_[id] = handle;
    co_await handle;
}

Engine::Task<void> OutGameHomeAdventureManager::LoadAdventureFrame(int32_t id) {
    Engine::Task<OutGameHomeAdventureFrameView*> made = InstantiateWith<OutGameHomeAdventureFrameView>(FrameAddress(id));
    const uint64_t generation = Slot().generation;
    OutGameHomeAdventureFrameView* view = co_await made;
    if (!view) co_return;
    // An instance that arrives after the manager or its frame cache has gone has no owner, so it
    // is destroyed here.
    if (!IsCurrent(this, generation) || !frameChache_) {
        Engine::Destroy(view->sceneObject());
        co_return;
    }
    Park(view->sceneObject(), frameChache_.get());
    frameViewCache_[id] = Engine::Ref<OutGameHomeAdventureFrameView>(view);
}

Engine::Task<void> OutGameHomeAdventureManager::LoadBuddyAI(uint32_t id) {
    Engine::Task<OutGameHomeAdventureBuddyAIController*> made = InstantiateWith<OutGameHomeAdventureBuddyAIController>(BuddyAddress(id));
    const uint64_t generation = Slot().generation;
    OutGameHomeAdventureBuddyAIController* buddy = co_await made;
    if (!buddy) co_return;
    if (!IsCurrent(this, generation)) {
        Engine::Destroy(buddy->sceneObject());
        co_return;
    }
    // Turns the camera off and hides the parts, so a loaded buddy stays out of sight until a scene
    // shows it.
    buddy->Initialize();
    // The buddy lives in the out-game's 3D space; without it, under the cache (never drawn).
    Park(buddy->sceneObject(), root3dTransform_ ? root3dTransform_.get() : cacheRoot_.get());
    buddyCache_[id] = Engine::Ref<OutGameHomeAdventureBuddyAIController>(buddy);
}

Engine::Task<void> OutGameHomeAdventureManager::LoadBalloon(int32_t id) {
    if (!balloonChache_) co_return;
    auto& queue = balloonCacheQueues_[id];
    // The queue exists even if the load then fails; it stays empty, and the check drops events
    // naming a balloon without copies.
    queue = std::make_unique<ObjectCacheQueue<OutGameHomeAdventureBalloonView>>(BalloonCreateCount, balloonChache_->transform());
    AssetManager* assets = AssetManager::Instance();
    if (!assets) co_return;
    HandlePtr handle = assets->LoadAsync<std::shared_ptr<Engine::PrefabAsset>>(BalloonAddress(id));
    balloonHandles_.push_back(handle);
    const uint64_t generation = Slot().generation;
    co_await handle;
    if (!IsCurrent(this, generation)) co_return;
    auto prefab = handle->GetResult<std::shared_ptr<Engine::PrefabAsset>>();
    if (!prefab || !Engine::Templates::Current().Contains(prefab->templateAddress())) co_return;
    // Looked up again instead of using the reference from before the wait, because UnLoadResource
    // may have cleared the map meanwhile.
    auto it = balloonCacheQueues_.find(id);
    if (it == balloonCacheQueues_.end() || !balloonChache_) co_return;
    for (int i = 0; i < BalloonCreateCount; ++i) {
        Engine::SceneObject* copy = Engine::Instantiate(prefab->templateAddress(), balloonChache_.get());
        auto* view = copy ? copy->GetComponent<OutGameHomeAdventureBalloonView>() : nullptr;
        if (!view) {
            if (copy) Engine::Destroy(copy);
            // All copies come from the same template, so when one lacks the view the rest are not
            // tried.
            co_return;
        }
        view->Initialize();
        it->second->Enqueue(view);
    }
}

void OutGameHomeAdventureManager::CheckSetting(uint32_t id) {
    auto handle = settings_.find(id);
    std::shared_ptr<OutGameHomeAdventureSetting> setting;
    if (handle != settings_.end() && handle->second && handle->second->IsDone())
        setting = std::dynamic_pointer_cast<OutGameHomeAdventureSetting>(handle->second->GetResult<std::shared_ptr<Engine::DataAsset>>());
    HomeAdventureContent content;
    // The content holds plain pointers; the local shared pointer keeps the setting alive while the
    // check runs.
    content.setting = setting.get();
    if (setting) {
        auto frame = frameViewCache_.find(setting->FrameTemplateId());
        content.frame = frame == frameViewCache_.end() ? nullptr : frame->second.get();
        auto buddy = buddyCache_.find(setting->BuddyAIId());
        content.buddyLoaded = setting->BuddyAIId() != 0 && buddy != buddyCache_.end() && buddy->second;
        content.balloonLoaded = [this](int32_t balloon) {
            auto q = balloonCacheQueues_.find(balloon);
            // Loaded means that at least one copy is parked in the queue, not just that the asset
            // arrived.
            return q != balloonCacheQueues_.end() && q->second->Count() > 0;
        };
    }
    // A rejected scene gets no entry, which is how Play refuses it.
    if (auto checked = CheckHomeAdventureContent(id, content)) playable_[id] = std::move(checked);
}

// The manager owns the result, and unloading or destroying the manager ends its life.
const OutGameHomeAdventureSetting* OutGameHomeAdventureManager::PlayableSetting(uint32_t id) const {
    auto it = playable_.find(id);
    return it == playable_.end() ? nullptr : it->second.get();
}

int OutGameHomeAdventureManager::parkedBalloons(int32_t id) const {
    auto it = balloonCacheQueues_.find(id);
    return it == balloonCacheQueues_.end() ? 0 : it->second->Count();
}

bool OutGameHomeAdventureManager::Play(uint32_t id, bool isNight) {
    auto it = playable_.find(id);
    if (it == playable_.end()) {
        Engine::Debug::LogWarning("[HomeAdventure] talk scene " + std::to_string(id) + " is not loaded; nothing plays");
        return false;
    }
    // A shared copy, so the running scene keeps its setting even when the playable list is
    // cleared.
    std::shared_ptr<const OutGameHomeAdventureSetting> setting = it->second;
    // The old scene ends before the new source is made; called later, Stop would cancel the new
    // scene and clear its playing flag.
    Stop();
    isPlay_ = true;
    cancellationTokenSource_ = std::make_unique<Engine::CancellationTokenSource>();
    PlayAdventure(std::move(setting), isNight, cancellationTokenSource_->Token()).Forget("[HomeAdventure] scene: ");
    return true;
}

Engine::Task<void> OutGameHomeAdventureManager::PlayAdventure(std::shared_ptr<const OutGameHomeAdventureSetting> setting,
                                                              bool isNight, Engine::CancellationToken token) {
    // Every step after a wait first looks at the token: Stop and Destory cancel it before they
    // touch anything, so a cancelled scene never reaches the manager again.
    auto cached = frameViewCache_.find(setting->FrameTemplateId());
    Engine::Ref<OutGameHomeAdventureFrameView> frame;
    if (cached != frameViewCache_.end()) frame = cached->second;
    if (!frame) {
        // The frame may be gone although the check once found it; Stop then clears the playing
        // state that Play has set.
        Stop();
        co_return;
    }
    // Recorded before the frame leaves the cache, so a Stop at any later wait can park it again.
    currentFrame_ = frame;
    frame->Initialize(isNight);
    Park(frame->sceneObject(), showRootTransform_.get());

    Engine::Ref<OutGameHomeAdventureBuddyAIController> buddy;
    if (setting->BuddyAIId() != 0) {
        auto found = buddyCache_.find(setting->BuddyAIId());
        if (found != buddyCache_.end()) buddy = found->second;
        currentBuddy_ = buddy;
        if (buddy) {
            // The texture must exist before the picture takes it, and Show then turns on the
            // camera that fills it.
            buddy->CreateRenderTexture();
            if (Engine::RawImage* picture = frame->BuddyRawImage()) {
                picture->texture = buddy->RenderTexture();
                picture->set_enabled(true);
            }
            buddy->Show();
        }
    }

    if (Engine::Image* border = frame->FrameImage()) border->set_sprite(frame->FrameSetSprite());
    // The 2D faces stay hidden during the in and out clips, while the buddy picture is visible
    // from the start.
    if (Engine::CanvasGroup* faces = frame->FaceCanvasGroup()) faces->set_alpha(0.0f);
    if (Engine::CanvasGroup* picture = frame->BuddyCanvasGroup()) picture->set_alpha(1.0f);
    frame->sceneObject()->SetActive(true);
    Engine::Ref<Engine::Animation> root(frame->RootAnimation());
    if (root) root->Play(frame->InAnimationClipName());
    Engine::Task<bool> in = WaitAnimation(root, token);
    // True means cancelled: Stop has already put everything back, so nothing may follow.
    if (co_await in) co_return;

    if (Engine::Image* border = frame->FrameImage()) border->set_sprite(frame->FrameNormalSprite());
    if (Engine::CanvasGroup* faces = frame->FaceCanvasGroup()) faces->set_alpha(1.0f);
    // Starts the idle clips afresh once the entrance is over.
    if (buddy) buddy->Show();

    // Linked to the scene but ended separately, so blinking stops after the last event while the
    // out clip still runs under the scene's token.
    auto blink = Linked(token);
    for (const auto& face : frame->CharacterSettings()) EyeBlinkTask(face, blink->Token()).Forget("[HomeAdventure] blink: ");
    if (buddy) BuddyEyeBlinkTask(buddy, blink->Token()).Forget("[HomeAdventure] buddy blink: ");

    std::vector<Engine::Task<void>> events;
    // All events start together and each waits out its own delay. A balloon with delay 2 and
    // interval 3 therefore keeps the scene in this stage for about 5 s or longer.
    for (const auto& event : setting->Events()) events.push_back(PlayEvent(frame, event, token));
    Engine::Task<void> all = Engine::WhenAll(events);
    co_await all;
    blink->Cancel();
    if (token.IsCancellationRequested()) co_return;

    if (Engine::Image* border = frame->FrameImage()) border->set_sprite(frame->FrameSetSprite());
    if (Engine::CanvasGroup* faces = frame->FaceCanvasGroup()) faces->set_alpha(0.0f);
    if (root) root->Play(frame->OutAnimationClipName());
    Engine::Task<bool> out = WaitAnimation(root, token);
    if (co_await out) co_return;
    // A scene that ends by itself takes the same cleanup path as one that is stopped.
    Stop();
}

Engine::Task<void> OutGameHomeAdventureManager::PlayEvent(Engine::Ref<OutGameHomeAdventureFrameView> frameView,
                                                          OutGameHomeAdventureEventSetting eventSetting,
                                                          Engine::CancellationToken token) {
    const Type type = eventSetting.EventType();
    // Types outside 1 to 7 end before the delay, so they do not lengthen the scene.
    if (type == Type::None || static_cast<int32_t>(type) < 1 || static_cast<int32_t>(type) > 7) co_return;
    auto delay = Engine::Delay(eventSetting.Delay(), false, token).Quiet();
    if (co_await delay) co_return;
    if (token.IsCancellationRequested() || !frameView) co_return;
    // Read after the token check, because a cancelled scene must not touch the manager's members.
    Engine::Ref<OutGameHomeAdventureBuddyAIController> buddy = currentBuddy_;
    if (type == Type::Voice || type == Type::BuddyVoice) {
        Engine::Task<void> voice = PlayVoice(frameView, eventSetting, token);
        co_await voice;
    } else if (type == Type::Balloon) {
        Engine::Task<void> balloon = PlayBalloon(frameView, eventSetting, token);
        co_await balloon;
    } else if (buddy) {
        // The motions and the wink run on by themselves.
        if (type == Type::BuddyNod) buddy->Nod();
        if (type == Type::BuddyGuts) buddy->Guts();
        if (type == Type::BuddyThumbs) buddy->Thumbs();
        if (type == Type::BuddyWink) buddy->EyeWink();
    }
}

Engine::Task<void> OutGameHomeAdventureManager::PlayVoice(Engine::Ref<OutGameHomeAdventureFrameView> frameView,
                                                          OutGameHomeAdventureEventSetting eventSetting,
                                                          Engine::CancellationToken token) {
    const bool byBuddy = eventSetting.EventType() == Type::BuddyVoice;
    Engine::Ref<OutGameHomeAdventureBuddyAIController> buddy = currentBuddy_;
    AppSoundManager* sound = AppSoundManager::Instance();
    frameView->ShowText(eventSetting.SoundCharaName(), eventSetting.SoundText());
    // Plain statements, not a conditional: a temporary of a conditional in a coroutine is not
    // safe with this compiler.
    SoundObjectPtr so;
    if (sound) so = sound->PlayVoice(eventSetting.SoundFileName(), 1.0f);
    // Listed so that Stop can silence the voice while it is still playing.
    if (so) activeSoundObject_.push_back(so);
    // Ends the mouth movement with the voice, without cancelling the rest of the scene.
    std::unique_ptr<Engine::CancellationTokenSource> talk = Linked(token);
    if (!byBuddy) {
        const auto& faces = frameView->CharacterSettings();
        for (int32_t index : eventSetting.TalkCharacterIndices()) {
            // Skips the negative entries that the content check lets through, and guards the
            // access below.
            if (index < 0 || index >= static_cast<int32_t>(faces.size())) continue;
            TalkTask(faces[static_cast<size_t>(index)], talk->Token()).Forget("[HomeAdventure] talk: ");
        }
    } else if (buddy) {
        buddy->StartTalk();
    }
    // Without a sound object the condition holds at once, so the line is taken down again without
    // a voice to time it.
    auto spoken = Engine::WaitUntil([so] { return !so || so->IsRemoved(); }, token).Quiet();
    co_await spoken;
    // Runs on both outcomes, ahead of the token check, so the 2D mouths return to rest in either
    // case.
    talk->Cancel();
    if (byBuddy && buddy) buddy->EndTalk();
    // A stopped scene has already silenced the voice and hidden the text.
    if (token.IsCancellationRequested()) co_return;
    RemoveSound(so);
    if (frameView) frameView->HideText();
}

Engine::Task<void> OutGameHomeAdventureManager::PlayBalloon(Engine::Ref<OutGameHomeAdventureFrameView> frameView,
                                                            OutGameHomeAdventureEventSetting eventSetting,
                                                            Engine::CancellationToken token) {
    const int32_t id = eventSetting.BalloonId();
    auto queue = balloonCacheQueues_.find(id);
    Engine::Ref<OutGameHomeAdventureBalloonView> view(queue == balloonCacheQueues_.end() ? nullptr : queue->second->Dequeue());
    // No queue or no free copy: the event ends without showing anything.
    if (!view) co_return;
    // Listed before the wait, so Stop can bring the copy back if the scene ends early.
    activeBalloons_.push_back({view, id});
    const auto& locators = frameView->BalloonLocators();
    const int32_t at = eventSetting.BalloonLocatorIndex();
    if (at >= 0 && at < static_cast<int32_t>(locators.size())) Park(view->sceneObject(), locators[static_cast<size_t>(at)].get());
    std::unique_ptr<Engine::CancellationTokenSource> shown = Linked(token);
    // A reused copy is made transparent and its old clip stopped before the in clip begins.
    view->Hide();
    view->PlayAnimation(shown->Token()).Forget("[HomeAdventure] balloon: ");
    if (AppSoundManager* sound = AppSoundManager::Instance()) sound->PlaySEOneShot(view->BalloonSoundName(), 1.0f);
    // The interval runs from the start of the in clip, so the clip's length is part of it.
    auto shownFor = Engine::Delay(eventSetting.BalloonInterval(), false, token).Quiet();
    co_await shownFor;
    // If the in clip is still playing, this keeps the loop clip from starting on a copy already
    // back in the queue.
    shown->Cancel();
    // On a cancel Stop returns the listed balloons itself; returning this one again would queue
    // the same copy twice.
    if (token.IsCancellationRequested() || !view) co_return;
    OutGameHomeAdventureBalloonView* returned = view.get();
    // Taken off the list before it is returned, so a later Stop does not return it again.
    std::erase_if(activeBalloons_, [returned](const ActiveBalloon& b) { return b.View.get() == returned; });
    ReturnBalloon(returned, id);
}

void OutGameHomeAdventureManager::RemoveSound(const SoundObjectPtr& so) {
    if (!so) return;
    // Only drops the entry: the voice has ended by itself when this is called.
    std::erase(activeSoundObject_, so);
}

void OutGameHomeAdventureManager::ReturnBalloon(OutGameHomeAdventureBalloonView* view, int32_t id) {
    if (!view) return;
    view->Hide();
    auto queue = balloonCacheQueues_.find(id);
    if (queue != balloonCacheQueues_.end()) {
        queue->second->Enqueue(view);
    } else {
        // Without a queue the copy has nowhere to wait for reuse.
        Engine::Destroy(view->sceneObject());
    }
}

// May be called when nothing plays: each part is skipped when it is empty. The token is cancelled
// first, so coroutines that resume later leave the objects returned below alone.
void OutGameHomeAdventureManager::Stop() {
    if (cancellationTokenSource_) {
        cancellationTokenSource_->Cancel();
        cancellationTokenSource_->Dispose();
        cancellationTokenSource_.reset();
    }
    if (currentFrame_) {
        // The picture lets go of the texture before the buddy releases it further down.
        if (Engine::RawImage* picture = currentFrame_->BuddyRawImage()) picture->texture.reset();
        Park(currentFrame_->sceneObject(), frameChache_.get());
        currentFrame_.reset();
    }
    if (currentBuddy_) {
        currentBuddy_->ReleaseRenderTexture();
        // Puts the buddy back in its loaded state, ready for the next scene.
        currentBuddy_->Initialize();
        currentBuddy_.reset();
    }
    for (const SoundObjectPtr& so : activeSoundObject_)
        if (so) so->Stop(true);
    activeSoundObject_.clear();
    for (const ActiveBalloon& balloon : activeBalloons_)
        if (balloon.View) ReturnBalloon(balloon.View.get(), balloon.Id);
    activeBalloons_.clear();
    isPlay_ = false;
}

void OutGameHomeAdventureManager::UnLoadResource() {
    // Must come first, because it hands the frame and balloons back to the caches destroyed below.
    Stop();
    settings_.clear();
    playable_.clear();
    frameViewCache_.clear();
    // With the asked lists emptied, the next LoadResource fetches everything anew.
    framesAsked_.clear();
    if (frameChache_) Engine::Destroy(frameChache_.get());
    frameChache_.reset();
    for (auto& [id, queue] : balloonCacheQueues_) queue->Dispose();
    balloonCacheQueues_.clear();
    balloonHandles_.clear();
    balloonsAsked_.clear();
    if (balloonChache_) Engine::Destroy(balloonChache_.get());
    balloonChache_.reset();
    // Buddies normally live under the 3D root and not in a cache object, so each is destroyed by
    // itself.
    for (auto& [id, buddy] : buddyCache_)
        if (buddy) Engine::Destroy(buddy->sceneObject());
    buddyCache_.clear();
    buddiesAsked_.clear();
}

}  // namespace Ovani::OutGame
