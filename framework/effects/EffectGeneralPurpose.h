#pragma once
// How long a visual effect plays, read from the particle systems and animators below it.
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Ovani {

class EffectGeneralPurpose {
public:
    // Appends every descendant of obj, depth first, each parent before its children; obj itself
    // is not added.
    static void GetChildren(Engine::SceneObject* obj, std::vector<Engine::SceneObject*>& allChildren);
    // The longest playing time among the descendants of vfxObj; 0 when none plays.
    float GetEffectTime(Engine::SceneObject* vfxObj) const;
};

}  // namespace Ovani
