#pragma once
// What the battle's opening and turns ask of the stage's content and of the cameras beyond the
// game camera: the stage-start event with its light, the players' and event characters' part in
// it, the stage mascot, the stage lighting, the safety barrier's wall and line, the wave-start
// camera, and the camera switch of a turn. Each is found through the world; a world without one
// plays the opening with nothing shown, and its waits are the director's own.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vector.h"

namespace Engine {
class Camera;
class Transform;
}

namespace Ovani {

// The requesters of darkness (and of the enemies' movement pause), one bit each.
struct GameEffectLayer {
    enum BitType : uint32_t { None = 0, SpecialShot = 1, Skill = 2, BallSkill = 4, EnemySkill = 8 };
    uint32_t bitFlag = 0;
    void SetBitType(uint32_t bitType) { bitFlag |= bitType; }
    void ClearBitType(uint32_t bitType) { bitFlag &= ~bitType; }
    // Some requester still holds it.
    bool IsEnableAny() const { return bitFlag != 0; }
};

}  // namespace Ovani

namespace Ovani::BattlePorts {

// The stage-start event: the stage's opening animation and everything that takes its light.
class IStageStartEvent {
public:
    virtual ~IStageStartEvent() = default;
    // Activated with or without the navigation character, its animations started.
    virtual void Activate(bool isExistNavigationCharacter) = 0;
    // The length of the animation now playing, in seconds (0 when none plays).
    virtual float CurrentAnimationDuration() const = 0;
    virtual void Deactivate() = 0;
    virtual void Destroy() = 0;

    // The players: their high-detail (opening) or low-detail (play) model; the event's light and
    // its stage-start event; the own player's weapon shown in its default hand with its own event.
    virtual void SetPlayersHighDetail(bool isHigh) = 0;
    virtual void PlayPlayersStageStartEvent() = 0;
    virtual void PlayMyWeaponStageStartEvent() = 0;
    virtual void HideAllPlayers() = 0;

    // The event characters: hidden, or playing the stage-start event in the same light.
    virtual void CreateMascot(const Engine::Vector3& position) = 0;
    virtual void HideAllEventCharacters() = 0;
    virtual void PlayEventCharactersStageStartEvent() = 0;
    virtual void HideEventCharactersOpeningEffect() = 0;

    // The stage's lights from the opening's to the game's.
    virtual void SetStageLightingGameMode() = 0;
};

// The safety barrier taken into the battle: the back line's damage wall turns blue and shows,
// and the safety line runs along it.
class ISafetyBarrierStage {
public:
    virtual ~ISafetyBarrierStage() = default;
    virtual void ShowSafetyDamageWall() = 0;
    virtual void StartSafetyLine(const Engine::Vector3& position) = 0;
};

// The cameras a turn switches between.
class IBattleCameras {
public:
    virtual ~IBattleCameras() = default;
    // The wave-start camera's flight from the game camera, held while paused.
    virtual void StartWaveStartCamera(bool isPause) = 0;
    virtual void SetWaveStartCameraPause(bool isPause) = 0;
    virtual bool IsWaveStartCameraFinish() const = 0;
    // Back to the game camera.
    virtual void SwitchGameCamera() = 0;
    // The targets the game camera frames, in place of the ones it had (the turn character and
    // every controlled ball).
    virtual void SetCameraTargets(std::span<Engine::Transform* const> targets) = 0;
    // The game camera the event camera follows (none before the stage has one).
    virtual Engine::Camera* GameCamera() const = 0;
};

// The director's scene tone and event camera, for the performances of the field's own objects
// (an enemy's active skill, a ball's screen guard): each darkens with its own requester bit
// (GameEffectLayer's) and lightens with the same bit; the scene comes back only when the last
// requester has lightened.
class ISceneTone {
public:
    virtual ~ISceneTone() = default;
    virtual void StartDarkenOrLighten3DScene(float start, float end, float time, uint32_t bitType) = 0;
    virtual void ResetDarkenOrLighten3DScene() = 0;
    virtual bool IsBusyDarkenOrLighten3DScene() const = 0;
    // A tone change of its own; unless forced, refused while any requester keeps the scene dark.
    virtual void InitBGTone(float start, float end, float time, bool isForce) = 0;
    // The layers of the field's objects drawn undimmed by the event camera; false while it runs.
    virtual bool StartLayerSelectiveEventCamera() = 0;
    virtual bool IsBusyLayerSelectiveEventCamera() const = 0;
    virtual void EndLayerSelectiveEventCamera() = 0;
};

}  // namespace Ovani::BattlePorts
