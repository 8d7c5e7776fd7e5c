/*
 * Turns an actuation record into bullets, effects or ball changes. Exec wraps the battle world in
 * a PlayerSkillBattleField and passes it to Actuate, which sees only the PlayerSkillField
 * interface. The card-attack kinds first ask CardAttackRecord for a filled bullet record; if a
 * table row or card is missing, they end there with the reason logged and nothing created. The
 * penetrator, the bomb and the one-way laser start from EmptyRecord and look up no card. Thunder,
 * the ball stats and the transfix buff create no bullet here but act through calls on the field.
 */
#include "battle/actuator/ActuatePlayerSkills.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "battle/actuator/PlayerSkillBattleField.h"
#include "battle/actuator/PlayerSkillBulletRules.h"
#include "battle/actuator/PlayerSkillField.h"
#include "battle/field/BallBuffLists.h"
#include "engine/core/Debug.h"

namespace Ovani {

namespace {

using Engine::Debug;
using Engine::Vector3;
namespace Rules = PlayerSkillBulletRules;

constexpr PlayerSkillID Skill(int32_t id) { return static_cast<PlayerSkillID>(id); }

constexpr ObjectID kPenetratorBullet = static_cast<ObjectID>(41);
constexpr ObjectID kLineBeamBullet = static_cast<ObjectID>(59);
constexpr EffectID kExplosionEffect = static_cast<EffectID>(21);
constexpr SoundID kSpreadBallSound = static_cast<SoundID>(40005);
// The spread and the penetrator fly at the ball's height, the bomb's explosion a little above.
constexpr float kBallHeight = 1.0f / 3.0f;
constexpr float kExplosionHeight = 0.8333333f;

// Caps before the cast, because effect powers are unsigned: 3,000,000,000 becomes 2,147,483,647,
// where a plain cast would give -1,294,967,296 and turn the power negative.
int32_t Saturated(uint32_t value) {
    return static_cast<int32_t>(std::min<uint32_t>(value, static_cast<uint32_t>(std::numeric_limits<int32_t>::max())));
}

// A record with nothing set but what the skill gives; the bullet manager fills in the shooter.
BulletCreateParam EmptyRecord(const ActuateSkillParam& param, bool isSkillItem) {
    // What is not set here keeps BulletCreateParam's defaults, attack power and scale included, so
    // a caller that needs them must set them itself.
    BulletCreateParam record;
    record.IsSkillItem = isSkillItem;
    record.SkillTableID = param.skillTableID;
    return record;
}

Master::Rec<Master::PlayerSkillEffect> EffectOf(const ActuateSkillParam& param, const PlayerSkillField& field,
                                                const char* skill) {
    // Logs a missing row once, under the skill's name, so callers only test the result and return.
    // The penetrator asks the field directly instead, since it carries on without a row.
    auto effect = field.SkillEffect(param.skillTableID);
    if (!effect) {
        Debug::LogError(fmt::format("{}: PlayerSkillEffect {} does not exist; nothing is created", skill,
                                       param.skillTableID));
    }
    return effect;
}

// The common form's record: the card's attack scaled by the effect's power, in the effect's
// attribute. None, with the reason logged, when the effect or the card is missing.
std::optional<BulletCreateParam> CardAttackRecord(const ActuateSkillParam& param, const PlayerSkillField& field,
                                                  const char* skill, Master::Rec<Master::PlayerSkillEffect>* effectOut = nullptr) {
    // The effect is checked before the card, so when both are missing only the effect is reported.
    auto effect = EffectOf(param, field, skill);
    if (!effect) return std::nullopt;
    const std::optional<int32_t> attack = field.CardAttack(param.cardIndex);
    if (!attack) {
        Debug::LogError(fmt::format("{}: no battle card at index {}; nothing is created", skill, param.cardIndex));
        return std::nullopt;
    }
    // A card attack is marked as a skill item whatever the incoming record's isSkillItem says.
    BulletCreateParam record = EmptyRecord(param, true);
    record.AttackPower = Rules::CardAttackPower(*attack, effect->Power);
    record.Attribute = static_cast<int32_t>(effect->Attribute);
    // Written only on success: callers may dereference their effect only after they have tested
    // the returned record.
    if (effectOut) *effectOut = effect;
    return record;
}

}  // namespace

void ActuatePlayerSkill::Exec(Engine::World& world, const ActuateSkillParam& content) {
    // The field is a local that ends with this call, so an Actuate must not keep a reference to
    // it.
    PlayerSkillBattleField field(world);
    Actuate(content, field);
}

// Yaw is a template integer, so only whole degrees can be given; the record's own rotation is not
// used.
template <int32_t Id, int32_t Yaw>
void ActuateSkillCardAttackBullet<Id, Yaw>::Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const {
    const auto record = CardAttackRecord(param, field, "ActuateSkillCardAttackBullet");
    if (!record) return;
    field.CreateBullet(Skill(Id), 0, param.position, Vector3(0.0f, static_cast<float>(Yaw), 0.0f), *record);
}

// The template's body is in this file, so each id and yaw used elsewhere needs its line here, with
// the same arguments as its alias in the header. Without it the program does not link.
template class ActuateSkillCardAttackBullet<PlayerSkillIDs::CrossLaser>;
template class ActuateSkillCardAttackBullet<PlayerSkillIDs::XShapeLaser, -45>;
template class ActuateSkillCardAttackBullet<PlayerSkillIDs::RotatingBlade>;
template class ActuateSkillCardAttackBullet<PlayerSkillIDs::LockOnLaser>;
template class ActuateSkillCardAttackBullet<PlayerSkillIDs::TargetPenetrateBullet>;
template class ActuateSkillCardAttackBullet<PlayerSkillIDs::Flare>;
template class ActuateSkillCardAttackBullet<PlayerSkillIDs::LockOnMeteo>;
template class ActuateSkillCardAttackBullet<PlayerSkillIDs::CircleLaser>;
template class ActuateSkillCardAttackBullet<PlayerSkillIDs::BobblingBall>;
template class ActuateSkillCardAttackBullet<PlayerSkillIDs::Breath>;
template class ActuateSkillCardAttackBullet<PlayerSkillIDs::TargetPlasma>;
template class ActuateSkillCardAttackBullet<PlayerSkillIDs::Boomerang>;
template class ActuateSkillCardAttackBullet<PlayerSkillIDs::LayStormLaser>;
template class ActuateSkillCardAttackBullet<PlayerSkillIDs::ExpandingShockWave>;
template class ActuateSkillCardAttackBullet<PlayerSkillIDs::LightningStrike>;
template class ActuateSkillCardAttackBullet<PlayerSkillIDs::LockOnTridentLaser>;

void ActuateSkillReflectLaser::Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const {
    const auto record = CardAttackRecord(param, field, "ActuateSkillReflectLaser");
    if (!record) return;
    field.CreateBullet(Skill(PlayerSkillIDs::ReflectLaser), 0, param.position, param.rotation, *record);
}

void ActuateSkillCrossReflectLaser::Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const {
    const auto record = CardAttackRecord(param, field, "ActuateSkillCrossReflectLaser");
    if (!record) return;
    // The four bullets share one record, so each hits with the full power, not a quarter of it.
    // They are created under ReflectLaser's id, while SkillTableID still names the row of the
    // skill that was actuated.
    for (const float yaw : {45.0f, 135.0f, 225.0f, 315.0f}) {
        field.CreateBullet(Skill(PlayerSkillIDs::ReflectLaser), 0, param.position, Vector3(0.0f, yaw, 0.0f), *record);
    }
}

template <int32_t Id, int32_t Yaw>
void ActuateSkillTwinLaser<Id, Yaw>::Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const {
    Master::Rec<Master::PlayerSkillEffect> effect;
    const auto record = CardAttackRecord(param, field, "ActuateSkillTwinLaser", &effect);
    if (!record) return;
    const Vector3 rotation(0.0f, static_cast<float>(Yaw), 0.0f);
    // Param1 and Param2 of the effect decide the placing only; rotation and power are the same at
    // every position.
    for (const Vector3& at : Rules::TwinPositions(param.position, effect->Param1, effect->Param2)) {
        field.CreateBullet(Skill(Id), 0, at, rotation, *record);
    }
}

template class ActuateSkillTwinLaser<PlayerSkillIDs::TwinVerticalLaser, 0>;
template class ActuateSkillTwinLaser<PlayerSkillIDs::TwinHorizonLaser, 90>;

void ActuateSkillBulletPenetrator::Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const {
    // Without its effect the ring still flies, at its default count and no power of its own.
    const auto effect = field.SkillEffect(param.skillTableID);
    // Unlike a card attack, this passes on the incoming isSkillItem flag.
    BulletCreateParam record = EmptyRecord(param, param.isSkillItem);
    if (effect) {
        // The effect's power is used as it stands, with no card attack to scale, so it has to be
        // capped to the signed range here.
        record.AttackPower = Saturated(effect->Power);
        // SizeX counts thousandths: 1500 gives a scale of 1.5. The cast comes first, so the
        // fraction is not lost to integer division.
        record.Scale = static_cast<float>(effect->SizeX) / 1000.0f;
    }
    const Vector3 at = param.position + Vector3(0.0f, kBallHeight, 0.0f);
    for (const float yaw : Rules::PenetratorYaws(effect ? effect->Param1 : 0)) {
        field.Create(kPenetratorBullet, at, Vector3(0.0f, yaw, 0.0f), record);
    }
    // Played once for the whole ring, after its bullets, and also when the effect row is missing.
    field.PlaySE(kSpreadBallSound, 1.0f);
}

void ActuateSkillPenetrateSpreadBullet::Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const {
    Master::Rec<Master::PlayerSkillEffect> effect;
    auto record = CardAttackRecord(param, field, "ActuateSkillPenetrateSpreadBullet", &effect);
    if (!record) return;
    // SizeX is in thousandths here too, so 2500 gives 2.5. It is set before the loop because every
    // bullet of the ring takes the same record.
    record->Scale = static_cast<float>(effect->SizeX) * 0.001f;
    const Vector3 at = param.position + Vector3(0.0f, kBallHeight, 0.0f);
    for (const float yaw : Rules::SpreadYaws(effect->Param1)) {
        field.CreateBullet(Skill(PlayerSkillIDs::PenetrateSpreadBullet), 0, at, Vector3(0.0f, yaw, 0.0f), *record);
    }
}

void ActuateSkillBulletExplosion::Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const {
    // No table is read, so a missing effect row cannot stop the bomb. Its record carries no attack
    // power from here and is not marked as a skill item.
    field.CreateBullet(Skill(PlayerSkillIDs::BulletBomb), 0, param.position, Vector3(), EmptyRecord(param, false));
    field.ShowEffect(kExplosionEffect, param.position + Vector3(0.0f, kExplosionHeight, 0.0f), "TransparentFX");
}

void ActuateSkillOnewayLaser::Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const {
    BulletCreateParam record = EmptyRecord(param, param.isSkillItem);
    // The side is copied from the incoming record; EmptyRecord does not carry it over.
    record.IsEnemy = param.isEnemy;
    field.Create(kLineBeamBullet, param.position, Vector3(), record);
}

void ActuateSkillSatelliteBullet::Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const {
    Master::Rec<Master::PlayerSkillEffect> effect;
    auto record = CardAttackRecord(param, field, "ActuateSkillSatelliteBullet", &effect);
    if (!record) return;
    record->IsEnemy = param.isEnemy;
    // A record without Guid text gives an empty string, and OwnGuid mode still creates the bullet
    // with it.
    record->GuidString = param.guidString.value_or(std::string());
    record->LeftTime = param.leftTime;
    auto create = [&](const BulletCreateParam& r) { field.CreateBullet(Skill(PlayerSkillIDs::SatelliteBullet), 0, param.position, Vector3(), r); };
    auto following = [&](const PlayerSkillField::Ball& ball) {
        // A fresh copy for each ball, so that one ball's skill id and Guid never reach the next;
        // power, side and left time stay as the skill set them.
        BulletCreateParam r = *record;
        r.EntryBallSkillID = ball.specialMoveEffectID;
        r.GuidString = ball.guidString;
        create(r);
    };
    switch (Rules::SatelliteModeOf(effect->Param1)) {
        case Rules::SatelliteMode::OwnGuid: create(*record); break;
        case Rules::SatelliteMode::CurrentBall:
            // The first control ball counts as the current one; with no ball in play nothing is
            // created. The list is held in the if statement so that the reference to its front
            // stays valid during the call.
            if (const auto balls = field.ControlBalls(); !balls.empty()) following(balls.front());
            break;
        case Rules::SatelliteMode::EveryBall:
            for (const auto& ball : field.ControlBalls()) following(ball);
            break;
        case Rules::SatelliteMode::None: break;
    }
}

// The incoming record is ignored, so neither a missing effect row nor a missing card stops the
// bolt.
void ActuateSkillThunder::Actuate(const ActuateSkillParam&, PlayerSkillField& field) const {
    // The bolt takes no card: it is the same skill whoever draws it.
    field.EntrySkillAll(PlayerSkillID(PlayerSkillIDs::Thunder));
}

template <BallStat Stat>
void ActuateSkillBallStat<Stat>::Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const {
    const auto effect = EffectOf(param, field, "ActuateSkillBallStat");
    if (!effect) return;
    const int32_t value = Saturated(effect->Power);
    // Stat is fixed at compile time, so each instantiation takes one branch. A new BallStat needs
    // a case here and an instantiation below; without the case it would change nothing.
    switch (Stat) {
        case BallStat::Life: field.AddBallLifeAll(value); break;
        case BallStat::Barrier: field.AddBallBarrierAll(value); break;
        case BallStat::SafetyBarrier: field.AddSafetyBarrierAll(value); break;
    }
}

template class ActuateSkillBallStat<BallStat::Life>;
template class ActuateSkillBallStat<BallStat::Barrier>;
template class ActuateSkillBallStat<BallStat::SafetyBarrier>;

void ActuateSkillTransfixBuff::Actuate(const ActuateSkillParam& param, PlayerSkillField& field) const {
    constexpr float kAttackRate = 0.2f, kDuration = 5.0f;
    // The row is needed only for its BehaviorType, the id the buff is added under; rate and
    // duration are the constants above. Without the row there is no buff.
    const auto effect = EffectOf(param, field, "ActuateSkillTransfixBuff");
    if (!effect) return;
    // Both buff types sit in one parameter object under one timer, so the stronger attack and the
    // piercing run out together.
    auto buff = std::make_shared<BallBuffParameter>();
    buff->AddBuffType({BallBuffType::AttackPower, 0, 0, kAttackRate, false});
    buff->AddBuffType({BallBuffType::Transfix, 0, 0, 0.0f, false});
    buff->StartTimer(kDuration);
    field.AddCurrentBallBuff(static_cast<PlayerSkillID>(effect->BehaviorType), std::move(buff));
}

}  // namespace Ovani
