#pragma once
// PlayerManager: the battle's player characters. It holds the tuning of their movement and
// swings (the scene's values, with these defaults), creates one character per battle slot at the
// start of a battle (in a room only the host does; its creation events create them everywhere),
// keeps them in slot order, knows the current and the previous turn player, places them for the
// result scene and counts pauses, so that nested pauses need as many resumes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/field/ObjectTypeManager.h"
#include "battle/player/PlayerEventTypes.h"
#include "battle/player/PlayerFootStepControl.h"
#include "battle/player/WeaponBaseController.h"
#include "engine/core/Members.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "framework/SingletonComponent.h"
#include "net/ports/CharacterPorts.h"

namespace Engine {
class Transform;
}
namespace Ovani::Battle {
class JudgeGuideController;
}

namespace Ovani {

class PlayerBaseController;

// The creation parameter that travels as JSON inside a player's creation event.
struct PlayerCreateParam {
    int32_t OrderIndex = 0;
    int32_t PlayerId = 0;
    PlayerCreateParam() = default;
    // The name is not kept: the display name comes from the quest's player list.
    PlayerCreateParam(int32_t orderIndex, const std::string& /*name*/, int32_t playerId)
        : OrderIndex(orderIndex), PlayerId(playerId) {}
    OVANI_RECORD(PlayerCreateParam, Field("OrderIndex", &PlayerCreateParam::OrderIndex),
                 Field("PlayerId", &PlayerCreateParam::PlayerId));
    std::string ToJson() const;
    // None for text that is not such a record (it comes from the room).
    static std::optional<PlayerCreateParam> FromJson(const std::string& text);
};

// The tuning of the players' movement and swings, with its defaults.
struct PlayerTuning {
    float autoMoveStartDistance = 1.0f, autoMoveEndDistance = 0.3f, autoMoveStartDelayTime = 0.2f, autoMoveTime = 0.1f;
    // The automatic move leaves a ball moving away alone, and walks back to the middle then.
    bool isAutoMoveBallDirection = false, isAutoMoveIdleMoveCenter = false;
    float animationCancelTimeJust = 0.5f, animationCancelTimeEarly = 0.5f, animationCancelTimeLate = 0.5f,
          animationCancelTimeMiss = 0.5f, animationCancelTimeLateBackNear = 0.5f, animationCancelTimeLateBackFar = 0.5f;
    float animationCancelTimeFirstShot = 0.3f, animationCancelTimeContinuousAttack = 0.2f;
    float moveReturnRateTimeLateFar = 1.5f, moveReturnTimeLateFar = 0.33f, moveReturnTimeLateFarRolling = 0.33f;
    float moveReturnRateTimeLateFarFlick = 1.5f, moveReturnTimeLateFarFlick = 0.33f, moveReturnTimeLateFarRollingFlick = 0.33f;
    float continuousAttackTime = 0.5f;
    float attackCancelTimeMiss = 0.2f, attackCancelTimeFirstShot = 0.2f, attackCancelTimeContinuousAttack = 0.2f;
    float attackCancelTimeLateBackFar = 1.0f;
    float curveRangeAngle = 45.0f;
    float curveRangeMin = -45.0f, curveRangeMax = 45.0f;
    float normalMoveSpeed = 8.0f;
    Engine::Vector3 defaultPlayerPosition{-8.0f, 0.5f, -18.0f};
    Engine::Vector3 defaultPlayerOffset{0.0f, 0.0f, -10.0f};
    Engine::Vector3 rotationOffset{45.0f, 0.0f, 0.0f};
    float moveOffset = 3.0f, moveOffsetMax = 20.0f;
    float limitAngle = 45.0f, limitAngleTap = 25.0f;
    // The players keep moving while a picked-up skill panel holds the balls and enemies.
    bool isGetSkillItemEnableMovePlayer = false;

    // The animation lock of a swing by its judgement (0: none); the attack lock likewise.
    float GetAnimationCancelTime(JudgeID judge) const;
    float GetAttackCancelTime(JudgeID judge) const;
};

// The registry steps the players through it (its ObjectTypeManager for the Player type), and the
// room's creation events come to it with their parameter.
class PlayerManager : public Framework::SingletonComponent<PlayerManager>,
                      public ObjectTypeManager,
                      public Network::Ports::IPlayerManager,
                      public PlayerTuning {
public:
    std::shared_ptr<Battle::PlayerFootStepSoundTable> playerFootStepSoundTable;

    PlayerManager();
    ~PlayerManager() override;
    void Awake() override;
    void OnDestroy() override;

    // --- the players
    int32_t Count() const { return static_cast<int32_t>(lists.size()); }
    const std::vector<PlayerBaseController*>& Players() const { return lists; }
    PlayerBaseController* MyPlayerController() const { return current_.get(); }
    PlayerBaseController* PrevPlayerController() const { return previous_.get(); }
    Network::Ports::IPlayer* myPlayerController() override;
    // The guide the current player holds, as the balls ask about it.
    Network::Ports::IJudgeGuide* judgeGuide() override;
    void Add(PlayerBaseController* player);
    void Remove(PlayerBaseController* player);

    // --- ObjectTypeManager: a creation's parameter is refused unless it is a PlayerCreateParam;
    // a new player waits with its slot and character applied, in creation order.
    bool ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const override;
    void SetUpObject(ObjectBaseController& object, const std::any& param, bool isResume) override;
    void RemoveList(ObjectBaseController& object) override;
    // Players are never pooled.
    bool ReturnsToPool(const ObjectBaseController&) const override { return false; }
    void PausedAll() override;
    void UnPausedAll() override;
    // An index at or past Count changes nothing and is reported.
    void SetCurrentPlayerController(int32_t index);
    void SetPrevPlayerController(PlayerBaseController* player);

    // --- the turn flow
    // Everyone appears on the local turn, else everyone waits.
    void InitState(bool isMyTurn);
    // The turn player appears (unless it already has the turn, or `isPause`) and takes the guide.
    void GameStartUpdatePlayers(int32_t playerTurnIndex, bool isPause, Battle::JudgeGuideController* guide);
    // A player change: the guide passes from the previous index to the turn index and every
    // player shows its close-up model; one player plays its one-player event at home, facing
    // forward; otherwise the battle is told whether the change passes without a touch and the
    // two play the change on their stands.
    void UpdatePlayers(int32_t playerTurnIndex, Battle::JudgeGuideController* guide, bool isContinue,
                       const Engine::Transform* prevStand, const Engine::Transform* nextStand);
    // The change type after Kei (to You, to Koya); Normal otherwise.
    static PlayerChangeType ChangeTypeOf(int32_t prevCharacterId, int32_t nextCharacterId);
    // A change from Koya back to You passes without a touch (the stage's event bumps, not claps).
    static bool IsNotTouchChange(int32_t prevCharacterId, int32_t nextCharacterId);
    void SwitchDispModeAll(Battle::ModelMode mode);
    void HideAll();
    void HideOtherPlayer();
    void WeaponStartGameAll();
    void PlayerVoiceDamageResetAll();
    // Each player on the stand of its character (index PlayerCharacterID - 1).
    void StageStartEvent(const std::vector<const Engine::Transform*>& stands);
    // The result stands: the main player first, the others in slot order.
    void ResultEvent(int32_t playerIndex, const std::vector<const Engine::Transform*>& stands);

    // Creates the slots' characters through the object registry: solo, or on the host of a room.
    // `objectIds` are the characters' object kinds, slot by slot.
    void CreatePlayers(const std::vector<int32_t>& playerIds, const std::vector<int32_t>& objectIds);
    // As above, every slot's character of the one object kind.
    void CreatePlayers(const std::vector<int32_t>& playerIds, int32_t objectId);

    // The previous turn index of a change to `playerTurnIndex`.
    static int32_t PreviousIndex(int32_t playerTurnIndex, int32_t count) {
        return playerTurnIndex - 1 < 0 ? count - 1 : playerTurnIndex - 1;
    }
    // The player of each result stand: the main one first, then the others in slot order.
    static std::vector<int32_t> ResultStandOrder(int32_t playerIndex, int32_t count);

    bool IsPaused() const { return pauseRefCounter.load() != 0; }
    int32_t PauseRefCounter() const { return pauseRefCounter.load(); }

    // The footstep of the floor, or 20008 (man) / 20009 (woman) when the floor has none.
    SoundID GetFootStepSoundId(bool isMan, Battle::StageFloorMaterial material) const;

    Engine::Vector3 PlayerStartPosition() const { return playerStartPosition; }

private:
    // Slot i's character is of kind objectIds[i * objectStride]: a stride of 0 gives every slot
    // the one kind, without a list made to repeat it.
    void EnterPlayers(std::span<const int32_t> playerIds, const int32_t* objectIds, size_t objectStride);

    std::vector<PlayerBaseController*> lists;
    Engine::Ref<PlayerBaseController> current_;
    Engine::Ref<PlayerBaseController> previous_;
    class GuideView;
    std::unique_ptr<GuideView> guideView_;
    std::atomic<int32_t> pauseRefCounter{0};
    Engine::Vector3 playerStartPosition;
};

}  // namespace Ovani
