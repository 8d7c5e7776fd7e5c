/*
 * Records the calls battle code makes on its ports as formatted text lines, and answers its
 * queries from public fields a test can set or from fixed values. BattleFakes creates one CallLog
 * and shares it with the managers and field objects that record, so lines from different fakes
 * interleave in call order. Field objects sit in one registry, through which the ball and
 * placement managers look them up as well. A test provides the managers to a world with Install,
 * places objects with Add, runs its event, then compares the log or the fakes' fields. Queries
 * such as guid or playerTurnIndex leave no line.
 */
#pragma once
// Recording fakes of the battle's interfaces (net/ports): the director, the shot and wave
// controllers, the quest data, the registries, balls, characters, enemies and their kinds,
// skills, the stage field, the battle screen, sounds and the developer comparison. Every call
// of every fake of one world goes, in order, into one CallLog as "Owner.Operation(args)", so a
// test states the calls an event must make as a list of lines.
//
//   OvaniTest::BattleFakes battle;
//   battle.Install(world);
//   auto& ball = battle.AddBall(guid);
//   ... run the event ...
//   EXPECT_EQ(battle.log->calls, (std::vector<std::string>{"Ball.Brake()"}));
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "net/ports/AppPorts.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/CharacterPorts.h"
#include "net/ports/DevToolPorts.h"
#include "net/ports/EnemyKindPorts.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/FieldObjectPorts.h"
#include "net/ports/SkillPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/events/EventRecords.h"

namespace OvaniTest {

namespace BP = Ovani::Network::Ports;

// One instance is shared by many fakes, so a line's position in `calls` is what shows the order of
// calls across different owners. Nothing here locks, so the fakes sharing a log must be driven
// from one thread at a time.
struct CallLog {
    std::vector<std::string> calls;
    bool enabled = true;  // off: calls are not recorded (benchmarks), and nothing is formatted
    // Floats are written in fmt's shortest form, which expected lines have to match: 0.5f becomes
    // "0.5" and 2.0f becomes "2", without a trailing ".0".
    template <class... A>
    void Add(fmt::format_string<A...> f, A&&... a) {
        // Turning the log off skips the formatting and the push, but the caller's arguments are
        // still evaluated. That is why vectors and guids arrive as light wrappers instead of
        // finished strings; B() still builds its short string either way.
        if (enabled) calls.push_back(fmt::format(f, std::forward<A>(a)...));
    }
};

// Vectors and guids as the log lines show them, formatted only when a line is recorded.
struct Vec3Text {
    Engine::Vector3 v;
};
struct Vec2Text {
    Engine::Vector2 v;
};
struct GuidText {
    Engine::Guid g;
};
// Overloaded on the vector type, so callers write V(p) for both and get three or two numbers in
// the line. The wrapper carries a copy of the vector and no text yet.
inline Vec3Text V(const Engine::Vector3& v) { return {v}; }
inline Vec2Text V(const Engine::Vector2& v) { return {v}; }
inline GuidText G(const Engine::Guid& g) { return {g}; }

}  // namespace OvaniTest

// Sits outside OvaniTest because a specialisation of an fmt template has to be declared in fmt or
// an enclosing namespace, and ahead of the fakes because it must be seen before the first Add that
// formats a wrapper. The base class supplies parse(); format() writes straight to the output, so
// width or alignment in a placeholder would have no effect. The fakes use plain {}.
template <>
struct fmt::formatter<OvaniTest::Vec3Text> : fmt::formatter<std::string_view> {
    auto format(const OvaniTest::Vec3Text& t, fmt::format_context& ctx) const {
        // No spaces after the commas: {1, 0.5, 0} becomes "(1,0.5,0)". Expected lines have to be
        // spelled the same way.
        return fmt::format_to(ctx.out(), "({},{},{})", t.v.x, t.v.y, t.v.z);
    }
};
template <>
struct fmt::formatter<OvaniTest::Vec2Text> : fmt::formatter<std::string_view> {
    auto format(const OvaniTest::Vec2Text& t, fmt::format_context& ctx) const { return fmt::format_to(ctx.out(), "({},{})", t.v.x, t.v.y); }
};
template <>
struct fmt::formatter<OvaniTest::GuidText> : fmt::formatter<std::string_view> {
    auto format(const OvaniTest::GuidText& t, fmt::format_context& ctx) const {
        // Keeps the first eight characters of the guid's text. Two guids that share those
        // characters look the same in the log, so tests that tell objects apart by guid need them
        // to differ there.
        return fmt::format_to(ctx.out(), "{}", t.g.ToString().substr(0, 8));
    }
};

namespace OvaniTest {
// Enum values appear in the log as their integers, so an expected line must contain the number and
// not the enumerator's name.
template <class E>
int N(E e) {
    return static_cast<int>(e);
}
inline std::string B(bool b) { return b ? "true" : "false"; }

// --- field objects

class FakeFieldObject : public virtual BP::IFieldObject {
public:
    // `name` becomes the owner part of each line the object writes, so an object named "Ball" logs
    // "Ball.Brake()". `guid` is the key the registry matches on. Neither can be changed after
    // construction. The virtual base lets derived fakes mix in further port interfaces and still
    // have a single IFieldObject, where those interfaces inherit it virtually too.
    FakeFieldObject(std::shared_ptr<CallLog> log, std::string name, Engine::Guid guid) : log_(std::move(log)), name_(std::move(name)), guid_(guid) {}
    Engine::Guid guid() const override { return guid_; }
    Engine::Vector3 position() const override { return position_; }
    // Compares with state_, which the logging methods do not touch. After a recorded ChangeState
    // or StateChange the answer is still the old one, so a test that needs the new state must
    // assign state_ itself.
    bool IsState(Ovani::ObjectState state) const override { return state == state_; }
    void AddHitStopTimer(float time) override { log_->Add("{}.AddHitStopTimer({})", name_, time); }
    void PlayOneShotPan(Ovani::SoundID soundId, float volRate) override { log_->Add("{}.PlayOneShotPan({},{})", name_, N(soundId), volRate); }
    const std::string& name() const { return name_; }
    // Assigned by the test. Warp, Move and SyncMovePosition record their target but leave this
    // value as it was.
    Engine::Vector3 position_{};
    Ovani::ObjectState state_ = Ovani::ObjectState::Wait;

protected:
    std::shared_ptr<CallLog> log_;
    std::string name_;
    Engine::Guid guid_;
};

class FakePositionInterpolator final : public BP::IPositionInterpolator {
public:
    FakePositionInterpolator(std::shared_ptr<CallLog> log, std::string name) : log_(std::move(log)), name_(std::move(name)) {}
    // Does no interpolation; it only writes the sample down. For a ball named "Ball" a line reads
    // "Ball.interpolator.AddTimePosition(0.5,(1,0,0))", because FakeBall builds the owner name
    // from its own.
    void AddTimePosition(float time, const Engine::Vector3& position) override {
        log_->Add("{}.AddTimePosition({},{})", name_, time, V(position));
    }

private:
    std::shared_ptr<CallLog> log_;
    std::string name_;
};

class FakeBall final : public FakeFieldObject, public virtual BP::IBall {
public:
    // The base gets copies of log and name instead of moved values, because interpolator_ is
    // initialised afterwards from the same two parameters. Moving them into the base would leave
    // the interpolator with a null log.
    FakeBall(std::shared_ptr<CallLog> log, std::string name, Engine::Guid guid)
        : FakeFieldObject(log, name, guid), interpolator_(log, name + ".interpolator") {}
    Ovani::JudgeID judgeID() const override { return judge_; }
    // Stores the value as well as logging it, so judgeID() returns what was last set. ChangeState,
    // by contrast, only leaves a line.
    void set_judgeID(Ovani::JudgeID judge) override {
        judge_ = judge;
        log_->Add("{}.judgeID={}", name_, N(judge));
    }
    int32_t life() const override { return life_; }
    // Rotation and spin are constants, unaffected by Warp, Brake or SlowDown, so anything the
    // tested code derives from them is predictable.
    Engine::Vector3 eulerAngles() const override { return {0, 90, 0}; }
    Engine::Vector3 rotationSpeed() const override { return {1, 0, 0}; }
    BP::IPositionInterpolator& positionInterpolator() override { return interpolator_; }
    void ChangeState(Ovani::ObjectState state) override { log_->Add("{}.ChangeState({})", name_, N(state)); }
    void OnUpdateParameters(const Ovani::BallParam& p) override {
        log_->Add("{}.OnUpdateParameters(judge={},disp={},hitStop={},critical={})", name_, p.judgeID, B(p.isDispJudge), p.hitStopTime,
                  B(p.isCritical));
    }
    void DecTransfixCounterSub() override { log_->Add("{}.DecTransfixCounterSub()", name_); }
    void ClearTransfixCounterSub() override { log_->Add("{}.ClearTransfixCounterSub()", name_); }
    void EndSpecialMoveSub() override { log_->Add("{}.EndSpecialMoveSub()", name_); }
    void Warp(const Engine::Vector3& p, const Engine::Vector3& d) override { log_->Add("{}.Warp({},{})", name_, V(p), V(d)); }
    void Brake() override { log_->Add("{}.Brake()", name_); }
    void SlowDown() override { log_->Add("{}.SlowDown()", name_); }
    void MissJudgeDamage() override { log_->Add("{}.MissJudgeDamage()", name_); }
    // The effect has no name to print, so the line tells only whether a pointer was passed:
    // "effect" or "null". A null effect is accepted because the pointer is never dereferenced.
    void AddObstacleHitEffect(BP::IEffectItem* effect) override { log_->Add("{}.AddObstacleHitEffect({})", name_, effect ? "effect" : "null"); }
    Ovani::JudgeID judge_ = Ovani::JudgeID::None;
    // MissJudgeDamage does not lower this; a test that needs a weaker ball assigns the value.
    int32_t life_ = 100;

private:
    FakePositionInterpolator interpolator_;
};

// Assignments are written as "Name.member=value" and operations as "Name.Method(args)", so an
// expected list tells the two apart. Nothing here changes the object: Damage reduces no life,
// Disappear does not remove it from the registry, and StateChange does not feed IsState.
class FakeCharacterBase : public FakeFieldObject, public virtual BP::ICharacter {
public:
    using FakeFieldObject::FakeFieldObject;
    void set_groundHeight(float h) override { log_->Add("{}.groundHeight={}", name_, h); }
    void set_isHit(bool v) override { log_->Add("{}.isHit={}", name_, B(v)); }
    void set_attackedAttributeID(Ovani::AttributeID a) override { log_->Add("{}.attackedAttributeID={}", name_, N(a)); }
    void set_IsCritical(bool v) override { log_->Add("{}.IsCritical={}", name_, B(v)); }
    void set_isAddBulltetCount(bool v) override { log_->Add("{}.isAddBulltetCount={}", name_, B(v)); }
    void set_randaNum(int32_t n) override { log_->Add("{}.randaNum={}", name_, n); }
    void set_randaInterval(float v) override { log_->Add("{}.randaInterval={}", name_, v); }
    void set_randalaunchSpeed(float v) override { log_->Add("{}.randalaunchSpeed={}", name_, v); }
    // Writes only the number of entries. Empty optionals count too, so two parameters and one
    // nullopt give "[3]". A test that cares about the contents cannot read them from the log.
    void set_EnemyDamageParameters(const std::vector<std::optional<Ovani::EnemyDamageParameter>>& p) override {
        log_->Add("{}.EnemyDamageParameters=[{}]", name_, p.size());
    }
    void Reappear() override { log_->Add("{}.Reappear()", name_); }
    void SetMoveIndex(int32_t i) override { log_->Add("{}.SetMoveIndex({})", name_, i); }
    void StateChange(Ovani::ObjectState s) override { log_->Add("{}.StateChange({})", name_, N(s)); }
    // Shares its name with the one-argument overload; the argument list in the line shows which
    // was called, for example "Enemy.StateChange(4)" against
    // "Enemy.StateChange(4,10,(0,0,1),false)".
    void StateChange(Ovani::ObjectState s, int32_t damage, const Engine::Vector3& f, bool afterRemove) override {
        log_->Add("{}.StateChange({},{},{},{})", name_, N(s), damage, V(f), B(afterRemove));
    }
    void Damage(int32_t d, const Engine::Vector3& f, bool cd, bool cdead) override {
        log_->Add("{}.Damage({},{},{},{})", name_, d, V(f), B(cd), B(cdead));
    }
    void RandaDamage(int32_t d, const Engine::Vector3& f, bool cs) override { log_->Add("{}.RandaDamage({},{},{})", name_, d, V(f), B(cs)); }
    void Disappear(bool afterRemove) override { log_->Add("{}.Disappear({})", name_, B(afterRemove)); }
};

class FakeCharacter final : public FakeCharacterBase {
public:
    using FakeCharacterBase::FakeCharacterBase;
};

class FakePlayer final : public FakeCharacterBase, public virtual BP::IPlayer {
public:
    using FakeCharacterBase::FakeCharacterBase;
    void Attack(bool flick, BP::IBall* ball, float param) override {
        // Casts sideways from the port interface to FakeFieldObject to find the name, so a
        // non-null ball has to be one of these fakes. The null test comes first because there
        // would be no object to ask for a name. The other methods that print an object's name or
        // "null" follow the same rule.
        log_->Add("{}.Attack({},{},{})", name_, B(flick), ball ? dynamic_cast<FakeFieldObject*>(ball)->name() : "null", param);
    }
    void Move(const Engine::Vector3& p) override { log_->Add("{}.Move({})", name_, V(p)); }
    void set_isMoveContinue(bool v) override { log_->Add("{}.isMoveContinue={}", name_, B(v)); }
    void set_eulerAngles(const Engine::Vector3& e) override { log_->Add("{}.eulerAngles={}", name_, V(e)); }
    void set_DragDirection(const Engine::Vector2& d) override { log_->Add("{}.DragDirection={}", name_, V(d)); }
    void SyncMovePosition(const Engine::Vector3& p) override { log_->Add("{}.SyncMovePosition({})", name_, V(p)); }
    void set_swingPlace(const Engine::Vector3& p, const Engine::Vector3& t) override {
        // Both vectors follow the equals sign with only a comma between them, as in
        // "Player.swingPlace=(0,0,1),(2,0,3)".
        log_->Add("{}.swingPlace={},{}", name_, V(p), V(t));
    }
};

// Common ground for the enemy kinds. Each concrete class below adds one further port interface, so
// a test picks the class by the interface its event has to find on the enemy.
class FakeEnemyBase : public FakeCharacterBase, public virtual BP::IEnemy {
public:
    using FakeCharacterBase::FakeCharacterBase;
    void set_damageEffectType(Ovani::DamageEffectType t) override { log_->Add("{}.damageEffectType={}", name_, N(t)); }
    void ApplyRandaDamage(int32_t d, bool c, bool k) override { log_->Add("{}.ApplyRandaDamage({},{},{})", name_, d, B(c), B(k)); }
    void OnDamageGuard() override { log_->Add("{}.OnDamageGuard()", name_); }
    // A dead enemy takes no time increase.
    bool dead = false;
    // The dead case returns before logging, so a refused increase shows both as false and as a
    // missing line. No method here sets `dead`, not even Damage or StateChange; the test does.
    bool ApplyTimeIncrease(int32_t n) override {
        if (dead) return false;
        log_->Add("{}.ApplyTimeIncrease({})", name_, n);
        return true;
    }
    // Leaves the vector passed by reference unchanged, answers false and writes no line, so these
    // enemies do not defend against a hit.
    bool IsDefenceable(Engine::Vector3&, bool) override { return false; }
};
class FakeEnemy final : public FakeEnemyBase, public virtual BP::IStageKindSteps {
public:
    using FakeEnemyBase::FakeEnemyBase;
    // Accepts whatever step number it is given and returns true, so a caller's path for a refused
    // step is not reached with this fake.
    bool ApplyStep(int32_t step, const Engine::Vector3& p) override {
        log_->Add("{}.ApplyStep({},{})", name_, step, V(p));
        return true;
    }
};
class FakeGhost final : public FakeEnemyBase, public virtual BP::IEnemyGhost {
public:
    using FakeEnemyBase::FakeEnemyBase;
    void HitLight() override { log_->Add("{}.HitLight()", name_); }
};
class FakeGolem final : public FakeEnemyBase, public virtual BP::IEnemyGolemBoss {
public:
    using FakeEnemyBase::FakeEnemyBase;
    void RaiseRotateParameter(float a, float b) override { log_->Add("{}.RaiseRotateParameter({},{})", name_, a, b); }
};
class FakeThunderer final : public FakeEnemyBase, public virtual BP::IEnemyTheThunderer {
public:
    using FakeEnemyBase::FakeEnemyBase;
    void AddEnemyRaijinThunderParam(const Ovani::EnemyRaijinThunderParam& p) override {
        // Two members of the parameter go into the line, first the follower skill's table id and
        // then the command.
        log_->Add("{}.AddEnemyRaijinThunderParam({},{})", name_, p._followerSkillTableId, p._command);
    }
};
class FakeXmasTree final : public FakeEnemyBase, public virtual BP::IEnemyXmasTree {
public:
    using FakeEnemyBase::FakeEnemyBase;
    void SetGaugeValue(int32_t v) override { log_->Add("{}.SetGaugeValue({})", name_, v); }
};
class FakeSealer final : public FakeEnemyBase, public virtual BP::IEnemySkillSealed {
public:
    using FakeEnemyBase::FakeEnemyBase;
    // Counterpart of FakeSkillItem::PairingEnemy. Neither side stores the other, so an event that
    // pairs both ways is seen as two lines, and their order is the order in which the sides were
    // told.
    void PairingSkillPanel(BP::ISkillItem* panel) override {
        log_->Add("{}.PairingSkillPanel({})", name_, panel ? dynamic_cast<FakeFieldObject*>(panel)->name() : "null");
    }
};

class FakeItemBase : public FakeFieldObject, public virtual BP::IItem {
public:
    using FakeFieldObject::FakeFieldObject;
    // Default answers for a plain item. FakeSkillItem overrides the first to true, while the
    // supply answer stays false for both item classes here.
    bool isSkillItem() const override { return false; }
    bool isSupplyItem() const override { return false; }
    void GetItem(BP::IFieldObject* taker) override {
        log_->Add("{}.GetItem({})", name_, taker ? dynamic_cast<FakeFieldObject*>(taker)->name() : "null");
    }
};
class FakeItem final : public FakeItemBase {
public:
    using FakeItemBase::FakeItemBase;
};
class FakeSkillItem final : public FakeItemBase, public virtual BP::ISkillItem {
public:
    // The card index comes in through the extra argument of BattleFakes::Add:
    // Add<FakeSkillItem>("Panel", guid, 2) gives cardIndex() == 2. It is not checked against the
    // number of cards in FakeQuestData, so a test can also use an index the quest does not have.
    FakeSkillItem(std::shared_ptr<CallLog> log, std::string name, Engine::Guid guid, int32_t card)
        : FakeItemBase(log, name, guid), card_(card) {}
    bool isSkillItem() const override { return true; }
    int32_t cardIndex() const override { return card_; }
    void PairingEnemy(BP::IEnemy* enemy) override {
        log_->Add("{}.PairingEnemy({})", name_, enemy ? dynamic_cast<FakeFieldObject*>(enemy)->name() : "null");
    }

private:
    int32_t card_;
};

// Builds on the character fake, so obstacles record damage, state changes and disappearance in the
// same form as characters do, besides the obstacle calls added here.
class FakeObstacleBase : public FakeCharacterBase, public virtual BP::IObstacle {
public:
    using FakeCharacterBase::FakeCharacterBase;
    void ObstacleHitBallStop(BP::IBall* ball) override {
        log_->Add("{}.ObstacleHitBallStop({})", name_, ball ? dynamic_cast<FakeFieldObject*>(ball)->name() : "null");
    }
    void DamagePlayer(bool e) override { log_->Add("{}.DamagePlayer({})", name_, B(e)); }
    bool IsObstacleResistant(BP::IBall*) override { return resistant; }
    // One switch for the whole obstacle: IsObstacleResistant returns it whichever ball is asked
    // about.
    bool resistant = false;
};
class FakeObstacle final : public FakeObstacleBase {
public:
    using FakeObstacleBase::FakeObstacleBase;
};
class FakeWarpHole final : public FakeObstacleBase, public virtual BP::IObstacleWarpHole {
public:
    using FakeObstacleBase::FakeObstacleBase;
    // Constants describing a hole that leads out along +z, with no target groups. The parent index
    // of -1 is one for which FakeEnemyPositionManager returns null, so the hole refers to no
    // existing group.
    Engine::Vector3 HoleOutDirection() const override { return {0, 0, 1}; }
    std::vector<int32_t> TargetGroupIndices() const override { return {}; }
    int32_t ParentEnemyGroupIndex() const override { return -1; }
};
class FakeMagnetField final : public FakeObstacleBase, public virtual BP::IObstacleMagnetField {
public:
    using FakeObstacleBase::FakeObstacleBase;
    void Shrink() override { log_->Add("{}.Shrink()", name_); }
    // Stays true after Shrink, which is only recorded.
    bool IsActive() const override { return true; }
    void UpdateTurnEvent() override { log_->Add("{}.UpdateTurnEvent()", name_); }
};
// Overrides nothing of its own, like FakeSpike below. What the class contributes is its type: a
// dynamic_cast to IObstacleDamageWall succeeds on it and fails on a plain FakeObstacle.
class FakeDamageWall final : public FakeObstacleBase, public virtual BP::IObstacleDamageWall {
public:
    using FakeObstacleBase::FakeObstacleBase;
};
class FakeSpike final : public FakeObstacleBase, public virtual BP::IObstacleSpike {
public:
    using FakeObstacleBase::FakeObstacleBase;
};
class FakeTimePenaltyWall final : public FakeObstacleBase, public virtual BP::IObstacleTimePenaltyWall {
public:
    using FakeObstacleBase::FakeObstacleBase;
    // Prints the fixed word "ball" instead of a name, so the line does not show which ball was
    // passed, or whether it was null. The cyclone's methods below do the same.
    void DecTime(BP::IBall*) override { log_->Add("{}.DecTime(ball)", name_); }
};
class FakeCyclone final : public FakeObstacleBase, public virtual BP::IObstacleCyclone {
public:
    using FakeObstacleBase::FakeObstacleBase;
    void CatchBall(BP::IBall*) override { log_->Add("{}.CatchBall(ball)", name_); }
    void ReceivePacket_KickoutBall(BP::IBall*, const Engine::Vector3& p, const Engine::Vector3& f, float s) override {
        log_->Add("{}.ReceivePacket_KickoutBall(ball,{},{},{})", name_, V(p), V(f), s);
    }
    // Answers true even after CatchBall has been recorded, so a cyclone can be asked to catch any
    // number of times.
    bool IsAbleToCatchBall(BP::IBall*) override { return true; }
    // The two kick-out names are capitalised differently, "KickOutBall" here and "KickoutBall" in
    // the receiving method. Expected lines must copy each spelling exactly.
    void SendPacket_KickOutBall(BP::IBall*, const Engine::Vector3& p, const Engine::Vector3& n) override {
        log_->Add("{}.SendPacket_KickOutBall(ball,{},{})", name_, V(p), V(n));
    }
};

// --- managers

class FakeDirector final : public BP::IBattleDirector {
public:
    // Writes its lines under "GameManager". Setters and getters are not linked: after
    // set_remainingTurn(3) remainingTurn() still returns 0, and isPlay() follows the `play` field
    // whatever set_isPlay was given. Tests arrange what the battle looks like through the fields
    // and read what the event did from the log.
    explicit FakeDirector(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    // Returned by playerTurnIndex. TurnAnnounce, CheckNextTurn and WaitNextTurn do not advance it.
    int turn = 0;
    // Balance of PauseAll and UnPauseAll, neither of which writes a line. A matched pair brings it
    // back to 0, a pause left open shows as 1, and an extra UnPauseAll gives -1.
    int pauses = 0;
    bool exit = false;
    bool tutorial = false, finalWave = false, afterReturnShot = false, afterUnionVorch = false, specialMoveActivated = false;
    int32_t deckHpMax = 999;
    int playerTurnIndex() const override { return turn; }
    void PauseAll() override { ++pauses; }
    // Seen through the `exit` field or IsExit(), not through the log, so an expected list of lines
    // says nothing about it.
    void Exit() override { exit = true; }
    bool IsExit() const override { return exit; }
    void set_waveClearTimer(int32_t v) override { log_->Add("GameManager.waveClearTimer={}", v); }
    // The two wait times are dropped without a line, so a test must not list them among the
    // expected calls.
    void set_WaitWaveResultTime(float) override {}
    void set_WaitFinishTime(float) override {}
    void set_remainingTurn(int32_t v) override { log_->Add("GameManager.remainingTurn={}", v); }
    void set_score(int32_t v) override { log_->Add("GameManager.score={}", v); }
    void set_isMissionComplete(bool v) override { log_->Add("GameManager.isMissionComplete={}", B(v)); }
    void set_isPlay(bool v) override { log_->Add("GameManager.isPlay={}", B(v)); }
    void set_shotPower(float v) override { log_->Add("GameManager.shotPower={}", v); }
    void set_ShotAngle(float v) override { log_->Add("GameManager.ShotAngle={}", v); }
    bool isTutorialPlay() const override { return tutorial; }
    bool isFinalWave() const override { return finalWave; }
    bool isAfterReturnShot() const override { return afterReturnShot; }
    bool isAfterUnionVorch() const override { return afterUnionVorch; }
    bool IsSpecialMoveActivated() const override { return specialMoveActivated; }
    int32_t DeckHpMax() const override { return deckHpMax; }
    void InvokeOnTurnEndEvent() override { log_->Add("GameManager.OnTurnEndEvent()"); }
    void WaitBossDead() override { log_->Add("GameManager.WaitBossDead()"); }
    void WaitWaveResult(const Engine::Vector3& p) override { log_->Add("GameManager.WaitWaveResult({})", V(p)); }
    void WaveResult(int32_t a, int32_t b) override { log_->Add("GameManager.WaveResult({},{})", a, b); }
    void CheckNextTurn(const Engine::Vector3& p) override { log_->Add("GameManager.CheckNextTurn({})", V(p)); }
    void Turnover() override { log_->Add("GameManager.Turnover()"); }
    void Continue() override { log_->Add("GameManager.Continue()"); }
    void ContinueYes(bool r) override { log_->Add("GameManager.ContinueYes({})", B(r)); }
    void Gameover() override { log_->Add("GameManager.Gameover()"); }
    void TurnAnnounce() override { log_->Add("GameManager.TurnAnnounce()"); }
    void WaitNextTurn() override { log_->Add("GameManager.WaitNextTurn()"); }
    void PlayWait() override { log_->Add("GameManager.PlayWait()"); }
    void ExitItemNextPosition(Ovani::GameStateID s) override { log_->Add("GameManager.ExitItemNextPosition({})", N(s)); }
    void TutorialNextStep() override { log_->Add("GameManager.TutorialNextStep()"); }
    void BeginGetSkillItem(BP::IItem* item) override {
        log_->Add("GameManager.BeginGetSkillItem({})", item ? dynamic_cast<FakeFieldObject*>(item)->name() : "null");
    }
    void EndGetSkillItem() override { log_->Add("GameManager.EndGetSkillItem()"); }
    void GetSkillItemFadeFinish() override { log_->Add("GameManager.GetSkillItemFadeFinish()"); }
    void StackDecreaseDeckHp(int32_t d, Ovani::AttributeID a) override { log_->Add("GameManager.StackDecreaseDeckHp({},{})", d, N(a)); }
    // Returns 0 whatever the damage, as AddDeckHp does for healing; no hit points are kept here.
    // Code that uses the result therefore continues with 0, while deckHpMax keeps its 999 unless a
    // test changes it.
    int32_t DecDeckHp(int32_t d, Ovani::AttributeID a, int32_t p) override {
        log_->Add("GameManager.DecDeckHp({},{},{})", d, N(a), p);
        return 0;
    }
    int32_t AddDeckHp(int32_t v, Ovani::AttributeID a) override {
        log_->Add("GameManager.AddDeckHp({},{})", v, N(a));
        return 0;
    }
    void AddScore(int32_t v) override { log_->Add("GameManager.AddScore({})", v); }
    void RecvAddChargeValue(Ovani::AttributeID a, int32_t v) override { log_->Add("GameManager.RecvAddChargeValue({},{})", N(a), v); }
    void RecvSpecialMoveEnd() override { log_->Add("GameManager.RecvSpecialMoveEnd()"); }
    void ShotDragEvent(float a) override { log_->Add("GameManager.ShotDragEvent({})", a); }
    void CreateBallGenerate() override { log_->Add("GameManager.CreateBallGenerate()"); }
    void ResetIsBulletAndIsAfterTeamSkill() override { log_->Add("GameManager.ResetIsBulletAndIsAfterTeamSkill()"); }
    void DisappearResistGimmick() override { log_->Add("GameManager.DisappearResistGimmick()"); }
    void CancelSpecialShot(bool t) override { log_->Add("GameManager.CancelSpecialShot({})", B(t)); }
    void SetupShot(bool s) override { log_->Add("GameManager.SetupShot({})", B(s)); }
    void HideFloorPullInfo() override { log_->Add("GameManager.HideFloorPullInfo()"); }
    void HideTurnInfo() override { log_->Add("GameManager.HideTurnInfo()"); }
    void UnionVorchPerformance(bool b) override { log_->Add("GameManager.UnionVorchPerformance({})", B(b)); }
    void ResetUnionVorchParameter() override { log_->Add("GameManager.ResetUnionVorchParameter()"); }
    void SetupUnionVorchParameter(int32_t n, int32_t m) override { log_->Add("GameManager.SetupUnionVorchParameter({},{})", n, m); }
    void ReturnShotEvent() override { log_->Add("GameManager.ReturnShotEvent()"); }
    void ReturnShotCutin() override { log_->Add("GameManager.ReturnShotCutin()"); }
    void ClearBall() override { log_->Add("GameManager.ClearBall()"); }
    void BallReturn(const Engine::Vector3& p) override { log_->Add("GameManager.BallReturn({})", V(p)); }
    void SpecialShotPerformance(Ovani::SpecialShotPhase p) override { log_->Add("GameManager.SpecialShotPerformance({})", N(p)); }
    void SetCompleteEnemyPrank(Ovani::PrankList p) override { log_->Add("GameManager.SetCompleteEnemyPrank({})", N(p)); }
    void SetEnemyActiveSkillTriggerSign() override { log_->Add("GameManager.SetEnemyActiveSkillTriggerSign()"); }
    void PlayBossBattleBGM() override { log_->Add("GameManager.PlayBossBattleBGM()"); }
    bool IsMyTurn() const override { return myTurn; }
    bool IsHost() const override { return host; }
    bool isPlay() const override { return play; }
    bool isPlayLifeStop() const override { return false; }
    int32_t remainingTurn() const override { return 0; }
    int32_t cardIndex() const override { return 0; }
    Ovani::SpecialShotPhase specialShotPhase() const override { return Ovani::SpecialShotPhase::None; }
    void BuzzerBeater(bool already) override { log_->Add("GameManager.BuzzerBeater({})", B(already)); }
    void MissJudgeDamage() override { log_->Add("GameManager.MissJudgeDamage()"); }
    void AddComboCount(uint32_t count, uint32_t damage) override { log_->Add("GameManager.AddComboCount({},{})", count, damage); }
    // Constant, and independent of the counts handed to AddComboCount, so damage worked out from
    // it does not drift with the order of hits.
    uint32_t GetComboAttackRate() const override { return 1000; }
    void WaveClear() override { log_->Add("GameManager.WaveClear()"); }
    bool CollisionBreakObstacle(BP::IFieldObject*) override { return false; }
    void UnPauseAll() override { --pauses; }
    // Hands out the same member on each call, so a hook set through one call is there on the next,
    // for as long as the director lives. InvokeOnTurnEndEvent above writes its line and runs
    // nothing from here.
    BP::BattleHooks& hooks() override { return hooks_; }
    // The enumerator is neither kept nor advanced, and the caller gets a null coroutine. Steps
    // that the tested code puts into a timer therefore do not run through this fake, and StopTimer
    // has nothing to stop.
    std::shared_ptr<Engine::Coroutine> StartTimer(std::shared_ptr<Engine::Enumerator>) override { return nullptr; }
    void StopTimer(const std::shared_ptr<Engine::Enumerator>&) override {}
    // By default the local player is the host and has the turn, but play has not started. Tests
    // for a guest or for the other player's turn flip these before running the event.
    bool myTurn = true, host = true, play = false;

private:
    std::shared_ptr<CallLog> log_;
    BP::BattleHooks hooks_;
};

class FakeShotController final : public BP::IGameShotController {
public:
    explicit FakeShotController(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    // Set by the test. The SpecialShot call below is recorded but does not turn it on.
    bool specialShot = false;
    bool isSpecialShot() const override { return specialShot; }
    void set_pullLengthRate(float r) override { log_->Add("GameShotController.pullLengthRate={}", r); }
    void Simulated(float a, Ovani::BallSkillShotType m) override { log_->Add("GameShotController.Simulated({},{})", a, N(m)); }
    void StopSimulated() override { log_->Add("GameShotController.StopSimulated()"); }
    void CalcCameraFOV(float r) override { log_->Add("GameShotController.CalcCameraFOV({})", r); }
    void SpecialShot(uint32_t id, int32_t card, bool ui, bool go, bool timeup) override {
        log_->Add("GameShotController.SpecialShot({},{},{},{},{})", id, card, B(ui), B(go), B(timeup));
    }

private:
    std::shared_ptr<CallLog> log_;
};

class FakeWaveController final : public BP::IGameWaveController {
public:
    explicit FakeWaveController(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    // Keeps no wave number. What a test can check is that the index was raised and the wave
    // refreshed, and in which order.
    void IncWaveIndex() override { log_->Add("GameWaveController.IncWaveIndex()"); }
    void UpdateCurrentWave() override { log_->Add("GameWaveController.UpdateCurrentWave()"); }

private:
    std::shared_ptr<CallLog> log_;
};

class FakeQuestData final : public BP::IQuestData {
public:
    // Also defines how many cards there are: with these four entries card 0 gives 101, card 3
    // gives 104, and cards -1 and 4 give nullopt. BallTimeOfCard uses the same bounds, so
    // shortening the list shortens both.
    std::vector<uint32_t> specialMoves = {101, 102, 103, 104};
    int32_t InGameCardCount() const override { return static_cast<int32_t>(specialMoves.size()); }
    std::optional<uint32_t> SpecialMoveIdOfCard(int32_t i) const override {
        if (i < 0 || static_cast<size_t>(i) >= specialMoves.size()) return std::nullopt;
        return specialMoves[static_cast<size_t>(i)];
    }
    std::optional<int32_t> BallTimeOfCard(int32_t i) const override {
        if (i < 0 || static_cast<size_t>(i) >= specialMoves.size()) return std::nullopt;
        return 20000;
    }
    // Does not look at the index, so it answers Red even for a card for which SpecialMoveIdOfCard
    // returns nullopt.
    Ovani::AttributeID AttributeOfCard(int32_t) const override { return Ovani::AttributeID::Red; }
    uint32_t QuestId() const override { return 1001; }
    bool IsTutorial() const override { return false; }
    // Agrees with the two answers below: one wave, whose id is also the starting one. Change the
    // three together to keep the quest consistent. The same number in specialMoves is a special
    // move's id and has nothing to do with the wave.
    uint32_t GameStartWaveId() const override { return 101; }
    int32_t MaxQuestWave() const override { return 1; }
    std::vector<uint32_t> QuestWaveIds() const override { return {101}; }
};

class FakeObjectRegistry final : public BP::IObjectRegistry {
public:
    explicit FakeObjectRegistry(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    // Owns the field objects for the battle. BattleFakes::Add appends to it, and the raw pointers
    // returned by Find stay valid only while an entry, or another shared pointer, keeps the object
    // alive.
    std::vector<std::shared_ptr<FakeFieldObject>> objects;
    // Scans in the order of adding and returns the first match, so with a duplicated guid the
    // later object cannot be reached. An unknown guid gives null.
    BP::IFieldObject* Find(const Engine::Guid& g) override {
        for (auto& o : objects) {
            if (o->guid() == g) return o.get();
        }
        return nullptr;
    }
    // Only records the request; no object is created, so Find on the same guid still returns null
    // unless the test added one. DestroySub likewise leaves its object in the list. A missing
    // custom string is written as "null", which looks the same as a custom string with that text.
    void EntrySub(const Engine::Guid& g, int32_t id, int32_t type, const Engine::Vector3& p, const Engine::Vector3& r, int32_t view,
                  int32_t net, const std::optional<std::string>& custom, int32_t ga, int32_t ra, bool resume) override {
        log_->Add("ObjectManager.EntrySub({},{},{},{},{},{},{},{},{},{},{})", G(g), id, type, V(p), V(r), view, net,
                  custom.value_or("null"), ga, ra, B(resume));
    }
    void EntryChildSub(const Engine::Guid& parent, const Engine::Guid& g, int32_t id, int32_t type, const Engine::Vector3& p,
                       const Engine::Vector3& r, int32_t view, int32_t net, const std::optional<std::string>& custom) override {
        log_->Add("ObjectManager.EntryChildSub({},{},{},{},{},{},{},{},{})", G(parent), G(g), id, type, V(p), V(r), view, net,
                  custom.value_or("null"));
    }
    void DestroySub(const Engine::Guid& g) override { log_->Add("ObjectManager.DestroySub({})", G(g)); }
    void EffectCreateDelay(Ovani::EffectID e, const Engine::Vector3& p, const Engine::Vector3& r, const Engine::Vector3& s, float d,
                           bool cc, const Engine::Color32& c) override {
        // Of the colour only the red channel is written, while FakeEffectManager::CreateDelay
        // writes green. A colour of red 10 and green 20 thus ends in 10 here and in 20 there.
        log_->Add("ObjectManager.EffectCreateDelay({},{},{},{},{},{},{})", N(e), V(p), V(r), V(s), d, B(cc), c.r);
    }

private:
    std::shared_ptr<CallLog> log_;
};

class FakeBallManager final : public BP::IBallManager {
public:
    // Keeps a reference to the registry, not a share in it, so the registry has to outlive the
    // manager.
    explicit FakeBallManager(std::shared_ptr<CallLog> log, FakeObjectRegistry& registry) : log_(std::move(log)), registry_(registry) {}
    // Looks among all field objects and then casts, so the guid of an enemy or item gives null
    // just as an unknown guid does.
    BP::IBall* Find(const Engine::Guid& g) override { return dynamic_cast<BP::IBall*>(registry_.Find(g)); }
    BP::IBall* CurrentBall() override { return current; }
    int ControlBallCount() const override { return controlBalls; }
    // Writes one line for the whole group and does not reach the individual balls, so no
    // "Ball.ChangeState" lines follow from it.
    void ChangeStateAll(Ovani::ObjectState s) override { log_->Add("BallManager.ChangeStateAll({})", N(s)); }
    void DestroyAll() override { log_->Add("BallManager.DestroyAll()"); }
    void InitShotAll() override { log_->Add("BallManager.InitShotAll()"); }
    void SetNextDispScaleRateAll(float s, float d) override { log_->Add("BallManager.SetNextDispScaleRateAll({},{})", s, d); }
    // Points at a ball owned by the registry. Adding a ball does not make it current; the test
    // assigns it, and until then CurrentBall returns null.
    BP::IBall* current = nullptr;
    // Set by hand and not derived from the balls in the registry.
    int controlBalls = 0;

private:
    std::shared_ptr<CallLog> log_;
    FakeObjectRegistry& registry_;
};

class FakePlayerManager final : public BP::IPlayerManager {
public:
    BP::IPlayer* myPlayerController() override { return player; }
    BP::IJudgeGuide* judgeGuide() override { return nullptr; }
    // Null until the test assigns one, normally the address of the object returned by
    // Add<FakePlayer>. Adding a player alone does not make it the local one.
    BP::IPlayer* player = nullptr;
};

class FakeEnemyManager final : public BP::IEnemyManager {
public:
    explicit FakeEnemyManager(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    BP::RestitutionSettings restitution() const override { return {}; }
    void ResetTargetLifeGauge() override { log_->Add("EnemyManager.ResetTargetLifeGauge()"); }
    void set_isFinishAppear(bool v) override { log_->Add("EnemyManager.isFinishAppear={}", B(v)); }
    void InvokeOnFinishAppear() override { log_->Add("EnemyManager.OnFinishAppear()"); }
    void ReviveAllGroup(bool only) override { log_->Add("EnemyManager.ReviveAllGroup({})", B(only)); }
    void ReviveGroup(int32_t i) override { log_->Add("EnemyManager.ReviveGroup({})", i); }
    void ReviveEliminationGroup(const Ovani::EnemyEliminationParam& p) override {
        // An absent index list prints like an empty one, as "[]"; indices 1 and 3 print as
        // "[1,3]". fmt::join refers to the temporary vector without copying it, so it has to stay
        // inside this call; kept in a variable, it would outlive the vector.
        log_->Add("EnemyManager.ReviveEliminationGroup([{}],{},{})", fmt::join(p.targetGroupIndices.value_or(std::vector<int32_t>{}), ","),
                  B(p.isAfterRemove), B(p.isReviveEffect));
    }
    void ReviveEliminationMultiGroup(const Ovani::EnemyEliminationMultiParam& p, bool random) override {
        // Prints the seed next to the count, so a test can check that the received seed is passed
        // on unchanged. No group is drawn here, whatever `random` says.
        log_->Add("EnemyManager.ReviveEliminationMultiGroup([{}],{},seed={},{})",
                  fmt::join(p.targetGroupIndices.value_or(std::vector<int32_t>{}), ","), p.eliminationCount, p.randSeed, B(random));
    }
    void SpiderBossAttack(const Ovani::EnemySpiderBossAttackParam& p) override {
        log_->Add("EnemyManager.SpiderBossAttack({},{})", G(p.guid), p.skillTableID);
    }
    void UndergroundBossSink(const Ovani::EnemyUndergroundBossSinkParam& p) override {
        log_->Add("EnemyManager.UndergroundBossSink({},{})", G(p.guid), p.Life);
    }
    void RootTopLoopAllGroup() override { log_->Add("EnemyManager.RootTopLoopAllGroup()"); }
    void RootTopShuffleAllGroup() override { log_->Add("EnemyManager.RootTopShuffleAllGroup()"); }

private:
    std::shared_ptr<CallLog> log_;
};

class FakeEnemyPositionGroup final : public BP::IEnemyPositionGroup {
public:
    FakeEnemyPositionGroup(std::shared_ptr<CallLog> log, int index) : log_(std::move(log)), index_(index) {}
    void OnSyncEnemyPositionGroup(const Ovani::SyncEnemyPositionGroupParameter& p) override {
        // The group's index is part of the owner, as in
        // "EnemyPositionGroup[2].OnSyncEnemyPositionGroup(root=1)", which shows that the event
        // reached the right group. Of the parameter only the root index is written.
        log_->Add("EnemyPositionGroup[{}].OnSyncEnemyPositionGroup(root={})", index_, p.rootIndex);
    }

private:
    std::shared_ptr<CallLog> log_;
    int index_;
};

class FakeEnemyPositionManager final : public BP::IEnemyPositionManager {
public:
    std::vector<std::unique_ptr<FakeEnemyPositionGroup>> groups;
    // A negative index or one past the end gives null. With two groups, 0 and 1 are found and 2 is
    // not; before AddFormationGroups is called, each index gives null.
    BP::IEnemyPositionGroup* GetEnemyPositonGroup(int32_t i) override {
        if (i < 0 || static_cast<size_t>(i) >= groups.size()) return nullptr;
        return groups[static_cast<size_t>(i)].get();
    }
    void UpdateEnemyPosition(float) override {}
    void set_IsClearTargetOnlyUpdate(bool) override {}
};

class FakeEnemyTurnSkills final : public BP::IEnemyTurnSkillTable {
public:
    // One known pair to start with: 5001 leads to enemy skill 12. Other ids give nullopt, which
    // lets a test take the unknown-skill path without any setup.
    std::map<uint32_t, int32_t> skills = {{5001, 12}};
    std::optional<int32_t> GetEnemyTurnSkillEnemySkillId(uint32_t id) const override {
        auto it = skills.find(id);
        if (it == skills.end()) return std::nullopt;
        return it->second;
    }
};

class FakeSkillManager final : public BP::ISkillManager {
public:
    explicit FakeSkillManager(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void ActuateEnemySkill(int32_t id, const Ovani::ActuateSkillParam& p) override {
        log_->Add("SkillManager.ActuateEnemySkill({},table={},seed={})", id, p.skillTableID, p.randSeed);
        // The line shows only the table id and the seed, so the whole record is kept too for tests
        // that compare its other members. It is kept even while the log is disabled.
        actuated.push_back(p);
    }
    void Enqueue(BP::IItem* item, BP::IBall* ball) override {
        log_->Add("SkillManager.Enqueue({},{})", item ? dynamic_cast<FakeFieldObject*>(item)->name() : "null",
                  ball ? dynamic_cast<FakeFieldObject*>(ball)->name() : "null");
    }
    // Enqueue writes a line but holds no queue, so there is nothing to run or clear, and these two
    // calls leave no trace.
    void ExecQue() override {}
    void ClearQue() override {}
    // Every record it was given, in order.
    std::vector<Ovani::ActuateSkillParam> actuated;

private:
    std::shared_ptr<CallLog> log_;
};

class FakeAbilityManager final : public BP::IAbilityManager {
public:
    explicit FakeAbilityManager(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void set_EnemyHitInfomation(const std::optional<Ovani::EnemyHitInfomation>& i) override {
        // Separates setting the hit information from clearing it: nullopt is written as "null".
        // For a present value only the attack power is shown.
        if (i) log_->Add("AbilityManager.EnemyHitInfomation=power {}", i->HitAttackPower);
        else log_->Add("AbilityManager.EnemyHitInfomation=null");
    }
    void StartAbilityTimer(Ovani::AbilityTriggerID t) override { log_->Add("AbilityManager.StartAbilityTimer({})", N(t)); }

private:
    std::shared_ptr<CallLog> log_;
};

class FakeBulletManager final : public BP::IBulletManager {
public:
    explicit FakeBulletManager(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void SetTouchInfomation(const Ovani::TouchInfomationParameter& t) override {
        log_->Add("BulletManager.SetTouchInfomation({})", V(t.TouchPosition));
    }

private:
    std::shared_ptr<CallLog> log_;
};

// Has no content; only its address matters, as a non-null effect that can be passed on.
class FakeEffectItem final : public BP::IEffectItem {};

class FakeEffectManager final : public BP::IEffectManager {
public:
    explicit FakeEffectManager(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    BP::IEffectItem* Create(Ovani::EffectID e, const Engine::Vector3& p, const Engine::Vector3& r, const Engine::Vector3& s,
                            std::string_view layer) override {
        log_->Add("EffectManager.Create({},{},{},{},{})", N(e), V(p), V(r), V(s), layer);
        // Each creation returns the same item, so two effects cannot be told apart by pointer. It
        // is never null and belongs to the manager. Passed to FakeBall::AddObstacleHitEffect, it
        // is logged as "effect".
        return &item_;
    }
    BP::IEffectItem* CreateWithParent(Ovani::EffectID e, BP::IFieldObject* parent, const Engine::Vector3& p, const Engine::Vector3& r,
                                      const Engine::Vector3& s, std::string_view layer) override {
        log_->Add("EffectManager.CreateWithParent({},{},{},{},{},{})", N(e), parent ? dynamic_cast<FakeFieldObject*>(parent)->name() : "null",
                  V(p), V(r), V(s), layer);
        return &item_;
    }
    void CreateDelay(Ovani::EffectID e, const Engine::Vector3& p, const Engine::Vector3& r, const Engine::Vector3& s, float d, bool cc,
                     const Engine::Color32& c) override {
        log_->Add("EffectManager.CreateDelay({},{},{},{},{},{},{})", N(e), V(p), V(r), V(s), d, B(cc), c.g);
    }

private:
    std::shared_ptr<CallLog> log_;
    FakeEffectItem item_;
};

class FakeItemManager final : public BP::IItemManager {
public:
    // Filled by the test with pointers to panels the registry owns. Adding a FakeSkillItem to the
    // field does not list it here; its address has to be pushed as well. The order in this vector
    // is the order in which callers see the panels.
    std::vector<BP::ISkillItem*> panels;
    SkillItems skillItemLists() override { return SkillItems(panels.begin(), panels.end()); }
};

class FakePlacementObjectManager final : public BP::IPlacementObjectManager {
public:
    explicit FakePlacementObjectManager(std::shared_ptr<CallLog> log, FakeObjectRegistry& registry) : log_(std::move(log)), registry_(registry) {}
    // Searches the shared registry without checking the kind, so it also returns a ball or an
    // enemy when the guid is theirs.
    BP::IFieldObject* Find(const Engine::Guid& g) override { return registry_.Find(g); }
    // Has no "null" form, unlike the methods that take an optional object: the obstacle must be
    // present and be one of these fakes.
    void StashObstacle(BP::IObstacle* o) override { log_->Add("PlacementObjectManager.StashObstacle({})", dynamic_cast<FakeFieldObject*>(o)->name()); }
    void RestoreObstacle() override { log_->Add("PlacementObjectManager.RestoreObstacle()"); }
    std::vector<BP::IFieldObject*> GetPlacementObjectListById(int32_t) override { return {}; }
    void UpdatePlacementObjectTurnEvent() override { log_->Add("PlacementObjectManager.UpdatePlacementObjectTurnEvent()"); }

private:
    std::shared_ptr<CallLog> log_;
    FakeObjectRegistry& registry_;
};

class FakeBackground final : public BP::IGameBackground, public BP::IBGSignature, public BP::IBGFinalWave, public BP::IBGDamageWall,
                             public BP::IBGFenceWall {
public:
    // One object stands in for the background manager and its controllers; the accessors below
    // return the object itself under the interface asked for. The owner written in a line, such as
    // "BGSignatureController" or "BGFenceWallController", tells in which role it was called.
    explicit FakeBackground(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    // Clearing a flag makes the matching accessor return null, which lets a test run an event
    // against a background without that part. The signature and damage wall controllers are always
    // present.
    bool hasFinalWave = true, hasFenceWall = true;
    BP::IBGSignature* bgSignatureController() override { return this; }
    BP::IBGDamageWall* bgDamageWallController() override { return this; }
    BP::IBGFinalWave* finalWaveController() override { return hasFinalWave ? this : nullptr; }
    void Begin(Ovani::BGSignatureID id, bool a) override { log_->Add("BGSignatureController.Begin({},{})", N(id), B(a)); }
    void End(Ovani::BGSignatureID id) override { log_->Add("BGSignatureController.End({})", N(id)); }
    // Comes from the final wave interface, while End(id) above belongs to the signature one. The
    // parameter list alone separates the two overloads.
    void End() override { log_->Add("BGFinalWaveController.End()"); }
    BP::IBGFenceWall* currentFenceWallController() override { return hasFenceWall ? this : nullptr; }
    // An event that passes this value on to Show leaves "BGFenceWallController.Show(1.5)".
    float showTime() const override { return 1.5f; }
    void Show(float t) override { log_->Add("BGFenceWallController.Show({})", t); }
    // Returns true on each call without counting or logging; the number given to
    // SetDamageWallSafeCount is recorded but not used here.
    bool DecSafeCount() override { return true; }
    void SetDamageWallPosition(const Engine::Vector3& p) override { log_->Add("GameBackGroundManager.SetDamageWallPosition({})", V(p)); }
    void SetDamageWallSafeCount(int32_t c) override { log_->Add("GameBackGroundManager.SetDamageWallSafeCount({})", c); }
    bool useCircleShadow() const override { return false; }
    void ClearCircleShadow() override {}
    void RegisterCircleShadow(float, float, float) override {}

private:
    std::shared_ptr<CallLog> log_;
};

class FakeCamera final : public BP::IGameCamera {
public:
    explicit FakeCamera(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void EndBlur(bool f) override { log_->Add("GameCameraController.EndBlur({})", B(f)); }

private:
    std::shared_ptr<CallLog> log_;
};

class FakeBattleUI final : public BP::IBattleUI {
public:
    explicit FakeBattleUI(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void CreatePopupStamp(int32_t id) override { log_->Add("InGameUIManager.CreatePopupStamp({})", id); }
    void CreateDamageNum(const Engine::Vector3& p, int32_t point, Ovani::InGameDamageCondition c) override {
        log_->Add("InGameUIManager.CreateDamageNum({},{},{})", V(p), point, N(c));
    }
    void ShowTurnInfo(bool r) override { log_->Add("InGameUIManager.ShowTurnInfo({})", B(r)); }
    // The director has an operation of the same name. Only the owner differs in the log:
    // "InGameUIManager.HideTurnInfo()" here, "GameManager.HideTurnInfo()" there.
    void HideTurnInfo() override { log_->Add("InGameUIManager.HideTurnInfo()"); }
    void SetVisibleEnemySkillInfo(bool v) override { log_->Add("InGameUIManager.SetVisibleEnemySkillInfo({})", B(v)); }
    void GaugeJudgeTeamSkillGauge(Ovani::TimingJudge j, float p, int32_t i) override {
        log_->Add("InGameUIManager.GaugeJudgeTeamSkillGauge({},{},{})", N(j), p, i);
    }
    void SetSwitchButtonState(bool g) override { log_->Add("InGameUIManager.SetSwitchButtonState({})", B(g)); }
    // Hands back an already completed task and writes no line, so code that awaits the screen's
    // setup has nothing to wait for.
    Engine::Task<void> Initialize() override { return Engine::CompletedTask(); }
    void SetVisibleMainUI(bool v) override { log_->Add("InGameUIManager.SetVisibleMainUI({})", B(v)); }
    void SetWaveCount(int32_t c, int32_t m) override { log_->Add("InGameUIManager.SetWaveCount({},{})", c, m); }
    void HideSpecialShotCardGauge() override { log_->Add("InGameUIManager.HideSpecialShotCardGauge()"); }
    void HideTransition() override { log_->Add("InGameUIManager.HideTransition()"); }
    void SetInteractablePlayButtonUI(bool v) override { log_->Add("InGameUIManager.SetInteractablePlayButtonUI({})", B(v)); }
    void ShowBallTimeGauge(const Engine::Vector3& p, float c, float b) override {
        log_->Add("InGameUIManager.ShowBallTimeGauge({},{},{})", V(p), c, b);
    }
    void HideBallTimeGauge() override { log_->Add("InGameUIManager.HideBallTimeGauge()"); }
    void SetCurrentPositionBallTime(int32_t t) override { log_->Add("InGameUIManager.SetCurrentPositionBallTime({})", t); }
    void SetCurrentPositionSpecialShotCardIcon(bool v) override {
        log_->Add("InGameUIManager.SetCurrentPositionSpecialShotCardIcon({})", B(v));
    }

private:
    std::shared_ptr<CallLog> log_;
};

class FakeSound final : public BP::IRoomSound {
public:
    explicit FakeSound(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    // Sounds played through this port appear under "AppSoundManager" with pan, pitch and volume.
    // Those an object plays itself appear under that object's name with only the volume rate.
    void PlaySEOneShotPan(Ovani::SoundID id, float pan, float pitch, float vol) override {
        log_->Add("AppSoundManager.PlaySEOneShotPan({},{},{},{})", N(id), pan, pitch, vol);
    }

private:
    std::shared_ptr<CallLog> log_;
};

class FakeDebugCompareSource final : public BP::IDebugCompareSource {
public:
    // Holds text for group 0 only, so asking for another index gives nullopt. It is independent of
    // the formation groups; AddFormationGroups does not extend it.
    std::map<int32_t, std::string> groups = {{0, R"({"groupIndex":0})"}};
    std::optional<std::string> EnemyPositionGroupJson(int32_t i) const override {
        auto it = groups.find(i);
        if (it == groups.end()) return std::nullopt;
        return it->second;
    }
};

// One world's battle: every fake above over one call log, and the objects on its field.
struct BattleFakes {
    // Must remain the first member. Members are initialised in the order they are declared, and
    // the fakes below copy this pointer as they are built.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<FakeDirector> director = std::make_shared<FakeDirector>(log);
    std::shared_ptr<FakeShotController> shot = std::make_shared<FakeShotController>(log);
    std::shared_ptr<FakeWaveController> wave = std::make_shared<FakeWaveController>(log);
    std::shared_ptr<FakeQuestData> quest = std::make_shared<FakeQuestData>();
    // Declared ahead of the ball and placement managers, which are constructed from *objects and
    // keep that reference.
    std::shared_ptr<FakeObjectRegistry> objects = std::make_shared<FakeObjectRegistry>(log);
    std::shared_ptr<FakeBallManager> balls = std::make_shared<FakeBallManager>(log, *objects);
    std::shared_ptr<FakePlayerManager> players = std::make_shared<FakePlayerManager>();
    std::shared_ptr<FakeEnemyManager> enemies = std::make_shared<FakeEnemyManager>(log);
    std::shared_ptr<FakeEnemyPositionManager> formations = std::make_shared<FakeEnemyPositionManager>();
    std::shared_ptr<FakeEnemyTurnSkills> turnSkills = std::make_shared<FakeEnemyTurnSkills>();
    std::shared_ptr<FakeSkillManager> skills = std::make_shared<FakeSkillManager>(log);
    std::shared_ptr<FakeAbilityManager> abilities = std::make_shared<FakeAbilityManager>(log);
    std::shared_ptr<FakeBulletManager> bullets = std::make_shared<FakeBulletManager>(log);
    std::shared_ptr<FakeEffectManager> effects = std::make_shared<FakeEffectManager>(log);
    std::shared_ptr<FakeItemManager> items = std::make_shared<FakeItemManager>();
    std::shared_ptr<FakePlacementObjectManager> placements = std::make_shared<FakePlacementObjectManager>(log, *objects);
    std::shared_ptr<FakeBackground> background = std::make_shared<FakeBackground>(log);
    std::shared_ptr<FakeCamera> camera = std::make_shared<FakeCamera>(log);
    std::shared_ptr<FakeBattleUI> ui = std::make_shared<FakeBattleUI>(log);
    std::shared_ptr<FakeSound> sound = std::make_shared<FakeSound>(log);
    std::shared_ptr<FakeDebugCompareSource> debugCompare = std::make_shared<FakeDebugCompareSource>();

    // Adds an object of fake kind T under `name` (a ball, player, enemy, item, obstacle ...).
    template <class T, class... A>
    T& Add(const std::string& name, const Engine::Guid& guid, A&&... more) {
        // Arguments after the guid go on to T's constructor, so a skill panel takes its card index
        // here while a ball needs none.
        auto o = std::make_shared<T>(log, name, guid, std::forward<A>(more)...);
        // The registry shares ownership, so the reference returned stays valid as long as the
        // entry does and callers need not hold a pointer. Repeated names or guids are not
        // rejected: equal names mix their lines in the log, and equal guids hide the later object
        // from Find.
        objects->objects.push_back(o);
        return *o;
    }
    // `count` is the total wanted, not the number to add. With two groups present, a call with 5
    // creates indices 2, 3 and 4, and a following call with 3 does nothing. Each group's index
    // thus matches its place in the vector, which is how it is looked up.
    void AddFormationGroups(int count) {
        for (int i = static_cast<int>(formations->groups.size()); i < count; ++i) {
            formations->groups.push_back(std::make_unique<FakeEnemyPositionGroup>(log, i));
        }
    }

    // Each fake is provided under its port interface, named explicitly because the pointer's own
    // type is the fake's class. The world is given the same shared objects the test holds, so
    // fields changed and objects added after this call still take effect. Installing one
    // BattleFakes into two worlds would mix both worlds' calls in one log.
    void Install(Engine::World& world) const {
        world.Provide<BP::IBattleDirector>(director);
        world.Provide<BP::IGameShotController>(shot);
        world.Provide<BP::IGameWaveController>(wave);
        world.Provide<BP::IQuestData>(quest);
        world.Provide<BP::IObjectRegistry>(objects);
        world.Provide<BP::IBallManager>(balls);
        world.Provide<BP::IPlayerManager>(players);
        world.Provide<BP::IEnemyManager>(enemies);
        world.Provide<BP::IEnemyPositionManager>(formations);
        world.Provide<BP::IEnemyTurnSkillTable>(turnSkills);
        world.Provide<BP::ISkillManager>(skills);
        world.Provide<BP::IAbilityManager>(abilities);
        world.Provide<BP::IBulletManager>(bullets);
        world.Provide<BP::IEffectManager>(effects);
        world.Provide<BP::IItemManager>(items);
        world.Provide<BP::IPlacementObjectManager>(placements);
        world.Provide<BP::IGameBackground>(background);
        world.Provide<BP::IGameCamera>(camera);
        world.Provide<BP::IBattleUI>(ui);
        world.Provide<BP::IRoomSound>(sound);
        world.Provide<BP::IDebugCompareSource>(debugCompare);
    }
};

}  // namespace OvaniTest

