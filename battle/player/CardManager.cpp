/*
 * Holds the pictures of the battle's cards, deals card items and updates the cards' special-move
 * gauges. Pictures are kept by kind (Slot) and id: LoadInto files a handle, the getters read its
 * result, and Unload disposes a whole kind and raises its generation so that late loads drop
 * theirs. The attribute table has a handle of its own. Dealing and gauges read the cards afresh
 * from the world's ports at each call and do nothing to the cards when the battle port is missing.
 */
#include "battle/player/CardManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "battle/field/BattleSound.h"
#include "app/system/loading/SpriteAsset.h"
#include "assets/assetsystem/AssetManager.h"
#include "battle/ports/CardPorts.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/Debug.h"
#include "engine/core/LogReach.h"
#include "engine/math/Random.h"
#include "engine/ui/Graphic.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/FieldObjectPorts.h"

namespace Ovani::Battle {

namespace {
std::string CardAddress(const char* prefix, uint32_t id) {
    // The prefix picks the picture and the id is padded to nine digits: tmb_ with 27000101 gives
    // Cards/cad027000101/tmb_cad027000101.png.
    return fmt::format("Cards/cad{0:09d}/{1}cad{0:09d}.png", id, prefix);
}

std::shared_ptr<Engine::Sprite> SpriteFromJson(const nlohmann::json& doc, const std::string& name) {
    Engine::Color color(1, 1, 1, 1);
    // A colour that is absent or not a list of four leaves the sprite white. An absent width or
    // height counts as 1, while one below 1 is refused with an exception.
    if (auto it = doc.find("color"); it != doc.end() && it->is_array() && it->size() == 4) {
        color = Engine::Color((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>());
    }
    const int width = doc.value("width", 1);
    const int height = doc.value("height", 1);
    if (width < 1 || height < 1) throw std::invalid_argument("a sprite needs a size of at least one pixel");
    return Engine::MakeSprite(name, Engine::Vector2(float(width), float(height)), color);
}

template <class I>
I* Port() {
    return Engine::World::Current().Find<I>();
}
}  // namespace

void RegisterCardAssets(Engine::DataAssetFactories& factories) {
    factories.Register("UICardAttributeTable", [](std::string_view name, std::string_view json) {
        const nlohmann::json doc = nlohmann::json::parse(json);
        auto table = std::make_shared<UICardAttributeTable>(std::string(name));
        for (const auto& row : doc.at("list")) {
            UICardAttributeTableEntity e;
            e.id = static_cast<CardAttribute>(row.at("id").get<int32_t>());
            // A row may do without a sprite, but a missing id or list throws.
            if (auto it = row.find("AttributeSprite"); it != row.end() && it->is_object()) {
                e.AttributeSprite = SpriteFromJson(*it, "attribute" + std::to_string(static_cast<int>(e.id)));
            }
            table->list.push_back(std::move(e));
        }
        return std::static_pointer_cast<Engine::DataAsset>(table);
    });
}

std::string CardManager::CardIconAddress(uint32_t id) { return CardAddress("tmb_", id); }
std::string CardManager::SkillPanelAddress(uint32_t id) { return CardAddress("pnl_", id); }
std::string CardManager::ComboIllustAddress(uint32_t id) { return CardAddress("ill_cmb_", id); }
std::string CardManager::ComboBackgroundAddress(uint32_t id) { return CardAddress("bg_cmb_", id); }
std::string CardManager::ComboActionIconAddress(uint32_t id) {
    // Padded to four digits, unlike card ids: 12 gives ComboActionIcons/cmba0012/ico_cmba0012.png.
    return fmt::format("ComboActionIcons/cmba{0:04d}/ico_cmba{0:04d}.png", id);
}

void CardManager::Awake() {
    SingletonComponent::Awake();
    // The manager reads its attribute table as a data asset of its own class.
    auto& factories = Engine::DataAssetFactories::Current();
    // The factories do not belong to this manager and may already know the class, so it is
    // registered only when absent.
    if (!factories.Find("UICardAttributeTable")) RegisterCardAssets(factories);
}

void CardManager::OnDestroy() {
    SingletonComponent::OnDestroy();
    UnLoadCardAttribute();
}

// ---- attribute table ----

bool CardManager::IsLoaded() const { return hCardAttributeTable && hCardAttributeTable->IsDone(); }

Engine::Task<void> CardManager::LoadCardAttribute() {
    Engine::Ref<CardManager> self(this);
    // The asset system may not be ready yet, so this polls once a frame and gives up if the
    // manager is destroyed meanwhile.
    while (!AssetSystem::AssetManager::Instance() || !AssetSystem::AssetManager::Instance()->IsInitialized()) {
        co_await Engine::NextFrame();
        if (!self) co_return;
    }
    UnLoadCardAttribute();
    HandlePtr handle =
        AssetSystem::AssetManager::Instance()->LoadAsync<std::shared_ptr<UICardAttributeTable>>(refCardAttributeTable);
    // Stored before the wait, so IsLoaded stays false until the load is done and
    // UnLoadCardAttribute can dispose it on its way. The local copy keeps the handle alive for the
    // wait.
    hCardAttributeTable = handle;
    co_await handle;
}

void CardManager::UnLoadCardAttribute() {
    if (hCardAttributeTable) hCardAttributeTable->Dispose();
    hCardAttributeTable = nullptr;
}

const UICardAttributeTableEntity* CardManager::GetUICardAttributeTableEntity(CardAttribute attribute) const {
    auto table = IsLoaded() ? hCardAttributeTable->GetResult<std::shared_ptr<UICardAttributeTable>>() : nullptr;
    if (!table) {
        Engine::Debug::LogWarning(fmt::format("CardManager: the card attribute table is not loaded (attribute {})",
                                              static_cast<int>(attribute)));
        return nullptr;
    }
    return table->GetEntity(attribute);
}

// ---- loading ----

size_t CardManager::LoadingCount() const {
    size_t n = 0;
    for (const Family& f : families_) n += f.loading.size();
    return n;
}

size_t CardManager::HeldCount() const {
    size_t n = 0;
    for (const Family& f : families_) n += f.handles.size();
    return n;
}

std::string CardManager::WithFallback(std::string address, const std::string& fallback) const {
    auto* assets = AssetSystem::AssetManager::Instance();
    // Also falls back when there is no asset manager to ask. Callers file the fallback under the
    // id they wanted, so the getters need not know of the swap.
    return assets && assets->IsExist(address) ? address : fallback;
}

Engine::Task<void> CardManager::LoadInto(Slot slot, uint32_t id, std::string address) {
    Family& family = families_[static_cast<int>(slot)];
    // Each id is loaded once per kind. A call for one already on its way ends at once and does not
    // wait for it.
    if (family.handles.count(id) || family.loading.count(id)) co_return;
    auto* assets = AssetSystem::AssetManager::Instance();
    if (!assets) co_return;
    family.loading.insert(id);
    // Each kind has its own generation, so unloading the combo icons does not turn away card
    // pictures still loading.
    const uint64_t generation = generation_[static_cast<int>(slot)];
    Engine::Ref<CardManager> self(this);
    HandlePtr handle = assets->LoadAsync<std::shared_ptr<Engine::Object>>(address);
    co_await handle;
    // A load that outlived the manager or an unload of its kind gives its picture back instead
    // of filing it.
    if (!self || generation != generation_[static_cast<int>(slot)]) {
        handle->Dispose();
        co_return;
    }
    // A stale load must not get here: Unload has emptied the loading set, and the id in it may by
    // now belong to a newer load.
    family.loading.erase(id);
    family.handles[id] = handle;
}

Engine::Task<void> CardManager::LoadInGameCardResources(std::vector<uint32_t> cardIds) {
    std::vector<Engine::Task<void>> loads;
    for (uint32_t id : cardIds) {
        loads.push_back(LoadInto(Slot::CardIcon, id, WithFallback(CardIconAddress(id), CardIconAddress(0))));
        loads.push_back(LoadInto(Slot::SkillPanel, id, WithFallback(SkillPanelAddress(id), SkillPanelAddress(0))));
        loads.push_back(LoadInto(Slot::ComboIllust, id, WithFallback(ComboIllustAddress(id), ComboIllustAddress(0))));
        loads.push_back(
            LoadInto(Slot::ComboBackground, id, WithFallback(ComboBackgroundAddress(id), ComboBackgroundAddress(0))));
    }
    co_await Engine::WhenAll(loads);
}

Engine::Task<void> CardManager::LoadComboActionIcon(uint32_t id, bool isLoadTexture2D) {
    const std::string address = WithFallback(ComboActionIconAddress(id), ComboActionIconAddress(0));
    co_await LoadInto(Slot::ComboIconSprite, id, address);
    // The texture comes from the same address as the sprite but is held as a separate kind, with
    // its own handle to dispose.
    if (isLoadTexture2D) co_await LoadInto(Slot::ComboIconTexture, id, address);
}

Engine::Task<void> CardManager::LoadComboActionIcons(std::vector<uint32_t> ids, bool isLoadTexture2D) {
    for (uint32_t id : ids) co_await LoadComboActionIcon(id, isLoadTexture2D);
}

void CardManager::Unload(Slot slot) {
    Family& family = families_[static_cast<int>(slot)];
    for (auto& [id, handle] : family.handles) {
        if (handle) handle->Dispose();
    }
    family.handles.clear();
    family.loading.clear();
    // Loads on their way have no handle filed yet and cannot be disposed above; the raised
    // generation makes LoadInto dispose them on arrival.
    ++generation_[static_cast<int>(slot)];
}

void CardManager::UnloadInGameCardResources() {
    for (Slot s : {Slot::CardIcon, Slot::SkillPanel, Slot::ComboIllust, Slot::ComboBackground}) Unload(s);
}

void CardManager::UnloadComboActionIcons() {
    Unload(Slot::ComboIconSprite);
    Unload(Slot::ComboIconTexture);
}

std::shared_ptr<Engine::Object> CardManager::ResultOf(Slot slot, uint32_t id) const {
    const Family& family = families_[static_cast<int>(slot)];
    auto it = family.handles.find(id);
    return it == family.handles.end() || !it->second ? nullptr : it->second->GetResult<std::shared_ptr<Engine::Object>>();
}

std::shared_ptr<Engine::Sprite> CardManager::SpriteOf(Slot slot, uint32_t id) const {
    auto asset = std::dynamic_pointer_cast<SpriteAsset>(ResultOf(slot, id));
    return asset ? asset->sprite() : nullptr;
}

std::shared_ptr<Engine::Texture> CardManager::TextureOf(Slot slot, uint32_t id) const {
    std::shared_ptr<Engine::Object> result = ResultOf(slot, id);
    // The result may be a texture itself or a sprite asset, whose texture is then used.
    if (auto texture = std::dynamic_pointer_cast<Engine::Texture>(result)) return texture;
    auto asset = std::dynamic_pointer_cast<SpriteAsset>(result);
    return asset && asset->sprite() ? asset->sprite()->texture() : nullptr;
}

std::shared_ptr<Engine::Sprite> CardManager::GetCardIconSprite(uint32_t id) const { return SpriteOf(Slot::CardIcon, id); }
std::shared_ptr<Engine::Texture> CardManager::GetSkillPanelTexture(uint32_t id) const { return TextureOf(Slot::SkillPanel, id); }
std::shared_ptr<Engine::Sprite> CardManager::GetComboIllustSprite(uint32_t id) const { return SpriteOf(Slot::ComboIllust, id); }
std::shared_ptr<Engine::Sprite> CardManager::GetComboBackgroundSprite(uint32_t id) const {
    return SpriteOf(Slot::ComboBackground, id);
}
std::shared_ptr<Engine::Sprite> CardManager::GetComboActionIconSprite(uint32_t id) const {
    return SpriteOf(Slot::ComboIconSprite, id);
}
std::shared_ptr<Engine::Texture> CardManager::GetComboActionIconTexture(uint32_t id) const {
    return TextureOf(Slot::ComboIconTexture, id);
}

// ---- card items ----

void CardManager::PlayCardComeSound() {
    PlaySE(SoundID::se_btl_card_come, 1.0f);
}

void CardManager::CreateCardItem(int cardIndex, int positionIndex, bool startPositionCard, bool effectOnly) {
    auto* battle = Port<Ports::ICardBattle>();
    auto* items = Port<Ports::ICardItems>();
    if (!battle || !items) return;
    const auto& cards = battle->InGameCards();
    // The card index is checked here for all callers, but positionIndex is passed on as given:
    // CreateSkillCardComboBonus hands in -1.
    if (cardIndex < 0 || static_cast<size_t>(cardIndex) >= cards.size()) return;
    const Ports::BattleCardInfo& card = cards[static_cast<size_t>(cardIndex)];
    items->CreateSkill(card.CardID, card.ObjectID, cardIndex, positionIndex, startPositionCard, effectOnly);
}

namespace {
// The card index the walk of the other cards starts at: the card before the turn's after a fast
// shot, else the first.
int WalkStart(int current, int count, bool fastShot) {
    if (!fastShot) return 0;
    // With 4 cards, current 2 starts the walk at 1 and current 0 wraps to 3.
    return current == 0 ? count - 1 : current - 1;
}
}  // namespace

void CardManager::CreateRandomCards(int current) {
    auto* battle = Port<Ports::ICardBattle>();
    auto* items = Port<Ports::ICardItems>();
    if (battle && items && items->IsAppearItem()) {
        const int count = static_cast<int>(battle->InGameCards().size());
        auto& positions = freePositions_;
        // The list is a member, so it is refilled for each deal; a drawn position is erased from
        // it, so no two cards of a deal share one.
        positions.clear();
        for (int i = 0; i < items->SkillItemPositionCount(); ++i) positions.push_back(i);
        // The walk visits each card once, wrapping past the end, and skips the turn's. With 4
        // cards, current 2 and a fast shot it goes 1, 2, 3, 0 and places 1, 3 and 0. The order
        // matters when positions run short: with two of them, card 0 is left out.
        int k = WalkStart(current, count, battle->IsFastShot());
        int unplaced = 0;
        for (int n = 0; n < count; ++n) {
            if (k != current) {
                if (positions.empty()) {
                    ++unplaced;
                } else {
                    const int r = Engine::Random::Current().Range(0, static_cast<int>(positions.size()));
                    const int position = positions[static_cast<size_t>(r)];
                    positions.erase(positions.begin() + r);
                    CreateCardItem(k, position, true, false);
                }
            }
            k = k + 1 >= count ? 0 : k + 1;
        }
        // Formatted only for a log that shows it: a wave without item positions leaves its cards
        // out at every deal.
        if (unplaced > 0 && Engine::LogReaches(Engine::LogType::Log)) {
            Engine::Debug::Log(fmt::format("CardManager: {} card items left out: only {} item positions in this wave",
                                           unplaced, items->SkillItemPositionCount()));
        }
    }
    // Outside the condition, so the sound plays even when no item was dealt.
    PlayCardComeSound();
}

void CardManager::CreateTutorialCards(int current) {
    auto* battle = Port<Ports::ICardBattle>();
    auto* items = Port<Ports::ICardItems>();
    if (battle && items && items->IsAppearItem()) {
        const int count = static_cast<int>(battle->InGameCards().size());
        const int positions = items->SkillItemPositionCount();
        int k = WalkStart(current, count, battle->IsFastShot());
        int made = 0;
        int unplaced = 0;
        for (int n = 0; n < count; ++n) {
            if (k != current) {
                // The tutorial lays its items from the third position down: 2, 1, 0.
                const int position = 2 - made;
                // Counted whether or not the item fits. With 4 cards, current 0, no fast shot and
                // two positions, card 1 draws position 2 and is left out, while cards 2 and 3 get
                // 1 and 0.
                ++made;
                if (position >= 0 && position < positions) {
                    CreateCardItem(k, position, true, false);
                } else {
                    ++unplaced;
                }
            }
            k = k + 1 >= count ? 0 : k + 1;
        }
        if (unplaced > 0 && Engine::LogReaches(Engine::LogType::Log)) {
            Engine::Debug::Log(fmt::format("CardManager: {} tutorial card items left out: only {} item positions",
                                           unplaced, positions));
        }
    }
    PlayCardComeSound();
}

void CardManager::CreateSkillCardNextFirst(int current, int positionIndex) {
    auto* battle = Port<Ports::ICardBattle>();
    auto* items = Port<Ports::ICardItems>();
    if (!battle || !items || !items->IsAppearItem()) return;
    const int count = static_cast<int>(battle->InGameCards().size());
    int k;
    // Index 0 picks the card before the turn's, wrapping to the last. Any other index counts
    // forward: with 4 cards, current 3 and index 2, the sum 5 wraps to 1. One subtraction is
    // enough while the index is no larger than the card count.
    if (positionIndex == 0) {
        k = current == 0 ? count - 1 : current - 1;
    } else {
        k = current + positionIndex;
        if (k >= count) k -= count;
    }
    // The item goes to position 0 whatever the index, and only index 0 makes more than the effect.
    // Landing on the turn's own card makes no item.
    if (k != current) CreateCardItem(k, 0, true, positionIndex != 0);
    PlayCardComeSound();
}

void CardManager::CreateSkillCardNextOhter(int current, int positionIndex) {
    auto* battle = Port<Ports::ICardBattle>();
    auto* items = Port<Ports::ICardItems>();
    if (!battle || !items || !items->IsAppearItem()) return;
    const int count = static_cast<int>(battle->InGameCards().size());
    // Counts forward and wraps as CreateSkillCardNextFirst does, but here the index is also the
    // item's position.
    int k = current + positionIndex;
    if (k >= count) k -= count;
    if (k != current) CreateCardItem(k, positionIndex, false, false);
    PlayCardComeSound();
}

void CardManager::CreateSkillCardComboBonus(int current) {
    auto* items = Port<Ports::ICardItems>();
    auto* balls = Port<Network::Ports::IBallManager>();
    if (!items || !items->IsAppearItem() || !balls || balls->ControlBallCount() == 0) return;
    // The bonus item is for the turn's own card, which the other deals skip.
    CreateCardItem(current, -1, true, false);
    PlayCardComeSound();
}

// ---- special-move gauge ----

bool CardManager::ResetSSGauge(int index) {
    auto* battle = Port<Ports::ICardBattle>();
    auto* shot = Port<Network::Ports::IGameShotController>();
    // Only a special shot pays; any other, or an index outside the cards, returns false with
    // nothing spent.
    if (!battle || !shot || !shot->isSpecialShot()) return false;
    const auto& cards = battle->InGameCards();
    if (index < 0 || static_cast<size_t>(index) >= cards.size()) return false;
    const auto cost = static_cast<int32_t>(cards[static_cast<size_t>(index)].SpecialMoveCost);
    // A refused payment leaves the card's gauge as it shows.
    if (!battle->UseSpecialShotGauge(cost, false)) return false;
    // The payment is already made, so without views only the display is skipped and the result is
    // still true.
    if (auto* views = Port<Ports::ICardViews>()) views->UpdateSSGauge(index, cost, true);
    return true;
}

void CardManager::UpdateSpecialMoveGauge(bool isReturnShot) {
    auto* battle = Port<Ports::ICardBattle>();
    auto* views = Port<Ports::ICardViews>();
    if (!battle || !views) return;
    const auto& cards = battle->InGameCards();
    const int turn = battle->TurnCardIndex();
    for (size_t i = 0; i < cards.size(); ++i) {
        const auto cost = static_cast<int32_t>(cards[i].SpecialMoveCost);
        const int index = static_cast<int>(i);
        // Only the turn's card is flagged true and has its icon set, on for a return shot and off
        // otherwise; the other cards' icons stay as they are.
        if (index == turn) {
            views->UpdateSSGauge(index, cost, true);
            views->SetEnableIconView(index, isReturnShot);
        } else {
            views->UpdateSSGauge(index, cost, false);
        }
    }
}

void CardManager::EmptySpecialMoveGauge() {
    auto* battle = Port<Ports::ICardBattle>();
    auto* views = Port<Ports::ICardViews>();
    if (!battle || !views) return;
    const int turn = battle->TurnCardIndex();
    // Shows 0 in place of each card's cost and spends nothing; the turn's card is flagged as in
    // UpdateSpecialMoveGauge.
    for (size_t i = 0; i < battle->InGameCards().size(); ++i) views->UpdateSSGauge(static_cast<int>(i), 0, static_cast<int>(i) == turn);
}

}  // namespace Ovani::Battle
