// The enemy base's marks on the field and the battle screen: the target marker of a wave-clear
// target, the attention and remaining-time icons, the life gauge's hide and death mark, and the
// damage colour flash on its material.
#include <algorithm>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/TargetMarkerController.h"
#include "battle/ports/EnemyIconPorts.h"
#include "battle/ports/LifeGaugePorts.h"
#include "engine/core/Coverage.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {
// The marker lies just above the floor under the enemy.
constexpr float kTargetMarkerHeight = 0.1f;
// A flash ends on this colour. It also replaces the damage colour when there is no enemy manager,
// and the flash then runs from black to black.
const Engine::Color kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// An offset of exactly zero means "not set", so an enemy cannot ask for no offset while a manager
// is there. Own (0, 2, 0) is kept; own (0, 0, 0) gives the manager's, or stays zero without one.
Engine::Vector3 OwnOr(const Engine::Vector3& own, const Engine::Vector3* fallback) {
    return own != Engine::Vector3() || !fallback ? own : *fallback;
}
// Without a fallback the own rate comes back as it is, even 0, and the icon scale built from it is
// then zero.
float OwnOr(float own, const float* fallback) { return own > 0.0f || !fallback ? own : *fallback; }

// Null when the enemy has no scene object or its world holds no icon screen; callers check for
// both at once through this result.
Ports::IEnemyIcons* Icons(const EnemyBaseController& enemy) {
    return enemy.sceneObject() ? enemy.sceneObject()->world().Find<Ports::IEnemyIcons>() : nullptr;
}
}  // namespace

// --- the target marker -------------------------------------------------------------------------

void EnemyBaseController::SetTargetMarker() {
    // The flag guards against a second call: without it the Guid would be listed twice and the
    // first marker's pointer overwritten.
    if (!IsWaveClearTarget() || IsAttachTargetMarker()) return;
    if (EnemyManager* enemies = Enemies()) {
        enemies->targetMarkers.push_back(guid());
        targetMarkerController = enemies->CreateTargetMarker();
        if (targetMarkerController) Engine::Coverage::NoteInCurrent(Engine::Coverage::Family::Piece, "EnemyTargetMarker");
        if (targetMarkerController && ShowsBossGauge()) {
            enemies->IsAppearBossOnly() ? targetMarkerController->ShowBossNextTurn() : targetMarkerController->HideBossNextTurn();
            targetMarkerController->HideTargetText();
        }
    }
    // Set even when no marker could be made, so the flag alone does not promise a controller. The
    // methods below test the pointer as well.
    SetEnemyFlags(EnemyFlags::AttachTargetMarker);
}

// Undoes SetTargetMarker: the Guid leaves the manager's list, the marker goes back to the manager,
// and clearing the flag lets a later appearance attach a new one.
void EnemyBaseController::RemoveTargetMarker() {
    if (!IsAttachTargetMarker()) return;
    if (EnemyManager* enemies = Enemies()) {
        std::erase(enemies->targetMarkers, guid());
        // The manager needs the pointer to know which marker to take away, so the member is
        // dropped only afterwards.
        enemies->RemoveTargetMarker(targetMarkerController.get());
    }
    targetMarkerController = nullptr;
    ClearEnemyFlags(EnemyFlags::AttachTargetMarker);
}

void EnemyBaseController::SetActiveTargetMarker(bool isActive) {
    if (!IsAttachTargetMarker() || !targetMarkerController || !targetMarkerController->sceneObject()) return;
    targetMarkerController->sceneObject()->SetActive(isActive);
    if (!ShowsBossGauge()) return;
    // The boss text is chosen again at each call, on hiding as well as showing, since whether only
    // the boss is left may have changed since the marker was made. No manager counts as "not only
    // the boss".
    const EnemyManager* enemies = Enemies();
    enemies && enemies->IsAppearBossOnly() ? targetMarkerController->ShowBossNextTurn() : targetMarkerController->HideBossNextTurn();
    targetMarkerController->HideTargetText();
}

void EnemyBaseController::UpdateTargetMarker(float /*deltaTime*/) {
    if (!IsAttachTargetMarker() || !targetMarkerController || !targetMarkerController->sceneObject()) return;
    const Engine::Vector3 at = position();
    Engine::Transform* marker = targetMarkerController->sceneObject()->transform();
    // Only x and z follow the enemy; the height is fixed, so the marker stays on the floor under
    // an enemy that is lifted. An enemy at (3, 5, -2) has its marker at (3, 0.1, -2).
    marker->set_position(Engine::Vector3(at.x, kTargetMarkerHeight, at.z));
    marker->set_localScale(Engine::Vector3(targetMarkerScale, 1.0f, targetMarkerScale));
    targetMarkerController->SetTextScaleY(targetMarkerScale);
}

void EnemyBaseController::SetTargetMarkerLayer(const std::string& layerName) {
    if (targetMarkerController) targetMarkerController->SetLayer(layerName);
}

// --- the icons ---------------------------------------------------------------------------------

// An icon's offset and scale rate are the enemy's own where set (an offset other than zero, a
// rate above 0), else the enemy manager's.
Engine::Vector3 EnemyBaseController::AttentionIconPosition() const {
    const EnemyManager* enemies = Enemies();
    return position() + OwnOr(attentionIconPositionOffset, enemies ? &enemies->attentionIconPositionOffset : nullptr);
}

Engine::Vector3 EnemyBaseController::AttentionIconScale() const {
    const EnemyManager* enemies = Enemies();
    return Engine::Vector3(1.0f, 1.0f, 1.0f) * OwnOr(attentionIconScaleRate, enemies ? &enemies->attentionIconScaleRate : nullptr);
}

Engine::Vector3 EnemyBaseController::RemainTimeIconPosition() const {
    const EnemyManager* enemies = Enemies();
    return position() + OwnOr(remainTimeIconPositionOffset, enemies ? &enemies->remainTimeIconPositionOffset : nullptr);
}

Engine::Vector3 EnemyBaseController::RemainTimeIconScale() const {
    const EnemyManager* enemies = Enemies();
    return Engine::Vector3(1.0f, 1.0f, 1.0f) * OwnOr(remainTimeIconScaleRate, enemies ? &enemies->remainTimeIconScaleRate : nullptr);
}

// The icon is asked for once and kept. If no screen is there yet the pointer stays null, and the
// next call tries again.
void EnemyBaseController::PlayTurnSkillStandbyEffect() {
    if (!attentionIconController) {
        if (Ports::IEnemyIcons* icons = Icons(*this)) attentionIconController = icons->AddEnemyAttentionIcon(AttentionIconPosition());
        if (attentionIconController) Engine::Coverage::NoteInCurrent(Engine::Coverage::Family::Piece, "EnemyAttentionIcon");
    }
    if (attentionIconController) attentionIconController->SetVisible(true);
}

// An icon is only touched while the screen that handed it out is there: in a teardown the screen
// may go before the enemies.
void EnemyBaseController::StopTurnSkillStandbyEffect() {
    if (!attentionIconController) return;
    if (Ports::IEnemyIcons* icons = Icons(*this)) {
        attentionIconController->SetVisible(false);
        icons->RemoveEnemyAttentionIcon(attentionIconController);
    }
    // Dropped even when the screen has gone, so that nothing touches the icon later and a new
    // standby asks for a fresh one.
    attentionIconController = nullptr;
}

void EnemyBaseController::UpdateActiveSkillRemainTimeGauge(float max, float now) {
    if (remainTimeIconController) remainTimeIconController->UpdateSkillGauge(max, now);
}

// Follows the same rule as the attention icon: hidden and handed back only while its screen
// exists, forgotten either way. The display mark is cleared even if there was no icon.
void EnemyBaseController::StopActiveSkillRemainTimeEffect() {
    if (remainTimeIconController) {
        if (Ports::IEnemyIcons* icons = Icons(*this)) {
            remainTimeIconController->SetVisible(false);
            icons->RemoveEnemyActiveSkillIcon(remainTimeIconController);
        }
        remainTimeIconController = nullptr;
    }
    isRemainTimeIconDispNow = false;
}

void EnemyBaseController::PlaceIcon(Ports::IEnemyIcon* icon, const Engine::Vector3& at) const {
    if (icon) icon->UpdatePosition(at);
}

// --- the life gauge ----------------------------------------------------------------------------

void EnemyBaseController::DispLifeGauge() {
    // A boss hiding its gauge keeps it as it stands while its life drops.
    if (IsEnemyFlags(EnemyFlags::HpGuageHideBoss)) return;
    CharacterBaseController::DispLifeGauge();
}

// One attack that acts after death is enough to show the mark. Nothing here hides it, so an enemy
// without such an attack leaves the gauge's mark as it was.
void EnemyBaseController::SetLifeGaugeDeathIcons() {
    if (!lifeGaugeItemController || !activeAttackInfos) return;
    for (const Table::EnemyActiveAttackInfo& info : *activeAttackInfos) {
        if (!info.IsAfterDeadActive) continue;
        lifeGaugeItemController->SetVisibleDeathIcon(true);
        Engine::Coverage::NoteInCurrent(Engine::Coverage::Family::Piece, "EnemyDeathIcon");
    }
}

// --- the damage colour -------------------------------------------------------------------------

void EnemyBaseController::SetMaterialColor(const Engine::Color& color) {
    // Kept even when the enemy has neither renderer.
    materialAddColor = color;
    static const std::string kAddColor = "_AddColor";
    for (Engine::Renderer* renderer : {meshRenderer.get(), skinnedMeshRenderer.get()}) {
        if (!renderer) continue;
        // The colour goes to both the renderer's material and its property block; the material is
        // asked for only where a shared one is set.
        if (renderer->sharedMaterial()) renderer->material()->SetColor(kAddColor, color);
        renderer->SetPropertyBlockColor(kAddColor, color);
    }
}

void EnemyBaseController::InitDamageColor(float duration) {
    // A running flash is neither restarted nor lengthened by further hits; the next can start once
    // UpdateDamageColor has dropped the timer.
    if (isLastWaveBossDead() || damageFlashTimer) return;
    const EnemyManager* enemies = Enemies();
    // A duration of 0.2 is used as given; 0 or less takes the manager's time, or 1 without a
    // manager.
    const float length = duration > 0.0f ? duration : (enemies ? enemies->damageColorTime : 1.0f);
    damageFlashTimer.emplace();
    damageFlashTimer->Reset(length);
    ++damageColorFlashes;
    Engine::Coverage::NoteInCurrent(Engine::Coverage::Family::Piece, "EnemyDamageFlash");
}

void EnemyBaseController::UpdateDamageColor(float deltaTime) {
    if (!damageFlashTimer) return;
    damageFlashTimer->Update(deltaTime);
    float progress = damageFlashTimer->Progress();
    if (damageFlashTimer->finished) {
        damageFlashTimer.reset();
        // The last write must be exactly black, or a trace of the damage colour would stay on the
        // enemy, as no later frame writes it again.
        progress = 1.0f;
    }
    const EnemyManager* enemies = Enemies();
    // Fades from the damage colour to black: with (1, 0, 0, 1), a progress of 0.25 gives (0.75, 0,
    // 0, 1).
    SetMaterialColor(Engine::Color::Lerp(enemies ? enemies->damageColor : kBlack, kBlack, progress));
}

// --- the frame ---------------------------------------------------------------------------------

void EnemyBaseController::UpdateObject(float deltaTime) {
    // The base goes first, so the marker and icons are placed from the position it leaves and do
    // not trail a frame behind.
    CharacterBaseController::UpdateObject(deltaTime);
    UpdateTargetMarker(deltaTime);
    UpdateDamageColor(deltaTime);
    if (attentionIconController) PlaceIcon(attentionIconController, AttentionIconPosition());
    if (remainTimeIconController) PlaceIcon(remainTimeIconController, RemainTimeIconPosition());
    // The attack wait advances only on the client whose turn it is.
    if (IsObjectBaseFlags(Flag(ObjectBaseFlags::Attack)) && AppNetworkManager::Of(sceneObject()->world()).IsMyTurn()) UpdateAttackWait();
}

void EnemyBaseController::OnDestroy() {
    // The icon goes back before the base's teardown, because its screen is found through the
    // enemy's scene object.
    StopTurnSkillStandbyEffect();
    if (TurnAttackCancellationTokenSource) TurnAttackCancellationTokenSource->Cancel();
    CharacterBaseController::OnDestroy();
}

}  // namespace Ovani::Battle
