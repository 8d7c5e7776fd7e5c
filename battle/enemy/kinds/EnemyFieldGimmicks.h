#pragma once
// The small field gimmicks: the fan and the scorpion, animated enemies with nothing of their own
// beyond their clips (a scorpion dies where it stands), and the spike wall, which hurts the ball
// that touches it as a damage wall does and tells the room.
#include <cstdint>

#include "battle/enemy/EnemyBaseController.h"

namespace Ovani::Battle {

// The clips of an animated gimmick: appear, move, wait, damage, dead and the deck-HP attack
// (0: the base's).
struct GimmickClips {
    int32_t appear = 0, move = 0, wait = 0, damage = 0, dead = 0, attack = 0;
};

// What the fan and the scorpion share: their clips played at their states.
class EnemyGimmickAnimated : public EnemyBaseController {
public:
    explicit EnemyGimmickAnimated(const GimmickClips& clips) : clips_(clips) {}
    int32_t GetWaitAnimeNameHash(int32_t) const override { return clips_.wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return clips_.damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return clips_.dead; }

protected:
    void InitAppear() override;
    void InitMove() override;
    void InitWait() override;
    void InitDamage() override;
    void InitDead() override;
    void InitTurnAttack() override;
    const GimmickClips clips_;
};

class EnemyFanController final : public EnemyGimmickAnimated {
public:
    static constexpr int32_t kObjectId = 120;
    static constexpr const char* kTemplateAddress = "enemy/fan";
    static constexpr const char* kModel = "enm001001201";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    EnemyFanController();
};

class EnemyScorpionController final : public EnemyGimmickAnimated {
public:
    static constexpr int32_t kObjectId = 78;
    static constexpr const char* kTemplateAddress = "enemy/scorpion";
    static constexpr const char* kModel = "enm001000501";
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);
    EnemyScorpionController();
    float GetDisappearTimeInSecond() const override { return 1.0f; }

protected:
    void InitDead() override;
};

class EnemySpikeWallController final : public EnemyBaseController {
public:
    static constexpr int32_t kObjectId = 81;
    static constexpr const char* kTemplateAddress = "enemy/spikewall";
    // The ability effect that lets a ball pass a damage wall unhurt.
    static constexpr int32_t ShotBreakDamageWall = 26;
    static constexpr int32_t kObstacleDamageWall = 7;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

    int32_t damageNum = 100;
    float damageRate = 0.0f;
    // What a ball of that maximum life loses.
    int32_t DamageTo(int32_t ballMaxLife) const;
    void HitAffect(Network::Ports::IBall& ball) override;
};

}  // namespace Ovani::Battle
