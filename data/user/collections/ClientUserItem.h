#pragma once
// The player's item holdings by category and id, and the profile titles (items of the title
// category) with which one is set.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/master/MasterTables.h"
#include "data/user/UserRecords.h"

namespace Ovani::Master {
class MasterDataManager;
}

namespace Ovani::Utility {

struct ClientUserItem {
    ClientUserItem(const UserItem& item, const Master::MasterDataManager* master);
    Master::ItemCategory ItemCategory = Master::ItemCategory::Card;
    uint32_t ItemId = 0;
    uint64_t Count = 0;
    uint32_t Rarity = 0;
    std::string Name, Description;  // empty without a master row
};

using ClientUserItemPtr = std::shared_ptr<const ClientUserItem>;

class ClientUserItemList {
public:
    ClientUserItemList() = default;
    // Items held zero times are not kept; a repeated (category, id) keeps its first record.
    ClientUserItemList(const std::vector<UserItem>& items, const Master::MasterDataManager* master);

    ClientUserItemPtr GetItem(Master::ItemCategory category, uint32_t itemId) const;
    // Empties the list and fills it with the category's items by item id ascending.
    void GetItems(Master::ItemCategory category, std::vector<ClientUserItemPtr>& items) const;

private:
    std::map<int32_t, std::map<uint32_t, ClientUserItemPtr>> byCategory_;
};

struct ClientUserTitle {
    Master::Rec<Master::ProfileTitle> profileTitle;  // none when the master has no row
    uint32_t Id = 0;
    std::string Name, Description;
    Master::ProfileTitleType Type = Master::ProfileTitleType::Normal;
    Master::ProfileTitleGrade Grade = Master::ProfileTitleGrade::None;
    bool IsSet = false;
    bool IsNew = false;
};

class ClientUserTitleList {
public:
    // One title per item (callers pass the items of the title category).
    ClientUserTitleList(const std::vector<ClientUserItemPtr>& items, uint32_t setTitleId,
                        const Master::MasterDataManager* master, const std::function<bool(uint32_t)>& isNew);
    // By Id ascending; equal ids keep the items' order.
    const std::vector<std::shared_ptr<ClientUserTitle>>& SortedClientTitle() const { return titles_; }
    std::shared_ptr<ClientUserTitle> SetClientTitle() const;
    void ChangeSetTitle(const ClientUserTitle& setTitle);

private:
    std::vector<std::shared_ptr<ClientUserTitle>> titles_;
};

}  // namespace Ovani::Utility
