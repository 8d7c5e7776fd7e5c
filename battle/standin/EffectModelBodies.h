#pragma once
// The models some of the stand-in effect manager's effects carry beside their particles: a body of
// named parts, each a scene object with a mesh renderer lent its part's own material, so that a
// caller that paints a part by its name (an enemy's hat or bomb in the enemy's colour) reaches
// renderers as it would on the effect's asset. Which effects have which parts is the stand-in's
// own table. A body given back is kept for the next effect of its id, its parts lent their own
// materials again, as a pooled instance comes back as made; bodies live on the engine's kept
// blocks, so a later battle's make no heap memory.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"
#include "net/ports/BattleIds.h"

namespace Engine {
class Material;
class Renderer;
class SceneObject;
class World;
}  // namespace Engine

namespace Ovani::Battle {

class EffectModelBodies {
public:
    // The material a part's renderer is lent as made, one for every body of that effect and
    // part, so none may be changed; none for a part the effect lacks.
    static std::shared_ptr<Engine::Material> PartMaterial(EffectID id, std::string_view part);

    // A body for an effect of `id` in the world's active scene, placed at the world position with
    // the rotation (Euler degrees) and the scale, on the named layer with all its parts (an
    // unknown name keeps the one it has), shown; a kept one when there is one. None for an
    // effect of particles alone.
    Engine::SceneObject* Take(Engine::World& world, EffectID id, const Engine::Vector3& position,
                              const Engine::Vector3& rotation, const Engine::Vector3& scale, std::string_view layerName);
    // Hides the body and keeps it for the next effect of its id.
    void GiveBack(EffectID id, Engine::SceneObject* body);
    // Bodies made so far (a kept one taken again is not made).
    int made() const { return made_; }

    // Calls `visit` for each renderer of the objects under `body` named `objectName`, hidden ones
    // too: depth first, children in order, each before its own children; the body's own object
    // is not one of them.
    static void VisitNamed(const Engine::SceneObject& body, std::string_view objectName,
                           const std::function<void(Engine::Renderer&)>& visit);

private:
    struct Kept {
        EffectID id{};
        Engine::Ref<Engine::SceneObject> body;
    };
    Engine::RecycledFrames::Vector<Kept> kept_;
    int made_ = 0;
};

}  // namespace Ovani::Battle
