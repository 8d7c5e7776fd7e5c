// The quest data of a battle from the game-info reply and the master rows: the battle cards, the
// card owners, the deduplicated effects, the opening party, the support items, the wave assets,
// the finish and continue requests (their bodies read back by python3's msgpack), and the set-ups
// that the reply or the master data cannot support.
#include <gtest/gtest.h>

#include <cstdio>

#include "battle/flow/InGameDataManager.h"
#include "battle/flow/FlowFixtures.h"
#include "battle/player/BattleAssets.h"
#include "serialization/MsgPackWriter.h"

namespace {

using Ovani::Battle::InGameDataManager;
using Ovani::Battle::InGameUserCard;
using OvaniTest::FlowCard;
using OvaniTest::FlowGame;

// The script is passed to the shell inside single quotes, so it must hold no single quote itself;
// string literals in it use double quotes. Just the standard output is gathered and its trailing
// line feeds are cut. A script that raises before printing therefore yields an empty text, and a
// pipe that cannot be opened yields "popen failed"; either one fails the caller's comparison
// instead of ending the test run.
std::string Python(const std::string& script) {
    std::string command = "/usr/bin/python3 -c '" + script + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "popen failed";
    std::string out;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Two lowercase digits per byte, high half first, so 0x2a becomes "2a". The result holds nothing
// but hexadecimal digits and so passes through the shell quoting of Python() unharmed, whatever
// the bytes are.
std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The body as the request writes it, decoded by the independent reader.
template <class Body>
std::string Decoded(const Body& body) {
    Framework::MsgPackWriter writer;
    body.Pack(writer);
    // Sorting the keys makes the expected text independent of the order in which the body packs
    // its fields, and ensure_ascii=False leaves non-ASCII text readable. The inner quotes are
    // double because the whole script stands in single quotes.
    return Python("import msgpack,json; print(json.dumps(msgpack.unpackb(bytes.fromhex(\"" + Hex(writer.ToArray()) +
                  "\"), raw=False), ensure_ascii=False, sort_keys=True))");
}

// The manager under test is one instance shared by the whole process, so the fixture starts each
// test from Initialize() and ends it with Dispose(). What one test sets up is thereby not carried
// into the next.
class InGameDataTest : public OvaniTest::BattleAssetsTest {
protected:
    InGameDataTest() {
        OvaniTest::LoadFlowMaster();
        OvaniTest::SetFlowUser();
        data().Initialize();
    }
    // A derived destructor runs before the base's members are destroyed, so the manager leaves
    // world_ while that world still exists.
    ~InGameDataTest() override { data().Dispose(); }
    static InGameDataManager& data() { return InGameDataManager::Instance(); }
};

TEST_F(InGameDataTest, TheGameBecomesFourCardsWithTheirOwnersEffectsAndQuest) {
    // The set-up reports by text: an empty string is success, anything else is the reason for the
    // refusal. It is an ASSERT because the lines below index into cards that a failed set-up would
    // not have supplied.
    ASSERT_EQ(data().SetUserGameInfo(FlowGame()), "");
    ASSERT_TRUE(data().IsSetUp());
    ASSERT_EQ(data().InGameCardArray().size(), 4u);
    // The deck's HP is the sum of the four cards, here 10600.
    EXPECT_EQ(data().DeckHp(), 2500u + 2600 + 2700 + 2800);
    EXPECT_EQ(data().QuestId(), 903u);
    EXPECT_EQ(data().MaxQuestWave(), 3);
    EXPECT_EQ(data().GameStartWaveId(), 9311u);
    EXPECT_EQ(data().StageSceneName(), "Stage10001");
    EXPECT_EQ(data().QuestTitle(), "はじまりの森");
    EXPECT_FALSE(data().isTutorial());
    EXPECT_EQ(data().PlayerCount(), 1);
    // The name is asked for by card slot, not by player number: there is one player, yet slot 3
    // has a name because that player owns its card.
    EXPECT_EQ(data().PlayerName(3), "テストユーザー");
    // The opening of quest 903: its party in its order, its talk, the navigator shown.
    EXPECT_EQ(data().characterIds(), (std::vector<int32_t>{10301, 10101, 10401, 10201}));
    EXPECT_FALSE(data().isHideNavigationCharacter());
    ASSERT_TRUE(data().QuestOpeningTalkPattern());
    EXPECT_EQ(data().QuestOpeningTalkPattern()->Chara1Name, "案内人");
    ASSERT_TRUE(data().BackWallDamageSetting());
    EXPECT_EQ(data().BackWallDamageSetting()->Damage, 100u);
    // What the battle's back-line miss costs the deck.
    EXPECT_EQ(data().BackWallDamage(), 100);

    // Cards 9501 and 9502 share effect 9201 (9502 adds its rotating blade, 9210, and the lock-on
    // meteor, 9204); 9501 and 9504
    // share special move 9601: each once, in order of first appearance.
    std::vector<uint32_t> skillEffects, moveEffects;
    for (const auto& e : data().InGameCardPlayerSkillEffectAllList()) skillEffects.push_back(e->Id);
    for (const auto& e : data().InGameSpecialMoveEffectAllList()) moveEffects.push_back(e->Id);
    EXPECT_EQ(skillEffects, (std::vector<uint32_t>{9201, 9202, 9210, 9204}));
    EXPECT_EQ(moveEffects, (std::vector<uint32_t>{9801, 9802}));
    // This compares the handles and not the contents: the lookup by id gives the same effect
    // object that the list holds.
    EXPECT_EQ(data().GetPlayerSkillEffect(9201), data().InGameCardPlayerSkillEffectAllList()[0]);
    // A miss is fetched from the master data and kept, also when there is none.
    ASSERT_TRUE(data().GetPlayerSkillEffect(9203));
    // The second request for 9203 is answered from what the first one kept.
    EXPECT_EQ(data().GetPlayerSkillEffect(9203)->BehaviorType, 5u);
    EXPECT_FALSE(data().GetPlayerSkillEffect(1234));
    // The key here is the special move's id (96xx), while the effects found under it have ids of
    // their own (98xx). A move with no effects gives an empty list, not an error.
    EXPECT_EQ(data().GetSpecialMoveEffect(9602).size(), 1u);
    EXPECT_TRUE(data().GetSpecialMoveEffect(9603).empty());
}

TEST_F(InGameDataTest, TheBattleReadsTheCardsThroughItsPort) {
    ASSERT_EQ(data().SetUserGameInfo(FlowGame()), "");
    // The manager itself is entered in the world under both of its port interfaces. The pointers
    // found below are the manager and no adapter, so they are good for as long as it stays
    // registered.
    data().ProvideTo(world_);
    auto* quest = world_.Find<Ovani::Network::Ports::IQuestData>();
    ASSERT_EQ(quest, &data());
    EXPECT_EQ(quest->InGameCardCount(), 4);
    EXPECT_EQ(quest->BallTimeOfCard(1), 20000);
    EXPECT_EQ(quest->AttributeOfCard(1), Ovani::AttributeID::Blue);
    // The id handed out is that of an effect: card 0 has move 9601 but answers 9801. This is why a
    // move without effects has no id to give and answers nullopt.
    EXPECT_EQ(quest->SpecialMoveIdOfCard(0), 9801u);
    EXPECT_EQ(quest->SpecialMoveIdOfCard(2), std::nullopt);  // a move without effects
    // Slots run from 0 to 3. One past the end gives nullopt here, and a negative slot gives the
    // None attribute below, so a caller may ask about a slot that does not exist.
    EXPECT_EQ(quest->BallTimeOfCard(4), std::nullopt);
    EXPECT_EQ(quest->AttributeOfCard(-1), Ovani::AttributeID::None);
    // The special-shot choice: the move's effects give their ball skills, the move its cost.
    auto* moves = world_.Find<Ovani::BattlePorts::ISpecialMoveData>();
    ASSERT_EQ(moves, &data());
    // 9801 makes the MultiBall.
    Engine::RecycledFrames::Vector<int32_t> skills{7, 7};
    moves->SpecialMoveBallSkills(9801, skills);
    EXPECT_EQ(std::vector<int32_t>(skills.begin(), skills.end()), std::vector<int32_t>{3});
    moves->SpecialMoveBallSkills(4242, skills);
    EXPECT_TRUE(skills.empty());
    // A special ball's bullet falls back on its move's first effect.
    const auto effect = quest->SpecialMoveEffectOf(9801);
    ASSERT_TRUE(effect.has_value());
    EXPECT_EQ(effect->attribute, Ovani::AttributeID::Red);
    EXPECT_EQ(effect->power, 1000);
    // The ball skill's own numbers come with it: three children.
    EXPECT_EQ(effect->behaviorType, 3);
    EXPECT_EQ(effect->param[0], 3);
    EXPECT_EQ(effect->sizeX, 1000);
    // Its critical rate is the card's move's: the ball and its bullets strike alike.
    EXPECT_EQ(effect->criticalRate, 500);
    // The same rate on two scales: 500 thousandths in the effect, the fraction 0.5 from the card.
    EXPECT_FLOAT_EQ(quest->SpecialMoveCriticalRateOfCard(0), 0.5f);
    EXPECT_FALSE(quest->SpecialMoveEffectOf(4242).has_value());
    EXPECT_EQ(moves->SpecialMoveCostOfCard(0), 1);
    // A slot without a card costs 0 and not nullopt, so the cost alone does not tell a missing
    // card.
    EXPECT_EQ(moves->SpecialMoveCostOfCard(9), 0);
    // The fixture's destructor calls Dispose() again after this one, so a second call must do no
    // harm.
    data().Dispose();
    EXPECT_EQ(world_.Find<Ovani::Network::Ports::IQuestData>(), nullptr);
    EXPECT_EQ(world_.Find<Ovani::BattlePorts::ISpecialMoveData>(), nullptr);
}

TEST_F(InGameDataTest, TheOpeningPartyLeavesOutZerosAndAQuestWithoutOpeningKeepsTheDefaults) {
    // The rows differ in what the opening holds. Quest 904 gives three characters because a zero
    // entry is skipped and the rest close up, and quest 905 has no opening, so its party stays
    // empty and the navigator stays shown.
    struct Case {
        uint32_t questId;
        std::vector<int32_t> characters;
        bool talk;
    } cases[] = {
        {901, {10101, 10201, 10301, 10401}, false},
        {904, {10101, 10301, 10401}, false},
        {905, {}, false},
    };
    for (const Case& c : cases) {
        // Without the reset the party of the row before could remain: 905 expects an empty list
        // right after 904 filled one.
        data().Initialize();
        ASSERT_EQ(data().SetUserGameInfo(FlowGame(c.questId)), "") << c.questId;
        EXPECT_EQ(data().characterIds(), c.characters) << c.questId;
        EXPECT_EQ(static_cast<bool>(data().QuestOpeningTalkPattern()), c.talk) << c.questId;
        EXPECT_FALSE(data().isHideNavigationCharacter()) << c.questId;
    }
}

TEST_F(InGameDataTest, EachCardSlotBelongsToItsUserOrElseToTheFirstPlayer) {
    auto info = FlowGame();
    auto& game = *info->GameInfo;
    // The second player starts out default-built and gets just the two fields set below. The cards
    // name their owner by user id, so both sides must use the same text.
    game.PlayerInfos.resize(2);
    game.PlayerInfos[1].UserId = "U-0002";
    game.PlayerInfos[1].UserName = "相手";
    game.CardInfos[1].UserId = "U-0002";
    game.CardInfos[2].UserId = "U-0002";
    // No player in the reply has this id. The slot goes to the first player, so an owner is found
    // for each of the four slots.
    game.CardInfos[3].UserId = "U-0404";
    ASSERT_EQ(data().SetUserGameInfo(info), "");
    std::vector<std::string> owners;
    for (int slot = 0; slot < 4; ++slot) owners.push_back(data().GetPlayerInfoFromOrder(slot)->UserId);
    EXPECT_EQ(owners, (std::vector<std::string>{"U-0001", "U-0002", "U-0002", "U-0001"}));
    // The answer 0 has two meanings: it is the first player's own, and it is also given for a user
    // who owns no card. A caller cannot tell the two apart from the number.
    EXPECT_EQ(data().GetPlayerID("U-0002"), 1);
    EXPECT_EQ(data().GetPlayerID("U-0001"), 0);
    EXPECT_EQ(data().GetPlayerID("U-9999"), 0);  // owns no card
    EXPECT_EQ(data().GetPlayerInfoFromOrder(4), nullptr);
}

TEST_F(InGameDataTest, SupportItemsAreKeptOnePerEffectTheFirstWinning) {
    auto info = FlowGame();
    // Four ids go in and two items remain, yet the set-up still succeeds: an item that is not kept
    // is passed over and does not refuse the battle.
    info->GameInfo->UseItemIds = {9001, 9002, 9003, 77};
    ASSERT_EQ(data().SetUserGameInfo(info), "");
    EXPECT_TRUE(data().UseSupportItem());
    EXPECT_EQ(data().SupportItems().size(), 2u);
    EXPECT_TRUE(data().IsSetSupportItem(1));
    EXPECT_EQ(data().GetSupportItemParameter(1), 30u);
    EXPECT_EQ(data().GetSupportItemParameter(2), 20u);
    EXPECT_FALSE(data().IsSetSupportItem(0));
    // An effect that is not set reads as 0. IsSetSupportItem is the way to tell an absent item
    // from one whose parameter is 0.
    EXPECT_EQ(data().GetSupportItemParameter(0), 0u);
    EXPECT_EQ(data().GetSupportItemParameter(5), 0u);
}

// The mapping is static and reads no manager state, so this test needs no fixture.
TEST(InGameDataAttributes, TheFiveColoursMapToTheirAttributesAndAllElseToNone) {
    using Ovani::AttributeID;
    using Ovani::CardAttribute;
    EXPECT_EQ(InGameDataManager::GetAttributeID(CardAttribute::Red), AttributeID::Red);
    EXPECT_EQ(InGameDataManager::GetAttributeID(CardAttribute::Purple), AttributeID::Purple);
    EXPECT_EQ(InGameDataManager::GetAttributeID(CardAttribute::None), AttributeID::None);
    // 42 is no named colour. The cast stands for a value from data that the enum does not know,
    // which must end as None.
    EXPECT_EQ(InGameDataManager::GetAttributeID(static_cast<CardAttribute>(42)), AttributeID::None);
}

TEST_F(InGameDataTest, TheTutorialDeckIsBuiltWithoutTheServer) {
    // The group and the quest are built here and handed in, so the set-up takes them from its
    // arguments and needs no game-info reply.
    Ovani::Master::QuestGroup group;
    group.Id = 99001;
    group.QuestCategory = 99;
    Ovani::Master::Quest quest;
    quest.Id = 9900101;
    quest.GroupId = 99001;
    quest.FieldSettingId = 9001;
    ASSERT_EQ(data().SetUpTutorialData(group, quest), "");
    EXPECT_TRUE(data().isTutorial());
    EXPECT_EQ(data().DeckHp(), 11276u);
    EXPECT_EQ(data().QuestId(), 9900101u);
    // No reply is held in the tutorial, so code that reads userGameInfo() must allow for its
    // absence. The player names then come from a fixed text, the same for the four slots.
    EXPECT_FALSE(data().userGameInfo());
    EXPECT_EQ(data().InGameCardArray()[2]->CardID(), 30000501u);
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(data().PlayerName(slot), "プレイヤー");
}

TEST_F(InGameDataTest, ASetUpTheReplyOrTheMasterDataCannotSupportIsRefused) {
    using Mutate = std::function<void(Ovani::Api::Game::UserGameInfo&)>;
    // Each row spoils one thing in an otherwise valid game, and `says` is a fragment of the
    // message expected for it, so rewording a message means changing its row. In the last row each
    // HP of 1073741824 still fits an int; two cards reach 2147483648, one past the limit, and four
    // reach 2^32. The sum therefore has to be formed in a wider type before it is compared.
    struct Case {
        const char* name;
        Mutate mutate;
        const char* says;
    } cases[] = {
        {"three cards", [](auto& i) { i.GameInfo->CardInfos.pop_back(); }, "3 cards"},
        {"no players", [](auto& i) { i.GameInfo->PlayerInfos.clear(); }, "no players"},
        {"no game", [](auto& i) { i.GameInfo.reset(); }, "no game"},
        {"unknown quest", [](auto& i) { i.GameInfo->QuestId = 999; }, "quest 999"},
        {"unknown quest group", [](auto& i) { i.GameInfo->QuestId = 907; }, "quest group 99"},
        {"field setting without its back wall", [](auto& i) { i.GameInfo->QuestId = 906; }, "field setting 9002"},
        {"unknown card", [](auto& i) { i.GameInfo->CardInfos[2].CardId = 9999; }, "card 9999"},
        {"unknown charm", [](auto& i) { i.GameInfo->CardInfos[0].Charms = {{}}; i.GameInfo->CardInfos[0].Charms[0].CharmId = 4242; },
         "charm 4242"},
        {"no special move at the skill level", [](auto& i) { i.GameInfo->CardInfos[0].SkillLevel = 2; }, "special move"},
        {"unknown skill category", [](auto& i) { i.GameInfo->CardInfos[3] = FlowCard(9505, "U-0001", 1); }, "category 77"},
        // Four cards whose HP sum passes 2^32 would wrap to a deck of 0.
        {"deck HP past the int range", [](auto& i) { for (auto& card : i.GameInfo->CardInfos) card.Hp = 1u << 30; },
         "exceeds 2147483647"},
    };
    for (const Case& c : cases) {
        data().Initialize();
        // A fresh game for each row, since the change is made in place and would otherwise pile up
        // on the next row.
        auto info = FlowGame();
        c.mutate(*info);
        const std::string error = data().SetUserGameInfo(info);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        // A refusal must also leave the manager not set up; returning the message is not enough,
        // since later code asks IsSetUp().
        EXPECT_FALSE(data().IsSetUp()) << c.name;
    }
}

TEST_F(InGameDataTest, TheWavesLoadTheirFormationBytesAndBossPicture) {
    // The boss id is padded with zeros to nine digits, in the folder and in the file name alike:
    // 1000101 becomes 001000101. The wave id below is not padded.
    EXPECT_EQ(InGameDataManager::BossInfoAddress(1000101), "BossInfo/enm001000101/info_enm001000101.png");
    EXPECT_EQ(InGameDataManager::WaveAddress(42), "Wave/42.bytes");
    // Binary bytes, zero and high bytes included.
    Bytes("Wave/42.bytes", "AP8QIA==");
    Bytes("Wave/43.bytes", "Kg==");
    Bytes("Wave/44.bytes", "AQID");
    Picture(InGameDataManager::BossInfoAddress(1000101));
    StartAssets();
    ASSERT_EQ(data().SetUserGameInfo(FlowGame()), "");
    auto task = data().LoadWaveItemAssets();
    // The load is asynchronous, so its result is read after completion. The ASSERT keeps Result()
    // from being asked of a task that has not ended.
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.Result());
    ASSERT_TRUE(data().GetWaveItem(9311));
    // Four bytes come back although the first is zero: the item is kept with its length and not as
    // zero-terminated text.
    EXPECT_EQ(*data().GetWaveItem(9311), (std::vector<uint8_t>{0x00, 0xff, 0x10, 0x20}));
    EXPECT_EQ(*data().GetWaveItem(9312), (std::vector<uint8_t>{0x2a}));
    EXPECT_EQ(*data().GetWaveItem(9313), (std::vector<uint8_t>{1, 2, 3}));
    // Wave 9301 belongs to quest 901. A wave outside the current quest gives a null pointer, so
    // callers must test before they dereference.
    EXPECT_EQ(data().GetWaveItem(9301), nullptr);
    // A wave without a boss picture is no failure: the load above succeeded, and just the sprite
    // is empty.
    EXPECT_FALSE(data().GetBossInfoSprite(9311));
    EXPECT_TRUE(data().GetBossInfoSprite(9313));
}

TEST_F(InGameDataTest, AWaveAssetTheServiceCannotFindEndsTheLoad) {
    // The first wave's file is supplied and the second's is not, so the load gets past one asset
    // before it fails, and the message has to name the one that was missing.
    Bytes("Wave/42.bytes", "AA==");
    StartAssets();
    ASSERT_EQ(data().SetUserGameInfo(FlowGame()), "");
    // The text is shared because the task writes to it after the call has returned; the test and
    // the task each hold it.
    auto error = std::make_shared<std::string>();
    auto task = data().LoadWaveItemAssets(error);
    ASSERT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
    EXPECT_FALSE(task.Result());
    EXPECT_NE(error->find("Wave/43.bytes"), std::string::npos) << *error;
}

TEST_F(InGameDataTest, FinishAndContinueBodiesCarryTheGameAndTheCounts) {
    ASSERT_EQ(data().SetUserGameInfo(FlowGame()), "");
    // An empty list of clear players stands for a solo game: the body then names the user alone,
    // as field "4" shows.
    auto solo = data().MakeFinishGame(83000, {});
    EXPECT_EQ(Decoded(solo->body), R"({"1": "G-77", "2": [[], [], []], "3": 83000, "4": ["U-0001"]})");
    auto room = data().MakeFinishGame(1, {"U-0001", "U-0002", "U-0003"});
    // A list that is given is sent as it stands, in its order, and the user's own id is not added
    // a second time.
    EXPECT_EQ(room->body.ClearPlayerIds, (std::vector<std::string>{"U-0001", "U-0002", "U-0003"}));
    // The count is already 1 although no continue came before, whereas the request for a guest
    // carries 0.
    EXPECT_EQ(Decoded(data().MakeContinueGame()->body), R"({"1": "G-77", "2": 1})");
    EXPECT_EQ(data().MakeContinueForGuestGame()->body.ContinueCount, 0u);
}

// The body is the manager's own, filled anew on each call: a room's finish then a solo one leaves
// nothing of the room's list, and a request made earlier keeps its own copy.
TEST_F(InGameDataTest, AFinishBodyMadeAgainKeepsNothingOfTheLastOne) {
    ASSERT_EQ(data().SetUserGameInfo(FlowGame()), "");
    auto room = data().MakeFinishGame(1, {"U-0002", "U-0003", "U-0004"});
    // This is a reference into the manager and not a copy. Its contents have to be checked before
    // the next MakeFinishBody call, which overwrites them; a caller who wants to keep a body must
    // copy it, as the request above does.
    const Ovani::Api::Game::GameFinishBody& solo = data().MakeFinishBody(83000, {});
    EXPECT_EQ(Decoded(solo), R"({"1": "G-77", "2": [[], [], []], "3": 83000, "4": ["U-0001"]})");
    EXPECT_EQ(room->body.ClearPlayerIds, (std::vector<std::string>{"U-0002", "U-0003", "U-0004"}));
    EXPECT_EQ(room->body.ClearTime, 1u);
    data().MakeFinishBody(2, {"U-0005", "U-0006"});
    // `solo` now shows the second body, since both calls fill the same object.
    EXPECT_EQ(solo.ClearPlayerIds, (std::vector<std::string>{"U-0005", "U-0006"}));
    // The manager's clear time follows the last body made, 2, and not the 83000 of the earlier
    // one.
    EXPECT_EQ(data().ClearTime(), 2u);
}

}  // namespace

namespace {

using Ovani::Battle::InGameUserCard;

// Cards are built here straight from a card row and the master data, without the manager, so that
// a single card's derived values can be checked alone.
class BattleCardTest : public OvaniTest::BattleWorldTest {
protected:
    BattleCardTest() { master_ = OvaniTest::LoadFlowMaster(); }
    // The row is taken by value and copied again into shared ownership, so changing the caller's
    // row afterwards does not reach the card.
    std::shared_ptr<InGameUserCard> Card(Ovani::Api::Game::CardInfo info) {
        std::string error;
        auto card = InGameUserCard::Create(std::make_shared<Ovani::Api::Game::CardInfo>(info), *master_, error);
        // An ASSERT cannot stand in a function that returns a value. The failure is noted here
        // with its reason, and each caller must test the pointer before using it.
        EXPECT_TRUE(card) << error;
        return card;
    }
    Ovani::Master::MasterDataManager* master_ = nullptr;
};

TEST_F(BattleCardTest, AbilitiesThenTheCharmAbilitiesOfTheEquippedGrade) {
    auto info = FlowCard(9501, "U-0001", 2500);
    info.Charms.resize(2);
    info.Charms[0].CharmId = 9051;
    info.Charms[0].Grade = 2;
    info.Charms[1].CharmId = 9052;
    info.Charms[1].Grade = 1;
    auto card = Card(info);
    ASSERT_TRUE(card);
    // Ability 9101 has two effects, 9102 one, then charm 9051's grade-2 ability 9103 one.
    std::vector<uint32_t> pairs;
    // Both ids are folded into one number to compare them in order: ability 9101 with effect 9001
    // gives 91019001. This stays unambiguous while effect ids are below 10000.
    for (const auto& e : card->InGameAbilityEffects()) pairs.push_back(e.AbilityId() * 10000 + e.AbilityEffectId());
    EXPECT_EQ(pairs, (std::vector<uint32_t>{91019001, 91019002, 91029003, 91039004}));
    // Index 2 is the pair 9102 and 9003, the same effect as the third row of values below, where
    // the trigger parameter 3 appears again.
    EXPECT_EQ(card->InGameAbilityEffects()[2].Param(2), 8);
    EXPECT_EQ(card->InGameAbilityEffects()[2].TriggerParam(), 3u);
    // The ability manager reads the same effects in the same order: type, trigger, its
    // parameter, time and amount.
    std::vector<std::vector<int64_t>> values;
    // The fields are widened to 64 bits so that one row can hold them together. The third row
    // reads as type 3, trigger 2 with parameter 3, 10 ms, amount 7.
    for (const auto& v : card->AbilityEffectValues()) {
        values.push_back({v.effectType, v.triggerType, v.triggerParam, v.timeMs, v.param1});
    }
    EXPECT_EQ(values, (std::vector<std::vector<int64_t>>{{1, 1, 0, 0, 5}, {2, 1, 0, 0, 6}, {3, 2, 3, 10, 7}, {4, 1, 0, 0, 9}}));
    ASSERT_TRUE(card->GetCharmAbilities(9051));
    ASSERT_EQ(card->GetCharmAbilities(9051)->size(), 1u);
    EXPECT_EQ(card->GetCharmAbilities(9051)->front()->Id, 9103u);
    // Two kinds of nothing are kept apart: charm 9052 is equipped but grants no ability at grade
    // 1, so its list exists and is empty, while charm 1 is not equipped and gives a null pointer.
    ASSERT_TRUE(card->GetCharmAbilities(9052));
    EXPECT_TRUE(card->GetCharmAbilities(9052)->empty());
    EXPECT_EQ(card->GetCharmAbilities(1), nullptr);
    EXPECT_EQ(card->PlayerSkillCategories().at(9402)->IconId, 12u);
    EXPECT_EQ(card->PlayerSkillEffectList().size(), 2u);
    EXPECT_EQ(card->SeriesName(), "はじまりの国");
    EXPECT_EQ(card->ObjectID(), 14);
}

// A charm equipped twice counts twice, in its effects and in its abilities alike.
TEST_F(BattleCardTest, ACharmEquippedTwiceGrantsBothCopies) {
    auto info = FlowCard(9501, "U-0001", 2500);
    info.Charms.resize(2);
    for (auto& charm : info.Charms) {
        charm.CharmId = 9051;
        charm.Grade = 2;
    }
    auto card = Card(info);
    ASSERT_TRUE(card);
    std::vector<uint32_t> pairs;
    for (const auto& e : card->InGameAbilityEffects()) pairs.push_back(e.AbilityId() * 10000 + e.AbilityEffectId());
    // The last pair stands twice. Unlike the manager's effect lists, which hold an effect once, a
    // card's ability effects are not reduced to distinct ones, because each copy has to count.
    EXPECT_EQ(pairs, (std::vector<uint32_t>{91019001, 91019002, 91029003, 91039004, 91039004}));
    ASSERT_TRUE(card->GetCharmAbilities(9051));
    ASSERT_EQ(card->GetCharmAbilities(9051)->size(), 2u);
    EXPECT_EQ(card->GetCharmAbilities(9051)->back()->Id, 9103u);
}

TEST_F(BattleCardTest, CriticalRatesAndTheMaximumTests) {
    // `critical` is the card's own rate and `moveCritical` its special move's: 9501 has 0 and 0.5.
    // Grades 49 and 50 lie on either side of the limit, so the maximum is reached at 50 itself.
    struct Case {
        uint32_t cardId, skillLevel, grade;
        float critical, moveCritical;
        bool maxSkill, maxGrade;
    } cases[] = {
        {9501, 1, 1, 0.0f, 0.5f, false, false},
        {9502, 1, 50, 1.0f, 1.0f, false, true},
        {9503, 1, 49, 0.0f, 0.0f, false, false},  // a special move without effects
        {9502, 2, 1, 1.0f, 1.0f, true, false},     // one level-up trade: level 2 is the last
    };
    for (const Case& c : cases) {
        // The owner and the HP are fillers; the values checked below depend on the card, its skill
        // level and its grade.
        auto info = FlowCard(c.cardId, "U", 1);
        info.SkillLevel = c.skillLevel;
        info.Grade = c.grade;
        auto card = Card(info);
        ASSERT_TRUE(card);
        EXPECT_FLOAT_EQ(card->CriticalRate(), c.critical) << c.cardId;
        EXPECT_FLOAT_EQ(card->SpecialMoveCriticalRate(), c.moveCritical) << c.cardId;
        EXPECT_EQ(card->IsMaxSillLevel(), c.maxSkill) << c.cardId;
        EXPECT_EQ(card->IsMaxGrade(), c.maxGrade) << c.cardId;
    }
}

}  // namespace

namespace {

// The wave ids by index follow the routes from the quest's first wave, as the battle walks them;
// a missing route ends the list, so a resume in a later wave of such a quest is refused.
TEST_F(InGameDataTest, TheWaveIdsFollowTheRoutesFromTheFirstWave) {
    ASSERT_EQ(data().SetUserGameInfo(FlowGame(901)), "");
    EXPECT_EQ(data().QuestWaveIds(), (std::vector<uint32_t>{9301, 9302}));
    data().Initialize();
    ASSERT_EQ(data().SetUserGameInfo(FlowGame(903)), "");
    Engine::LogCapture log;
    // Quest 903 counts three waves, yet one id comes back because no route leads on from 9311. The
    // list can be shorter than MaxQuestWave(), so an index must be checked against its size.
    // Loading the wave assets does not share this limit: it brings in 9312 and 9313 for the same
    // quest.
    EXPECT_EQ(data().QuestWaveIds(), (std::vector<uint32_t>{9311}));
}

}  // namespace
