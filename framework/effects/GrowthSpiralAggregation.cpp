/*
 * Runs three time-driven effects: listed objects swelling to full size, particles placed on a
 * turning ring, and an object circling around its start point. Growth is a cancellable routine
 * that steps its targets about sixty times a second, the ring hangs on a repeating tick, and the
 * circling object is stepped from Update behind an interval check. The ring needs its particle
 * buffer and the circling object its height table from Start; until then their steps move nothing.
 */
#include "framework/effects/GrowthSpiralAggregation.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/effects/EffectRandom.h"
#include "framework/effects/TimeSpanExt.h"

namespace Effect::InGame {

using Engine::Quaternion;
using Engine::Vector3;

namespace {
float SceneTime() { return Engine::Time::timeSinceLevelLoad(); }
}  // namespace

// ---- GraduallyGrows ----

void GrowTarget::Reset() {
    // The clock restarts with the scale: the step weight grows with this age, so an old start time
    // would make the shrunken object shoot up.
    startTime = SceneTime();
    growScale = InitialScale / 10.0f;
}

float GrowTarget::TimeProgressRate() const { return (SceneTime() - startTime) / TargetTime; }

bool GrowTarget::ScaleGrows() {
    // A growth time of zero or less has no progress rate: the target is grown at once.
    if (TargetTime > 0.0f) growScale = Vector3::Lerp(growScale, InitialScale, Engine::Time::deltaTime() * TimeProgressRate());
    else growScale = InitialScale;
    if (Engine::SceneObject* o = Obj.get()) o->transform()->set_localScale(growScale);
    return !(growScale == InitialScale);
}

// Takes the present scale of the objects as their full size, so it has to run before a step
// shrinks them. An empty reference still gets an entry.
void GraduallyGrows::Awake() {
    tObj.clear();
    for (const auto& ref : targetObjects) {
        GrowTarget target;
        target.Obj = ref;
        if (Engine::SceneObject* o = ref.get()) target.InitialScale = o->transform()->localScale();
        target.TargetTime = second;
        tObj.push_back(target);
    }
}

void GraduallyGrows::OnEnable() {
    if (second <= 0.0f)
        Engine::Debug::LogWarning("GraduallyGrows: a growth time of zero or less grows the objects at once.");
    for (GrowTarget& t : tObj) {
        t.TargetTime = second;
        t.Reset();
    }
    // One routine per component: a routine still running picks up the reset targets.
    if (running()) return;
    KeepRoutine(Tasks(cts->Token()), "[GraduallyGrows] ");
}

// While the object is inactive the loop goes on waiting without stepping, but the targets keep
// ageing, since their rate is measured from startTime.
Engine::Task<void> GraduallyGrows::Tasks(Engine::CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        if (sceneObject()->activeInHierarchy()) {
            for (GrowTarget& t : tObj)
                if (!t.ScaleGrows()) cts->Cancel();
        }
        // The component may be gone once a cancelled wait returns: touch nothing after it.
        if (co_await TimeSpanExt::GetAwaiter(TimeSpanExt::FromSeconds(1.0 / 60.0), token).Quiet()) co_return;
    }
}

void GraduallyGrows::OnDestroy() { cts->Cancel(); }

// tObj stays behind; the copy fills it in its own Awake.
std::unique_ptr<Engine::Component> GraduallyGrows::Clone(Engine::CloneContext&) const {
    auto copy = std::make_unique<GraduallyGrows>();
    copy->set_enabled(enabled());
    copy->second = second;
    copy->targetObjects = targetObjects;
    return copy;
}

// ---- ParticleSpiralMove ----

void ParticleSpiralMove::Start() { CreatePs(); }

void ParticleSpiralMove::CreatePs() {
    ps = GetComponent<Engine::ParticleSystem>();
    const int max = ps ? ps->main.maxParticles : 0;
    particles.assign(max > 0 ? static_cast<size_t>(max) : 0, Engine::Particle());
}

void ParticleSpiralMove::OnEnable() {
    defPosition = transform()->position();
    // The position is read again at each tick so that a moved object is followed. A tick that
    // comes before Start finds ps empty and does nothing.
    tick_.Start(intervalSeconds, [this] {
        defPosition = transform()->position();
        MoveMain();
    });
}

// The ring shares one phase, and i turns the point by split degrees around y: with split 45,
// particle 2 sits 90 degrees from particle 0. The phase is in radians, so at speed 1 a full turn
// takes about 628 seconds.
Vector3 ParticleSpiralMove::MvCircle(float height, int i) const {
    const float phi = Engine::Time::time() / 100.0f * speed;
    const Vector3 e = transform()->localEulerAngles();
    return Quaternion::Euler(e.x, e.y + split * static_cast<float>(i), e.z) *
           Vector3(radius * std::sin(phi), height, radius * std::cos(phi));
}

Quaternion ParticleSpiralMove::MvDirection(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return Quaternion::LookRotation(Vector3(d.x, 0.0f, d.z), Vector3::up());
}

void ParticleSpiralMove::MoveMain() {
    Engine::ParticleSystem* system = ps.get();
    if (!system) return;
    if (particles.empty()) {
        // The ring is split by the buffer length: a system without room for particles has no ring.
        if (!warned_) Engine::Debug::LogWarning("ParticleSpiralMove: the particle system holds no particles; nothing moves.");
        warned_ = true;
        return;
    }
    const int n = system->GetParticles(particles);
    // Divides by the buffer length, not the live count: with room for 100 and 50 alive, the step
    // is 3.6 degrees and half the ring is filled.
    split = 360.0f / static_cast<float>(particles.size());
    for (int i = 0; i < n; ++i) {
        // Every particle keeps its own height, the first one too.
        const float h = particles[i].position.y;
        particles[i].position = MvCircle(h, i);
        particles[i].rotation3D = MvDirection(particles[i].position + defPosition, targetPosition + defPosition).eulerAngles();
    }
    system->SetParticles(particles, n);
}

std::unique_ptr<Engine::Component> ParticleSpiralMove::Clone(Engine::CloneContext&) const {
    auto copy = std::make_unique<ParticleSpiralMove>();
    copy->set_enabled(enabled());
    copy->speed = speed;
    copy->radius = radius;
    copy->targetPosition = targetPosition;
    copy->intervalSeconds = intervalSeconds;
    return copy;
}

// ---- RandomAggregation ----

std::vector<float> RandomAggregation::MoveLineAnime::GetBrake(int frame, float distance, float arc, float speed) {
    std::vector<float> table(frame > 0 ? static_cast<size_t>(frame) : 0);
    // A sine sweep over arc degrees: with 120 entries, distance 100, arc 360 and speed 0.2, entry
    // 30 is 20 and entry 90 is -20. The last entry stops one step short of arc.
    for (int i = 0; i < frame; ++i)
        table[i] = std::sin(arc / static_cast<float>(frame) * static_cast<float>(i) * _RADIAN) * distance * speed;
    return table;
}

std::vector<float> RandomAggregation::MoveLineAnime::GetAccel(int frame, float distance, float arc, float speed) {
    std::vector<float> table(frame > 0 ? static_cast<size_t>(frame) : 0);
    for (int i = 0; i < frame; ++i)
        table[i] =
            (1.0f - std::sin((arc / static_cast<float>(frame) * static_cast<float>(i) + 90.0f) * _RADIAN)) * distance * speed;
    return table;
}

void RandomAggregation::Start() {
    speedRandom = Ovani::EffectRandom::Range(speedRandomMin, speedRandomMax);
    radiusRandom = Ovani::EffectRandom::Range(radiusRandomMin, radiusRandomMax);
    yDistanceRandom = Ovani::EffectRandom::Range(yDistanceRandomMin, ydistanceRandomMax);
    // The offsets go into the settings themselves, so a second run would add to the first.
    // yDistance needs its share before the table is built.
    radius += radiusRandom;
    yDistance += yDistanceRandom;
    speed += speedRandom;
    yPosition = MoveLineAnime::GetBrake(lineFrame, yDistance, yArc, ySpeed);
    defPosition = transform()->position();
}

// One subscription per component, however often it is enabled.
void RandomAggregation::OnEnable() { subscribed_ = true; }

void RandomAggregation::Update() {
    if (!subscribed_) return;
    const double now = Engine::Time::clock().realtimeSinceStartup();
    // The first frame of every interval window passes.
    if (passedOnce_ && static_cast<float>(now - lastPass_) < intervalSeconds) return;
    passedOnce_ = true;
    // The window restarts at the frame that passed and drops the excess: with frames 10 ms apart
    // and an interval of 16.7 ms, every second frame passes.
    lastPass_ = now;
    MoveMain();
}

// Walks from entry 1 to the last and back to 1, skipping entry 0: with 120 entries, 119 is
// followed by 1.
void RandomAggregation::MvPosition(int /*pos*/) {
    if (yIndex >= static_cast<int>(yPosition.size()) - 1) yIndex = 0;
    ++yIndex;
}

void RandomAggregation::MoveMain() {
    if (yPosition.size() < 2) {
        // The first tick reads entry 1: a shorter table has nothing to follow.
        if (!warned_) Engine::Debug::LogWarning("RandomAggregation: lineFrame must be at least 2; the object stays put.");
        warned_ = true;
        return;
    }
    MvPosition(yIndex);
    transform()->set_position(MvCircle(Vector3::zero()) + defPosition);
}

Vector3 RandomAggregation::MvCircle(const Vector3& /*pos*/) const {
    const float t = Engine::Time::time();
    const float height =
        yIndex >= 0 && static_cast<size_t>(yIndex) < yPosition.size() ? yPosition[static_cast<size_t>(yIndex)] : 0.0f;
    return transform()->localRotation() * Vector3(radius * std::sin(t * speed), height, radius * std::cos(t * speed));
}

}  // namespace Effect::InGame
