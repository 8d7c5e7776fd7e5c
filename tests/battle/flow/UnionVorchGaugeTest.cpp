// The director's union gauge as a union soul charges it: up to the capacity, silently when the
// capacity is reached exactly, with the full-up sound when the charge would pass it, nothing
// once full, the union vorch button showing it each time. And the strike's flare by attribute.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleWorld.h"
#include "battle/actuator/BulletUnionVorchController.h"
#include "battle/ports/UnionVorchPorts.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "battle/standin/PresentationStandIns.h"
#include "engine/core/World.h"

namespace {

using Ovani::AttributeID;
using Ovani::BulletUnionVorchController;

TEST(UnionVorchGauge, AUnionSoulChargesToTheCapacityAndOnlyAnOverflowSoundsFullUp) {
    struct Row {
        const char* name;
        int32_t capacity, charge, step;
        std::vector<int32_t> after;  // the charge after each union soul
        int fullUps;
    } rows[] = {
        {"capacity 4 at 3 plus 1 reaches 4 silently; a further soul changes nothing", 4, 3, 1, {4, 4}, 0},
        {"capacity 5 at 4 plus 2 stops at 5 with the full-up sound", 5, 4, 2, {5}, 1},
    };
    battle_test::BattleWorld battle;
    battle.Start();
    auto sounds = battle.Do([&] { return Ovani::Battle::BattleSoundRecorder::ProvideTo(battle.world()); });
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const int fullUpsBefore = sounds->Count("SE(90000)");
        battle.Do([&] {
            battle.director->SetupUnionVorchParameter(r.charge, r.capacity);
            battle.director->unionVorchAddNum = r.step;
        });
        for (int32_t want : r.after) {
            battle.Do([&] {
                auto* gauge = battle.world().Find<Ovani::BattlePorts::IUnionVorchGauge>();
                ASSERT_NE(gauge, nullptr);
                gauge->AddUnionVorchParameter();
            });
            EXPECT_EQ(battle.director->unionVorchParameter.ChargeNumber, want);
            EXPECT_EQ(battle.director->unionVorchParameter.ChargeMaxNumber, r.capacity);
            // The union vorch button shows the charge of the capacity.
            EXPECT_EQ(battle.standIns->ui->assistGauge.charge, want);
            EXPECT_EQ(battle.standIns->ui->assistGauge.max, r.capacity);
        }
        EXPECT_EQ(sounds->Count("SE(90000)") - fullUpsBefore, r.fullUps);
    }
}

TEST(UnionVorchGauge, TheStrikeFlaresInItsAttributesColourAndRedForAnyOther) {
    const struct {
        AttributeID attribute;
        int32_t effect;
    } rows[] = {{AttributeID::Red, 13},   {AttributeID::Blue, 14},   {AttributeID::Green, 15}, {AttributeID::Yellow, 16},
                {AttributeID::Purple, 17}, {AttributeID::None, 13}, {AttributeID::Invalid, 13}};
    for (const auto& r : rows) {
        EXPECT_EQ(static_cast<int32_t>(BulletUnionVorchController::GetEffectID(r.attribute)), r.effect)
            << static_cast<int32_t>(r.attribute);
    }
}

}  // namespace
