#pragma once
// The stage of a battle until the stage field is built: side walls centred at x = ±6, one unit
// thick, a far wall at z = 5, and the back line at z = −8.44 carrying the damage wall with its
// safe count; all tagged as the contact rules expect. Its players' move range bounds their runs
// to x ±5.5 and z −8.4..0 and their dives to z −8.4..2. The background stand-in records the floor
// signatures it is told and keeps the ground shadows it is given.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "battle/ports/PlayerPresentationPorts.h"
#include "battle/ports/StageEventPorts.h"
#include "battle/standin/CallLog.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "net/ports/StagePorts.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani::Battle {

class PlayerChangeEventStandIn;

// The battle's own ports and the room's under one name, so this header sits with battle/ports.
namespace Ports {
using namespace ::Ovani::Network::Ports;
}

// The back line's damage wall: misses count only from its last safe one on.
class BGDamageWallStandIn final : public Engine::Component, public Ports::IBGDamageWall, public Ports::IBGFenceWall {
public:
    int32_t safeCount = 1;
    float fenceShowTime = 1.5f;
    Engine::RecycledFrames::Vector<float> fenceShows;  // the show times of the fence, in order

    bool DecSafeCount() override;
    Ports::IBGFenceWall* currentFenceWallController() override { return this; }
    float showTime() const override { return fenceShowTime; }
    void Show(float time) override { fenceShows.push_back(time); }
};

class GameBackgroundStandIn final : public Ports::IGameBackground,
                                    public Ports::IBGSignature,
                                    public Ports::IStageCollisionRange,
                                    public ::Ovani::BattlePorts::ISafetyBarrierStage,
                                    public Ports::IStageLightMode {
public:
    // The light modes the stage was told, in order: "event" or "game". This list and the other
    // records of calls below are on recycled storage, as every battle fills them.
    Engine::RecycledFrames::Vector<std::string> lightModes;
    void SetEventLightMode() override { lightModes.emplace_back("event"); }
    void SetGameLightMode() override { lightModes.emplace_back("game"); }
    // The centre lines of the left, right, far and near bounding walls (the far one at the larger
    // z); set when the stage is built.
    float rangeLeft = 0.0f, rangeRight = 0.0f, rangeBack = 0.0f, rangeFront = 0.0f;
    bool IsOutOfRang(const Engine::Vector3& position) const override;
    // The safety barrier: the damage wall shown blue, and where its line was started.
    bool safetyDamageWallShown = false;
    Engine::RecycledFrames::Vector<Engine::Vector3> safetyLines;
    void ShowSafetyDamageWall() override { safetyDamageWallShown = true; }
    void StartSafetyLine(const Engine::Vector3& position) override { safetyLines.push_back(position); }
    Engine::Ref<BGDamageWallStandIn> damageWall;
    Engine::Ref<Engine::SceneObject> backLine;
    // Begin (true) and End (false) of each floor signature, in order.
    Engine::RecycledFrames::Vector<std::pair<BGSignatureID, bool>> signatures;
    bool circleShadows = true;
    using Shadow = Ports::CircleShadow;
    // The shadows as a list that reads as a vector; every way of writing it (a writable element
    // or iterator included) counts an edit, so a hand edit that keeps its size is seen too.
    class ShadowList {
    public:
        using value_type = Shadow;
        using iterator = Engine::RecycledFrames::Vector<Shadow>::iterator;
        using const_iterator = Engine::RecycledFrames::Vector<Shadow>::const_iterator;
        size_t size() const noexcept { return list_.size(); }
        bool empty() const noexcept { return list_.empty(); }
        const Shadow& operator[](size_t i) const { return list_[i]; }
        Shadow& operator[](size_t i) { return Edited()[i]; }
        const Shadow& front() const { return list_.front(); }
        Shadow& front() { return Edited().front(); }
        const Shadow& back() const { return list_.back(); }
        Shadow& back() { return Edited().back(); }
        const_iterator begin() const noexcept { return list_.begin(); }
        const_iterator end() const noexcept { return list_.end(); }
        iterator begin() { return Edited().begin(); }
        iterator end() { return Edited().end(); }
        void push_back(const Shadow& s) { Edited().push_back(s); }
        void pop_back() { Edited().pop_back(); }
        void clear() { Edited().clear(); }
        // How many times the list was opened for writing.
        uint64_t edits() const noexcept { return edits_; }

    private:
        Engine::RecycledFrames::Vector<Shadow>& Edited() {
            ++edits_;
            return list_;
        }
        // The lists of a background on recycled storage: each battle's background is made anew
        // and fills them again as its first shadows come.
        Engine::RecycledFrames::Vector<Shadow> list_;
        uint64_t edits_ = 0;
    };
    ShadowList shadows;

private:
    // Where each shadow sits in `shadows`, by its values (index + 1, 0 for none), and the edit of
    // `shadows` it was made after: the field gives every standing object's shadow anew whenever
    // one moved, so an equal one is looked up, not searched for.
    Engine::RecycledFrames::Vector<uint32_t> shadowSlots_;
    uint64_t shadowsIndexedAt_ = 0;
    bool shadowsIndexed_ = false;
    void IndexShadows();
    // The list last given whole, where each of its shadows stands in `shadows` (kNone: merged
    // into an equal one before it), and as of which edit: while nothing else wrote the list, a
    // list given again differs from that one only where a caster moved.
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    Engine::RecycledFrames::Vector<Shadow> given_;
    Engine::RecycledFrames::Vector<uint32_t> placeOf_;
    uint64_t givenAt_ = 0;
    bool givenHeld_ = false;
    Engine::RecycledFrames::Vector<size_t> moved_;
    bool TakeMoved(std::span<const Shadow> given);

public:
    Ports::IBGSignature* bgSignatureController() override { return this; }
    Ports::IBGDamageWall* bgDamageWallController() override { return damageWall.get(); }
    void SetDamageWallPosition(const Engine::Vector3& position) override;
    void SetDamageWallSafeCount(int32_t count) override;
    bool useCircleShadow() const override { return circleShadows; }
    void ClearCircleShadow() override;
    void RegisterCircleShadow(float x, float z, float radius) override;
    void SetCircleShadows(std::span<const Shadow> given) override;

    Ports::IBGFinalWave* finalWaveController() override { return nullptr; }
    void Begin(BGSignatureID id, bool /*isAutoInActive*/) override { signatures.emplace_back(id, true); }
    void End(BGSignatureID id) override { signatures.emplace_back(id, false); }
};

// The stage-start event and its light, recording every call as a line "Name(args)". Its
// animation lasts `duration` seconds (none unless a test gives it one). Its event characters are
// the battle scene's: the mascot is made, hidden and performs there, and says its stage-start
// line as the event starts with a navigation character.
class StageStartEventRecorder final : public ::Ovani::BattlePorts::IStageStartEvent {
public:
    float duration = 0.0f;
    bool isActive = false;
    CallLog calls;

    void Activate(bool isExistNavigationCharacter) override;
    float CurrentAnimationDuration() const override { return isActive ? duration : 0.0f; }
    void Deactivate() override;
    void Destroy() override;
    void SetPlayersHighDetail(bool isHigh) override;
    void PlayPlayersStageStartEvent() override { calls.push_back("PlayPlayersStageStartEvent()"); }
    void PlayMyWeaponStageStartEvent() override { calls.push_back("PlayMyWeaponStageStartEvent()"); }
    void HideAllPlayers() override { calls.push_back("HideAllPlayers()"); }
    void CreateMascot(const Engine::Vector3& position) override;
    void HideAllEventCharacters() override;
    void PlayEventCharactersStageStartEvent() override;
    void HideEventCharactersOpeningEffect() override;
    void SetStageLightingGameMode() override { calls.push_back("SetStageLightingGameMode()"); }
};

struct StageStandIn {
    static constexpr float kSideWallX = 6.0f;
    static constexpr float kFarWallZ = 5.0f;
    static constexpr float kBackLineZ = -8.44f;
    // Builds the stage in the scene and points the background at its damage wall.
    static Engine::SceneObject* Build(Engine::Scene& scene, GameBackgroundStandIn& background);
    // The player-change scene's two stands on the stage, handed to its change event.
    static void BuildPlayerChangeStands(Engine::SceneObject* stage, PlayerChangeEventStandIn& event);
};

}  // namespace Ovani::Battle
