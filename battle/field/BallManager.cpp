/*
 * Creates balls, checks and applies their create parameters, and runs queries and bulk changes
 * over the balls in play. Creation goes in a loop through the object registry: Create writes a
 * BallCreateParam as JSON, ReadCreateParam turns such text back into a checked parameter, and
 * SetUpObject applies it and ends in AddBall. AddBall puts the ball in two lists, the registered
 * objects_ and controlBallLists_, and RemoveList takes it out of both. Queries skip references
 * that no longer lead to a ball. Removal through DestroyAll and UpdateObject acts only where it is
 * this client's turn, while pauses and display changes are applied locally.
 */
#include "battle/field/BallManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/CreateParamRoom.h"
#include "battle/field/FieldSnapshot.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/SpecialMoveHits.h"
#include "battle/ports/BallSkillPorts.h"
#include "battle/ports/PlayerSkillPorts.h"
#include "engine/core/Coverage.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/json/JsonScratch.h"
#include "engine/json/JsonWriteInto.h"
#include "engine/json/JsonUtility.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpareHandles.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

using Engine::Debug;
using Framework::Utility::ObjectPool::ObjectPoolManager;
namespace Ports = Network::Ports;

namespace {

// The JSON of a ball's few fields; anything larger is not one.
constexpr Engine::JsonLimits kParamLimits{4 * 1024, 4, 64};

// The virtual answers as the cast would (only balls return themselves) without the cast's
// hierarchy search; these queries run over every registered object several times a frame.
BallBaseController* AsBall(const Engine::Ref<ObjectBaseController>& ref) {
    // An empty reference and a registered object that is not a ball both come back as null, so
    // callers need a single check.
    ObjectBaseController* object = ref.get();
    return object ? object->AsBall() : nullptr;
}

// The balls as they are now, for the manager's loops over them (Balls without its allocation).
FieldSnapshot<BallBaseController> BallsOf(const ObjectTypeManager::ObjectRefs& objects) {
    // The snapshot is taken up front, so a loop over it does not walk objects_ itself, which a
    // call on a ball may change.
    return FieldSnapshot<BallBaseController>(objects, AsBall);
}

}  // namespace

// Registers the manager both as the handler of the Ball object type and as the world's
// IBallManager; OnDestroy undoes both. The world takes the port unowned, so the manager has to
// withdraw it before it goes away.
void BallManager::Awake() {
    SingletonComponent::Awake();
    Engine::World& world = sceneObject()->world();
    ObjectTypeManagers::Set(world, ObjectTypeID::Ball, this);
    world.ProvideUnowned<Ports::IBallManager>(this);
    // The debug switch overrides whatever base speed limits the scene has set, and it is read only
    // here, so turning it on later changes nothing.
    if (isDebugBallSpeed) {
        maxBaseSpeed = 20.0f;
        minBaseSpeed = 10.0f;
    }
    pauseRefCounter_.store(0);
    // With no template named, ballBackPositionController keeps the value it already has. With one,
    // it is replaced, and it ends up null if the template could not be made or carries no such
    // component.
    if (!ballBackPositionTemplate.empty()) {
        Engine::SceneObject* made = Engine::Instantiate(ballBackPositionTemplate, sceneObject(), false);
        ballBackPositionController = made ? made->GetComponent<BallBackPositionController>() : nullptr;
        if (!ballBackPositionController.get()) {
            Engine::Debug::LogError("BallManager: " + ballBackPositionTemplate + " holds no back positions");
        } else {
            sceneObject()->world().Get<Engine::Coverage>().Note(Engine::Coverage::Family::Piece, "BallBackPosition");
        }
    }
}

// Builds the looping marker with automatic play off, so adding it to a scene does not start it;
// whoever uses the marker has to play it.
Engine::SceneObject* BallManager::BuildMarkerEffect(Engine::Scene& scene) {
    Engine::SceneObject* root = scene.CreateObject("BallMarker");
    auto* glow = root->AddComponent<Engine::ParticleSystem>();
    glow->main.playOnAwake = false;
    glow->main.loop = true;
    return root;
}

Engine::Vector3 BallManager::GetBallBackPosition() const {
    if (!ballBackPositionController.get()) {
        Engine::Debug::LogError("BallManager: no back positions");
        return {};
    }
    // Each call draws again, so a caller that needs the same point twice has to keep the result.
    return ballBackPositionController->GetPositionRandom();
}

// Takes back what Awake set up, starting with the port, so that nobody can look the manager up
// through the world while the rest is being torn down. The base class goes last, as it went first
// in Awake.
void BallManager::OnDestroy() {
    Engine::World& world = sceneObject()->world();
    world.Withdraw<Ports::IBallManager>(this);
    if (ballBackPositionController.get()) Engine::Destroy(ballBackPositionController->sceneObject());
    ballBackPositionController = nullptr;
    ObjectTypeManagers::Clear(world, ObjectTypeID::Ball, this);
    SingletonComponent::OnDestroy();
}

// --- creation ----------------------------------------------------------------------------------

void BallManager::CreateBall(int32_t ballSkillID, int32_t ballIndex, int32_t cardIndex, const Engine::Vector3& position,
                             const Engine::Vector3& rotation, int32_t life, ObjectState state, uint32_t ballSkillTableID,
                             float ballSkillTime, int32_t lifeMax, float speedPower, int32_t transfix, float movedDistance) {
    // Invalid stands for both failures, no object pool and no object for this skill and index, so
    // one check below covers them. The ball is then made as a normal ball rather than not at all.
    ObjectID objectID = ObjectID::Invalid;
    if (auto* pools = ObjectPoolManager::Instance()) {
        objectID = pools->GetBallObjectID(static_cast<BallSkillID>(ballSkillID), ballIndex, true);
    }
    if (objectID == ObjectID::Invalid) {
        Debug::LogError(
            "BallManager:CreateBall:ObjectID取得に失敗しました。\n旧インターフェイスでリトライします。意図しないオブジェクトが生成される可能性があります。");
        objectID = ObjectIDs::Ball_Normal;
    }
    Create(objectID, cardIndex, position, rotation, life, state, ballSkillTableID, ballSkillTime, lifeMax, speedPower, transfix,
           movedDistance);
}

void BallManager::CreateNormalBall(const Engine::Vector3& position, const Engine::Vector3& rotation, int32_t life,
                                   ObjectState state, int32_t lifeMax, float speedPower, int32_t transfix, float movedDistance) {
    auto* director = sceneObject()->world().Find<Ports::IBattleDirector>();
    // Ball index 0, skill table ID 1 and no skill time left are fixed for a normal ball. Without a
    // battle director the card falls back to index 0, which ReadCreateParam still checks against
    // the number of battle cards.
    CreateBall(static_cast<int32_t>(BallSkillIDs::Normal), 0, director ? director->cardIndex() : 0, position, rotation, life,
               state, 1, 0.0f, lifeMax, speedPower, transfix, movedDistance);
}

// Only asks the registry for the ball: nothing is returned, and without a registry nothing is
// made. A value that has to reach the new ball must travel in BallCreateParam, since SetUpObject
// sees nothing else of this call.
void BallManager::Create(ObjectID objectID, int32_t cardIndex, const Engine::Vector3& position, const Engine::Vector3& rotation,
                         int32_t life, ObjectState state, uint32_t ballSkillTableID, float ballSkillTime, int32_t lifeMax,
                         float speedPower, int32_t transfix, float movedDistance) {
    BallCreateParam p;
    p.CardIndex = cardIndex;
    p.Life = life;
    p.State = state;
    p.BallSkillTableID = ballSkillTableID;
    p.LifeMax = lifeMax;
    p.SpeedPower = speedPower;
    p.BallSkillTime = ballSkillTime;
    p.TransfixCount = transfix;
    p.MovedDistance = movedDistance;
    if (auto* registry = ObjectManager::Instance()) {
        // Written into this thread's kept line, which the creation copies.
        thread_local Engine::JsonUtility::KeptJsonLine keptBallParam;
        // The lease has to outlive the Entry call, because the text written into the kept line is
        // read there.
        Engine::JsonUtility::KeptJsonLease line(keptBallParam);
        registry->Entry(objectID, ObjectTypeID::Ball, position, rotation, 0, line.Write(p));
    }
}

// Returns false with the reason in `why` when the text cannot be used. Missing or empty text is
// accepted and leaves `param` empty, which SetUpObject takes as a ball without parameters.
bool BallManager::ReadCreateParam(const std::optional<std::string>& text, std::any& param, std::string& why) const {
    // The old content is moved aside first, so every early return leaves `param` empty and a
    // refused text cannot be mistaken for the previous ball's values. What was moved out is handed
    // to HoldParam at the end.
    std::any room = std::move(param);
    param.reset();
    if (!text || text->empty()) return true;
    BallCreateParam p;
    try {
        // The kept document: the creation event's handler has just checked this text.
        p = Engine::JsonUtility::FromJsonKept<BallCreateParam>(*text, kParamLimits);
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    // The enum is read from a plain number and may hold a value outside its names, so the range is
    // checked before ChangeState can receive it.
    const auto state = static_cast<int32_t>(p.State);
    if (state < 0 || state > kObjectStateMax) {
        why = "State " + std::to_string(state) + " is not an object state";
        return false;
    }
    // Zero is allowed for both, since it asks for the card's ball time.
    if (p.Life < 0 || p.LifeMax < 0) {
        why = "a life below 0";
        return false;
    }
    // Has to come before the sign check below: a NaN compares false with 0 and would slip through
    // it.
    if (!std::isfinite(p.SpeedPower) || !std::isfinite(p.BallSkillTime) || !std::isfinite(p.MovedDistance)) {
        why = "a number that is not finite";
        return false;
    }
    // A move's time left below 0 would hold the gauge shut for as long as the ball lived.
    if (p.BallSkillTime < 0.0f) {
        why = "a skill time below 0";
        return false;
    }
    // The card can only be checked while quest data is present; without it any index passes. With
    // 3 battle cards, 0 to 2 are accepted and 3 is refused.
    if (auto* quest = sceneObject()->world().Find<Ports::IQuestData>()) {
        if (p.CardIndex < 0 || p.CardIndex >= quest->InGameCardCount()) {
            why = "card index " + std::to_string(p.CardIndex) + " names no battle card";
            return false;
        }
    }
    HoldParam(param, room, p);
    return true;
}

// Applies the parameter that ReadCreateParam accepted, then lists the ball through AddBall. The
// object's kind has to be set already, because objectID decides here and in AddBall whether this
// is a special ball. An object that is not a ball throws before anything is changed.
void BallManager::SetUpObject(ObjectBaseController& object, const std::any& param, bool /*isResume*/) {
    auto* ball = dynamic_cast<BallBaseController*>(&object);
    if (!ball) throw std::runtime_error("the template of a ball kind carries no ball");
    Engine::World& world = sceneObject()->world();
    auto* quest = world.Find<Ports::IQuestData>();
    std::optional<int32_t> cardBallTime;
    // The pointer form of any_cast gives null for an empty or differently typed parameter instead
    // of throwing, so `p` also tells whether there are values to apply.
    const BallCreateParam* p = std::any_cast<BallCreateParam>(&param);
    if (p) {
        ball->SetCardIndex(p->CardIndex);
        if (quest) cardBallTime = quest->BallTimeOfCard(p->CardIndex);
    }
    // A ball made in play (a special ball's split, a return) is framed from the next frame on.
    if (auto* director = world.Find<Ports::IBattleDirector>(); director && director->IsPlayState()) {
        director->set_IsUpdateCameraTarget(true);
    }
    // A special ball rolls its hits with the special move's rates: it carries the ball skill of
    // the shot that made it.
    ball->ballSkillID = static_cast<int32_t>(BallSkillIDs::Normal);
    if (ball->objectID != ObjectIDs::Ball_Normal) {
        if (auto* shot = world.Find<Ports::IGameShotController>()) ball->ballSkillID = shot->CurrentBallSkillID();
    }
    // A ball made with piercing left (a ball made again in flight) pierces on for that count.
    if (p && p->TransfixCount > 0) {
        // The count is set after InitTransfix so that the number carried over is the last one
        // written.
        ball->InitTransfix();
        ball->SetTransfixCount(p->TransfixCount);
    }
    // Needs both the parameter and the card's ball time; if either is missing, life, speed power,
    // moved distance and state are not touched here. With a ball time of 30, Life 0 and LifeMax 0
    // give 30 of 30, while Life 12 and LifeMax 30 give 12 of 30.
    if (p && cardBallTime) {
        ball->SetLife(p->Life != 0 ? p->Life : *cardBallTime);
        ball->maxlife = p->LifeMax != 0 ? p->LifeMax : *cardBallTime;
        ball->speedPower = p->SpeedPower;
        ball->MovedDistance = p->MovedDistance;
        ball->ChangeState(p->State);
    }
    // The ball starts at display scale 0, with 0 as its next scale too. InitShotAll and
    // SetNextDispScaleRateAll are among the calls that give it a size later.
    ball->dispScaleRate = 0.0f;
    ball->nextDispScaleRate = 0.0f;
    AddBall(*ball, p ? p->BallSkillTime : 0.0f);
}

// Lists the ball and prepares it for play; `ballSkillTime` is the special move's time left in
// seconds, or 0 for a new move. The steps depend on each other: the special flag is set before
// IsSpecialShot is asked, and the shot is registered before the skill executor runs.
void BallManager::AddBall(BallBaseController& ball, float ballSkillTime) {
    Engine::World& world = sceneObject()->world();
    auto* quest = world.Find<Ports::IQuestData>();
    auto* director = world.Find<Ports::IBattleDirector>();
    // The special move of the card now playing: its first effect times the special ball.
    std::optional<Ports::IQuestData::SpecialMoveEffectValues> effect;
    if (quest && director) {
        // The move is looked up by the director's current card, not by the card index stored on
        // the ball. A card without a special move leaves `effect` empty, and the special ball then
        // gets a move time of 0.
        if (const auto move = quest->SpecialMoveIdOfCard(director->cardIndex())) effect = quest->SpecialMoveEffectOf(*move);
    }
    // Cleared for each ball, so an effect type from earlier use does not stay on a normal ball or
    // on a special ball without a usable effect.
    ball.skillEventCheck.set_SkillTEffectypeID(SkillEffectTypeID::Invalid);
    if (ball.objectID != ObjectIDs::Ball_Normal) {
        ball.SetBallFlags(Flag(BallFlags::SpecialShot));
        // The effect type is a plain number from the quest data, so it is cast only when it lies
        // between 0 and Buff_Passive; otherwise the type stays Invalid.
        if (effect && effect->effectType >= 0 && effect->effectType <= static_cast<int32_t>(SkillEffectTypeID::Buff_Passive)) {
            ball.skillEventCheck.set_SkillTEffectypeID(static_cast<SkillEffectTypeID>(effect->effectType));
        }
    }
    controlBallLists_.emplace_back(&ball);
    // Listed before its executor runs: the balls an executor makes (a MultiBall's children) come
    // after it here as they do on the clients the room tells.
    Add(ball);
    if (ball.IsSpecialShot()) {
        // The table holds milliseconds and the register seconds. An effect of 5000 ms gives a
        // maxLife of 5.0; with ballSkillTime 0 the ball starts at 5.0 of 5.0, with 2.5 it goes on
        // at 2.5 of 5.0. A negative time counts as 0.
        const int32_t timeMs = effect ? std::max(effect->timeMs, 0) : 0;
        const float maxLife = static_cast<float>(timeMs) * 0.001f;
        // A ball made again mid-move (the return shot, a resume) carries the time it had left;
        // a new one starts with the whole move.
        const float skillLife = ballSkillTime != 0.0f ? ballSkillTime : maxLife;
        ball.SetBallSkillLife(skillLife, timeMs);
        // The index is kept on the ball because RemoveSpecialShot takes such an index to find the
        // entry again.
        ball.addBallSkillIndex =
            registers.AddSpecialShot(BallSpecialShot{ball.ballSkillID, effect ? effect->id : 0u, skillLife, maxLife, 0});
    }
    // The ball skill's executor prepares the ball: its flags, attack, attribute and the skill's
    // own values. Without ball skills every ball is prepared as the normal ball is.
    if (auto* skills = world.Find<BattlePorts::IBallSkills>()) {
        skills->Add(&ball);
    } else {
        ball.SetBallFlags(Flag(BallFlags::TouchEvent));
        if (quest) {
            // The attribute and attack come from the ball's own card. If that card has no attack
            // value, the ball keeps the attackPower it already had.
            ball.attributeID = quest->AttributeOfCard(ball.CardIndex());
            if (const auto attack = quest->AttackOfCard(ball.CardIndex())) ball.attackPower = *attack;
        }
    }
    // Comes after both branches, so the attribute and attack chosen above are already on the ball.
    ball.SetMarkerColor();
    ball.InitResource();
}

void BallManager::RemoveList(ObjectBaseController& object) {
    // Where the last ball ended, for a turn whose ball has already left the field.
    lastPosition = object.position();
    ObjectTypeManager::RemoveList(object);
    // Out of both lists always: a ball left among the controlled ones would be the current ball
    // after it went back to the pool.
    std::erase_if(controlBallLists_, [&object](const Engine::Ref<ObjectBaseController>& r) { return r.get() == &object; });
}

// Takes the ball off the lists before asking the network layer to destroy it, so
// CurrentBallController cannot hand it out from then on, however long the destruction takes. Null
// is ignored.
void BallManager::Destroy(BallBaseController* ball) {
    if (!ball) return;
    RemoveList(*ball);
    AppNetworkManager::Of(sceneObject()->world()).DestroyObject(ball);
}

void BallManager::DestroyAll() {
    auto* director = sceneObject()->world().Find<Ports::IBattleDirector>();
    // Only the turn player's client asks for the destruction; on the others, and without a
    // director, the call does nothing.
    if (!director || !director->IsMyTurn()) return;
    // The balls are listed first (a destroy changes the list walked), in a spare list.
    Engine::SpareHandles<ObjectBaseController> copy;
    copy.list.assign(objects_.begin(), objects_.end());
    for (const auto& ref : copy.list) {
        if (ref.get()) AppNetworkManager::Of(sceneObject()->world()).DestroyObject(ref.get());
    }
}

void BallManager::UpdateObject(float deltaTime) {
    // The balls are advanced first, so IsFinish below is asked about the state reached in this
    // frame.
    ObjectTypeManager::UpdateObject(deltaTime);
    // A ball whose turn is over leaves the field at the end of this frame, on every client by
    // the turn player's removal.
    auto* director = sceneObject()->world().Find<Ports::IBattleDirector>();
    auto* registry = ObjectManager::Instance();
    if (!director || !director->IsMyTurn() || !registry) return;
    for (const auto& ref : objects_) {
        if (BallBaseController* ball = AsBall(ref); ball && ball->IsFinish()) registry->Remove(ball);
    }
}

// --- queries -----------------------------------------------------------------------------------

BallBaseController* BallManager::CurrentBallController() const {
    for (const auto& ref : controlBallLists_) {
        if (BallBaseController* b = AsBall(ref)) return b;
    }
    return nullptr;
}

int32_t BallManager::CurrentLife() const {
    const BallBaseController* b = CurrentBallController();
    return b ? b->life() : 0;
}

int32_t BallManager::CurrentMaxLife() const {
    const BallBaseController* b = CurrentBallController();
    return b ? b->maxlife : 0;
}

// Null for an unknown guid as well as for a registered object that is not a ball, since the cast
// passes null through.
BallBaseController* BallManager::FindBall(const Engine::Guid& guid) const {
    return dynamic_cast<BallBaseController*>(FindRegistered(guid));
}

// Starts from racketTuning and overwrites the fields that the manager holds itself, so a speed or
// hitStopTime set inside racketTuning has no effect. A field added to both places needs its own
// line here.
BallReturnTuning BallManager::ReturnTuning() const {
    BallReturnTuning t = racketTuning;
    t.justSpeed = justSpeed;
    t.goodSpeed = goodSpeed;
    t.lateNearSpeed = lateNearSpeed;
    t.lateFarSpeed = lateFarSpeed;
    t.charge1JustSpeed = charge1JustSpeed;
    t.charge2JustSpeed = charge2JustSpeed;
    t.missSpeed = missSpeed;
    t.hitStopTime = hitStopTime;
    t.minBallSpeed2 = minBallSpeed2;
    t.maxBallSpeed2 = maxBallSpeed2;
    t.minSlowDownBaseSpeed = minSlowDownBaseSpeed;
    t.maxSlowDownBaseSpeed = maxSlowDownBaseSpeed;
    return t;
}

std::vector<BallBaseController*> BallManager::ControlBalls() const {
    std::vector<BallBaseController*> out;
    ControlBalls(out);
    return out;
}

FieldSnapshot<BallBaseController> BallManager::BallsNow() const { return BallsOf(objects_); }

FieldSnapshot<BallBaseController> BallManager::ControlBallsNow() const {
    return FieldSnapshot<BallBaseController>(controlBallLists_, AsBall);
}

void BallManager::ControlBalls(std::vector<BallBaseController*>& out) const {
    out.clear();
    for (const auto& ref : controlBallLists_) {
        if (BallBaseController* b = AsBall(ref)) out.push_back(b);
    }
}

BallBaseController* BallManager::FindIndex(int index) const {
    // The sign is tested before the conversion to size_t, where -1 would turn into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= objects_.size()) return nullptr;
    return AsBall(objects_[static_cast<size_t>(index)]);
}

std::vector<BallBaseController*> BallManager::Balls() const {
    const FieldSnapshot<BallBaseController> now = BallsNow();
    return std::vector<BallBaseController*>(now.begin(), now.end());
}

float BallManager::AnySlowRate() const {
    float rate = 1.0f;
    for (const auto& ref : objects_) {
        if (const BallBaseController* b = AsBall(ref); b && b->decelerationBallSlowSpeedRate < rate) {
            rate = b->decelerationBallSlowSpeedRate;
        }
    }
    return rate;
}

bool BallManager::IsAnyTriggerSlow() const {
    for (const auto& ref : objects_) {
        if (const BallBaseController* b = AsBall(ref); b && b->IsTriggerBallSlow()) return true;
    }
    return false;
}

BallBaseController* BallManager::GetPlayerHoldNearBall(const Engine::Vector3& playerPosition) const {
    BallBaseController* nearest = nullptr;
    // Starting from the limit itself makes one comparison do both jobs: a ball farther away never
    // becomes `nearest`, and one exactly at the limit still does.
    float best = decelerationHoldDistance;
    for (const auto& ref : objects_) {
        BallBaseController* b = AsBall(ref);
        if (!b) continue;
        const Engine::Vector3 p = b->position();
        // Written as negated conditions so that a NaN position or direction is skipped too,
        // instead of passing as a ball in front.
        if (!(p.z - playerPosition.z > 0.0f) || !(b->forward().z < 0.0f)) continue;
        // This is the full distance, whereas IsPlayerHold measures along z alone. With the limit
        // at 8, a ball 3 ahead and 8 to the side is about 8.5 away and is not returned here, yet
        // IsPlayerHold answers true for it.
        const float d = Engine::Vector3::Distance(p, playerPosition);
        if (d <= best) {
            best = d;
            nearest = b;
        }
    }
    return nearest;
}

const BallColorTableEntity* BallManager::GetColorTable(AttributeID attribute) const {
    return ballColorTable ? ballColorTable->GetEntity(attribute) : nullptr;
}

Ports::IBall* BallManager::Find(const Engine::Guid& guid) { return FindBall(guid); }
Ports::IBall* BallManager::CurrentBall() { return CurrentBallController(); }

// --- on all balls ------------------------------------------------------------------------------

void BallManager::PausedAll() {
    Debug::Log("BallManager PausedAll");
    pauseRefCounter_.fetch_add(1);
    for (BallBaseController* b : BallsNow()) b->Paused();
}

void BallManager::UnPausedAll() {
    Debug::Log("BallManager UnPausedAll");
    // fetch_sub returns the value before the subtraction, hence the extra -1. After two pauses the
    // first call gives 1 and leaves the balls paused; the second gives 0 and releases them.
    const int32_t count = pauseRefCounter_.fetch_sub(1) - 1;
    if (count == 0) {
        for (BallBaseController* b : BallsNow()) {
            // isPaused is asked before UnPaused is called, so only balls that were really paused
            // are shown again here.
            if (b->isPaused) b->Show();
            b->UnPaused();
        }
    } else if (count < 0) {
        Debug::LogWarning("BallManager::UnPauseAllが余計に呼ばれています。処理をご確認下さい。");
        int32_t expected = count;
        // Brings the counter back to 0 after one call too many. Left at -1, the next PausedAll
        // would raise it to 0 and IsPaused would deny that pause. The exchange happens only if the
        // counter still holds `count`, so a change made by another thread in between is not
        // overwritten.
        pauseRefCounter_.compare_exchange_strong(expected, 0);
    }
}

// Drops all nested pauses at once, and unlike UnPausedAll shows every ball, whether it was paused
// or not. An UnPausedAll still owed by an earlier pause then finds the counter at 0 and ends in
// the warning there.
void BallManager::ResetPaused() {
    Debug::Log("BallManager ResetPaused");
    pauseRefCounter_.exchange(0);
    for (BallBaseController* b : BallsNow()) {
        b->UnPaused();
        b->Show();
    }
}

void BallManager::SleepAll() {
    for (BallBaseController* b : BallsNow()) b->Sleep();
}

// Every client changes its own balls; the turn player also sends the state, once for the whole
// field rather than once per ball.
void BallManager::ChangeStateAll(ObjectState state) {
    for (BallBaseController* b : BallsNow()) b->ChangeState(state);
    auto* director = sceneObject()->world().Find<Ports::IBattleDirector>();
    if (director && director->IsMyTurn()) AppNetworkManager::Of(sceneObject()->world()).BallState(nullptr, state, true);
}

void BallManager::SetBallLayerAll(const std::string& layerName) {
    const int layer = Engine::LayerMask::NameToLayer(layerName);
    for (BallBaseController* b : BallsNow()) SetLayerRecursively(b->sceneObject(), layer);
}

void BallManager::SetNextDispScaleRateAll(float dispScaleRate, float delayTime) {
    for (BallBaseController* b : BallsNow()) {
        b->nextDispScaleRate = dispScaleRate;
        b->DispScaleDelayTime(delayTime);
    }
}

void BallManager::SetDispScaleRateAll(float rate) {
    for (BallBaseController* b : BallsNow()) b->dispScaleRate = rate;
}

void BallManager::SetLifeAll(int32_t life) {
    for (BallBaseController* b : BallsNow()) b->SetLife(life);
}

// Reaches only the controlled balls, unlike SetLifeAll, which goes over all registered ones. The
// barrier and time scale calls below make the same choice.
void BallManager::AddBallLifeAll(int32_t value) {
    for (BallBaseController* b : ControlBallsNow()) b->AddBallLife(value);
}

void BallManager::AddBallBarrierAll(int32_t value) {
    for (BallBaseController* b : ControlBallsNow()) b->AddBallBarrier(value);
}

void BallManager::AddSafetyBarrierAll(int32_t value) {
    for (BallBaseController* b : ControlBallsNow()) b->AddSafetyBarrier(value);
}

void BallManager::SetTimeScaleAll(float timeScale) {
    for (BallBaseController* b : ControlBallsNow()) b->timeScale = timeScale;
}

void BallManager::SetCurrentBallPosition(const Engine::Vector3& position, float /*angle*/) {
    if (BallBaseController* b = CurrentBallController()) b->set_position(position);
}

void BallManager::SetCurrentBallLayer(LayerID layer) {
    const std::vector<BallBaseController*> all = Balls();
    if (!all.empty()) SetLayerRecursively(all.front()->sceneObject(), Engine::LayerMask::NameToLayer(std::string(LayerName(layer))));
}

void BallManager::ClearSpecialMoveResource() {
    SpecialMoveHits::Of(sceneObject()->world()).FadeOutResources(specialMoveResourceDisappearDuration);
}

// Tests z alone, with neither the sideways distance nor the flight direction, so a ball moving
// away from the player counts too.
bool BallManager::IsPlayerHold(const Engine::Vector3& playerPosition) const {
    for (BallBaseController* b : BallsNow()) {
        const float ahead = b->position().z - playerPosition.z;
        if (ahead > 0.0f && ahead <= decelerationHoldDistance) return true;
    }
    return false;
}

void BallManager::StopMoveAll(float time) {
    for (BallBaseController* b : BallsNow()) b->StopMove(time);
}

void BallManager::HideAll() {
    for (BallBaseController* b : BallsNow()) b->Hide();
}

void BallManager::ShowAll() {
    for (BallBaseController* b : BallsNow()) b->Show();
}

std::vector<BallBaseController*> BallManager::GetTargetBallList(ObjectID objectID) const {
    std::vector<BallBaseController*> out;
    for (const auto& ref : objects_) {
        if (BallBaseController* b = AsBall(ref); b && b->objectID == objectID) out.push_back(b);
    }
    return out;
}

// Entries are started in ascending key order, and the register itself is not cleared here. With no
// ball on the field it returns at once, and the entries stay pending.
void BallManager::ExecSkill() {
    const FieldSnapshot<BallBaseController> balls = BallsNow();
    if (balls.empty()) return;
    auto* skills = sceneObject()->world().Find<BattlePorts::IPlayerSkillActuator>();
    // A started skill may register itself again: the walk goes over a copy.
    const std::map<int32_t, BallRegisters::PendingSkill> entries = registers.BallSkillDictionary();
    for (const auto& entry : entries) {
        const BallRegisters::PendingSkill& pending = entry.second;
        const BallSkillParam& p = pending.param;
        BallBaseController* target = nullptr;
        if (p.BallObjectID == static_cast<int32_t>(ObjectIDs::Ball_Normal)) {
            // The normal ball's skill rides on the last ball that is not a multi-ball's option.
            for (BallBaseController* b : balls) {
                // No break, because the last match is wanted: with a normal ball followed by two
                // options, the normal ball is chosen. If every ball is an option, the first one is
                // used instead.
                if (!b->IsMultiOption()) target = b;
            }
            if (!target) target = *balls.begin();
        } else {
            // The entry may come from a suspend file: an index past the balls of its kind names
            // no ball, and its skill is dropped rather than started on another.
            const std::vector<BallBaseController*> kind = GetTargetBallList(static_cast<ObjectID>(p.BallObjectID));
            // BallIndex counts within the balls of its own kind, in registration order. With two
            // such balls, 0 and 1 are valid and 2 is skipped with a warning.
            if (p.BallIndex < 0 || static_cast<size_t>(p.BallIndex) >= kind.size()) {
                Debug::LogWarning("BallManager:ExecSkill: no ball " + std::to_string(p.BallIndex) + " of object " +
                                  std::to_string(p.BallObjectID) + " for skill " + std::to_string(p.SkillID));
                continue;
            }
            target = kind[static_cast<size_t>(p.BallIndex)];
        }
        if (!skills) continue;
        BattlePorts::PlayerSkillActuation a;
        a.skillID = p.SkillID;
        a.isSkillItem = true;
        // The skill starts from where its ball is now, and only leftTime carries over how far it
        // had run.
        a.position = target->transform()->position();
        a.rotation = target->transform()->eulerAngles();
        a.isEnemy = false;
        a.playerSkillEffectID = p.SkillTableID;
        a.guidString = target->guid().ToString();
        a.leftTime = p.LeftTime;
        a.groupCount = 0;
        a.cardIndex = pending.cardIndex;
        skills->ActuateSkill(a);
    }
}

void BallManager::InitShotAll() {
    for (const auto& ref : controlBallLists_) {
        if (BallBaseController* b = AsBall(ref)) {
            // A served ball pierces its first hits.
            b->InitTransfix();
            // SetUpObject left the display scale at 0; the served balls are brought to full scale
            // here.
            b->ForceDispScale(1.0f, false);
        }
    }
    // Set even when no ball is controlled, as it belongs to the shot and not to a ball.
    isFastShot = true;
}

}  // namespace Ovani
