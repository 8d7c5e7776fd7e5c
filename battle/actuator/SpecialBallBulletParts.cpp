/*
 * Reads the special move's record off a bullet and applies it, and gives the special balls'
 * bullets their shared lookups of the ball and the player. The readers go through the bullet's
 * SpecialMoveEffect on each call and fall back to 0 without one, so a bullet kind can use them
 * unchecked. AppearAsMove joins the readers with UseSpecialShotValues, which writes the values
 * onto the bullet.
 */
#include "battle/actuator/SpecialBallBulletParts.h"

#include <algorithm>
#include <limits>

#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletKindSupport.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/CharacterPorts.h"

namespace Ovani::SpecialBallBulletParts {

namespace {
float Thousandths(int32_t value) { return static_cast<float>(value) / 1000.0f; }
}  // namespace

uint32_t MoveResourceId(const BulletBaseController& bullet) {
    const auto& move = bullet.SpecialMoveEffect();
    // A negative id is raised to 0 first, since the cast would turn -1 into 4294967295.
    return move ? static_cast<uint32_t>(std::max(move->resourceId, 0)) : 0u;
}

int32_t MovePower(const BulletBaseController& bullet) {
    const auto& move = bullet.SpecialMoveEffect();
    return move ? move->power : 0;
}

int32_t MoveParam(const BulletBaseController& bullet, int n) {
    const auto& move = bullet.SpecialMoveEffect();
    // n counts from 1 as the record's names do, so n = 1 reads param[0]; the bounds are tested
    // before the index is formed.
    if (!move || n < 1 || n > static_cast<int>(move->param.size())) return 0;
    return move->param[static_cast<size_t>(n - 1)];
}

float MoveThousandths(const BulletBaseController& bullet, int n) { return Thousandths(MoveParam(bullet, n)); }

float MoveScale(const BulletBaseController& bullet) {
    const auto& move = bullet.SpecialMoveEffect();
    return move ? Thousandths(move->sizeX) : 0.0f;
}

float MoveCriticalRate(const BulletBaseController& bullet) {
    const auto& move = bullet.SpecialMoveEffect();
    return move ? Thousandths(move->criticalRate) : 0.0f;
}

void UseSpecialShotValues(BulletBaseController& bullet, float criticalRate, float scale) {
    bullet.IsUseSpecialShotParam = true;
    bullet.SpecialShotCriticalRate = criticalRate;
    // This replaces the local scale on all three axes rather than multiplying it, so calling it
    // again does not compound.
    bullet.transform()->set_localScale(Engine::Vector3::one() * scale);
}

void AppearAsMove(BulletBaseController& bullet) {
    bullet.SetFadeFlag(false);
    // Without a move both values are 0, which also sets the bullet's scale to zero.
    UseSpecialShotValues(bullet, MoveCriticalRate(bullet), MoveScale(bullet));
}

int32_t Scaled(int32_t value, int32_t thousandths) {
    // Division truncates toward zero: 1500 at 333 thousandths is 499, and -1500 is -499.
    const int64_t v = static_cast<int64_t>(value) * thousandths / 1000;
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

BallBaseController* CurrentBallOf(ObjectID ball) {
    BallManager* balls = BallManager::Instance();
    BallBaseController* current = balls ? balls->CurrentBallController() : nullptr;
    return current && current->objectID == ball ? current : nullptr;
}

void PullBallToBullet(const BulletBaseController& bullet, BallBaseController* ball) {
    const auto* director = bullet.GameManager();
    // Without a director nobody can tell whose turn it is, so the ball is left where it stands.
    if (!ball || !director || director->IsMyTurn()) return;
    ball->StartScreenGuard();
    ball->set_position(bullet.position());
}

bool CurrentBallGrown() {
    const BallBaseController* ball = BulletKindSupport::CurrentBall();
    // Only the x scale of the ball's parentRoot is compared, and exactly 0.5 does not yet count as
    // grown.
    return ball && ball->parentRoot.get() && ball->parentRoot->transform()->localScale().x > 0.5f;
}

std::optional<Engine::Vector3> PlayerPosition(Engine::World& world) {
    auto* players = world.FindOptional<Network::Ports::IPlayerManager>();
    Network::Ports::IPlayer* player = players ? players->myPlayerController() : nullptr;
    if (!player) return std::nullopt;
    return player->position();
}

std::function<void(const TimeUtility::Routine&)> Keep(ObjectBaseController& object) {
    // The object is captured by reference, so the returned function must not be called after the
    // object is gone.
    return [&object](const TimeUtility::Routine& routine) { object.AddTimer(routine); };
}

}  // namespace Ovani::SpecialBallBulletParts
