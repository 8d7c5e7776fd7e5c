#pragma once
// The weaver wall: the wall the weaver-wall ball raises at its target and then bounces off. It
// waits unseen from its creation until the ball tells it to rise (IsAppear), rises over half a
// second to its full size, stands while the ball plays (the ball enables its collider when it
// lands), and falls over half a second when the ball lets it go. It holds no skill phase open.
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/LaserVisuals.h"

namespace Engine {
class BoxCollider;
}

namespace Ovani {

class BulletWeaverWallController final : public BulletBaseController {
public:
    static constexpr ObjectID kObjectID = static_cast<ObjectID>(1172);
    static constexpr SoundID kAppearSound = static_cast<SoundID>(30020);     // se_sp_weaverwall_appear
    static constexpr SoundID kDisappearSound = static_cast<SoundID>(30022);  // se_sp_weaverwall_disappear
    // The wall's body at scale 1: long across the field, thin in depth.
    static constexpr Engine::Vector3 kBodySize{3.0f, 1.0f, 0.5f};

    float appearDuration = 0.5f;
    float disappearDuration = 0.5f;
    // Set by the ball when the wall is to rise, with the wall's full scale.
    bool IsAppear = false;
    float WallSize = 1.0f;
    LaserVisuals::Visual bodyResource;

    // The body the ball bounces off: the visual's own box when it has one, else the template's.
    Engine::BoxCollider* BodyCollider() const { return bodyCollider_.get(); }
    bool IsLeaving() const { return leaving_; }

    void AppearWall();
    void InitResource() override;
    void DisAppear() override;
    void Release() override;
    static Engine::SceneObject* BuildTemplate(Engine::Scene& scene);

protected:
    void InitAppear() override;
    void UpdateAppear(float deltaTime) override;

private:
    Engine::BoxCollider* TemplateBody() const;
    Engine::Ref<Engine::BoxCollider> bodyCollider_;
    bool leaving_ = false;
};

}  // namespace Ovani
