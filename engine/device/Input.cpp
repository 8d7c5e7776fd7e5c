/*
 * Collects injected input and publishes it once per frame. Touches, mouse position and press
 * events wait until BeginFrame, which the PlayerLoop runs in its input phase; axes and joystick
 * names skip that queue and apply at once. Between two BeginFrame calls the touches and the down
 * and up sets stay the same for readers.
 */
#include "engine/device/Input.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"

namespace Engine {

InputState::InputState(World& world) : world_(world) {
    // The handler captures this, so the destructor has to remove it.
    handler_ = world_.Get<PlayerLoop>().AddHandler(LoopPhase::Input, [this] { BeginFrame(); });
}

InputState::~InputState() {
    // Find rather than Get, so that teardown does not create a new loop.
    if (PlayerLoop* loop = world_.Find<PlayerLoop>()) loop->RemoveHandler(handler_);
}

void InputState::AddTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Touch touch;
    touch.fingerId = fingerId;
    touch.phase = phase;
    touch.position = position;
    pending_.touches.push_back(touch);
}

void InputState::PressMouseButton(int button) { mouse_.events.emplace_back(button, true); }
void InputState::ReleaseMouseButton(int button) { mouse_.events.emplace_back(button, false); }
void InputState::PressKey(KeyCode key) { keys_.events.emplace_back(static_cast<int>(key), true); }
void InputState::ReleaseKey(KeyCode key) { keys_.events.emplace_back(static_cast<int>(key), false); }
void InputState::PressButton(const std::string& name) { buttons_.events.emplace_back(name, true); }
void InputState::ReleaseButton(const std::string& name) { buttons_.events.emplace_back(name, false); }
void InputState::SetAxis(const std::string& name, float value) { axes_[name] = value; }

// Replays events in order. A press counts as down only if the key was not held, and a release as
// up only if it was: press, press, release gives one down, one up and nothing held.
template <class K>
void InputState::Presses<K>::Apply() {
    down.clear();
    up.clear();
    for (const auto& [key, press] : events) {
        if (press) {
            if (held.insert(key).second) down.insert(key);
        } else if (held.erase(key) > 0) {
            up.insert(key);
        }
    }
    events.clear();
}

void InputState::BeginFrame() {
    touches_ = std::move(pending_.touches);
    // A moved-from vector has unspecified contents, so it is cleared explicitly.
    pending_.touches.clear();
    if (!multiTouchEnabled_ && touches_.size() > 1) {
        // With multi-touch off only the first finger is reported.
        const int first = touches_.front().fingerId;
        // Filters by finger, not by count: fingers 3, 5, 3 leave both entries of 3.
        std::erase_if(touches_, [first](const Touch& t) { return t.fingerId != first; });
    }
    // Not reset afterwards, so the position persists until the driver sets another.
    mousePosition_ = pending_.mousePosition;
    mouse_.Apply();
    keys_.Apply();
    buttons_.Apply();
}

bool InputState::GetMouseButton(int button) const { return mouse_.held.contains(button); }
bool InputState::GetMouseButtonDown(int button) const { return mouse_.down.contains(button); }
bool InputState::GetMouseButtonUp(int button) const { return mouse_.up.contains(button); }

float InputState::GetAxisRaw(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

InputState& Input::state() { return World::Current().Get<InputState>(); }

Touch Input::GetTouch(int index) {
    const auto& list = state().touches();
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) throw std::out_of_range("Index out of bounds.");
    return list[static_cast<size_t>(index)];
}

}  // namespace Engine
