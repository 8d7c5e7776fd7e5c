/*
 * Checks two things callers rely on: finding a table entry by its id, and keeping asset instances
 * under tags. The table tests fill a list, change it in several ways and expect the first entry
 * with the key each time. The instance tests start the fixture's manager, add a controller to a
 * scene object and step frames until its instances are there, since they arrive over later frames.
 * They end by looking at what remains after destruction or after an entry that failed.
 */
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "assets/assetsystem/AssetInstanceController.h"
#include "assets/tables/TableBase.h"
#include "engine/core/Debug.h"

namespace {

using namespace Ovani::AssetSystem;

enum class Colour : int32_t { Red = 1, Blue = 2 };
struct ColourEntity : Ovani::TableEntityBase<Colour> {
    std::string name;
};
struct ResourceEntity : Ovani::TableEntityBase<uint32_t> {
    int value = 0;
};

TEST(TableBaseTest, FirstMatchUniquenessAndKeyConversion) {
    Ovani::TableBase<ColourEntity, Colour> table("colours");
    int32_t repeated = 0;
    EXPECT_EQ(table.GetEntity(Colour::Red), nullptr);
    // An empty list counts as unique. The out value is still written: it starts at 0 here and
    // comes back as -1.
    EXPECT_TRUE(table.CheckKeyUniqueness(repeated));
    EXPECT_EQ(repeated, -1);

    ColourEntity a, b, c;
    a.id = Colour::Red, a.name = "first";
    b.id = Colour::Blue, b.name = "blue";
    c.id = Colour::Red, c.name = "second";
    table.list = {a, b, c};
    ASSERT_NE(table.GetEntity(Colour::Red), nullptr);
    EXPECT_EQ(table.GetEntity(Colour::Red)->name, "first");
    EXPECT_FALSE(table.CheckKeyUniqueness(repeated));
    // Red stands at places 0 and 2, so its number, 1, is reported. Look-up still works on such a
    // list and gives place 0.
    EXPECT_EQ(repeated, 1);
    // GetID takes a place in the list, not a key: place 1 holds Blue, which is 2. With three
    // entries, place 3 is one past the end and throws.
    EXPECT_EQ(table.GetID(1), 2);
    EXPECT_THROW(table.GetID(3), std::out_of_range);

    Ovani::TableBase<ResourceEntity, uint32_t> resources("resources");
    ResourceEntity r;
    r.id = 7, r.value = 70;
    ResourceEntity big;
    // This is 2147483648, one more than the largest int32_t. It stands first in the list, so
    // finding 7 below also shows that an id that does not fit does not end the search.
    big.id = 0x80000000u;
    resources.list = {big, r};
    Engine::LogCapture log;
    EXPECT_EQ(resources.GetEntity(0x80000000u), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "out of the signed 32-bit range"));
    ASSERT_NE(resources.GetEntity(7u), nullptr);
    EXPECT_EQ(resources.GetEntity(7u)->value, 70);
    // The same id is met in two ways: GetEntity logs an error and returns null, while GetID
    // throws.
    EXPECT_THROW(resources.GetID(0), std::overflow_error);
}

// The look-up goes through an index of first places: every way the list changes must keep it
// giving what a walk from the start would.
TEST(TableBaseTest, LookUpFollowsEveryChangeOfTheList) {
    Ovani::TableBase<ColourEntity, Colour> table("colours");
    auto entity = [](Colour id, const char* name) {
        ColourEntity e;
        e.id = id;
        e.name = name;
        return e;
    };
    // Looks the entry up afresh and copies the name out, so no pointer into the list is held over
    // a change.
    auto nameOf = [&](Colour id) -> std::string {
        const ColourEntity* e = table.GetEntity(id);
        return e ? e->name : "none";
    };
    table.list.push_back(entity(Colour::Red, "first"));
    table.list.push_back(entity(Colour::Blue, "blue"));
    table.list.push_back(entity(Colour::Red, "second"));
    EXPECT_EQ(nameOf(Colour::Red), "first");

    table.list = {entity(Colour::Red, "third"), entity(Colour::Blue, "blue2"), entity(Colour::Red, "fourth")};
    EXPECT_EQ(nameOf(Colour::Red), "third");
    EXPECT_EQ(nameOf(Colour::Blue), "blue2");

    // The ids now run Blue, Blue, Red: Red's first place moves from 0 to 2 and Blue's from 1 to 0.
    table.list.Edit([&](std::vector<ColourEntity>& v) { v[0].id = Colour::Blue; });
    EXPECT_EQ(nameOf(Colour::Red), "fourth");
    EXPECT_EQ(nameOf(Colour::Blue), "third");
    // Blue's first place moves from 0 to 1 although no Blue entry was touched.
    table.list.Edit([&](std::vector<ColourEntity>& v) { v.insert(v.begin(), entity(Colour::Red, "zero")); });
    EXPECT_EQ(nameOf(Colour::Red), "zero");
    EXPECT_EQ(nameOf(Colour::Blue), "third");

    // The copy must go on finding keys among its own four entries after the source is cleared.
    const auto copy = table.list;
    table.list.clear();
    EXPECT_EQ(nameOf(Colour::Red), "none");
    ASSERT_NE(copy.Find(static_cast<int32_t>(Colour::Red)), nullptr);
    EXPECT_EQ(copy.Find(static_cast<int32_t>(Colour::Red))->name, "zero");
    EXPECT_EQ(table.List().size(), 0u);
    EXPECT_EQ(copy.size(), 4u);
}

class InstanceListTest : public asset_test::AssetTest {};

TEST_F(InstanceListTest, InstantiatesByTagAndReplacesOnRequest) {
    StartManager();
    auto* parent = Engine::SceneObject::Create("Root");
    std::vector<InstanceParameter> entries = {
        {"dialog", parent, Engine::AssetReference("guid-dialog")},
        {"dialog", parent, Engine::AssetReference("guid-dialog")},
        {"other", nullptr, Engine::AssetReference("guid-dialog")},
    };
    auto* list = Engine::SceneObject::Create("List")->AddComponent<AssetInstanceController>(entries, false);
    auto* empty = Engine::SceneObject::Create("Empty")->AddComponent<AssetInstanceController>();
    Frames(3);
    // With no entries there is nothing to wait for, so the answer is true at once.
    EXPECT_TRUE(empty->HasInstances());
    EXPECT_FALSE(list->HasInstances());
    EXPECT_EQ(list->GetInstance("dialog"), nullptr);
    list->InstantiateAll();
    ASSERT_TRUE(StepUntil([&] { return list->HasInstances(); }));
    Engine::SceneObject* first = list->GetInstance("dialog");
    // Two entries share the tag; the first in list order answers for it, and the second still has
    // an instance of its own.
    EXPECT_EQ(first, list->Instances()[0].get());
    EXPECT_NE(first, list->Instances()[1].get());
    EXPECT_EQ(first->parent(), parent);
    EXPECT_EQ(list->GetInstance("other")->parent(), nullptr);

    // The Ref turns null when its object goes, which the raw pointer cannot show.
    Engine::Ref<Engine::SceneObject> old(first);
    list->InstantiateAll();
    EXPECT_FALSE(list->HasInstances());
    EXPECT_EQ(old, nullptr) << "the old instance is gone at once";
    ASSERT_TRUE(StepUntil([&] { return list->HasInstances(); }));
    list->DestroyAll();
    EXPECT_EQ(list->GetInstance("dialog"), nullptr);
    Frames(3);
    EXPECT_EQ(manager_->liveHandleCount(), 0u) << "destroyed instances dispose their handles";
}

TEST_F(InstanceListTest, AutoInstantiatesOnFirstRunAndFailedEntryStaysEmpty) {
    StartManager();
    std::vector<InstanceParameter> entries = {
        {"ok", nullptr, Engine::AssetReference("guid-dialog")},
        {"missing", nullptr, Engine::AssetReference("guid-missing")},
    };
    auto* list = Engine::SceneObject::Create("List")->AddComponent<AssetInstanceController>(entries);
    // Waits for the one tag: HasInstances stays false when an entry has failed, so waiting on it
    // would run out.
    ASSERT_TRUE(StepUntil([&] { return list->GetInstance("ok") != nullptr; }));
    Frames(3);
    EXPECT_FALSE(list->HasInstances());
    EXPECT_EQ(list->GetInstance("missing"), nullptr);
}

}  // namespace
