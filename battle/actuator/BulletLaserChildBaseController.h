#pragma once
// A laser beam: a straight, box-shaped hit zone fired by a laser parent. At its birth it measures
// once how far it reaches (the first enemy that stops beams, else the first wall), grows to that
// length and to the skill's thickness, shines for the skill's time and then narrows away. Fully
// grown, it reports the point it struck and the heading a bounce off that surface would take,
// which the reflecting laser chains its next beam from. Enemies inside the box are hit by the
// common bullet contacts with the create record's attack.
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"
#include "battle/actuator/LaserRules.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"

namespace Engine {
class BoxCollider;
}

namespace Ovani {

class BulletLaserChildBaseController : public BulletBaseController {
public:
    float appearDuration = 0.2f;
    float disappearDuration = 0.2f;
    float boxCastHalfRate = 0.4f;
    float maxLaserLength = 0.0f;
    Engine::Ref<BulletResourceBaseController> bodyResource;
    Engine::Ref<BulletResourceBaseController> landingResource;

    // Raised once, when the beam is fully grown: the struck point and the Euler angles
    // (0, yaw, 0) of the reflected heading.
    Engine::Event<void(const Engine::Vector3&, const Engine::Vector3&)> OnReflectLaser;

    // The skill effect's thickness (thousandths of a unit) in units.
    float MaxLaserThickness() const;
    Engine::BoxCollider* BodyCollider() const;
    // Shapes the beam's hit zone and visuals to `laserLength` × `laserThickness`.
    void SetLaser(float laserLength, float laserThickness);
    // What the beam struck when it measured its reach.
    const LaserRules::Strike& strike() const { return strike_; }

    // The beam's growing, shining and narrowing run on each client's own timers from its creation
    // event; the room's digests compare it as it came in, from that event until the turn
    // player's destroy event.
    ObjectState BarrierState() const override { return ObjectState::Appear; }
    void Release() override;
    void InitResource() override;
    // Narrows away over `disappearDuration` before it leaves.
    void DisAppear() override;

    // The template of a laser kind: this base's object with the kind's controller on it.
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene, const char* name);
    template <class Kind>
    static Engine::SceneObject* BuildKind(Engine::Scene& scene, const char* name) {
        return LaserVisuals::WithKind<Kind>(BuildTemplate(scene, name));
    }

protected:
    void InitAppear() override;
    void InitAttack() override;

private:
    void MeasureReach();
    void RaiseReflect();
    LaserRules::Strike strike_;
    bool narrowing_ = false;
};

}  // namespace Ovani
