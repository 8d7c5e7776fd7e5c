// The player skills' actuators against a recording battle: which bullets each creates, where,
// facing which way and how strong, and what it changes of the balls instead.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/actuator/ActuatePlayerSkills.h"
#include "battle/actuator/PlayerSkillBulletRules.h"
#include "battle/actuator/PlayerSkillField.h"
#include "battle/field/BallBuffLists.h"

namespace {

using Engine::Vector3;
using Ovani::ActuateSkillParam;
using Ovani::BulletCreateParam;
using Ovani::PlayerSkillField;
namespace Rules = Ovani::PlayerSkillBulletRules;

// Every creation the actuator asked for: by skill (the manager picks the kind) or by kind.
struct Creation {
    // The two creation overrides fill this struct by position, so the order of its fields must
    // match their brace lists.
    bool bySkill = false;
    int32_t id = 0;  // PlayerSkillID by skill, else ObjectID
    // Stays 0 for a creation by kind, since Create has no index to record.
    int32_t index = 0;
    Vector3 position, rotation;
    BulletCreateParam param;
};

// Stands in for the battle on both sides of an actuator: questions are answered from the maps and
// lists a test fills in, and requests are only logged. Nothing logged feeds back into the answers,
// so healing or buffing a ball leaves the ball list as it was.
class RecordingField final : public PlayerSkillField {
public:
    // Keyed by the skillTableID a panel carries. It starts empty, so a test that adds no record
    // exercises the missing-effect path.
    std::map<uint32_t, std::shared_ptr<Ovani::Master::PlayerSkillEffect>> effects;
    // Only card 0 exists unless a test adds more. With a power of 1500 its attack gives 1234 x
    // 1500 / 1000 = 1851.
    std::map<int32_t, int32_t> cardAttacks{{0, 1234}};
    // Empty by default, which means that there is no current ball and AddCurrentBallBuff refuses.
    std::vector<Ball> balls;
    std::vector<Vector3> hitEnemies;
    std::vector<Creation> created;
    // Ball, sound and effect requests share this one list, so comparing it checks their order
    // across kinds, and also that nothing else was logged.
    std::vector<std::string> calls;
    std::vector<std::pair<Ovani::PlayerSkillID, std::shared_ptr<Ovani::BallBuffParameter>>> buffs;

    // Makes the record on first use and returns the same one afterwards, so fields set earlier
    // survive a second call. The map holds it by shared pointer, so the reference stays good while
    // other records are added.
    Ovani::Master::PlayerSkillEffect& Effect(uint32_t id) {
        auto& e = effects[id];
        if (!e) e = std::make_shared<Ovani::Master::PlayerSkillEffect>();
        e->Id = id;
        return *e;
    }

    // Looks up with find, not the index operator, so asking for an unknown id yields null and adds
    // no empty record.
    Ovani::Master::Rec<Ovani::Master::PlayerSkillEffect> SkillEffect(uint32_t id) const override {
        const auto it = effects.find(id);
        return it == effects.end() ? nullptr : it->second;
    }
    // No value means there is no such card, which differs from a card whose attack is 0.
    std::optional<int32_t> CardAttack(int32_t cardIndex) const override {
        const auto it = cardAttacks.find(cardIndex);
        return it == cardAttacks.end() ? std::nullopt : std::optional<int32_t>(it->second);
    }
    void CreateBullet(Ovani::PlayerSkillID skillID, int32_t index, const Vector3& position, const Vector3& rotation,
                      const BulletCreateParam& param) override {
        created.push_back({true, static_cast<int32_t>(skillID), index, position, rotation, param});
    }
    void Create(Ovani::ObjectID objectID, const Vector3& position, const Vector3& rotation,
                const BulletCreateParam& param) override {
        created.push_back({false, static_cast<int32_t>(objectID), 0, position, rotation, param});
    }
    std::vector<Ball> ControlBalls() const override { return balls; }
    void AddBallLifeAll(int32_t v) override { calls.push_back("life " + std::to_string(v)); }
    void AddBallBarrierAll(int32_t v) override { calls.push_back("barrier " + std::to_string(v)); }
    void AddSafetyBarrierAll(int32_t v) override { calls.push_back("safety " + std::to_string(v)); }
    // Without a ball the buff is dropped and the caller gets false. Otherwise the shared pointer
    // is kept, so a test can go on ageing the buff after the actuator is gone.
    bool AddCurrentBallBuff(Ovani::PlayerSkillID key, std::shared_ptr<Ovani::BallBuffParameter> buff) override {
        if (balls.empty()) return false;
        buffs.emplace_back(key, std::move(buff));
        return true;
    }
    std::vector<Vector3> HitEnemyPositions() const override { return hitEnemies; }
    // The volume goes through std::to_string, which prints six decimals, so expected texts need
    // the form 1.000000.
    void PlaySE(Ovani::SoundID id, float volume) override {
        calls.push_back("se " + std::to_string(static_cast<int32_t>(id)) + " " + std::to_string(volume));
    }
    // Only the height of the position is logged; a wrong x or z would not show up in the expected
    // text.
    void ShowEffect(Ovani::EffectID id, const Vector3& at, std::string_view layer) override {
        calls.push_back("effect " + std::to_string(static_cast<int32_t>(id)) + " y=" + std::to_string(at.y) + " " +
                        std::string(layer));
    }
};

// A panel of card 0 picked at (1, 0, 4) by a ball turned to 30 degrees.
ActuateSkillParam Panel(uint32_t effectID) {
    ActuateSkillParam p;
    p.position = Vector3(1.0f, 0.0f, 4.0f);
    // The yaw is not zero, so a bullet that follows the ball's direction can be told from one with
    // a fixed direction.
    p.rotation = Vector3(0.0f, 30.0f, 0.0f);
    p.skillTableID = effectID;
    p.isSkillItem = true;
    // Filled in so that tests can see whether an actuator passes it on: the card attack bullets
    // must leave theirs empty, while a satellite for the record's own ball carries it.
    p.guidString = "ball-guid";
    p.cardIndex = 0;
    return p;
}

// Keeps the order of creation, so comparing the result checks the firing order as well as the
// angles.
std::vector<float> Yaws(const std::vector<Creation>& created) {
    std::vector<float> yaws;
    for (const Creation& c : created) yaws.push_back(c.rotation.y);
    return yaws;
}

TEST(PlayerSkillBulletRules, CardAttackIsScaledByThePowerInThousandthsWithoutWrapping) {
    struct Case {
        int32_t attack;
        uint32_t power;
        int32_t expected;
    } cases[] = {
        {1234, 1500, 1851},
        {1999, 1, 1},  // truncated toward zero
        {0, 1500, 0},
        // 100000 x 50000 wraps in 32 bits; in 64 bits it is 5,000,000.
        {100000, 50000, 5000000},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<uint32_t>::max(), std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        // 1234 x 1500 is 1851000, and a thousandth of it 1851. The last row's product is just
        // under 2^63, so it still fits a signed 64-bit integer, but its thousandth is far beyond
        // 32 bits and the result must stop at the largest int32_t.
        EXPECT_EQ(Rules::CardAttackPower(c.attack, c.power), c.expected) << c.attack << " x " << c.power;
    }
}

TEST(PlayerSkillBulletRules, RingsAndTwinsStandWhereTheirCountsSay) {
    // The step is a whole number of degrees: 360 / 7 is cut to 51, so the ring ends at 6 x 51 =
    // 306 and its last gap is wider than the others.
    EXPECT_EQ(Rules::PenetratorYaws(7), (std::vector<float>{0, 51, 102, 153, 204, 255, 306}));
    // A count of 0 falls back to sixteen. Their step is 22.5 cut to 22, hence 15 x 22 = 330 for
    // the last one.
    const auto sixteen = Rules::PenetratorYaws(0);
    ASSERT_EQ(sixteen.size(), 16u);
    EXPECT_EQ(sixteen[1], 22.0f);
    EXPECT_EQ(sixteen.back(), 330.0f);
    EXPECT_EQ(Rules::PenetratorYaws(-3).size(), 16u);

    // The spread starts half a step in: four bullets are 90 degrees apart, so the first stands at
    // 45.
    EXPECT_EQ(Rules::SpreadYaws(4), (std::vector<float>{45, 135, 225, 315}));
    EXPECT_EQ(Rules::SpreadYaws(0).size(), 16u);
    // Unlike the penetrator's, this step keeps its fraction: 360 / 16 = 22.5, and half of it is
    // 11.25.
    EXPECT_FLOAT_EQ(Rules::SpreadYaws(0).front(), 11.25f);
    // A negative count gives no spread at all, while the penetrator treats it like 0 and fires
    // sixteen.
    EXPECT_TRUE(Rules::SpreadYaws(-1).empty());

    // h = 2000 / 2000 = 1: two at z + h and z - 2h; three at z, z - 2h and z + 3h; one makes none.
    const Vector3 at(1.0f, 0.0f, 4.0f);
    // Returns the z of each position in order and checks on the way that x never moves.
    auto zs = [&](int32_t p1) {
        std::vector<float> out;
        for (const Vector3& v : Rules::TwinPositions(at, p1, 2000)) {
            EXPECT_EQ(v.x, at.x);
            out.push_back(v.z);
        }
        return out;
    };
    // From z = 4 with h = 1, a first parameter of 4 gives two positions, 4 + 1 and 4 - 2; one of 6
    // gives three, 4, 4 - 2 and 4 + 3.
    EXPECT_EQ(zs(4), (std::vector<float>{5.0f, 2.0f}));
    EXPECT_EQ(zs(6), (std::vector<float>{4.0f, 2.0f, 7.0f}));
    EXPECT_TRUE(zs(1).empty());
    EXPECT_TRUE(zs(-4).empty());
}

// The common form and its turned variants: one bullet of the skill's first kind.
TEST(PlayerSkillActuators, CardAttackBulletsCarryTheCardsScaledAttackInTheEffectsAttribute) {
    struct Case {
        const Ovani::ActuatePlayerSkill* actuator;
        int32_t skill;
        float yaw;
    };
    // The actuators are named locals because the cases below keep their addresses.
    const Ovani::ActuateSkillCrossLaser cross;
    const Ovani::ActuateSkillXShapeLaser xshape;
    const Ovani::ActuateSkillReflectLaser reflect;
    const Ovani::ActuateSkillCircleLaser circle;
    const Ovani::ActuateSkillLockOnTridentLaser trident;
    const Ovani::ActuateSkillLightningStrike lightning;
    // Only the reflecting laser takes the panel's yaw of 30; the X shape is fixed at -45 and the
    // others at 0.
    const Case cases[] = {{&cross, 5, 0.0f}, {&xshape, 6, -45.0f}, {&reflect, 16, 30.0f},
                          {&circle, 24, 0.0f}, {&trident, 37, 0.0f}, {&lightning, 33, 0.0f}};
    for (const Case& c : cases) {
        RecordingField field;
        auto& effect = field.Effect(9201);
        effect.Power = 1500;
        // The cast takes the type from the field itself, so the test need not name it. The bullet
        // must carry the same number.
        effect.Attribute = static_cast<decltype(effect.Attribute)>(3);
        c.actuator->Actuate(Panel(9201), field);
        // Stops the test here if no bullet was made, since the next line reads the first element.
        ASSERT_EQ(field.created.size(), 1u) << c.skill;
        const Creation& made = field.created[0];
        EXPECT_TRUE(made.bySkill);
        EXPECT_EQ(made.id, c.skill);
        EXPECT_EQ(made.index, 0);
        EXPECT_EQ(made.position, Vector3(1.0f, 0.0f, 4.0f));
        EXPECT_EQ(made.rotation, Vector3(0.0f, c.yaw, 0.0f)) << c.skill;
        EXPECT_EQ(made.param.AttackPower, 1851);
        EXPECT_EQ(made.param.Attribute, 3);
        EXPECT_TRUE(made.param.IsSkillItem);
        EXPECT_EQ(made.param.SkillTableID, 9201u);
        EXPECT_EQ(made.param.ShooterType, 0) << "the bullet manager names the shooter";
        EXPECT_TRUE(made.param.GuidString.empty());
    }
}

TEST(PlayerSkillActuators, AMissingEffectOrCardCreatesNothing) {
    const Ovani::ActuateSkillCrossLaser cross;
    const Ovani::ActuateSkillTwinVerticalLaser twin;
    const Ovani::ActuateSkillPenetrateSpreadBullet spread;
    const Ovani::ActuateSkillSatelliteBullet satellite;
    const Ovani::ActuateSkillBallLifeHeal heal;
    const Ovani::ActuateSkillTransfixBuff transfix;
    // The list's type is spelled out because the addresses have different pointer types, from
    // which a plain braced list could not deduce a common one.
    for (const Ovani::ActuatePlayerSkill* actuator :
         std::initializer_list<const Ovani::ActuatePlayerSkill*>{&cross, &twin, &spread, &satellite, &heal, &transfix}) {
        RecordingField noEffect;
        // With a ball present, an empty buff list must come from the missing effect and not from
        // the field refusing the buff.
        noEffect.balls = {{"b1", 7}};
        actuator->Actuate(Panel(9201), noEffect);
        EXPECT_TRUE(noEffect.created.empty());
        EXPECT_TRUE(noEffect.calls.empty());
        EXPECT_TRUE(noEffect.buffs.empty());

        RecordingField noCard;
        auto& e = noCard.Effect(9201);
        e.Param1 = 4000;
        e.Param2 = 2000;
        ActuateSkillParam p = Panel(9201);
        // The field knows card 0 only, so CardAttack has no value here while the effect record
        // does exist.
        p.cardIndex = 3;
        actuator->Actuate(p, noCard);
        // This half looks at bullets only; what the heal or the buff records without a card is not
        // checked.
        EXPECT_TRUE(noCard.created.empty());
    }
}

TEST(PlayerSkillActuators, RingsAndPairsOfBullets) {
    {  // the penetrator: the effect's own power, made directly at the ball's height, with its sound
        RecordingField field;
        auto& e = field.Effect(11);
        e.Param1 = 7;
        e.Power = 800;
        e.SizeX = 1500;
        ActuateSkillParam p = Panel(11);
        p.isSkillItem = false;
        Ovani::ActuateSkillBulletPenetrator().Actuate(p, field);
        EXPECT_EQ(Yaws(field.created), Rules::PenetratorYaws(7));
        for (const Creation& c : field.created) {
            EXPECT_FALSE(c.bySkill);
            EXPECT_EQ(c.id, 41);
            EXPECT_FLOAT_EQ(c.position.y, 1.0f / 3.0f);
            // The power is used as it stands. Scaled by the card it would have been 1234 x 800 /
            // 1000 = 987.
            EXPECT_EQ(c.param.AttackPower, 800);
            // SizeX counts in thousandths, so 1500 becomes a scale of 1.5.
            EXPECT_FLOAT_EQ(c.param.Scale, 1.5f);
            EXPECT_FALSE(c.param.IsSkillItem);
            EXPECT_EQ(c.param.Attribute, 0);
        }
        // The sound plays once for the whole ring, not once for each bullet.
        EXPECT_EQ(field.calls, (std::vector<std::string>{"se 40005 1.000000"}));
    }
    {  // without its effect record it still fires its default ring
        RecordingField field;
        // With no record the count falls back to sixteen and the power to 0, which is why this
        // actuator is not among those that must create nothing without an effect.
        Ovani::ActuateSkillBulletPenetrator().Actuate(Panel(11), field);
        EXPECT_EQ(field.created.size(), 16u);
        EXPECT_EQ(field.created[0].param.AttackPower, 0);
    }
    {  // the spread: card attack, by skill, turned by half a step
        RecordingField field;
        auto& e = field.Effect(12);
        e.Param1 = 4;
        e.Power = 1000;
        e.SizeX = 500;
        Ovani::ActuateSkillPenetrateSpreadBullet().Actuate(Panel(12), field);
        EXPECT_EQ(Yaws(field.created), (std::vector<float>{45, 135, 225, 315}));
        for (const Creation& c : field.created) {
            EXPECT_EQ(c.id, 12);
            // A power of 1000 leaves the card's attack unchanged: 1234 x 1000 / 1000.
            EXPECT_EQ(c.param.AttackPower, 1234);
            EXPECT_FLOAT_EQ(c.param.Scale, 0.5f);
            EXPECT_FLOAT_EQ(c.position.y, 1.0f / 3.0f);
        }
    }
    {  // the cross reflect: four reflecting lasers on the diagonals
        RecordingField field;
        // No count is set on the record: the four directions do not depend on Param1.
        field.Effect(36).Power = 1000;
        Ovani::ActuateSkillCrossReflectLaser().Actuate(Panel(36), field);
        EXPECT_EQ(Yaws(field.created), (std::vector<float>{45, 135, 225, 315}));
        // The bullets are created under the reflecting laser's skill, 16, not under the 36 of this
        // effect.
        for (const Creation& c : field.created) EXPECT_EQ(c.id, 16);
    }
    {  // the horizontal twins turn across the field
        RecordingField field;
        auto& e = field.Effect(35);
        e.Param1 = 4;
        e.Param2 = 2000;
        Ovani::ActuateSkillTwinHorizonLaser().Actuate(Panel(35), field);
        ASSERT_EQ(field.created.size(), 2u);
        EXPECT_EQ(field.created[0].id, 35);
        EXPECT_EQ(field.created[0].rotation, Vector3(0.0f, 90.0f, 0.0f));
        // With h = 2000 / 2000 = 1 the second twin stands at z = 4 - 2 = 2; the quarter turn
        // changes the rotation, not the axis along which the pair is spaced.
        EXPECT_EQ(field.created[1].position, Vector3(1.0f, 0.0f, 2.0f));
    }
}

TEST(PlayerSkillActuators, SatellitesFollowTheRecordTheCurrentBallOrEveryBall) {
    struct Case {
        // Chooses whom the satellites follow: 1000 the ball named in the record, 2000 the first
        // ball listed, 3000 each ball listed. 500 and 4000 create none, even with a ball there.
        int32_t param1;
        std::vector<PlayerSkillField::Ball> balls;
        std::vector<std::string> guids;
        // A satellite made from the record alone has 0 here, since the entry id comes from a
        // listed ball.
        std::vector<uint32_t> entryIDs;
    } cases[] = {
        {1000, {}, {"ball-guid"}, {0}},
        {2000, {}, {}, {}},
        {2000, {{"b1", 71}, {"b2", 72}}, {"b1"}, {71}},
        {3000, {{"b1", 71}, {"b2", 72}}, {"b1", "b2"}, {71, 72}},
        {3000, {}, {}, {}},
        {4000, {{"b1", 71}}, {}, {}},
        {500, {{"b1", 71}}, {}, {}},
    };
    for (const Case& c : cases) {
        RecordingField field;
        field.balls = c.balls;
        field.Effect(18).Param1 = c.param1;
        ActuateSkillParam p = Panel(18);
        p.leftTime = 2.5f;
        Ovani::ActuateSkillSatelliteBullet().Actuate(p, field);
        std::vector<std::string> guids;
        std::vector<uint32_t> entries;
        for (const Creation& made : field.created) {
            EXPECT_EQ(made.id, 18);
            EXPECT_EQ(made.param.LeftTime, 2.5f);
            // The panel's yaw of 30 is not passed on.
            EXPECT_EQ(made.rotation, Vector3());
            guids.push_back(made.param.GuidString);
            entries.push_back(made.param.EntryBallSkillID);
        }
        EXPECT_EQ(guids, c.guids) << c.param1;
        EXPECT_EQ(entries, c.entryIDs) << c.param1;
    }
}

TEST(PlayerSkillActuators, SkillsWithoutCardAttack) {
    {  // thunder: a bolt on every enemy that can be hit, 0.05 s apart
        RecordingField field;
        field.hitEnemies = {Vector3(1, 0, 8), Vector3(-2, 0, 9), Vector3(0, 0, 12)};
        Ovani::ActuateSkillThunder().Actuate(Panel(1), field);
        ASSERT_EQ(field.created.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(field.created[i].id, 52);
            EXPECT_EQ(field.created[i].position, field.hitEnemies[i]);
            // The delay follows the order of the enemy list: 0, 0.05 and 0.1 seconds.
            EXPECT_FLOAT_EQ(field.created[i].param.DelayTime, 0.05f * static_cast<float>(i));
            EXPECT_EQ(field.created[i].param.SkillTableID, 1u);
            // The panel's skill item flag is set, yet the bolt must not carry it.
            EXPECT_FALSE(field.created[i].param.IsSkillItem);
        }
    }
    {  // the bomb, and its explosion shown here only
        RecordingField field;
        Ovani::ActuateSkillBulletExplosion().Actuate(Panel(9), field);
        ASSERT_EQ(field.created.size(), 1u);
        EXPECT_EQ(field.created[0].id, 9);
        EXPECT_FALSE(field.created[0].param.IsSkillItem);
        EXPECT_EQ(field.created[0].param.AttackPower, 0);
        EXPECT_EQ(field.calls, (std::vector<std::string>{"effect 21 y=0.833333 TransparentFX"}));
    }
    {  // the one-way laser carries the record's own flags, made directly
        RecordingField field;
        ActuateSkillParam p = Panel(11);
        // Set by hand because Panel leaves it alone; the laser must carry both this flag and the
        // panel's skill item flag.
        p.isEnemy = true;
        Ovani::ActuateSkillOnewayLaser().Actuate(p, field);
        ASSERT_EQ(field.created.size(), 1u);
        EXPECT_EQ(field.created[0].id, 59);
        EXPECT_FALSE(field.created[0].bySkill);
        EXPECT_TRUE(field.created[0].param.IsEnemy);
        EXPECT_TRUE(field.created[0].param.IsSkillItem);
    }
    {  // the ball adders take the effect's power
        RecordingField field;
        field.Effect(13).Power = 3000;
        Ovani::ActuateSkillBallLifeHeal().Actuate(Panel(13), field);
        Ovani::ActuateSkillBallBarrier().Actuate(Panel(13), field);
        Ovani::ActuateSkillSafetyBarrier().Actuate(Panel(13), field);
        Ovani::ActuateSkillLargeBall().Actuate(Panel(13), field);
        // Four actuators ran but three lines are expected: the large ball asks for none of the
        // logged changes. The power arrives whole, not in thousandths.
        EXPECT_EQ(field.calls, (std::vector<std::string>{"life 3000", "barrier 3000", "safety 3000"}));
        EXPECT_TRUE(field.created.empty());
    }
}

TEST(PlayerSkillActuators, TheTransfixBuffPiercesAndStrengthensTheCurrentBallForFiveSeconds) {
    // With no ball the field refuses the buff, and the actuator must cope with that.
    RecordingField none;
    none.Effect(17).BehaviorType = 17;
    Ovani::ActuateSkillTransfixBuff().Actuate(Panel(17), none);
    EXPECT_TRUE(none.buffs.empty());

    RecordingField field;
    field.balls = {{"b1", 0}};
    field.Effect(17).BehaviorType = 17;
    Ovani::ActuateSkillTransfixBuff().Actuate(Panel(17), field);
    ASSERT_EQ(field.buffs.size(), 1u);
    EXPECT_EQ(field.buffs[0].first, static_cast<Ovani::PlayerSkillID>(17));
    // The reference is valid as long as field.buffs keeps the shared pointer.
    Ovani::BallBuffParameter& buff = *field.buffs[0].second;
    EXPECT_TRUE(buff.HasBuffType(Ovani::BallBuffType::Transfix));
    EXPECT_FLOAT_EQ(buff.GetTotalAttackRate(), 0.2f);
    // The two steps fall on either side of five seconds, 4.9 and then 5.1 in total, so float
    // rounding at the exact limit cannot decide the result.
    buff.Update(4.9f);
    EXPECT_TRUE(buff.IsValid());
    buff.Update(0.2f);
    EXPECT_FALSE(buff.IsValid());
}

}  // namespace
