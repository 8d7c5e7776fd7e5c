#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/system/loading/SpriteAsset.h"
#include "battle/player/BattleAssets.h"
#include "battle/player/CardManager.h"
#include "engine/core/Debug.h"
#include "support/PlayerFakes.h"

namespace {

using Ovani::Battle::CardManager;
using OvaniTest::FakeCardBattle;

class CardManagerTest : public OvaniTest::BattleAssetsTest {
protected:
    CardManagerTest() {
        cards_->Install(world_, cards_);
        world_.Provide<OvaniTest::PP::IBattleSound>(sound_);
    }
    CardManager& StartCards() {
        StartAssets();
        manager_ = Make("CardManager")->AddComponent<CardManager>();
        return *manager_;
    }
    // On failure ASSERT_TRUE leaves only this function, not the test: Result() is not asked of an
    // unfinished task, but the lines after Run still execute. The task is taken by value, which is
    // why the tests move named ones in.
    template <class T>
    void Run(Engine::Task<T> task) {
        ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
        task.Result();
    }
    // The red channel tells which picture was loaded.
    static float Shade(const std::shared_ptr<Engine::Sprite>& sprite) {
        // A missing sprite gives -1, which no loaded picture can, since red lies between 0 and 1.
        // Eight bits round the shade, 0.75 becoming 191 / 255 = 0.749, hence the tolerance of 0.01
        // in the tests.
        if (!sprite || !sprite->texture()) return -1.0f;
        return sprite->texture()->GetPixel32(0, 0).r / 255.0f;
    }

    // Both fakes write into fakes_.log, so one list shows the order of calls across items, sounds
    // and cards. fakes_ belongs to a base class and therefore exists before these members are
    // built.
    std::shared_ptr<FakeCardBattle> cards_ = std::make_shared<FakeCardBattle>(fakes_.log);
    std::shared_ptr<OvaniTest::FakeBattleSound> sound_ = std::make_shared<OvaniTest::FakeBattleSound>(fakes_.log);
    CardManager* manager_ = nullptr;
};

// Card ids are padded to nine digits and combo action ids to four, in folder and file name alike:
// 5 becomes 000000005 and 12 becomes 0012.
TEST_F(CardManagerTest, AddressesCarryTheIdInFixedDigits) {
    EXPECT_EQ(CardManager::CardIconAddress(27000101), "Cards/cad027000101/tmb_cad027000101.png");
    EXPECT_EQ(CardManager::SkillPanelAddress(5), "Cards/cad000000005/pnl_cad000000005.png");
    EXPECT_EQ(CardManager::ComboIllustAddress(5), "Cards/cad000000005/ill_cmb_cad000000005.png");
    EXPECT_EQ(CardManager::ComboBackgroundAddress(5), "Cards/cad000000005/bg_cmb_cad000000005.png");
    EXPECT_EQ(CardManager::ComboActionIconAddress(12), "ComboActionIcons/cmba0012/ico_cmba0012.png");
}

TEST_F(CardManagerTest, MissingPicturesFallBackToCardZeroUnderTheRequestedIds) {
    // The catalogue holds every picture of card 0 and only the icon of card 7.
    Picture(CardManager::CardIconAddress(0), 0.25f);
    Picture(CardManager::SkillPanelAddress(0), 0.25f);
    Picture(CardManager::ComboIllustAddress(0), 0.25f);
    Picture(CardManager::ComboBackgroundAddress(0), 0.25f);
    Picture(CardManager::CardIconAddress(7), 0.75f);
    Picture(CardManager::ComboActionIconAddress(0), 0.5f);
    CardManager& cards = StartCards();

    // An id twice in one call, and again later, loads once.
    Run(cards.LoadInGameCardResources({7, 8, 8}));
    EXPECT_EQ(cards.LoadingCount(), 0u);
    EXPECT_NEAR(Shade(cards.GetCardIconSprite(7)), 0.75f, 0.01f);
    // The fall-back is decided picture by picture: card 7 keeps its own icon at 0.75 and takes
    // this one from card 0 at 0.25, while card 8 has nothing of its own and takes them all from
    // there.
    EXPECT_NEAR(Shade(cards.GetComboIllustSprite(7)), 0.25f, 0.01f);
    EXPECT_NEAR(Shade(cards.GetCardIconSprite(8)), 0.25f, 0.01f);
    EXPECT_NEAR(Shade(cards.GetComboBackgroundSprite(8)), 0.25f, 0.01f);
    ASSERT_NE(cards.GetSkillPanelTexture(8), nullptr);
    EXPECT_EQ(cards.GetCardIconSprite(9), nullptr);  // never asked for
    const auto icon = cards.GetCardIconSprite(7);
    const size_t handles = assets_manager_->liveHandleCount();
    Run(cards.LoadInGameCardResources({7}));
    EXPECT_EQ(cards.GetCardIconSprite(7), icon);
    EXPECT_EQ(assets_manager_->liveHandleCount(), handles);

    // Unloading the card pictures leaves the combo action icons, and the other way round.
    Run(cards.LoadComboActionIcon(3, false));
    cards.UnloadInGameCardResources();
    EXPECT_EQ(cards.GetCardIconSprite(7), nullptr);
    EXPECT_NE(cards.GetComboActionIconSprite(3), nullptr);
    Run(cards.LoadInGameCardResources({7}));
    cards.UnloadComboActionIcons();
    EXPECT_EQ(cards.GetComboActionIconSprite(3), nullptr);
    EXPECT_NE(cards.GetCardIconSprite(7), nullptr);
}

TEST_F(CardManagerTest, ComboActionIconsLoadOnceAndAddTheTextureOnRequest) {
    Picture(CardManager::ComboActionIconAddress(0), 0.5f);
    Picture(CardManager::ComboActionIconAddress(4), 0.9f);
    CardManager& cards = StartCards();
    const size_t before = assets_manager_->liveHandleCount();
    // Two overlapping requests of one id: the second finds it on its way.
    auto first = cards.LoadComboActionIcon(4, false);
    auto second = cards.LoadComboActionIcon(4, false);
    Run(std::move(first));
    Run(std::move(second));
    EXPECT_EQ(assets_manager_->liveHandleCount(), before + 1);
    EXPECT_NEAR(Shade(cards.GetComboActionIconSprite(4)), 0.9f, 0.01f);
    EXPECT_EQ(cards.GetComboActionIconTexture(4), nullptr);
    Run(cards.LoadComboActionIcons({4, 6}, true));
    EXPECT_NE(cards.GetComboActionIconTexture(4), nullptr);
    EXPECT_NEAR(Shade(cards.GetComboActionIconSprite(6)), 0.5f, 0.01f);  // icon 0 stands in
    // The first load of 4 took one handle. With textures asked for, 4 adds its texture and 6 adds
    // a sprite and a texture: 1 + 1 + 2 = 4.
    EXPECT_EQ(assets_manager_->liveHandleCount(), before + 4);
}

TEST_F(CardManagerTest, TheAttributeTableLoadsAfterTheAssetServiceAndIsAskedOnlyOnceLoaded) {
    Data("tables/cardattribute", "UICardAttributeTable",
         {{"list", {{{"id", 2}, {"AttributeSprite", {{"width", 4}, {"height", 4}}}}, {{"id", 3}}}}});
    CardManager& cards = StartCards();
    cards.refCardAttributeTable = Engine::AssetReference("tables/cardattribute");
    {
        Engine::LogCapture log;
        EXPECT_EQ(cards.GetUICardAttributeTableEntity(Ovani::CardAttribute::Red), nullptr);
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "not loaded"));
    }
    Run(cards.LoadCardAttribute());
    EXPECT_TRUE(cards.IsLoaded());
    // Red finds the entry with id 2, the one that has a sprite; Purple has no entry and gives null
    // even though the table is loaded.
    const auto* red = cards.GetUICardAttributeTableEntity(Ovani::CardAttribute::Red);
    ASSERT_NE(red, nullptr);
    EXPECT_NE(red->AttributeSprite, nullptr);
    EXPECT_EQ(cards.GetUICardAttributeTableEntity(Ovani::CardAttribute::Purple), nullptr);
    cards.UnLoadCardAttribute();
    EXPECT_FALSE(cards.IsLoaded());
}

class CardPlacementTest : public CardManagerTest {
protected:
    // Each card's numbers derive from its index, so a logged call tells which card it concerns:
    // card 2 carries 1002, 52 and 5. The manager is made directly, without StartCards, as these
    // tests load no pictures.
    CardPlacementTest() {
        for (uint32_t i = 0; i < 4; ++i) cards_->cards.push_back({1000 + i, static_cast<int32_t>(50 + i), 3 + i});
        manager_ = Make("CardManager")->AddComponent<CardManager>();
    }
    std::vector<int> CardsPlaced() const {
        std::vector<int> c;
        for (auto& p : cards_->placed) c.push_back(p.first);
        return c;
    }
    std::vector<int> PositionsPlaced() const {
        std::vector<int> c;
        for (auto& p : cards_->placed) c.push_back(p.second);
        return c;
    }
};

TEST_F(CardPlacementTest, RandomPlacementPutsEveryOtherCardOnItsOwnPosition) {
    manager_->CreateRandomCards(1);
    EXPECT_EQ(CardsPlaced(), (std::vector<int>{0, 2, 3}));
    // Positions are random but the order of the cards is not, so cards are compared as a list and
    // positions as a set. Three placements that give a set of three show that no position was used
    // twice.
    const std::vector<int> at = PositionsPlaced();
    EXPECT_EQ(std::set<int>(at.begin(), at.end()), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(sound_->se, (std::vector<int>{40000}));
    EXPECT_EQ(fakes_.log->calls.front(), "Items.CreateSkill(1000,50,0," + std::to_string(at[0]) + ",true,false)");

    // After a fast shot the walk starts at the card before the turn's (wrapping).
    cards_->placed.clear();
    // For turn 0 the card before wraps to 3, so the walk goes 3, passes over 0, then 1 and 2.
    cards_->fastShot = true;
    manager_->CreateRandomCards(0);
    EXPECT_EQ(CardsPlaced(), (std::vector<int>{3, 1, 2}));

    // More positions than cards leaves some unused; the next deal, with fewer positions than
    // cards, places as many as there are, each on one of its own, and a line says so.
    cards_->placed.clear();
    cards_->positions = 6;
    manager_->CreateRandomCards(0);
    EXPECT_EQ(cards_->placed.size(), 3u);
    cards_->placed.clear();
    cards_->positions = 2;
    Engine::LogCapture log;
    manager_->CreateRandomCards(0);
    const std::vector<int> fewer = PositionsPlaced();
    EXPECT_EQ(std::set<int>(fewer.begin(), fewer.end()), (std::set<int>{0, 1}));
    // Three cards are due and two positions exist: 3 - 2 = 1.
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "1 card items left out"));
}

// Cards go up while positions go down: 1 to 2, 2 to 1, 3 to 0. With two positions the walk starts
// at position 1 instead, and card 3 gets no place.
TEST_F(CardPlacementTest, TheTutorialWalksFromTheThirdPositionDown) {
    manager_->CreateTutorialCards(0);
    EXPECT_EQ(CardsPlaced(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(PositionsPlaced(), (std::vector<int>{2, 1, 0}));
    cards_->placed.clear();
    cards_->positions = 2;
    manager_->CreateTutorialCards(0);
    EXPECT_EQ(PositionsPlaced(), (std::vector<int>{1, 0}));
}

TEST_F(CardPlacementTest, TheFastShotPlacementsAndTheComboBonus) {
    cards_->turn = 0;
    // With card 0 at turn, the last argument picks the card: 0 wraps to the one before, card 3,
    // while 1 and 2 give cards 1 and 2. CreateSkillCardNextFirst puts all three on position 0;
    // CreateSkillCardNextOhter uses the argument as the position too. Each call logs one item and
    // one sound.
    for (int p : {0, 1, 2}) manager_->CreateSkillCardNextFirst(0, p);
    for (int p : {1, 2}) manager_->CreateSkillCardNextOhter(0, p);
    fakes_.balls->controlBalls = 1;
    manager_->CreateSkillCardComboBonus(2);
    EXPECT_EQ(fakes_.log->calls,
              (std::vector<std::string>{"Items.CreateSkill(1003,53,3,0,true,false)", "Sound.SE(40000,0,1)",
                                        "Items.CreateSkill(1001,51,1,0,true,true)", "Sound.SE(40000,0,1)",
                                        "Items.CreateSkill(1002,52,2,0,true,true)", "Sound.SE(40000,0,1)",
                                        "Items.CreateSkill(1001,51,1,1,false,false)", "Sound.SE(40000,0,1)",
                                        "Items.CreateSkill(1002,52,2,2,false,false)", "Sound.SE(40000,0,1)",
                                        "Items.CreateSkill(1002,52,2,-1,true,false)", "Sound.SE(40000,0,1)"}));

    // While items may not appear, only the two walks still sound.
    fakes_.log->calls.clear();
    cards_->appear = false;
    manager_->CreateRandomCards(0);
    manager_->CreateTutorialCards(0);
    manager_->CreateSkillCardNextFirst(0, 1);
    manager_->CreateSkillCardNextOhter(0, 1);
    manager_->CreateSkillCardComboBonus(0);
    EXPECT_EQ(fakes_.log->calls, (std::vector<std::string>{"Sound.SE(40000,0,1)", "Sound.SE(40000,0,1)"}));
}

TEST_F(CardPlacementTest, TheSpecialMoveGaugeOfTheCards) {
    // Only the card at turn, card 2, gets true and has its icon view switched on; the first number
    // is the card's own 3 + index. Once the shot is special, the reset of card 1 logs two calls,
    // while index 9, beyond the four cards, adds nothing.
    cards_->turn = 2;
    manager_->UpdateSpecialMoveGauge(true);
    manager_->ResetSSGauge(1);  // not a special shot: nothing
    fakes_.shot->specialShot = true;
    manager_->ResetSSGauge(1);
    manager_->ResetSSGauge(9);
    EXPECT_EQ(fakes_.log->calls,
              (std::vector<std::string>{"Card0.UpdateSSGauge(3,false)", "Card1.UpdateSSGauge(4,false)",
                                        "Card2.UpdateSSGauge(5,true)", "Card2.SetEnableIconView(true)",
                                        "Card3.UpdateSSGauge(6,false)", "Gauge.UseGauge(4,false)",
                                        "Card1.UpdateSSGauge(4,true)"}));
}

}  // namespace
