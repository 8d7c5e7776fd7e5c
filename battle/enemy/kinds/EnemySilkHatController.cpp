/*
 * Gives the hat its smoke, its turn-attack motion and its suspend record. The formation's
 * SetSilkHatAppear must come before InitAppear, which reads the earlier place and the
 * first-of-shuffle mark it stored. InitAppear also notes where the hat stands, and Dead puffs
 * smoke there. The three values go through the kind record, so a resumed hat still knows both
 * places.
 */
#include "battle/enemy/kinds/EnemySilkHatController.h"

#include <fmt/format.h>

#include "battle/enemy/EnemyKindRecords.h"
#include "battle/enemy/kinds/KindEffects.h"
#include "battle/enemy/kinds/SimpleKindBody.h"

namespace Ovani::Battle {

namespace {

using Self = EnemySilkHatController;
namespace Body = SimpleKindBody;

std::vector<float> Of(const Engine::Vector3& v) { return {v.x, v.y, v.z}; }
// A list of other than three numbers gives a default vector, so a short record is not read past
// its end.
Engine::Vector3 Of(const std::vector<float>& v) {
    return v.size() == 3 ? Engine::Vector3(v[0], v[1], v[2]) : Engine::Vector3();
}

}  // namespace

Engine::SceneObject* Self::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemySilkHat", kModel, {Body::kAppear, Body::kWait, Body::kSkill});
    Body::AddKind<Self>(o);
    return o;
}

void Self::Smoke(const Engine::Vector3& at) {
    PlayOneShotPan(kSmokeSound, 1.0f);
    KindEffects::Create(*this, kSmokeEffect, at, KindEffects::kFacePlayers, Engine::Vector3(1.0f, 1.0f, 1.0f));
    ++smokes;
    lastSmokePosition = at;
}

void Self::Start() {
    KindClips::Start();
    // A hat standing from its set-up, without an appearance, has its place now.
    if (!IsState(ObjectState::Appear)) initPosition = position();
}

void Self::InitAppear() {
    KindClips::InitAppear();
    initPosition = position();
    PlayOneShotPan(kAppearSound, 1.0f);
    if (!IsFirstAppear) Smoke(BeforetPosition);
}

void Self::InitTurnAttack() {
    turnAttackTime = 2.0f;
    KindClips::InitTurnAttack();
    PlayClip("skill");
}

void Self::Dead(int32_t damage, const Engine::Vector3& force) {
    // Tested before the base's Dead runs, so a change of state made there cannot affect the
    // choice.
    if (!IsVanishing()) Smoke(initPosition);
    KindClips::Dead(damage, force);
}

void Self::FillKindRecord(SilkHatInterruptedData& record) {
    record.IsFirstAppear = IsFirstAppear;
    record.InitPosition = Of(initPosition);
    record.BeforetPosition = Of(BeforetPosition);
}

void Self::SetInterruptedData() {
    KindClips::SetInterruptedData();
    // With no record of this kind, the three fields keep their values.
    if (!kindRecord) return;
    IsFirstAppear = kindRecord->IsFirstAppear;
    initPosition = Of(kindRecord->InitPosition);
    BeforetPosition = Of(kindRecord->BeforetPosition);
}

std::string Self::DigestState() const {
    return EnemyBaseController::DigestState() + fmt::format("|hat!{}{}", IsFirstAppear ? 'F' : 'f', smokes);
}

}  // namespace Ovani::Battle
