#pragma once
// One finger's record. The manager keeps one per finger id and reuses it for that finger's next
// touch, so a listener that keeps a reference sees it change.
#include <cstdint>

#include "engine/math/Vector.h"

namespace Framework::Touch {

enum class TouchGesture : int32_t {
    None = 0,
    Began = 1,
    Tap = 2,
    Flick = 3,
    LongPress = 4,  // named, never produced
    Swipe = 5,      // named, never produced
    Drag = 6,
    Stationary = 7,
};

enum class TouchStatus : int32_t { None = 0, Began = 1, Moved = 2, Stationary = 3, Canceled = 4, Ended = 5 };

class TouchParameter {
public:
    TouchParameter() = default;
    // A new record: id and positions from the creating touch, all else zero.
    TouchParameter(int fingerId, Engine::Vector2 position);

    int32_t FingerID = 0;
    Engine::Vector2 BeginPosition;
    Engine::Vector2 Position;
    Engine::Vector2 EndPosition;
    TouchStatus Status = TouchStatus::None;
    TouchGesture Gesture = TouchGesture::None;
    float Length = 0.0f;
    bool IsOnUI = false;

    Engine::Vector2 LastMovePosition() const { return lastMovePosition; }
    Engine::Vector2 FlickDirection() const { return flickDirection; }
    Engine::Vector2 ScreenPosition() const { return screenPosition; }
    float FlickAngle() const { return flickAngle; }
    float TouchHoldTimer() const { return touchHoldTimer; }
    bool IsMoved() const { return isMoved; }

    // The record steps of one frame's input. Moved takes the frame time and the screen size in
    // pixels; Ended takes the flick threshold in screen pixels.
    void Began(Engine::Vector2 position);
    void Moved(Engine::Vector2 position, float deltaTime, Engine::Vector2 screenSize);
    void Stationary(Engine::Vector2 position, float deltaTime);
    void Ended(Engine::Vector2 position, float flickDistance);
    void Canceled(Engine::Vector2 position);

    // The gesture to report this frame. An ended or cancelled touch's status goes back to None
    // first, so listeners switch on the gesture, never on Ended or Canceled.
    TouchGesture Update(float deltaTime);

private:
    Engine::Vector2 lastMovePosition;
    float doubleTapTimer = 0.0f;  // nothing advances it: double taps are not recognised
    int32_t tapCount = 0;         // nothing counts it
    bool isMoved = false;
    bool isLongPress = false;     // nothing sets it
    Engine::Vector2 flickDirection;
    Engine::Vector2 screenPosition;
    float flickAngle = 0.0f;
    float touchHoldTimer = 0.0f;
};

}  // namespace Framework::Touch
