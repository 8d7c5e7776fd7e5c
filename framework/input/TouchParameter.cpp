#include "framework/input/TouchParameter.h"

#include <cmath>

namespace Framework::Touch {

TouchParameter::TouchParameter(int fingerId, Engine::Vector2 position)
    : FingerID(fingerId), BeginPosition(position), Position(position), lastMovePosition(position) {}

void TouchParameter::Began(Engine::Vector2 position) {
    Position = position;
    BeginPosition = position;
    lastMovePosition = position;
    touchHoldTimer = 0.0f;
    doubleTapTimer = 0.0f;
    tapCount = 0;
    Status = TouchStatus::Began;
    Gesture = TouchGesture::Began;
    isMoved = false;
    isLongPress = false;
}

void TouchParameter::Moved(Engine::Vector2 position, float deltaTime, Engine::Vector2 screenSize) {
    Position = position;
    Status = TouchStatus::Moved;
    touchHoldTimer += deltaTime;
    Gesture = TouchGesture::Drag;
    screenPosition = Engine::Vector2((position.x - screenSize.x * 0.5f) / 100.0f,
                                     (position.y - screenSize.y * 0.5f) / 100.0f);
    isMoved = true;
}

void TouchParameter::Stationary(Engine::Vector2 position, float deltaTime) {
    Status = TouchStatus::Stationary;
    // The flick is measured from the last point the finger was reported still.
    lastMovePosition = position;
    touchHoldTimer += deltaTime;
    Gesture = TouchGesture::Stationary;
}

void TouchParameter::Ended(Engine::Vector2 position, float flickDistance) {
    Position = position;
    EndPosition = position;
    Status = TouchStatus::Ended;

    const Engine::Vector2 v = EndPosition - lastMovePosition;
    Length = v.magnitude();
    if (Length >= flickDistance) {
        Gesture = TouchGesture::Flick;
        flickAngle = std::atan2(v.x, v.y) * 57.29578f;
    } else {
        Gesture = TouchGesture::Tap;
    }
    flickDirection = v.normalized();
}

void TouchParameter::Canceled(Engine::Vector2 position) {
    Position = position;
    EndPosition = position;
    Status = TouchStatus::Canceled;
}

TouchGesture TouchParameter::Update(float /*deltaTime*/) {
    if (Status == TouchStatus::Canceled || Status == TouchStatus::Ended) Status = TouchStatus::None;
    return Gesture;
}

}  // namespace Framework::Touch
