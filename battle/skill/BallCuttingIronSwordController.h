#pragma once
// The CuttingIronSword: as the special shot performs, the ball leaps to the wall on its line and
// shows itself there in a darkened moment with its lightning, flash and explosion, and marks
// every enemy on the line from the player; once it lands in play, a sword bullet slashes along
// that line from the player, and a second later the ball changes back to a normal ball heading
// off the wall.
#include <vector>

#include "battle/field/TimeUtility.h"
#include "battle/skill/SpecialBallController.h"

namespace Ovani {

class BallCuttingIronSwordController final : public SpecialBallController {
public:
    static constexpr SoundID kSlash = SoundID(30013);  // se_sp_zantetsuball_slash

    float landingDuration = 1.0f;
    float disappearDuration = 1.0f;
    float boxCastHalfRate = 0.5f;
    float hitScaleRate = 0.5f;
    Engine::Vector3 flashOffsetPosition{0.0f, -8.0f, 0.0f};
    bool IsShowBall = false;
    Engine::Vector3 muzzlePosition;
    Engine::Vector3 reflectionAngles;
    // The player's easy mode as it was when this use of the ball took the aim away.
    bool isAssistMode = false;
    Engine::Ref<BulletResourceBaseController> lightningResource, flashResource, explosionResource;
    std::vector<Engine::Ref<BulletResourceBaseController>> hitResourceList;
    TimeUtility::Routine landingTimer;

    // The body faces the shot: (0, 180 - the director's shot angle, 0).
    Engine::Vector3 BodyAngles() const;
    // This use of the ball holds the screen guard it started.
    bool HoldsOwnGuard() const { return ownGuard_; }

    void Awake() override;
    void UpdateObject(float deltaTime) override;
    void Initialize() override;
    void Release() override;
    void ReturnNormalBall() override;
    void InitResource() override;
    void StartScreenGuard() override;
    void ExitScreenGuard() override;

protected:
    void InitWait() override;
    void InitMove() override;

private:
    void LeapToWall();
    void MarkEnemiesOnLine();
    void ClearResources();
    void StopLandingTimer();
    bool ownGuard_ = false;
};

}  // namespace Ovani
