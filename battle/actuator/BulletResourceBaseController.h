#pragma once
// BulletResourceBaseController: the pooled visual of a bullet or a special ball, on the root of
// each resource template. At creation it records the start colour of each emitter that follows
// the owner's attribute (as HSV), so that a reused instance is recoloured from those values
// without reading its template again; SetColor turns the emitters to the attribute's hue (and
// saturation and value where the record gives them) and gives each trail the attribute's
// gradient; ResetColor brings the recorded colours back when the pool hands the instance out again.
#include <cstdint>
#include <optional>
#include <vector>

#include "assets/objectpool/ObjectPoolManager.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Gradient.h"
#include "net/room/RoomEventRecords.h"

namespace Engine {
class ParticleSystem;
class SceneObject;
class TrailRenderer;
class Transform;
}  // namespace Engine

namespace Ovani::Battle {
class EffectItemController;
}

namespace Ovani {

// A colour of an attribute: a hue in degrees (below 0: the emitters keep their own colour), and
// a saturation and value on the same 0..360 scale (0 or less: the emitter's own stays).
struct BulletColorInfo {
    float h = -1.0f, s = 0.0f, v = 0.0f;
    BulletColorInfo() = default;
    BulletColorInfo(float hue, float saturation, float value) : h(hue), s(saturation), v(value) {}
};

class BulletResourceBaseController : public Framework::Utility::ObjectPool::PoolableComponent {
public:
    struct HSV {
        float h = 0.0f, s = 0.0f, v = 0.0f, a = 1.0f;
        HSV() = default;
        HSV(float hue, float saturation, float value, float alpha) : h(hue), s(saturation), v(value), a(alpha) {}
    };
    struct ColoredParticle {
        Engine::Ref<Engine::ParticleSystem> _particleSystem;
        HSV _hsv;
    };
    // One trail gradient per attribute (blue before green, as the templates list them).
    struct AttributeGradient {
        Engine::Gradient none, red, blue, green, yellow, purple;
        const Engine::Gradient& None() const { return none; }
        const Engine::Gradient& Red() const { return red; }
        const Engine::Gradient& Blue() const { return blue; }
        const Engine::Gradient& Green() const { return green; }
        const Engine::Gradient& Yellow() const { return yellow; }
        const Engine::Gradient& Purple() const { return purple; }
    };
    struct ColorSetting {
        Engine::Ref<Engine::TrailRenderer> trailRenderer;
        AttributeGradient attributeGradient;
    };
    struct TrailSetting {
        Engine::RecycledFrames::Vector<ColorSetting> colorSettings;
    };

    // --- the template's
    Engine::Ref<Engine::SceneObject> rootParticleSystemObject;
    Engine::Ref<Engine::Transform> jointRoot;
    BulletColorInfo bulletColorInfoNone{-1.0f, 0.0f, 0.0f};
    BulletColorInfo bulletColorInfoRed{0.0f, 0.0f, 0.0f};
    BulletColorInfo bulletColorInfoGreen{130.0f, 0.0f, 0.0f};
    BulletColorInfo bulletColorInfoBlue{240.0f, 0.0f, 0.0f};
    BulletColorInfo bulletColorInfoYellow{60.0f, 0.0f, 0.0f};
    BulletColorInfo bulletColorInfoPurple{280.0f, 0.0f, 0.0f};
    // The emitters that follow the attribute; an entry may be missing (null). Absent (no list at
    // all) is told apart from empty. On recycled storage, as the colour settings are: every pooled
    // body of every battle makes its own.
    std::optional<Engine::RecycledFrames::Vector<Engine::Ref<Engine::ParticleSystem>>> particleSystems;
    TrailSetting trailSetting;

    // --- built at creation
    const Engine::RecycledFrames::Vector<ColoredParticle>& effectiveColoredParticles() const { return effectiveColoredParticles_; }
    Battle::EffectItemController* EffectItemController() const { return effectItemController_.get(); }
    Engine::SceneObject* RootParticleSystemObject() const { return rootParticleSystemObject.get(); }
    Engine::Transform* JointRoot() const { return jointRoot.get(); }

    // Warns once when the emitter list has a missing entry.
    void CheckMissingReferences() const;
    // Starts the effect.
    void Init();
    const BulletColorInfo& GetBulletColorInfo(AttributeID attribute) const;
    void SetColor(AttributeID attribute);
    void ResetColor();

    // --- the pool
    bool DoUsePool() const override { return true; }
    void NotifyAllocated(bool isFromPool) override;
    void NotifyReleased() override;

    void Awake() override;

private:
    Engine::RecycledFrames::Vector<ColoredParticle> effectiveColoredParticles_;
    Engine::Ref<Battle::EffectItemController> effectItemController_;
    bool created_ = false;
};

}  // namespace Ovani
