#pragma once
// The base of the special balls' one-shot explosions: it appears with its collider off, then at
// once explodes for `explosionDuration` seconds of game time: the collider on, the explosion's
// visual, its sound and the default camera shake at the start, and once the time has passed it
// leaves. An explosion keeps no skill phase open.
#include "battle/actuator/BulletBaseController.h"

namespace Ovani {

class BulletExplosionBaseController : public BulletBaseController {
public:
    float explosionDuration = 1.0f;
    SoundID explosionSE = static_cast<SoundID>(30005);  // se_sp_explosion_burst; 0 for none
    BulletResourceBaseController* explosionResource = nullptr;

    void InitResource() override;
    void Release() override;

protected:
    void InitAppear() override;
    void InitAttack() override;
};

}  // namespace Ovani
