#pragma once
// What every client of a room must agree on at each waiting barrier, written down as the last
// member's arrival comes in (the point of the room's one order of events that every client
// passes alike, whatever frame its own state notices it in): the director's state, the deck HP
// and its maximum, the wave, turn, player and card indices, the
// score, the combo, both gauges, and every field object's guid, kind, state, life and position
// in the registry's order (objects not yet on the field, or dead and leaving it, left out; an
// enemy still appearing as the one it comes in as), with each ball's speed; positions and speeds
// at the precision the room's events carry, noise around zero as zero. The room tests and the
// main job's room run compare these lines client by client; a difference names the first barrier
// where two clients parted. docs/protocol.md gives the rules in full.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class World;
}

namespace Ovani {
class GameManager;
class ObjectManager;
}  // namespace Ovani

namespace Ovani::Battle {

// The shared state as one line, the director's state given apart; `registry` may be null (no
// field objects yet).
std::string SharedBattleState(std::string_view state, const GameManager& director, const ObjectManager* registry);
// 64-bit FNV-1a of the line, as 16 hex digits: short enough to print per barrier.
std::string DigestHex(std::string_view line);

// A barrier that the field does not wait for: the turn player's own events may still be on
// their way to the others as it is passed, so no digest is written there.
bool IsUnsettledBarrier(std::string_view barrier);

struct BattleDigest {
    int32_t index = 0;    // the count of barriers passed before this one
    std::string barrier;  // the waiting state's name
    std::string state;    // SharedBattleState at the pass ("" when no battle was there)
    std::string hex;      // DigestHex(state)
};

// Records a digest at every settled barrier of the world's room, while a battle is there. One per
// world (World::Get); Install subscribes it to the room once.
class BattleDigestRecorder {
public:
    explicit BattleDigestRecorder(Engine::World& world) : world_(world) {}
    static BattleDigestRecorder& Install(Engine::World& world);

    const std::vector<BattleDigest>& digests() const { return digests_; }
    void Clear() { digests_.clear(); }
    // Called with each digest as it is recorded (the main job prints it).
    std::function<void(const BattleDigest&)> onDigest;

private:
    void Record(std::string_view barrier);

    Engine::World& world_;
    std::vector<BattleDigest> digests_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool installed_ = false;
};

}  // namespace Ovani::Battle
