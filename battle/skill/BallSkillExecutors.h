#pragma once
// The ball skill executors: each prepares a ball of its skill once, as the ball registers, on
// every client. The common part sets the flags, the attack power (the card's, or scaled by the
// move's power), the attribute; the skill's own part sets the values its ball reads. Executors
// hold no state, so one serves every ball of its skill.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "battle/field/FieldIds.h"
#include "battle/ports/CardAbilityPorts.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"
#include "net/ports/BattlePorts.h"

namespace Ovani {

class BallBaseController;

// What an executor reads of the card that launched the ball and of its special move.
struct BallSkillCard {
    int32_t cardIndex = 0;
    int32_t attack = 0;
    AttributeID attribute = AttributeID::None;
    std::optional<Network::Ports::IQuestData::SpecialMoveEffectValues> effect;
    // The card's in-game ability effects (none: the ball keeps what it had).
    const std::vector<BattlePorts::AbilityEffectValues>* abilityEffects = nullptr;
    // The effect's ParamN (1..7), 0 without an effect.
    int32_t Param(int n) const;
    // truncate(card attack × the move's Power × 0.001), in single precision after the product.
    int32_t ScaledAttack() const;
    // truncate(card attack × the effect's ParamN × 0.001), the same way.
    int32_t AttackTimes(int n) const;
};

class BallSkillExecBase {
public:
    virtual ~BallSkillExecBase() = default;
    // Neither runs for any skill; kept for the registry's interface.
    virtual void Create(const Engine::Vector3& /*position*/) {}
    virtual void Exec(const Engine::Vector3& /*position*/) {}
    // The common part, then the skill's own values.
    void Add(BallBaseController& ball, const BallSkillCard& card);

protected:
    explicit BallSkillExecBase(BallSkillIDs id, bool scaledAttack) : id_(id), scaledAttack_(scaledAttack) {}
    virtual void AddSkill(BallBaseController& /*ball*/, const BallSkillCard& /*card*/) {}

private:
    BallSkillIDs id_;
    bool scaledAttack_;
};

// A skill whose executor sets only the common part.
template <BallSkillIDs Id, bool Scaled>
class BallSkillExecPlain : public BallSkillExecBase {
public:
    BallSkillExecPlain() : BallSkillExecBase(Id, Scaled) {}
};

using BallSkillExecNormal = BallSkillExecPlain<BallSkillIDs::Normal, false>;
using BallSkillExecAliceBall = BallSkillExecPlain<BallSkillIDs::AliceBall, true>;
using BallSkillExecPlasmaBall = BallSkillExecPlain<BallSkillIDs::PlasmaBall, false>;
using BallSkillExecNapalmBall = BallSkillExecPlain<BallSkillIDs::NapalmBall, false>;
using BallSkillExecBomberBall = BallSkillExecPlain<BallSkillIDs::BomberBall, false>;
using BallSkillExecMeteo = BallSkillExecPlain<BallSkillIDs::Meteo, false>;
using BallSkillExecOption = BallSkillExecPlain<BallSkillIDs::Option, false>;
using BallSkillExecPoisonFloor = BallSkillExecPlain<BallSkillIDs::PoisonFloor, false>;
using BallSkillExecPoisonRupture = BallSkillExecPlain<BallSkillIDs::PoisonRupture, false>;
using BallSkillExecSuperBall = BallSkillExecPlain<BallSkillIDs::SuperBall, true>;
using BallSkillExecSwingPower = BallSkillExecPlain<BallSkillIDs::SwingPower, false>;
using BallSkillExecTimeIncrease = BallSkillExecPlain<BallSkillIDs::TimeIncrease, false>;
using BallSkillExecWeaverWall = BallSkillExecPlain<BallSkillIDs::WeaverWall, false>;
using BallSkillExecWallHitSpreadBullet = BallSkillExecPlain<BallSkillIDs::WallHitSpreadBullet, false>;

// The parent takes the card's attack and attribute and, on the turn player's client, sets
// Param1 children around itself; a child takes the scaled attack and the move's attribute.
class BallSkillExecMultiBall : public BallSkillExecBase {
public:
    BallSkillExecMultiBall() : BallSkillExecBase(BallSkillIDs::MultiBall, false) {}
    // The children's offsets from the parent for `count` children at radius 1.5, each in turn to
    // `each`: the first at 0° for an odd count and 90° for an even one, then every 360° / count
    // (the angle summed step by step, as the children have always been placed).
    template <class Each>
    static void EachChildOffset(int32_t count, Each each) {
        if (count <= 0) return;
        float angle = count % 2 == 1 ? 0.0f : 90.0f;
        const float step = 360.0f / static_cast<float>(count);
        for (int32_t i = 0; i < count; ++i) {
            const float rad = angle * Engine::Mathf::Deg2Rad;
            each(Engine::Vector3(std::sin(rad) * 1.5f, 0.0f, std::cos(rad) * 1.5f));
            angle += step;
        }
    }

protected:
    void AddSkill(BallBaseController& ball, const BallSkillCard& card) override;
};

class BallSkillExecRepeatedlyHit : public BallSkillExecBase {
public:
    BallSkillExecRepeatedlyHit() : BallSkillExecBase(BallSkillIDs::RepeatedlyHit, true) {}

protected:
    void AddSkill(BallBaseController& ball, const BallSkillCard& card) override;
};

class BallSkillExecCuttingIronSword : public BallSkillExecBase {
public:
    BallSkillExecCuttingIronSword() : BallSkillExecBase(BallSkillIDs::CuttingIronSword, false) {}

protected:
    void AddSkill(BallBaseController& ball, const BallSkillCard& card) override;
};

// The two exploding balls: the explosion's power is the card attack times Param1.
template <BallSkillIDs Id>
class BallSkillExecExploding : public BallSkillExecBase {
public:
    BallSkillExecExploding() : BallSkillExecBase(Id, true) {}

protected:
    void AddSkill(BallBaseController& ball, const BallSkillCard& card) override;
};
using BallSkillExecLifeConsumptionBall = BallSkillExecExploding<BallSkillIDs::LifeConsumptionBall>;
using BallSkillExecAdrenalineRushBall = BallSkillExecExploding<BallSkillIDs::AdrenalineRushBall>;

class BallSkillExecExpandingBall : public BallSkillExecBase {
public:
    BallSkillExecExpandingBall() : BallSkillExecBase(BallSkillIDs::ExpandingBall, true) {}

protected:
    void AddSkill(BallBaseController& ball, const BallSkillCard& card) override;
};

// The registry: one executor per ball skill id, registered once.
class BallSkillExecSkillID {
public:
    // Every skill 1..20, in id order.
    BallSkillExecSkillID();
    // A second registration of one id is an error.
    void AddState(BallSkillIDs id, std::unique_ptr<BallSkillExecBase> executor);
    // Runs the id's executor; an id without one is a lookup error.
    void Add(BallSkillIDs id, BallBaseController& ball, const BallSkillCard& card) const;
    void Exec(BallSkillIDs id, const Engine::Vector3& position) const;
    bool Has(BallSkillIDs id) const { return stateTable.count(id) != 0; }

private:
    std::map<BallSkillIDs, std::unique_ptr<BallSkillExecBase>> stateTable;
};

}  // namespace Ovani
