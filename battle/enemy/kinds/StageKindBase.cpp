#include "battle/enemy/kinds/StageKindBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "battle/enemy/EnemyBaseBody.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/ObjectManager.h"
#include "data/master/EnemyRecords.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

int32_t StageKindBase::Hash(const std::string& name) { return Engine::SimpleAnimator::StringToHash(name); }

StageKindBase::Clips StageKindBase::Clips::Of(const std::string& prefix, bool hasMove, bool hasDamage, bool hasDeadFinish) {
    Clips c;
    c.appear = Hash(prefix + "appear");
    c.move = hasMove ? Hash(prefix + "move") : 0;
    c.wait = Hash(prefix + "wait");
    // A kind without a damage motion of its own shows its wait when hit.
    c.damage = hasDamage ? Hash(prefix + "damage") : c.wait;
    c.dead = Hash(prefix + "dead");
    c.deadFinish = hasDeadFinish ? Hash(prefix + "dead_finish") : 0;
    return c;
}

Engine::SceneObject* StageKindBase::BuildBody(Engine::Scene& scene, const char* name, const std::string& prefix,
                                              std::initializer_list<const char*> names) {
    // The charging bosses' body (the enemy's collider, tag, layer and the base's clips with the five
    // usual motions of the prefix), with the kind's other names.
    Engine::SceneObject* o = ChargeBoss::BuildBody(scene, name, prefix, {});
    AddClips(o, prefix, names);
    return o;
}

void StageKindBase::AddClips(Engine::SceneObject* body, const std::string& prefix, std::initializer_list<const char*> names) {
    auto* animator = body->GetComponent<Engine::SimpleAnimator>();
    for (const char* n : names) {
        const std::string motion(n);
        if (animator->IsExist(Hash(prefix + motion))) continue;
        const bool loop = motion.ends_with("wait") || motion.ends_with("move");
        animator->clipList.push_back(EnemyBaseBody::NewClip({prefix, motion}, loop ? 1.0f : 0.8f, loop));
    }
}

void StageKindBase::Play(int32_t hash, bool blend) const {
    Engine::SimpleAnimator* animator = simpleAnimator();
    if (hash == 0 || !animator || !animator->IsExist(hash)) return;
    animator->Play(0, hash, blend ? blendTime : 0.0f, 0.0f);
}

void StageKindBase::EnsureSetUp() {
    if (!setUp_) setUp_ = SetUpFromRows();
}

void StageKindBase::Initialize() {
    EnemyBaseController::Initialize();
    setUp_ = false;
}

void StageKindBase::Start() {
    EnemyBaseController::Start();
    EnsureSetUp();
}

void StageKindBase::LateUpdateObject(float deltaTime) {
    EnemyBaseController::LateUpdateObject(deltaTime);
    EnsureSetUp();
}

void StageKindBase::InitAppear() {
    EnemyBaseController::InitAppear();
    Play(clips().appear, false);
    setUp_ = SetUpFromRows();
}

void StageKindBase::InitMove() {
    EnemyBaseController::InitMove();
    Play(clips().move, false);
}

void StageKindBase::InitWait() {
    EnsureSetUp();
    EnemyBaseController::InitWait();
    Play(clips().wait, clips().blendWait);
}

void StageKindBase::InitDamage() {
    EnemyBaseController::InitDamage();
    // A hit that took the last life has sent it into Dead, which plays its own motion.
    if (IsState(ObjectState::Damage)) Play(clips().damage, clips().blendDamage);
}

void StageKindBase::InitDead() {
    EnemyBaseController::InitDead();
    Play(clips().dead, clips().blendDead);
}

void StageKindBase::OpenInvincibleWindow(float seconds) {
    SetInvincibleTimer(seconds);
    windowTimer_ = seconds;
}

void StageKindBase::UpdateObject(float deltaTime) {
    EnemyBaseController::UpdateObject(deltaTime);
    if (windowTimer_ > 0.0f) windowTimer_ = std::max(windowTimer_ - deltaTime, 0.0f);
}

void StageKindBase::OnDestroy() {
    hooks_.RemoveAll(*this);
    windowTimer_ = 0.0f;
    EnemyBaseController::OnDestroy();
}

float StageKindBase::SharedSeconds(int32_t minMs, int32_t maxMs, int32_t draw, float fallback) const {
    if (minMs < 1 || maxMs < 1 || minMs >= maxMs) return fallback;
    const int32_t ms = Engine::SeededChoice(Engine::Random::Current(), objectRandSeed + draw,
                                            [&](Engine::Random& random) { return random.Range(minMs, maxMs); });
    return static_cast<float>(ms) / 1000.0f;
}

void StageKindBase::StackKindLine(const std::string& json) const {
    if (ObjectManager* registry = objectManager()) registry->interruptedRecords().emplace_back(guid().ToString(), json);
}

bool StageKindBase::IsBallPlayFrame() {
    BallManager* balls = BallManager::Instance();
    const BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr;
    return ball && ball->IsLifeDuringConsumption();
}

bool StageKindBase::IsStepDecidingFrameOf(const EnemyBaseController& enemy) {
    if (!enemy.sceneObject()) return false;
    Engine::World& world = enemy.sceneObject()->world();
    // The step belongs to the turn whose play the ball is: once the turn has passed, the last ball
    // may still be using up its life on a client that is behind, and the new turn player must not
    // decide on those frames, or its copy runs a step the others took no part in.
    const auto* director = world.Find<Network::Ports::IBattleDirector>();
    if (!director || !director->isPlay() || !AppNetworkManager::Of(world).IsMyTurn()) return false;
    BallManager* balls = BallManager::Instance();
    const BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr;
    return ball && ball->IsLifeDuringConsumption() && !ball->IsFinish();
}

void StageKindBase::DecideStep(int32_t step) {
    if (sceneObject()) AppNetworkManager::Of(sceneObject()->world()).StageKindStep(*this, step);
}

int32_t StageKindBase::Param1() const { return Parameter ? Parameter->Param1 : 0; }
int32_t StageKindBase::Param2() const { return Parameter ? Parameter->Param2 : 0; }

// The window is left out: only the turn player's copy decides by it, and each client's runs from
// the moment the window reached it.
std::string StageKindBase::DigestState() const { return EnemyBaseController::DigestState(); }

}  // namespace Ovani::Battle
