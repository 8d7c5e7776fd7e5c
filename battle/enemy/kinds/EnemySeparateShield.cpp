/*
 * Builds the barrier's tree of rings and segments and plays its three looks, its turning and its
 * shakes. A state set on the controller is passed down to each segment, which shows the one object
 * that matches. A hit goes to a single segment and raises `shaking_`, the flag that lets the
 * controller's frame step reach the segments at all. The same frame step turns the rings and moves
 * the start look on to the loop, so nothing advances unless the owner keeps calling it.
 */
#include "battle/enemy/kinds/EnemySeparateShield.h"

#include <algorithm>
#include <bit>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {

constexpr float kRingTilt[3] = {33.69f, 0.0f, -33.69f};
constexpr float kRingHeight[3] = {1.3f, 0.0f, -1.3f};
constexpr float kStartSeconds = 1.5f;
// Reach is in local units, speed in units per second: at 1/60 s a frame moves the segment by at
// most about 0.083 towards its random target, so it trembles near its rest and never jumps the
// full reach.
constexpr float kShakeReach = 10.0f, kShakeSpeed = 5.0f;

Engine::SceneObject* Child(Engine::Scene& scene, const std::string& name, Engine::SceneObject* parent) {
    Engine::SceneObject* o = scene.CreateObject(name);
    o->SetParent(parent, false);
    return o;
}

}  // namespace

// --- one segment

void EnemySeparateShieldParts::Setup(float restHeight) {
    // The height is kept even without a root, because the shake returns to it; `root` must be set
    // before this call for the segment to be placed.
    offset = restHeight;
    if (root) root->transform()->set_localPosition(Engine::Vector3(0.0f, offset, 0.0f));
}

void EnemySeparateShieldParts::SetState(ShieldState state) {
    if (startObj) startObj->SetActive(state == ShieldState::Start);
    if (loopObj) loopObj->SetActive(state == ShieldState::Loop);
    if (endObj) endObj->SetActive(state == ShieldState::End);
}

void EnemySeparateShieldParts::Hit() {
    // A hit during a shake is dropped: it neither lengthens the timer nor makes a second effect.
    if (isHit) return;
    isHit = true;
    hitTimer.Reset(hitTime);
    ++hitEffects;
    if (root) {
        // Placed under `root`, the effect moves with the shaking segment.
        hitObj = Child(*root->scene(), "HitEffect", root.get());
        hitObj->transform()->set_localPosition(Engine::Vector3());
    }
}

bool EnemySeparateShieldParts::Step(float deltaTime) {
    if (!isHit) return false;
    hitTimer.Update(deltaTime);
    // The rest comes from the stored height, not from the current position, so shakes leave no
    // drift behind.
    const Engine::Vector3 rest(0.0f, offset, 0.0f);
    if (!hitTimer.finished) {
        if (!root) return true;
        // The shake is the barrier's look only: the looks' source, never the battle's.
        auto& random = Engine::PresentationRandom::Current();
        const Engine::Vector3 target = rest + Engine::Vector3(random.Range(-kShakeReach, kShakeReach),
                                                              random.Range(-kShakeReach, kShakeReach),
                                                              random.Range(-kShakeReach, kShakeReach));
        root->transform()->set_localPosition(
            Engine::Vector3::MoveTowards(root->transform()->localPosition(), target, kShakeSpeed * deltaTime));
        return true;
    }
    // The frame on which the timer ends puts the segment exactly at rest, removes the effect and
    // lets the next hit in.
    isHit = false;
    if (root) root->transform()->set_localPosition(rest);
    if (hitObj) Engine::Destroy(hitObj);
    hitObj = nullptr;
    return false;
}

// --- the barrier

EnemySeparateShieldController* EnemySeparateShieldController::Build(Engine::Scene& scene, Engine::SceneObject* barrier) {
    auto* shield = barrier->AddComponent<EnemySeparateShieldController>();
    // Three rings of `count` segments: each pooled barrier's lists are made at their size once.
    shield->rootObjs.reserve(3);
    // The clamp keeps a negative `count` from turning into a huge size in the cast.
    shield->shieldPartsList.reserve(3 * static_cast<size_t>(std::max(shield->count, 0)));
    for (int i = 0; i < 3; ++i) {
        Engine::SceneObject* ring = Child(scene, "root" + std::to_string(i), barrier);
        shield->rootObjs.emplace_back(ring);
        for (int j = 0; j < shield->count; ++j) {
            // Segments share the circle evenly: with a count of 10 they stand 36 degrees apart, so
            // j = 3 stands at 108.
            const float yaw = 360.0f / static_cast<float>(shield->count) * static_cast<float>(j);
            Engine::SceneObject* segment = Child(scene, "ShieldParts", ring);
            auto* parts = segment->AddComponent<EnemySeparateShieldParts>();
            parts->root = Child(scene, "root", segment);
            parts->startObj = Child(scene, "start", parts->root.get());
            parts->loopObj = Child(scene, "loop", parts->root.get());
            parts->endObj = Child(scene, "end", parts->root.get());
            // Rest heights are 1, 0 and -1 from the first ring to the last. This comes after
            // `root` is assigned, since Setup moves it.
            parts->Setup(static_cast<float>(1 - i));
            Engine::Transform* t = segment->transform();
            t->set_localEulerAngles(Engine::Vector3(kRingTilt[i], yaw, 0.0f));
            t->set_localScale(Engine::Vector3(shield->scale, shield->scale, shield->scale));
            // Turning the offset by the segment's own yaw keeps its height and gives each segment
            // the same facing towards the axis.
            t->set_localPosition(Engine::Quaternion::Euler(Engine::Vector3(0.0f, yaw, 0.0f)) *
                                 Engine::Vector3(0.0f, kRingHeight[i], -shield->radius));
            // Matches the controller's initial state, which is set without passing through its
            // SetState.
            parts->SetState(ShieldState::End);
            shield->shieldPartsList.emplace_back(parts);
        }
    }
    // Shrinks the whole barrier: the ring radius of 3.5 becomes 2.8 in the parent's space.
    barrier->transform()->set_localScale(Engine::Vector3(0.8f, 0.8f, 0.8f));
    barrier->transform()->set_localPosition(shield->offset);
    return shield;
}

void EnemySeparateShieldController::SetState(ShieldState s) {
    state = s;
    // Ending the barrier during its start drops the wait; otherwise Step would later switch the
    // ended barrier to the loop.
    if (s != ShieldState::Start) pendingStart.reset();
    for (auto& parts : shieldPartsList) {
        if (parts) parts->SetState(s);
    }
}

void EnemySeparateShieldController::StartShieldAnimation() {
    SetState(ShieldState::Start);
    pendingStart.emplace();
    pendingStart->Reset(kStartSeconds);
}

void EnemySeparateShieldController::OnEnable() {
    // Enabled again while the start animation was pending: it begins again.
    if (pendingStart) StartShieldAnimation();
}

void EnemySeparateShieldController::Hit(const Engine::Vector3& position) {
    EnemySeparateShieldParts* nearest = nullptr;
    float best = 0.0f;
    for (auto& parts : shieldPartsList) {
        if (!parts) continue;
        // Measured from the segment object, which the shake leaves alone, as only its `root`
        // moves. Squared distances are enough for comparing.
        const float d = (parts->sceneObject()->transform()->position() - position).sqrMagnitude();
        if (!nearest || d < best) {
            nearest = parts.get();
            best = d;
        }
    }
    if (nearest) {
        nearest->Hit();
        shaking_ = true;
    }
}

const Engine::Quaternion& EnemySeparateShieldController::KeptTurn::operator()(float yaw) {
    const auto b = std::bit_cast<uint32_t>(yaw);
    // `known` covers the first call: a yaw of +0.0 has the bits 0, the same as the initial `bits`,
    // and would otherwise pass for already worked out.
    if (!known || b != bits) {
        rotation = Engine::Quaternion::Euler(Engine::Vector3(0.0f, yaw, 0.0f));
        bits = b;
        known = true;
    }
    return rotation;
}

void EnemySeparateShieldController::Step(float deltaTime) {
    for (size_t i = 0; i < rootObjs.size(); ++i) {
        if (!rootObjs[i]) continue;
        const float sign = i == 1 ? 1.0f : -1.0f;
        // As Rotate about its own axes.
        Engine::Transform* t = rootObjs[i]->transform();
        // Both outer rings turn by the same signed step and share one kept rotation; the middle
        // ring has the other, so the two signs do not displace each other. At 36 degrees per
        // second and 1/60 s the step is 0.6 degrees.
        t->set_localRotation(t->localRotation() * turns_[i == 1 ? 0 : 1](sign * rotSpeed * deltaTime));
    }
    if (pendingStart) {
        pendingStart->Update(deltaTime);
        // SetState empties `pendingStart` here, so the timer must not be touched after this call.
        if (pendingStart->finished) SetState(ShieldState::Loop);
    }
    if (!shaking_) return;
    bool shaking = false;
    for (auto& parts : shieldPartsList) {
        // Step is called before the result is gathered, so one shaking segment does not keep the
        // later ones from being stepped.
        if (parts && parts->Step(deltaTime)) shaking = true;
    }
    shaking_ = shaking;
}

}  // namespace Ovani::Battle
