#pragma once
// The judge guide: the timing zones that travel with the turn player. Four rectangles on the
// ground, axis-aligned in world x and z around the guide (near late, Just, Early, far late),
// judge a ball's circle in that order, the first touched zone winning; an enlarged Just range
// makes the just frame blink. It draws its zone plane (normal look, or the support look while
// the Just-range support item applies), pulses for the tutorial, and drives the just frame from
// the nearest controlled ball every frame.
#include <optional>
#include <span>
#include <vector>

#include "battle/player/JudgeGuideJustFrameController.h"
#include "engine/math/Vector.h"
#include "engine/core/RecycledFrames.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "framework/TimeController.h"
#include "net/ports/BattleIds.h"

namespace Ovani {
class BallBaseController;
}  // namespace Ovani

namespace Ovani::Battle {

class JudgeGuideController : public Engine::Component {
public:
    // A zone: its centre's offset from the guide and its size (x: width along world x, z: depth
    // along world z).
    struct JudgeRange {
        Engine::Vector3 PositionOffset{};
        Engine::Vector3 Size{1.0f, 1.0f, 1.0f};
        JudgeRange() = default;
        JudgeRange(const Engine::Vector3& baseSize, const Engine::Vector3& positionOffsetRate, const Engine::Vector2& scaleRate)
            : PositionOffset(baseSize.x * positionOffsetRate.x, 0.0f, baseSize.z * positionOffsetRate.z),
              Size(baseSize.x * scaleRate.x, 1.0f, baseSize.z * scaleRate.y) {}
    };

    // One ball as the guide's per-frame search sees it.
    struct BallSample {
        Engine::Vector3 position;
        Engine::Vector3 forward;
        float radius = 0.0f;
    };

    // Editor data of the guide asset (these are the compiled defaults).
    float justGuideDistance = 6.0f;
    float justGuideMaxScale = 2.0f;
    float justGuideScale = 1.2f;
    float justGuideJudgeScale = 2.0f;
    Engine::Ref<Engine::SceneObject> planeNormal;
    Engine::Ref<Engine::SceneObject> planeSupport;
    Engine::Ref<JudgeGuideJustFrameController> judgeGuideJustFrameController;
    Engine::Ref<Engine::Transform> rootTransform;
    Engine::Vector3 offsetPosition{};
    Engine::Vector3 judgeSize{3.0f, 1.0f, 3.0f};
    Engine::Vector2 justSizeRate{1.0f, 1.0f};
    Engine::Vector3 justPositionOffsetRate{};
    Engine::Vector2 earlySizeRate{1.0f, 0.6f};
    Engine::Vector3 earlyPositionOffsetRate{};
    Engine::Vector2 lateFarSizeRate{1.0f, 0.6f};
    Engine::Vector3 lateFarPositionOffsetRate{};
    Engine::Vector2 lateNearSizeRate{1.0f, 0.6f};
    Engine::Vector3 lateNearPositionOffsetRate{};
    // The developer tools' zone displays (components implementing Ports::IJudgeGuideDebugDisplay).
    Engine::Ref<Engine::Component> justJudgeGuideDebugController, earlyJudgeGuideDebugController,
        lateNearJudgeGuideDebugController, lateFarJudgeGuideDebugController;

    // --- judging
    JudgeID CheckCollision(const Engine::Vector3& position, float radius);
    // Distance of the centre from the Just zone (the Early zone in the support look); 0 inside.
    float GetJustDistance(const Engine::Vector3& position) const;
    // From the enlarged Just range (the Early zone in the support look).
    float GetJustJudgeDistance(const Engine::Vector3& position) const;
    float GetEarlyDistance(const Engine::Vector3& position) const;
    // The circle touches the Just zone (the Early zone in the support look).
    bool IsCheckCollisionOutSideRange(const Engine::Vector3& position, float radius) const;
    bool IsCheckCollisionOutSideRangeEarly(const Engine::Vector3& position, float radius) const;

    static bool IsCheckCollisionSquareCircle(const Engine::Vector3& squarePosition, float squareWidth, float squareHeight,
                                             const Engine::Vector3& circlePosition, float circleR);
    // The distance from the rectangle; the radius is not used.
    static float CheckCollisionSquareCircleDistance(const Engine::Vector3& squarePosition, float squareWidth,
                                                    float squareHeight, const Engine::Vector3& circlePosition,
                                                    float circleR);

    // --- showing
    void UpdatePosition(const Engine::Vector3& position);
    void Show();
    void Hide();
    void SwitchNormalGuide();
    void SwitchSupportGuide();
    void UpdateTransparency(float alpha);
    void OffsetPosition(float z);
    void OffsetScale(const Engine::Vector3& scale);

    bool IsDisp() const { return isDisp; }
    void set_IsDisp(bool value) { isDisp = value; }
    bool IsUpdateTutorialTransparency() const { return isUpdateTutorialTransparency; }
    void set_IsUpdateTutorialTransparency(bool value) { isUpdateTutorialTransparency = value; }
    bool IsActive() const { return isActive; }
    void set_IsActive(bool value) { isActive = value; }
    bool IsNormalMode() const { return isNormalMode; }

    const JudgeRange& justRange() const { return justRange_; }
    const JudgeRange& earlyRange() const { return earlyRange_; }
    const JudgeRange& lateNearRange() const { return lateNearRange_; }
    const JudgeRange& lateFarRange() const { return lateFarRange_; }
    const JudgeRange& justJudgeRange() const { return justJudgeRange_; }
    float justDistance() const { return justDistance_; }
    float justJudgeDistance() const { return justJudgeDistance_; }
    float tutorialTransparency() const { return tutorialTransparency_; }
    const std::shared_ptr<Engine::Material>& renderMaterial() const { return renderMaterial_; }
    const std::shared_ptr<Engine::Material>& guideMaterial() const { return guideMaterial_; }
    Engine::MeshRenderer* guideRenderer() const { return guideRenderer_.get(); }

    // The frame's work with the controlled balls given: the nearest one to the Just zone drives
    // the just frame while the battle is in play. The component's Update gathers them from the
    // ball manager.
    void UpdateGuide(std::span<const BallSample> balls, bool isPlay);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void BuildRanges();
    void TakePlane(Engine::SceneObject* plane);
    void UpdateTutorialPulse();
    Engine::Vector3 Centre(const JudgeRange& range) const;
    void Blink(const Engine::Ref<Engine::Component>& display);

    bool isDisp = true;
    bool isUpdateTutorialTransparency = false;
    bool isActive = false;
    bool isNormalMode = true;
    std::shared_ptr<Engine::Material> renderMaterial_;
    Engine::Ref<Engine::MeshRenderer> guideRenderer_;
    std::shared_ptr<Engine::Material> guideMaterial_;
    JudgeRange justRange_, earlyRange_, lateNearRange_, lateFarRange_, justJudgeRange_;
    float justDistance_ = 0.0f;
    float justJudgeDistance_ = 0.0f;
    float tutorialTransparency_ = 0.0f;
    std::optional<Framework::Utility::TimeController> tutorialTransparencyTimer_;
    Engine::RecycledFrames::Vector<BallSample> samples_;  // Update's per-frame sample list, kept for its storage
};

}  // namespace Ovani::Battle
