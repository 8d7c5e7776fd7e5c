/*
 * Animates single details of an effect from component callbacks. Tiling and trail widths are
 * computed from values captured in Awake, so repeated scaling does not build up. Tiling and random
 * rotation advance in Update, while the colour behaviours and the trail widths run on a tick
 * started in OnEnable. The two colour behaviours share the base's Tick and differ in the colour
 * they apply. The Clone methods copy settings and leave the derived state to the copy's own Awake.
 */
#include "framework/effects/SmallEffectBehaviours.h"

#include <cmath>

#include "engine/loop/FrameClock.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/effects/EffectGeneralPurpose.h"
#include "framework/effects/EffectRandom.h"

namespace Effect::InGame {

using Engine::Color;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

namespace {
// Read from the level clock, not a counter per component, so components with equal settings show
// the same phase whenever they were enabled.
float SceneTime() { return Engine::Time::timeSinceLevelLoad(); }

// The colour of the same hue at saturation 0.8 and full value, opaque.
Color Vivid(const Color& c) {
    float h = 0, s = 0, v = 0;
    Color::RGBToHSV(c, h, s, v);
    // Only the hue survives: dark red (0.5, 0, 0) has hue 0 and comes out as (1, 0.2, 0.2).
    Color out = Color::HSVToRGB(h, 0.8f, 1.0f);
    out.a = 1.0f;
    return out;
}

// Null when the object has no renderer, so ApplyColor has to test rend before using it.
std::shared_ptr<Engine::Material> OwnMaterial(Engine::Component& self) {
    auto* renderer = self.GetComponent<Engine::Renderer>();
    return renderer ? renderer->material() : nullptr;
}
}  // namespace

void ChildScaleTile::RootObject::GetRoot(Engine::SceneObject* self) {
    Object = self ? self->parent() : nullptr;
    GetScale();
}

// With no parent to read, Scale keeps its last value.
void ChildScaleTile::RootObject::GetScale() {
    if (Engine::SceneObject* o = Object.get()) {
        const Vector3 s = o->transform()->localScale();
        Scale = Vector2(s.x, s.y);
    }
}

void ChildScaleTile::Awake() {
    root.GetRoot(sceneObject());
    std::vector<Engine::SceneObject*> children;
    Ovani::EffectGeneralPurpose::GetChildren(sceneObject(), children);
    for (Engine::SceneObject* child : children) {
        auto* pr = child->GetComponent<Engine::ParticleSystemRenderer>();
        auto material = pr ? pr->material() : nullptr;
        if (!material) continue;  // nothing to tile on this one
        // The tiling is recorded before Update first changes it and is the base for later frames.
        ScaleObjects.push_back({child, material->mainTextureScale(), pr});
    }
}

void ChildScaleTile::Update() {
    root.GetScale();
    if (IsCircle) {
        if (Engine::SceneObject* r = root.Object.get()) {
            const Vector3 s = r->transform()->localScale();
            // Depth follows width and the y scale stays: (3, 1, 2) becomes (3, 1, 3).
            r->transform()->set_localScale(Vector3(root.Scale.x, s.y, root.Scale.x));
        }
    }
    for (ScaleObject& so : ScaleObjects) {
        Engine::ParticleSystemRenderer* pr = so.Pr.get();
        if (!pr) continue;
        // Starting from OrgTile keeps the factor from compounding. A tiling of 2 with coeff 0.5
        // and root scale 3 gives 2 * 0.5 * 3 = 3; a coefficient of 0 leaves that axis as recorded.
        Vector2 tiling = so.OrgTile;
        if (coeff.x != 0.0f) tiling.x *= coeff.x * root.Scale.x;
        if (coeff.y != 0.0f) tiling.y *= coeff.y * root.Scale.y;
        pr->material()->set_mainTextureScale(tiling);
    }
}

void TickedColorSpin::Awake() {
    rend = OwnMaterial(*this);
    // Worked out once, so changing rotateSpeed after Awake does not alter the turn.
    rot = Quaternion::AngleAxis(rotateSpeed, Vector3::right());
}

void TickedColorSpin::OnEnable() {
    tick_.Start(waitSecond, [this] { Tick(); });
}

void TickedColorSpin::Tick() {
    ApplyColor();
    // Multiplying on the right turns about the object's own x axis, not the world's.
    transform()->set_rotation(transform()->rotation() * rot);
}

void TickedColorSpin::CopySettingsTo(TickedColorSpin& copy) const {
    copy.set_enabled(enabled());
    copy.timeSpeed = timeSpeed;
    copy.rotateSpeed = rotateSpeed;
    copy.waitSecond = waitSecond;
}

void FX_BetweenColor::Awake() {
    // Converts in place. A clone takes the converted colours and converts them again, which keeps
    // their hue.
    startColor = Vivid(startColor);
    endColor = Vivid(endColor);
    TickedColorSpin::Awake();
}

void FX_BetweenColor::ApplyColor() {
    // The absolute sine runs from 0 to 1 and back without a jump: at timeSpeed 1 the end colour
    // comes at about 1.57 s and the start colour again at about 3.14 s.
    const float a = std::sin(SceneTime() * timeSpeed);
    if (rend && rend->HasProperty(propertyName))
        rend->SetColor(propertyName, Color::Lerp(startColor, endColor, std::fabs(a)));
}

std::unique_ptr<Engine::Component> FX_BetweenColor::Clone(Engine::CloneContext&) const {
    auto copy = std::make_unique<FX_BetweenColor>();
    CopySettingsTo(*copy);
    copy->startColor = startColor;
    copy->endColor = endColor;
    copy->propertyName = propertyName;
    return copy;
}

// The pairing is crossed and fixed, not toggled, so enabling again gives the same result.
void FX_ChangeMaterial::OnEnable() {
    if (Engine::SceneObject* a = p_01.get())
        if (auto* r = a->GetComponent<Engine::Renderer>()) r->set_material(mat_02);
    if (Engine::SceneObject* b = p_02.get())
        if (auto* r = b->GetComponent<Engine::Renderer>()) r->set_material(mat_01);
}

void FX_ShiftColor::ApplyColor() {
    const float x = (SceneTime() + hueOffset) * timeSpeed;
    // Subtracting the floor wraps negative values too: 1.75 and -0.25 both give 0.75.
    float hue = x - std::floor(x);
    // A tiny negative x can round to exactly 1 here, which is the same hue as 0.
    if (hue >= 1.0f) hue = 0.0f;
    // Not clamped: the channels reach 2 for the glow.
    if (rend) rend->set_color(Color::HSVToRGB(hue, 0.8f, 2.0f, true));
}

std::unique_ptr<Engine::Component> FX_ShiftColor::Clone(Engine::CloneContext&) const {
    auto copy = std::make_unique<FX_ShiftColor>();
    CopySettingsTo(*copy);
    copy->hueOffset = hueOffset;
    return copy;
}

void RandomRotation::Start() {
    speedRandom = Ovani::EffectRandom::Range(speedRandomMin, speedRandomMax);
    const float x = Ovani::EffectRandom::Range(rotRandomMin.x, rotRandomMax.x);
    const float y = Ovani::EffectRandom::Range(rotRandomMin.y, rotRandomMax.y);
    const float z = Ovani::EffectRandom::Range(rotRandomMin.z, rotRandomMax.z);
    rotRandom = Vector3(x, y, z);
}

void RandomRotation::Update() {
    lerpValue += Engine::Time::deltaTime() * (speed + speedRandom);
    // The same offset moves both ends, so the arc keeps its size: 0 to 360 with an offset of 30
    // runs from 30 to 390.
    const Vector3 from = startAngle + rotRandom;
    const Vector3 to = endAngle + rotRandom;
    Engine::Transform* t = transform();
    // Interpolates the angles, not quaternions, since 0 and 360 degrees are one orientation and
    // would give no turn.
    t->set_localRotation(Quaternion::Euler(Vector3::Lerp(from, to, Engine::Mathf::Clamp01(lerpValue))));
    // Once lerpValue passes 1 the clamp yields the same rotation twice running, which marks the
    // end of the sweep and starts it over.
    if (t->localRotation() == backFrame) {
        t->set_localRotation(Quaternion::Euler(from));
        lerpValue = 0.0f;
    }
    backFrame = t->localRotation();
}

void TrailWidthScaler::Awake() {
    for (const auto& ref : targetTrail) {
        Engine::SceneObject* obj = ref.get();
        auto* trail = obj ? obj->GetComponent<Engine::TrailRenderer>() : nullptr;
        if (!trail) continue;
        trails.push_back({obj, trail, trail->startWidth, trail->endWidth});
    }
}

void TrailWidthScaler::OnEnable() {
    SetTrailWidth();
    tick_.Start(waitSecond, [this] { Tick(); });
}

void TrailWidthScaler::SetTrailWidth() {
    scl = transform()->localScale().x;
    for (TargetTrail& t : trails) {
        if (Engine::TrailRenderer* r = t.Renderer.get()) {
            r->startWidth = scl * t.StartWidth;
            r->endWidth = scl * t.EndWidth;
        }
    }
}

void TrailWidthScaler::Tick() {
    // Compares with the scale last applied, so the trails are written again only after a change.
    if (transform()->localScale().x != scl) SetTrailWidth();
}

// trails and scl are left out because the copy's Awake and OnEnable fill them from targetTrail.
std::unique_ptr<Engine::Component> TrailWidthScaler::Clone(Engine::CloneContext&) const {
    auto copy = std::make_unique<TrailWidthScaler>();
    copy->set_enabled(enabled());
    copy->targetTrail = targetTrail;
    copy->waitSecond = waitSecond;
    return copy;
}

}  // namespace Effect::InGame
