#pragma once
// The pictures of the cards in play and the card services of the battle: per card id its icon,
// skill panel, combo illustration and combo background; per combo action icon id its sprite and,
// on request, its 2D texture; the attribute table of the card screens; the placement of card
// items on the field; the special-move gauge of the battle screen's cards.
//
// Pictures load by address through the asset service; an address the catalogue does not know is
// replaced by the one of id 0, and the handle is still filed under the requested id. An id that
// is loaded or still loading is not loaded again. The manager outlives scene changes.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/assetsystem/Handle.h"
#include "assets/tables/TableBase.h"
#include "engine/assets/AssetReference.h"
#include "engine/core/RecycledFrames.h"
#include "engine/loop/Task.h"
#include "engine/render/Texture2D.h"
#include "framework/SingletonComponent.h"
#include "pipeline/SharedEnums.h"

namespace Engine {
class DataAssetFactories;
}

namespace Ovani::Battle {

struct UICardAttributeTableEntity : TableEntityBase<CardAttribute> {
    std::shared_ptr<Engine::Sprite> AttributeSprite;
};
// A data asset of class "UICardAttributeTable": {"list": [{"id": 2, "AttributeSprite": {"width":
// 64, "height": 64, "color": [r, g, b, a]}}, ...]}.
struct UICardAttributeTable : TableBase<UICardAttributeTableEntity, CardAttribute> {
    using TableBase::TableBase;
};
void RegisterCardAssets(Engine::DataAssetFactories& factories);

class CardManager : public Framework::SingletonComponent<CardManager> {
public:
    using HandlePtr = AssetSystem::HandlePtr;

    Engine::AssetReference refCardAttributeTable;

    // The asset addresses, with the id in nine (cards) or four (combo action icons) digits.
    static std::string CardIconAddress(uint32_t cardId);
    static std::string SkillPanelAddress(uint32_t cardId);
    static std::string ComboIllustAddress(uint32_t cardId);
    static std::string ComboBackgroundAddress(uint32_t cardId);
    static std::string ComboActionIconAddress(uint32_t iconId);

    // --- attribute table
    bool IsLoaded() const;
    Engine::Task<void> LoadCardAttribute();
    void UnLoadCardAttribute();
    // None, with a warning, while the table is not loaded.
    const UICardAttributeTableEntity* GetUICardAttributeTableEntity(CardAttribute attribute) const;

    // --- card pictures
    Engine::Task<void> LoadInGameCardResources(std::vector<uint32_t> cardIds);
    void UnloadInGameCardResources();
    std::shared_ptr<Engine::Sprite> GetCardIconSprite(uint32_t cardId) const;
    std::shared_ptr<Engine::Texture> GetSkillPanelTexture(uint32_t cardId) const;
    std::shared_ptr<Engine::Sprite> GetComboIllustSprite(uint32_t cardId) const;
    std::shared_ptr<Engine::Sprite> GetComboBackgroundSprite(uint32_t cardId) const;

    // --- combo action icons
    Engine::Task<void> LoadComboActionIcon(uint32_t id, bool isLoadTexture2D);
    Engine::Task<void> LoadComboActionIcons(std::vector<uint32_t> ids, bool isLoadTexture2D);
    void UnloadComboActionIcons();
    std::shared_ptr<Engine::Sprite> GetComboActionIconSprite(uint32_t id) const;
    std::shared_ptr<Engine::Texture> GetComboActionIconTexture(uint32_t id) const;

    // --- card items on the field
    void CreateTutorialCards(int currentCardIndex);
    void CreateRandomCards(int currentCardIndex);
    void CreateSkillCardNextFirst(int currentCardIndex, int positionIndex);
    void CreateSkillCardNextOhter(int currentCardIndex, int positionIndex);
    void CreateSkillCardComboBonus(int currentCardIndex);

    // --- special-move gauge
    // Pays card `index`'s special move from the gauge; false when the gauge refused it.
    bool ResetSSGauge(int index);
    void UpdateSpecialMoveGauge(bool isReturnShot);
    // A special ball's move is over: every card's special-move gauge shows empty (the next refresh
    // of the gauge shows the charge again).
    void EmptySpecialMoveGauge();

    // Loads under way, and pictures held, over every kind of picture.
    size_t LoadingCount() const;
    size_t HeldCount() const;

    void Awake() override;
    void OnDestroy() override;

private:
    enum class Slot { CardIcon, SkillPanel, ComboIllust, ComboBackground, ComboIconSprite, ComboIconTexture, Count };
    struct Family {
        std::map<uint32_t, HandlePtr> handles;
        std::set<uint32_t> loading;
    };

    // Loads the address into the slot's map under `id` unless it is there or on its way.
    Engine::Task<void> LoadInto(Slot slot, uint32_t id, std::string address);
    void Unload(Slot slot);
    std::shared_ptr<Engine::Object> ResultOf(Slot slot, uint32_t id) const;
    std::shared_ptr<Engine::Sprite> SpriteOf(Slot slot, uint32_t id) const;
    std::shared_ptr<Engine::Texture> TextureOf(Slot slot, uint32_t id) const;
    std::string WithFallback(std::string address, const std::string& fallback) const;
    void CreateCardItem(int cardIndex, int positionIndex, bool startPositionCard, bool effectOnly);
    void PlayCardComeSound();

    HandlePtr hCardAttributeTable;
    Family families_[static_cast<int>(Slot::Count)];
    uint64_t generation_[static_cast<int>(Slot::Count)] = {};
    // The item positions a deal has not used yet, filled anew at each deal: kept, so that a deal
    // takes no room of its own (and a later battle's manager takes the last one's).
    Engine::RecycledFrames::Vector<int> freePositions_;
};

}  // namespace Ovani::Battle
