/*
 * Prepares a ball from the card that launched it. The registry looks up the executor by skill id,
 * and its Add writes the flags, ability effects, attack and attribute before calling the skill's
 * own AddSkill, which may overwrite them. Power values come from the card's attack and a move
 * parameter in thousandths. Executors write just to the ball they are given, except that the
 * multi-ball parent also asks the ball manager for children.
 */
#include "battle/skill/BallSkillExecutors.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "battle/field/BallManager.h"
#include "battle/skill/BallKinds.h"
#include "battle/skill/SpecialBallController.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Engine::Vector3;

namespace {

// truncate(attack × value × 0.001): the product in integers, then single precision.
int32_t Thousandths(int32_t attack, int64_t value) {
    // The product is formed in 64 bits because attack times value can exceed 32 bits. The cast
    // drops the fraction: 333 × 1500 = 499500, times 0.001 is 499.5, which gives 499.
    return static_cast<int32_t>(static_cast<float>(static_cast<int64_t>(attack) * value) * 0.001f);
}

}  // namespace

// Numbers start at one, so Param(1) reads index 0. A number outside the list gives 0 as well, and
// every value derived from it becomes 0.
int32_t BallSkillCard::Param(int n) const {
    if (!effect || n < 1 || n > static_cast<int>(effect->param.size())) return 0;
    return effect->param[static_cast<size_t>(n - 1)];
}

// Without an effect the power counts as 0, so a skill with scaled attack then gets an attack of 0,
// not the card's plain attack.
int32_t BallSkillCard::ScaledAttack() const { return Thousandths(attack, effect ? effect->power : 0); }

int32_t BallSkillCard::AttackTimes(int n) const { return Thousandths(attack, Param(n)); }

void BallSkillExecBase::Add(BallBaseController& ball, const BallSkillCard& card) {
    ball.SetBallFlags(Flag(BallFlags::TouchEvent));
    if (id_ != BallSkillIDs::Normal) ball.SetBallFlags(Flag(BallFlags::SpecialShot));
    // Replaces the whole list: a present but empty card list clears the ball's effects, while a
    // null pointer leaves them alone.
    if (card.abilityEffects) ball.inGameAbilityEffectList.assign(card.abilityEffects->begin(), card.abilityEffects->end());
    ball.attackPower = scaledAttack_ ? card.ScaledAttack() : card.attack;
    ball.attributeID = card.attribute;
    // Runs last so that a skill can override the common values, as the multi-ball child does with
    // its attack and attribute.
    AddSkill(ball, card);
}

void BallSkillExecMultiBall::AddSkill(BallBaseController& ball, const BallSkillCard& card) {
    // A child returns here and so never sets children of its own.
    if (ball.objectID == BallObjectIDs::Ball_Multi_Child) {
        ball.attackPower = card.ScaledAttack();
        ball.attributeID = card.effect ? card.effect->attribute : AttributeID::None;
        return;
    }
    if (ball.objectID != BallObjectIDs::Ball_Multi_Parent) return;
    // Only the turn player sets the children; the room makes them on the other clients.
    const auto* director = ball.sceneObject()->world().Find<Network::Ports::IBattleDirector>();
    auto* balls = BallManager::Instance();
    // If the director or the ball manager is absent, or it is another player's turn, the parent
    // keeps its common values and no children are made on this client.
    if (!director || !director->IsMyTurn() || !balls) return;
    const Vector3 euler = ball.transform()->eulerAngles();
    // With Param1 = 3 the angles are 0°, 120° and 240°, giving offsets of about (0, 0, 1.5), (1.3,
    // 0, -0.75) and (-1.3, 0, -0.75). With 2 they are 90° and 270°, one child on each side. Zero
    // or less makes none.
    EachChildOffset(card.Param(1), [&](const Vector3& offset) {
        balls->CreateBall(static_cast<int32_t>(BallSkillIDs::MultiBall), 1, ball.CardIndex(), ball.position() + offset, euler,
                          ball.life(), ObjectState::Wait, card.effect ? card.effect->id : 0u, ball.BallSkillLife, 0, 0.0f, 0,
                          0.0f);
    });
}

void BallSkillExecRepeatedlyHit::AddSkill(BallBaseController& ball, const BallSkillCard& card) {
    auto* special = dynamic_cast<SpecialBallController*>(&ball);
    if (!special) return;
    special->randaNum = card.Param(2);
    // Interval and launch speed are stored in thousandths: a Param3 of 200 becomes 0.2.
    special->randaInterval = static_cast<float>(card.Param(3)) * 0.001f;
    special->randalaunchSpeed = static_cast<float>(card.Param(5)) * 0.001f;
    // Fresh default records replace whatever the ball held, so nothing from an earlier use remains
    // in fields not set below.
    special->EnemyDamageParameters.assign(4, EnemyDamageParameter{});
    // The position in this array fixes each record's role, and the ball sends the records on in
    // the same order. With attack 1000 and Param4 = 1500, the Launch record at index 1 gets 1500
    // damage.
    const int params[4] = {1, 4, 6, 7};  // Randa, Launch, Landing, Bound
    for (int i = 0; i < 4; ++i) {
        special->EnemyDamageParameters[static_cast<size_t>(i)].Guid = ball.guid();
        special->EnemyDamageParameters[static_cast<size_t>(i)].Damage = card.AttackTimes(params[i]);
    }
}

void BallSkillExecCuttingIronSword::AddSkill(BallBaseController& ball, const BallSkillCard& /*card*/) {
    // A fixed value, whatever the card or its move says.
    ball.speedPower = 100.0f;
}

template <BallSkillIDs Id>
void BallSkillExecExploding<Id>::AddSkill(BallBaseController& ball, const BallSkillCard& card) {
    if (auto* special = dynamic_cast<SpecialBallController*>(&ball)) special->ExplosionPower = card.AttackTimes(1);
}
// The template's body is in this source file, so these lines emit both versions for other files to
// link against; a further exploding skill gets its own line here.
template class BallSkillExecExploding<BallSkillIDs::LifeConsumptionBall>;
template class BallSkillExecExploding<BallSkillIDs::AdrenalineRushBall>;

void BallSkillExecExpandingBall::AddSkill(BallBaseController& ball, const BallSkillCard& card) {
    auto* special = dynamic_cast<SpecialBallController*>(&ball);
    if (!special) return;
    special->ExplosionPower = card.AttackTimes(4);
    // The position and the unit scale are set afresh, so the ball does not start from values it
    // held before. A ball that is not a special ball has already returned with its scale
    // untouched.
    special->LastBallPosition = ball.position();
    ball.transform()->set_localScale(Vector3::one());
}

BallSkillExecSkillID::BallSkillExecSkillID() {
    AddState(BallSkillIDs::Normal, std::make_unique<BallSkillExecNormal>());
    AddState(BallSkillIDs::AliceBall, std::make_unique<BallSkillExecAliceBall>());
    AddState(BallSkillIDs::MultiBall, std::make_unique<BallSkillExecMultiBall>());
    AddState(BallSkillIDs::PlasmaBall, std::make_unique<BallSkillExecPlasmaBall>());
    AddState(BallSkillIDs::NapalmBall, std::make_unique<BallSkillExecNapalmBall>());
    AddState(BallSkillIDs::BomberBall, std::make_unique<BallSkillExecBomberBall>());
    AddState(BallSkillIDs::Meteo, std::make_unique<BallSkillExecMeteo>());
    AddState(BallSkillIDs::RepeatedlyHit, std::make_unique<BallSkillExecRepeatedlyHit>());
    AddState(BallSkillIDs::CuttingIronSword, std::make_unique<BallSkillExecCuttingIronSword>());
    AddState(BallSkillIDs::Option, std::make_unique<BallSkillExecOption>());
    AddState(BallSkillIDs::LifeConsumptionBall, std::make_unique<BallSkillExecLifeConsumptionBall>());
    AddState(BallSkillIDs::AdrenalineRushBall, std::make_unique<BallSkillExecAdrenalineRushBall>());
    AddState(BallSkillIDs::PoisonFloor, std::make_unique<BallSkillExecPoisonFloor>());
    AddState(BallSkillIDs::PoisonRupture, std::make_unique<BallSkillExecPoisonRupture>());
    AddState(BallSkillIDs::SuperBall, std::make_unique<BallSkillExecSuperBall>());
    AddState(BallSkillIDs::SwingPower, std::make_unique<BallSkillExecSwingPower>());
    AddState(BallSkillIDs::TimeIncrease, std::make_unique<BallSkillExecTimeIncrease>());
    AddState(BallSkillIDs::WeaverWall, std::make_unique<BallSkillExecWeaverWall>());
    AddState(BallSkillIDs::ExpandingBall, std::make_unique<BallSkillExecExpandingBall>());
    AddState(BallSkillIDs::WallHitSpreadBullet, std::make_unique<BallSkillExecWallHitSpreadBullet>());
}

void BallSkillExecSkillID::AddState(BallSkillIDs id, std::unique_ptr<BallSkillExecBase> executor) {
    // emplace leaves the existing entry in place when the id is taken, so the first executor
    // survives and the second is discarded before the throw.
    if (!stateTable.emplace(id, std::move(executor)).second) {
        throw std::logic_error("ball skill " + std::to_string(static_cast<int32_t>(id)) + " is registered twice");
    }
}

// Throws for an unknown id, unlike Exec, which ignores one. Callers that must carry on test Has
// first.
void BallSkillExecSkillID::Add(BallSkillIDs id, BallBaseController& ball, const BallSkillCard& card) const {
    const auto it = stateTable.find(id);
    if (it == stateTable.end()) {
        throw std::out_of_range("ball skill " + std::to_string(static_cast<int32_t>(id)) + " has no executor");
    }
    it->second->Add(ball, card);
}

void BallSkillExecSkillID::Exec(BallSkillIDs id, const Vector3& position) const {
    if (const auto it = stateTable.find(id); it != stateTable.end()) it->second->Exec(position);
}

}  // namespace Ovani
