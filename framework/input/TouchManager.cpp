#include "framework/input/TouchManager.h"

#include "engine/loop/FrameClock.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/device/UiRaycast.h"
#include "engine/core/World.h"

namespace Framework::Touch {
namespace {

Engine::Vector2 ScreenSize() {
    return Engine::Vector2(static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height()));
}

}  // namespace

void TouchManager::Awake() {
    SingletonComponent::Awake();
    if (sceneObject()) Engine::DontDestroyOnLoad(sceneObject());
    isTouchSupported = Engine::Input::touchSupported();
    Engine::Input::set_multiTouchEnabled(false);
    // Computed once: a later change of the screen height does not change it.
    convFlickDistance = static_cast<float>(Engine::Screen::height()) / baseResolution.y * flickDistance;
}

TouchParameter* TouchManager::GetTouchParameter(int fingerID) {
    auto it = touchLists.find(fingerID);
    return it == touchLists.end() ? nullptr : &it->second;
}

Engine::Vector3 TouchManager::GetPositionRate(Engine::Vector3 touchPosition) const {
    return Engine::Vector3(touchPosition.x / static_cast<float>(Engine::Screen::width()),
                           touchPosition.y / static_cast<float>(Engine::Screen::height()), 0.0f);
}

bool TouchManager::IsOnUI(Engine::Vector2 position) const {
    const Engine::UiRaycaster& ui = Engine::UiRaycaster::Current();
    if (!ui.eventSystemPresent()) return false;
    return !ui.RaycastAll(position).empty();
}

void TouchManager::Update() {
    const float deltaTime = Engine::Time::deltaTime();
    InputPass(deltaTime);
    EventPass(deltaTime);
}

void TouchManager::InputPass(float deltaTime) {
    if (isTouchSupported) {
        // A copy: a listener may not run here, but a handler's raycast could touch the input.
        const std::vector<Engine::Touch> touches = Engine::Input::touches();
        for (const Engine::Touch& touch : touches) {
            switch (touch.phase) {
                case Engine::TouchPhase::Began: OnStart(touch.fingerId, touch.position); break;
                case Engine::TouchPhase::Moved: OnMove(touch.fingerId, touch.position, deltaTime); break;
                case Engine::TouchPhase::Stationary: OnStationary(touch.fingerId, touch.position, deltaTime); break;
                case Engine::TouchPhase::Ended: OnEnd(touch.fingerId, touch.position); break;
                case Engine::TouchPhase::Canceled: OnCancel(touch.fingerId, touch.position); break;
            }
        }
        return;
    }

    const Engine::Vector3 current = Engine::Input::mousePosition();
    const Engine::Vector2 position(current.x, current.y);
    if (Engine::Input::GetMouseButtonDown(0)) {
        OnStart(0, position);
        mouseBeganPosition = current;
    } else if (Engine::Input::GetMouseButton(0)) {
        const float d = (mousePosition - current).magnitude();
        if (d <= 10.0f) {
            OnStationary(0, position, deltaTime);
        } else {
            OnMove(0, position, deltaTime);
        }
    } else if (Engine::Input::GetMouseButtonUp(0)) {
        OnEnd(0, position);
    } else {
        OnCancel(0, position);
    }
    mousePosition = current;
}

void TouchManager::Clear() {
    if (inEventPass) {
        clearPending = true;
        return;
    }
    touchLists.clear();
}

void TouchManager::EventPass(float deltaTime) {
    // Listeners may not add records while this walk runs; a Clear from one ends the walk.
    inEventPass = true;
    for (auto& [fingerId, record] : touchLists) {
        const TouchGesture gesture = record.Update(deltaTime);
        if (gesture != TouchGesture::None && !OnTouchEvent.empty()) OnTouchEvent(record);
        record.Gesture = TouchGesture::None;
        if (clearPending) break;
    }
    inEventPass = false;
    if (clearPending) {
        clearPending = false;
        touchLists.clear();
    }
}

void TouchManager::OnStart(int fingerId, Engine::Vector2 position) {
    isBeginDrag = true;
    auto it = touchLists.find(fingerId);
    if (it == touchLists.end()) it = touchLists.emplace(fingerId, TouchParameter(fingerId, position)).first;
    it->second.IsOnUI = IsOnUI(position);
    it->second.Began(position);
}

void TouchManager::OnMove(int fingerId, Engine::Vector2 position, float deltaTime) {
    if (!isBeginDrag) return;
    if (TouchParameter* record = GetTouchParameter(fingerId)) record->Moved(position, deltaTime, ScreenSize());
}

void TouchManager::OnStationary(int fingerId, Engine::Vector2 position, float deltaTime) {
    if (!isBeginDrag) return;
    if (TouchParameter* record = GetTouchParameter(fingerId)) record->Stationary(position, deltaTime);
}

void TouchManager::OnEnd(int fingerId, Engine::Vector2 position) {
    if (!isBeginDrag) return;
    isBeginDrag = false;
    if (TouchParameter* record = GetTouchParameter(fingerId)) record->Ended(position, convFlickDistance);
}

void TouchManager::OnCancel(int fingerId, Engine::Vector2 position) {
    if (!isBeginDrag) return;
    isBeginDrag = false;
    if (TouchParameter* record = GetTouchParameter(fingerId)) record->Canceled(position);
}

}  // namespace Framework::Touch
