#pragma once
// Reads a game controller through the engine's named axes and buttons once per frame and
// publishes the record while the controller check passes. The check reads the controller names
// at creation and then every 100th frame; a slot reported with an empty name stops publishing
// until a later check finds none.
#include <string>
#include <vector>

#include "framework/SingletonComponent.h"
#include "engine/core/Event.h"
#include "framework/input/JoyStickParameter.h"

namespace Framework::Peripheral {

class PeripheralManager : public Framework::SingletonComponent<PeripheralManager> {
public:
    PeripheralManager() = default;

    const Framework::Peripheral::JoyStickParameter& JoyStickParameter() const { return joyStickParameter; }
    Engine::Event<void(const Framework::Peripheral::JoyStickParameter&)> OnJoyStickEvent;

    bool joyStickOK() const { return joyStickOK_; }

    // Replaces the base's creation step: the manager is not registered at creation, the base
    // finds it on the first Instance() read. The record exists already; the check runs once.
    void Awake() override;
    void Update() override;

private:
    void CheckJoyStick();

    int joyStickCheckCount = 0;
    bool joyStickOK_ = false;
    std::vector<std::string> nameArray;
    Framework::Peripheral::JoyStickParameter joyStickParameter;
};

}  // namespace Framework::Peripheral
