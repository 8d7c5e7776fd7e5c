#pragma once
// Stand-ins of the battle's presentation until the stage field and the battle screen are built:
// an effect manager that records what it was asked and lets each effect play for its duration
// (those with a model carry a small body of its named parts, EffectModelBodies.h),
// a camera manager with a real camera and its projection, and a battle screen that records
// what it was told.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/enemy/EnemyTurnSkillInfoIcons.h"
#include "battle/ports/EnemyTurnSkillInfoPorts.h"
#include "battle/standin/CallLog.h"
#include "battle/standin/CharacterCutInPlaces.h"
#include "battle/standin/EffectModelBodies.h"
#include "battle/standin/EnemyIconsRecorder.h"
#include "battle/standin/ScreenGaugesRecorder.h"
#include "battle/standin/TeamSkillGaugeStandIn.h"
#include "engine/core/Object.h"
#include "engine/core/RecycledFrames.h"
#include "engine/loop/ClockSlack.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "battle/ports/FormationRecordPorts.h"
#include "battle/ports/OpeningPorts.h"
#include "battle/ports/ShotHintPorts.h"
#include "battle/ports/StageEventPorts.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/StagePorts.h"

namespace Engine {
class Camera;
class Renderer;
class Scene;
class SceneObject;
class World;
}  // namespace Engine

namespace Ovani::Battle {

// The battle's own ports and the room's under one name, so this header sits with battle/ports.
namespace Ports {
using namespace ::Ovani::Network::Ports;
}

class EffectRecorder final : public Ports::IEffectManager {
public:
    struct Effect final : Ports::IEffectItem {
        EffectID id{};
        Engine::Vector3 position, rotation, scale;
        std::string layer;
        float delay = 0.0f;
        bool changeColor = false;
        Engine::Color32 color;
        double startTime = 0.0;  // scaled seconds, the delay included
        float duration = 0.0f;
        bool stopped = false, destroyed = false;
        // How often it was moved after it was made (an effect flying along a path).
        int moves = 0;
        bool active = true;
        Engine::Vector3 sizeOverLifetime{1.0f, 1.0f, 1.0f};
        // The attribute colour given (0: its own).
        int32_t materialAttribute = 0;
        const EffectRecorder* owner = nullptr;
        // An effect lasting a whole number of frames ends on the frame the engine's waits of that
        // length end on.
        static bool Reached(double now, double time) { return Engine::ClockReached(now, time); }
        bool IsPlaying(double now) const { return !stopped && Reached(now, startTime) && !Reached(now, startTime + duration); }
        bool isStop(double now) const { return stopped || Reached(now, startTime + duration); }
        void Stop() override { stopped = true; }
        void Play() override {
            stopped = false;
            if (owner) startTime = owner->Now();
        }
        bool isStop() const override { return isStop(owner ? owner->Now() : 0.0); }
        void SetPosition(const Engine::Vector3& at) override;
        void SetActive(bool on) override;
        void SetSizeOverLifetimeModuleConstantMax(const Engine::Vector3& size) override { sizeOverLifetime = size; }
        void SetMaterial(int32_t attribute) override { materialAttribute = attribute >= 2 && attribute <= 6 ? attribute : 0; }
        float alpha = 1.0f;
        // How often its size was set after it was made (a charge grows every frame).
        int scalings = 0;
        void SetLocalScale(const Engine::Vector3& size) override;
        void SetAlpha(float value) override { alpha = value; }
        bool loop = false;
        float trailWidthScale = 1.0f;
        void SetLoop(bool isLoop) override { loop = isLoop; }
        void SetScaleTrailWidth(float value) override { trailWidthScale = value; }
        // Its model, for an effect that has one: placed, sized and shown as the effect is, and
        // given back to the recorder's kept bodies when the effect is destroyed.
        Engine::Ref<Engine::SceneObject> body;
        void VisitRenderers(std::string_view objectName, const std::function<void(Engine::Renderer&)>& visit) override;
    };

    explicit EffectRecorder(Engine::World& world);
    // How long each effect plays; the default for the others.
    std::map<EffectID, float> durations;
    float defaultDuration = 1.0f;
    // The bodies of the effects with a model, kept for reuse by effect id.
    EffectModelBodies bodies;
    // Every effect asked for, in order. The records live in blocks the recorder keeps, which never
    // move, so an effect's handle stays good and a battle's effects are recorded a block at a time.
    std::vector<Effect*> effects;

    Ports::IEffectItem* Create(EffectID effectId, const Engine::Vector3& position, const Engine::Vector3& rotation,
                               const Engine::Vector3& scale, std::string_view layerName) override;
    Ports::IEffectItem* CreateWithParent(EffectID effectId, Ports::IFieldObject* parent, const Engine::Vector3& positionOffset,
                                         const Engine::Vector3& rotationOffset, const Engine::Vector3& localScale,
                                         std::string_view layerName) override;
    void CreateDelay(EffectID effectId, const Engine::Vector3& position, const Engine::Vector3& rotation,
                     const Engine::Vector3& scale, float delay, bool bChangeColor, const Engine::Color32& changeColor) override;

    // The record stays, marked destroyed and stopped, so that tests read it back.
    void Destroy(Ports::IEffectItem* item, bool isStop, bool isNow) override;

    // The requests of one effect id, in order.
    std::vector<const Effect*> Of(EffectID id) const;
    double Now() const;

private:
    Effect& Record(EffectID id, const Engine::Vector3& position, const Engine::Vector3& rotation, const Engine::Vector3& scale,
                   std::string_view layer, float delay);
    Engine::World& world_;
    static constexpr size_t kEffectBlock = 128;
    // A block of records, on recycled memory: a long battle records more than one, and the next
    // battle's recorder takes the blocks the last one gave back.
    struct EffectBlock {
        static void* operator new(std::size_t size) { return Engine::RecycledFrames::Allocate(size); }
        static void operator delete(void* block, std::size_t size) noexcept { Engine::RecycledFrames::Release(block, size); }
        Effect records[kEffectBlock];
    };
    std::vector<std::unique_ptr<EffectBlock>> blocks_;
    size_t blockUsed_ = 0;
};

// The battle's cameras: the game camera above the field looking down on it, the current camera
// picked each frame among the cameras tagged "GameCamera" by depth, and its projection.
class GameCameraManagerStandIn final : public Ports::IGameCameraManager,
                                       public ::Ovani::BattlePorts::IOpeningCameras,
                                       public ::Ovani::BattlePorts::IBattleCameras {
public:
    // The wave-start camera flies for `waveStartFrames` polls once unpaused; the camera
    // switches are recorded as lines "Name(args)".
    CallLog calls;
    int waveStartFrames = 3;
    void StartWaveStartCamera(bool isPause) override;
    void SetWaveStartCameraPause(bool isPause) override;
    bool IsWaveStartCameraFinish() const override { return waveStartLeft_ <= 0; }
    void SwitchGameCamera() override { calls.push_back("SwitchGameCamera()"); }
    // The targets last given, and how many times they were given (every frame of some states);
    // on recycled storage, as every battle gives them.
    void SetCameraTargets(std::span<Engine::Transform* const> list) override;
    Engine::RecycledFrames::Vector<Engine::Ref<Engine::Transform>> targets;
    int targetUpdates = 0;
    Engine::Camera* GameCamera() const override { return gameCamera.get(); }

    bool camerasEnabled = true;
    bool cameraUpdates = true;
    void SetEnableAllCameras(bool enabled) override { camerasEnabled = enabled; }
    void SetCameraUpdates(bool enabled) override { cameraUpdates = enabled; }
    Engine::Ref<Engine::Camera> gameCamera;
    Engine::Ref<Engine::Camera> currentCamera;
    // The colours pushed to the filter, in order; on recycled storage, as every battle fills it.
    Engine::RecycledFrames::Vector<Engine::Color> filterColors;
    int lateUpdates = 0;

    // Makes the game camera in the scene.
    void Build(Engine::Scene& scene);

    void UpdateGameCamera(float deltaTime) override;
    void LateUpdateGameCamera(float /*deltaTime*/) override { ++lateUpdates; }
    void UpdateFilterColor(const Engine::Color& color) override;
    // The game camera's pose; the default pose while there is no camera.
    CameraPose SaveCamera() const override;
    void LoadCamera(const CameraPose& pose) override;
    Engine::Vector3 WorldToScreenPoint(const Engine::Vector3& position) const override;
    int screenWidth() const override;
    int screenHeight() const override;

private:
    bool waveStartPaused_ = false;
    int waveStartLeft_ = 0;
    static constexpr size_t kPolledCameras = 8;
    std::vector<Engine::Camera*> cameraScratch_;  // each poll's camera list, storage kept
};

// The battle screen, recording: every call as a line "Name(args)", and the last values.
class BattleUiRecorder final : public Ports::IBattleUI,
                               public TurnAttackNumbersRecorder,
                               public LifeGaugesRecorder,
                               public EnemyIconsRecorder,
                               public Ports::IEnemyTurnSkillInfoDialog,
                               public ::Ovani::BattlePorts::IOpeningScreen,
                               public ::Ovani::BattlePorts::ITurnAnnounceScreen,
                               public ::Ovani::BattlePorts::ITargetGauges,
                               public ::Ovani::BattlePorts::IServiceShotHintView {
public:
    CallLog calls;
    // The enemies' turn skills the dialog lists, as it would show them, from the icon table the
    // battle's load gives it.
    std::shared_ptr<const EnemyTurnSkillInfoIconResourceTable> turnSkillIcons;
    // On recycled blocks: each battle's dialog fills a new list as its enemies appear.
    Engine::RecycledFrames::Vector<EnemyTurnSkillInfoDisplay> enemyTurnSkills;
    void AddEnemyTurnSkill(uint32_t infoId) override {
        enemyTurnSkills.push_back(DescribeEnemyTurnSkillInfo(infoId, turnSkillIcons));
    }
    void ResetEnemyTurnSkill() override { enemyTurnSkills.clear(); }
    void SetTotalLifeTargetLifeGauge(int32_t life, int32_t totalLife) override {
        calls.Append("SetTotalLifeTargetLifeGauge({},{})", life, totalLife);
    }
    void SetEnableTargetLifeGauge(bool enable, int32_t toLastGauge) override {
        calls.Append("SetEnableTargetLifeGauge({},{})", enable, toLastGauge);
    }
    void SetEnableTargetChargeGauge(bool enable) override {
        calls.push_back(enable ? "SetEnableTargetChargeGauge(true)" : "SetEnableTargetChargeGauge(false)");
    }
    // The charge bar as last set (kept out of `calls`: a gauge may move every frame).
    struct ChargeGauge {
        int32_t max = 0, now = 0;
        bool animating = false;
        int updates = 0;
    };
    ChargeGauge chargeGauge;
    void SetChargeGauge(int32_t max, int32_t now) override {
        chargeGauge.max = max;
        chargeGauge.now = now;
        ++chargeGauge.updates;
    }
    void PlayChargeGaugeAnimation() override { chargeGauge.animating = true; }
    void StopChargeGaugeAnimation() override { chargeGauge.animating = false; }
    // The target life gauge's rate markers, kept for the battle so that their numbers stay good.
    GaugeMarkerRecords targetLifeGaugeMarkers;
    int32_t CreateTargetLifeGaugeMarker(int32_t rate) override { return targetLifeGaugeMarkers.Add(rate); }
    void SetTargetLifeGaugeMarkerVisible(int32_t marker, bool isVisible, bool isAnimation) override {
        targetLifeGaugeMarkers.SetVisible(marker, isVisible, isAnimation);
    }
    // The service shot's floor hint as drawn last, and how often it was shown.
    struct FloorHint {
        bool visible = false, tutorial = false;
        Engine::Vector3 position;
        int32_t tens = 0, units = 0, tenths = 0;
        bool showTens = false;
    };
    FloorHint floorHint;
    int floorHintShows = 0;
    void ShowHint(bool isTutorial, const Engine::Vector3& position) override;
    void SetHintDigits(int32_t tens, int32_t units, int32_t tenths, bool showTens) override;
    void HideHint() override { floorHint.visible = false; }
    bool recordBallTime = false;  // the per-frame ball-time lines are many; off unless asked
    int ballTimeGaugeShows = 0;
    int32_t lastBallTime = 0;
    bool playButtonInteractable = true;
    bool mainUiVisible = true;
    int initializeFrames = 0;  // frames Initialize takes
    bool initialized = false;

    void CreatePopupStamp(int32_t stampId) override;
    void CreateDamageNum(const Engine::Vector3& worldPosition, int32_t point, InGameDamageCondition condition) override;
    void ShowTurnInfo(bool isRedisplay) override;
    void HideTurnInfo() override { calls.push_back("HideTurnInfo()"); }
    void SetVisibleEnemySkillInfo(bool visible) override;
    void GaugeJudgeTeamSkillGauge(TimingJudge judge, float cursorPos, int32_t playerIndex) override;
    // The union vorch's timing gauge, scripted (its scores, its pace); `world` gives it the room
    // and the turn order when it begins.
    TeamSkillGaugeStandIn teamSkillGauge;
    Engine::World* world = nullptr;
    void BeginPerformanceTeamSkillGauge() override;
    void HideTeamSkillGauge() override;
    int32_t InputtedCountTeamSkillGauge() override { return teamSkillGauge.InputtedCount(); }
    bool IsCompleteTeamSkillGauge() override { return teamSkillGauge.IsComplete(); }
    const std::vector<int32_t>& TeamSkillScores() const override { return teamSkillGauge.Scores(); }
    // The special move's and the return shot's cut-ins play for these many polls, each showing
    // the turn player's character cut-in (borrowed as the cut-in starts, given back on the poll
    // that ends it, or when the next one starts first).
    int specialMoveCutinFrames = 3;
    void PlaySpecialMoveCutin(int32_t playerTurnIndex, int32_t cardIndex) override;
    bool IsFinishSpecialMove() override;
    int bulletCutInFrames = 3;
    void BeginBulletTimeCutIn(int32_t playerTurnIndex) override;
    bool IsPlayingBulletCutIn() override;
    // Where the screen's cut-ins (and the union vorch gauge's) put the character cut-ins they
    // borrow.
    CharacterCutInPlaces cutIns;
    void SetSwitchButtonState(bool isGo) override;
    Engine::Task<void> Initialize() override;
    void SetVisibleMainUI(bool visible) override;
    void SetWaveCount(int32_t current, int32_t max) override;
    void HideSpecialShotCardGauge() override { calls.push_back("HideSpecialShotCardGauge()"); }
    // The special-shot gauge as last shown, and how often it was brought up to date (kept out of
    // `calls`: the recovery refreshes it through every Play).
    struct SpecialShotGauge {
        int32_t charge = 0, max = 0;
        bool isMax = false;
        int updates = 0;
    };
    SpecialShotGauge specialShotGauge;
    void UpdateSpecialShotGaugeUI(int32_t chargeNumber, int32_t chargeMaxNumber, bool isMax) override {
        specialShotGauge = {chargeNumber, chargeMaxNumber, isMax, specialShotGauge.updates + 1};
    }
    // The union vorch button's gauge as last shown, and how often it was brought up to date.
    struct AssistGauge {
        int32_t charge = 0, max = 0;
        int updates = 0;
    };
    AssistGauge assistGauge;
    void UpdateAssistUI(int32_t chargeNumber, int32_t chargeMaxNumber) override {
        assistGauge = {chargeNumber, chargeMaxNumber, assistGauge.updates + 1};
    }
    void HideTransition() override { calls.push_back("HideTransition()"); }
    void SetInteractablePlayButtonUI(bool interactable) override;
    void ShowBallTimeGauge(const Engine::Vector3& worldPosition, float currentBallTime, float borderBallTime) override;
    void HideBallTimeGauge() override { calls.push_back("HideBallTimeGauge()"); }
    void SetCurrentPositionBallTime(int32_t time) override;
    bool specialShotCardIcon = false;
    void SetCurrentPositionSpecialShotCardIcon(bool visible) override;
    // Kept out of `calls`, as last set.
    bool currentPositionDispEnableSkill = true;
    bool gameCameraUiVisible = true;
    void SetVisibleCurrentPositionDispEnableSkill(bool visible) override { currentPositionDispEnableSkill = visible; }
    void SetVisibleForGameCameraUI(bool visible) override { gameCameraUiVisible = visible; }
    int32_t currentCardIndex = 0;
    void SetCurrentCardIndex(int32_t cardIndex) override { currentCardIndex = cardIndex; }
    // The skill information as last shown (the player skills by master id), and whether it shows.
    struct SkillInfo {
        bool visible = false;
        uint32_t cardID = 0, skillLevel = 0;
        // On kept blocks: each battle's recorder is new, and a pick-up shows a few skills.
        Engine::RecycledFrames::Vector<uint32_t> playerSkillIds;
    };
    SkillInfo skillInfo;
    void ShowSkillInfo(uint32_t cardID, uint32_t skillLevel, const std::vector<Ports::PlayerSkillShow>& playerSkills) override;
    void HideSkillInfo() override;

    // The defeat and game-over animations play for these many polls; each continue question is
    // answered from the script, front first and exactly once, this many frames after it opened
    // (an empty script leaves it unanswered).
    int youLoseFrames = 3;
    int gameOverFrames = 3;
    int answerFrames = 2;
    std::deque<bool> continueAnswers;
    int continueQuestions = 0;
    void ShowYouLose() override;
    void HideYouLose() override { calls.push_back("HideYouLose()"); }
    bool IsPlayingYouLose() override { return youLoseLeft_ > 0 && --youLoseLeft_ >= 0; }
    void ShowContinueSolo(std::function<void(bool)> onAnswer) override;
    void ShowContinueMulti(std::function<void(bool)> onAnswer) override;
    void ShowContinueWait() override { calls.push_back("ShowContinueWait()"); }
    void HideContinueWait() override { calls.push_back("HideContinueWait()"); }
    void ShowGameOver() override;
    void HideGameOver() override { calls.push_back("HideGameOver()"); }
    bool IsPlayingGameOver() override { return gameOverLeft_ > 0 && --gameOverLeft_ >= 0; }
    // The transition covers the screen after this many polls and plays on for as many again.
    int transitionFrames = 3;
    void StartTransition() override;
    bool IsTransitionFadedIn() override { return transitionStarted_ && ++fadePolls_ > transitionFrames; }
    bool IsPlayingTransition() override { return transitionStarted_ && ++playPolls_ <= transitionFrames; }
    void ShowResult() override { calls.push_back("ShowResult()"); }
    void ShowPlayerChangeResult(int32_t totalTimeMs, int32_t cardIndex, uint32_t comboCountMax, uint32_t totalHitDamage) override;
    void HidePlayerChangeResult() override { calls.push_back("HidePlayerChangeResult()"); }
    void ShowWaveClearBonus(int32_t deckHpMax, int32_t before, int32_t after, int32_t alertRate, int32_t warningRate) override;

    // The opening: the ready-to-start transition runs as the text-less one; the support-item
    // window plays and the opening talk runs for these many polls.
    int supportItemWindowFrames = 3;
    int openingTalkFrames = 3;
    void CreateInGameCard(int32_t cardIndex) override;
    void StartReadyToStartTransition() override;
    void SetVisibleStampListButton(bool visible) override;
    void OpenSupportItemWindow(const std::vector<::Ovani::BattlePorts::SupportItemEffectID>& items) override;
    bool IsPlayingSupportItemWindow() override { return supportItemLeft_ > 0 && --supportItemLeft_ >= 0; }
    void StartOpeningTalk() override;
    // The order panel shows for these many polls.
    int turnOrderPanelFrames = 3;
    void ShowTurnOrderPanel(const std::string& userName, int32_t cardIndex, int32_t turnsUntilMine) override;
    bool IsShowingTurnOrderPanel() override { return turnPanelLeft_ > 0 && --turnPanelLeft_ >= 0; }
    bool IsOpeningTalkFinished() override { return talkStarted_ && --talkLeft_ < 0; }

private:
    void Answer(std::function<void(bool)> onAnswer);
    int supportItemLeft_ = 0;
    int bulletCutInLeft_ = 0;
    int specialMoveLeft_ = 0;
    int turnPanelLeft_ = 0;
    bool talkStarted_ = false;
    int talkLeft_ = 0;
    int youLoseLeft_ = 0;
    int gameOverLeft_ = 0;
    bool transitionStarted_ = false;
    int fadePolls_ = 0;
    int playPolls_ = 0;
};

}  // namespace Ovani::Battle
