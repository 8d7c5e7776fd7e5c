#pragma once
// The union vorch's strike: one bullet standing where the attack ball struck. It appears in slow
// motion (the game's time scale 0.4 for 0.7 s of game time) while it flares in the strike's
// colour, then lies on the field as a damaging area for 2 s and vanishes. Its attack power and
// attribute are the ones every client's director computed from the room's gauge scores (taken
// when its creation event sets it up), so every client's strike is alike.
#include <set>

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"
#include "engine/core/RecycledFrames.h"
#include "framework/TimeController.h"

namespace Ovani {

class BulletUnionVorchController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(9);
    static constexpr float kSlowTimeScale = 0.4f;
    static constexpr float kAppearTime = 0.7f;
    static constexpr float kAttackTime = 2.0f;
    static constexpr uint32_t kResourceID = 1;
    // Where the strike can hit, around its point.
    static constexpr float kHitRadius = 3.0f;

    LaserVisuals::Visual bulletResourceBaseController;
    Framework::Utility::TimeController waitTimeController;

    // The flare of an attribute: red for red and for anything that is not one of the five colours.
    static EffectID GetEffectID(AttributeID attribute);
    // The strike is appearing and holds the battle at its slow time scale.
    bool IsSlowing() const { return slowing_; }
    // Its flare, its attack and its end run on each client's clock from its creation event, so
    // at the barriers after the strike it stands on some clients and is gone on others: the
    // barriers compare what it did (the enemies' lives), not the strike itself.
    bool IsComparedAtBarriers() const override { return false; }
    // Its attack judges what already stands in it.
    bool JudgesStayingHits() const override { return true; }

    void Initialize() override;
    void InitResource() override;
    void DisAppear() override;
    void Release() override;
    void CollideBulletToEnemy(ObjectBaseController* bullet, ObjectBaseController* enemy, const Engine::Vector3& contactPoint,
                              const Engine::Vector3& contactNormal, const Collision& collision) override;

    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;
    void InitDisAppear() override;

private:
    void GiveBackResource();
    void SetSlowMotion(bool on);
    bool slowing_ = false;
    // The enemies this attack has hit.
    // In recycled nodes: a strike is made each battle and hits its enemies in a played frame.
    std::set<Engine::Guid, std::less<Engine::Guid>, Engine::RecycledFrames::Allocator<Engine::Guid>> hitEnemies_;
};

}  // namespace Ovani
