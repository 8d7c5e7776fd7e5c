#pragma once
// WeaponBaseController: the racket a player character holds. Like the character it has a battle
// model and a detailed one, its own small animator (the face opening and closing), a gut part
// hidden at the stage start and shown when play begins, and a looping gut effect carried at the
// racket's end while it is shown.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Engine {
class Light;
class SceneObject;
class SimpleAnimator;
class Transform;
}  // namespace Engine

namespace Ovani::Battle {

namespace Ports {
class IEffectCalls;
}
class EffectItemController;
class OvaniCharacterToneShaderController;

enum class ModelMode : int32_t { Low = 0, High = 1 };

struct WeaponTransforms {
    Engine::Ref<Engine::SceneObject> model;
    Engine::Ref<Engine::Transform> effectTipLocatorTransform;
    Engine::Ref<Engine::SceneObject> gutObject;
    Engine::Ref<Engine::Transform> effectEndLocatorTransform;
};

class WeaponBaseController : public Engine::Component {
public:
    std::array<WeaponTransforms, 2> transforms;
    // The address of the gut effect's template (editor); empty: the racket has no gut effect.
    std::string gutEffectTemplate;
    // The gut effect made from the racket's template; none when it has none.
    Engine::Ref<EffectItemController> effectItemContoller;
    // The racket's animation-driven effect calls (a component implementing Ports::IEffectCalls on
    // the racket or a child); none when it has none.
    Engine::Ref<Engine::Component> effectCallController;
    Ports::IEffectCalls* EffectCalls() const;
    std::vector<Engine::Ref<OvaniCharacterToneShaderController>> toneShaderController, toneShaderControllerHigh;

    ModelMode DispMode() const { return dispMode; }
    Engine::SceneObject* CurrentModel() const { return currentModel.get(); }
    Engine::SceneObject* GutObject() const { return gutObject.get(); }
    Engine::Transform* EffectTipLocatorTransform() const { return effectTipLocatorTransform.get(); }
    Engine::Transform* EffectEndLocatorTransform() const { return effectEndLocatorTransform.get(); }
    Engine::SimpleAnimator* SimpleAnimator() const { return simpleAnimator.get(); }

    void StageStartEvent();
    void StartGame();
    void AttachRacketEffect() { StartGame(); }
    void SetActiveGut(bool isActive);
    // The first call always switches; later ones only when the mode changes.
    void SwitchDispMode(ModelMode mode);
    void SetLowModelToneLight(Engine::Light* light);
    void SetHighModelToneLight(Engine::Light* light);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    ModelMode dispMode = ModelMode::Low;
    Engine::Ref<Engine::SceneObject> currentModel;
    Engine::Ref<Engine::SceneObject> gutObject;
    Engine::Ref<Engine::Transform> effectTipLocatorTransform, effectEndLocatorTransform;
    Engine::Ref<Engine::SimpleAnimator> simpleAnimator;
};

}  // namespace Ovani::Battle
