#pragma once
// The aimed shot's predicted path and its strip mesh. The path is simulated with the ball's own
// body swept through the collision world, so it bends at walls exactly where the ball will; an
// artillery shot flies an arc under gravity, held inside the side band, and its first ground
// crossing is where the landing marker goes. The strip is a flat ribbon along the points with two
// texture channels: the base stretched once over the whole path, the arrows repeated along it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "net/ports/BattleIds.h"

namespace Engine {
class Collider;
class Rigidbody;
}  // namespace Engine

namespace Ovani::Battle {

struct ShotGuideSettings {
    float speedPowerNormal = 0.5f;
    float speedPowerArtillery = 0.8f;
    float rateArtillery = 0.8f;
    float simulatedLimitX = 5.5f;
    float limitAngleNormal = 100.0f;
    float limitAngleArtillery = 50.0f;
    int normalCount = 25;
    int artilleryCount = 50;
    bool isSimulatedPlacementObject = false;
    float lineWidth = 0.5f;
    float lineWidthSP = 0.5f;
    float leftWidthRate = 0.5f;
    float arrowUvLoopNum = 2.0f;
    float arrowArtilleryUvLoopNum = 3.0f;
    float transparencySpped = 0.15f;
};

class ShotGuidePath {
public:
    struct Node {
        Engine::Vector3 DirectionVector;
        Engine::Vector3 PointLeft;
        Engine::Vector3 PointRight;
    };

    ShotGuideSettings settings;

    // --- what the path asks of its surroundings
    // The guide sound, played when the aim has turned 5 degrees or more since it last played.
    std::function<void()> playGuideSound;
    // The turn player's client tells the others that the guide is gone (aim out of range).
    std::function<void()> sendStopSimulated;
    // A hit collider that belongs to a placement object (the guide passes through those).
    std::function<bool(const Engine::Collider&)> isPlacementObject;
    // The landing marker of an artillery shot.
    std::function<void(const Engine::Vector3&)> placeTargetMarker;
    std::function<void(bool)> setVisibleTargetMarker;

    struct Aim {
        float angle = 0;
        BallSkillShotType mode = BallSkillShotType::Normal;
        // The ball's body and where the ball is; no body gives no path.
        const Engine::Rigidbody* body = nullptr;
        Engine::Vector3 ballPosition;
        // The object registry's gravity; a tenth of it bends an artillery step.
        Engine::Vector3 gravity{0, -10, 0};
        float pullLengthRate = 0;
        bool isSpecialShot = false;
        bool isMyTurn = true;
    };

    // The guide path (the guide's own list, good until the next aim or stop), or null when the
    // aim is out of range or there is no ball body.
    const std::vector<Engine::Vector3>* Simulated(const Aim& aim);
    void StopSimulated();
    // Room for the longest path and strip the settings allow, and for a sweep's hits, taken as
    // the battle is set up: aiming then takes nothing from the heap in the frames it runs.
    void ReserveForSettings();
    // The most points a path of the mode holds: its start and a point a step, and for an
    // artillery path a second point for each step below the ground.
    static size_t MaxPathPoints(const ShotGuideSettings& settings, bool artillery);

    // The strip over the points (fewer than two: no geometry).
    void UpdateMesh(const std::vector<Engine::Vector3>& points, bool isSpecialShot, BallSkillShotType mode);
    // The fade of the strip after each frame: the transparency the strip's material shows.
    void UpdateTransparency(float deltaTime);

    const std::vector<Engine::Vector3>& positionLists() const { return positionLists_; }
    const std::vector<Engine::Vector3>& ArtilleryPositionArray() const { return artilleryPositionList_; }
    const std::vector<Node>& nodes() const { return nodes_; }
    const Engine::Mesh& mesh() const { return mesh_; }
    bool stripVisible() const { return stripVisible_; }
    float currentTransparencyGuide() const { return currentTransparency_; }

private:
    void UpdateNodes(const std::vector<Engine::Vector3>& points, float width);

    std::vector<Engine::Vector3> positionLists_;
    std::vector<Engine::Vector3> artilleryPositionList_;
    std::vector<Node> nodes_;
    // The sweep's hits at each step, in room kept from frame to frame: a step meets a wall or a
    // few colliders at most.
    static constexpr size_t kSweepHitRoom = 16;
    std::vector<Engine::RaycastHit> sweepHits_;
    Engine::Mesh mesh_{"GuideStrip"};
    float beforeAngle_ = 0;
    float currentTransparency_ = 0;
    float nextTransparency_ = 0;
    bool stripVisible_ = false;
};

}  // namespace Ovani::Battle
