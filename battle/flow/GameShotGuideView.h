#pragma once
// What the aim's guide looks like on the field: the strip of scrolling arrows the guide path
// builds, drawn by a mesh renderer under the shot controller's object and faded after each
// frame's updates, and the artillery shot's landing marker, made from its template when the
// controller's object is made and destroyed with it. The path itself is the director's
// (ShotGuidePath); this object draws what the path decides: after each frame's updates the strip
// shows or hides as the path says, fades, and takes the colours of the special-shot choice.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {
class Material;
class MeshFilter;
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani {
class GameShotController;
}

namespace Ovani::Battle {

class GameShotTargetMarker;
class ShotGuidePath;

class GameShotGuideView : public Engine::Component {
public:
    // The shot controller's template: this view, the strip's object with its mesh and the arrow
    // material, and the landing marker's template address.
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene, const std::string& name);

    // --- template values
    Engine::Color baseColor{1, 1, 1, 1};
    Engine::Color arrowColor{1, 1, 1, 1};
    Engine::Color baseColorSP{1, 1, 1, 1};
    Engine::Color arrowColorSP{1, 1, 1, 1};
    float arrowScrollSpeed = -2.5f;
    float arrowScrollSpeedSP = -2.5f;
    std::string gameShotTargetMarkerTemplate;

    Engine::Ref<GameShotTargetMarker> gameShotTargetMarker;

    // The shot controller's path draws through this view from now on: its strip mesh, its fade,
    // its colours and its marker. `owner` holds the controller; once it is gone the view no
    // longer reaches it.
    void Attach(GameShotController& shot, const Engine::Component& owner);

    void SetLineMaterial(bool isSpecialShot);
    void SetVisibleTargetMarker(bool visible);
    void UpdatePositionTargetMarker(const Engine::Vector3& position);

    Engine::SceneObject* Strip() const { return strip_.get(); }
    const std::shared_ptr<Engine::Material>& StripMaterial() const { return material_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void TakeStrip();
    void SetTransparency(float transparency);

    Engine::Ref<Engine::SceneObject> strip_;
    Engine::Ref<Engine::MeshFilter> meshFilter_;
    std::shared_ptr<Engine::Material> material_;
    GameShotController* shot_ = nullptr;
    Engine::Ref<const Engine::Component> owner_;
    bool lineSpecial_ = false;
};

}  // namespace Ovani::Battle
