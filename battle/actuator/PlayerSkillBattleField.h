#pragma once
// The player skills' view of a running battle (PlayerSkillField), answered from the world: the
// master data's skill effects, the quest's cards, the bullet manager, the ball and enemy
// managers, and the battle's sound and effects.
#include "battle/actuator/PlayerSkillField.h"

namespace Engine {
class World;
}

namespace Ovani {

class PlayerSkillBattleField final : public PlayerSkillField {
public:
    explicit PlayerSkillBattleField(Engine::World& world) : world_(world) {}

    Master::Rec<Master::PlayerSkillEffect> SkillEffect(uint32_t playerSkillEffectID) const override;
    std::optional<int32_t> CardAttack(int32_t cardIndex) const override;
    void CreateBullet(PlayerSkillID skillID, int32_t index, const Engine::Vector3& position,
                      const Engine::Vector3& rotation, const BulletCreateParam& param) override;
    void Create(ObjectID objectID, const Engine::Vector3& position, const Engine::Vector3& rotation,
                const BulletCreateParam& param) override;
    std::vector<Ball> ControlBalls() const override;
    void AddBallLifeAll(int32_t value) override;
    void AddBallBarrierAll(int32_t value) override;
    void AddSafetyBarrierAll(int32_t value) override;
    bool AddCurrentBallBuff(PlayerSkillID key, std::shared_ptr<BallBuffParameter> buff) override;
    std::vector<Engine::Vector3> HitEnemyPositions() const override;
    void PlaySE(SoundID soundID, float volume) override;
    void ShowEffect(EffectID effectID, const Engine::Vector3& position, std::string_view layerName) override;

private:
    Engine::World& world_;
};

}  // namespace Ovani
