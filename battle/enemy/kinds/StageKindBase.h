#pragma once
// What the stage bosses and their field parts share (the sand, magma, ice-flame, onion and
// underground families): one clip table per kind, "<prefix>appear", "move", "wait", "damage",
// "dead" and "dead_finish", played in the matching states (appear and move at once, the wait,
// damage and dead with the enemy's blend where the kind asks for it), the template their bodies
// are built on, timers every client draws alike from the enemy's shared seed, the kinds' resume
// line, and the invincibility window the turn player alone decides.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/kinds/ChargeBossParts.h"
#include "battle/field/InterruptedRecordsJson.h"
#include "net/ports/EnemyKindPorts.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani::Battle {

class StageKindBase : public EnemyBaseController,
                      public Network::Ports::IDamageHoldingEnemy,
                      public Network::Ports::IStageKindSteps {
public:
    // The hashes of one name set (0 for a name the kind does not have).
    struct Clips {
        int32_t appear = 0, move = 0, wait = 0, damage = 0, dead = 0, deadFinish = 0;
        // Which of wait, damage and dead fade over the enemy's blend (the others switch at once).
        bool blendWait = true, blendDamage = true, blendDead = true;
        // The clips of "<prefix><name>"; a name left empty has none.
        static Clips Of(const std::string& prefix, bool hasMove, bool hasDamage, bool hasDeadFinish);
    };
    static int32_t Hash(const std::string& name);

    int32_t GetWaitAnimeNameHash(int32_t) const override { return clips().wait; }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return clips().damage; }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return clips().dead; }
    int32_t GetDeadFinishAnimeNameHash(int32_t) const override { return clips().deadFinish; }

    // The invincibility window of the kind (a boss's after its signal or its sink). The turn
    // player's copy decides it: while it runs that client sends no damage, and every client
    // applies the damage it receives without asking its own timer, so a hit lands everywhere or
    // nowhere.
    bool IsHoldingDamage() const override { return windowTimer_ > 0.0f; }
    // Opens the window for that long (the object's invincibility timer runs as well).
    void OpenInvincibleWindow(float seconds);

    // Seconds drawn from [minMs, maxMs) thousandths with the enemy's shared seed (its `draw`-th
    // draw), so every client draws the same; `fallback` unless 1 <= min < max.
    float SharedSeconds(int32_t minMs, int32_t maxMs, int32_t draw, float fallback) const;
    // The current ball spent life this frame. Asked in the late pass: the ball spends it in its
    // own update, which may come after the enemy's. These frames are not alike from client to
    // client: the others start and end the ball's play, and take its hit stops and slows, as the
    // turn player's events reach them, so a count of them is only the turn player's to act on.
    static bool IsBallPlayFrame();
    // A frame of ball play on the copy that takes the kind's timed steps: the turn player's (the
    // only one in a battle alone), before its ball has ended, so that every step it takes reaches
    // the others before the end of the play does.
    bool IsStepDecidingFrame() const { return IsStepDecidingFrameOf(*this); }
    // The same for any enemy that takes timed steps (a kind not of this base: the ferris wheel).
    static bool IsStepDecidingFrameOf(const EnemyBaseController& enemy);
    // The turn player's copy takes `step`: every client applies it through ApplyStep as the
    // room's event reaches it (this one at once).
    void DecideStep(int32_t step);
    // The kind's own steps; none by default.
    bool ApplyStep(int32_t, const Engine::Vector3&) override { return false; }
    // The parameter row's Param1 and Param2 (0 without a row).
    int32_t Param1() const;
    int32_t Param2() const;

    // The template: the enemy body with the base's clips and "<prefix>" + each of `names` (the
    // loops: wait and move).
    static Engine::SceneObject* BuildBody(Engine::Scene& scene, const char* name, const std::string& prefix,
                                          std::initializer_list<const char*> names);
    // Adds "<prefix>" + each of `names` to a body's animator.
    static void AddClips(Engine::SceneObject* body, const std::string& prefix, std::initializer_list<const char*> names);

protected:
    // What the kind takes from its rows (its parameter row, its active attacks): at its appearance,
    // and at the first frame, wait or late pass that finds it not yet done (an enemy may stand on
    // the field before its rows are read). True once it is done.
    virtual bool SetUpFromRows() { return true; }
    void EnsureSetUp();
    void Initialize() override;
    void Start() override;
    void LateUpdateObject(float deltaTime) override;
    // The kind's name set now (a kind with two faces answers its current one).
    virtual const Clips& clips() const = 0;
    void Play(int32_t hash, bool blend) const;
    void InitAppear() override;
    void InitMove() override;
    void InitWait() override;
    void InitDamage() override;
    void InitDead() override;
    void UpdateObject(float deltaTime) override;
    std::string DigestState() const override;
    // The kind's suspend line: the base's record with the kind's fields.
    template <class Record>
    void StackKindRecord(const Record& record) const {
        StackKindLine(Engine::JsonUtility::ToJson(record));
    }
    void StackKindLine(const std::string& json) const;
    ChargeBoss::MomentHooks hooks_;
    void OnDestroy() override;

private:
    // Seconds the window has left; a hit's own short invincibility does not stretch or end it.
    float windowTimer_ = 0.0f;
    bool setUp_ = false;
};

}  // namespace Ovani::Battle
