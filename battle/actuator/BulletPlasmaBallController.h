#pragma once
// The plasma ball's beam: a beam of plasma from the turn player's character to the plasma ball,
// hitting every enemy it touches. The ball creates it with its own Guid in the record, so the
// ball is its parent; before the battle plays it waits, then it takes its visuals and, every
// frame, stretches between the character and its ball.
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"
#include "engine/math/Vector.h"

namespace Ovani {

class BulletPlasmaBallController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(127);
    static constexpr SoundID kHitSound = static_cast<SoundID>(40025);  // se_plasma_hit

    // The beam's height above the ground, and of its end above the character.
    float plasmaHeight = 0.66f;
    // The beam's end at the character, and its body under the bullet's root.
    LaserVisuals::Visual edgeResource, bodyResource;
    // How often the body's texture repeats (x across, y along the beam).
    Engine::Vector2 textureScale{1.0f, 1.0f};

    // Where the beam meets the character at `player` (none: the origin).
    static Engine::Vector3 PlayerAnchor(const std::optional<Engine::Vector3>& player, float height);
    // The beam's shape between the character's anchor and the ball: its centre, length, yaw
    // (degrees, negative with the ball to the character's left) and texture repeats.
    struct Shape {
        Engine::Vector3 centre;
        float length = 0.0f;
        float yaw = 0.0f;
        Engine::Vector2 textureScale{1.0f, 1.0f};
    };
    static Shape ShapeBetween(const Engine::Vector3& anchor, const Engine::Vector3& ball, float height);

    SoundID HitSoundId() const override { return kHitSound; }
    void InitResource() override;
    void Release() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;
    void InitAttack() override;
    void UpdateAttack(float deltaTime) override;
};

}  // namespace Ovani
