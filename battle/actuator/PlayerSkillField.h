#pragma once
// What the player skills' actuators read and change of the battle, on the turn player's client:
// the skill's effect record and the card's attack, the bullets they create, the balls the turn
// controls, the enemies a thunder strikes, and the sound and the effect they show. The battle's
// own (PlayerSkillBattleField) answers from the world; a test lends a recording one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/objectpool/PoolTables.h"
#include "battle/field/ObjectSetUp.h"
#include "data/master/MasterDataManager.h"
#include "data/master/SkillRecords.h"
#include "engine/math/Vector.h"

namespace Ovani {

class BallBuffParameter;
enum class SoundID : int32_t;

class PlayerSkillField {
public:
    virtual ~PlayerSkillField() = default;

    // The skill effect master record, or null when there is none.
    virtual Master::Rec<Master::PlayerSkillEffect> SkillEffect(uint32_t playerSkillEffectID) const = 0;
    // The attack of the battle card at `cardIndex`, or none when there is no such card.
    virtual std::optional<int32_t> CardAttack(int32_t cardIndex) const = 0;

    // The bullet at `index` of the skill's bullets, made for the room by the turn player.
    virtual void CreateBullet(PlayerSkillID skillID, int32_t index, const Engine::Vector3& position,
                              const Engine::Vector3& rotation, const BulletCreateParam& param) = 0;
    // A bullet of that kind, made for the room as it is (the record unchanged).
    virtual void Create(ObjectID objectID, const Engine::Vector3& position, const Engine::Vector3& rotation,
                        const BulletCreateParam& param) = 0;

    // A ball the turn controls: its Guid and the id of its card's first special move effect (0
    // for none).
    struct Ball {
        std::string guidString;
        uint32_t specialMoveEffectID = 0;
    };
    // The balls the turn controls, oldest first: the first is the current ball.
    virtual std::vector<Ball> ControlBalls() const = 0;
    // On every ball the turn controls.
    virtual void AddBallLifeAll(int32_t value) = 0;
    virtual void AddBallBarrierAll(int32_t value) = 0;
    virtual void AddSafetyBarrierAll(int32_t value) = 0;
    // Lays the buff on the current ball under `key`; false when no ball is in play.
    virtual bool AddCurrentBallBuff(PlayerSkillID key, std::shared_ptr<BallBuffParameter> buff) = 0;

    // Where the enemies that can be hit stand, in the enemy list's order.
    virtual std::vector<Engine::Vector3> HitEnemyPositions() const = 0;

    // A bolt on every enemy that can be hit, in the enemy list's order, each 0.05 s after the one
    // before, so that they fall one after another. The bolt is the same whichever skill asks.
    void EntrySkillAll(PlayerSkillID /*skillID*/) {
        constexpr auto kThunderBullet = static_cast<ObjectID>(52);
        constexpr float kThunderStep = 0.05f;
        BulletCreateParam record;
        record.SkillTableID = 1;
        float delay = 0.0f;
        for (const Engine::Vector3& at : HitEnemyPositions()) {
            record.DelayTime = delay;
            Create(kThunderBullet, at, Engine::Vector3(), record);
            delay += kThunderStep;
        }
    }

    // On this client only.
    virtual void PlaySE(SoundID soundID, float volume) = 0;
    virtual void ShowEffect(EffectID effectID, const Engine::Vector3& position, std::string_view layerName) = 0;
};

}  // namespace Ovani
