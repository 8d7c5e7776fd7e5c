#pragma once
// The landing marker of an artillery shot: a ring on the ground with its explosion range as a
// child, hidden until the shot shows it. Its outline takes the special shot's colours.
#include <string_view>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Scene;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Ovani::Battle {

class GameShotTargetMarker : public Engine::Component {
public:
    static constexpr std::string_view kTemplateAddress = "ingame/gameshot/gameshottargetmarker";
    // The marker's template: a ring with its outline material and the hidden explosion range.
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    Engine::Ref<Engine::Transform> explosionRange;

    void Awake() override;
    Engine::SceneObject* ExplosionRange() const;
    // "_OutlineBeginColor" and "_OutlineEndColor" of the first mesh renderer's material under it.
    void SetOutlineColor(const Engine::Color& begin, const Engine::Color& end);
};

}  // namespace Ovani::Battle
