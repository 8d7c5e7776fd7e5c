/*
 * Gives the egg enemies their motions, rolling sound and death sequence on top of the enemy base.
 * The state hooks let the base act first and then start the matching clip from clips_. A death
 * runs in two steps: InitDead stores where the egg fell and may arm the split delay, then
 * UpdateDead counts that delay down and keeps trying Hatch. ChildEnemyCreated, IsSEPlayStart and
 * the optional delay carry this state between frames, and Initialize resets all three.
 */
#include "battle/enemy/kinds/EnemyEggBase.h"

#include <fmt/format.h>

#include "battle/enemy/kinds/ChargeBossParts.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/enemy/kinds/FlowStates.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/json/JsonUtility.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;

namespace {
constexpr float kSplitSEDelay = 0.5f;
constexpr Body::Motion kDeadFinish{"dead_finish", 0.5f, false}, kAttack02{"attack_02", 1.5f, false};
}  // namespace

// A hash of 0 marks a boss motion the model does not have. InitTurnAttack and
// GetDeadFinishAnimeNameHash test for it and fall back to another clip.
EnemyEggBase::Clips::Clips(const char* model, bool hasBossMotions)
    : anim_appear(Body::MotionHash(model, "appear")),
      anim_damage(Body::MotionHash(model, "damage")),
      anim_dead(Body::MotionHash(model, "dead")),
      anim_dead_finish(hasBossMotions ? Body::MotionHash(model, "dead_finish") : 0),
      anim_move(Body::MotionHash(model, "move")),
      anim_wait(Body::MotionHash(model, "wait")),
      anim_attack(Body::MotionHash(model, "attack")),
      anim_attack02(hasBossMotions ? Body::MotionHash(model, "attack_02") : 0) {}

// Pass the same hasBossMotions here as to Clips, otherwise a hash would refer to a motion the
// template was never given.
Engine::SceneObject* EnemyEggBase::BuildBody(Engine::Scene& scene, const char* name, const char* model, bool hasBossMotions) {
    return hasBossMotions ? Body::Build(scene, name, model,
                                     {Body::kAppear, Body::kDamage, Body::kDead, kDeadFinish, Body::kMove, Body::kWait, Body::kAttack,
                                      kAttack02})
                       : Body::Build(scene, name, model,
                                     {Body::kAppear, Body::kDamage, Body::kDead, Body::kMove, Body::kWait, Body::kAttack});
}

void EnemyEggBase::Initialize() {
    EnemyBaseController::Initialize();
    IsSEPlayStart = ChildEnemyCreated = false;
    splitSELeft_.reset();
}

void EnemyEggBase::InitAppear() {
    EnemyBaseController::InitAppear();
    Body::Play(*this, clips_.anim_appear);
}

void EnemyEggBase::InitWait() {
    EnemyBaseController::InitWait();
    Body::Play(*this, clips_.anim_wait, blendTime);
}

void EnemyEggBase::InitMove() {
    EnemyBaseController::InitMove();
    Body::Play(*this, clips_.anim_move);
    // The last move may have ended with the latch still set, which would mute the first loop of
    // this one.
    if (sounds_.restartsOnMove) IsSEPlayStart = false;
}

void EnemyEggBase::UpdateMove(float deltaTime) {
    EnemyBaseController::UpdateMove(deltaTime);
    const Engine::SimpleAnimator* animator = simpleAnimator();
    if (!animator) return;
    const float t = animator->CurrentTime(0);
    // With moveSEFrame at 0.9, a clip time of 0.95 plays the sound and sets the latch; later
    // frames of that loop stay silent until the time wraps to, say, 0.05 and clears it below.
    if (t > moveSEFrame && !IsSEPlayStart) {
        const IBattleDirector* director = GameManager();
        const bool quiet =
            sounds_.quietInUnionVorch && director && director->CurrentGameState() == FlowStates::UnionVorchPerformance;
        if (!quiet) {
            PlayOneShotPan(sounds_.move, 1.0f);
            ++moveSECount;
        }
        // Set even when the sound was kept quiet, so a performance that ends in mid loop does not
        // let it start late.
        IsSEPlayStart = true;
    }
    if (t < 0.1f) IsSEPlayStart = false;
}

void EnemyEggBase::InitDamage() {
    EnemyBaseController::InitDamage();
    // Tested after the base has run, because the damage clip belongs only to an egg that is still
    // in the Damage state.
    if (IsState(ObjectState::Damage)) Body::Play(*this, clips_.anim_damage, blendTime);
}

void EnemyEggBase::InitDead() {
    // Taken before the base's InitDead; Hatch adds each entry's offset to this point.
    deathPosition_ = position();
    EnemyBaseController::InitDead();
    Body::Play(*this, clips_.anim_dead, blendTime);
    // The split sound follows the row alone, whether or not the egg has anything to hatch.
    if (Parameter && Parameter->Param1 > 0) splitSELeft_ = kSplitSEDelay;
}

void EnemyEggBase::UpdateDead(float deltaTime) {
    EnemyBaseController::UpdateDead(deltaTime);
    // Tried on every frame of the death, since the turn or the registry may not allow it yet;
    // ChildEnemyCreated ends the attempts.
    Hatch();
    if (!splitSELeft_) return;
    *splitSELeft_ -= deltaTime;
    // In frames of 0.2 s the delay goes 0.3, 0.1, -0.1, so the sound plays on the third. Emptying
    // the optional keeps it from playing again.
    if (*splitSELeft_ > 0.0f) return;
    splitSELeft_.reset();
    PlayOneShotPan(sounds_.split, 1.0f);
    ++splitSECount;
}

void EnemyEggBase::InitTurnAttack() {
    EnemyBaseController::InitTurnAttack();
    if (!IsDeckHPAttack()) return;
    Body::Play(*this, IsStrongAttack() && clips_.anim_attack02 ? clips_.anim_attack02 : clips_.anim_attack);
}

void EnemyEggBase::Hatch() {
    if (ChildEnemyCreated || !ChargeBoss::IsMyTurn(*this)) return;
    ObjectManager* registry = objectManager();
    const auto* master = Master::MasterDataManager::Instance();
    const std::vector<HatchEntry> entries = HatchEntries();
    // Nothing to hatch leaves the egg unhatched.
    if (!registry || !master || entries.empty()) return;
    // Set before the loop, so an entry without a row is logged once and skipped, not retried each
    // frame.
    ChildEnemyCreated = true;
    for (const HatchEntry& e : entries) {
        const auto row = master->GetEnemyParameter(e.EnemyParameterTableID);
        if (!row) {
            Engine::Debug::LogError(fmt::format("Egg {}: no EnemyParameter {}; that egg is not hatched", guid().ToString(),
                                                e.EnemyParameterTableID));
            continue;
        }
        // The parameter row only decides which object is created; the row's id, the levels and the
        // entry index reach the child through this record, sent as JSON.
        const EnemyChildCreateParam record{e.EnemyParameterTableID, e.Level, e.LevelAtk, e.entryIndex};
        registry->EntryChild(this, static_cast<ObjectID>(row->EnemyTableId), ObjectTypeID::Enemy, deathPosition_ + e.OffsetPosition,
                             e.OffsetRotation, 0, Engine::JsonUtility::ToJson(record));
    }
}

}  // namespace Ovani::Battle
