#pragma once
// The shield bumpo: a bumpo carrying a shield on a joint that turns away every hit coming within
// `defenceAngleInDegree` of its front (a forced hit always lands). A guard plays its guard
// motion, during which its route does not advance; its idle is the plain wait.
#include <cstdint>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/KindFlags.h"
#include "engine/core/Object.h"

namespace Engine {
class Transform;
}

namespace Ovani::Battle {

enum class EnemyShieldBumpoFlag : int32_t {
    // Its shield was made on its joint.
    Shield = 1,
    // It has guarded a hit in this life.
    Guarded = 2,
};
struct EnemyShieldBumpoFlags : KindFlags<EnemyShieldBumpoFlag> {
    bool IsShield() const { return Is(EnemyShieldBumpoFlag::Shield); }
    bool IsGuarded() const { return Is(EnemyShieldBumpoFlag::Guarded); }
};

class EnemyShieldBumpoController final : public EnemyBaseController {
public:
    static constexpr const char* kTemplateAddress = "enemy/shieldbumpo";
    static constexpr const char* kModel = "enm001000102";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    struct Clips {
        int32_t anim_appear, anim_damage, anim_dead, anim_move, anim_wait, anim_attack, anim_guard;
        Clips();
    };
    static const Clips& clips();

    // Set on the template: the joint that carries the shield and the shield's builder.
    Engine::Ref<Engine::Transform> parentJointOfShield;
    Engine::SceneObject* (*shieldTemplate)(Engine::Scene&) = nullptr;
    Engine::Vector3 shieldOffset;
    float defenceAngleInDegree = 60.0f;
    Engine::Ref<Engine::SceneObject> shieldObject;
    EnemyShieldBumpoFlags shieldFlags;

    void Awake() override;
    void OnDestroy() override;
    void InitTurnAttack() override;
    void UpdateMoveParam() override;
    int32_t GetWaitAnimeNameHash(int32_t) const override { return clips().anim_wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return clips().anim_damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return clips().anim_dead; }
    bool IsDefenceable(Engine::Vector3& contactNormal, bool isDirectionForceHit) override;
    void OnDamageGuard() override;
    std::string DigestState() const override;

protected:
    void InitWait() override;
    void UpdateWait(float deltaTime) override;
    void InitMove() override;
    void UpdateMove(float deltaTime) override;
    void InitDamage() override;
    void InitDead() override;
    void InitAppear() override;

private:
    // The guard motion has played out on layer 0.
    bool IsGuardFinished() const;
};

}  // namespace Ovani::Battle
