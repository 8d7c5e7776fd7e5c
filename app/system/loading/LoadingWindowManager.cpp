/*
 * Drives the loading overlays: a counted spinner, the battle loading screen with its progress bar,
 * the out-game cover and the tips screen. CheckReload finds the instantiated root and stores it in
 * loadingRoot_; InitCanvas waits for that, hides the layers and marks the manager ready. The show
 * and hide methods do nothing while there is no root. LoadTipsImages chooses tips and loads their
 * pictures ahead of time, and SetupTips draws one each time the tips screen goes up.
 */
#include "app/system/loading/LoadingWindowManager.h"

#include <cstdio>
#include <unordered_set>

#include "app/common/CommonObject.h"
#include "app/system/InstanceWait.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/loading/SpriteAsset.h"
#include "assets/assetsystem/AssetManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

namespace {

// A missing player counts as silent, so a view without a fade player does not hold up its caller.
bool IsPlaying(const Engine::Ref<Engine::Animation>& animation) {
    Engine::Animation* a = animation.get();
    return a && a->isPlaying();
}

// Every co_await below takes a named value: GCC 12 destroys some temporaries of a full-expression
// holding co_await twice, which released captured references twice.

// Waits, once per frame, until the clip player is silent; a player destroyed meanwhile ends the
// wait (the token's owner going ends it as cancelled).
Engine::Task<void> WaitWhilePlaying(Engine::Ref<Engine::Animation> animation, Engine::CancellationToken token) {
    // Holds the Ref, not a raw pointer, because the player can be destroyed between two checks.
    std::function<bool()> silent = [animation] { return !IsPlaying(animation); };
    auto wait = Engine::WaitUntil(std::move(silent), std::move(token));
    co_await wait;
}

// Alpha and raycast blocking change together here and in HideLayer; IsUp relies on that.
void ShowLayer(Engine::CanvasGroup* group) {
    if (!group) return;
    group->set_alpha(1.0f);
    group->set_blocksRaycasts(true);
}

void HideLayer(Engine::CanvasGroup* group) {
    if (!group) return;
    group->set_alpha(0.0f);
    group->set_blocksRaycasts(false);
}

// Raycast blocking doubles as the up or down state of the cover and the tips screen, so no
// separate flag has to be kept in step. A missing group counts as down.
bool IsUp(Engine::CanvasGroup* group) { return group && group->blocksRaycasts(); }

}  // namespace

// ---- TipsTransitionView ----

void TipsTransitionView::SetSprite(std::shared_ptr<Engine::Sprite> sprite, const std::string& titleString) {
    if (Engine::Image* i = image.get()) i->set_sprite(std::move(sprite));
    if (Engine::Text* t = titleText.get()) t->set_text(titleString);
}

void TipsTransitionView::SetDefault() { SetSprite(defaultTipsSprite, defaultTipsTitle); }

// Covers the scene: it is the scene that fades out. The icon starts before the fade, so it already
// moves while the screen appears.
Engine::Task<void> TipsTransitionView::FadeOut() {
    if (Engine::Animation* icon = iconAnimation.get()) icon->Play();
    if (Engine::Animation* fade = fadeAnimation.get()) fade->Play(fadeOutAnimationName);
    Engine::Task<void> fading = WaitWhilePlaying(fadeAnimation, destroyToken());
    co_await fading;
}

Engine::Task<void> TipsTransitionView::FadeIn() {
    if (Engine::Animation* fade = fadeAnimation.get()) fade->Play(fadeInAnimationName);
    Engine::Task<void> fading = WaitWhilePlaying(fadeAnimation, destroyToken());
    co_await fading;
    // Stopped only after the fade, so the icon does not freeze while the screen is still visible.
    if (Engine::Animation* icon = iconAnimation.get()) icon->Stop();
}

// ---- OutGameTransitionView ----

void OutGameTransitionView::Start() {
    // Read once: a material given to the image after Start is not driven by the fades.
    if (Engine::Image* i = image.get()) material_ = i->material;
}

void OutGameTransitionView::LateUpdate() {
    // The clip only moves animationTime; this passes it on to the shader, and only while PlayFade
    // is waiting for a clip.
    if (isAnimation_ && material_) material_->SetFloat("Time", animationTime);
}

Engine::Task<void> OutGameTransitionView::PlayFade(std::string clipName) {
    if (Engine::Animation* fade = fadeAnimation.get()) fade->Play(clipName);
    // Opens the gate in LateUpdate for as long as the clip plays.
    isAnimation_ = true;
    Engine::Task<void> fading = WaitWhilePlaying(fadeAnimation, destroyToken());
    co_await fading;
    isAnimation_ = false;
}

Engine::Task<void> OutGameTransitionView::FadeOut() { return PlayFade(fadeOutAnimationName); }
Engine::Task<void> OutGameTransitionView::FadeIn() { return PlayFade(fadeInAnimationName); }

// ---- LoadingWindowManager: set-up ----

LoadingWindowManager* LoadingWindowManager::Create(Engine::SceneObject* host, Engine::AssetReference rootAsset) {
    // The instance list is added with the host as parent and RootTag as tag, the same tag
    // CheckReload searches for.
    auto* list = host->AddComponent<AssetSystem::AssetInstanceController>(std::vector<AssetSystem::InstanceParameter>{
        {std::string(RootTag), host, std::move(rootAsset)}});
    auto* manager = host->AddComponent<LoadingWindowManager>();
    // Has to be set before Start runs, because CheckReload reads it there.
    manager->assetInstanceCtrl = list;
    return manager;
}

void LoadingWindowManager::Awake() {
    SingletonComponent::Awake();
    if (sceneObject()) Engine::DontDestroyOnLoad(sceneObject());
}

// The two tasks run side by side: InitCanvas waits for the loadingRoot_ that CheckReload fills in.
void LoadingWindowManager::Start() {
    CheckReload().Forget("LoadingWindowManager.CheckReload");
    InitCanvas().Forget("LoadingWindowManager.InitCanvas");
}

void LoadingWindowManager::OnDestroy() {
    SingletonComponent::OnDestroy();
    // Also raises the tips generation through ReleaseTipsImages below, so picture loads still
    // running dispose of their own handles.
    StopProgressUpdate();
    ReleaseTipsImages();
}

Engine::Task<void> LoadingWindowManager::CheckReload() {
    Engine::Ref<LoadingWindowManager> self(this);
    Engine::Task<Engine::SceneObject*> search =
        WaitForTaggedInstance(assetInstanceCtrl, std::string(RootTag), destroyToken());
    Engine::SceneObject* root = co_await search;
    // The manager may have been destroyed during the wait, so no member is touched before this
    // check.
    if (!self) co_return;
    // loadingRoot_ then stays empty, InitCanvas goes on waiting and isInitialized_ stays false.
    if (!root) {
        Engine::Debug::LogError("LoadingWindowManager: no instance tagged loading_root");
        co_return;
    }
    loadingRoot_ = Engine::Ref<LoadingRoot>(root->GetComponent<LoadingRoot>());
    Engine::Debug::Log("LoadingWindowManager: " + root->name());
}

Engine::Task<void> LoadingWindowManager::InitCanvas() {
    Engine::Ref<LoadingWindowManager> self(this);
    // Tests self first, as the condition can be asked again after the manager has gone.
    std::function<bool()> found = [self] { return self && self->loadingRoot_.get() != nullptr; };
    auto wait = Engine::WaitUntil(std::move(found), destroyToken());
    co_await wait;
    LoadingRoot* root = loadingRoot_.get();
    SetCanvasScale();
    HideLayer(root->LoadingCanvasGroup());
    if (Engine::Animation* a = root->LoadingAnimation()) a->Stop();
    HideLayer(root->OutGameTransitionCanvasGroup());
    HideLayer(root->OutToInCanvasGroup());
    // Only the alpha is set: the bar lies inside the battle screen's group, which has just stopped
    // blocking touches.
    if (Engine::CanvasGroup* bar = root->OutToInProgressCanvasGroup()) bar->set_alpha(0.0f);
    if (Engine::Animation* a = root->OutToInAnimation()) a->Stop();
    HideLayer(root->TipsCanvasGroup());
    // Set last, so that whoever sees the flag finds the layers already hidden.
    isInitialized_ = true;
}

void LoadingWindowManager::SetCanvasScale() {
    if (LoadingRoot* root = loadingRoot_.get()) CanvasScale::Apply(root->CanvasScaler());
}

void LoadingWindowManager::Reload() { ReloadAsync().Forget("LoadingWindowManager.Reload"); }

Engine::Task<void> LoadingWindowManager::ReloadAsync() {
    Engine::Ref<LoadingWindowManager> self(this);
    StopProgressUpdate();
    ReleaseTipsImages();
    isInitialized_ = false;
    // Emptied before the new search; otherwise InitCanvas would find the old root at once and
    // reset that one. Until the new root arrives the show and hide methods do nothing.
    loadingRoot_.reset();
    if (AssetSystem::AssetInstanceController* ctrl = assetInstanceCtrl.get()) ctrl->InstantiateAll();
    Engine::Task<void> search = CheckReload();
    co_await search;
    if (!self) co_return;
    // Started only after the search has ended, unlike in Start, where both run together.
    Engine::Task<void> reset = InitCanvas();
    co_await reset;
}

// ---- spinner ----

void LoadingWindowManager::ShowLoading() {
    LoadingRoot* root = loadingRoot_.get();
    if (!root) return;
    // Calls nest: only the first one shows the spinner and blocks the back key. Show, Show, Hide
    // leaves the count at 1 and the spinner up; the second Hide takes it down.
    if (loadingCount_ == 0) {
        if (Engine::CanvasGroup* g = root->LoadingCanvasGroup()) {
            g->set_alpha(1.0f);
            g->set_blocksRaycasts(true);
        }
        if (Engine::Animation* a = root->LoadingAnimation()) a->Play();
        AddBackKeyInvalid();
    }
    ++loadingCount_;
}

void LoadingWindowManager::HideLoading() {
    LoadingRoot* root = loadingRoot_.get();
    // A surplus Hide is ignored, so the count cannot fall below zero.
    if (!root || loadingCount_ == 0) return;
    if (--loadingCount_ > 0) return;
    HideLayer(root->LoadingCanvasGroup());
    if (Engine::Animation* a = root->LoadingAnimation()) a->Stop();
    RemoveBackKeyInvalid();
}

void LoadingWindowManager::AddBackKeyInvalid() {
    // A hook, when set, replaces the back key manager. Set both hooks or neither, so that each
    // block is lifted where it was placed.
    if (backKey.addInvalid) {
        backKey.addInvalid();
    } else if (BackKeyActionManager* keys = BackKeyActionManager::Instance()) {
        keys->AddInvalid();
    }
}

void LoadingWindowManager::RemoveBackKeyInvalid() {
    if (backKey.removeInvalid) {
        backKey.removeInvalid();
    } else if (BackKeyActionManager* keys = BackKeyActionManager::Instance()) {
        keys->RemoveInvalid();
    }
}

// ---- battle loading screen ----

Engine::Task<void> LoadingWindowManager::ShowOutToIn() {
    LoadingRoot* root = loadingRoot_.get();
    if (!root) co_return;
    ShowLayer(root->OutToInCanvasGroup());
    // The bar stays invisible until ShowOutToInProgress is called.
    if (Engine::CanvasGroup* bar = root->OutToInProgressCanvasGroup()) bar->set_alpha(0.0f);
    // Kept as a Ref because it is used again after the wait, when the root may have been replaced.
    Engine::Ref<Engine::Animation> animation(root->OutToInAnimation());
    if (Engine::Animation* a = animation.get()) a->Play("In");
    Engine::Task<void> intro = WaitWhilePlaying(animation, destroyToken());
    co_await intro;
    if (Engine::Animation* a = animation.get()) a->Play("Loop");
}

void LoadingWindowManager::ShowOutToInProgress() {
    LoadingRoot* root = loadingRoot_.get();
    if (!root) return;
    if (Engine::CanvasGroup* bar = root->OutToInProgressCanvasGroup()) bar->set_alpha(1.0f);
    // Ends an earlier refresh, so that calling this twice does not leave two of them running.
    StopProgressUpdate();
    // Filled at once; otherwise the bar would show its previous fill until the first tick.
    UpdateProgressFill();
    // Real time: the battle may slow its clock while it loads, the bar should not.
    Engine::Ref<LoadingWindowManager> self(this);
    progressUpdateTask_ = Engine::AddTo(Engine::Observables::Interval(UpdatInterval, true).Subscribe([self](const int64_t&) {
                                            if (LoadingWindowManager* m = self.get()) m->UpdateProgress();
                                        }),
                                        this);
}

float LoadingWindowManager::CombinedProgress() {
    CommonObject* common = CommonObject::Instance();
    // Without a CommonObject the progress reads 0, so the refresh keeps running instead of ending
    // early.
    return common ? common->GetLoadProgressOfGameSceneRoot() : 0.0f;
}

float LoadingWindowManager::UpdateProgressFill() {
    const float p = CombinedProgress();
    if (LoadingRoot* root = loadingRoot_.get()) {
        if (Engine::Image* fill = root->OutToInProgressImage()) fill->set_fillAmount(p);
    }
    return p;
}

void LoadingWindowManager::UpdateProgress() {
    // Called from the refresh itself, which thus ends itself on the first tick that reads 1 or
    // more, after the full bar has been set.
    if (UpdateProgressFill() >= 1.0f) StopProgressUpdate();
}

void LoadingWindowManager::StopProgressUpdate() {
    if (!progressUpdateTask_) return;
    // Cleared first: disposing may run code that asks whether a refresh runs.
    Engine::Disposable task = std::move(progressUpdateTask_);
    progressUpdateTask_.reset();
    task->Dispose();
}

void LoadingWindowManager::HideOutToIn() {
    LoadingRoot* root = loadingRoot_.get();
    if (!root) return;
    if (Engine::Animation* a = root->OutToInAnimation()) a->Stop();
    HideLayer(root->OutToInCanvasGroup());
    StopProgressUpdate();
}

// ---- out-game cover and tips screen ----

namespace {

// Marked up before its fade, so that a second put-up meanwhile does nothing.
template <class View>
Engine::Task<void> LayerUp(Engine::CanvasGroup* group, Engine::Ref<View> view) {
    // The group is used only before the wait, so a raw pointer will do; LayerDown uses it
    // afterwards and takes a Ref.
    ShowLayer(group);
    if (View* v = view.get()) {
        Engine::Task<void> fade = v->FadeOut();
        co_await fade;
    }
}

// Taken down once its fade has played; false when the overlay went meanwhile.
template <class View>
Engine::Task<bool> LayerDown(Engine::Ref<Engine::CanvasGroup> group, Engine::Ref<View> view) {
    if (View* v = view.get()) {
        Engine::Task<void> fade = v->FadeIn();
        co_await fade;
    }
    Engine::CanvasGroup* g = group.get();
    if (!g) co_return false;
    // Touches stay blocked until the fade has ended, so nothing beneath can be pressed through a
    // half-faded layer.
    HideLayer(g);
    co_return true;
}

}  // namespace

Engine::Task<void> LoadingWindowManager::OutGameTransitionFadeOut() {
    LoadingRoot* root = loadingRoot_.get();
    // A cover already up gives a finished task: a second caller does not wait for a fade that is
    // still running.
    if (!root || IsUp(root->OutGameTransitionCanvasGroup())) return Engine::CompletedTask();
    return LayerUp(root->OutGameTransitionCanvasGroup(), root->outGameTransitionView);
}

Engine::Task<void> LoadingWindowManager::OutGameTransitionFadeIn() {
    LoadingRoot* root = loadingRoot_.get();
    if (!root || !IsUp(root->OutGameTransitionCanvasGroup())) co_return;
    Engine::Task<bool> down = LayerDown(root->outGameTransitionCanvasGroup, root->outGameTransitionView);
    co_await down;
}

Engine::Task<void> LoadingWindowManager::TipsTransitionFadeOut() {
    LoadingRoot* root = loadingRoot_.get();
    if (!root || IsUp(root->TipsCanvasGroup())) return Engine::CompletedTask();
    // Before LayerUp, so that the picture and title are in place when the layer becomes visible.
    SetupTips();
    return LayerUp(root->TipsCanvasGroup(), root->tipsTransitionView);
}

Engine::Task<void> LoadingWindowManager::TipsTransitionFadeIn() {
    LoadingRoot* root = loadingRoot_.get();
    if (!root || !IsUp(root->TipsCanvasGroup())) co_return;
    Engine::Ref<TipsTransitionView> view = root->tipsTransitionView;
    Engine::Task<bool> down = LayerDown(root->tipsCanvasGroup, view);
    const bool wentDown = co_await down;
    // Cleared only once the layer is hidden, so the picture does not vanish in view. The view then
    // no longer holds the sprite.
    if (wentDown && view) view->SetSprite(nullptr, std::string());
}

std::string LoadingWindowManager::TipsSpriteAddress(uint32_t tipsId) {
    char digits[16];
    // Six digits at least, padded with zeros: 42 gives "Tips/tips000042/tips000042.png". Longer
    // ids are not cut, and the ten digits of the largest id fit the buffer.
    std::snprintf(digits, sizeof digits, "%06u", static_cast<unsigned>(tipsId));
    return std::string("Tips/tips") + digits + "/tips" + digits + ".png";
}

// Forgets the chosen tips along with their pictures. Raising the generation makes loads still
// under way discard their results instead of filling the emptied map.
void LoadingWindowManager::ReleaseTipsImages() {
    ++tipsGeneration_;
    for (auto& [id, handle] : tipsSpriteHandles_) {
        if (handle) handle->Dispose();
    }
    tipsSpriteHandles_.clear();
    tipsGroups_.clear();
    tipsGroupPlayList_.clear();
    currentTipsGroupId_ = 0;
}

Engine::Task<void> LoadingWindowManager::LoadTipsImages() {
    Engine::Ref<LoadingWindowManager> self(this);
    ReleaseTipsImages();
    const Utility::UserDataManager& user = Utility::UserDataManager::Instance();
    const std::vector<Master::HomeUiSetting>* settings = user.GetHomeUISettings();
    if (!settings) co_return;

    std::vector<uint32_t> tipsIds;
    std::unordered_set<uint32_t> seen;
    std::vector<Master::LoadingTipsGroup> rows;
    for (const Master::HomeUiSetting& setting : *settings) {
        const uint32_t groupId = setting.LoadingTipsGroupId;
        // Several settings may name the same group; its tips are chosen once.
        if (tipsGroups_.contains(groupId)) continue;
        user.GetLoadingTipsGroups(groupId, rows);
        std::vector<Master::LoadingTipsGroup> chosen;
        // Up to five rows are all taken. From six on, five are drawn at random, and erasing each
        // drawn row prevents repeats: with 6 rows the draws see 6, 5, 4, 3 and 2 rows, so none is
        // made from an empty list.
        if (rows.size() < 6) {
            chosen = rows;
        } else {
            for (int i = 0; i < 5; ++i) {
                const int index = Engine::PresentationRandom::Current().Range(0, static_cast<int>(rows.size()));
                chosen.push_back(rows[index]);
                rows.erase(rows.begin() + index);
            }
        }
        for (const auto& row : chosen) {
            // Two groups may share a tip; its picture is loaded once, as the handles are kept by
            // tip id.
            if (seen.insert(row.TipsId).second) tipsIds.push_back(row.TipsId);
        }
        tipsGroups_[groupId] = std::move(chosen);
    }

    // Read after the release above, which raised it, so these loads carry the current number.
    const uint64_t generation = tipsGeneration_;
    std::vector<Engine::Task<void>> loads;
    loads.reserve(tipsIds.size());
    // All loads are started before the wait, so they overlap rather than follow one another.
    for (uint32_t id : tipsIds) loads.push_back(LoadTipsSprite(id, generation));
    Engine::Task<void> all = Engine::WhenAll(loads);
    co_await all;
    (void)self;
}

Engine::Task<void> LoadingWindowManager::LoadTipsSprite(uint32_t tipsId, uint64_t generation) {
    Engine::Ref<LoadingWindowManager> self(this);
    AssetSystem::AssetManager* assets = AssetSystem::AssetManager::Instance();
    if (!assets) co_return;
    AssetSystem::HandlePtr handle = assets->LoadAsync<std::shared_ptr<Engine::Object>>(TipsSpriteAddress(tipsId));
    co_await handle;
    LoadingWindowManager* m = self.get();
    // A release came meanwhile (a newer choice, a reload, the manager's end): this picture is
    // no longer wanted.
    if (!m || m->tipsGeneration_ != generation) {
        handle->Dispose();
        co_return;
    }
    // A new id gets an empty slot and nothing is disposed; an older handle for the same id is
    // released before it is replaced.
    if (auto& slot = m->tipsSpriteHandles_[tipsId]) slot->Dispose();
    m->tipsSpriteHandles_[tipsId] = std::move(handle);
}

void LoadingWindowManager::SetupTips() {
    LoadingRoot* root = loadingRoot_.get();
    TipsTransitionView* view = root ? root->TipsTransitionViewOf() : nullptr;
    if (!view) return;
    const Utility::UserDataManager& user = Utility::UserDataManager::Instance();
    const Master::HomeUiSetting* setting = user.GetCurrentHomeUISetting();
    if (!setting) {
        view->SetDefault();
        return;
    }
    // Copies the group's chosen tips, so that drawing from the play list leaves the choice intact
    // for the next round. An unknown group gives an empty list.
    auto refill = [this](uint32_t groupId) {
        auto it = tipsGroups_.find(groupId);
        tipsGroupPlayList_ = it == tipsGroups_.end() ? std::vector<Master::LoadingTipsGroup>{} : it->second;
    };
    // A changed group drops what was left of the old group's list.
    if (setting->LoadingTipsGroupId != currentTipsGroupId_) {
        currentTipsGroupId_ = setting->LoadingTipsGroupId;
        refill(currentTipsGroupId_);
    }
    // Refills a used-up list. It also covers group id 0, which equals the value left by a release
    // and so does not count as a change above.
    if (tipsGroupPlayList_.empty()) refill(currentTipsGroupId_);
    if (tipsGroupPlayList_.empty()) {
        view->SetDefault();
        return;
    }
    const int index = Engine::PresentationRandom::Current().Range(0, static_cast<int>(tipsGroupPlayList_.size()));
    const Master::LoadingTipsGroup row = tipsGroupPlayList_[index];
    // Drawn without putting back: with five tips each is shown once in five showings before any
    // comes again.
    tipsGroupPlayList_.erase(tipsGroupPlayList_.begin() + index);

    std::shared_ptr<Engine::Sprite> sprite;
    // A picture not loaded yet leaves the sprite null; the tip's title is still shown.
    if (auto it = tipsSpriteHandles_.find(row.TipsId); it != tipsSpriteHandles_.end() && it->second) {
        if (auto asset = it->second->GetResult<std::shared_ptr<SpriteAsset>>()) sprite = asset->sprite();
    }
    const Master::LoadingTip* tip = user.GetLoadingTip(row.TipsId);
    view->SetSprite(std::move(sprite), tip ? tip->Title : std::string());
}

}  // namespace Ovani
