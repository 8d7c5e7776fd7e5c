#pragma once
// What the card and charm lists share: the views in record order, the index by user id, and one
// display list per list type.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"

namespace Ovani::Utility {

template <class View, class Display, class ListType, std::string View::*UserId, uint32_t View::*MasterId>
class ViewList {
public:
    using Ptr = std::shared_ptr<const View>;

    // None when the player holds no view of that id.
    Ptr Find(std::string_view userId) const {
        auto it = byId_.find(userId);
        return it == byId_.end() ? nullptr : (*all_)[it->second];
    }
    // Where the view of that id is in the list order; size() when the player holds none.
    size_t PlaceOf(std::string_view userId) const {
        auto it = byId_.find(userId);
        return it == byId_.end() ? all_->size() : it->second;
    }
    // Empties the list and fills it with the views of that master id, in list order.
    void FindByMaster(uint32_t masterId, std::vector<Ptr>& out) const {
        out.clear();
        for (const auto& view : *all_) {
            if ((*view).*MasterId == masterId) out.push_back(view);
        }
    }
    std::vector<Ptr> GetAll() const { return *all_; }
    // None (and an error log) for a number that names no list.
    const Display* DisplayOf(ListType type) const {
        const auto i = static_cast<size_t>(type);
        if (i >= display_.size()) {
            Engine::Debug::LogError("[UserData] no display list of type " + std::to_string(static_cast<int32_t>(type)));
            return nullptr;
        }
        return &display_[i];
    }

protected:
    void Add(Ptr view) { all_->push_back(std::move(view)); }
    // After the last Add: index by id (the first of a repeated id wins).
    void Index() {
        byId_.reserve(all_->size());
        for (size_t i = 0; i < all_->size(); ++i) byId_.emplace((*(*all_)[i]).*UserId, static_cast<uint32_t>(i));
    }
    Display* Slot(ListType type) {
        const auto i = static_cast<size_t>(type);
        return i < display_.size() ? &display_[i] : nullptr;
    }
    const std::vector<Ptr>& all() const { return *all_; }
    // The same, shared (a sort index holds it rather than a copy); not changed after Index().
    std::shared_ptr<const std::vector<Ptr>> sharedAll() const { return all_; }

private:
    std::shared_ptr<std::vector<Ptr>> all_ = std::make_shared<std::vector<Ptr>>();
    std::unordered_map<std::string_view, uint32_t> byId_;  // place in all_
    std::array<Display, static_cast<size_t>(ListType::Count)> display_;
};

}  // namespace Ovani::Utility
