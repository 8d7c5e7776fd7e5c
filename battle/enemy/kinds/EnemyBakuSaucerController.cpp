#include "battle/enemy/kinds/EnemyBakuSaucerController.h"

#include <fmt/format.h>

#include "battle/enemy/kinds/ChargeBossParts.h"
#include "battle/enemy/kinds/EnemyBakuController.h"
#include "battle/enemy/kinds/EnemyClipTemplate.h"
#include "battle/enemy/kinds/KindAssets.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/CharacterPorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

using Saucer = EnemyBakuSaucerController;

constexpr SoundID kSeGlassyAppear = static_cast<SoundID>(50097);  // se_enemy_glassy_common_appear
constexpr SoundID kSeGlassyDelete = static_cast<SoundID>(50098);  // se_enemy_glassy_common_delete
constexpr SoundID kSeShoot = static_cast<SoundID>(50100);         // se_enemy_teapot_saucer_attack_shoot

Engine::SceneObject* BuildSaucer(Engine::Scene& scene, const char* part) {
    return EnemyKindTemplates::Build<Saucer>(
        scene, "EnemyBakuSaucer",
        KindAssets::Clips(part, {{"_appear", 0.5f}, {"_damage", 0.5f}, {"_skill01", 1.0f, true}, {"_wait", 1.0f, true}}),
        Engine::Vector3(1.5f, 1.0f, 1.5f));
}

}  // namespace

Engine::SceneObject* Saucer::BuildTemplate(Engine::Scene& scene) { return BuildSaucer(scene, "enm001004102"); }
Engine::SceneObject* Saucer::BuildHighTemplate(Engine::Scene& scene) { return BuildSaucer(scene, "enm001004202"); }

const char* Saucer::AnimObjectName() const { return objectID == static_cast<ObjectID>(kObjectId) ? "enm001004102" : "enm001004202"; }

int32_t Saucer::Anim(const char* suffix) const { return clipHashes_.Get(AnimObjectName(), suffix); }

EnemyBakuController* Saucer::Parent() const { return dynamic_cast<EnemyBakuController*>(parentObject.get()); }

void Saucer::SetTurnSkillAttackParam(int32_t power_, AttributeID attribute, float shotTime, float delayTime) {
    power = power_;
    bodyAttributeID = attribute;
    timer = Framework::Utility::TimeController(shotTime, false, delayTime);
}

void Saucer::SetMoveDownParam(float diff, float moveDownTime) {
    startPosition = position();
    endPosition = startPosition - Engine::Vector3(0.0f, diff, 0.0f);
    groundHeight = endPosition.y;
    timer = Framework::Utility::TimeController(moveDownTime, false, 0.0f);
}

void Saucer::UpdateMoveDown(float deltaTime) {
    if (timer.IsFinish()) return;
    set_position(startPosition + (endPosition - startPosition) * timer.Update(deltaTime));
}

void Saucer::InitAttack() {
    EnemyDarumaBodyBaseController::InitAttack();
    isFired_ = true;
    startPosition = position();
    // The turn player's character, the same on every client.
    endPosition = startPosition;
    if (sceneObject()) {
        if (auto* players = sceneObject()->world().Find<Network::Ports::IPlayerManager>()) {
            if (Network::Ports::IPlayer* player = players->myPlayerController()) endPosition = player->position();
        }
    }
    ChargeBoss::PlayFromStart(*this, Anim("_skill01"), 0.0f);
    PlayOneShotPan(kSeShoot, 1.0f);
}

void Saucer::UpdateAttack(float deltaTime) {
    EnemyDarumaBodyBaseController::UpdateAttack(deltaTime);
    if (timer.IsFinish()) return;
    const float rate = timer.Update(deltaTime);
    set_position(startPosition + (endPosition - startPosition) * rate);
    if (!timer.IsFinish()) return;
    if (EnemyBakuController* baku = Parent()) baku->CreateSaucerHitEffect(endPosition);
    // The turn player's saucer alone ends the flight: it takes the deck HP and leaves, and its
    // leaving is the room's destroy, which takes the saucer off the others at one place in the
    // room's order; the baku lands on each client as its own saucers land. Elsewhere the saucer
    // is only hidden: had it left there too, the host's destroy, sent at the end of its own
    // flight, could reach the turn player first and take its saucer away before its hit, and
    // nobody would take the deck HP.
    if (ChargeBoss::IsMyTurn(*this)) {
        AppNetworkManager::Of(sceneObject()->world()).DecrementDeckHp(power, static_cast<int32_t>(bodyAttributeID), 0, false);
        Disappear(false);
    } else if (Engine::Transform* t = transformCache()) {
        t->set_localScale(Engine::Vector3());
    }
}

void Saucer::ExitAttack() {
    EnemyDarumaBodyBaseController::ExitAttack();
    SetObjectBaseFlags(Flag(ObjectBaseFlags::LifeZero));
}

void Saucer::Initialize() {
    EnemyDarumaBodyBaseController::Initialize();
    // Handed out again by the pool (a regrown saucer): it stands in the stack again, with no
    // shot or move down of its last life, as a new one does.
    isFired_ = false;
    power = 0;
    timer = Framework::Utility::TimeController();
}

void Saucer::InitAppear() {
    EnemyDarumaBodyBaseController::InitAppear();
    ChargeBoss::PlayFromStart(*this, Anim("_appear"), 0.0f);
}

void Saucer::InitWait() {
    EnemyDarumaBodyBaseController::InitWait();
    ChargeBoss::PlayFromStart(*this, Anim("_wait"), blendTime);
}

void Saucer::InitDamage() {
    EnemyDarumaBodyBaseController::InitDamage();
    InitDamageColor(0.0f);
    ChargeBoss::PlayFromStart(*this, Anim("_damage"), blendTime);
}

void Saucer::PlayAppearSE(bool /*isBoss*/) { PlayOneShotPan(kSeGlassyAppear, 1.0f); }
void Saucer::PlayDeadSE() { PlayOneShotPan(kSeGlassyDelete, 1.0f); }

std::string Saucer::DigestState() const {
    return EnemyDarumaBodyBaseController::DigestState() + fmt::format("|saucer!{},{}", power, timer.IsFinish() ? 1 : 0);
}

}  // namespace Ovani::Battle
