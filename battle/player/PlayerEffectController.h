#pragma once
// The player's own effects (the special-shot aura), each an effect item on its object.
#include <map>

#include "battle/player/EffectItemController.h"
#include "engine/scene/Component.h"

namespace Ovani::Battle {

class PlayerEffectController : public Engine::Component {
public:
    enum class ID : int32_t { SpecialShot = 0 };

    Engine::Ref<Engine::SceneObject> effectSpeicalShot;

    // Activates the effect's object and plays it; an id that was never registered does nothing.
    void Play(ID id);
    // Stops it at once and deactivates its object.
    void Stop(ID id);
    EffectItemController* Find(ID id) const;

    void Awake() override;
    void OnDestroy() override;

private:
    std::map<ID, Engine::Ref<EffectItemController>> effects;
};

}  // namespace Ovani::Battle
