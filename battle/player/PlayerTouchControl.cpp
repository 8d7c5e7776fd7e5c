/*
 * Turns touch gestures into run requests for the current player. Began arms a drag, each Drag or
 * Stationary event after it sends one PlayerMove, and a Tap or Flick ends the drag and makes the
 * player wait. The turn, the battle's state and the player are looked up again on each event, so
 * no player pointer is kept between events.
 */
#include "battle/player/PlayerTouchControl.h"

#include <algorithm>

#include "battle/player/GameCameraGround.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "engine/core/World.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace Ports = Network::Ports;

Engine::Vector3 PlayerTouchControl::MoveTarget(const Engine::Vector3& ground, float playerLineZ) {
    // A ground x of 5 becomes 3 and -4.2 becomes -3; the ground's own z is dropped.
    return Engine::Vector3(std::clamp(ground.x, -kMoveLimitX, kMoveLimitX), ground.y, playerLineZ);
}

bool PlayerTouchControl::LocalHasTurn() const {
    const auto* director = world_->Find<Ports::IBattleDirector>();
    return director && director->IsMyTurn();
}

PlayerBaseController* PlayerTouchControl::CurrentPlayer() const {
    const PlayerManager* manager = PlayerManager::Instance();
    return manager ? manager->MyPlayerController() : nullptr;
}

void PlayerTouchControl::TouchEvent(const TouchParameter& p) {
    // Outside the local turn the event is dropped whole, and both drag flags keep their values.
    if (!LocalHasTurn()) return;
    switch (p.Gesture) {
        case TouchGesture::Began: isBeginDrag = true; break;
        case TouchGesture::Drag:
        case TouchGesture::Stationary:
            isDrag = true;
            // isDrag is set without a Began, but the run needs one.
            if (isBeginDrag) MovePlayerJoyStick(p);
            break;
        case TouchGesture::Tap:
        case TouchGesture::Flick:
            if (isBeginDrag) EndDrag(p);
            isBeginDrag = false;
            isDrag = false;
            break;
        default:
            isBeginDrag = false;
            isDrag = false;
            break;
    }
}

void PlayerTouchControl::MovePlayerJoyStick(const TouchParameter& p) {
    const auto* director = world_->Find<Ports::IBattleDirector>();
    PlayerBaseController* player = CurrentPlayer();
    if (!director || !director->isPlay() || !player) return;
    // Only this event is skipped: a finger still held runs the player again with the first Drag or
    // Stationary event after the state ends.
    if (player->IsState(ObjectState::Damage) || player->IsState(ObjectState::Dead) || player->IsState(ObjectState::Attack)) return;
    // The target is carried, not steered by (the run follows the stick), so a field without a
    // camera still runs, toward the middle.
    const Engine::Vector3 ground = GroundUnderScreenPoint(*world_, p.Position);
    const PlayerManager* manager = PlayerManager::Instance();
    const float lineZ = manager ? manager->defaultPlayerPosition.z : PlayerTuning().defaultPlayerPosition.z;
    AppNetworkManager::Of(*world_).PlayerMove(MoveTarget(ground, lineZ), Engine::Vector3(), true);
}

void PlayerTouchControl::EndDrag(const TouchParameter& p) {
    endDragPosition = p.Position;
    if (PlayerBaseController* player = CurrentPlayer()) {
        // Clears the stick direction too, so the waiting player keeps no heading from the finished
        // drag.
        player->set_DragDirection(Engine::Vector2());
        player->Wait();
    }
}

}  // namespace Ovani
