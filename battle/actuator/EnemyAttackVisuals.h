#pragma once
// The visuals of an enemy's attack bullet (its charge, its flight, its hit, and the spider's
// muzzle): the turn skill's resources, taken as the bullet is made and each hidden until its
// phase shows and plays it; stopped, hidden and given back to the pools when the bullet ends,
// however it ends. A visual the pools cannot give (logged there) stays empty, and every step
// skips it.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace Ovani {
class BulletBaseController;
class BulletResourceBaseController;
}  // namespace Ovani

namespace Ovani::Battle {

class EnemyAttackVisuals {
public:
    static constexpr int32_t kMax = 4;

    // Visuals 0..count-1 of the bullet's turn skill's resource (its ResourceId, at its Size),
    // under the bullet's root; `loose` (when given) goes under the registry's bullet root
    // instead, where it stays as the bullet moves on. Each is hidden.
    void Take(BulletBaseController& bullet, int32_t count, std::optional<int32_t> loose = std::nullopt);
    // Shown and its effect played.
    void Show(int32_t index);
    // Its effect stopped; `hide` hides it as well.
    void Stop(int32_t index, bool hide);
    void SetLocalScale(int32_t index, float scale);
    void SetPose(int32_t index, const Engine::Vector3& position, const Engine::Vector3& eulerAngles);
    // Every visual back to the pools.
    void GiveBack(BulletBaseController& bullet);
    BulletResourceBaseController* At(int32_t index) const;

private:
    std::array<Engine::Ref<BulletResourceBaseController>, kMax> visuals_;
};

}  // namespace Ovani::Battle
