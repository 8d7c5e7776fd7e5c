/*
 * Turns the aim angle into body, chest and head rotations for the turn player, and resets them
 * when the aim is cancelled or the shot is set up. The player is looked up again on each call, and
 * without one nothing happens.
 */
#include "battle/flow/ShotAimPose.h"

#include <algorithm>

#include "battle/flow/GameShotController.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"

namespace Ovani::Battle::ShotAimPose {

Pose Of(float angle, float limitAngle) {
    // The lean reaches 30 degrees at the limit and stays there beyond it: angle 20 with limit 40
    // gives 15. A limit of zero or less gives no lean and is never divided by.
    const float lean = limitAngle > 0.0f ? std::clamp(angle / limitAngle * 30.0f, -30.0f, 30.0f) : 0.0f;
    Pose pose;
    pose.chest = Engine::Vector3(0.0f, lean, 0.0f);
    // The head takes a negative lean as the same direction counted upward: -15 becomes 345.
    pose.head = Engine::Vector3(0.0f, lean < 0.0f ? lean + 360.0f : lean, 0.0f);
    return pose;
}

namespace {
PlayerBaseController* TurnPlayer() {
    const PlayerManager* players = PlayerManager::Instance();
    return players ? players->MyPlayerController() : nullptr;
}
}  // namespace

void PoseTurnPlayer(const GameShotController& shot, float angle) {
    PlayerBaseController* player = TurnPlayer();
    if (!player) return;
    // The body faces the aim the guide last drew; an aim past the limit turns it back to the front.
    player->nextRotation = shot.IsCancelShot(angle) ? Engine::Quaternion::identity()
                                                    : Engine::Quaternion::Euler(0.0f, shot.simulatedBeginAngle, 0.0f);
    const Pose pose = Of(angle, shot.LimitAngle());
    player->set_ChestRotation(pose.chest);
    player->set_HeadRotaion(pose.head);
}

void TakeAim() {
    if (PlayerBaseController* player = TurnPlayer()) player->ShotWait();
}

void CancelAim() {
    PlayerBaseController* player = TurnPlayer();
    if (!player) return;
    player->SetForceRotation(Engine::Quaternion::identity());
    player->Wait();
}

void SetUpShot(bool isSpecialShot) {
    PlayerBaseController* player = TurnPlayer();
    if (!player) return;
    player->SetForceRotation(Engine::Quaternion::identity());
    player->InitAnimationCancelTimerFirstShot();
    player->InitAttackCancelTimerFirstShot();
    // A special shot gets the resets above, but Shot is not called for it here.
    if (!isSpecialShot) player->Shot();
}

}  // namespace Ovani::Battle::ShotAimPose
