#pragma once
// A short ripple wherever the player touches the screen, over every scene, while switched on.
// There is one ripple object (tag "touch_effect" of the manager's instance list): each new touch
// restarts it at the new place. Main thread only.
#include <memory>
#include <string_view>

#include "app/system/CanvasScale.h"
#include "assets/assetsystem/AssetInstanceController.h"
#include "engine/anim/Animation.h"
#include "engine/core/Cancellation.h"
#include "engine/loop/Task.h"
#include "engine/math/Vector.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "framework/SingletonComponent.h"

namespace Ovani {

class TouchEffectView : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Animation> rootAnimation;

    Engine::CanvasGroup* CanvasGroup() const { return canvasGroup.get(); }
    Engine::Animation* RootAnimation() const { return rootAnimation.get(); }
};

class TouchEffectManager : public Framework::SingletonComponent<TouchEffectManager> {
public:
    static constexpr int TargetAspectRate = CanvasScale::TargetAspectRate;
    static constexpr std::string_view EffectTag = "touch_effect";

    // Set when the manager's object is built.
    Engine::Ref<AssetSystem::AssetInstanceController> assetInstanceCtrl;
    Engine::Ref<Engine::CanvasScaler> canvasScaler;

    // Puts the manager on host with an instance list that makes the ripple from effectAsset and
    // a scaler for the effect canvas (as the root scene sets it up).
    static TouchEffectManager* Create(Engine::SceneObject* host, Engine::AssetReference effectAsset);

    // Switches ripples on or off; a ripple already playing finishes.
    void set_Enable(bool value) { enable_ = value; }
    bool enable() const { return enable_; }
    bool isTouchSupported() const { return isTouchSupported_; }
    TouchEffectView* touchEffectView() const { return touchEffectView_.get(); }

    // Hides the ripple at once.
    void Clear();
    // Re-creates the ripple object after a reboot (runs on by itself); Enable is kept.
    void Reload();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<void> CheckLoad();
    Engine::Task<void> ReloadAsync();
    void PlayEffect(Engine::Vector2 position);
    Engine::Task<void> PlayAnimation(Engine::CancellationToken token);
    void CancelAnimation();

    Engine::Ref<TouchEffectView> touchEffectView_;
    bool isTouchSupported_ = false;
    bool enable_ = false;
    std::unique_ptr<Engine::CancellationTokenSource> cancellationTokenSource_;
};

// The ripple object: a small picture under its canvas group with a one-shot clip.
struct TouchEffectTemplate {
    static constexpr std::string_view Address = "system/touch_effect";
    static constexpr float RippleLength = 0.4f;
    static void Register(Engine::Templates& templates);
};

}  // namespace Ovani
