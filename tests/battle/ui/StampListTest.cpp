// The battle's stamp list: a page of six stamps per turn slot this client holds, paged with the
// out-game pager; a stamp tap sends slot x 1000 + index and closes the list; a received stamp
// pops up at its slot's anchor with its voice, a second one restarting the popup and cutting
// the first voice; ids from the room that name no popup or no stamp show nothing.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/ports/BattleSoundPorts.h"
#include "battle/ports/BattleVoiceStopPorts.h"
#include "battle/ui/InGameUIStampListController.h"
#include "engine/core/Debug.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiFixture.h"
#include "kit/stamps/StampGroup.h"

namespace {

using Ovani::Battle::InGameUIStampListController;
using Ovani::Battle::StampListContext;

// Hands out the 1-based position in `played` as the voice's handle, so StopVoice can turn a handle
// back into its cue name. 0 is not a handle: `voice - 1` would wrap around and at() would throw.
class VoiceRecorder final : public Ovani::Battle::Ports::IBattleSound, public Ovani::Battle::Ports::IBattleVoiceStop {
public:
    void PlaySEOneShot(Ovani::SoundID, float, float) override {}
    uint64_t PlayVoice(const std::string& cueName, float) override {
        played.push_back(cueName);
        return static_cast<uint64_t>(played.size());
    }
    // A voice does not end by itself here, so a second stamp on a slot finds the first one still
    // playing.
    bool IsPlayVoice(uint64_t) const override { return true; }
    void StopVoice(uint64_t voice) override { stopped.push_back(played.at(voice - 1)); }
    std::vector<std::string> played, stopped;
};

class StampListTest : public ui_test::UiTest {
protected:
    StampListTest() {
        // One recorder serves both interfaces, so a handle given by PlayVoice means the same voice
        // to StopVoice.
        world_.Provide<Ovani::Battle::Ports::IBattleSound>(voices);
        world_.Provide<Ovani::Battle::Ports::IBattleVoiceStop>(voices);
        for (int p = 0; p < Ovani::InGameStampSetting::kPlayers; ++p)
            for (int n = 0; n < Ovani::InGamePlayerStampSetting::kSlots; ++n) {
                // Names carry their origin: player 2's stamp 5 is "s25" with the voice "v25", so a
                // mixed-up slot or index shows in the compared string.
                auto& slot = setting.players[static_cast<size_t>(p)].slots[static_cast<size_t>(n)];
                slot.stampName = "s" + std::to_string(p) + std::to_string(n);
                slot.voiceName = "v" + std::to_string(p) + std::to_string(n);
                sprites[slot.stampName] = Engine::MakeSprite(slot.stampName, {160, 160});
            }
    }
    // Me ("uA") in the slots of `mine` out of four.
    InGameUIStampListController* Build(bool multi, std::vector<int> mine) {
        list = Ovani::Battle::BuildStampList(MakeCanvas());
        StampListContext context;
        context.isMulti = multi;
        context.ownUserId = "uA";
        context.ownPlayerId = 7;
        // Every slot starts as another user's and those in `mine` are then taken over: {1, 3}
        // gives uB, uA, uB, uA.
        context.slotUserIds = {"uB", "uB", "uB", "uB"};
        for (int slot : mine) context.slotUserIds[static_cast<size_t>(slot)] = "uA";
        context.send = [this](int32_t stamp, int32_t player) { sent.emplace_back(stamp, player); };
        context.setting = &setting;
        // The count comes first because operator[] would add an empty entry for an unknown name.
        context.stampSprite = [this](const std::string& name) { return sprites.count(name) ? sprites[name] : nullptr; };
        list->OnCallbackOpenStampList = [this] { callbacks.push_back("open"); };
        list->OnCallbackCloseStampList = [this] { callbacks.push_back("close"); };
        list->Initialize(std::move(context));
        Step();
        return list;
    }
    // `page` counts the slots this client holds, not the turn slots: with 1 and 3 held, page 1 is
    // slot 3.
    Engine::SceneObject* StampButton(int page, int n) const {
        return list->pages().at(static_cast<size_t>(page))->stampSelectItemViewArray.at(static_cast<size_t>(n))->sceneObject();
    }

    std::shared_ptr<VoiceRecorder> voices = std::make_shared<VoiceRecorder>();
    Ovani::InGameStampSetting setting;
    std::map<std::string, std::shared_ptr<Engine::Sprite>> sprites;
    InGameUIStampListController* list = nullptr;
    std::vector<std::pair<int32_t, int32_t>> sent;
    std::vector<std::string> callbacks;
};

TEST_F(StampListTest, TwoSlotsGiveTwoPagesWhosePageButtonsHideAtEitherEndAndAStampTapSendsItsIdAndCloses) {
    Build(true, {1, 3});
    ASSERT_EQ(list->maxPage(), 2);
    EXPECT_EQ(list->stampListScrollRect->PageMax(), 2);
    EXPECT_TRUE(list->pageInfoItems[1]->sceneObject()->activeSelf());
    EXPECT_FALSE(list->pageInfoItems[2]->sceneObject()->activeSelf()) << "a dot per page only";
    EXPECT_FALSE(list->prevStampListButton->sceneObject()->activeSelf()) << "page 0";
    EXPECT_TRUE(list->nextStampListButton->sceneObject()->activeSelf());
    EXPECT_EQ(list->pages()[1]->stampSelectItemIconViewArray[4]->sprite(), sprites["s34"]) << "slot 3's stamps";
    // Popups are made for all four turn slots, unlike pages, because a stamp can come from a slot
    // held by someone else.
    EXPECT_EQ(list->popupControllers().size(), 4u);

    Engine::UiDriver ui(world_);
    EXPECT_FALSE(ui.CanTap(StampButton(0, 0))) << "closed, the list takes no touch";
    list->OnClickViewStampList();
    EXPECT_TRUE(list->isViewStampList());
    ASSERT_TRUE(ui.Tap(list->nextStampListButton->sceneObject()));
    // The tap starts a scroll animation, so the index and the buttons are read after it has ended.
    ui.RunUntil([&] { return !list->stampListScrollRect->isScrollAnimating(); }, 60);
    EXPECT_EQ(list->stampListScrollRect->PageIndex(), 1);
    EXPECT_TRUE(list->prevStampListButton->sceneObject()->activeSelf());
    EXPECT_FALSE(list->nextStampListButton->sceneObject()->activeSelf()) << "the last page";

    ASSERT_TRUE(ui.Tap(StampButton(1, 5)));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::make_pair(3005, 7)) << "slot 3, stamp 5, from my player";
    EXPECT_FALSE(list->isViewStampList());
    EXPECT_EQ(callbacks, (std::vector<std::string>{"open", "close"}));

    list->OnClickViewStampList();
    ASSERT_TRUE(ui.Tap(list->closeStampListTrigger->sceneObject()));
    EXPECT_FALSE(list->isViewStampList()) << "the close area";
    // Still the one from before: closing by the area around the list sends nothing.
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(StampListTest, AStampPopsUpAtItsSlotAndASecondOneRestartsItAndCutsTheFirstVoice) {
    Build(true, {0});
    // 2005 splits into slot 2 (2005 / 1000) and stamp 5 (2005 % 1000), hence "s25" and "v25".
    list->PopupStamp(2005);
    const auto& popups = list->popupControllers();
    ASSERT_TRUE(popups[2]->IsShowing()) << "the third anchor";
    EXPECT_FALSE(popups[0]->IsShowing());
    EXPECT_EQ(popups[2]->icon->sprite(), sprites["s25"]);
    EXPECT_EQ(popups[2]->sceneObject()->rectTransform()->anchoredPosition(),
              list->stampPopupRootArray[2]->anchoredPosition());
    EXPECT_EQ(voices->played, (std::vector<std::string>{"v25"}));

    Step(60);  // 1 s into the 1.5 s popup
    list->PopupStamp(2001);
    EXPECT_EQ(popups[2]->icon->sprite(), sprites["s21"]);
    EXPECT_EQ(voices->stopped, (std::vector<std::string>{"v25"}));
    EXPECT_EQ(voices->played.back(), "v21");
    // The first stamp is now 2 s old and the second 1 s. A popup still running on the first one's
    // 1.5 s would have closed.
    Step(60);
    EXPECT_TRUE(popups[2]->IsShowing()) << "the second stamp plays its own full popup";
    // 100 steps after the second stamp, about 1.67 s, its own 1.5 s have run out.
    Step(40);
    EXPECT_FALSE(popups[2]->IsShowing());
}

TEST_F(StampListTest, ASoloBattleBuildsNothingAndIdsWithoutAPopupOrAStampShowNothing) {
    // Two slots are this client's, but with isMulti false they give neither pages nor popups.
    Build(false, {0, 1});
    EXPECT_EQ(list->maxPage(), 0);
    EXPECT_TRUE(list->popupControllers().empty());
    list->PopupStamp(0);  // nothing to pop up in a solo battle
    EXPECT_TRUE(voices->played.empty());

    // Makes a second list, and `list` points to it from here on.
    Build(true, {0});
    Engine::LogCapture log;
    // C++ division rounds toward zero, so -1 gives slot 0 with index -1, while -1000 gives slot -1
    // with index 0; slot and index both need a lower bound. 4000 is one slot too far, and 1006 and
    // 1999 are past slot 1's six stamps.
    for (int32_t id : {-1, -1000, 4000, 1006, 1999}) {
        list->PopupStamp(id);
        for (const auto& popup : list->popupControllers()) EXPECT_FALSE(popup->IsShowing()) << id;
    }
    EXPECT_TRUE(voices->played.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "stamp 4000 has no popup"));
}

}  // namespace
