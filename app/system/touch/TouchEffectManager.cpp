/*
 * Polls touch or mouse input each frame and replays one shared ripple object at the newest press.
 * Start looks the ripple up by its tag and caches its view; while there is no view, presses do
 * nothing. Each press cancels the previous press's token before making its own, so an older
 * PlayAnimation cannot hide the ripple that a newer one is showing. Reload drops the view, has the
 * instance list build its objects again and repeats the lookup.
 */
#include "app/system/touch/TouchEffectManager.h"

#include <string>

#include "app/system/InstanceWait.h"
#include "engine/device/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"

namespace Ovani {

TouchEffectManager* TouchEffectManager::Create(Engine::SceneObject* host, Engine::AssetReference effectAsset) {
    // The tag given here must be the one CheckLoad waits for, or the ripple is not found.
    auto* list = host->AddComponent<AssetSystem::AssetInstanceController>(std::vector<AssetSystem::InstanceParameter>{
        {std::string(EffectTag), host, std::move(effectAsset)}});
    auto* scaler = host->AddComponent<Engine::CanvasScaler>();
    auto* manager = host->AddComponent<TouchEffectManager>();
    manager->assetInstanceCtrl = list;
    manager->canvasScaler = scaler;
    return manager;
}

void TouchEffectManager::Awake() {
    SingletonComponent::Awake();
    if (sceneObject()) Engine::DontDestroyOnLoad(sceneObject());
    CanvasScale::Apply(canvasScaler.get());
    isTouchSupported_ = Engine::Input::touchSupported();
}

void TouchEffectManager::Start() {
    // The scaler may have been attached after the object woke.
    CanvasScale::Apply(canvasScaler.get());
    CheckLoad().Forget("TouchEffectManager.CheckLoad");
}

void TouchEffectManager::OnDestroy() {
    SingletonComponent::OnDestroy();
    CancelAnimation();
}

Engine::Task<void> TouchEffectManager::CheckLoad() {
    // The manager can be destroyed during the wait, so self is tested before any member is touched
    // again.
    Engine::Ref<TouchEffectManager> self(this);
    Engine::Task<Engine::SceneObject*> search =
        WaitForTaggedInstance(assetInstanceCtrl, std::string(EffectTag), destroyToken());
    Engine::SceneObject* effect = co_await search;
    if (!self) co_return;
    // A null instance, or one without a TouchEffectView, leaves the reference empty, and
    // PlayEffect then ignores presses.
    touchEffectView_ = Engine::Ref<TouchEffectView>(effect ? effect->GetComponent<TouchEffectView>() : nullptr);
    if (TouchEffectView* view = touchEffectView_.get()) {
        if (Engine::CanvasGroup* group = view->CanvasGroup()) group->set_alpha(0.0f);
    }
}

void TouchEffectManager::Reload() { ReloadAsync().Forget("TouchEffectManager.Reload"); }

Engine::Task<void> TouchEffectManager::ReloadAsync() {
    // Dropping the view first keeps presses from reaching the old ripple while the new one is
    // awaited.
    touchEffectView_.reset();
    CancelAnimation();
    if (AssetSystem::AssetInstanceController* ctrl = assetInstanceCtrl.get()) ctrl->InstantiateAll();
    Engine::Task<void> search = CheckLoad();
    co_await search;
}

// Only the alpha changes: a wait in PlayAnimation runs on and sets the same zero at its end, and
// the next press shows the ripple again.
void TouchEffectManager::Clear() {
    if (TouchEffectView* view = touchEffectView_.get()) {
        if (Engine::CanvasGroup* group = view->CanvasGroup()) group->set_alpha(0.0f);
    }
}

void TouchEffectManager::Update() {
    if (!enable_) return;
    if (isTouchSupported_) {
        // When several touches begin in one frame, each PlayEffect replaces the one before, so the
        // last in the list gets the ripple.
        for (const Engine::Touch& touch : Engine::Input::touches()) {
            if (touch.phase == Engine::TouchPhase::Began) PlayEffect(touch.position);
        }
    } else if (Engine::Input::GetMouseButtonDown(0)) {
        const Engine::Vector3 mouse = Engine::Input::mousePosition();
        PlayEffect(Engine::Vector2(mouse.x, mouse.y));
    }
}

void TouchEffectManager::CancelAnimation() {
    if (cancellationTokenSource_) {
        cancellationTokenSource_->Cancel();
        cancellationTokenSource_.reset();
    }
}

void TouchEffectManager::PlayEffect(Engine::Vector2 position) {
    TouchEffectView* view = touchEffectView_.get();
    if (!view) return;
    CancelAnimation();
    cancellationTokenSource_ = std::make_unique<Engine::CancellationTokenSource>();
    // The input position is used unconverted as the object's position, with z at 0.
    view->transform()->set_position(Engine::Vector3(position.x, position.y, 0.0f));
    PlayAnimation(cancellationTokenSource_->Token()).Forget("TouchEffectManager.PlayAnimation");
}

Engine::Task<void> TouchEffectManager::PlayAnimation(Engine::CancellationToken token) {
    Engine::Ref<TouchEffectView> view = touchEffectView_;
    if (!view) co_return;
    Engine::Ref<Engine::Animation> animation(view->RootAnimation());
    // Stopping first lets a ripple that is still playing start over instead of running on.
    if (Engine::Animation* a = animation.get()) a->Stop();
    if (Engine::CanvasGroup* group = view->CanvasGroup()) group->set_alpha(1.0f);
    if (Engine::Animation* a = animation.get()) a->Play();
    // A newer touch cancels this wait; the ripple then belongs to that touch.
    std::function<bool()> ended = [animation] { return !animation || !animation->isPlaying(); };
    // A destroyed animation also counts as ended, so the wait cannot hang on it.
    auto wait = Engine::WaitUntil(std::move(ended), token);
    co_await wait;
    // A cancelled run must leave the alpha alone. With the 0.4 second clip, a second press at 0.1
    // seconds restarts it until about 0.5, and hiding it from the first run would blank the
    // second.
    if (token.IsCancellationRequested()) co_return;
    if (TouchEffectView* v = view.get()) {
        if (Engine::CanvasGroup* group = v->CanvasGroup()) group->set_alpha(0.0f);
    }
}

namespace {

Engine::SceneObject* BuildRipple(Engine::Scene& scene) {
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, "TouchEffect");
    auto* view = root->AddComponent<TouchEffectView>();
    view->canvasGroup = root->AddComponent<Engine::CanvasGroup>();
    // The picture must not take the touches meant for the UI beneath it.
    root->AddComponent<Engine::Image>()->raycastTarget = false;
    auto* animation = root->AddComponent<Engine::Animation>();
    animation->playAutomatically = false;
    // The clip must not loop: PlayAnimation hides the ripple only once isPlaying turns false.
    auto clip = std::make_shared<Engine::AnimationClip>("Ripple", TouchEffectTemplate::RippleLength, false);
    animation->clip = clip;
    animation->AddClip(clip, clip->name());
    view->rootAnimation = animation;
    return root;
}

}  // namespace

void TouchEffectTemplate::Register(Engine::Templates& templates) { templates.Register(std::string(Address), BuildRipple); }

}  // namespace Ovani
