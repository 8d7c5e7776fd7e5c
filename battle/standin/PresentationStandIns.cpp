/*
 * Records what a battle asks of its effects, cameras and screen, and plays out enough of each for
 * the battle to go on. Effects become records with a body taken from a shared store; the camera
 * manager builds one camera and picks the current one by depth at each update; the screen writes
 * its calls as text lines and sets frame counts for its timed shows. The stamp list and the
 * full-screen cut-ins live in the world, so the screen looks them up there at each call.
 * Initialize builds the stamp list, and stamp calls made before it leave just their line.
 */
#include "battle/standin/PresentationStandIns.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "app/ui/UiKit.h"
#include "battle/player/CharacterCutInTemplates.h"
#include "battle/standin/SpecialMoveCutIns.h"
#include "battle/ui/InGameUIStampListController.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/Task.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

// --- effects -----------------------------------------------------------------------------------

double EffectRecorder::Now() const {
    // Without a clock in the world the time is 0, and an effect's start time is then its delay
    // alone.
    const auto* clock = world_.Find<Engine::FrameClock>();
    return clock ? clock->time() : 0.0;
}

EffectRecorder::EffectRecorder(Engine::World& world) : world_(world) {
    // Room for a battle's effects from the start: the records are made while it plays.
    effects.reserve(4 * kEffectBlock);
    blocks_.reserve(16);
    // The first block is there from the start, so Record can use blocks_.back() without asking
    // whether one exists.
    blocks_.push_back(std::make_unique<EffectBlock>());
}

// Fills the next free record and adds it to the list in order of creation. The blocks are held by
// pointer, so when blocks_ grows the records themselves do not move, and the item handed to a
// caller keeps its address.
EffectRecorder::Effect& EffectRecorder::Record(EffectID id, const Engine::Vector3& position, const Engine::Vector3& rotation,
                                               const Engine::Vector3& scale, std::string_view layer, float delay) {
    // blockUsed_ counts within the last block alone: once kEffectBlock records are taken, the next
    // one is slot 0 of a new block.
    if (blockUsed_ == kEffectBlock) {
        blocks_.push_back(std::make_unique<EffectBlock>());
        blockUsed_ = 0;
    }
    Effect* e = &blocks_.back()->records[blockUsed_++];
    e->id = id;
    e->position = position;
    e->rotation = rotation;
    e->scale = scale;
    e->layer.assign(layer);
    e->delay = delay;
    // At time 12.0 with a delay of 0.5 the start time is 12.5.
    e->startTime = Now() + delay;
    e->owner = this;
    // The body is taken at once, for a delayed effect too; the wait is told by delay and
    // startTime. The item's own methods check for a body before they touch it.
    e->body = bodies.Take(world_, id, position, rotation, scale, layer);
    auto it = durations.find(id);
    e->duration = it != durations.end() ? it->second : defaultDuration;
    effects.push_back(e);
    return *e;
}

Ports::IEffectItem* EffectRecorder::Create(EffectID effectId, const Engine::Vector3& position, const Engine::Vector3& rotation,
                                           const Engine::Vector3& scale, std::string_view layerName) {
    return &Record(effectId, position, rotation, scale, layerName, 0.0f);
}

Ports::IEffectItem* EffectRecorder::CreateWithParent(EffectID effectId, Ports::IFieldObject* parent,
                                                     const Engine::Vector3& positionOffset, const Engine::Vector3& rotationOffset,
                                                     const Engine::Vector3& localScale, std::string_view layerName) {
    // The parent gives its position once and is not kept in the record. The offset is added
    // without the parent's rotation or scale: a parent at (2,0,3) and an offset of (0,1,0) give
    // (2,1,3). Without a parent the offset is itself the position.
    const Engine::Vector3 at = parent ? parent->position() + positionOffset : positionOffset;
    return &Record(effectId, at, rotationOffset, localScale, layerName, 0.0f);
}

void EffectRecorder::CreateDelay(EffectID effectId, const Engine::Vector3& position, const Engine::Vector3& rotation,
                                 const Engine::Vector3& scale, float delay, bool bChangeColor, const Engine::Color32& changeColor) {
    // The caller gets no item back, so this effect is reached through the recorder's list. The
    // layer is fixed, and the colour is noted on the record after its body was taken.
    Effect& e = Record(effectId, position, rotation, scale, "TransparentFX", delay);
    e.changeColor = bChangeColor;
    e.color = changeColor;
}

// Looks the item up by identity, so null or an item of another recorder matches nothing. The
// record stays in the list after its end, for later reading.
void EffectRecorder::Destroy(Ports::IEffectItem* item, bool /*isStop*/, bool /*isNow*/) {
    // Stopped or cleared, it plays no more either way.
    for (const auto& e : effects) {
        if (e != item) continue;
        // A second call for the same item ends here, so its body is not given back twice.
        if (e->destroyed) return;
        e->destroyed = e->stopped = true;
        // Once given back, the body is no longer this effect's, so the reference is cleared. A
        // later SetPosition still changes the record and its count, but moves no object.
        bodies.GiveBack(e->id, e->body.get());
        e->body = nullptr;
        return;
    }
}

void EffectRecorder::Effect::SetPosition(const Engine::Vector3& at) {
    position = at;
    ++moves;
    if (body) body->transform()->set_position(at);
}

void EffectRecorder::Effect::SetActive(bool on) {
    active = on;
    if (body) body->SetActive(on);
}

void EffectRecorder::Effect::SetLocalScale(const Engine::Vector3& size) {
    scale = size;
    ++scalings;
    if (body) body->transform()->set_localScale(size);
}

void EffectRecorder::Effect::VisitRenderers(std::string_view objectName, const std::function<void(Engine::Renderer&)>& visit) {
    if (body) EffectModelBodies::VisitNamed(*body, objectName, visit);
}

// Goes through the whole list in order of creation, destroyed effects included. The pointers lead
// to the live records, so a result kept by the caller shows later changes too.
std::vector<const EffectRecorder::Effect*> EffectRecorder::Of(EffectID id) const {
    std::vector<const Effect*> out;
    for (const auto& e : effects) {
        if (e->id == id) out.push_back(e);
    }
    return out;
}

// --- cameras -----------------------------------------------------------------------------------

void GameCameraManagerStandIn::Build(Engine::Scene& scene) {
    Engine::SceneObject* o = scene.CreateObject("GameCamera");
    o->set_tag("GameCamera");
    // Above the players' end, looking down the field.
    o->transform()->set_position(Engine::Vector3(0.0f, 14.0f, -16.0f));
    // Pitched 45 degrees down from a height of 14, the line of sight meets height 0 after 14 units
    // ahead, at z = -2.
    o->transform()->set_rotation(Engine::Quaternion::Euler(45.0f, 0.0f, 0.0f));
    gameCamera = o->AddComponent<Engine::Camera>();
    // Both start as the same camera. Later updates may move currentCamera to another, while
    // gameCamera stays the one built here.
    currentCamera = gameCamera;
    // A battle shows a handful of cameras: the poll's list is made once, not grown as they come.
    cameraScratch_.reserve(kPolledCameras);
}

// Replaces the list instead of adding to it. An empty span leaves no targets and still counts as
// an update.
void GameCameraManagerStandIn::SetCameraTargets(std::span<Engine::Transform* const> list) {
    ++targetUpdates;
    targets.clear();
    for (Engine::Transform* t : list) targets.emplace_back(t);
}

// Sets the full count, whether paused or not. With waveStartFrames at 3 and a paused start,
// updates leave it at 3; after SetWaveStartCameraPause(false) three more bring it to 0.
void GameCameraManagerStandIn::StartWaveStartCamera(bool isPause) {
    calls.Append("StartWaveStartCamera({})", isPause);
    waveStartPaused_ = isPause;
    waveStartLeft_ = waveStartFrames;
}

void GameCameraManagerStandIn::SetWaveStartCameraPause(bool isPause) {
    calls.Append("SetWaveStartCameraPause({})", isPause);
    waveStartPaused_ = isPause;
}

void GameCameraManagerStandIn::UpdateGameCamera(float /*deltaTime*/) {
    if (!waveStartPaused_ && waveStartLeft_ > 0) --waveStartLeft_;
    Engine::Camera* best = nullptr;
    Engine::Camera::allCameras(cameraScratch_);
    for (Engine::Camera* c : cameraScratch_) {
        if (!c->CompareTag("GameCamera")) continue;
        // Only a greater depth takes over, so on a tie the camera listed first stays: depths 0, 2,
        // 2 choose the second.
        if (!best || c->depth > best->depth) best = c;
    }
    // With no camera tagged GameCamera in the list, the earlier choice stands.
    if (best) currentCamera = best;
}

void GameCameraManagerStandIn::UpdateFilterColor(const Engine::Color& color) {
    // Only the changes: the colour is pushed every frame.
    if (filterColors.empty() || !(filterColors.back() == color)) filterColors.push_back(color);
}

// Reads the camera made in Build, not the current one, so a camera of greater depth does not
// change what is saved. Without it the pose keeps its default values.
Ports::IGameCameraManager::CameraPose GameCameraManagerStandIn::SaveCamera() const {
    CameraPose pose;
    if (const Engine::Camera* c = gameCamera.get()) {
        pose.position = c->transform()->position();
        pose.rotation = c->transform()->rotation();
        pose.fieldOfView = c->fieldOfView;
    }
    return pose;
}

// Writes to the same camera SaveCamera reads, so a saved pose can be put back. Position, rotation
// and field of view are restored; the depth is not part of the pose.
void GameCameraManagerStandIn::LoadCamera(const CameraPose& pose) {
    Engine::Camera* c = gameCamera.get();
    if (!c) return;
    c->transform()->set_position(pose.position);
    c->transform()->set_rotation(pose.rotation);
    c->fieldOfView = pose.fieldOfView;
}

// Uses the camera chosen by the last UpdateGameCamera, so a camera that came since then does not
// count yet. Without one the answer is a default vector.
Engine::Vector3 GameCameraManagerStandIn::WorldToScreenPoint(const Engine::Vector3& position) const {
    const Engine::Camera* c = currentCamera.get();
    return c ? c->WorldToScreenPoint(position) : Engine::Vector3();
}

// Width and height are 0 without a current camera, so a caller that divides by them has to check
// first.
int GameCameraManagerStandIn::screenWidth() const { return currentCamera.get() ? currentCamera->pixelWidth() : 0; }
int GameCameraManagerStandIn::screenHeight() const { return currentCamera.get() ? currentCamera->pixelHeight() : 0; }

// --- the battle screen -------------------------------------------------------------------------

void BattleUiRecorder::CreatePopupStamp(int32_t stampId) {
    calls.Append("CreatePopupStamp({})", stampId);
    // The line is written before this check, so the request is on record even where there is no
    // world or no list to show the stamp.
    if (!world) return;
    if (auto* list = world->Get<BattleStampScreen>().list.get()) list->PopupStamp(stampId);
}
void BattleUiRecorder::CreateDamageNum(const Engine::Vector3& p, int32_t point, InGameDamageCondition condition) {
    calls.Append("CreateDamageNum({},{},{},{},{})", p.x, p.y, p.z, point, static_cast<int>(condition));
}
void BattleUiRecorder::ShowTurnInfo(bool isRedisplay) { calls.Append("ShowTurnInfo({})", isRedisplay); }
void BattleUiRecorder::SetVisibleEnemySkillInfo(bool visible) {
    calls.Append("SetVisibleEnemySkillInfo({})", visible);
}
void BattleUiRecorder::GaugeJudgeTeamSkillGauge(TimingJudge judge, float cursorPos, int32_t playerIndex) {
    calls.Append("GaugeJudgeTeamSkillGauge({},{},{})", static_cast<int>(judge), cursorPos, playerIndex);
    teamSkillGauge.GaugeJudge(judge, cursorPos, playerIndex);
}
void BattleUiRecorder::BeginPerformanceTeamSkillGauge() {
    calls.push_back("BeginPerformanceTeamSkillGauge()");
    // Set before each Begin, so that the gauge has this screen's cut-ins in hand when it starts.
    teamSkillGauge.cutIns = &cutIns;
    teamSkillGauge.Begin(world);
}
void BattleUiRecorder::HideTeamSkillGauge() {
    calls.push_back("HideTeamSkillGauge()");
    teamSkillGauge.Hide();
}
// The screen's two full-screen cut-ins, kept in the world (each clip as long as this screen's
// polls): they show the card and the character and say the character's line.
void BattleUiRecorder::PlaySpecialMoveCutin(int32_t playerTurnIndex, int32_t cardIndex) {
    calls.Append("PlaySpecialMoveCutin({},{})", playerTurnIndex, cardIndex);
    // Without a world of its own the screen uses the current one. IsFinishSpecialMove chooses in
    // the same way, and the two must agree, or the question would go to another world's cut-in.
    Engine::World& at = world ? *world : Engine::World::Current();
    auto& cutIn = at.Get<SpecialMoveCutInStandIn>();
    // Set anew before each Play, so a length changed between two cut-ins holds from the next one
    // on.
    cutIn.clipPolls = specialMoveCutinFrames;
    cutIn.Play(at, cutIns, playerTurnIndex, cardIndex);
}
bool BattleUiRecorder::IsFinishSpecialMove() {
    return (world ? *world : Engine::World::Current()).Get<SpecialMoveCutInStandIn>().PollFinish();
}
void BattleUiRecorder::BeginBulletTimeCutIn(int32_t playerTurnIndex) {
    calls.Append("BeginBulletTimeCutIn({})", playerTurnIndex);
    Engine::World& at = world ? *world : Engine::World::Current();
    auto& cutIn = at.Get<BulletTimeCutInStandIn>();
    cutIn.clipPolls = bulletCutInFrames;
    cutIn.Play(at, cutIns, playerTurnIndex);
}
bool BattleUiRecorder::IsPlayingBulletCutIn() {
    return (world ? *world : Engine::World::Current()).Get<BulletTimeCutInStandIn>().PollPlaying();
}
void BattleUiRecorder::SetSwitchButtonState(bool isGo) { calls.Append("SetSwitchButtonState({})", isGo); }

namespace {

// The stamp button's looks: lit while the list is open.
void SetStampButtonLook(Engine::Button* button, bool on) {
    // A button that is gone, or has no Image, is left as it is; the list's callbacks may pass null
    // here.
    if (auto* face = button ? button->sceneObject()->GetComponent<Engine::Image>() : nullptr)
        face->set_color(on ? Engine::Color(1.0f, 0.85f, 0.3f, 1) : Engine::Color(1, 1, 1, 1));
}

// The stamp list and its button, the one part of the battle screen built so far: made on a
// canvas of the battle's scene when the screen is set up, once per world's battle.
void BuildStampScreen(Engine::World& world) {
    BattleStampScreen& screen = world.Get<BattleStampScreen>();
    // A list already there means this world's screen is built, so a second Initialize adds no
    // second canvas or button.
    if (screen.list) return;
    Engine::Scene& scene = world.Get<Engine::SceneManager>().GetActiveScene();
    Engine::SceneObject* canvas = Ui::ScreenCanvas(scene, "InGameUIStampCanvas", 10);
    InGameUIStampListController* list = Battle::BuildStampList(canvas);
    auto* button = Ui::Button<Engine::Button>(canvas, "StampListButton", "スタンプ", Ui::Box({420, -760}, {180, 110}), Ui::Centred(28));
    // Hidden until SetVisibleStampListButton(true) shows it, although the list behind it is ready
    // earlier.
    button->sceneObject()->SetActive(false);
    // The callbacks hold references that can be tested, not bare pointers, since a callback may
    // outlive the object it reaches for. The click checks the list itself; the look callbacks
    // leave the check to SetStampButtonLook.
    Engine::Ref<InGameUIStampListController> opened(list);
    button->onClick.AddListener([opened] {
        if (opened) opened->OnClickViewStampList();
    });
    Engine::Ref<Engine::Button> look(button);
    list->OnCallbackOpenStampList = [look] { SetStampButtonLook(look.get(), true); };
    list->OnCallbackCloseStampList = [look] { SetStampButtonLook(look.get(), false); };
    screen.list = opened;
    screen.button = look;
    // Comes last, so that whatever Initialize sets off finds the callbacks and the world's entries
    // in place.
    list->Initialize(StampListContextOf(world));
}

}  // namespace

// Builds the stamp screen and the cut-ins, waits for the characters' cut-ins to load, then waits
// the set number of frames. Without a world it builds nothing and goes through the frames alone.
Engine::Task<void> BattleUiRecorder::Initialize() {
    calls.push_back("Initialize()");
    if (world) {
        BuildStampScreen(*world);
        Engine::Scene& scene = world->Get<Engine::SceneManager>().GetActiveScene();
        cutIns.Build(scene);
        // A battle loaded through its scenes has the manager in its battle screen scene; one
        // loaded directly gets it here, with the screen's own parts.
        CharacterCutInManager* manager = CharacterCutInManager::Instance();
        if (!manager) manager = BuildCharacterCutInManager(scene)->GetComponent<CharacterCutInManager>();
        // Awaited, so that initialized cannot become true while the load is still running.
        co_await manager->LoadCharactorCutin();
    }
    // These frames come on top of the load; with initializeFrames at 0 no further wait is added.
    for (int i = 0; i < initializeFrames; ++i) co_await Engine::NextFrame();
    initialized = true;
}

void BattleUiRecorder::SetVisibleMainUI(bool visible) {
    mainUiVisible = visible;
    calls.Append("SetVisibleMainUI({})", visible);
}
void BattleUiRecorder::SetWaveCount(int32_t current, int32_t max) { calls.Append("SetWaveCount({},{})", current, max); }
void BattleUiRecorder::SetCurrentPositionSpecialShotCardIcon(bool visible) {
    specialShotCardIcon = visible;
    calls.Append("SetCurrentPositionSpecialShotCardIcon({})", visible);
}

void BattleUiRecorder::ShowSkillInfo(uint32_t cardID, uint32_t skillLevel, const std::vector<Ports::PlayerSkillShow>& playerSkills) {
    // Field by field, so that the ids' list keeps its room from the last pick-up.
    skillInfo.visible = true;
    skillInfo.cardID = cardID;
    skillInfo.skillLevel = skillLevel;
    skillInfo.playerSkillIds.clear();
    skillInfo.playerSkillIds.reserve(playerSkills.size());
    for (const auto& skill : playerSkills) skillInfo.playerSkillIds.push_back(skill.id);
    // Card 5 at level 3 with the skills 11 and 12 is written as ShowSkillInfo(5,3,[11,12]); with
    // no skills the brackets stay empty.
    calls.Append("ShowSkillInfo({},{},[{}])", cardID, skillLevel, fmt::join(skillInfo.playerSkillIds, ","));
}
void BattleUiRecorder::HideSkillInfo() {
    skillInfo.visible = false;
    calls.push_back("HideSkillInfo()");
}
void BattleUiRecorder::SetInteractablePlayButtonUI(bool interactable) {
    playButtonInteractable = interactable;
    calls.Append("SetInteractablePlayButtonUI({})", interactable);
}
void BattleUiRecorder::ShowBallTimeGauge(const Engine::Vector3& /*worldPosition*/, float currentBallTime, float borderBallTime) {
    // Counted at each call, while the line depends on recordBallTime: with it off, the count is
    // the one trace of the gauge.
    ++ballTimeGaugeShows;
    if (recordBallTime) calls.Append("ShowBallTimeGauge({},{})", currentBallTime, borderBallTime);
}
void BattleUiRecorder::ShowHint(bool isTutorial, const Engine::Vector3& position) {
    ++floorHintShows;
    // Starts from a fresh hint, which drops the digits of the one before. SetHintDigits therefore
    // has to follow ShowHint; digits set ahead of it are lost.
    floorHint = FloorHint{};
    floorHint.visible = true;
    floorHint.tutorial = isTutorial;
    floorHint.position = position;
}

void BattleUiRecorder::SetHintDigits(int32_t tens, int32_t units, int32_t tenths, bool showTens) {
    floorHint.tens = tens;
    floorHint.units = units;
    floorHint.tenths = tenths;
    floorHint.showTens = showTens;
}

void BattleUiRecorder::SetCurrentPositionBallTime(int32_t time) {
    // Kept whether or not the line is written, so the last time can be read with recordBallTime
    // off.
    lastBallTime = time;
    if (recordBallTime) calls.Append("SetCurrentPositionBallTime({})", time);
}

void BattleUiRecorder::ShowPlayerChangeResult(int32_t totalTimeMs, int32_t cardIndex, uint32_t comboCountMax,
                                              uint32_t totalHitDamage) {
    calls.Append("ShowPlayerChangeResult({},{},{},{})", totalTimeMs, cardIndex, comboCountMax, totalHitDamage);
}

void BattleUiRecorder::ShowWaveClearBonus(int32_t deckHpMax, int32_t before, int32_t after, int32_t alertRate,
                                          int32_t warningRate) {
    calls.Append("ShowWaveClearBonus({},{},{},{},{})", deckHpMax, before, after, alertRate, warningRate);
}

void BattleUiRecorder::ShowYouLose() {
    calls.push_back("ShowYouLose()");
    // A call while the show still runs sets the full count again instead of adding to it.
    youLoseLeft_ = youLoseFrames;
}

void BattleUiRecorder::CreateInGameCard(int32_t cardIndex) { calls.Append("CreateInGameCard({})", cardIndex); }

// Starts the plain transition for its state, then rewrites the line that call has just logged, so
// one line stands for both. This relies on StartTransition's line being the last: a line logged
// after it would be overwritten in its place.
void BattleUiRecorder::StartReadyToStartTransition() {
    StartTransition();
    calls.ReplaceLast("StartTransition(ReadyToStart)");
}

void BattleUiRecorder::SetVisibleStampListButton(bool visible) {
    calls.Append("SetVisibleStampListButton({})", visible);
    if (!world) return;
    if (auto* button = world->Get<BattleStampScreen>().button.get()) button->sceneObject()->SetActive(visible);
}

void BattleUiRecorder::OpenSupportItemWindow(const std::vector<::Ovani::BattlePorts::SupportItemEffectID>& items) {
    std::vector<uint32_t> ids;
    ids.reserve(items.size());
    for (auto item : items) ids.push_back(static_cast<uint32_t>(item));
    // Items 3 and 8 are written as OpenSupportItemWindow(3,8), an empty list as
    // OpenSupportItemWindow(); the window's count starts in both cases.
    calls.Append("OpenSupportItemWindow({})", fmt::join(ids, ","));
    supportItemLeft_ = supportItemWindowFrames;
}

void BattleUiRecorder::ShowTurnOrderPanel(const std::string& userName, int32_t cardIndex, int32_t turnsUntilMine) {
    calls.Append("ShowTurnOrderPanel({},{},{})", userName, cardIndex, turnsUntilMine);
    turnPanelLeft_ = turnOrderPanelFrames;
}

void BattleUiRecorder::StartOpeningTalk() {
    calls.push_back("StartOpeningTalk()");
    talkStarted_ = true;
    talkLeft_ = openingTalkFrames;
}

void BattleUiRecorder::StartTransition() {
    calls.push_back("StartTransition()");
    transitionStarted_ = true;
    // Both counts go back to 0, so a transition started after an earlier one does not take over
    // its progress.
    fadePolls_ = 0;
    playPolls_ = 0;
}

void BattleUiRecorder::ShowGameOver() {
    calls.push_back("ShowGameOver()");
    gameOverLeft_ = gameOverFrames;
}

void BattleUiRecorder::ShowContinueSolo(std::function<void(bool)> onAnswer) {
    calls.push_back("ShowContinueSolo()");
    Answer(std::move(onAnswer));
}

void BattleUiRecorder::ShowContinueMulti(std::function<void(bool)> onAnswer) {
    calls.push_back("ShowContinueMulti()");
    Answer(std::move(onAnswer));
}

// Takes the next prepared answer for either kind of question: with true and false queued, the
// first question gets yes and the second no. With none queued the callback is dropped and the
// question stays unanswered.
void BattleUiRecorder::Answer(std::function<void(bool)> onAnswer) {
    ++continueQuestions;
    // The question is counted before this check. One without a callback leaves the queue
    // untouched, so its answer goes to the next question.
    if (continueAnswers.empty() || !onAnswer) return;
    const bool yes = continueAnswers.front();
    continueAnswers.pop_front();
    // The player answers a while after the question opened, never inside it.
    [](std::function<void(bool)> answer, bool yes, int frames) -> Engine::Task<void> {
        // An answerFrames of 0 or less still waits one frame. Callback, answer and frame count
        // come in as parameters, not captures, because the coroutine keeps its own copies of
        // parameters, while captures would be gone with the temporary lambda once the statement
        // ends.
        co_await Engine::DelayFrame(frames < 1 ? 1 : frames);
        answer(yes);
    }(std::move(onAnswer), yes, answerFrames).Forget("[Battle] continue answer");
}

}  // namespace Ovani::Battle
