#pragma once
// A laser of one object, apart from the parent-and-beam lasers: its hit zone is its own box, it
// stands still, attacks on its first frame of appearing and, leaving, stops its effect and gives
// its visual back. Kinds fill EntryChild, which runs on its first frame and on every reuse.
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"

namespace Engine {
class BoxCollider;
}

namespace Ovani {

namespace Network::Ports {
class IEffectItem;
}

class BulleLaserBaseController : public BulletBaseController {
public:
    Engine::Ref<Engine::BoxCollider> boxCollider;
    bool isEntryChild = false;
    Network::Ports::IEffectItem* effectItemContoller = nullptr;
    LaserVisuals::Visual bulletResourceBaseController;

    virtual void EntryChild() {}

    void Awake() override;
    void Start() override;
    void Initialize() override;
    void DisAppear() override;

protected:
    void UpdateAppear(float deltaTime) override;
    void InitDisAppear() override;

private:
    void Settle();
};

}  // namespace Ovani
