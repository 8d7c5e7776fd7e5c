// One icon of each family on a test screen: the snapshot shows each one's decoded picture.
#include <cstdint>

#include "IconFixture.h"
#include "engine/ui/Snapshot.h"

using namespace Ovani;

namespace {

class IconSnapshotTest : public icon_test::IconTest {};

TEST_F(IconSnapshotTest, EachFamilysIconShowsItsDecodedPicture) {
    IconSpriteLoader::Init();
    BaseIconView* icons[] = {
        Start<CardIconFactory>().GetCardIcon(CardIconType::OutGameCardCustomSelect, 9501),
        Start<ItemIconFactory>().GetItemIcon(ItemIconType::OutGameItemList, ItemCategory::Crystal, 7),
        Start<CharmIconFactory>().GetCharmIcon(CharmIconType::OutGameCharmDetailDialog, 1001),
        Start<DeckIconFactory>().GetDeckIcon(DeckIconType::OutGameDeckForm, 9502),
    };
    // The red channel of each picture carries its fixture seed.
    const int seeds[] = {9501 % 251, (200000 + 7) % 251, (1001 + 3) % 251, (9502 + 5) % 251};
    float x = -360.0f;
    for (BaseIconView* icon : icons) {
        // Stops before the first dereference when a factory gives no icon. Each pointer in the
        // array must also be a PartedIconView, because the wait below casts without a check.
        ASSERT_TRUE(icon);
        icon->sceneObject()->transform()->SetParent(canvas->transform(), false);
        // Boxes 160 wide stand 240 apart, at x -360, -120, 120 and 360; the 80 between neighbours
        // keeps one picture out of another's samples.
        Ui::Place(*icon->sceneObject(), Ui::Box({x, 0}, {160, 160}));
        x += 240.0f;
    }
    ASSERT_TRUE(StepUntil([&] {
        for (BaseIconView* icon : icons)
            if (!static_cast<PartedIconView*>(icon)->IsCompleteLoading()) return false;
        return true;
    }, 60));
    canvas->GetComponent<Engine::Canvas>()->UpdateLayout();
    const Engine::CanvasSnapshot shot = Engine::CanvasSnapshot::Render(0.5f);
    EXPECT_FALSE(shot.IsOneColour());
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Render(0.5f) draws at half size, so the centre is halved too; the 12 pixels either side
        // of it below are 24 at full size, well inside the 160 box.
        const Engine::Vector2 c = ui.CenterOf(icons[i]->image->sceneObject()) * 0.5f;
        const Engine::Color32 left = shot.At(static_cast<int>(c.x) - 12, static_cast<int>(c.y) + 12);
        const Engine::Color32 right = shot.At(static_cast<int>(c.x) + 12, static_cast<int>(c.y) + 12);
        // The seeds work out to 214, 211, 0 and 220. The charm's 0 is also the red of a black
        // pixel, so the green comparison is what tells its picture from a flat black area.
        EXPECT_EQ(left.r, seeds[i]);
        // The picture's green runs 16 + 28 x from left to right.
        EXPECT_LT(left.g, right.g);
    }
}

}  // namespace
