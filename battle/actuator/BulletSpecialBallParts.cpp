/*
 * Reads a bullet's special move and the current ball afresh on each call and keeps no state of its
 * own. The readers of the move answer zero when the move, the director or the quest data is
 * absent, so a caller needs no check before using the number. The ball helpers find the special
 * ball a bullet works for and bring it to the bullet.
 */
#include "battle/actuator/BulletSpecialBallParts.h"

#include <algorithm>

#include "battle/actuator/BulletBaseController.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"

namespace Ovani::SpecialBallParts {

uint32_t MoveResourceID(const BulletBaseController& bullet) {
    // A negative id becomes 0 before the cast; -1 would otherwise turn into 4294967295.
    const auto& move = bullet.SpecialMoveEffect();
    return move ? static_cast<uint32_t>(std::max(move->resourceId, 0)) : 0u;
}

float MoveCriticalRate(const BulletBaseController& bullet) {
    // The special move of the card whose turn it is.
    const auto* director = bullet.GameManager();
    const auto* quest = bullet.sceneObject()->world().Find<Network::Ports::IQuestData>();
    return director && quest ? quest->SpecialMoveCriticalRateOfCard(director->cardIndex()) : 0.0f;
}

int32_t MoveSizeX(const BulletBaseController& bullet) {
    const auto& move = bullet.SpecialMoveEffect();
    return move ? move->sizeX : 0;
}

int32_t MoveParam(const BulletBaseController& bullet, int n) {
    const auto& move = bullet.SpecialMoveEffect();
    // n counts from 1: n = 3 reads param[2], while 0 or an n past the end gives 0.
    if (!move || n < 1 || n > static_cast<int>(move->param.size())) return 0;
    return move->param[static_cast<size_t>(n - 1)];
}

void UseSpecialShotValues(BulletBaseController& bullet, float criticalRate, float scale) {
    bullet.IsUseSpecialShotParam = true;
    bullet.SpecialShotCriticalRate = criticalRate;
    // Replaces the local scale, so a second call does not multiply the first.
    bullet.transform()->set_localScale(Engine::Vector3::one() * scale);
}

BallBaseController* CurrentBallOf(ObjectID ball) {
    BallManager* balls = BallManager::Instance();
    BallBaseController* current = balls ? balls->CurrentBallController() : nullptr;
    return current && current->objectID == ball ? current : nullptr;
}

void PullBallToBullet(const BulletBaseController& bullet, BallBaseController* ball) {
    const auto* director = bullet.GameManager();
    if (!ball || !director || director->IsMyTurn()) return;
    ball->StartScreenGuard();
    ball->set_position(bullet.position());
}

}  // namespace Ovani::SpecialBallParts
