#pragma once
// The kind gallery's quests as their battles without a session read them: the master set the
// stand-in servers serve (tests/fixtures/master/served, where make_fixtures.py joins every
// family of tests/fixtures/master/gallery) and the waves of tests/fixtures/waves/gallery. Quest
// 9000 is the enemy gallery, 9001..9003 the bullet galleries; the room run and the tests play
// them, the main job's solo battle reads the same rows and waves from its session's downloads.
//
//   auto waves = OvaniClient::UseGalleryQuest(battle, 9000);                 // its own waves
//   auto waves = OvaniClient::UseGalleryQuest(battle, 9000, {91001, 91002}); // these, in order
#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FixtureMaster.h"
#include "FixtureQuestData.h"
#include "GalleryQuests.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/flow/InGameUserCard.h"
#include "net/api/game/GameRequests.h"
#include "battle/setup/BattleSetup.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/standin/BattleStandIns.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/standin/QuestWavesStandIn.h"
#include "data/master/MasterDataManager.h"
#include "data/master/QuestRecords.h"

namespace OvaniClient {

inline constexpr uint32_t kEnemyGalleryQuestId = 9000;
inline constexpr uint32_t kGalleryQuestIds[] = {9000, 9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 9010, 9011, 9012, 9013, 9014, 9015, 9016, 9017, 9018, 9019, 9020, 9021, 9022, 9023, 9025, 9026, 9027, 9028, 9029, 9030, 9031, 9032, 9033, 9034, 9035, 9037};
inline bool IsGalleryQuest(uint32_t questId) { return questId >= 9000 && questId < 9100; }
inline std::vector<uint8_t> GalleryWaveAsset(uint32_t enemyPositionId) { return WaveAssetOf("gallery", enemyPositionId); }

// The quest's waves in play order: the one no other wave of the quest leads to, then its routes.
// Empty when the quest has no waves or its routes do not make one line.
inline std::vector<uint32_t> QuestWaveChain(const Ovani::Master::MasterDataManager& master, uint32_t questId) {
    const auto rows = master.GetQuestWaveList(questId);
    std::set<uint32_t> waves, led;
    for (const auto& row : rows) waves.insert(row->Id);
    for (uint32_t id : waves) {
        if (auto route = master.GetQuestWaveRoutes(id); route && waves.count(route->NextQuestWaveId)) led.insert(route->NextQuestWaveId);
    }
    std::vector<uint32_t> chain;
    for (uint32_t id : waves) {
        if (!led.count(id)) chain.push_back(id);
    }
    if (chain.size() != 1) return {};
    // Bounded by the quest's waves, so a route leading back cannot loop.
    while (chain.size() < waves.size()) {
        const auto route = master.GetQuestWaveRoutes(chain.back());
        if (!route || !waves.count(route->NextQuestWaveId)) break;
        chain.push_back(route->NextQuestWaveId);
    }
    return chain.size() == waves.size() ? chain : std::vector<uint32_t>{};
}

// The routes table of one line of waves, replacing the served one: a test's own choice of waves
// plays in its order.
inline OvaniFixtures::MasterFixtureTable WaveLineRoutes(const std::vector<uint32_t>& waveIds) {
    std::string json =
        R"({"table": "quest_wave_routes", "keys": {"Id": 1, "QuestWaveId": 2, "NextQuestWaveId": 3, "Conditional": 4,)"
        R"( "ConditionalValue": 5, "ConditionalNextQuestWaveId": 6}, "rows": [)";
    for (size_t i = 0; i < waveIds.size(); ++i) {
        const std::string id = std::to_string(waveIds[i]);
        const std::string next = i + 1 < waveIds.size() ? std::to_string(waveIds[i + 1]) : "0";
        json += std::string(i ? ", " : "") + R"({"Id": )" + id + R"(, "QuestWaveId": )" + id + R"(, "NextQuestWaveId": )" + next +
                R"(, "Conditional": 0, "ConditionalValue": 0, "ConditionalNextQuestWaveId": 0})";
    }
    json += "]}";
    return OvaniFixtures::BuildMasterTable(json, MasterFixtureLoadOptions());
}

// The card's special move as the battle's own card reads it: its first effect names the ball.
inline void UseGallerySpecialMove(Ovani::Battle::QuestDataStandIn::Card& slot, const Ovani::Battle::InGameUserCard& card) {
    const auto& effects = card.SpecialMoveEffectList();
    if (!card.SpecialMove() || effects.empty() || !effects.front()) return;
    const auto& effect = *effects.front();
    slot.specialMove = effect.Id;
    slot.specialMoveBallSkill = static_cast<int32_t>(effect.BehaviorType);
    slot.specialMoveCost = static_cast<int32_t>(card.SpecialMove()->Cost);
    slot.specialMovePower = static_cast<int32_t>(effect.Power);
    slot.specialMoveTimeMs = static_cast<int32_t>(effect.Time);
    slot.specialMoveAttribute = Ovani::Battle::InGameDataManager::GetAttributeID(effect.Attribute);
    slot.specialMoveParams = {effect.Param1, effect.Param2, effect.Param3, effect.Param4, effect.Param5, effect.Param6, effect.Param7};
    slot.specialMoveResourceId = effect.ResourceId;
    slot.specialMoveSizeX = effect.SizeX;
    slot.specialMoveCriticalRate = card.SpecialMoveCriticalRate();
}

// The quest's deck, if it has one (tests/fixtures/api/gallery_quests.json), dealt over the quest
// stand-in's card slots in turn: each card's id, and its player skills as the battle's own card
// reads them from the master rows. Throws (RequireSetUp) on a card the rows cannot build.
inline void UseGalleryDeck(Ovani::Battle::BattleSetup& battle, const Ovani::Master::MasterDataManager& master,
                           uint32_t questId) {
    for (const OvaniTest::GalleryQuest& quest : OvaniTest::LoadGalleryQuests()) {
        if (quest.id != questId || quest.deck.empty()) continue;
        auto& cards = battle.standIns->quest->cards;
        for (size_t i = 0; i < cards.size(); ++i) {
            auto info = std::make_shared<Ovani::Api::Game::CardInfo>();
            info->CardId = quest.deck[i % quest.deck.size()];
            info->SkillLevel = 1;
            info->Grade = 1;
            std::string error;
            const auto card = Ovani::Battle::InGameUserCard::Create(info, master, error);
            const std::string what = "the gallery's card " + std::to_string(info->CardId) + " builds: " + error;
            Ovani::Battle::RequireSetUp(card != nullptr, what.c_str());
            cards[i].cardId = info->CardId;
            cards[i].skillEffects.clear();
            for (const auto& effect : card->PlayerSkillEffectList()) {
                if (effect) cards[i].skillEffects.push_back({effect->Id, static_cast<int32_t>(effect->BehaviorType)});
            }
            UseGallerySpecialMove(cards[i], *card);
        }
    }
}

// A gallery quest on the battle's stand-ins, its master rows and waves read from the fixture
// folders: `waveIds` (quest wave ids of any gallery family, in play order) or, when empty, the
// quest's own waves; and the quest's deck, if it has one. Throws (RequireSetUp) when a wave has no row or no asset.
inline std::shared_ptr<Ovani::Battle::QuestWavesStandIn> UseGalleryQuest(Ovani::Battle::BattleSetup& battle, uint32_t questId,
                                                                       std::vector<uint32_t> waveIds = {}) {
    Ovani::Master::MasterDataManager* master = nullptr;
    battle.Do([&] {
        master = LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/served");
        if (waveIds.empty()) {
            waveIds = QuestWaveChain(*master, questId);
        } else {
            LoadMasterTables({WaveLineRoutes(waveIds)});
        }
    });
    const std::string what = "the gallery quest " + std::to_string(questId) + " has a line of waves";
    Ovani::Battle::RequireSetUp(!waveIds.empty(), what.c_str());
    Ovani::Battle::QuestPlan plan;
    plan.questId = questId;
    plan.waveIds = waveIds;
    plan.cardAttacks = {1001, 1002, 1003, 1004};
    auto waves = Ovani::Battle::UseQuest(battle, plan);
    battle.Do([&] {
        UseGalleryDeck(battle, *master, questId);
        for (uint32_t id : waveIds) {
            const auto row = master->GetQuestWave(id);
            const std::string rowWhat = "the gallery's wave " + std::to_string(id) + " has a row";
            Ovani::Battle::RequireSetUp(row != nullptr, rowWhat.c_str());
            waves->waves[id] = GalleryWaveAsset(row->EnemyPositionId);
        }
    });
    return waves;
}

}  // namespace OvaniClient
