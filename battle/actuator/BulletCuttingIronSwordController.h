#pragma once
// The cutting iron sword: the slash the sword ball leaves when it lands. It stands for one second
// along the shot line from the player, and its template's long box hits every enemy on that line
// through the common bullet hit with the record's attack. It keeps the fade flag while it lives,
// so the special shot's time waits for the slash.
#include "battle/actuator/BulletBaseController.h"

namespace Ovani {

class BulletCuttingIronSwordController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(1171);
    static constexpr SoundID kHitSound = static_cast<SoundID>(30028);  // se_sp_zantetsuball_hit02
    // The slash's box: as wide as the ball, reaching the far wall from the player.
    static constexpr float kReach = 40.0f;

    float lifeDuration = 1.0f;

    SoundID HitSoundId() const override { return kHitSound; }
    void Release() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void InitAttack() override;

private:
    bool leaving_ = false;
};

}  // namespace Ovani
