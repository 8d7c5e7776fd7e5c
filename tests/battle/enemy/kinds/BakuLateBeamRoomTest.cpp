// The baku's big attack in a room of two whose second client hears the room late: it is held,
// as a stalled client is, from the moment the turn player's baku begins to charge until that
// baku, its beam fired, has been hit again once play came back. The held client then hears the
// firing and that hit in one frame, before its own darkening is over. The hit must land on the
// beam as it did on the turn player's baku: counted toward the charge's cancel there, it had left
// the late client's baku standing in its beam with the hit's damage counted, and the turn
// player's waiting with none (a barrier's digest of 4 and 1028 against 1 and 0).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "battle/GalleryQuest.h"
#include "battle/enemy/kinds/EnemyBakuController.h"
#include "net/room/AppNetworkManager.h"

namespace {

using Baku = Ovani::Battle::EnemyBakuController;
using Ovani::ObjectState;

// The gallery's baku that charges its big attack (the landed one), while it lives.
Baku* ChargingBaku(Engine::World& world) {
    for (Baku* b : battle_test::EnemiesOf<Baku>(world)) {
        if (b->isUseActiveSkill && b->life > 0) return b;
    }
    return nullptr;
}

TEST(BakuLateBeamRoom, AHitHeardWithTheFiringLandsOnTheBeamAsOnTheTurnPlayersBaku) {
    enum class Phase { BeforeCharge, Held, Released, Done } phase = Phase::BeforeCharge;
    size_t turn = 0;
    int32_t lifeAtBeam = -1;
    // The late client's baku before its frame: not yet in its beam, and its life.
    bool lateBeforeBeam = false;
    int32_t lateLife = 0;
    bool lateHitBeforeItsBeam = false;
    const auto perFrame = [&](battle_test::BattleRoom& room, long long) {
        switch (phase) {
            case Phase::BeforeCharge:
                for (size_t i = 0; i < 2; ++i) {
                    Engine::World& world = room.client(i).world;
                    const bool mine = room.client(i).Do([&] { return Ovani::AppNetworkManager::Of(world).IsMyTurn(); });
                    const Baku* baku = ChargingBaku(world);
                    if (!mine || !baku || !baku->IsState(ObjectState::Event)) continue;
                    turn = i;
                    phase = Phase::Held;
                    room.held = [&phase, late = 1 - i](size_t client, long long) { return phase == Phase::Held && client == late; };
                }
                break;
            case Phase::Held: {
                const Baku* baku = ChargingBaku(room.client(turn).world);
                if (!baku) {
                    phase = Phase::Done;
                } else if (lifeAtBeam < 0 && baku->IsState(ObjectState::Attack)) {
                    lifeAtBeam = baku->life;
                } else if (lifeAtBeam >= 0 && baku->life < lifeAtBeam) {
                    phase = Phase::Released;
                    const Baku* late = ChargingBaku(room.client(1 - turn).world);
                    lateBeforeBeam = late && !late->IsState(ObjectState::Attack);
                    lateLife = late ? late->life : 0;
                }
                break;
            }
            case Phase::Released: {
                // Frame by frame, until the late client's baku takes the hit.
                const Baku* late = ChargingBaku(room.client(1 - turn).world);
                if (!late || late->life < lateLife) {
                    lateHitBeforeItsBeam = lateBeforeBeam && late;
                    phase = Phase::Done;
                    break;
                }
                lateBeforeBeam = !late->IsState(ObjectState::Attack);
                break;
            }
            case Phase::Done: break;
        }
    };
    const battle_test::GalleryRun run = battle_test::PlayGalleryRoom(2, 9004, {}, 54000, battle_test::GalleryScript(), perFrame);
    // The hold came where it is meant to: the late client's baku had not begun its beam as the
    // frame that brought the hit began.
    ASSERT_EQ(phase, Phase::Done);
    EXPECT_TRUE(lateHitBeforeItsBeam);
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 5}));
    EXPECT_EQ(battle_test::FirstParting(run), "");
}

}  // namespace
