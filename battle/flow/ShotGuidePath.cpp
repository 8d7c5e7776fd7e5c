/*
 * Turns one aim into a list of points, a ribbon mesh over them and a fade value. Simulated fills
 * the list step by step and hands it to UpdateMesh, which has UpdateNodes place a left and a right
 * edge at each point and joins them into quads. A drawn path sets the fade's goal to 1,
 * StopSimulated sets it to 0, and UpdateTransparency has to run each frame to move toward it and
 * finally hide the strip.
 */
#include "battle/flow/ShotGuidePath.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::Battle {

using Engine::Vector2;
using Engine::Vector3;

const std::vector<Vector3>* ShotGuidePath::Simulated(const Aim& aim) {
    const bool artillery = aim.mode == BallSkillShotType::Artillery;
    const float limit = artillery ? settings.limitAngleArtillery : settings.limitAngleNormal;
    if (aim.angle < -limit || aim.angle > limit) {
        StopSimulated();
        // The turn player reports the stop on each call while the aim is out of range. With the
        // sound's reference back at 0, returning at 5° or more from the front sounds again.
        if (aim.isMyTurn) {
            if (sendStopSimulated) sendStopSimulated();
            beforeAngle_ = 0;
        }
        return nullptr;
    }
    const float speedPower = artillery ? settings.speedPowerArtillery : settings.speedPowerNormal;
    positionLists_.clear();
    if (!aim.body) return nullptr;
    // Cleared only past both early returns, so the last arc stays readable after a stop or without
    // a body.
    artilleryPositionList_.clear();

    Vector3 step = Engine::Quaternion::Euler(0, aim.angle, 0) * Vector3::forward() * speedPower;
    const Vector3 gravityStep = aim.gravity * 0.1f;
    int count = settings.normalCount;
    if (artillery) {
        // The pull adds lift only. With the defaults, a pull rate of 1 and the ball at height 0,
        // the vertical steps are 0.8, -0.2 and -1.2, giving heights 0.8, 0.6 and -0.6: the third
        // step lands.
        step.y += settings.rateArtillery * aim.pullLengthRate;
        count = settings.artilleryCount;
    }
    // Measured from the angle of the last sound, so a slow turn adds up: after a sound at 10°, 14°
    // is silent and 15° sounds.
    if (std::fabs(beforeAngle_ - aim.angle) >= 5.0f) {
        if (playGuideSound) playGuideSound();
        beforeAngle_ = aim.angle;
    }

    Vector3 position = aim.ballPosition;
    positionLists_.reserve(MaxPathPoints(settings, artillery));
    positionLists_.push_back(position);
    artilleryPositionList_.push_back(position);
    bool addArtillery = true;
    bool landed = false;
    for (int i = 0; i < count; ++i) {
        if (artillery) {
            Vector3 next = position + step;
            // Only x is held at the side band; z and height go on, so the arc slides along its
            // edge.
            if (std::fabs(next.x) > settings.simulatedLimitX) next.x = position.x;
            // A rising step below the ground is no landing. The first crossing alone sets the
            // marker; positionLists_ goes on downward and takes such a point twice, here and at
            // the end of the step.
            if (next.y < 0 && step.y < 0) {
                positionLists_.push_back(next);
                if (!landed) {
                    const Vector3 landing(next.x, std::max(next.y, 0.0f), next.z);
                    artilleryPositionList_.push_back(landing);
                    if (placeTargetMarker) placeTargetMarker(landing + Vector3(0, 0.05f, 0));
                    if (setVisibleTargetMarker) setVisibleTargetMarker(true);
                    landed = true;
                    addArtillery = false;
                }
            }
            position = next;
            positionLists_.push_back(position);
            if (addArtillery) artilleryPositionList_.push_back(position);
            step += gravityStep;
            continue;
        }
        // The sweep passes through what the body already touches at its start, so a path that
        // has just bounced off a wall does not hit that wall again.
        aim.body->SweepTestAll(position, step.normalized(), speedPower, Engine::QueryTriggerInteraction::Collide,
                               sweepHits_);
        for (const auto& hit : sweepHits_) {
            const Engine::SceneObject* owner = hit.collider ? hit.collider->sceneObject() : nullptr;
            if (!owner || owner->tag() != "Wall") continue;
            if (!settings.isSimulatedPlacementObject && isPlacementObject && isPlacementObject(*hit.collider)) continue;
            const Vector3 oldDirection = step.normalized();
            const Vector3 before = position;
            // Scaling back to speedPower keeps the steps equally long after a bounce.
            step = Vector3::Reflect(step, hit.normal).normalized() * speedPower;
            position = Vector3(hit.point.x, 0, hit.point.z);
            // The drawn segment ends at the wall: the last point moves there along the old line.
            if ((position - before).sqrMagnitude() > 1e-4f && positionLists_.size() >= 2) {
                // With points at z 0 and 0.5 and a contact at 0.8, the last point moves from 0.5
                // to 0.8 and the next one starts from the contact. No point is added, so
                // MaxPathPoints still holds.
                const Vector3 base = positionLists_[positionLists_.size() - 2];
                positionLists_.back() = base + oldDirection * Vector3::Distance(base, position);
            }
        }
        position += step;
        positionLists_.push_back(position);
    }
    UpdateMesh(positionLists_, aim.isSpecialShot, aim.mode);
    return &positionLists_;
}

size_t ShotGuidePath::MaxPathPoints(const ShotGuideSettings& settings, bool artillery) {
    // A negative count runs no steps; cast unclamped it would become a huge size. The defaults
    // give 26 points for a normal path and 101 for an artillery one.
    const auto steps = [](int count) { return static_cast<size_t>(std::max(count, 0)); };
    return artillery ? 2 * steps(settings.artilleryCount) + 1 : steps(settings.normalCount) + 1;
}

void ShotGuidePath::ReserveForSettings() {
    // The arc holds the start, a point a step in the air and the landing point.
    const size_t points = std::max(MaxPathPoints(settings, false), MaxPathPoints(settings, true));
    const size_t segments = points - 1;
    positionLists_.reserve(points);
    artilleryPositionList_.reserve(static_cast<size_t>(std::max(settings.artilleryCount, 0)) + 2);
    nodes_.reserve(points);
    sweepHits_.reserve(kSweepHitRoom);
    mesh_.vertices.reserve(segments * 4);
    mesh_.uv.reserve(segments * 4);
    mesh_.uv2.reserve(segments * 4);
    mesh_.normals.reserve(segments * 4);
    mesh_.triangles.reserve(segments * 6);
}

// The mesh is kept, so the strip still has its shape while it fades out.
void ShotGuidePath::StopSimulated() {
    if (setVisibleTargetMarker) setVisibleTargetMarker(false);
    positionLists_.clear();
    nextTransparency_ = 0;
}

void ShotGuidePath::UpdateNodes(const std::vector<Vector3>& points, float width) {
    const size_t n = points.size();
    nodes_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Needs two points or more, which UpdateMesh checks first. An inner point takes the line
        // between its neighbours, so the quads meeting at a bend share one edge.
        Vector3 direction = i == 0 ? points[1] - points[0]
                            : i == n - 1 ? points[n - 1] - points[n - 2]
                                         : points[i + 1] - points[i - 1];
        direction = direction.normalized();
        // A quarter turn about the vertical: forward becomes right.
        const Vector3 side = Vector3(direction.z, 0, -direction.x).normalized();
        nodes_[i].DirectionVector = direction;
        // The side vector has no height, so the ribbon stays level across even on an arc. A rate
        // of 0.5 puts half the width on either side.
        nodes_[i].PointLeft = points[i] - side * (width * settings.leftWidthRate);
        nodes_[i].PointRight = points[i] + side * (width * (1.0f - settings.leftWidthRate));
    }
}

void ShotGuidePath::UpdateMesh(const std::vector<Vector3>& points, bool isSpecialShot, BallSkillShotType mode) {
    mesh_.Clear();
    stripVisible_ = true;
    nextTransparency_ = 1;
    const size_t n = points.size();
    if (n < 2) {
        nodes_.clear();
        return;
    }
    UpdateNodes(points, isSpecialShot ? settings.lineWidthSP : settings.lineWidth);
    const float segments = static_cast<float>(n - 1);
    const float loops = mode == BallSkillShotType::Artillery ? settings.arrowArtilleryUvLoopNum : settings.arrowUvLoopNum;
    // For 25 segments s1 is 0.04 and ends at 1; with 2 loops s2 is 0.08 and ends at 2. The clamp
    // allows at most one arrow repeat a segment.
    const float s1 = std::clamp(1.0f / segments, 0.0f, 1.0f);
    const float s2 = std::clamp(loops / segments, 0.0f, 1.0f);
    // Written straight into the mesh, cleared above: its lists keep their room from one aim to
    // the next.
    std::vector<Vector3>& vertices = mesh_.vertices;
    std::vector<Vector2>& uv = mesh_.uv;
    std::vector<Vector2>& uv2 = mesh_.uv2;
    std::vector<int>& triangles = mesh_.triangles;
    vertices.reserve((n - 1) * 4);
    uv.reserve((n - 1) * 4);
    uv2.reserve((n - 1) * 4);
    triangles.reserve((n - 1) * 6);
    for (size_t i = 0; i + 1 < n; ++i) {
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(),
                        {nodes_[i].PointLeft, nodes_[i].PointRight, nodes_[i + 1].PointLeft, nodes_[i + 1].PointRight});
        const float a = static_cast<float>(i), b = static_cast<float>(i + 1);
        uv.insert(uv.end(), {Vector2(0, s1 * a), Vector2(1, s1 * a), Vector2(0, s1 * b), Vector2(1, s1 * b)});
        uv2.insert(uv2.end(), {Vector2(0, s2 * a), Vector2(1, s2 * a), Vector2(0, s2 * b), Vector2(1, s2 * b)});
        // Both triangles wind the same way; reordering the four corners above means reordering
        // these indices too.
        triangles.insert(triangles.end(), {base + 1, base + 0, base + 2, base + 2, base + 3, base + 1});
    }
    mesh_.RecalculateBounds();
    mesh_.RecalculateNormals();
}

void ShotGuidePath::UpdateTransparency(float deltaTime) {
    if (currentTransparency_ != nextTransparency_) {
        // The setting is the time of a full fade: at 0.15, a frame of 0.03 moves 0.2, so five
        // frames. Zero or less jumps at once.
        const float move = settings.transparencySpped > 0 ? deltaTime / settings.transparencySpped : 1.0f;
        if (std::fabs(nextTransparency_ - currentTransparency_) <= move) currentTransparency_ = nextTransparency_;
        else currentTransparency_ += currentTransparency_ < nextTransparency_ ? move : -move;
        currentTransparency_ = std::clamp(currentTransparency_, 0.0f, 1.0f);
    }
    // Hidden at full transparency, also when the guide was stopped before it had faded in at all.
    if (currentTransparency_ <= 0.0f && nextTransparency_ <= 0.0f) stripVisible_ = false;
}

}  // namespace Ovani::Battle
