#pragma once
// TargetMarkerController: the ring that hangs over a wave-clear target, with its texts and the
// boss's next-turn mark. The enemy manager keeps a pool of them; an enemy takes one when it
// becomes a target, places and scales it every frame, and hands it back when it stops being one.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"
#include "engine/scene/Component.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani::Battle {

class EffectItemController;

class TargetMarkerController : public Engine::Component {
public:
    // A new marker in the scene: the ring's particle object, its text and scalable text, and the
    // boss's next-turn mark (hidden), each a child of the marker.
    static TargetMarkerController* Build(Engine::Scene& scene);

    Engine::Ref<Engine::SceneObject> markerParticleSystem;
    // On recycled blocks, as each battle's new manager builds its own markers.
    Engine::RecycledFrames::Vector<Engine::Ref<Engine::SceneObject>> particleSystemText;
    // Texts whose height follows the enemy's marker scale (may be empty).
    Engine::RecycledFrames::Vector<Engine::Ref<Engine::SceneObject>> particleSystemScalableText;
    Engine::Ref<Engine::SceneObject> particleSystem2nd;
    Engine::Ref<EffectItemController> effectItemContoller;

    void HideTargetText();
    void SetTextScaleY(float scaleY);
    void ShowBossNextTurn() { SetActive2nd(true); }
    void HideBossNextTurn() { SetActive2nd(false); }
    // The marker and its children go to the named render layer.
    void SetLayer(const std::string& layerName);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetActive2nd(bool active);
};

}  // namespace Ovani::Battle
