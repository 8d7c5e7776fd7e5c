#include "battle/enemy/kinds/EnemyStagePillars.h"

#include <fmt/format.h>

#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

namespace {
constexpr float kDefaultPillarLife = 3.0f;

template <class Kind>
Engine::SceneObject* Build(Engine::Scene& scene, const char* name, const char* prefix, std::initializer_list<const char*> names) {
    Engine::SceneObject* o = StageKindBase::BuildBody(scene, name, prefix, names);
    o->AddComponent<Kind>();
    return o;
}

// A pillar's or a wall's names: appear at once, the others with the blend.
StageKindBase::Clips PartClips(const char* prefix, bool hasMove, bool hasDamage = false) {
    return StageKindBase::Clips::Of(prefix, hasMove, hasDamage, false);
}
}  // namespace

// ----- the crumbling pillars

bool EnemyCrumblingPillarBase::SetUpFromRows() {
    InitDeadTimer();
    return true;
}

void EnemyCrumblingPillarBase::InitDeadTimer() {
    // Drawn from the shared seed: a draw per client would crumble it on one client only.
    lifeTimer = SharedSeconds(Param1(), Param2(), 0, kDefaultPillarLife);
}

void EnemyCrumblingPillarBase::UpdateDeadTimer(float deltaTime) {
    if (!IsBallPlayFrame() || IsLifeZero()) return;
    lifeTimer -= deltaTime;
    if (lifeTimer <= 0.0f && IsStepDecidingFrame()) DecideStep(kCrumbleStep);
}

bool EnemyCrumblingPillarBase::ApplyStep(int32_t step, const Engine::Vector3&) {
    if (step != kCrumbleStep) return false;
    // A pillar its ball already broke on this client takes no second death.
    if (IsLifeZero()) return true;
    lifeTimer = 0.0f;
    // It crumbles with the life it had left: the death takes a life already spent.
    const int32_t rest = life;
    life = 0;
    SettingObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero), true);
    Dead(rest, deadAddForce);
    return true;
}

// Counted in the late pass, once the ball has spent its life for the frame, while it waits or moves.
void EnemyCrumblingPillarBase::LateUpdateObject(float deltaTime) {
    StageKindBase::LateUpdateObject(deltaTime);
    if (IsState(ObjectState::Wait) || IsState(ObjectState::Move)) UpdateDeadTimer(deltaTime);
}

// The count left is each copy's own (the ball plays on each client's frames); what the room shares
// of it is the crumble, which shows in the pillar's life and state.
std::string EnemyCrumblingPillarBase::DigestState() const { return StageKindBase::DigestState(); }

Engine::SceneObject* EnemySandPillarController::BuildTemplate(Engine::Scene& scene) {
    return Build<EnemySandPillarController>(scene, "EnemySandPillar", "anm_enm001001802_", {"appear", "move", "wait", "dead"});
}
const StageKindBase::Clips& EnemySandPillarController::clips() const {
    static const Clips kClips = PartClips("anm_enm001001802_", true);
    return kClips;
}

Engine::SceneObject* EnemyMagmaPillarController::BuildTemplate(Engine::Scene& scene) {
    return Build<EnemyMagmaPillarController>(scene, "EnemyMagmaPillar", "anm_enm001002002_", {"appear", "move", "wait", "dead"});
}
const StageKindBase::Clips& EnemyMagmaPillarController::clips() const {
    static const Clips kClips = PartClips("anm_enm001002002_", true);
    return kClips;
}

// ----- the walls

Engine::SceneObject* EnemySandWallController::BuildTemplate(Engine::Scene& scene) {
    return Build<EnemySandWallController>(scene, "EnemySandWall", "anm_enm001001803_", {"appear", "wait", "dead"});
}
const StageKindBase::Clips& EnemySandWallController::clips() const {
    static const Clips kClips = [] {
        Clips c = PartClips("anm_enm001001803_", false);
        c.damage = 0;  // its damage state plays nothing
        return c;
    }();
    return kClips;
}
void EnemySandWallController::InitAppear() {
    StageKindBase::InitAppear();
    PlayOneShotPan(se_enemy_sandwall_wall_appear, 1.0f);
}

Engine::SceneObject* EnemyMagmaWallController::BuildTemplate(Engine::Scene& scene) {
    return Build<EnemyMagmaWallController>(scene, "EnemyMagmaWall", "anm_enm001002003_", {"appear", "wait", "dead"});
}
const StageKindBase::Clips& EnemyMagmaWallController::clips() const {
    static const Clips kClips = PartClips("anm_enm001002003_", false);
    return kClips;
}

// ----- the ice and flame pillars

Engine::SceneObject* EnemyIcePillarController::BuildTemplate(Engine::Scene& scene) {
    return Build<EnemyIcePillarController>(scene, "EnemyIcePillar", "anm_enm001001902_", {"appear", "wait", "dead"});
}
const StageKindBase::Clips& EnemyIcePillarController::clips() const {
    static const Clips kClips = PartClips("anm_enm001001902_", false);
    return kClips;
}

Engine::SceneObject* EnemyFlamePillarController::BuildTemplate(Engine::Scene& scene) {
    return Build<EnemyFlamePillarController>(scene, "EnemyFlamePillar", "anm_enm001001903_", {"appear", "wait", "dead"});
}
const StageKindBase::Clips& EnemyFlamePillarController::clips() const {
    static const Clips kClips = PartClips("anm_enm001001903_", false);
    return kClips;
}

}  // namespace Ovani::Battle
