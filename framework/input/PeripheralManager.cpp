#include "framework/input/PeripheralManager.h"

#include "engine/device/Input.h"
#include "engine/scene/SceneObject.h"

namespace Framework::Peripheral {

void JoyStickParameter::Update() {
    axis = Engine::Vector2(Engine::Input::GetAxisRaw("Horizontal"), Engine::Input::GetAxisRaw("Vertical"));
    inputTrigger = InputFlag::None;
    inputOn = InputFlag::None;
    inputRelease = InputFlag::None;
    static constexpr struct {
        const char* name;
        InputFlag bit;
    } kButtons[] = {
        {"Fire1", InputFlag::Fire1}, {"Fire2", InputFlag::Fire2}, {"Fire3", InputFlag::Fire3}, {"Fire4", InputFlag::Fire4}};
    for (const auto& button : kButtons) {
        if (Engine::Input::GetButtonDown(button.name)) inputTrigger = inputTrigger | button.bit;
        if (Engine::Input::GetButton(button.name)) inputOn = inputOn | button.bit;
        if (Engine::Input::GetButtonUp(button.name)) inputRelease = inputRelease | button.bit;
    }
}

// The creation step: make the record and run the check once.
void PeripheralManager::Awake() { CheckJoyStick(); }

void PeripheralManager::CheckJoyStick() {
    if (joyStickCheckCount == 0) {
        joyStickOK_ = true;
        nameArray = Engine::Input::GetJoystickNames();
        for (const std::string& name : nameArray) {
            if (name.empty()) {
                joyStickOK_ = false;
                break;
            }
        }
    }
    ++joyStickCheckCount;
    if (joyStickCheckCount > 99) joyStickCheckCount = 0;
}

void PeripheralManager::Update() {
    CheckJoyStick();
    if (!joyStickOK_) return;
    joyStickParameter.Update();
    if (!OnJoyStickEvent.empty()) OnJoyStickEvent(joyStickParameter);
}

}  // namespace Framework::Peripheral
