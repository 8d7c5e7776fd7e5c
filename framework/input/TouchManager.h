#pragma once
// Turns the engine's touches (or, without touch, the left mouse button as finger 0) into one
// record per finger and publishes each frame's gesture change once through OnTouchEvent. The
// recognizer is small: start, a drag in every frame the finger moved, a stationary report in
// every frame it did not, and at release a tap or a flick. One finger at a time: multi-touch is
// switched off at creation. One instance serves the whole run.
#include <map>

#include "framework/SingletonComponent.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "framework/input/TouchParameter.h"

namespace Framework::Touch {

class TouchManager : public Framework::SingletonComponent<TouchManager> {
public:
    TouchManager() = default;

    Engine::Event<void(TouchParameter&)> OnTouchEvent;

    float FlickTime() const { return flickTime; }
    // The threshold in screen pixels, not the setting.
    float FlickDistance() const { return convFlickDistance; }

    // nullptr when the finger has no record.
    TouchParameter* GetTouchParameter(int fingerID);
    Engine::Vector3 GetPositionRate(Engine::Vector3 touchPosition) const;
    // True when an event system exists and some UI element is under the point.
    bool IsOnUI(Engine::Vector2 position) const;
    // Forgets every record; the rest of a touch in progress is silent. Called by a listener
    // during the event walk, it takes effect when the walk ends, so the walk never reads a
    // freed record.
    void Clear();

    // --- settings (editable on the scene object) ---
    float flickDistance = 20.0f;  // in pixels of the base resolution's height
    Engine::Vector2 baseResolution = Engine::Vector2(1920.0f, 1080.0f);
    float flickTime = 0.5f;       // exposed, read by no rule
    float doubleTapTime = 0.2f;   // read by no rule

    // After the base has registered the instance.
    void Awake() override;
    void Update() override;

private:
    void InputPass(float deltaTime);
    void EventPass(float deltaTime);
    void OnStart(int fingerId, Engine::Vector2 position);
    void OnMove(int fingerId, Engine::Vector2 position, float deltaTime);
    void OnStationary(int fingerId, Engine::Vector2 position, float deltaTime);
    void OnEnd(int fingerId, Engine::Vector2 position);
    void OnCancel(int fingerId, Engine::Vector2 position);

    float convFlickDistance = 0.0f;
    bool isTouchSupported = false;
    std::map<int, TouchParameter> touchLists;
    bool isBeginDrag = false;
    bool inEventPass = false;
    bool clearPending = false;
    Engine::Vector3 mousePosition;
    Engine::Vector3 mouseBeganPosition;
};

}  // namespace Framework::Touch
