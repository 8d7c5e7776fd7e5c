#pragma once
// The frame's input: touches with phases, mouse buttons and position, keys, named axes and
// buttons, joystick names. Nothing is read from a device here; a driver (the client's window
// layer, or a test) injects what happened since the last frame, and the loop's input phase turns
// it into the state that the game reads through Engine::Input for the whole frame.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/PlayerLoop.h"
#include "engine/math/Vector.h"

namespace Engine {

class World;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    float deltaTime = 0.0f;
    int tapCount = 0;
    TouchPhase phase = TouchPhase::Began;
};

// The keys the game asks for; values as the original engine numbers them.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift = 304, RightControl = 305, LeftControl = 306,
    Mouse0 = 323, Mouse1 = 324, Mouse2 = 325,
};

// Per world: what the driver has injected for the coming frame, and the state of this frame.
class InputState {
public:
    explicit InputState(World& world);
    ~InputState();
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    // --- the driver's side: what happened since the last frame ---
    // A touch as the device reports it for the coming frame (phase included).
    void AddTouch(const Touch& touch) { pending_.touches.push_back(touch); }
    void AddTouch(int fingerId, TouchPhase phase, Vector2 position);
    void SetMousePosition(Vector3 position) { pending_.mousePosition = position; }
    // A press and a release in the same frame count as both down and up, with the button not held.
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // Named buttons ("Fire1" ...) and axes ("Horizontal" ...) of the input configuration.
    void PressButton(const std::string& name);
    void ReleaseButton(const std::string& name);
    void SetAxis(const std::string& name, float value);
    void SetJoystickNames(std::vector<std::string> names) { joystickNames_ = std::move(names); }
    void set_touchSupported(bool value) { touchSupported_ = value; }
    void set_mousePresent(bool value) { mousePresent_ = value; }

    // Makes the injected input this frame's state. The loop calls it in its input phase; tests
    // that drive a manager by hand may call it themselves.
    void BeginFrame();

    // --- this frame ---
    const std::vector<Touch>& touches() const { return touches_; }
    bool touchSupported() const { return touchSupported_; }
    bool mousePresent() const { return mousePresent_; }
    bool multiTouchEnabled() const { return multiTouchEnabled_; }
    void set_multiTouchEnabled(bool value) { multiTouchEnabled_ = value; }
    Vector3 mousePosition() const { return mousePosition_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetKey(KeyCode key) const { return keys_.held.contains(static_cast<int>(key)); }
    bool GetKeyDown(KeyCode key) const { return keys_.down.contains(static_cast<int>(key)); }
    bool GetKeyUp(KeyCode key) const { return keys_.up.contains(static_cast<int>(key)); }
    bool anyKey() const { return !keys_.held.empty() || !buttons_.held.empty(); }
    bool anyKeyDown() const { return !keys_.down.empty() || !buttons_.down.empty(); }
    bool GetButton(std::string_view name) const { return buttons_.held.contains(std::string(name)); }
    bool GetButtonDown(std::string_view name) const { return buttons_.down.contains(std::string(name)); }
    bool GetButtonUp(std::string_view name) const { return buttons_.up.contains(std::string(name)); }
    // No smoothing is modelled: an axis is what the driver set, 0 when never set.
    float GetAxis(std::string_view name) const { return GetAxisRaw(name); }
    float GetAxisRaw(std::string_view name) const;
    const std::vector<std::string>& GetJoystickNames() const { return joystickNames_; }

private:
    template <class K>
    struct Presses {
        std::set<K> held, down, up;
        // Events since the last frame, in order: true = press.
        std::vector<std::pair<K, bool>> events;
        void Apply();
    };
    struct Pending {
        std::vector<Touch> touches;
        Vector3 mousePosition;
    };

    World& world_;
    PlayerLoop::HandlerId handler_ = 0;
    Pending pending_;
    std::vector<Touch> touches_;
    Vector3 mousePosition_;
    Presses<int> mouse_;
    Presses<int> keys_;
    Presses<std::string> buttons_;
    std::map<std::string, float, std::less<>> axes_;
    std::vector<std::string> joystickNames_;
    bool touchSupported_ = false;
    bool mousePresent_ = true;
    bool multiTouchEnabled_ = true;
};

// The current world's input, as the game reads it.
struct Input {
    static InputState& state();
    static int touchCount() { return static_cast<int>(state().touches().size()); }
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches() { return state().touches(); }
    static bool touchSupported() { return state().touchSupported(); }
    static bool mousePresent() { return state().mousePresent(); }
    static bool multiTouchEnabled() { return state().multiTouchEnabled(); }
    static void set_multiTouchEnabled(bool value) { state().set_multiTouchEnabled(value); }
    static Vector3 mousePosition() { return state().mousePosition(); }
    static bool GetMouseButton(int button) { return state().GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return state().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return state().GetMouseButtonUp(button); }
    static bool GetKey(KeyCode key) { return state().GetKey(key); }
    static bool GetKeyDown(KeyCode key) { return state().GetKeyDown(key); }
    static bool GetKeyUp(KeyCode key) { return state().GetKeyUp(key); }
    static bool anyKey() { return state().anyKey(); }
    static bool anyKeyDown() { return state().anyKeyDown(); }
    static bool GetButton(std::string_view name) { return state().GetButton(name); }
    static bool GetButtonDown(std::string_view name) { return state().GetButtonDown(name); }
    static bool GetButtonUp(std::string_view name) { return state().GetButtonUp(name); }
    static float GetAxis(std::string_view name) { return state().GetAxis(name); }
    static float GetAxisRaw(std::string_view name) { return state().GetAxisRaw(name); }
    static const std::vector<std::string>& GetJoystickNames() { return state().GetJoystickNames(); }
};

}  // namespace Engine
