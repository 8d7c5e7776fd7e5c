/*
 * Joins the player's item records with their master rows and keeps the results in ordered maps, by
 * category and then item id. Profile titles are built from a list of such items, each with its
 * master row, a set mark and a new mark. Items are handed out as const views, but title objects
 * are shared and changeable, so changing the set title shows at once to whoever holds one.
 */
#include "data/user/collections/ClientUserItem.h"

#include <algorithm>

#include "data/master/HomeRecords.h"
#include "data/master/MasterDataManager.h"
#include "data/master/ShopRecords.h"

namespace Ovani::Utility {

ClientUserItem::ClientUserItem(const UserItem& item, const Master::MasterDataManager* master)
    : ItemCategory(static_cast<Master::ItemCategory>(item.ItemCategory)), ItemId(item.ItemId), Count(item.Count) {
    // Category, id and count stay valid without a master row, so an item the master lacks is still
    // listed, with rarity 0.
    auto row = master ? master->GetItem(ItemCategory, ItemId) : nullptr;
    if (!row) return;
    Rarity = row->Rarity;
    Name = row->Name;
    Description = row->Description;
}

ClientUserItemList::ClientUserItemList(const std::vector<UserItem>& items, const Master::MasterDataManager* master) {
    for (const auto& item : items) {
        // Skipped before the maps are touched, so a zero record neither creates a category nor
        // blocks a later one: counts 0 then 5 for one id leave 5.
        if (item.Count == 0) continue;
        auto& category = byCategory_[static_cast<int32_t>(item.ItemCategory)];
        // emplace leaves an existing entry alone and counts are not summed: counts 3 then 5 for
        // one id leave 3.
        category.emplace(item.ItemId, std::make_shared<ClientUserItem>(item, master));
    }
}

ClientUserItemPtr ClientUserItemList::GetItem(Master::ItemCategory category, uint32_t itemId) const {
    auto c = byCategory_.find(static_cast<int32_t>(category));
    if (c == byCategory_.end()) return nullptr;
    auto it = c->second.find(itemId);
    return it == c->second.end() ? nullptr : it->second;
}

void ClientUserItemList::GetItems(Master::ItemCategory category, std::vector<ClientUserItemPtr>& items) const {
    items.clear();
    auto c = byCategory_.find(static_cast<int32_t>(category));
    if (c == byCategory_.end()) return;
    // The map is keyed by the id itself, so the order compares the ids' values.
    for (const auto& [id, item] : c->second) items.push_back(item);
}

ClientUserTitleList::ClientUserTitleList(const std::vector<ClientUserItemPtr>& items, uint32_t setTitleId,
                                         const Master::MasterDataManager* master,
                                         const std::function<bool(uint32_t)>& isNew) {
    for (const auto& item : items) {
        if (!item) continue;
        auto title = std::make_shared<ClientUserTitle>();
        // A missing row still yields a title; its Id stays 0, which sorts it to the front.
        title->profileTitle = master ? master->GetProfileTitle(item->ItemId) : nullptr;
        if (const auto& row = title->profileTitle) {
            title->Id = row->Id;
            title->Name = row->Name;
            title->Description = row->Description;
            title->Type = row->Type;
            title->Grade = row->Grade;
        }
        title->IsSet = title->Id == setTitleId;
        // Calling an empty std::function throws, so it is tested first and then no title is new.
        title->IsNew = isNew && isNew(title->Id);
        titles_.push_back(std::move(title));
    }
    std::stable_sort(titles_.begin(), titles_.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
}

std::shared_ptr<ClientUserTitle> ClientUserTitleList::SetClientTitle() const {
    for (const auto& t : titles_) {
        if (t->IsSet) return t;
    }
    return nullptr;
}

void ClientUserTitleList::ChangeSetTitle(const ClientUserTitle& setTitle) {
    const uint32_t id = setTitle.Id;  // read before the loop: setTitle may be one of ours
    // Every title is rewritten, which also clears the previous mark; an id found nowhere leaves
    // none set.
    for (auto& t : titles_) t->IsSet = t->Id == id;
}

}  // namespace Ovani::Utility
