/*
 * Recolours a pooled effect for an attribute and starts and stops it with its use. Awake records
 * each present emitter's start colour as HSV and puts an effect controller on the root object.
 * SetColor works from that record, so it can be called again on a reused instance without the
 * colours drifting. Init plays the effect, NotifyReleased stops it, and NotifyAllocated restores
 * the recorded colours on an instance that comes from the pool.
 */
#include "battle/actuator/BulletResourceBaseController.h"

#include <cmath>
#include <string>

#include "battle/player/EffectItemController.h"
#include "engine/core/Debug.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

namespace {
std::string NameOf(const Engine::Component& c) { return c.sceneObject() ? c.sceneObject()->name() : std::string("?"); }
}  // namespace

// The flag lets the recording run once. A second pass would append each emitter again and could
// store an already recoloured start colour as the emitter's own.
void BulletResourceBaseController::Awake() {
    if (created_) return;
    created_ = true;
    if (particleSystems) {
        effectiveColoredParticles_.reserve(particleSystems->size());
        bool missing = false;
        for (const auto& ref : *particleSystems) {
            Engine::ParticleSystem* particles = ref.get();
            if (!particles) {
                missing = true;
                continue;
            }
            HSV hsv;
            Engine::Color::RGBToHSV(particles->main.startColor, hsv.h, hsv.s, hsv.v);
            // Full opacity: the template's start alpha is not kept.
            hsv.a = 1.0f;
            effectiveColoredParticles_.push_back({particles, hsv});
        }
        if (missing) {
            Engine::Debug::LogWarning(NameOf(*this) +
                                      ": 色変更用のParticleSystemの参照が外れています。エディタで再設定して下さい。");
        }
    }
    // With no root object the controller stays null, and Init and NotifyReleased then do nothing.
    if (Engine::SceneObject* root = rootParticleSystemObject.get()) {
        effectItemController_ = root->AddComponent<Battle::EffectItemController>();
    }
}

void BulletResourceBaseController::CheckMissingReferences() const {
    if (!particleSystems) return;
    for (const auto& ref : *particleSystems) {
        if (ref.get()) continue;
        Engine::Debug::LogWarning(NameOf(*this) + ": particleSystemsに参照が外れた要素があります。エディタで再設定して下さい。");
        return;
    }
}

// Called after SetColor by InstantiateResource, so the effect starts with the attribute's colour
// already set.
void BulletResourceBaseController::Init() {
    if (Battle::EffectItemController* effect = effectItemController_.get()) effect->Play();
}

const BulletColorInfo& BulletResourceBaseController::GetBulletColorInfo(AttributeID attribute) const {
    switch (attribute) {
        case AttributeID::Red: return bulletColorInfoRed;
        case AttributeID::Blue: return bulletColorInfoBlue;
        case AttributeID::Green: return bulletColorInfoGreen;
        case AttributeID::Yellow: return bulletColorInfoYellow;
        case AttributeID::Purple: return bulletColorInfoPurple;
        default: return bulletColorInfoNone;
    }
}

// Needs Awake to have filled the record; before that the list is empty and the call returns at
// once.
void BulletResourceBaseController::SetColor(AttributeID attribute) {
    // A resource with no colour-following emitter is left as it is, trails too.
    if (effectiveColoredParticles_.empty()) return;
    const BulletColorInfo& info = GetBulletColorInfo(attribute);
    for (const ColoredParticle& p : effectiveColoredParticles_) {
        Engine::ParticleSystem* particles = p._particleSystem.get();
        if (!particles) {
            Engine::Debug::LogError(NameOf(*this) + ": 色変更中にParticleSystemが見つかりません。");
            continue;
        }
        // A negative (or not a number) hue keeps the emitter's own colour.
        if (!(info.h >= 0.0f)) continue;
        // The record holds fractions of 1 while the attribute's colour is on a 360 scale, hence
        // the divisions. The default green (130, 0, 0) gives hue 130 / 360 = 0.36 with the
        // emitter's own saturation and value; a saturation of 180 would give 0.5.
        const float s = info.s > 0.0f ? info.s / 360.0f : p._hsv.s;
        const float v = info.v > 0.0f ? info.v / 360.0f : p._hsv.v;
        Engine::Color c = Engine::Color::HSVToRGB(info.h / 360.0f, s, v);
        c.a = p._hsv.a;
        particles->main.startColor = c;
    }
    // Trails don't depend on the hue: an attribute with a negative hue still gets its gradient
    // here.
    for (const ColorSetting& setting : trailSetting.colorSettings) {
        Engine::TrailRenderer* trail = setting.trailRenderer.get();
        if (!trail) continue;
        const AttributeGradient& g = setting.attributeGradient;
        switch (attribute) {
            case AttributeID::Red: trail->colorGradient = g.red; break;
            case AttributeID::Blue: trail->colorGradient = g.blue; break;
            case AttributeID::Green: trail->colorGradient = g.green; break;
            case AttributeID::Yellow: trail->colorGradient = g.yellow; break;
            case AttributeID::Purple: trail->colorGradient = g.purple; break;
            default: trail->colorGradient = g.none; break;
        }
    }
}

// Covers the emitters alone. A trail keeps its last gradient until SetColor assigns another.
void BulletResourceBaseController::ResetColor() {
    for (const ColoredParticle& p : effectiveColoredParticles_) {
        Engine::ParticleSystem* particles = p._particleSystem.get();
        if (!particles) {
            Engine::Debug::LogError(NameOf(*this) + ": 色リセット中にParticleSystemが見つかりません。");
            continue;
        }
        Engine::Color c = Engine::Color::HSVToRGB(p._hsv.h, p._hsv.s, p._hsv.v);
        c.a = p._hsv.a;
        particles->main.startColor = c;
    }
}

// SetColor leaves the emitters untouched for a negative hue, so without this reset a reused
// instance would still show its previous owner's colour. A newly made instance already has its own
// colours.
void BulletResourceBaseController::NotifyAllocated(bool isFromPool) {
    if (isFromPool) ResetColor();
}

void BulletResourceBaseController::NotifyReleased() {
    if (Battle::EffectItemController* effect = effectItemController_.get()) effect->Stop(true);
}

}  // namespace Ovani
