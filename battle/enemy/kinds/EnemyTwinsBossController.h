#pragma once
// The twins: two enemies of one boss, the left (251) and the right (252). A twin killed while its
// partner stands plays its skill motion, raises its buff attack on the partner's group after
// 1.5 s and dies 2 s after the blow; with the partner gone (or going while it waits) it dies at
// once, without the buff. Nothing of the wait is saved across a suspend.
#include <cstdint>
#include <optional>
#include <string>

#include "battle/enemy/EnemyExecActiveSkillBaseController.h"
#include "battle/enemy/kinds/KindClips.h"
#include "framework/TimeController.h"

namespace Ovani::Battle {

class EnemyTwinsBossController final : public KindClips<EnemyExecActiveSkillBaseController> {
public:
    static constexpr int32_t kLeftObjectId = 251, kRightObjectId = 252;
    static constexpr const char* kTemplateAddress = "enemy/twinsbossleft";
    static constexpr const char* kRightTemplateAddress = "enemy/twinsbossright";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    static Engine::SceneObject* BuildRightTemplate(Engine::Scene& scene);
    EnemyTwinsBossController() { blendsClips = false; }

    static constexpr int32_t kBuffAttack = 19;
    static constexpr float kSkillWaitTime = 1.5f, kSkillDeathTime = 2.0f, kAloneDeathTime = 0.01f;
    static constexpr SoundID kSkillSound = static_cast<SoundID>(50057);

    bool isRightTwins = false;
    bool isUseSkillAfterDead = false;
    std::optional<Framework::Utility::TimeController> skillAfterDeadTimer;
    // The buff attacks this twin asked for.
    int32_t buffRequests = 0;

    // The partner still stands: decided by the last target group of its after-death buff.
    bool CheckTargetDead() const;

    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return Clip("dead_finish"); }
    std::string DigestState() const override;

protected:
    std::string ClipModel() const override;
    void Start() override;
    void InitAppear() override;
    void InitTurnAttack() override;
    void InitSkillAfterDead() override;
    void UpdateSkillAfterDead(float deltaTime) override;
};

}  // namespace Ovani::Battle
