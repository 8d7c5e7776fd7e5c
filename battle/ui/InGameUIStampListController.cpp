/*
 * Lets a player in a room pick a stamp from a paged list and shows the stamps that arrive as
 * popups with a voice, one popup place per battle slot. BuildStampList makes the widgets and two
 * inactive templates; Initialize then clones a page for each slot this client owns and a popup for
 * each anchor. A tap sends a stamp id through the context and closes the list, without showing
 * anything itself. The popup comes from PopupStamp, which splits the id back into slot and index
 * and hands the sprite and voice to that slot's popup.
 */
#include "battle/ui/InGameUIStampListController.h"

#include <cmath>
#include <string>

#include "app/AppSoundManager.h"
#include "app/ui/UiKit.h"
#include "battle/ports/BattleVoiceStopPorts.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "kit/stamps/StampManager.h"
#include "kit/widgets/PageDots.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

// --- popup ---------------------------------------------------------------------------------------

namespace {

// A voice with a non-zero id is stopped through the world's voice port and nowhere else, even when
// the world has no such port. Only a voice with id 0 falls through to the sound manager, and then
// only if it carries a sound.
void StopStampVoice(const VoiceHandle& voice) {
    if (voice.id != 0) {
        if (auto* seam = Engine::World::Current().FindOptional<Ports::IBattleVoiceStop>()) seam->StopVoice(voice.id);
        return;
    }
    auto* sound = AppSoundManager::Instance();
    if (sound && sound->soundController && voice.sound) sound->StopVoice(voice.sound);
}

}  // namespace

// Replaces whatever the slot was showing. The old token is cancelled before a new one is made, so
// the earlier Popup, still waiting on its clip, cannot hide the new stamp when it wakes.
void InGameUIStampPopupController::Setup(std::shared_ptr<Engine::Sprite> sprite, const std::string& voiceName) {
    if (cancellation_) cancellation_->Cancel();
    cancellation_ = std::make_shared<Engine::CancellationTokenSource>();
    if (icon) icon->set_sprite(std::move(sprite));
    Popup(cancellation_->Token()).Forget("[Battle] stamp popup: ");
    // The handle is overwritten on the next line, so the old voice has to be stopped first;
    // afterwards nothing here could reach it.
    if (currentVoice_) StopStampVoice(currentVoice_);
    currentVoice_ = PlayVoice(voiceName);
}

// Shows the stamp, waits for its clip to end, then hides it. Without a clip there is no wait, and
// the popup is hidden again at once.
Engine::Task<void> InGameUIStampPopupController::Popup(Engine::CancellationToken token) {
    // The object may be destroyed during the wait, so `self` is tested before a member is touched
    // again.
    Engine::Ref<InGameUIStampPopupController> self(this);
    if (stampPopUpRoot) stampPopUpRoot->set_alpha(1.0f);
    Engine::Ref<Engine::Animation> clip = animation;
    if (clip) {
        // Stopped first because a new stamp can arrive while the previous one's clip is still
        // playing.
        clip->Stop();
        clip->Play();
        // A cancelled wait is a newer stamp of this slot: it owns the fader from here.
        auto wait = Engine::WaitUntil([clip] { return !clip || !clip->isPlaying(); }, token);
        co_await wait;
    }
    if (self && stampPopUpRoot && !token.IsCancellationRequested()) stampPopUpRoot->set_alpha(0.0f);
}

// Ends a wait that is still running, so that Popup does not go on to the fader of a destroyed
// popup.
void InGameUIStampPopupController::OnDestroy() {
    if (cancellation_) cancellation_->Cancel();
    cancellation_.reset();
}

// --- page ----------------------------------------------------------------------------------------

int InGameUIStampListPartsController::NodeWidth() const {
    // The fraction is cut off, and a page without a root has width 0.
    return rootRectTransform ? static_cast<int>(rootRectTransform->rect().width) : 0;
}

// --- list ----------------------------------------------------------------------------------------

StampListContext StampListContextOf(Engine::World& world) {
    // Gathers what the list needs from the room, the battle order and the stamp manager. Each
    // source but the room may be absent: without an order there are no slots, so Initialize builds
    // no page, and without a manager the stamps have no setting or sprite.
    StampListContext context;
    AppNetworkManager& room = AppNetworkManager::Of(world);
    context.isMulti = room.IsMultiplay();
    context.ownUserId = room.selfPlayer().UserId;
    if (auto* order = world.Find<Network::Ports::IBattleOrder>()) {
        // The position in this list is the slot number that later goes into the stamp id, so the
        // order must be kept and owners repeated.
        for (const auto& slot : order->OrderList()) context.slotUserIds.push_back(slot.UserId);
        context.ownPlayerId = order->PlayerIdOf(context.ownUserId);
    }
    if (const StampManager* stamps = StampManager::Instance()) {
        context.setting = stamps->GetCurrentInGameStampSetting();
        context.stampSprite = [](const std::string& name) {
            // Looked up again at each call, since the manager may have gone since the context was
            // made.
            const StampManager* current = StampManager::Instance();
            return current ? current->GetStampSprite(name) : nullptr;
        };
    }
    // The callback keeps a bare pointer, so the world must outlive the context and the list that
    // holds it.
    Engine::World* at = &world;
    context.send = [at](int32_t stampId, int32_t playerId) { AppNetworkManager::Of(*at).SendStamp(stampId, playerId); };
    return context;
}

// Works on the group's alpha and input blocking; the object itself stays active.
void InGameUIStampListController::SetVisible(bool visible) {
    if (canvasGroup) Ui::SetLayer(canvasGroup.get(), visible ? 1.0f : 0.0f, visible);
}

// Meant to run once per list: it adds listeners and appends pages and popups without clearing
// earlier ones.
void InGameUIStampListController::Initialize(StampListContext context) {
    context_ = std::move(context);
    SetVisible(false);
    isViewStampList_ = false;
    if (closeStampListTrigger) closeStampListTrigger->onClick.AddListener([this] { OnCloseViewStampList(); });
    // Outside a room no popup is made either, so PopupStamp then refuses every id.
    if (!context_.isMulti) return;

    OutGameUIPageScrollRect* scroll = stampListScrollRect.get();
    if (prevStampListButton && scroll) prevStampListButton->onClick.AddListener([scroll] { scroll->PrevList(); });
    if (nextStampListButton && scroll) nextStampListButton->onClick.AddListener([scroll] { scroll->NextList(); });
    if (scroll) {
        scroll->SetPageInfoItemViews(pageInfoItems);
        // Set before InitPage below, so that a page change reported from there on also updates the
        // arrows.
        scroll->ActionIsPageChange = [this](int page) { ActionIsPageChange(page); };
    }

    // One page per slot this client owns, not per player. With slots owned by A, B, A, B, client A
    // gets two pages, for slots 0 and 2.
    for (size_t p = 0; p < context_.slotUserIds.size() && stampListPartsController && scroll; ++p) {
        if (context_.slotUserIds[p] != context_.ownUserId) continue;
        Engine::SceneObject* copy = Engine::Instantiate(stampListPartsController->sceneObject());
        auto* page = copy ? copy->GetComponent<InGameUIStampListPartsController>() : nullptr;
        if (!page) continue;
        // The template is kept inactive, so the copy has to be switched on.
        copy->SetActive(true);
        const int slot = static_cast<int>(p);
        for (int n = 0; n < page->NodeMaxStampCount(); ++n) {
            const auto at = static_cast<size_t>(n);
            if (at < page->stampSelectItemIconViewArray.size() && page->stampSelectItemIconViewArray[at])
                page->stampSelectItemIconViewArray[at]->set_sprite(SpriteOf(slot, n, nullptr));
            Engine::Button* button = page->stampSelectItemViewArray[at].get();
            if (!button) continue;
            // PopupStamp undoes this with / and %, which works only while n stays below
            // kSlotFactor. Slot 2, stamp 3 gives 2 * kSlotFactor + 3.
            const int32_t stampId = slot * kSlotFactor + n;
            button->onClick.AddListener([this, stampId] {
                if (context_.send) context_.send(stampId, context_.ownPlayerId);
                OnCloseViewStampList();
            });
        }
        scroll->SetItem(copy);
        pages_.emplace_back(page);
        ++maxPage_;
    }
    // Dots past the last page are hidden: with two pages, only dots 0 and 1 stay on.
    for (size_t i = 0; i < pageInfoItems.size(); ++i)
        if (pageInfoItems[i]) pageInfoItems[i]->sceneObject()->SetActive(static_cast<int>(i) < maxPage_);
    // Comes after the loop because ActionIsPageChange compares with the final maxPage_.
    if (scroll && maxPage_ > 0) scroll->InitPage(0);

    // Every anchor gets a popup, not just this client's slots, since other members' stamps are
    // shown too. PopupStamp uses the slot as index here, so the anchors must be listed in slot
    // order.
    for (const auto& anchor : stampPopupRootArray) {
        if (!anchor || !stampPopupController || !stampPopupRootRoot) break;
        Engine::SceneObject* copy = Engine::Instantiate(stampPopupController->sceneObject(), stampPopupRootRoot.get(), false);
        auto* popup = copy ? copy->GetComponent<InGameUIStampPopupController>() : nullptr;
        if (!popup) continue;
        copy->SetActive(true);
        copy->rectTransform()->set_anchoredPosition(anchor->anchoredPosition());
        popupControllers_.emplace_back(popup);
    }
}

void InGameUIStampListController::OnClickViewStampList() {
    // Flag and visibility change before the callback runs, so the callback meets the list already
    // open; closing follows the same order.
    isViewStampList_ = true;
    SetVisible(true);
    if (OnCallbackOpenStampList) OnCallbackOpenStampList();
}

void InGameUIStampListController::OnCloseViewStampList() {
    isViewStampList_ = false;
    SetVisible(false);
    if (OnCallbackCloseStampList) OnCallbackCloseStampList();
}

// Hides the arrow that leads nowhere. With two pages, page 0 shows only the next arrow and page 1
// only the previous one; with a single page both are hidden.
void InGameUIStampListController::ActionIsPageChange(int page) {
    if (prevStampListButton) prevStampListButton->sceneObject()->SetActive(page != 0);
    if (nextStampListButton) nextStampListButton->sceneObject()->SetActive(page + 1 != maxPage_);
}

// Returns null when the setting, the player or the stamp is missing, and then leaves `voiceName`
// untouched. A stamp that exists fills in its voice name even if no sprite can be found.
std::shared_ptr<Engine::Sprite> InGameUIStampListController::SpriteOf(int slot, int index, std::string* voiceName) const {
    const InGamePlayerStampSetting* player = context_.setting ? context_.setting->GetPlayerStampSetting(slot) : nullptr;
    const StampSetting* stamp = player ? player->GetStampSetting(index) : nullptr;
    if (!stamp) return nullptr;
    if (voiceName) *voiceName = stamp->VoiceName();
    return context_.stampSprite ? context_.stampSprite(stamp->StampName()) : nullptr;
}

void InGameUIStampListController::PopupStamp(int32_t stampID) {
    const int32_t slot = stampID / kSlotFactor;
    const int32_t index = stampID % kSlotFactor;
    // The sign needs its own test: division truncates towards zero, so a small negative id would
    // give slot 0 with a negative index.
    if (stampID < 0 || slot >= static_cast<int32_t>(popupControllers_.size()) || index >= InGamePlayerStampSetting::kSlots ||
        !popupControllers_[static_cast<size_t>(slot)]) {
        Engine::Debug::LogWarning("[Battle] stamp " + std::to_string(stampID) + " has no popup: ignored");
        return;
    }
    // Stays empty if the slot has no such stamp; Setup still runs, with a null sprite.
    std::string voiceName;
    std::shared_ptr<Engine::Sprite> sprite = SpriteOf(slot, index, &voiceName);
    popupControllers_[static_cast<size_t>(slot)]->Setup(std::move(sprite), voiceName);
}

// --- template ------------------------------------------------------------------------------------

namespace {

constexpr float kPageWidth = 900.0f;
constexpr float kPageHeight = 420.0f;
constexpr int kPageDots = 4;
constexpr int kStampsPerPage = 6;

// Sets the starting state along with the group, so a caller never leaves it at the component's
// defaults.
Engine::CanvasGroup* Group(Engine::SceneObject* node, float alpha, bool blocks) {
    auto* group = node->AddComponent<Engine::CanvasGroup>();
    Ui::SetLayer(group, alpha, blocks);
    return group;
}

template <class T>
Engine::Ref<T> R(T* p) {
    return Engine::Ref<T>(p);
}

// Builds the page template. It ends inactive and is never shown itself; Initialize clones it.
InGameUIStampListPartsController* BuildPage(Engine::SceneObject* parent) {
    Engine::SceneObject* root = Ui::Node(parent, "StampListParts", Ui::Box({0, 0}, {kPageWidth, kPageHeight}));
    auto* page = root->AddComponent<InGameUIStampListPartsController>();
    page->rootRectTransform = R(root->rectTransform());
    for (int n = 0; n < kStampsPerPage; ++n) {
        // Three columns and two rows: stamp 4 has 4 % 3 = 1, so x is 0, and lies in the lower row
        // at y -100.
        const float x = -300.0f + 300.0f * static_cast<float>(n % 3);
        const float y = n < 3 ? 100.0f : -100.0f;
        auto* button = Ui::Button<Engine::Button>(root, "Stamp" + std::to_string(n), "", Ui::Box({x, y}, {260, 180}));
        if (auto* face = button->sceneObject()->GetComponent<Engine::Image>()) face->set_color(Engine::Color(1, 1, 1, 0.9f));
        Engine::Image* picture = Ui::Picture(button->sceneObject(), "Icon", Ui::Box({0, 0}, {160, 160}));
        // The picture covers part of the button and must not take the touch meant for it.
        picture->raycastTarget = false;
        // Both arrays grow together, so index n names the same stamp in each.
        page->stampSelectItemViewArray.emplace_back(button);
        page->stampSelectItemIconViewArray.emplace_back(picture);
    }
    root->SetActive(false);
    return page;
}

// Builds the popup template, transparent and not blocking input. Popup raises the alpha once a
// stamp arrives.
InGameUIStampPopupController* BuildPopup(Engine::SceneObject* parent) {
    Engine::SceneObject* root = Ui::Node(parent, "StampPopup", Ui::Box({0, 0}, {220, 220}));
    auto* popup = root->AddComponent<InGameUIStampPopupController>();
    popup->stampPopUpRoot = R(Group(root, 0.0f, false));
    auto clip = Ui::Clip("StampPopup", 1.5f);
    popup->animation = R(Ui::ClipPlayer(root, {clip}, clip));
    Engine::Image* picture = Ui::Picture(root, "Icon", Ui::Fill());
    picture->raycastTarget = false;
    popup->icon = R(picture);
    root->SetActive(false);
    return popup;
}

}  // namespace

// Only lays out and links the widgets; the buttons do nothing until Initialize adds their
// listeners.
InGameUIStampListController* BuildStampList(Engine::SceneObject* canvas) {
    Engine::SceneObject* root = Ui::Node(canvas, "StampList");
    auto* list = root->AddComponent<InGameUIStampListController>();
    list->canvasGroup = R(Group(root, 0.0f, false));

    auto* close = Ui::Button<Engine::Button>(root, "CloseStampListTrigger", "", Ui::Fill());
    if (auto* face = close->sceneObject()->GetComponent<Engine::Image>()) face->set_color(Engine::Color(0, 0, 0, 0.4f));
    list->closeStampListTrigger = R(close);

    Engine::SceneObject* panel = Ui::Node(root, "Panel", Ui::Box({0, -500}, {kPageWidth, kPageHeight + 120}));
    Ui::Picture(panel, "PanelBack", Ui::Fill(), Engine::Color(0.15f, 0.2f, 0.35f, 0.95f));
    Engine::Image* pager = Ui::Picture(panel, "Pager", Ui::Box({0, 40}, {kPageWidth, kPageHeight}), Engine::Color(1, 1, 1, 0));
    auto* scroll = pager->sceneObject()->AddComponent<OutGameUIPageScrollRect>();
    Engine::SceneObject* content = Ui::Node(pager->sceneObject(), "Content", Ui::Box({0, kPageHeight / 2}, {0, kPageHeight}));
    // With the pivot at the top and y at 210, the content's 420 units reach from 210 down to -210,
    // the pager's full height.
    content->rectTransform()->set_pivot({0, 1});
    scroll->content = content->rectTransform();
    list->stampListScrollRect = R(scroll);
    list->prevStampListButton = R(Ui::Button<Engine::Button>(panel, "PrevStampListButton", "<", Ui::Box({-500, 40}, {80, 160})));
    list->nextStampListButton = R(Ui::Button<Engine::Button>(panel, "NextStampListButton", ">", Ui::Box({500, 40}, {80, 160})));
    list->pageInfoItems = Widgets::PageDots(panel, kPageDots, {0, -kPageHeight / 2});
    list->stampListPartsController = R(BuildPage(panel));

    // The popups sit outside the list's group: they show while the list is closed.
    Engine::SceneObject* popups = Ui::Node(canvas, "StampPopupRoot");
    list->stampPopupRootRoot = R(popups);
    // One anchor per slot, in slot order. They stand 240 apart and a popup is 220 wide, so
    // neighbours keep a gap of 20.
    const Engine::Vector2 anchors[] = {{-360, 600}, {-120, 600}, {120, 600}, {360, 600}};
    for (int i = 0; i < 4; ++i)
        list->stampPopupRootArray.push_back(R(Ui::Node(popups, "StampPopupAnchor" + std::to_string(i), Ui::Box(anchors[i], {0, 0}))->rectTransform()));
    // Shares its parent with the anchors, as the clones do, so Initialize can copy an anchor's
    // position unchanged.
    list->stampPopupController = R(BuildPopup(popups));
    return list;
}

}  // namespace Ovani::Battle
