#pragma once
// A particle system that simulates only what game logic reads back: its main-module settings,
// whether it is playing and alive, and a buffer of particles (position, rotation, lifetime) that
// scripts can read and rewrite. Nothing is drawn.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/RecycledFrames.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/math/Vector.h"

namespace Engine {

// A value given as a constant or as a range of two constants; a lone constant is both ends.
struct MinMaxCurve {
    enum class Mode { Constant, TwoConstants };
    MinMaxCurve() = default;
    MinMaxCurve(float constant) : mode(Mode::Constant), constantMin(constant), constantMax(constant) {}  // NOLINT
    MinMaxCurve(float min, float max) : mode(Mode::TwoConstants), constantMin(min), constantMax(max) {}
    float constant() const { return constantMax; }

    Mode mode = Mode::Constant;
    float constantMin = 0.0f;
    float constantMax = 0.0f;
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    Vector3 rotation3D;  // Euler degrees
    float startLifetime = 0.0f;
    float remainingLifetime = 0.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        MinMaxCurve startDelay = 0.0f;
        MinMaxCurve startLifetime = 5.0f;
        MinMaxCurve startSpeed = 5.0f;
        MinMaxCurve startSize = 1.0f;
        Color startColor = Color::white();
        int maxParticles = 1000;
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime = 10.0f;
    };

    MainModule main;
    EmissionModule emission;

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isStopped() const { return !playing_ && !paused_ && Live() == 0; }
    // Still playing, or particles left. A system that does not loop ends after start delay,
    // duration and start lifetime.
    bool IsAlive() const { return playing_ || Live() != 0; }
    // Seconds since the last Play, without the start delay.
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(Live()); }

    void Play();
    void Pause();
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear();
    // Adds particles now (up to maxParticles) at the system's position.
    void Emit(int count);
    // Advances the simulation; the loop calls it every frame with the scaled frame time.
    void Simulate(float seconds);

    // Copies the live particles into `buffer` (as many as fit) and returns how many.
    int GetParticles(std::vector<Particle>& buffer) const;
    // Replaces the live particles by the first `size` of `buffer` (at most maxParticles).
    void SetParticles(const std::vector<Particle>& buffer, int size);
    void SetParticles(const std::vector<Particle>& buffer) { SetParticles(buffer, static_cast<int>(buffer.size())); }

    void OnEnable() override;
    void Update() override;

private:
    void Spawn(int count);
    // How many particles the emission keeps alive at once when it runs steadily (at most
    // maxParticles): the size the buffer is given at its first particle.
    size_t SteadyCount() const;
    void ClearParticles();
    // Takes out the particles whose lifetime left is at most zero, keeping the others' order.
    void RemoveEnded();
    // Moves the live particles to the front of the buffers, past the ended ones before head_.
    void DropEnded();
    size_t Live() const { return particles_.size() - head_; }
    // The live particles, and apart from them, at the same index, the lifetime each has left: a
    // step ages every particle but moves only those with a velocity, so the lifetimes are aged
    // four at a time from their own packed row. A particle's own remainingLifetime is not kept
    // (the row's is written into what GetParticles hands out). Both on recycled blocks: a
    // battle's emitters are made anew with it, and each one's buffers would otherwise come from
    // the heap at its first particle, battle after battle.
    RecycledFrames::Vector<Particle> particles_;
    RecycledFrames::Vector<float> lifeLeft_;
    // The live particles are those from head_ on: the oldest end first, and the ones that ended at
    // the front are passed over rather than moved out at each step that ends one; they are dropped
    // when they are as many as the live ones, or to make room before the buffers would grow.
    size_t head_ = 0;
    // The lifetimes left rise, or stay, from the front to the back (none a NaN), so that the ones a
    // step ends are those at the front: so while every particle is born with as long a lifetime as
    // those before it, which a step's ageing keeps.
    bool endsInOrder_ = true;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    // Every particle's velocity is +0 and no position would change by a step: set after a full
    // step that found it so, cleared by anything that may bring another particle.
    bool still_ = false;
};

}  // namespace Engine
