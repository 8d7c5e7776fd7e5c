/*
 * Declares components whose public fields are settings mixed with state filled in at run time, so
 * a maintainer has to know which is which before copying or editing them. The colour behaviours
 * derive from a base that owns the tick and calls their ApplyColor, and the trail scaler owns a
 * tick of its own. Classes that own a tick define Clone field by field, which means a new setting
 * there must also be added to the copying code. The templates at the end are independent helpers.
 */
#pragma once
// Small behaviours that effect templates carry to animate one detail, and the effect scripts'
// utility types.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/render/Material.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "engine/math/Vector.h"
#include "framework/effects/EffectTick.h"

namespace Effect::InGame {

// Keeps the texture density of child particles in step with the scale of this object's parent,
// which is read again each frame.
class ChildScaleTile : public Engine::Component {
public:
    struct ScaleObject {
        Engine::Ref<Engine::SceneObject> Object;
        // Tiling found on the material in Awake; it is never updated afterwards.
        Engine::Vector2 OrgTile;
        Engine::Ref<Engine::ParticleSystemRenderer> Pr;
    };
    // The parent of the component's object, with the x and y of its local scale cached for the
    // tiling sums.
    struct RootObject {
        Engine::Vector2 Scale;
        Engine::Ref<Engine::SceneObject> Object;
        void GetRoot(Engine::SceneObject* self);
        void GetScale();
    };

    std::vector<ScaleObject> ScaleObjects;
    RootObject root;
    // Tiling gained per unit of parent scale on each axis. Zero means the axis is left alone, so
    // by default only x follows.
    Engine::Vector2 coeff{0.5f, 0.0f};
    // Makes Update write the parent's x scale into its z, so this setting changes the parent
    // object itself.
    bool IsCircle = false;

    void Awake() override;
    void Update() override;
    OVANI_REFS(ChildScaleTile, root.Object)
};

// Settings only; read by nothing.
class CustomCircleAnm : public Engine::Component {
public:
    Engine::Ref<Engine::LineRenderer> lineRenderer;
    float radius = 0, lineWidth = 0;
    bool isCircleMove = true, isLoop = false, isReverse = true;
    float speed = 1, arcAngle = 360, radiusDecay = 1;
    bool easeAlpha = true;
    float easeStart = 0.2f, easeEnd = 0.2f, widthRandom = 0.01f, randomMin = 0, randomMax = 0;
    bool randomColor = true;
    OVANI_REFS(CustomCircleAnm, lineRenderer)
};

// Settings only; read by nothing.
class CustomRing : public Engine::Component {
public:
    Engine::Ref<Engine::LineRenderer> lineRenderer;
    float radius = 0, lineWidth = 0, duration = 0, from = 0, to = 0;
    bool isSingleShot = true;
    float elapedTime = 0;
    OVANI_REFS(CustomRing, lineRenderer)
};

// The colour-cycling behaviours: on each timer tick (every waitSecond) a new colour on the
// renderer's own material, and a turn of rotateSpeed degrees about the x axis.
class TickedColorSpin : public Engine::Component {
public:
    // The unit depends on the subclass: radians per second inside the sine of FX_BetweenColor, hue
    // cycles per second in FX_ShiftColor.
    float timeSpeed = 1;
    float rotateSpeed = 1;  // degrees per tick
    // Filled in Awake and null when the object has no renderer; the turn still runs in that case.
    std::shared_ptr<Engine::Material> rend;
    Engine::Quaternion rot = Engine::Quaternion::identity();
    // About 1/60 s. Both the turn and the colour refresh follow it, so 1 degree per tick is about
    // 60 degrees a second.
    float waitSecond = 0.016666668f;

    void Awake() override;
    void OnEnable() override;
    void Tick();

protected:
    // Runs on each tick before the turn. Implementations must accept a null rend.
    virtual void ApplyColor() = 0;
    // The settings a copy takes (the material and turn are made again at its Awake; the tick
    // belongs to one component).
    void CopySettingsTo(TickedColorSpin& copy) const;

private:
    Ovani::EffectTick tick_;
};

// Swings back and forth between two colours on a named material property; a material without that
// property is left as it is.
class FX_BetweenColor : public TickedColorSpin {
public:
    Engine::Color startColor = Engine::Color::white();
    Engine::Color endColor = Engine::Color::white();
    std::string propertyName = "_Color";

    void Awake() override;
    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override;

protected:
    void ApplyColor() override;
};

// Gives p_01 the material mat_02 and p_02 the material mat_01 on enable. Either object may be
// missing.
class FX_ChangeMaterial : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> p_01, p_02;
    std::shared_ptr<Engine::Material> mat_01, mat_02;
    void OnEnable() override;
    OVANI_REFS(FX_ChangeMaterial, p_01, p_02)
};

class FX_ShiftColor : public TickedColorSpin {
public:
    // In seconds, added before timeSpeed is applied: at timeSpeed 0.5 an offset of 1 shifts the
    // hue by half a cycle.
    float hueOffset = 0;

    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override;

protected:
    void ApplyColor() override;
};

// Sweeps between two Euler angles over and over, with a random speed and angle offset drawn once
// in Start.
class RandomRotation : public Engine::Component {
public:
    float speed = 1;
    Engine::Vector3 startAngle{0, 0, 0};
    Engine::Vector3 endAngle{0, 360, 0};
    // Added to speed. With the defaults the rate lies between 1 and 2 sweeps per second, so a
    // sweep takes from 1 s down to 0.5 s.
    float speedRandomMin = 0, speedRandomMax = 1;
    Engine::Vector3 rotRandomMin{0, 0, 0}, rotRandomMax{0, 0, 0};
    Engine::Vector3 rotRandom{0, 0, 0};
    float speedRandom = 0;
    float lerpValue = 0;
    // Rotation set in the previous Update, compared with the new one to notice that the sweep has
    // stopped moving.
    Engine::Quaternion backFrame = Engine::Quaternion::identity();

    void Start() override;
    void Update() override;
};

// Multiplies trail widths by the x of this object's local scale.
class TrailWidthScaler : public Engine::Component {
public:
    struct TargetTrail {
        Engine::Ref<Engine::SceneObject> Trail;
        Engine::Ref<Engine::TrailRenderer> Renderer;
        // Widths before scaling. With 0.5 here and a scale of 2 the renderer gets 1.
        float StartWidth = 0, EndWidth = 0;
    };
    std::vector<Engine::Ref<Engine::SceneObject>> targetTrail;
    std::vector<TargetTrail> trails;
    float waitSecond = 0.016666668f;
    // The scale last applied to the trails.
    float scl = 1;

    void Awake() override;
    void OnEnable() override;
    void SetTrailWidth();
    void Tick();
    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override;
    OVANI_REFS(TrailWidthScaler, targetTrail)

private:
    Ovani::EffectTick tick_;
};

}  // namespace Effect::InGame

namespace EffectTool {

// Children are held by value, so copying a node copies its whole subtree.
template <class T>
class CustomTree {
public:
    T Data{};
    std::vector<CustomTree<T>> Childs;
    bool Opened = true;
};

}  // namespace EffectTool

namespace Effect {

// A missing list counts as empty.
template <class List>
bool IsEmpty(const List* list) {
    return list == nullptr || list->size() == 0;
}
template <class Sequence>
bool OrderIsEmpty(const Sequence* sequence) {
    return sequence == nullptr || sequence->begin() == sequence->end();
}
// Testing the low bit also works for negative values, where -3 % 2 would give -1.
inline bool IsEven(int value) { return (value & 1) == 0; }

}  // namespace Effect
