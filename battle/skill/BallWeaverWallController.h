#pragma once
// The WeaverWall: lobbed like the napalm ball, it raises a wall bullet at a target that follows
// the aim, lands, and then plays as a ball that bounces off that wall with a reflection of its
// own. When its time ends the wall falls and the ball changes back a moment later; a ball
// released while its move still runs leaves the wall standing for the next one.
#include "battle/skill/SpecialBallLobController.h"

namespace Ovani {

class BulletWeaverWallController;

class BallWeaverWallController final : public SpecialBallLobController {
public:
    static constexpr SoundID kActivate = SoundID(30021);  // se_sp_weaverwall_activate

    struct MoveLimitRange {
        float lowerLimit = 0.0f;
        float upperLimit = 0.0f;
    };
    // Inside the field's side walls and short of its far wall.
    MoveLimitRange sideMoveLimit{-4.0f, 4.0f};
    MoveLimitRange depthMoveLimit{-10.0f, 4.0f};
    float targetDepthOffset = -2.0f;
    float disappearDuration = 0.5f;
    bool IsStayWallCollision = false;
    Engine::Ref<BulletResourceBaseController> targetResource;

    float WallSize() const { return SpecialMoveEffect ? static_cast<float>(SpecialMoveEffect->sizeX) * 0.001f : 0.0f; }
    // The wall this ball raised (the wall bullet its create record names), or none.
    BulletWeaverWallController* WeaverWall() const;
    // Where the target stands for an aim marker at `marker`: x within the side limits, z short of
    // the depth limit by the offset.
    Engine::Vector3 TargetPosition(const Engine::Vector3& marker) const;

    // The bounce off the wall: the face met at `point` of a wall at `centre` of `size` decides
    // the normal; the heading comes back mirrored on it, flat and of unit length.
    struct Bounce {
        Engine::Vector3 normal;
        Engine::Vector3 heading;
    };
    static Bounce WallReflection(const Engine::Vector3& point, const Engine::Vector3& centre, const Engine::Vector3& size,
                                 Engine::Vector3 heading);

    void UpdateObject(float deltaTime) override;
    void Release() override;
    void InitResource() override;
    void ReturnNormalBall() override;
    void OnStartTeamSkill() override;
    void OnStartBulletTime() override;
    // Meeting its own wall's body, the ball bounces off it its own way.
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

protected:
    // Its target marker and wall stand in for an aura.
    std::optional<int32_t> AuraIndex() const override { return std::nullopt; }
    void InitJump() override;

private:
    void ReflectOffWall(const Collision& collision, const BulletWeaverWallController& wall);
    void LetWallFall();
};

}  // namespace Ovani
