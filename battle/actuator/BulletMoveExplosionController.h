#pragma once
// The explosion of a special ball that bursts with its move's own numbers: the move's visual,
// sized by its SizeX and striking with its critical rate. Kinds differ only in their sound.
#include "battle/actuator/BulletExplosionBaseController.h"

namespace Ovani {

class BulletMoveExplosionController : public BulletExplosionBaseController {
public:
    void InitResource() override;

protected:
    explicit BulletMoveExplosionController(SoundID sound) { explosionSE = sound; }
    void InitAppear() override;
};

}  // namespace Ovani
