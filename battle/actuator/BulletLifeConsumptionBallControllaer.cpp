/*
 * Puts a timed drain in front of the explosion base's attack step. InitAttack starts a timer whose
 * first callback shows the drain, launches the souls and takes the deck HP; its last callback
 * removes the drain visual and only then enters the explosion. The souls are stepped from
 * UpdateObject and borrow their visuals through the bullet they point back to, so they must be
 * released while that bullet still stands. The ball found while appearing is the one changed back
 * on leaving.
 */
#include "battle/actuator/BulletLifeConsumptionBallControllaer.h"

#include <algorithm>
#include <limits>

#include "battle/actuator/BulletKindSupport.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "battle/actuator/SpecialBallBulletParts.h"
#include "battle/actuator/LaserVisuals.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/TimeUtility.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/ports/DeckHpPorts.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

using Engine::Vector3;
namespace Parts = SpecialBallBulletParts;

DrainSoulController::DrainSoulController(BulletLifeConsumptionBallControllaer& bullet, Engine::Transform& origin)
    : lifeConsumptionBullet(&bullet) {
    // The start offsets only shape the picture: the looks' generator draws them.
    Engine::Random& random = Engine::PresentationRandom::Current();
    // The sideways offset may fall to either side, but the height is drawn between two positive
    // bounds, so a soul swings up before it homes.
    const float x = random.Range(-bullet.drainOrbitWidthRange, bullet.drainOrbitWidthRange);
    const float y = random.Range(bullet.drainOrbitMinHeight, bullet.drainOrbitMaxHeight);
    flight.remainTime = bullet.lifeConsumptionDuration;
    // With the default ranges and an origin facing (0, 0, 1), this gives x from -8 to 8, y from 4
    // to 8 and z = -1 - 8 = -9: the soul first backs away from where the origin faces.
    flight.velocity = -origin.forward() + Vector3(x, y, -bullet.drainOrbitRetreatDepth);
    flight.position = flight.previousPosition = origin.position();
    soulResource = bullet.InstantiateResource(bullet.ResourceID, 2, true, &origin);
}

// The time is tested before the step, so a soul is still drawn on the frame that ends its flight
// and goes on a later one. Once released it has no visual, and further calls return false at the
// first test.
bool DrainSoulController::Update(float deltaTime) {
    if (!soulResource) return false;
    if (flight.remainTime < 0.0f) {
        Release();
        return false;
    }
    // The bullet's position is read anew each frame, so the soul bends toward where the bullet is
    // now.
    flight.Step(lifeConsumptionBullet->position(), deltaTime);
    Engine::Transform* t = soulResource->transform();
    t->set_position(flight.position);
    // A zero heading gives no direction to look along; the visual then keeps its last rotation.
    if (flight.Heading().sqrMagnitude() > 0.0f) t->set_rotation(Engine::Quaternion::LookRotation(flight.Heading()));
    return true;
}

// Clearing the pointer lets this run twice, on arrival and again from the bullet's Release,
// without giving the visual back twice.
void DrainSoulController::Release() {
    if (soulResource && lifeConsumptionBullet) lifeConsumptionBullet->DestroyResource(soulResource);
    soulResource = nullptr;
}

// For example 12345 HP at a share of 250 gives 3086250, then 3086.25, and 3086 is taken. The clamp
// must come before the cast, since converting an out-of-range double to an integer is undefined.
int32_t BulletLifeConsumptionBallControllaer::DrainOf(int32_t deckHp, int32_t shareThousandths) {
    const int64_t product = static_cast<int64_t>(deckHp) * shareThousandths;
    const double drain = static_cast<double>(product) * 0.001;
    const double high = static_cast<double>(std::numeric_limits<int32_t>::max());
    const double low = static_cast<double>(std::numeric_limits<int32_t>::min());
    return static_cast<int32_t>(std::clamp(drain, low, high));
}

Engine::SceneObject* BulletLifeConsumptionBallControllaer::BuildTemplate(Engine::Scene& scene) {
    return LaserVisuals::WithKind<BulletLifeConsumptionBallControllaer>(
        BulletKindSupport::TemplateObject(scene, "BulletLifeConsumptionBall", true, 0.5f));
}

BallBaseController* BulletLifeConsumptionBallControllaer::LifeConsumptionBall() {
    if (!lifeConsumptionBallFound_) {
        lifeConsumptionBall_ = Parts::CurrentBallOf(kBall);
        // Only a successful look-up is remembered; after a miss the next call searches again.
        lifeConsumptionBallFound_ = lifeConsumptionBall_.get() != nullptr;
    }
    return lifeConsumptionBall_.get();
}

void BulletLifeConsumptionBallControllaer::InitResource() {
    BulletExplosionBaseController::InitResource();
    ResourceID = Parts::MoveResourceId(*this);
}

void BulletLifeConsumptionBallControllaer::InitAppear() {
    BulletExplosionBaseController::InitAppear();
    // Cleared after the base step, so no sound set there is left for the explosion.
    explosionSE = static_cast<SoundID>(0);
    Parts::UseSpecialShotValues(*this, Parts::MoveThousandths(*this, 2),
                                Parts::MoveThousandths(*this, 3));
    Parts::PullBallToBullet(*this, LifeConsumptionBall());
}

// Calls BulletBaseController directly to step over the explosion base, whose InitAttack is left to
// EndDrain.
void BulletLifeConsumptionBallControllaer::InitAttack() {
    // The drain first; the explosion base's attack step comes at its end.
    BulletBaseController::InitAttack();
    const auto keep = [this](const TimeUtility::Routine& routine) { AddTimer(routine); };
    TimeUtility::SetTimer(lifeConsumptionDuration, [this] { StartDrain(); }, nullptr, [this] { EndDrain(); }, keep, true);
}

void BulletLifeConsumptionBallControllaer::StartDrain() {
    PlayerManager* players = PlayerManager::Instance();
    PlayerBaseController* player = players ? players->MyPlayerController() : nullptr;
    Engine::Transform* parent = player ? player->transform() : nullptr;
    BulletBaseController::ResourcePlacement at;
    at.localPosition = Vector3();
    at.localRotation = Engine::Quaternion::identity();
    drainResource = InstantiateResource(ResourceID, 1, true, parent, at);
    // Souls start from the drain visual, or from the player if there is none; with neither, no
    // soul is made but the deck is still charged below.
    if (Engine::Transform* origin = drainResource ? drainResource->transform() : parent) {
        for (int i = 0; i < static_cast<int>(drainSoulCount); ++i) drainSoulList.emplace_back(*this, *origin);
    }
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    // Everything above is picture and runs for each client; without this test each of them would
    // charge the shared deck for the same drain.
    if (!room.IsMyTurn()) return;
    const auto* deck = sceneObject()->world().Find<BattlePorts::IDeckHp>();
    const int32_t drain = DrainOf(deck ? deck->CurrentDeckHp() : 0, Parts::MoveParam(*this, 4));
    room.DecrementDeckHp(drain, static_cast<int32_t>(attributeID), 0, false);
}

void BulletLifeConsumptionBallControllaer::EndDrain() {
    DestroyResource(drainResource);
    // Cleared so that Release does not hand back the same visual again.
    drainResource = nullptr;
    BulletExplosionBaseController::InitAttack();
}

void BulletLifeConsumptionBallControllaer::UpdateObject(float deltaTime) {
    BulletExplosionBaseController::UpdateObject(deltaTime);
    // The result is ignored: arrived souls stay in the list, idle, until Release clears it.
    for (DrainSoulController& soul : drainSoulList) soul.Update(deltaTime);
}

void BulletLifeConsumptionBallControllaer::InitDisAppear() {
    BulletExplosionBaseController::InitDisAppear();
    if (BallBaseController* ball = LifeConsumptionBall()) ball->ReturnNormalBall();
}

void BulletLifeConsumptionBallControllaer::Release() {
    BulletExplosionBaseController::Release();
    DestroyResource(drainResource);
    drainResource = nullptr;
    // A soul has no destructor that returns its visual, so each must be released before the list
    // is cleared. This matters when the bullet goes in the middle of a drain.
    for (DrainSoulController& soul : drainSoulList) soul.Release();
    drainSoulList.clear();
    lifeConsumptionBall_ = nullptr;
    // Without this reset, a later use of this object would keep the old, empty reference and never
    // look for its own ball.
    lifeConsumptionBallFound_ = false;
}

}  // namespace Ovani
