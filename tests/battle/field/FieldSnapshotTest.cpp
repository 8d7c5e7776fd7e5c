#include "battle/field/FieldSnapshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct SnapshotItem {
    int id = 0;
    bool kept = true;
};

// The kept items of a list, in order, on the stack or past it; the list may change under a loop
// over the snapshot without the loop seeing it.
TEST(FieldSnapshot, HoldsTheKeptItemsInOrderHoweverManyAndStaysWhileTheListChanges) {
    for (int count : {0, 1, 63, 64, 65, 200}) {
        std::vector<std::unique_ptr<SnapshotItem>> items;
        for (int i = 0; i < count; ++i) items.push_back(std::make_unique<SnapshotItem>(SnapshotItem{i, i % 3 != 0}));
        const auto keep = [](const std::unique_ptr<SnapshotItem>& item) { return item->kept ? item.get() : nullptr; };
        const Ovani::FieldSnapshot<SnapshotItem> now(items, keep);
        std::vector<int> seen;
        for (SnapshotItem* item : now) {
            seen.push_back(item->id);
            // What the loop does to the list does not reach the snapshot.
            items.push_back(std::make_unique<SnapshotItem>(SnapshotItem{1000 + item->id, true}));
        }
        std::vector<int> expected;
        for (int i = 0; i < count; ++i) {
            if (i % 3 != 0) expected.push_back(i);
        }
        EXPECT_EQ(seen, expected) << count;
        EXPECT_EQ(now.size(), expected.size()) << count;
        EXPECT_EQ(now.empty(), expected.empty()) << count;
    }
}

}  // namespace
