#pragma once
// The battle screen's stamps. In a room battle the stamp list holds one page of six stamp
// buttons for each turn slot this client's player holds; a button sends its stamp to the whole
// room and closes the list. Every client, the sender included, pops a received stamp up at the
// anchor of the stamp's turn slot and plays its voice; a new stamp of the same slot restarts
// the popup and cuts the slot's voice short. A solo battle builds no page and no popup.
//
// A stamp id is turn slot x 1000 + stamp index (0..5). Ids come from other clients: one whose
// slot has no anchor or whose index is not a stamp is logged and shows nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/field/BattleSound.h"
#include "engine/anim/Animation.h"
#include "engine/core/Cancellation.h"
#include "engine/loop/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "kit/widgets/OutGameUIPageScrollRect.h"

namespace Engine {
class World;
}

namespace Ovani {
class InGameStampSetting;
}

namespace Ovani::Battle {

class InGameUIStampPopupController : public Engine::Component {
public:
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Animation> animation;  // its default clip is the popup's one play
    Engine::Ref<Engine::CanvasGroup> stampPopUpRoot;

    // Shows the picture for one play of the animation and plays the voice, cutting short the
    // one this popup played before.
    void Setup(std::shared_ptr<Engine::Sprite> sprite, const std::string& voiceName);
    bool IsShowing() const { return stampPopUpRoot && stampPopUpRoot->alpha() > 0.0f; }
    const VoiceHandle& currentVoice() const { return currentVoice_; }

    void OnDestroy() override;
    OVANI_REFS(InGameUIStampPopupController, icon, animation, stampPopUpRoot)

private:
    Engine::Task<void> Popup(Engine::CancellationToken token);
    std::shared_ptr<Engine::CancellationTokenSource> cancellation_;
    VoiceHandle currentVoice_;
};

// One page of the list: the stamp pictures and their buttons.
class InGameUIStampListPartsController : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Image>> stampSelectItemIconViewArray;
    std::vector<Engine::Ref<Engine::Button>> stampSelectItemViewArray;
    Engine::Ref<Engine::RectTransform> rootRectTransform;

    int NodeMaxStampCount() const { return static_cast<int>(stampSelectItemViewArray.size()); }
    int NodeWidth() const;
    Engine::RectTransform* RootRectTransform() const { return rootRectTransform.get(); }

    OVANI_REFS(InGameUIStampListPartsController, stampSelectItemIconViewArray, stampSelectItemViewArray, rootRectTransform)
};

// What the list needs of the battle: the turn order's members, which of them is this client,
// and the room's stamp event.
struct StampListContext {
    bool isMulti = false;
    std::vector<std::string> slotUserIds;  // by turn slot
    std::string ownUserId;
    int32_t ownPlayerId = -1;
    std::function<void(int32_t stampId, int32_t playerId)> send;
    // The stamps of the player's current home stamp group (none: not loaded) and their pictures.
    const InGameStampSetting* setting = nullptr;
    std::function<std::shared_ptr<Engine::Sprite>(const std::string& stampName)> stampSprite;
};
// The context of the battle in this world: its room, its turn order and the room's sender, and
// the stamp manager's current in-game stamps.
StampListContext StampListContextOf(Engine::World& world);

class InGameUIStampListController : public Engine::Component {
public:
    static constexpr int kSlotFactor = 1000;

    Engine::Ref<Engine::CanvasGroup> canvasGroup;  // the list's visibility
    Engine::Ref<Engine::Button> closeStampListTrigger;
    Engine::Ref<Engine::SceneObject> stampPopupRootRoot;
    std::vector<Engine::Ref<Engine::RectTransform>> stampPopupRootArray;  // one anchor per turn slot
    Engine::Ref<InGameUIStampListPartsController> stampListPartsController;  // the page template
    Engine::Ref<InGameUIStampPopupController> stampPopupController;        // the popup template
    Engine::Ref<Engine::Button> prevStampListButton, nextStampListButton;
    Engine::Ref<OutGameUIPageScrollRect> stampListScrollRect;
    std::vector<Engine::Ref<OutGameUIPageInfoItemView>> pageInfoItems;
    std::function<void()> OnCallbackOpenStampList, OnCallbackCloseStampList;

    // Once, when the battle screen is set up.
    void Initialize(StampListContext context);
    void OnClickViewStampList();
    void OnCloseViewStampList();
    void PopupStamp(int32_t stampID);

    bool isViewStampList() const { return isViewStampList_; }
    int maxPage() const { return maxPage_; }
    const std::vector<Engine::Ref<InGameUIStampPopupController>>& popupControllers() const { return popupControllers_; }
    // The pages built, in order, and the turn slot each one sends for.
    const std::vector<Engine::Ref<InGameUIStampListPartsController>>& pages() const { return pages_; }

    OVANI_REFS(InGameUIStampListController, canvasGroup, closeStampListTrigger, stampPopupRootRoot, stampPopupRootArray,
               stampListPartsController, stampPopupController, prevStampListButton, nextStampListButton,
               stampListScrollRect, pageInfoItems)

private:
    void SetVisible(bool visible);
    void ActionIsPageChange(int page);
    std::shared_ptr<Engine::Sprite> SpriteOf(int slot, int index, std::string* voiceName) const;

    StampListContext context_;
    bool isViewStampList_ = false;
    int maxPage_ = 0;
    std::vector<Engine::Ref<InGameUIStampListPartsController>> pages_;
    std::vector<Engine::Ref<InGameUIStampPopupController>> popupControllers_;
};

// The battle screen's stamp list and its button in a world, once the screen has made them.
struct BattleStampScreen {
    Engine::Ref<InGameUIStampListController> list;
    Engine::Ref<Engine::Button> button;
};

// The list with the screen kit under the battle screen's canvas: a full-screen close area, the
// pager of pages with four dots and its previous and next buttons, the page and popup
// templates, and four popup anchors (one per turn slot). Hidden until opened.
InGameUIStampListController* BuildStampList(Engine::SceneObject* canvas);

}  // namespace Ovani::Battle
