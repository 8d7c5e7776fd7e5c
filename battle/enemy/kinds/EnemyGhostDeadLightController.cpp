#include "battle/enemy/kinds/EnemyGhostDeadLightController.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/enemy/EnemyBaseBody.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyGhostLightController.h"
#include "battle/enemy/kinds/SimpleKindBody.h"
#include "battle/enemy/kinds/KindGameStates.h"
#include "battle/actuator/BulletGhostLightZoneController.h"
#include "battle/actuator/BulletManager.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace Body = SimpleKindBody;
using LitLamp = EnemyGhostDeadLightController;

namespace {
constexpr SoundID kLightSound = static_cast<SoundID>(50029);
}

Engine::SceneObject* LitLamp::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = Body::Build(scene, "EnemyGhostLightOn", EnemyGhostLightController::kModel,
                                         {Body::kAppear, Body::kDamage, Body::kDead, Body::kWait});
    LitLamp* lamp = Body::AddKind<LitLamp>(o);
    auto part = [&](const char* name) { return EnemyBaseBody::AddPart(scene, o, name); };
    LightMaterials& m = lamp->materials;
    m.lightOff = AttributeMaterials::Named("EnemyGhostLightOff");
    m.lightOn = AttributeMaterials::Named("EnemyGhostLightOn");
    m.attributeMeshList.push_back(part("Shade"));
    m.lightHeadMesh = part("Head");
    m.lightHeadOff = NewAssetMaterial("EnemyGhostLightHeadOff");
    m.lightHeadOn = NewAssetMaterial("EnemyGhostLightHeadOn");
    m.lightFilamentMesh = part("Filament");
    m.lightFilamentOff = NewAssetMaterial("EnemyGhostLightFilamentOff");
    m.lightFilamentOn = NewAssetMaterial("EnemyGhostLightFilamentOn");
    return o;
}

void LitLamp::InitAttributeMaterial() { SetLightMaterial(false); }

void LitLamp::SetLightMaterial(bool isOn) {
    if (const auto shade = (isOn ? materials.lightOn : materials.lightOff).Of(attributeID)) {
        for (auto& r : materials.attributeMeshList) GiveMaterialCopy(r.get(), shade);
    }
    // The head and the filament light up whatever the lamp's colour (not an attribute's copy).
    Battle::GiveMaterialCopy(materials.lightHeadMesh.get(), isOn ? materials.lightHeadOn : materials.lightHeadOff);
    Battle::GiveMaterialCopy(materials.lightFilamentMesh.get(), isOn ? materials.lightFilamentOn : materials.lightFilamentOff);
}

void LitLamp::Start() {
    EnemyBaseController::Start();
    if (EnemyManager* enemies = Enemies(); enemies && hooks_.empty()) {
        hooks_.Add(*enemies, &EnemyManager::OnGameStateInitEnemyAttack, {this, &LitLamp::NotifyGameStateInitEnemyAttack});
        hooks_.Add(*enemies, &EnemyManager::OnGameStateInitPlay, {this, &LitLamp::NotifyGameStateInitPlay});
    }
}

void LitLamp::OnDestroy() {
    hooks_.RemoveAll(*this);
    EnemyBaseController::OnDestroy();
}

void LitLamp::InitAppear() {
    AppearTime = appearTime;
    appearHeadStartPos = lightHeadPosition;
    appearHeadEndPos = Engine::Vector3(appearTargetPosX, appearHeadStartPos.y, appearHeadStartPos.z);
    isLightOn = isAreaOpened = false;
    EnemyBaseController::InitAppear();
    EnemyManager* enemies = Enemies();
    if (!enemies) return;
    // It stands where the group's switched-off lamp stands, at its own height.
    for (EnemyBaseController* e : enemies->Lists()) {
        if (e->groupIndex != groupIndex || e->objectID != ObjectID(EnemyGhostLightController::kObjectId)) continue;
        const Engine::Vector3 at = e->position();
        set_position(Engine::Vector3(at.x, position().y, at.z));
        break;
    }
}

void LitLamp::UpdateAppear(float deltaTime) {
    EnemyBaseController::UpdateAppear(deltaTime);
    const float rate = AppearTime > 0.0f ? std::clamp(appearTimer.time / AppearTime, 0.0f, 1.0f) : 1.0f;
    const float t = curve.Evaluate(rate);
    lightHeadPosition = appearHeadStartPos + (appearHeadEndPos - appearHeadStartPos) * t;
}

void LitLamp::ExitAppear() {
    EnemyBaseController::ExitAppear();
    LightOn();
    OpenLightArea();
    PlayOneShotPan(kLightSound, 1.0f);
}

void LitLamp::LightOn() {
    isLightOn = true;
    SetLightMaterial(true);
    lightHeadPosition = appearHeadEndPos;
}

void LitLamp::StandLit() {
    appearHeadEndPos = Engine::Vector3(appearTargetPosX, lightHeadPosition.y, lightHeadPosition.z);
    LightOn();
    OpenLightArea();
}

void LitLamp::OpenLightArea() {
    for (ObjectBaseController* child : ChildObjectArray()) {
        if (!child || child->objectID != kLightZoneObstacle) continue;
        isAreaOpened = true;
        BulletManager* bullets = sceneObject() ? BulletManager::Of(sceneObject()->world()) : nullptr;
        if (!bullets) return;
        const std::string area = child->guid().ToString();
        // A light restored with the field (a resumed battle) is not made twice.
        for (const auto& b : bullets->Lists()) {
            if (b && b->objectID == BulletGhostLightZoneController::kObjectID && b->BulletParameter &&
                b->BulletParameter->GuidString == area) {
                return;
            }
        }
        // The turn player's client makes it for the room; the others receive it.
        BulletCreateParam param;
        param.GuidString = area;
        param.Scale = lightAreaCircleSize;
        bullets->CreateBullet(BulletGhostLightZoneController::kLightAreaObjectID, 0, child->position(), Engine::Vector3(), param);
        return;
    }
}

void LitLamp::UpdateObject(float deltaTime) {
    EnemyBaseController::UpdateObject(deltaTime);
    // Its obstacle is placed through the room: it may come after the light is on.
    if (isLightOn && !isAreaOpened && life > 0) OpenLightArea();
}

void LitLamp::GoOut() {
    // It dies with all its life taken, so that its formation counts it down (and a group that
    // brings a lamp again does so) instead of keeping a lamp that only played its death.
    const int32_t left = life;
    life = 0;
    Dead(left, Engine::Vector3());
}

void LitLamp::NotifyGameStateInitEnemyAttack() {
    if (life > 0) GoOut();
}

void LitLamp::NotifyGameStateInitPlay() {
    if (life <= 0) return;
    // A lamp lit in the enemies' turn (its group came back then) lost its light with that turn's
    // bullets, which the turn change takes away: it lights its area again for the play it lasts.
    if (isLightOn && !IsState(ObjectState::Invalid)) {
        OpenLightArea();
        return;
    }
    // A lamp that never had an appearance of its own stands lit from the first play on.
    if (!IsState(ObjectState::Invalid)) return;
    StandLit();
    PlayOneShotPan(kLightSound, 1.0f);
    Wait();
}

void LitLamp::EndGhostLight() {
    if (life > 0) GoOut();
}

void LitLamp::ChangeInterruptedObjectState() {
    EnemyBaseController::ChangeInterruptedObjectState();
    const IBattleDirector* director = DirectorIfAlive();
    if (life > 0 && director && director->CurrentGameState() == KindGameStates::ServiceShot) {
        StandLit();
    } else if (life > 0) {
        GoOut();
    }
}

std::string LitLamp::DigestState() const {
    return EnemyBaseController::DigestState() + fmt::format("|lamp!{}{}", isLightOn ? 'L' : 'l', isAreaOpened ? 'A' : 'a');
}

}  // namespace Ovani::Battle
