// The kinds' managers' walk over their object lists: read in place, it visits the objects the
// list held when it began, in their order, whatever the visits add, remove or destroy.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/field/InPlaceWalk.h"
#include "engine/core/Object.h"

namespace battle_test {
namespace {

// Runs a walk over a short list of named objects while one visit changes that list, then compares
// the names visited with those expected. The rig owns the objects and its list only refers to
// them, so an object can die while its entry stays. The list, the copy and the walking flag form
// one shared state: the walk takes all three, and so does the call made ahead of a list change.
struct WalkedItem final : Engine::Object {
    explicit WalkedItem(std::string n) : Engine::Object(std::move(n)) {}
};

using WalkedList = std::vector<Engine::Ref<WalkedItem>>;
using WalkedItemWalk = Ovani::InPlaceWalk<WalkedItem>;

struct InPlaceWalkRig {
    std::vector<std::unique_ptr<WalkedItem>> owned;
    WalkedList list, copy;
    bool walking = false;
    std::vector<std::string> seen;

    WalkedItem* Make(const std::string& name) {
        owned.push_back(std::make_unique<WalkedItem>(name));
        return owned.back().get();
    }
    void Add(WalkedItem* item) {
        // Has to come before the change, while the list is still as a walk under way began with
        // it.
        WalkedItemWalk::BeforeChange(list, copy, walking);
        list.emplace_back(item);
    }
    void RemoveAt(size_t i) {
        WalkedItemWalk::BeforeChange(list, copy, walking);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    void Kill(const std::string& name) {
        // The list itself is not touched, so there is no BeforeChange: the dead object's entry
        // stays and reads null. Slots emptied by an earlier kill are null too, hence the check
        // before the name is read.
        for (auto& o : owned)
            if (o && o->name() == name) o.reset();
    }
    // Walks once; `during` runs at the visit of the named object.
    void Run(const std::string& at, const std::function<void()>& during) {
        WalkedItemWalk::Walk(list, copy, walking, [&](WalkedItem& item) {
            seen.push_back(item.name());
            if (item.name() == at && during) during();
        });
    }
};

TEST(InPlaceWalkTest, VisitsTheListAsItBeganWhateverTheVisitsChange) {
    const struct {
        const char* what;
        const char* at;
        std::function<void(InPlaceWalkRig&)> during;
        std::vector<std::string> seen, listAfter;
    } cases[] = {
        {"nothing changes", "a", nullptr, {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
        {"one added, growing the list", "a",
         [](InPlaceWalkRig& r) {
             for (int i = 0; i < 40; ++i) r.Add(r.Make("n" + std::to_string(i)));
         },
         {"a", "b", "c", "d"}, {}},
        {"one ahead taken off the list", "b", [](InPlaceWalkRig& r) { r.RemoveAt(2); }, {"a", "b", "c", "d"},
         {"a", "b", "d"}},
        {"changed twice: taken off, then added", "a",
         [](InPlaceWalkRig& r) {
             // A copy taken afresh at the second change would hold a, b, c and lose d, which the
             // walk still has to visit.
             r.RemoveAt(3);
             r.Add(r.Make("e"));
         },
         {"a", "b", "c", "d"}, {"a", "b", "c", "e"}},
        {"one ahead destroyed", "a", [](InPlaceWalkRig& r) { r.Kill("c"); }, {"a", "b", "d"}, {"a", "b", "d"}},
        {"one ahead destroyed after a change", "a",
         [](InPlaceWalkRig& r) {
             // Takes off the object being visited: b, c and d move down a place, so going on at
             // index 1 of the changed list would skip b.
             r.RemoveAt(0);
             r.Kill("d");
         },
         {"a", "b", "c"}, {"b", "c"}},
        {"a walk inside the walk", "b",
         [](InPlaceWalkRig& r) {
             // Shares the copy and the flag with the outer walk, which must still go on to c and d
             // once this one ends.
             WalkedItemWalk::Walk(r.list, r.copy, r.walking, [&](WalkedItem& item) { r.seen.push_back("(" + item.name() + ")"); });
         },
         {"a", "b", "(a)", "(b)", "(c)", "(d)", "c", "d"}, {"a", "b", "c", "d"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        InPlaceWalkRig rig;
        for (const char* n : {"a", "b", "c", "d"}) rig.Add(rig.Make(n));
        // An empty function stays empty: wrapped in the lambda it would look callable to Run and
        // throw when called.
        rig.Run(k.at, k.during ? [&] { k.during(rig); } : std::function<void()>());
        EXPECT_EQ(rig.seen, k.seen);
        EXPECT_FALSE(rig.walking);
        EXPECT_TRUE(rig.copy.empty()) << "the copy is let go at the end";
        if (!k.listAfter.empty()) {
            std::vector<std::string> names;
            for (const auto& ref : rig.list)
                if (ref) names.push_back(ref->name());
            EXPECT_EQ(names, k.listAfter);
        } else {
            // The row with no listAfter is the one that adds forty to the first four.
            EXPECT_EQ(rig.list.size(), 44u);
        }
        // The next walk reads the list as it is now.
        rig.seen.clear();
        rig.Run("", nullptr);
        // Entries of dead objects do not count: with c destroyed, four entries give three visits.
        EXPECT_EQ(rig.seen.size(), [&] {
            size_t n = 0;
            for (const auto& ref : rig.list) n += ref ? 1 : 0;
            return n;
        }());
    }
}

}  // namespace
}  // namespace battle_test
