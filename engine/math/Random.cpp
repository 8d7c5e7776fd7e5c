/*
 * Produces pseudo-random numbers, points and rotations from a four-word xorshift state. The
 * Current accessors fetch a generator by type from the current World. The other draws come down to
 * NextUInt, so a seed and the exact sequence of calls determine the results; adding or removing a
 * draw shifts what follows.
 */
#include "engine/math/Random.h"

#include <cmath>

#include "engine/core/World.h"

namespace Engine {

Random& Random::Current() { return World::Current().Get<Random>(); }

LocalRandom& LocalRandom::Current() { return World::Current().Get<LocalRandom>(); }

PresentationRandom& PresentationRandom::Current() { return World::Current().Get<PresentationRandom>(); }

void Random::InitState(int seed) {
    // Each word from the one before, with the Mersenne Twister's initialisation multiplier.
    state_.s0 = static_cast<uint32_t>(seed);
    // The added 1 keeps the state from being all zero, where xorshift would stay forever: seed 0
    // gives s1 = 1. Unsigned arithmetic wraps by definition.
    state_.s1 = state_.s0 * 1812433253u + 1u;
    state_.s2 = state_.s1 * 1812433253u + 1u;
    state_.s3 = state_.s2 * 1812433253u + 1u;
}

uint32_t Random::NextUInt() {
    // Must be taken before the shift below overwrites the oldest word.
    uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
}

float Random::value() {
    // 23 bits scaled by 1 / (2^23 - 1), so 0 and 1 are both reachable.
    return static_cast<float>(NextUInt() & 0x007FFFFFu) * (1.0f / 8388607.0f);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns without drawing, so the sequence does not advance; it also avoids a modulo by zero.
    if (minInclusive == maxExclusive) return minInclusive;
    // Widths up to 2^32 - 1 fit in 64 bits without overflow.
    if (minInclusive < maxExclusive) {
        uint64_t width = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<int64_t>(NextUInt() % width));
    }
    // Reversed bounds count down from the first, still excluding the second: Range(5, 2) yields 5,
    // 4 or 3.
    uint64_t width = static_cast<uint64_t>(static_cast<int64_t>(minInclusive) - maxExclusive);
    return static_cast<int>(minInclusive - static_cast<int64_t>(NextUInt() % width));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // The original engine's blend: both ends land exactly on a bound.
    float t = value();
    // The blend runs backwards: t = 0 gives the maximum, and Range(0, 10) with t = 0.25 gives 7.5.
    return minInclusive * t + (1.0f - t) * maxInclusive;
}

Vector3 Random::onUnitSphere() {
    // Equal slices of z cover equal areas of a sphere, so uniform z and angle give uniform points.
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return Vector3(r * std::cos(angle), r * std::sin(angle), z);
}

Vector3 Random::insideUnitSphere() {
    Vector3 dir = onUnitSphere();
    // Volume grows with the cube of the radius; the cube root prevents crowding at the centre. A
    // draw of 0.125 gives 0.5.
    float radius = std::cbrt(value());
    return dir * radius;
}

Vector2 Random::insideUnitCircle() {
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    // Area grows with the square, hence the square root: 0.25 gives 0.5.
    float radius = std::sqrt(value());
    return Vector2(radius * std::cos(angle), radius * std::sin(angle));
}

Quaternion Random::rotation() {
    // Uniform over rotations (Shoemake's method).
    float u1 = value();
    float u2 = Range(0.0f, 2.0f * Mathf::PI);
    float u3 = Range(0.0f, 2.0f * Mathf::PI);
    // The squares of a and b sum to 1, so the result needs no normalising.
    float a = std::sqrt(1.0f - u1);
    float b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3));
}

}  // namespace Engine
