/*
 * Holds what a battle knows about its quest: deck, owners, field, support items, skill effects,
 * wave formations and boss pictures. A set-up entry point, from the server's reply or the
 * tutorial's fixed deck, leads into SetUpFrom, which checks the data and fills the shared fields;
 * LoadWaveItemAssets then fetches the files of the quest's waves. The getters answer from those
 * fields by card slot or id, with null, zero or an empty value where there is nothing. ProvideTo
 * lends the object to a world as several ports, and WithdrawFrom must take it back before the
 * object goes. The request makers build the finish, retire and continue calls.
 */
#include "battle/flow/InGameDataManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>

#include "app/system/loading/SpriteAsset.h"
#include "assets/assetsystem/AssetManager.h"
#include "battle/flow/QuestDataOrder.h"
#include "battle/ports/SpecialMoveShowPorts.h"
#include "data/master/HomeRecords.h"
#include "data/master/MasterDataManager.h"
#include "data/master/QuestRecords.h"
#include "data/master/SkillRecords.h"
#include "data/user/UserDataManager.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/text/Format.h"
#include "net/ports/CardSkillInfoPorts.h"

namespace Ovani::Battle {

using Master::MasterDataManager;
using Utility::UserDataManager;

namespace {

// A linear search keeps the lists in the order their effects were first met, with no repeats.
template <class T>
bool ContainsRecord(const Master::RecordList<T>& list, const Master::Rec<T>& record) {
    return std::find(list.begin(), list.end(), record) != list.end();
}

}  // namespace

InGameDataManager::InGameDataManager() {
    // A solo finish names the own player alone; room for it is made with the manager, before the
    // battle's frames, rather than in the finish's.
    finishBody_.ClearPlayerIds.reserve(1);
}

// Must run between two set-ups: SetUpFrom adds to deckHp_ and inGameCardArray_ instead of
// replacing them, so a second set-up on top of the first would count both decks' HP and leave the
// old cards in slots 0 to 3. Registrations in a world are not touched here.
void InGameDataManager::Initialize() {
    // Goes through Dispose on each handle, so it cannot be replaced by a plain clear like the maps
    // below.
    ReleaseBossImages();
    questGroup_.reset();
    quest_.reset();
    userGameInfo_.reset();
    gameInfo_.reset();
    waveBytes_.clear();
    inGameCardArray_.clear();
    owners_.clear();
    openingSetting_.reset();
    partyPattern_.reset();
    talkPattern_.reset();
    fieldSetting_.reset();
    fieldItemSetting_.reset();
    backWallDamageSetting_.reset();
    deckHp_ = 0;
    playerSkillEffectCache_.clear();
    playerSkillEffectAll_.clear();
    specialMoveEffectCache_.clear();
    specialMoveEffectAll_.clear();
    supportItems_.clear();
    clearTime_ = 0;
    // These ids stand unless SetUpFrom finds an opening party pattern for the quest, which
    // replaces the whole list.
    characterIds_ = {10101, 10201, 10301, 10401};
    naviCharacterId_ = 10901;
    isHideNavigationCharacter_ = false;
    isTutorial_ = false;
    setUp_ = false;
}

// Returns an empty string on success and the reason otherwise, as the other set-up methods do. The
// quest and its group are looked up in the user's data, so that data has to be in place first. The
// reply is kept even when a later check fails; setUp_ is what tells a finished set-up.
std::string InGameDataManager::SetUserGameInfo(std::shared_ptr<const Api::Game::UserGameInfo> info) {
    if (!info || !info->GameInfo) return "the game-info reply holds no game";
    userGameInfo_ = info;
    auto& user = UserDataManager::Instance();
    const uint32_t questId = info->GameInfo->QuestId;
    const Master::Quest* quest = user.GetQuest(questId);
    if (!quest) return Engine::Format("quest {0} is not among the user's quests", questId);
    const Master::QuestGroup* group = user.GetQuestGroup(quest->GroupId);
    if (!group) return Engine::Format("quest group {0} of quest {1} is unknown", quest->GroupId, questId);
    return SetUpFrom(info->GameInfo, *group, *quest);
}

// Builds a game locally in the shape of a server reply, so the tutorial passes the same checks as
// a normal quest. Neither the player nor the cards are given a UserId: with a single player, the
// owner search in SetUpFrom ends at that player whether it matches or falls back.
std::string InGameDataManager::SetUpTutorialData(const Master::QuestGroup& group, const Master::Quest& quest) {
    auto info = std::make_shared<Api::Game::GameInfo>();
    info->QuestId = kTutorialQuestId;
    Api::Game::PlayerInfo player;
    player.UserName = "プレイヤー";
    info->PlayerInfos.push_back(player);
    struct Row {
        uint32_t cardId, attack, ballTime, hp;
    };
    // Sized by kCardCount because SetUpFrom refuses a game with fewer cards than that.
    static constexpr Row kDeck[kCardCount] = {
        {16000401, 880, 765, 2703}, {17000401, 838, 785, 2827}, {30000501, 833, 787, 2841}, {9000201, 811, 796, 2905}};
    for (const Row& row : kDeck) {
        Api::Game::CardInfo card;
        card.CardId = row.cardId;
        card.SkillLevel = 1;
        card.Grade = 1;
        card.Exp = 0;
        card.Attack = row.attack;
        card.BallTime = row.ballTime;
        card.Hp = row.hp;
        card.RewardBonusRate = 60;
        info->CardInfos.push_back(card);
    }
    return SetUpFrom(std::move(info), group, quest);
}

// Fills the fields step by step and returns at the first problem, so after a failure some of them
// are already set while setUp_ has not been raised. Expects the state Initialize leaves.
std::string InGameDataManager::SetUpFrom(std::shared_ptr<const Api::Game::GameInfo> info, const Master::QuestGroup& group,
                                         const Master::Quest& quest) {
    auto* master = MasterDataManager::Instance();
    if (!master) return "no master data";
    // What the rest of the battle indexes without looking: four cards and someone to own them.
    if (info->CardInfos.size() < static_cast<size_t>(kCardCount)) {
        return Engine::Format("the game has {0} cards, a battle needs {1}", info->CardInfos.size(), kCardCount);
    }
    // The owner search below takes PlayerInfos.front() as its fallback, which needs at least one
    // player.
    if (info->PlayerInfos.empty()) return "the game has no players";

    gameInfo_ = info;
    quest_ = quest;
    questGroup_ = group;
    isTutorial_ = group.QuestCategory == static_cast<int32_t>(Ovani::QuestCategory::Tutorial);
    Engine::Debug::Log(Engine::Format("[Quest Info] QuestId: {0} QuestName: {1} QuestDifficulty: {2}", info->QuestId,
                                      group.Title, quest.Difficulty));

    // Opening data is optional: a quest without it, or with a party or talk id of 0, goes on with
    // the defaults. The field settings after it are required and end the set-up when missing.
    openingSetting_ = master->GetQuestOpeningSetting(info->QuestId);
    if (openingSetting_) {
        isHideNavigationCharacter_ = openingSetting_->IsHideNavigationCharacter;
        if (openingSetting_->PartyId != 0) partyPattern_ = master->GetQuestOpeningPartyPattern(openingSetting_->PartyId);
        if (openingSetting_->TalkId != 0) talkPattern_ = master->GetQuestOpeningTalkPattern(openingSetting_->TalkId);
    }

    fieldSetting_ = master->GetFieldSetting(quest.FieldSettingId);
    if (!fieldSetting_) return Engine::Format("field setting {0} of quest {1} is unknown", quest.FieldSettingId, quest.Id);
    fieldItemSetting_ = master->GetFieldItemSetting(fieldSetting_->FieldItemSettingId);
    backWallDamageSetting_ = master->GetBackWallDamageSetting(fieldSetting_->BackWallDamageSettingId);
    if (!fieldItemSetting_ || !backWallDamageSetting_) {
        return Engine::Format("field setting {0} names an item or back-wall setting that does not exist", fieldSetting_->Id);
    }

    for (int32_t slot = 0; slot < kCardCount; ++slot) {
        std::string error;
        // This pointer shares ownership of the whole game info while pointing at one card in it,
        // so a card can keep its record alive without a copy.
        auto cardInfo = std::shared_ptr<const Api::Game::CardInfo>(info, &info->CardInfos[slot]);
        auto card = InGameUserCard::Create(cardInfo, *master, error);
        if (!card) return Engine::Format("card slot {0}: {1}", slot, error);
        // Summed wide: the deck HP is a signed 32-bit value wherever the battle keeps it.
        const uint64_t sum = uint64_t{deckHp_} + card->Hp();
        // Tested after each card, before the narrowing below, so deckHp_ stays within int32 at
        // every step. With 2,000,000,000 from three cards, a fourth of 200,000,000 gives
        // 2,200,000,000: an unsigned 32-bit value would still hold it, but it is above
        // 2,147,483,647 and is refused.
        if (sum > static_cast<uint64_t>(INT32_MAX))
            return Engine::Format("the deck HP of the four cards exceeds {0}", INT32_MAX);
        deckHp_ = static_cast<uint32_t>(sum);
        inGameCardArray_.push_back(std::move(card));
    }

    // A support item that is unknown or repeats an effect costs only a warning; unlike a bad card,
    // it does not stop the battle.
    for (uint32_t id : info->UseItemIds) {
        auto item = master->GetSupportItem(id);
        if (!item) {
            Engine::Debug::LogWarning(Engine::Format("[Quest Info] support item {0} is unknown and is left out", id));
            continue;
        }
        // One item per effect: a second of the same effect would only hide the first.
        if (!supportItems_.emplace(item->EffectType, item).second) {
            Engine::Debug::LogWarning(Engine::Format("[Quest Info] support item {0} repeats effect {1}; the first is kept",
                                                     id, item->EffectType));
        }
    }

    // Maps each card slot to the player who owns the card. With cards of A, A, B, B, slots 0 and 1
    // hold A and slots 2 and 3 hold B, so one player can appear several times. A card whose UserId
    // matches nobody goes to the first player.
    for (int32_t slot = 0; slot < kCardCount; ++slot) {
        const std::string& owner = info->CardInfos[slot].UserId;
        const Api::Game::PlayerInfo* found = &info->PlayerInfos.front();
        for (const auto& player : info->PlayerInfos) {
            if (player.UserId == owner) {
                found = &player;
                break;
            }
        }
        owners_[slot] = *found;
    }

    // Puts the deck's own effects in the caches, so the getters need not ask the master data for
    // them during the battle. When two cards share an effect, emplace keeps the first entry and
    // the combined lists take it once.
    for (const auto& card : inGameCardArray_) {
        for (const auto& effect : card->PlayerSkillEffectList()) {
            if (!effect) continue;
            playerSkillEffectCache_.emplace(effect->Id, effect);
            if (!ContainsRecord(playerSkillEffectAll_, effect)) playerSkillEffectAll_.push_back(effect);
        }
        specialMoveEffectCache_.emplace(card->SpecialMove()->Id, card->SpecialMoveEffectList());
        for (const auto& effect : card->SpecialMoveEffectList()) {
            if (!ContainsRecord(specialMoveEffectAll_, effect)) specialMoveEffectAll_.push_back(effect);
        }
    }

    if (partyPattern_) {
        characterIds_.clear();
        // An id of 0 is an empty place and is skipped, so 10101, 0, 10301, 0 gives a list of two.
        // Position in characterIds_ is therefore not always the pattern's position.
        for (uint32_t id : {partyPattern_->Chara1Id, partyPattern_->Chara2Id, partyPattern_->Chara3Id, partyPattern_->Chara4Id}) {
            if (id != 0) characterIds_.push_back(static_cast<int32_t>(id));
        }
    }
    // The finish names one drop list per wave and every player of the game: its lists' room is
    // made here, before the battle's frames, rather than in the finish's.
    finishBody_.EnemyDropIds.reserve(static_cast<size_t>(std::max(0, MaxQuestWave())));
    finishBody_.ClearPlayerIds.reserve(std::max<size_t>(1, info->PlayerInfos.size()));
    // Raised last, when every check has passed.
    setUp_ = true;
    return std::string();
}

// The number is padded to nine digits in both the folder and the file name: 1234 gives
// enm000001234/info_enm000001234.png under the root.
std::string InGameDataManager::BossInfoAddress(uint32_t bossInfo) {
    const std::string digits = Engine::Format("{0:000000000}", bossInfo);
    return std::string(BossInfoSpriteRoot) + "enm" + digits + "/info_enm" + digits + ".png";
}

// Unlike the boss picture's address, the id is not padded: 1234 gives 1234.bytes under the root.
std::string InGameDataManager::WaveAddress(uint32_t enemyPositionId) {
    return std::string(WavePositionDataFileRoot) + std::to_string(enemyPositionId) + ".bytes";
}

// Loads the waves one after another and stops at the first failure, keeping what earlier waves
// have brought. The reason goes into the shared string, which the coroutine holds by value so it
// stays valid across the waits. The manager itself is not held, so it must outlive the task.
Engine::Task<bool> InGameDataManager::LoadWaveItemAssets(std::shared_ptr<std::string> error) {
    auto* master = MasterDataManager::Instance();
    auto* assets = AssetSystem::AssetManager::Instance();
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!master || !assets) co_return fail("the master data or the asset service is missing");
    // The list is a local copy, so the loop does not depend on anything that changes while it
    // waits.
    const Master::RecordList<Master::QuestWave> waves = master->GetQuestWaveList(QuestId());
    for (const auto& wave : waves) {
        if (!wave) continue;
        if (wave->BossInfo != 0) {
            const std::string address = BossInfoAddress(wave->BossInfo);
            AssetSystem::HandlePtr handle = assets->LoadAsync<std::shared_ptr<Engine::Object>>(address);
            co_await handle;
            // ResultIsNull is let through: a boss picture that yields nothing does not stop the
            // battle, while any other error does.
            if (handle->Error() != AssetSystem::ErrorCode::None && handle->Error() != AssetSystem::ErrorCode::ResultIsNull) {
                handle->Dispose();
                co_return fail(Engine::Format("boss picture {0} of wave {1} could not be loaded", address, wave->Id));
            }
            // On a repeated load the old handle is disposed before its entry is overwritten;
            // otherwise the last reference to it here would go without Dispose. The new handle
            // stays undisposed, as GetBossInfoSprite reads the picture from it later.
            auto previous = bossImages_.find(wave->Id);
            if (previous != bossImages_.end() && previous->second) previous->second->Dispose();
            bossImages_[wave->Id] = handle;
        } else {
            // Records that the wave has no picture. emplace leaves an entry that is already there
            // as it is.
            bossImages_.emplace(wave->Id, nullptr);
        }
        const std::string address = WaveAddress(wave->EnemyPositionId);
        AssetSystem::HandlePtr handle = assets->LoadAsync<std::shared_ptr<Engine::TextAsset>>(address);
        co_await handle;
        // The error code is read and the bytes are copied out before Dispose, so nothing below
        // needs the handle. Bytes already held for a wave are not replaced, since GetWaveItem
        // hands out pointers to them.
        const auto code = handle->Error();
        auto text = handle->GetResult<std::shared_ptr<Engine::TextAsset>>();
        if (text && !waveBytes_.count(wave->Id)) {
            waveBytes_[wave->Id] = std::vector<uint8_t>(text->bytes().begin(), text->bytes().end());
        }
        handle->Dispose();
        // An empty result passes here too: the wave then has no entry, and GetWaveItem answers
        // null for it.
        if (code != AssetSystem::ErrorCode::None && code != AssetSystem::ErrorCode::ResultIsNull) {
            co_return fail(Engine::Format("formation {0} of wave {1} could not be loaded", address, wave->Id));
        }
    }
    co_return true;
}

// Null means that no formation was loaded for the wave. The pointer leads into waveBytes_ and must
// not be used after Initialize has cleared it.
const std::vector<uint8_t>* InGameDataManager::GetWaveItem(uint32_t questWaveID) const {
    auto it = waveBytes_.find(questWaveID);
    return it == waveBytes_.end() ? nullptr : &it->second;
}

// Null covers a wave that is unknown, one without a picture, and one whose picture is still
// loading.
std::shared_ptr<Engine::Object> InGameDataManager::GetBossInfoSprite(uint32_t questWaveID) const {
    auto it = bossImages_.find(questWaveID);
    if (it == bossImages_.end() || !it->second || !it->second->IsDone()) return nullptr;
    auto sprite = it->second->GetResult<std::shared_ptr<SpriteAsset>>();
    return sprite;
}

// An effect id of 0 counts as no effect and is answered without a search.
bool InGameDataManager::IsSetSupportItem(uint32_t supportItemEffectID) const {
    return supportItemEffectID != 0 && supportItems_.count(supportItemEffectID) != 0;
}

// The 0 for an effect that is not held looks the same as an item whose Param is 0;
// IsSetSupportItem tells the two apart.
uint32_t InGameDataManager::GetSupportItemParameter(uint32_t supportItemEffectID) const {
    if (supportItemEffectID == 0) return 0;
    auto it = supportItems_.find(supportItemEffectID);
    return it == supportItems_.end() ? 0 : it->second->Param;
}

std::vector<Master::Rec<Master::SupportItem>> InGameDataManager::SupportItems() const {
    std::vector<Master::Rec<Master::SupportItem>> out;
    for (const auto& [effect, item] : supportItems_) out.push_back(item);
    return out;
}

std::vector<BattlePorts::HeldSupportItem> InGameDataManager::HeldSupportItems() const {
    std::vector<BattlePorts::HeldSupportItem> out;
    for (const auto& [effect, item] : supportItems_) {
        out.push_back({static_cast<BattlePorts::SupportItemEffectID>(effect), item ? item->Param : 0u});
    }
    return out;
}

int32_t InGameDataManager::BackWallDamage() const {
    // The setting is checked when the game is set up; a master row beyond int32's range costs
    // the most a single hit can.
    if (!backWallDamageSetting_) return 0;
    return static_cast<int32_t>(std::min<uint32_t>(backWallDamageSetting_->Damage, INT32_MAX));
}

AttributeID InGameDataManager::GetAttributeID(CardAttribute attribute) {
    switch (attribute) {
        case CardAttribute::Red: return AttributeID::Red;
        case CardAttribute::Blue: return AttributeID::Blue;
        case CardAttribute::Green: return AttributeID::Green;
        case CardAttribute::Yellow: return AttributeID::Yellow;
        case CardAttribute::Purple: return AttributeID::Purple;
        default: return AttributeID::None;
    }
}

// A miss is cached as null as well, so an unknown id is looked up once. This also means that an id
// asked for while the master data is absent stays null until Initialize clears the cache.
Master::Rec<Master::PlayerSkillEffect> InGameDataManager::GetPlayerSkillEffect(uint32_t playerSkillEffectId) {
    auto it = playerSkillEffectCache_.find(playerSkillEffectId);
    if (it != playerSkillEffectCache_.end()) return it->second;
    auto* master = MasterDataManager::Instance();
    auto effect = master ? master->GetPlayerSkillEffect(playerSkillEffectId) : nullptr;
    playerSkillEffectCache_.emplace(playerSkillEffectId, effect);
    return effect;
}

// Caches an empty list for an unknown move, so the caller always gets a valid reference. It points
// into the cache and ends with Initialize's clear. The key is the move's own id, not the first
// effect's id that SpecialMoveEffectOf takes.
const Master::RecordList<Master::SpecialMoveEffect>& InGameDataManager::GetSpecialMoveEffect(uint32_t specialMoveId) {
    auto it = specialMoveEffectCache_.find(specialMoveId);
    if (it != specialMoveEffectCache_.end()) return it->second;
    Master::RecordList<Master::SpecialMoveEffect> effects;
    if (auto* master = MasterDataManager::Instance()) master->GetSpecialMoveEffect(specialMoveId, effects);
    return specialMoveEffectCache_.emplace(specialMoveId, std::move(effects)).first->second;
}

// The order is a card slot, not an index into the game's player list.
const Api::Game::PlayerInfo* InGameDataManager::GetPlayerInfoFromOrder(int32_t order) const {
    auto it = owners_.find(order);
    return it == owners_.end() ? nullptr : &it->second;
}

// Returns a card slot owned by the user. An unknown user gets 0 too, which is also a real slot, so
// the result does not prove that the user is in the game.
int32_t InGameDataManager::GetPlayerID(const std::string& userId) const {
    for (const auto& [slot, player] : owners_) {
        if (player.UserId == userId) return slot;
    }
    return 0;
}

// The view points at the name stored in owners_, so it must not be kept past a reset or a new
// set-up.
std::string_view InGameDataManager::PlayerName(int32_t orderIndex) const {
    const auto* player = GetPlayerInfoFromOrder(orderIndex);
    return player ? std::string_view(player->UserName) : std::string_view();
}

int32_t InGameDataManager::MaxQuestWave() const {
    auto* master = MasterDataManager::Instance();
    return master ? static_cast<int32_t>(master->CountQuestWaves(QuestId())) : 0;
}

// Walks the routes from the start wave and takes at most MaxQuestWave ids. With three waves and
// routes 11 to 12 to 13, the list is 11, 12, 13. If 12 led back to 11 it would be 11, 12, 11, so
// ids can repeat. A missing route or a next id of 0 ends it early.
std::vector<uint32_t> InGameDataManager::QuestWaveIds() const {
    std::vector<uint32_t> ids;
    auto* master = MasterDataManager::Instance();
    const int32_t waves = MaxQuestWave();
    if (!master || waves <= 0 || GameStartWaveId() == 0) return ids;
    ids.push_back(GameStartWaveId());
    // The route after the last wave is not asked for: the list ends there, and a bounded walk
    // cannot loop on a route that leads back.
    while (static_cast<int32_t>(ids.size()) < waves) {
        const auto route = master->GetQuestWaveRoutes(ids.back());
        if (!route || route->NextQuestWaveId == 0) break;
        ids.push_back(route->NextQuestWaveId);
    }
    return ids;
}

// The one range check behind the per-card getters below: an index outside the deck gives null,
// which each of them turns into its own empty answer. The array keeps ownership of the card.
const InGameUserCard* InGameDataManager::CardAt(int32_t cardIndex) const {
    if (cardIndex < 0 || cardIndex >= InGameCardCount()) return nullptr;
    return inGameCardArray_[static_cast<size_t>(cardIndex)].get();
}

uint32_t InGameDataManager::CardIdOfCard(int32_t cardIndex) const {
    const InGameUserCard* card = CardAt(cardIndex);
    return card ? card->CardID() : 0;
}

// Gives the id of the move's first effect, not of the move record. That is the id
// SpecialMoveBallSkills and SpecialMoveEffectOf search by, so the result can be passed straight to
// them.
std::optional<uint32_t> InGameDataManager::SpecialMoveIdOfCard(int32_t cardIndex) const {
    const InGameUserCard* card = CardAt(cardIndex);
    if (!card || card->SpecialMoveEffectList().empty()) return std::nullopt;
    return card->SpecialMoveEffectList().front()->Id;
}

float InGameDataManager::CriticalRateOfCard(int32_t cardIndex) const {
    const InGameUserCard* card = CardAt(cardIndex);
    return card ? card->CriticalRate() : 0.0f;
}

float InGameDataManager::SpecialMoveCriticalRateOfCard(int32_t cardIndex) const {
    const InGameUserCard* card = CardAt(cardIndex);
    return card ? card->SpecialMoveCriticalRate() : 0.0f;
}

std::optional<int32_t> InGameDataManager::BallTimeOfCard(int32_t cardIndex) const {
    const InGameUserCard* card = CardAt(cardIndex);
    if (!card) return std::nullopt;
    return static_cast<int32_t>(card->BallTime());
}

// Refills the caller's list so its storage can be reused, and leaves it empty when nothing
// matches. For a move with effects 501, 502, 503, asking for 501 gives three behaviours in that
// order; asking for 502 finds nothing unless another card's move begins with it.
void InGameDataManager::SpecialMoveBallSkills(uint32_t ballSkillTableID, Engine::RecycledFrames::Vector<int32_t>& out) const {
    out.clear();
    // The table id names the first effect of a card's move; the move's effects follow it.
    for (const auto& card : inGameCardArray_) {
        const auto& effects = card->SpecialMoveEffectList();
        if (effects.empty() || effects.front()->Id != ballSkillTableID) continue;
        for (const auto& effect : effects) out.push_back(static_cast<int32_t>(effect->BehaviorType));
        return;
    }
}

// The list is cleared before the card is checked, so a bad index leaves no entries of an earlier
// card.
void InGameDataManager::PlayerSkillEffectsOfCard(int32_t cardIndex, std::vector<PlayerSkillEffectOfCard>& out) const {
    out.clear();
    const InGameUserCard* card = CardAt(cardIndex);
    if (!card) return;
    for (const auto& effect : card->PlayerSkillEffectList()) {
        if (effect) out.push_back({effect->Id, static_cast<int32_t>(effect->BehaviorType)});
    }
}

// Describes only the first effect of the matching move. When several cards carry the same move,
// the first in slot order answers, with the same effect id in each case.
std::optional<Network::Ports::IQuestData::SpecialMoveEffectValues> InGameDataManager::SpecialMoveEffectOf(
    uint32_t ballSkillTableID) const {
    for (const auto& card : inGameCardArray_) {
        const auto& effects = card->SpecialMoveEffectList();
        if (effects.empty() || effects.front()->Id != ballSkillTableID) continue;
        const auto& effect = *effects.front();
        // The master's unsigned values are capped at int32's maximum before the cast:
        // 3,000,000,000 becomes 2,147,483,647 instead of a negative power or time.
        SpecialMoveEffectValues values{GetAttributeID(effect.Attribute),
                                       static_cast<int32_t>(std::min<uint32_t>(effect.Power, 0x7fffffff)), effect.Id,
                                       static_cast<int32_t>(std::min<uint32_t>(effect.Time, 0x7fffffff))};
        values.param = {effect.Param1, effect.Param2, effect.Param3, effect.Param4, effect.Param5, effect.Param6, effect.Param7};
        values.resourceId = effect.ResourceId;
        values.sizeX = effect.SizeX;
        values.behaviorType = static_cast<int32_t>(std::min<uint32_t>(effect.BehaviorType, 0x7fffffff));
        values.criticalRate = static_cast<int32_t>(std::min<uint32_t>(effect.CriticalRate, 0x7fffffff));
        values.effectType = static_cast<int32_t>(std::min<uint32_t>(effect.EffectType, 0x7fffffff));
        return values;
    }
    return std::nullopt;
}

// A cost of 0 is also the answer for a missing card or move, so it does not by itself mean a free
// move.
int32_t InGameDataManager::SpecialMoveCostOfCard(int32_t cardIndex) const {
    const InGameUserCard* card = CardAt(cardIndex);
    return card && card->SpecialMove() ? static_cast<int32_t>(card->SpecialMove()->Cost) : 0;
}

AttributeID InGameDataManager::AttributeOfCard(int32_t cardIndex) const {
    const InGameUserCard* card = CardAt(cardIndex);
    return card ? GetAttributeID(card->Attribute()) : AttributeID::None;
}

std::optional<int32_t> InGameDataManager::AttackOfCard(int32_t cardIndex) const {
    const InGameUserCard* card = CardAt(cardIndex);
    if (!card) return std::nullopt;
    return static_cast<int32_t>(std::min<uint32_t>(card->Attack(), 0x7fffffff));
}

// The result is a reference, so a bad index needs an empty list that outlives the call; the static
// one serves every such case.
const std::vector<BattlePorts::AbilityEffectValues>& InGameDataManager::AbilityEffectsOfCard(int32_t cardIndex) const {
    static const std::vector<BattlePorts::AbilityEffectValues> none;
    const InGameUserCard* card = CardAt(cardIndex);
    return card ? card->AbilityEffectValues() : none;
}

namespace {

// What the screen shows of a battle card, over the quest data that holds them: the special
// move's cut-in, and a picked-up panel's skill information.
class CardsShow final : public BattlePorts::ISpecialMoveShow, public Network::Ports::ICardSkillInfo {
public:
    explicit CardsShow(const InGameDataManager& owner) : owner(&owner) {}
    BattlePorts::SpecialMoveShow SpecialMoveShowOfCard(int32_t cardIndex) const override {
        const InGameUserCard* card = CardOf(cardIndex);
        if (!card) return {};
        return {card->CardID(), card->SpecialMove() ? card->SpecialMove()->Name : std::string(), card->SkillLevel()};
    }
    using ICardSkillInfo::SkillInfoOfCard;
    void SkillInfoOfCard(int32_t cardIndex, Network::Ports::CardSkillInfo& out) const override {
        const InGameUserCard* card = CardOf(cardIndex);
        if (!card) return Network::Ports::ClearCardSkillInfo(out);
        Network::Ports::FillCardSkillInfo(out, card->CardID(), card->SkillLevel(), card->PlayerSkill());
    }
    // A plain pointer, so this object must not be used after the manager is gone. It is public
    // because WithdrawFrom compares it to recognise its own registration.
    const InGameDataManager* owner;

private:
    // Reads the manager's deck on each call, so a new set-up is seen without providing the object
    // again. Before any set-up the deck is empty and each index gives null.
    const InGameUserCard* CardOf(int32_t cardIndex) const {
        const auto& cards = owner->InGameCardArray();
        if (cardIndex < 0 || static_cast<size_t>(cardIndex) >= cards.size()) return nullptr;
        return cards[static_cast<size_t>(cardIndex)].get();
    }
};

}  // namespace

// One CardsShow serves both show ports and is handed over as a shared pointer. The manager is
// registered unowned, so the world does not keep it alive and WithdrawFrom has to run before it is
// destroyed.
void InGameDataManager::ProvideTo(Engine::World& world) {
    auto cards = std::make_shared<CardsShow>(*this);
    world.Provide<BattlePorts::ISpecialMoveShow>(cards);
    world.Provide<Network::Ports::ICardSkillInfo>(cards);
    world.ProvideUnowned<Network::Ports::IQuestData>(this);
    world.ProvideUnowned<Ports::IBattleQuestData>(this);
    world.ProvideUnowned<BattlePorts::IOpeningQuestData>(this);
    world.ProvideUnowned<BattlePorts::ISpecialMoveData>(this);
    world.ProvideUnowned<BattlePorts::ICardAbilityEffects>(this);
    ProvideQuestDataOrder(world);
}

void InGameDataManager::WithdrawFrom(Engine::World& world) {
    world.Withdraw<Network::Ports::IQuestData>(this);
    world.Withdraw<Ports::IBattleQuestData>(this);
    world.Withdraw<BattlePorts::IOpeningQuestData>(this);
    world.Withdraw<BattlePorts::ISpecialMoveData>(this);
    world.Withdraw<BattlePorts::ICardAbilityEffects>(this);
    // No pointer to the CardsShow was kept, so it is found through the world. The type and owner
    // checks leave the port alone when nobody, another class or another manager provides it; the
    // cast of a null result is null again.
    const auto* show = dynamic_cast<const CardsShow*>(world.FindOptional<BattlePorts::ISpecialMoveShow>());
    if (show && show->owner == this) world.Withdraw<BattlePorts::ISpecialMoveShow>(show);
    const auto* info = dynamic_cast<const CardsShow*>(world.FindOptional<Network::Ports::ICardSkillInfo>());
    if (info && info->owner == this) world.Withdraw<Network::Ports::ICardSkillInfo>(info);
}

// Pads the id to at least three digits: stage 7 is Stage007.
std::string InGameDataManager::StageSceneName() const { return Engine::Format("Stage{0:000}", StageId()); }

// Builds and sends in one step; the request is returned so the caller can follow it.
// MakeFinishGame is the same without the send.
std::shared_ptr<Api::Game::GameGameFinishRequest> InGameDataManager::FinishGame(uint32_t clearTime,
                                                                               const std::vector<std::string>& roomUserIds) {
    auto request = MakeFinishGame(clearTime, roomUserIds);
    request->Send();
    return request;
}

// The request takes its own copy of the body, so a later MakeFinishBody does not change it.
std::shared_ptr<Api::Game::GameGameFinishRequest> InGameDataManager::MakeFinishGame(
    uint32_t clearTime, const std::vector<std::string>& roomUserIds) {
    auto request = std::make_shared<Api::Game::GameGameFinishRequest>();
    request->body = MakeFinishBody(clearTime, roomUserIds);
    return request;
}

// Refills the one finishBody_ so that the room reserved at set-up is used again. The returned
// reference shows the newest values only: the next call overwrites them, and a caller that needs
// them longer must copy. The clear time is also remembered in clearTime_.
const Api::Game::GameFinishBody& InGameDataManager::MakeFinishBody(uint32_t clearTime,
                                                                  const std::vector<std::string>& roomUserIds) {
    clearTime_ = clearTime;
    auto& user = UserDataManager::Instance();
    Api::Game::GameFinishBody& body = finishBody_;
    body.GameId = user.GameID();
    // The server decides the drops: one empty list per wave.
    body.EnemyDropIds.assign(static_cast<size_t>(std::max(0, MaxQuestWave())), {});
    body.ClearTime = clearTime;
    // An empty list stands for a solo battle, where the own id is the only one; otherwise the
    // room's ids are sent as given, without adding the own.
    if (roomUserIds.empty()) {
        body.ClearPlayerIds.assign(1, user.MyId());
    } else {
        body.ClearPlayerIds.assign(roomUserIds.begin(), roomUserIds.end());
    }
    return body;
}

std::shared_ptr<Api::Game::GameRetireRequest> InGameDataManager::RetireGame() const {
    auto request = std::make_shared<Api::Game::GameRetireRequest>();
    request->body.GameId = UserDataManager::Instance().GameID();
    request->Send();
    return request;
}

std::shared_ptr<Api::Game::GameContinueRequest> InGameDataManager::ContinueGame() const {
    auto request = MakeContinueGame();
    request->Send();
    return request;
}

// The price is stored as text and has to be a whole number from end to end: "10" gives 10, while
// "10a", "-1", an empty text or a number beyond 64 bits give no value. No value means the price is
// unknown, which is different from a price of 0.
std::optional<uint64_t> InGameDataManager::ContinueCrystalCost() {
    auto* master = MasterDataManager::Instance();
    const auto constant = master ? master->GetCommonConstant("required_crystal_count_continue") : nullptr;
    if (!constant) return std::nullopt;
    uint64_t cost = 0;
    const std::string& text = constant->Value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), cost);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return cost;
}

// Only compares and takes nothing from the user. Holding exactly the price is enough, and an
// unknown price refuses the continue instead of making it free.
bool InGameDataManager::CanPayContinue() {
    const std::optional<uint64_t> cost = ContinueCrystalCost();
    if (!cost) {
        Engine::Debug::LogError("[Battle] the continue has no price in the master data; it cannot be paid for");
        return false;
    }
    return UserDataManager::Instance().Crystal() >= *cost;
}

// Sends the number this continue will have: a user with 2 continues so far sends 3. The user's own
// count is not raised here.
std::shared_ptr<Api::Game::GameContinueRequest> InGameDataManager::MakeContinueGame() const {
    auto request = std::make_shared<Api::Game::GameContinueRequest>();
    auto& user = UserDataManager::Instance();
    request->body.GameId = user.GameID();
    request->body.ContinueCount = user.ContinueCount() + 1;
    return request;
}

std::shared_ptr<Api::Game::GameContinueForGuestRequest> InGameDataManager::ContinueForGuestGame() const {
    auto request = MakeContinueForGuestGame();
    request->Send();
    return request;
}

// Sends the count as it stands, without the added one of MakeContinueGame.
std::shared_ptr<Api::Game::GameContinueForGuestRequest> InGameDataManager::MakeContinueForGuestGame() const {
    auto request = std::make_shared<Api::Game::GameContinueForGuestRequest>();
    auto& user = UserDataManager::Instance();
    request->body.GameId = user.GameID();
    request->body.ContinueCount = user.ContinueCount();
    return request;
}

// Waves without a picture have a null handle in the map, hence the check. Clearing afterwards
// makes a second call harmless, as when Dispose follows Initialize.
void InGameDataManager::ReleaseBossImages() {
    for (auto& [wave, handle] : bossImages_) {
        if (handle) handle->Dispose();
    }
    bossImages_.clear();
}

void InGameDataManager::Dispose(bool disposing) {
    ReleaseBossImages();
    // The world holds plain pointers to this object, so they are withdrawn before the singleton is
    // let go. Only the world current at this moment is reached; with none, there is nothing to
    // withdraw from.
    if (Engine::World* world = Engine::World::CurrentOrNull()) WithdrawFrom(*world);
    Framework::Singleton<InGameDataManager>::Dispose(disposing);
}

std::optional<Network::Ports::SupplyItemRates> InGameDataManager::FieldSupplyItemRates() const {
    if (!fieldItemSetting_) return std::nullopt;
    const Master::FieldItemSetting& f = *fieldItemSetting_;
    // The values are matched by position, so their order must follow the fields of
    // SupplyItemRates; a swap between fields of the same type would compile unnoticed.
    return Network::Ports::SupplyItemRates{f.AppearUnionSoulNum,  f.AppearUnionSoulRate, f.AppearUnionSoulAdjustrate,
                                           f.AppearShotEnergyRate, f.AppearRecoverHpRate, f.AppearRecoverHpSmallRate,
                                           f.AppearRecoverHpMediumRate};
}

}  // namespace Ovani::Battle
