#pragma once
// The field parts that stand round the stage bosses: the sand and magma pillars, which crumble on
// their own after a lifetime of ball play, the ice and flame pillars beside the ice-flame boss, and
// the sand and magma walls. Each is the stage kind with its own names.
//
// A pillar's lifetime comes from the enemy's shared seed; every copy counts it down in frames of
// ball play, and the turn player's copy, whose count alone is the room's, crumbles it for every
// client through the room's event. It is not saved: a resumed pillar draws again when it next
// appears.
#include "battle/enemy/kinds/StageKindBase.h"

namespace Ovani::Battle {

// A pillar that crumbles: Param1..Param2 thousandths of ball play (3 s unless 1 <= Param1 < Param2),
// counted only while the current ball's life runs down.
class EnemyCrumblingPillarBase : public StageKindBase {
public:
    float lifeTimer = 0.0f;
    void InitDeadTimer();
    void UpdateDeadTimer(float deltaTime);
    std::string DigestState() const override;
    // Its one step: it crumbles.
    static constexpr int32_t kCrumbleStep = 1;
    bool ApplyStep(int32_t step, const Engine::Vector3& position) override;

protected:
    bool SetUpFromRows() override;
    void LateUpdateObject(float deltaTime) override;
};

class EnemySandPillarController final : public EnemyCrumblingPillarBase {
public:
    static constexpr int32_t kObjectId = 333;
    static constexpr const char* kTemplateAddress = "enemy/sandpillar";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    const Clips& clips() const override;
};

class EnemyMagmaPillarController final : public EnemyCrumblingPillarBase {
public:
    static constexpr int32_t kObjectId = 336;
    static constexpr const char* kTemplateAddress = "enemy/magmapillar";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    const Clips& clips() const override;
};

// The sand wall appears with its sound and shows nothing when hit.
class EnemySandWallController final : public StageKindBase {
public:
    static constexpr int32_t kObjectId = 334;
    static constexpr const char* kTemplateAddress = "enemy/sandwall";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static constexpr SoundID se_enemy_sandwall_wall_appear = static_cast<SoundID>(50055);

protected:
    const Clips& clips() const override;
    void InitAppear() override;
};

class EnemyMagmaWallController final : public StageKindBase {
public:
    static constexpr int32_t kObjectId = 337;
    static constexpr const char* kTemplateAddress = "enemy/magmawall";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    const Clips& clips() const override;
};

class EnemyIcePillarController final : public StageKindBase {
public:
    static constexpr int32_t kObjectId = 339;
    static constexpr const char* kTemplateAddress = "enemy/icepillar";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    const Clips& clips() const override;
};

class EnemyFlamePillarController final : public StageKindBase {
public:
    static constexpr int32_t kObjectId = 340;
    static constexpr const char* kTemplateAddress = "enemy/flamepillar";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    const Clips& clips() const override;
};

}  // namespace Ovani::Battle
