#pragma once
// PlayerTouchControl: the reduced touch control, a run toward the finger without swings. On the
// local turn a drag or a resting finger runs the current player toward the ground point under
// the finger (across the field's middle, at the players' line), through the room's PlayerMove as
// the full control does; the release stops it. The player characters use PlayerControl.
#include "engine/math/Vector.h"
#include "framework/input/TouchParameter.h"

namespace Engine {
class World;
}

namespace Ovani {

class PlayerBaseController;

class PlayerTouchControl {
public:
    using TouchGesture = Framework::Touch::TouchGesture;
    using TouchParameter = Framework::Touch::TouchParameter;

    static constexpr float kMoveLimitX = 3.0f;

    explicit PlayerTouchControl(Engine::World& world) : world_(&world) {}

    void TouchEvent(const TouchParameter& parameter);

    bool IsDrag() const { return isDrag; }
    bool IsBeginDrag() const { return isBeginDrag; }
    Engine::Vector2 EndDragPosition() const { return endDragPosition; }

    // Where a run toward `ground` heads: x within ±kMoveLimitX, on the players' line z.
    static Engine::Vector3 MoveTarget(const Engine::Vector3& ground, float playerLineZ);

private:
    bool LocalHasTurn() const;
    void MovePlayerJoyStick(const TouchParameter& p);
    void EndDrag(const TouchParameter& p);
    PlayerBaseController* CurrentPlayer() const;

    Engine::World* world_;
    bool isDrag = false;
    bool isBeginDrag = false;
    Engine::Vector2 endDragPosition;
};

}  // namespace Ovani
