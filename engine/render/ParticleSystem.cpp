#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/loop/FrameClock.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// Takes `dt` from each of `n` lifetimes, as one subtraction each, and tells whether one is left at
// zero or less (a NaN is neither).
bool AgeAll(float* life, size_t n, float dt) {
    size_t i = 0;
    bool ended = false;
#if defined(__SSE2__)
    const __m128 dts = _mm_set1_ps(dt);
    const __m128 zero = _mm_setzero_ps();
    __m128 endedLanes = _mm_setzero_ps();
    for (; n - i >= 8; i += 8) {
        const __m128 a = _mm_sub_ps(_mm_loadu_ps(life + i), dts);
        const __m128 b = _mm_sub_ps(_mm_loadu_ps(life + i + 4), dts);
        _mm_storeu_ps(life + i, a);
        _mm_storeu_ps(life + i + 4, b);
        endedLanes = _mm_or_ps(endedLanes, _mm_or_ps(_mm_cmple_ps(a, zero), _mm_cmple_ps(b, zero)));
    }
    if (n - i >= 4) {
        const __m128 a = _mm_sub_ps(_mm_loadu_ps(life + i), dts);
        _mm_storeu_ps(life + i, a);
        endedLanes = _mm_or_ps(endedLanes, _mm_cmple_ps(a, zero));
        i += 4;
    }
    ended = _mm_movemask_ps(endedLanes) != 0;
#endif
    for (; i < n; ++i) {
        life[i] -= dt;
        ended = ended || life[i] <= 0.0f;
    }
    return ended;
}

}  // namespace

void ParticleSystem::Play() {
    if (playing_ && !paused_) return;
    if (!paused_) {
        time_ = 0.0f;
        delayLeft_ = main.startDelay.constant();
        emitCarry_ = 0.0f;
    }
    playing_ = true;
    paused_ = false;
    emitting_ = true;
}

void ParticleSystem::Pause() {
    if (!playing_) return;
    paused_ = true;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    emitting_ = false;
    paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ClearParticles();
    // Without emission the system plays on while its particles live out their lifetime.
    playing_ = Live() != 0;
}

void ParticleSystem::Clear() { ClearParticles(); }

void ParticleSystem::ClearParticles() {
    particles_.clear();
    lifeLeft_.clear();
    head_ = 0;
    endsInOrder_ = true;
}

void ParticleSystem::Spawn(int count) {
    // Most frames of a steady emitter bear no particle: no need to read the world position then.
    if (count <= 0) return;
    const Vector3 origin = sceneObject() ? transform()->position() : Vector3::zero();
    // Room for the burst, and at the first one for twice as many as the emission keeps alive at
    // once, so that a steady emitter's buffer is made once and its ended particles at the front are
    // dropped once a lifetime; past that it doubles, never a particle at a time.
    const size_t most = static_cast<size_t>(std::max(main.maxParticles, 0));
    if (head_ != 0 && particles_.size() + static_cast<size_t>(count) > particles_.capacity()) DropEnded();
    const size_t wanted = std::min(most, Live() + static_cast<size_t>(count));
    if (wanted > particles_.capacity()) {
        const size_t grown = std::max({wanted, size_t{32}, 2 * particles_.capacity(), 2 * SteadyCount()});
        particles_.reserve(std::min(grown, most));
        lifeLeft_.reserve(particles_.capacity());
    }
    // A particle born at a negative zero or a signalling NaN is moved by its first step.
    const auto keptByStep = [](float v) { return std::bit_cast<uint32_t>(v + 0.0f) == std::bit_cast<uint32_t>(v); };
    if (!keptByStep(origin.x) || !keptByStep(origin.y) || !keptByStep(origin.z)) still_ = false;
    const float lifetime = main.startLifetime.constant();
    endsInOrder_ = Live() == 0 ? !std::isnan(lifetime) : endsInOrder_ && lifeLeft_.back() <= lifetime;
    for (int i = 0; i < count && static_cast<int>(Live()) < main.maxParticles; ++i) {
        Particle p;
        p.position = origin;
        p.startLifetime = lifetime;
        p.remainingLifetime = p.startLifetime;
        p.startSize = main.startSize.constant();
        p.startColor = main.startColor;
        particles_.push_back(p);
        lifeLeft_.push_back(p.remainingLifetime);
    }
}

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::RemoveEnded() {
    const size_t n = lifeLeft_.size();
    const auto ended = [this](size_t i) { return lifeLeft_[i] <= 0.0f; };  // a NaN lifetime never ends
    // The particles end oldest first: those that ended at the front are passed over.
    while (head_ < n && ended(head_)) ++head_;
    // Out of order (lifetimes given, or a shorter one born after longer ones), some may have ended
    // behind live ones: the kept ones behind them move down a run at a time, each run as one
    // block, in their order. In order, the rest live on.
    size_t i = head_;
    while (!endsInOrder_ && i < n && !ended(i)) ++i;
    if (!endsInOrder_ && i < n) {
        size_t kept = i;
        while (i < n) {
            while (i < n && ended(i)) ++i;
            size_t run = i;
            while (run < n && !ended(run)) ++run;
            if (kept != i) {
                std::copy(particles_.begin() + static_cast<std::ptrdiff_t>(i), particles_.begin() + static_cast<std::ptrdiff_t>(run),
                          particles_.begin() + static_cast<std::ptrdiff_t>(kept));
                std::copy(lifeLeft_.begin() + static_cast<std::ptrdiff_t>(i), lifeLeft_.begin() + static_cast<std::ptrdiff_t>(run),
                          lifeLeft_.begin() + static_cast<std::ptrdiff_t>(kept));
            }
            kept += run - i;
            i = run;
        }
        particles_.resize(kept);
        lifeLeft_.resize(kept);
    }
    if (head_ == particles_.size()) {
        ClearParticles();
    } else if (head_ >= Live()) {
        DropEnded();
    }
}

void ParticleSystem::DropEnded() {
    std::copy(particles_.begin() + static_cast<std::ptrdiff_t>(head_), particles_.end(), particles_.begin());
    std::copy(lifeLeft_.begin() + static_cast<std::ptrdiff_t>(head_), lifeLeft_.end(), lifeLeft_.begin());
    particles_.resize(Live());
    lifeLeft_.resize(particles_.size());
    head_ = 0;
}

size_t ParticleSystem::SteadyCount() const {
    if (!emission.enabled) return 0;
    // One lifetime's births, and one more for the carried fraction.
    const double births = static_cast<double>(emission.rateOverTime.constant()) * static_cast<double>(main.startLifetime.constant());
    if (!(births > 0.0)) return 0;
    const double most = static_cast<double>(std::max(main.maxParticles, 0));
    return births >= most ? static_cast<size_t>(most) : static_cast<size_t>(std::ceil(births)) + 1;
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0.0f) return;
    // A finite step moves a particle by ±0 when its velocity is ±0. That keeps its position
    // bit for bit, once one step has made a negative zero positive and a signalling NaN quiet.
    const bool finiteStep = dt < std::numeric_limits<float>::infinity();
    if (!(still_ && finiteStep)) {
        Particle* at = particles_.data() + head_;
        Particle* const end = particles_.data() + particles_.size();
#if defined(__SSE2__)
        // The position and the velocity each read as one vector of four (the fourth lane is the
        // next field and is not written back): the same three products and sums as one at a time.
        static_assert(std::is_standard_layout_v<Particle> && offsetof(Particle, position) == 0 &&
                          offsetof(Particle, velocity) == sizeof(Vector3) && sizeof(Vector3) == 3 * sizeof(float) &&
                          sizeof(Particle) >= 2 * sizeof(Vector3) + sizeof(float),
                      "a particle starts with its position and velocity, three floats each, and more after them");
        const __m128 dts = _mm_set1_ps(dt);
        __m128 velocityBits = _mm_setzero_ps();  // every velocity's bits or-ed together
        const auto step = [dts, &velocityBits](Particle& p) {
            auto* bytes = reinterpret_cast<unsigned char*>(&p);
            __m128 position, velocity;
            std::memcpy(&position, bytes, sizeof position);
            std::memcpy(&velocity, bytes + offsetof(Particle, velocity), sizeof velocity);
            velocityBits = _mm_or_ps(velocityBits, velocity);
            const __m128 moved = _mm_add_ps(position, _mm_mul_ps(velocity, dts));
            float lanes[4];
            _mm_storeu_ps(lanes, moved);
            p.position = {lanes[0], lanes[1], lanes[2]};
        };
#else
        uint32_t velocityBits = 0;
        const auto step = [dt, &velocityBits](Particle& p) {
            velocityBits |= std::bit_cast<uint32_t>(p.velocity.x) | std::bit_cast<uint32_t>(p.velocity.y) |
                            std::bit_cast<uint32_t>(p.velocity.z);
            p.position += p.velocity * dt;
        };
#endif
        for (; end - at >= 2; at += 2) {
            step(at[0]);
            step(at[1]);
        }
        if (at != end) step(*at);
#if defined(__SSE2__)
        float bitLanes[4];
        _mm_storeu_ps(bitLanes, velocityBits);
        const uint32_t anyVelocity = std::bit_cast<uint32_t>(bitLanes[0]) | std::bit_cast<uint32_t>(bitLanes[1]) |
                                     std::bit_cast<uint32_t>(bitLanes[2]);
#else
        const uint32_t anyVelocity = velocityBits;
#endif
        still_ = finiteStep && (anyVelocity & 0x7FFFFFFFu) == 0;
    }
    // An endless step leaves an endless lifetime a NaN, out of order.
    if (!(dt < std::numeric_limits<float>::infinity())) endsInOrder_ = false;
    // Most steps end no particle's life: the removal pass runs only when one ended (a NaN
    // lifetime never ends).
    if (AgeAll(lifeLeft_.data() + head_, Live(), dt)) RemoveEnded();
    if (!playing_) return;
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) return;
        dt = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    if (emitting_) {
        float run = dt;
        if (!main.loop && time_ + run > main.duration) run = std::max(0.0f, main.duration - time_);
        if (emission.enabled) {
            emitCarry_ += emission.rateOverTime.constant() * run;
            // The whole births carried: a truncation where it is the floor (no library call for
            // the usual small non-negative carry), the floor elsewhere.
            const int whole = emitCarry_ >= 0.0f && emitCarry_ < 8388608.0f ? static_cast<int>(emitCarry_)
                                                                             : static_cast<int>(std::floor(emitCarry_));
            emitCarry_ -= static_cast<float>(whole);
            // Most steps of a steady emitter bear none.
            if (whole > 0) Spawn(whole);
        }
    }
    time_ += dt;
    if (!main.loop && time_ >= main.duration) emitting_ = false;
    if (!main.loop && time_ >= main.duration + main.startLifetime.constant()) {
        // The last particle that could have been born has lived its lifetime.
        ClearParticles();
        playing_ = false;
    } else if (!emitting_ && main.loop && Live() == 0) {
        playing_ = false;  // stopped by hand and burnt out
    }
}

int ParticleSystem::GetParticles(std::vector<Particle>& buffer) const {
    const size_t n = std::min(buffer.size(), Live());
    std::copy_n(particles_.begin() + static_cast<std::ptrdiff_t>(head_), n, buffer.begin());
    for (size_t i = 0; i < n; ++i) buffer[i].remainingLifetime = lifeLeft_[head_ + i];
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(const std::vector<Particle>& buffer, int size) {
    const int n = std::clamp(size, 0, std::min(static_cast<int>(buffer.size()), main.maxParticles));
    head_ = 0;
    particles_.assign(buffer.begin(), buffer.begin() + n);
    lifeLeft_.resize(particles_.size());
    endsInOrder_ = true;
    for (size_t i = 0; i < particles_.size(); ++i) {
        lifeLeft_[i] = particles_[i].remainingLifetime;
        endsInOrder_ = endsInOrder_ && (i == 0 ? !std::isnan(lifeLeft_[i]) : lifeLeft_[i - 1] <= lifeLeft_[i]);
    }
    still_ = false;  // the given particles are not known to stand still
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake && !playing_) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

}  // namespace Engine
