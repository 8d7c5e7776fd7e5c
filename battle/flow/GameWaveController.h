#pragma once
// The quest's waves as the director steps them: the current wave and its table record, the
// request to advance once its formation is cleared, and the advance itself on every client. The
// wave after the last one is the quest's end; a route missing anywhere else is a data error that
// fails the battle, never a win. The director gives it a host for the quest data, the
// performances and the finish; without one it only counts the waves.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "net/ports/BattlePorts.h"
#include "net/room/tables/WaveTables.h"

namespace Ovani {

class GameWaveController : public Engine::Component, public Network::Ports::IGameWaveController {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // The wave asset bytes of a quest wave, or null when the quest data lacks them: the quest
        // data's own, read at once.
        virtual const std::vector<uint8_t>* GetWaveItemBytes(uint32_t questWaveId) const = 0;
        // The number of waves of the quest.
        virtual int32_t MaxQuestWave() const = 0;
        // A special shot in flight, or a union vorch performance whose boss has not died, holds
        // the advance back.
        virtual bool IsWaveAdvanceHeldBack() const = 0;
        virtual bool IsUnionVorchPerformance() const = 0;
        // The performance sends the wave result when it ends.
        virtual void DeferWaitWaveResult(const Engine::Vector3& lastBallPosition) = 0;
        virtual Engine::Vector3 LastBallPosition() const = 0;
        // Stops the play and sends the finish with the score, once.
        virtual void GameFinish(bool isClear) = 0;
        // Ends the battle cleanly on broken quest data.
        virtual void FailBattle(const std::string& reason) = 0;
        virtual void StopFormationUpdates() = 0;
        virtual void NotifyStartLoadWave(uint32_t waveId, const Table::WaveItem& waveItem) = 0;
    };

    ~GameWaveController() override;

    void SetHost(Host* host) { host_ = host; }

    // False (with the battle failed) when the wave's record cannot be loaded.
    bool Setup(uint32_t questWaveId);
    bool Resume(uint32_t questWaveId, int32_t waveIndex);
    // Decodes the wave's LZ4-wrapped MessagePack record; none (logged) when it is missing or broken.
    std::optional<Table::WaveItem> LoadWaveItem(uint32_t questWaveId) const;

    void UpdateGameWave(float deltaTime);
    void UpdateWaveScore();
    void IncWaveIndex() override;
    void UpdateCurrentWave() override;
    void RequestNextWave() override { IsUpdateWaveIndex = true; }
    // The next wave's formation stands: a clear from here on is that wave's.
    void BeginWave() { isNextWaveAwaited = false; }
    // The route's next wave, or none when the master data has no route for it.
    std::optional<uint32_t> GetNextWaveID(uint32_t currentWaveID) const;

    // The current wave's record, or null (before the first wave, or after one that did not load).
    // Every wave's record stays whole and in place until the battle ends.
    const Table::WaveItem* CurrentWaveItem() const { return records.current; }
    bool IsFinish() const { return isFinish; }
    bool IsGameFinish() const { return isFinish; }
    bool IsFailed() const { return isFailed; }

    void Awake() override;
    void OnDestroy() override;

    uint32_t CurrentWaveID = 0;
    int32_t WaveIndex = 0;
    // Set by the formations when the wave's clear condition is met (or by the tutorial's ball).
    bool IsUpdateWaveIndex = false;
    // Set by a resume until the suspended objects are back.
    bool IsWaitLoadInterruptedData = false;

private:
    bool Load(uint32_t questWaveId, int32_t index);
    // Decodes the wave's record into `into` (logged when it is missing or broken).
    bool DecodeWaveItem(uint32_t questWaveId, Table::WaveItem& into) const;
    // The wave's record into a record of its own, made the current one; none when it cannot be
    // loaded.
    bool LoadCurrentWaveItem(uint32_t questWaveId);
    // Decodes the quest's later waves, along their routes from `currentWaveId`, into spare records
    // for the places they will be loaded at, where a place has none yet.
    void FillSpareRecords(uint32_t currentWaveId) const;
    void Fail(const std::string& reason);
    bool IsMyTurn() const;

    Host* host_ = nullptr;
    // The battle's wave records, one per load in load order, and the current one among them. None
    // is decoded over while the battle lasts: a formation's slots and its enemies read their
    // wave's record in place, and an enemy may outlive its wave (a boss carried on, one left out
    // of the clear). A copy of the controller takes copies of them. The list is on recycled
    // blocks: every battle has one.
    struct WaveRecords {
        Engine::RecycledFrames::Vector<std::unique_ptr<Table::WaveItem>> loaded;
        const Table::WaveItem* current = nullptr;
        WaveRecords() = default;
        WaveRecords(const WaveRecords& other);
        WaveRecords& operator=(const WaveRecords& other);
    };
    WaveRecords records;
    bool isWaveItemLoaded = false;
    bool isIncWaveIndex = false;
    // From the room's advance until the next wave's formation stands. An enemy of the cleared
    // wave may still go down then, on its own client's clock, even on the client the turn has
    // passed to: its clear is the one the room took, and asking again would skip a wave.
    bool isNextWaveAwaited = false;
    bool isFinish = false;
    bool isFailed = false;
};

}  // namespace Ovani
