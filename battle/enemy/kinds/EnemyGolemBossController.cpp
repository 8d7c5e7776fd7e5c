#include "battle/enemy/kinds/EnemyGolemBossController.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "battle/enemy/EnemyKindRecords.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyClipTemplate.h"
#include "battle/enemy/kinds/EnemyGolemHandController.h"
#include "battle/enemy/kinds/KindAssets.h"
#include "data/master/EnemyRecords.h"
#include "engine/anim/NameHash.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/math/EulerParts.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RememberedCast.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

int32_t Hash(const char* name) { return Engine::NameHash(name); }

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// The remainder after division by 1, in 0..1 also for a negative value.
float Frac(float v) {
    const float f = v - std::floor(v);
    return f >= 1.0f ? 0.0f : f;
}

}  // namespace

namespace GolemOrbit {

float Phase(float start, double elapsed, float period) {
    // No cycle to run on: `fmod(t, 0)` would make every hand's position NaN.
    if (!(period > 0.0f)) return Frac(start);
    const double turn = std::fmod(elapsed, static_cast<double>(period)) / static_cast<double>(period);
    return Frac(start + static_cast<float>(turn));
}

float Radius(float rate, float radiusMin, float radiusMax) {
    const float span = radiusMax - radiusMin;
    return rate < 0.5f ? radiusMin + 2.0f * rate * span : radiusMax - 2.0f * (rate - 0.5f) * span;
}

float SlotAngle(float rotRate, int32_t k, int32_t count) {
    if (count < 1) count = 1;
    float a = rotRate * 360.0f + static_cast<float>(k) * 360.0f / static_cast<float>(count);
    // Slots beyond one turn (a hand counted past the hands that appeared) wrap round. Within one
    // turn the remainder is the angle itself, and within the next it is the angle less one turn,
    // which is exact there (both lie within a factor of two of each other): what fmod gives.
    if (a >= 0.0f && a < 360.0f) return a;
    if (a >= 360.0f && a < 720.0f) return a - 360.0f;
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a;
}

float HandYaw(float angle, bool isLeft) {
    float yaw = 360.0f - (isLeft ? angle + 180.0f : angle);
    if (yaw < 0.0f) yaw += 360.0f;
    return yaw;
}

}  // namespace GolemOrbit

bool GolemHandPlaces::Again(float rotRate, int32_t handCount, float radius, const Engine::Vector3& at) {
    const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    if (orbit_ != 0 && bits(rotRate) == rotRate_ && handCount == handCount_ && bits(radius) == radius_ && bits(at.x) == x_ &&
        bits(at.z) == z_) {
        return true;
    }
    rotRate_ = bits(rotRate);
    handCount_ = handCount;
    radius_ = bits(radius);
    x_ = bits(at.x);
    z_ = bits(at.z);
    ++orbit_;
    return false;
}

const GolemHandPlaces::Place* GolemHandPlaces::Kept(int32_t slot, bool isLeft) const {
    if (slot < 0 || static_cast<size_t>(slot) >= places_.size()) return nullptr;
    const Place& p = places_[static_cast<size_t>(slot)];
    return p.orbit == orbit_ && p.isLeft == isLeft ? &p : nullptr;
}

const GolemHandPlaces::Place& GolemHandPlaces::Keep(int32_t slot, bool isLeft, const Engine::Vector3& position,
                                                    const Engine::Quaternion& rotation) {
    const auto at = static_cast<size_t>(slot);
    if (at >= places_.size()) places_.resize(at + 1);
    places_[at] = {position, rotation, isLeft, orbit_};
    return places_[at];
}

using Boss = EnemyGolemBossController;
using Hand = EnemyGolemHandController;

Engine::SceneObject* Boss::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = EnemyKindTemplates::Build<Boss>(
        scene, "EnemyGolemBoss",
        KindAssets::Clips("enm001002701", {{"_appear", 1.0f}, {"_damage", 0.5f}, {"_dead", 0.6f}, {"_dead_finish", 0.5f},
                                           {"_move", 1.0f, true}, {"_skill", 1.0f}, {"_wait", 1.0f, true}, {"_attack", 1.0f},
                                           {"_attack_02", 1.2f}}),
        Engine::Vector3(2.5f, 3.0f, 2.5f));
    // Its model, painted in its attribute's colour.
    o->GetComponent<Boss>()->meshRenderer = EnemyBaseBody::AddPart(scene, o, "Model");
    return o;
}

Boss::EnemyGolemBossController()
    : anim_appear(Hash("anm_enm001002701_appear")),
      anim_damage(Hash("anm_enm001002701_damage")),
      anim_dead(Hash("anm_enm001002701_dead")),
      anim_dead_finish(Hash("anm_enm001002701_dead_finish")),
      anim_move(Hash("anm_enm001002701_move")),
      anim_skill(Hash("anm_enm001002701_skill")),
      anim_wait(Hash("anm_enm001002701_wait")),
      anim_attack(Hash("anm_enm001002701_attack")),
      anim_attack02(Hash("anm_enm001002701_attack_02")) {}

void Boss::SetParameter() {
    const int32_t p1 = Parameter ? Parameter->Param1 : 0, p2 = Parameter ? Parameter->Param2 : 0;
    const int32_t p3 = Parameter ? Parameter->Param3 : 0, p4 = Parameter ? Parameter->Param4 : 0;
    radiusAroundTime = static_cast<float>(p4) / 1000.0f * 2.0f;
    rotateRadiusMin = static_cast<float>(p2) / 1000.0f;
    rotateRadiusMax = static_cast<float>(p3) / 1000.0f;
    rotationAroundTime = static_cast<float>(p1) / 1000.0f;
    isParameterSet_ = true;
    RecountHands();
    isPrevUpdate = false;
    radRate = rotRate = prevRadRate = prevRotRate = 0.0f;
}

void Boss::RecountHands() {
    // A hand stands on the field from the moment it is linked to its boss, appeared or not.
    handCount = 0;
    for (const auto& ref : childObjectLists) {
        if (Engine::ComponentCast<Hand>(ref.get())) ++handCount;
    }
}

void Boss::RaiseRotateParameter(float radPhase, float rotPhase) {
    orbitElapsed = 0.0;
    // A phase from the room is held to the cycle: anything else would place no hand anywhere sound.
    prevRadRate = std::isfinite(radPhase) ? Frac(radPhase) : 0.0f;
    prevRotRate = std::isfinite(rotPhase) ? Frac(rotPhase) : 0.0f;
    // Held, it stands at these phases (the next hold takes its phases from here); turning, it
    // turns on from them.
    radRate = prevRadRate;
    rotRate = prevRotRate;
    ++rotateParametersReceived;
    lastReceivedRadRate = prevRadRate;
    lastReceivedRotRate = prevRotRate;
}

void Boss::SendRotateParameter() {
    if (!sceneObject()) return;
    AppNetworkManager& network = AppNetworkManager::Of(sceneObject()->world());
    if (!network.IsMyTurn()) return;
    EnemyGolemRotationParameter param;
    param.guid = guid();
    param.prevRadRate = prevRadRate;
    param.prevRotRate = prevRotRate;
    network.SendGolemHandRotateParameter(param);
}

void Boss::ReviveAllGolemHand() {
    bool any = false;
    for (const auto& ref : childObjectLists) {
        auto* hand = dynamic_cast<Hand*>(ref.get());
        if (hand && hand->Revive()) any = true;
    }
    // Nothing to summon: the turn goes on now (else the first summoned hand ends the skill).
    if (!any) turnSkillMarks.Clear(TurnSkillMark::ReviveGolemHand);
}

void Boss::RotationChildHand(float deltaTime) {
    if (handCount == 0) return;
    // Outside live play the orbit holds still too: the turn player's hits then meet the hands
    // where its own play put them, however long the room kept it waiting before.
    const IBattleDirector* director = GameManager();
    const bool held = !director || !director->isPlay() || isPaused || IsMovePaused() || [this] {
        const EnemyManager* enemies = Enemies();
        return enemies && enemies->IsMovePaused();
    }();
    if (held) {
        const bool stopping = isPrevUpdate;
        isPrevUpdate = false;
        prevRadRate = radRate;
        prevRotRate = rotRate;
        // The turn player tells the room where its orbit stopped: each client's orbit ran on its
        // own frames since the last resync, and the next turn player must turn it on from these
        // phases, not from where its own clock left it.
        if (stopping) SendRotateParameter();
    } else {
        if (!isPrevUpdate) {
            // It turns on from where the hold left it.
            isPrevUpdate = true;
            orbitElapsed = 0.0;
            SendRotateParameter();
        } else if (deltaTime > 0.0f) {
            orbitElapsed += deltaTime;
        }
        radRate = GolemOrbit::Phase(prevRadRate, orbitElapsed, radiusAroundTime);
        rotRate = GolemOrbit::Phase(prevRotRate, orbitElapsed, rotationAroundTime);
    }
    const float r = GolemOrbit::Radius(radRate, rotateRadiusMin, rotateRadiusMax);
    const Engine::Vector3 at = position();
    // While the orbit holds (and the boss stands) every slot's place is the one worked out last.
    const bool again = handPlaces_.Again(rotRate, handCount, r, at);
    int32_t k = 0;
    for (const auto& ref : childObjectLists) {
        auto* hand = Engine::ComponentCast<Hand>(ref.get());
        if (!hand) continue;
        // Every hand keeps its slot, a sunk one too.
        const int32_t slot = k++;
        if (hand->IsState(ObjectState::DisAppear) || hand->IsState(ObjectState::Dead)) continue;
        Engine::Transform* t = hand->transformCache();
        if (!t) continue;
        const bool isLeft = hand->IsLeft();
        const GolemHandPlaces::Place* place = again ? handPlaces_.Kept(slot, isLeft) : nullptr;
        if (!place) {
            const float a = GolemOrbit::SlotAngle(rotRate, slot, handCount);
            const float rad = a * kDegToRad;
            place = &handPlaces_.Keep(slot, isLeft, Engine::Vector3(at.x + r * std::cos(rad), 0.0f, at.z + r * std::sin(rad)),
                                      Engine::EulerYaw(GolemOrbit::HandYaw(a, isLeft)));
        }
        t->set_position(place->position);
        t->set_rotation(place->rotation);
    }
}

void Boss::LateUpdateObject(float deltaTime) {
    EnemyBaseController::LateUpdateObject(deltaTime);
    RotationChildHand(deltaTime);
}

void Boss::AddChild(ObjectBaseController* child) {
    const auto noted = static_cast<int32_t>(childObjectLists.size());
    EnemyBaseController::AddChild(child);
    if (auto* hand = dynamic_cast<Hand*>(child)) {
        hand->SetIndex(noted);
        RecountHands();
    }
}

void Boss::NotifyFinishedCreateObject() {
    RecountHands();
    // The order fixes each hand's slot on the orbit: hands first by index, then the others,
    // empty entries last.
    auto rank = [](const PooledRef<ObjectBaseController>& ref) -> std::pair<int32_t, int32_t> {
        ObjectBaseController* o = ref.get();
        if (!o) return {2, 0};
        if (const auto* hand = dynamic_cast<const Hand*>(o)) return {0, hand->HandIndex()};
        return {1, 0};
    };
    std::stable_sort(childObjectLists.begin(), childObjectLists.end(),
                     [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
}

void Boss::InitAppear() {
    EnemyBaseController::InitAppear();
    SetParameter();
    PlayAnimation(anim_appear);
}

void Boss::Initialize() {
    EnemyBaseController::Initialize();
    // Handed out again by the pool: its orbit is set up afresh.
    isParameterSet_ = false;
}

void Boss::Start() {
    EnemyBaseController::Start();
    // A formation's enemy stands from its set-up on, without an appearance of its own.
    if (!isParameterSet_) SetParameter();
}

void Boss::InitMove() {
    EnemyBaseController::InitMove();
    PlayAnimation(anim_move);
}

void Boss::InitWait() {
    EnemyBaseController::InitWait();
    PlayAnimation(anim_wait);
}

void Boss::InitDamage() {
    EnemyBaseController::InitDamage();
    if (IsState(ObjectState::Damage)) PlayAnimation(anim_damage);
}

void Boss::InitTurnAttack() {
    turnAttackTime = 2.0f;
    EnemyBaseController::InitTurnAttack();
    if (IsDeckHPAttack()) PlayAnimation(IsStrongAttack() ? anim_attack02 : anim_attack);
}

void Boss::InitDead() {
    EnemyBaseController::InitDead();
    for (const auto& ref : childObjectLists) {
        if (auto* hand = dynamic_cast<Hand*>(ref.get())) hand->RemoveHand();
    }
    PlayAnimation(anim_dead);
}

void Boss::FillKindRecord(GolemBossInterruptedData& record) {
    record.golemRadRate = radRate;
    record.golemRotRate = rotRate;
}

void Boss::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    // The orbit is set up again from its row (the hands count themselves in again as they are
    // restored) and goes on from the phases it was saved at; a phase out of the cycle is the
    // file's fault and starts the orbit from its beginning.
    SetParameter();
    if (!kindRecord) return;
    const auto phase = [&](float v, const char* key) {
        if (std::isfinite(v) && v >= 0.0f && v < 1.0f) return v;
        Engine::Debug::LogError(fmt::format("Golem {}: its suspend record's {} {} is outside 0..1", guid().ToString(), key, v));
        return 0.0f;
    };
    radRate = prevRadRate = phase(kindRecord->golemRadRate, "golemRadRate");
    rotRate = prevRotRate = phase(kindRecord->golemRotRate, "golemRotRate");
}

std::string Boss::DigestState() const {
    // The hands it holds. The resyncs stay out: the orbit stops as the turn player's field
    // holds, often as it enters a barrier's state, so its own copy takes its 1076 before the
    // barrier while the others take it after; and the phases a resync carries are where the turn
    // player's own frames had the orbit, which waiting on the room's relays stretches.
    return EnemyBaseController::DigestState() + fmt::format("|golem{}", handCount);
}

}  // namespace Ovani::Battle
