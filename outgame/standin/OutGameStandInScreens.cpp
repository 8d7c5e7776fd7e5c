/*
 * Runs the out-game's screens from a single table, whose lines give a name, a window family, a
 * content resource, a title, buttons, an optional panel, a hook and a role. CreateStandInScreen
 * picks a presenter class from family and role, BuildContent makes the content from the same line,
 * and StandInCore loads that content and wires the line's buttons to it. A button's handler
 * receives its window, through which it closes it, opens a child screen or runs a named action.
 * Hook calls, the chosen quest and the outcome of a quest start go into the current world's
 * OutGameStandInState. Presenters and templates keep pointing into the table, so it has to stay in
 * place once built.
 */
#include "outgame/standin/OutGameStandInScreens.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/scene/TransitionManager.h"
#include "app/ui/UiKit.h"
#include "data/master/MasterDataManager.h"
#include "data/user/UserDataManager.h"
#include "data/user/collections/ClientUserCard.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Controls.h"
#include "kit/icons/deck/DeckIconFactory.h"
#include "net/api/game/GameRequests.h"
#include "net/room/AppNetworkManager.h"
#include "outgame/window/OutGameResourceLoader.h"
#include "outgame/window/OutGameUIDialogWindow.h"
#include "outgame/window/OutGameUIFrameWindow.h"
#include "outgame/window/OutGameUIManager.h"
#include "outgame/window/OutGameUIModalWindow.h"
#include "outgame/window/OutGameUIProductionWindow.h"
#include "outgame/window/OutGameUISound.h"
#include "pipeline/SharedEnums.h"

namespace Ovani::OutGame {

namespace N = StandInNames;

// Looked up on each call and not cached, so the records follow the current world when that
// changes.
OutGameStandInState& StandInState() { return Engine::World::Current().Get<OutGameStandInState>(); }

namespace {

// Entries read "Name.Hook", for example "Gacha.Load", in the order the hooks ran.
void Record(const StandInScreen& line, const char* hook) { StandInState().calls.push_back(std::string(line.name) + "." + hook); }

OutGameUIManager* Manager() { return OutGameUIManager::Instance(); }

// A stand-in dialog's content: its title and rows (the stamina recovery's two) above a column of
// its buttons.
constexpr float kDialogTop = 130.0f;
float DialogRows(const StandInScreen& line) { return line.role == StandInRole::StaminaRecovery ? 240.0f : 0.0f; }
// The sum is title, rows, 130 per button and a 40 margin: one button gives 130 + 0 + 130 + 40 =
// 300, the stamina recovery 130 + 240 + 130 + 40 = 540, the six-entry menu 950. BuildContent sizes
// the dialog with it, and the buttons and rows are placed from it, so a change here moves them
// together.
float DialogHeight(const StandInScreen& line) {
    return kDialogTop + DialogRows(line) + 130.0f * static_cast<float>(line.buttons.size()) + 40.0f;
}

void ChangeFrameTo(OutGameUIFrameType frame) {
    // The change is started and not awaited, so the caller goes on before the new frame is up.
    // Without a manager nothing happens.
    if (auto* manager = Manager()) manager->ChangeFrame(frame, false, LoadType::None).Forget("[OutGame] ");
}

// A button under parent that runs onClick with the window.
void AddButton(Engine::SceneObject* parent, StandInWindow& window, const std::string& name, const std::string& label,
               float y, std::function<void(StandInWindow&)> onClick, float x = 0.0f, float width = 640.0f) {
    auto* button = Ui::Button<Engine::Button>(parent, name, label, Ui::Box({x, y}, {width, 110}), Ui::Centred(40));
    if (auto* face = button->sceneObject()->GetComponent<Engine::Image>()) face->set_color(Engine::Color(0.25f, 0.45f, 0.8f, 1));
    // The listener keeps a plain pointer to the window, so the window has to outlive the button.
    // The handler is moved into the listener, which is why the button does not depend on the
    // caller's copy.
    StandInWindow* owner = &window;
    button->onClick.AddListener([owner, onClick = std::move(onClick)] {
        // A table line may leave the handler empty; tapping such a button does nothing.
        if (onClick) onClick(*owner);
    });
}

// Opens the child screen of that name over the current one, loading it on its first opening.
void OpenScreen(StandInWindow& opener, const char* name) {
    // The slot is a reference into the opener's own children, so assigning to it below is what
    // makes the opener keep the screen and dispose of it later.
    std::shared_ptr<OutGameUIBaseWindowPresenter>& slot = opener.Child(name);
    // A screen opened before is shown again without a second load; its will-show hook still has to
    // refresh what it displays.
    if (slot) {
        slot->Show(true).Forget("[OutGame] ");
        return;
    }
    auto* factory = Engine::World::Current().Find<IOutGameScreenFactory>();
    slot = factory ? factory->CreateScreen(name) : nullptr;
    // The slot stays empty after a failure, so the next tap tries to create the screen again.
    if (!slot) {
        Engine::Debug::LogError(std::string("[OutGame] no screen ") + name);
        return;
    }
    // The screen is passed as a parameter and not captured: a coroutine copies its parameters into
    // its frame, while the captures would die with this temporary lambda at the end of the
    // statement. The copy also keeps the presenter alive until both load and show are through.
    [](std::shared_ptr<OutGameUIBaseWindowPresenter> s) -> Engine::Task<void> {
        Engine::Task<void> load = s->LoadWindow();
        co_await load;
        Engine::Task<void> show = s->Show(true);
        co_await show;
    }(slot).Forget("[OutGame] ");
}

// The open quests of the quest schedule, in category and display order.
std::vector<uint32_t> OpenQuests() {
    std::vector<uint32_t> ids;
    auto& user = Utility::UserDataManager::Instance();
    // The categories are walked by number, so the order of the enum from Story to Extreme is the
    // order of the quests on screen, and a category added between the two joins in by itself.
    for (int category = static_cast<int>(QuestCategory::Story); category <= static_cast<int>(QuestCategory::Extreme); ++category) {
        auto groups = user.GetModeSelectQuestGroupList(category);
        // A category without a group list is skipped; the others are still collected.
        if (!groups) continue;
        for (const auto* group : *groups) {
            if (!group) continue;
            for (const auto* quest : user.GetQuestList(group->Id)) {
                if (quest) ids.push_back(quest->Id);
            }
        }
    }
    return ids;
}

// The selected deck as the start check shows it: one deck icon per card, from the deck icon
// factory, with the card's grade and skill level and, for a card of the master data, its
// rarity, level and ball time. The icons of the last showing go back first.
void ShowSelectedDeck(StandInWindow& w) {
    Engine::SceneObject* rows = w.content()->FindChild("Rows");
    auto* factory = DeckIconFactory::Instance();
    // The icons are held in the shared state and not in the window, so a newly made start check
    // also hands back those an earlier one had taken.
    auto& held = StandInState().startCheckDeckIcons;
    for (auto& icon : held)
        if (factory && icon) factory->ReturnDeckIcon(icon.get());
    // The list is emptied even if no factory was there to take the icons back, so its size after
    // this function counts this showing alone.
    held.clear();
    if (!rows || !factory) return;
    Engine::SceneObject* row = rows->FindChild(N::StartCheckDeck);
    // The row is made on the first showing and reused afterwards. It lies under "Rows", away from
    // the buttons' node.
    if (!row) row = Ui::Node(rows, N::StartCheckDeck, Ui::Box({0, 250}, {720, 200}));
    auto& user = Utility::UserDataManager::Instance();
    const Utility::UserAccount* account = user.PlayerUserAccount();
    if (!account) return;
    // The selected deck's cards. Until the deck screens fetch the player's decks there may be
    // none stored: the player's first cards stand in for it, four at the most.
    std::vector<const Utility::UserCard*> cards;
    const auto& decks = user.UserDeckArray();
    // The index is checked against the array before use, and the entry itself may be null; either
    // case leads to the substitute cards below.
    if (user.SelectDeckIndex() < decks.size() && decks[user.SelectDeckIndex()]) {
        for (const auto& slot : decks[user.SelectDeckIndex()]->CardSlots) {
            const Utility::UserCard* owned = nullptr;
            for (const auto& card : user.UserCards())
                if (card.Id == slot.UserCardId) owned = &card;
            if (owned) {
                cards.push_back(owned);
            } else {
                // A slot whose card is not among the player's cards is logged and left out, and
                // the rest of the deck is still shown.
                Engine::Debug::LogWarning("[OutGame] the start check's deck names a card the player lacks: " +
                                          slot.UserCardId);
            }
        }
    } else {
        for (const auto& card : user.UserCards())
            if (cards.size() < 4) cards.push_back(&card);
    }
    const Master::MasterDataManager* master = Master::MasterDataManager::Instance();
    // Four icons land at -270, -90, 90 and 270: 160 wide with gaps of 20, centred in the 720 wide
    // row. Fewer icons start at the same left edge and are not re-centred.
    float x = -270.0f;
    for (const Utility::UserCard* owned : cards) {
        DeckIconView* icon = factory->GetDeckIcon(DeckIconType::OutGameStartCheckDeck, owned->CardId);
        // x moves on after an icon was made, so a card that gets none leaves no gap in the row.
        if (!icon) continue;
        // Noted as held straight away, so the next showing returns the icon even if the rest of
        // its setup is skipped.
        held.emplace_back(icon);
        icon->sceneObject()->transform()->SetParent(row->transform(), false);
        Ui::Place(*icon->sceneObject(), Ui::Box({x, 0}, {160, 160}));
        x += 180.0f;
        icon->GradeViewSetVisible(true);
        // A first value from the player's own card, with the maximum mark off. It stands for cards
        // the master data lacks and is replaced below for the others.
        icon->GradeViewSetGrade(owned->Grade, false);
        icon->SkillLvViewSetVisible(true);
        icon->SkillLvViewSetSkillLv(owned->SkillLevel, false);
        // What the master data adds (a card it lacks has logged that with its icon).
        if (!master || !master->GetCard(owned->CardId)) continue;
        const Utility::ClientUserCard card(*owned, master, account->Id);
        // The test for a positive MaxGrade matters for a card with no grades: at grade 0 of 0 the
        // comparison alone would hold and mark the card as being at its maximum.
        icon->GradeViewSetGrade(card.Grade, card.MaxGrade > 0 && card.Grade >= card.MaxGrade);
        icon->RarityViewSetVisible(true);
        icon->RarityViewSetRarity(card.Rarity);
        icon->LvViewSetVisible(true);
        icon->LvViewSetLv(card.Level, card.IsMaxLevel());
        icon->ParamBallTimeViewSetVisible(true);
        icon->ParamBallTimeViewSetCount(card.BallTimeSec());
    }
    Engine::Debug::Log("[OutGame] the start check shows " + std::to_string(held.size()) + " deck icons");
}

// The lines are filled by position: name, family, content resource, title, buttons, panel,
// will-show hook, role. The name is the key for lookups and template addresses, so it has to be
// unique; with two alike, FindStandInScreen would return the earlier one.
std::vector<StandInScreen> MakeTable() {
    std::vector<StandInScreen> t;
    t.push_back({"Card", StandInFamily::Frame, OutGameResourceID::CardFrame, "カード", {}, nullptr, {}});
    // The line names a panel, so its OK button is wired under that panel and shows and hides with
    // it. The transition id decides in the hook whether the panel is up, and the button resets
    // that id.
    t.push_back({"StoryMap", StandInFamily::Frame, OutGameResourceID::StoryFrame, "ストーリー",
                 {{N::StoryResultOkButton, "OK", [](StandInWindow& w) {
                       // The result is taken once: the next entry opens the start frame.
                       Utility::UserDataManager::Instance().outGameTransitionID = Utility::OutGameTransitionID::None;
                       ++StandInState().storyResultsTaken;
                       // The will-show hook will not run again until the next entry or reload, so
                       // the panel is taken down here by hand.
                       if (Engine::SceneObject* panel = w.content()->FindChild(N::StoryResultPanel)) panel->SetActive(false);
                   }}},
                 N::StoryResultPanel,
                 [](StandInWindow& w) {
                     // A battle started from the story comes back here with its result.
                     auto& user = Utility::UserDataManager::Instance();
                     Engine::SceneObject* panel = w.content()->FindChild(N::StoryResultPanel);
                     // Set in both directions, so a panel left open by an earlier entry is closed
                     // when there is no result to show.
                     if (panel) panel->SetActive(user.outGameTransitionID == Utility::OutGameTransitionID::StoryResult);
                 }});
    t.push_back({"Gacha", StandInFamily::Frame, OutGameResourceID::GachaFrame, "ガチャ", {}, nullptr, {}});
    t.push_back({"TutorialGacha", StandInFamily::Frame, OutGameResourceID::TutorialGachaFrame, "チュートリアルガチャ",
                 {{N::TutorialGachaDrawButton, "ガチャを引く", [](StandInWindow&) {
                       // The card is stored before the frame change is asked for, so it is already
                       // in place when the home frame comes up.
                       Utility::UserDataManager::Instance().tutorialGachaCardMasterId = kTutorialGachaCardId;
                       ChangeFrameTo(OutGameUIFrameType::Home);
                   }}},
                 nullptr, {}});
    t.push_back({"Shop", StandInFamily::Frame, OutGameResourceID::ShopFrame, "ショップ", {}, nullptr, {}});
    // The quest rows are rebuilt before each showing, so a quest that opened or closed in the
    // meantime is reflected without reloading the window.
    t.push_back({"ModeSelect", StandInFamily::Modal, OutGameResourceID::ModeSelectWindowItem, "モード選択", {}, nullptr,
                 [](StandInWindow& w) {
                     Engine::SceneObject* rows = w.content()->FindChild("Rows");
                     if (!rows) return;
                     // Going from the last child down keeps the remaining indices right whether a
                     // destroyed child leaves the list at once or later.
                     for (size_t i = rows->childCount(); i > 0; --i) Engine::Destroy(rows->GetChild(i - 1));
                     // Five rows fit the window: more quests go three to a row, and past seven rows
                     // of three, four or more to a row, as many as keep them within seven rows (a
                     // row past the seventh lies below the window, where its quests cannot be tapped).
                     const std::vector<uint32_t> quests = OpenQuests();
                     constexpr size_t kRows = 7;
                     // Five quests stay in one column; 6 to 20 use three, and 20 fill seven rows.
                     // With 21 the division gives (21 + 6) / 7 = 3, which the minimum raises to 4;
                     // with 29 it gives 35 / 7 = 5 columns.
                     const size_t columns = quests.size() <= 5    ? 1
                                            : quests.size() <= 20 ? 3
                                                                  : std::max<size_t>(4, (quests.size() + kRows - 1) / kRows);
                     // The 1020 of width is shared out evenly: three columns have a pitch of 340
                     // and buttons 320 wide, four have 255 and 235. The 20 taken off is the gap
                     // between neighbours.
                     const float pitch = 1020.0f / static_cast<float>(columns);
                     const float width = columns == 1 ? 640.0f : pitch - 20.0f;
                     for (size_t i = 0; i < quests.size(); ++i) {
                         const uint32_t id = quests[i];
                         const std::string name = N::ModeSelectQuestPrefix + std::to_string(id);
                         // Columns are centred on zero: with three, the indices 0, 1 and 2 give
                         // -340, 0 and 340.
                         const float x = columns == 1 ? 0.0f
                                                      : (static_cast<float>(i % columns) - static_cast<float>(columns - 1) * 0.5f) * pitch;
                         // The integer division gives the row, so with three columns quests 0 to 2
                         // share y = 300 and quests 3 to 5 share 170. The seventh row ends up at
                         // 300 - 780 = -480.
                         const float y = 300.0f - 130.0f * static_cast<float>(i / columns);
                         AddButton(rows, w, name, "クエスト " + std::to_string(id), y, [id](StandInWindow& opener) {
                             // The choice is stored before the start check opens, since that
                             // window carries no quest of its own and its start button reads the
                             // id from the state.
                             StandInState().selectedQuestId = id;
                             OpenScreen(opener, "StartCheck");
                         }, x, width);
                     }
                 }});
    // The action is looked up when the button is tapped, not when the table is built, so it can be
    // set, replaced or cleared at any time. One that was never set comes back as an empty function
    // and the tap does nothing.
    auto entry = [](const char* name) {
        return [name](StandInWindow& w) {
            if (auto& action = w.Action(name)) action();
        };
    };
    // Shared by the dialogs' close buttons, which sound the cancel effect; the OK buttons
    // elsewhere call Close directly and stay silent.
    auto close = [](StandInWindow& w) {
        PlayOutGameSE(SoundID::se_sys_cancel);
        w.Close();
    };
    t.push_back({"MenuDialog", StandInFamily::Dialog, OutGameResourceID::OutGameUIMenuDialogWindowItem, "メニュー",
                 {{N::MenuProfileButton, "プロフィール", entry(N::MenuProfileButton)},
                  {N::MenuFriendButton, "フレンド", entry(N::MenuFriendButton)},
                  {N::MenuItemListButton, "アイテム一覧", entry(N::MenuItemListButton)},
                  {N::MenuMaterialItemListButton, "素材一覧", entry(N::MenuMaterialItemListButton)},
                  {N::MenuOptionButton, "オプション", entry(N::MenuOptionButton)},
                  {N::MenuOtherMenuButton, "その他", entry(N::MenuOtherMenuButton)}},
                 nullptr, {}, StandInRole::Menu});
    const std::pair<const char*, OutGameResourceID> menuScreens[] = {
        {"Profile", OutGameResourceID::ProfileWindowItem},
        {"Friend", OutGameResourceID::FriendWindowItem},
        {"ItemList", OutGameResourceID::ItemWindowItem},
        {"MaterialList", OutGameResourceID::MaterialWindowItem},
        {"Option", OutGameResourceID::OutGameUIOptionTopWindowItem},
        {"OtherMenu", OutGameResourceID::OutGameUIMenuOtherWindowItem},
    };
    // Matched to menuScreens by position, so both lists need the same length and order: an entry
    // added to one must be added to the other at the same place.
    const char* menuTitles[] = {"プロフィール", "フレンド", "アイテム一覧", "素材一覧", "オプション", "その他"};
    for (size_t i = 0; i < std::size(menuScreens); ++i) {
        t.push_back({menuScreens[i].first, StandInFamily::Modal, menuScreens[i].second, menuTitles[i], {}, nullptr, {},
                     StandInRole::HidesHeaderButtons});
    }
    t.push_back({"RecoveryStamina", StandInFamily::Dialog, OutGameResourceID::RecoveryStaminaItemSelectDialogWindowItem,
                 "スタミナ回復", {{N::RecoveryStaminaCloseButton, "閉じる", close}}, nullptr, {}, StandInRole::StaminaRecovery});
    // The line has neither buttons nor a hook. What sets the lobby apart is its role, on which
    // StandInModal locks the header and footer and drops the room connection on leaving.
    t.push_back({"RoomLobby", StandInFamily::Modal, OutGameResourceID::InGameStartCheckMultiRoomWindowItem, "ルーム", {},
                 nullptr, {}, StandInRole::RoomLobby});
    // The quest is read from the state at the moment of the tap, so one window serves whichever
    // quest was chosen last. Its deck icons are rebuilt before each showing.
    t.push_back({"StartCheck", StandInFamily::Modal, OutGameResourceID::InGameStartCheckWindowItem, "出撃確認",
                 {{N::StartCheckStartButton, "スタート", [](StandInWindow&) {
                       StartQuestFromStandIn(StandInState().selectedQuestId);
                   }}},
                 nullptr, [](StandInWindow& w) { ShowSelectedDeck(w); }});
    // The windows the home frame opens, until their screens are built.
    const std::pair<const char*, OutGameResourceID> homeModals[] = {
        {"PresentBox", OutGameResourceID::PresentBoxWindowItem},   {"Mission", OutGameResourceID::MissionWindowItem},
        {"Kizuna", OutGameResourceID::KizunaWindowItem},           {"SpecialBox", OutGameResourceID::SpecialWindowItem},
        {"RoomSearch", OutGameResourceID::MultiRoomInfoWindowItem}, {"StageSelect", OutGameResourceID::StageSelectWindowItem},
        {"GroupSelect", OutGameResourceID::GroupSelectWindowItem}, {"EventStageTop", OutGameResourceID::EventStageTopWindowItem},
    };
    // Again paired with the list above by position; the loop runs to the length of homeModals and
    // reads a title for each index.
    const char* homeModalTitles[] = {"プレゼント", "ミッション", "絆", "スペシャルボックス", "ルーム検索", "ステージ選択", "グループ選択", "イベント"};
    for (size_t i = 0; i < std::size(homeModals); ++i) {
        t.push_back({homeModals[i].first, StandInFamily::Modal, homeModals[i].second, homeModalTitles[i], {}, nullptr, {}});
    }
    // The event's stage windows (the top is a line above) and its stage productions.
    t.push_back({"EventMainStage", StandInFamily::Modal, OutGameResourceID::OutGameUIRegularEventMainStageWindowItem,
                 "メインステージ", {}, nullptr, {}});
    // The OK button belongs to the round release panel, and its action exists while a release is
    // being played, set and cleared by StandInWarmUpStage.
    t.push_back({"EventWarmUpStage", StandInFamily::Modal, OutGameResourceID::OutGameUIRegularEventWarmUpStageWindowItem,
                 "ウォームアップステージ", {{N::RoundReleaseCloseButton, "OK", entry(N::RoundReleaseCloseButton)}},
                 N::RoundReleasePanel, {}, StandInRole::WarmUpStage});
    // Close does two jobs for a production: it ends a running PlayAnimation and hides the window,
    // so whoever awaits the animation goes on after the tap.
    t.push_back({"StageClearProduction", StandInFamily::Production, OutGameResourceID::OutGameUIStageClearProductionWindowItem,
                 "ステージクリア", {{N::ProductionCloseButton, "OK", [](StandInWindow& w) { w.Close(); }}}, nullptr, {}});
    t.push_back({"ExtraStageProduction", StandInFamily::Production, OutGameResourceID::OutGameUIExtraStageProductionWindowItem,
                 "エクストラステージ出現", {{N::ProductionCloseButton, "OK", [](StandInWindow& w) { w.Close(); }}}, nullptr, {}});
    t.push_back({"NewsWebView", StandInFamily::Dialog, OutGameResourceID::WebView, "お知らせ",
                 {{N::NewsCloseButton, "閉じる", close}}, nullptr, {}});
    t.push_back({"BoxOver", StandInFamily::Dialog, OutGameResourceID::BoxExpansionOverBoxDialogWindowItem, "ボックス上限",
                 {{N::BoxOverCloseButton, "閉じる", close}}, nullptr, {}});
    t.push_back({"FriendSearchResult", StandInFamily::Dialog, OutGameResourceID::FriendSortResultWindowItem, "プレイヤー",
                 {{N::FriendFoundCloseButton, "閉じる", close}}, nullptr, {}});
    // The post-battle chain's windows: the results play until OK, the productions until tapped.
    t.push_back({"InGameResult", StandInFamily::Modal, OutGameResourceID::OutGameUIIngameResultWindowItem, "リザルト",
                 {{N::ResultOkButton, "OK", [](StandInWindow& w) { w.Close(); }}}, nullptr, {}});
    t.push_back({"InGameResultKizuna", StandInFamily::Modal, OutGameResourceID::OutGameUIIngameResultKizunaWindowItem,
                 "絆リザルト", {{N::ResultOkButton, "OK", [](StandInWindow& w) { w.Close(); }}}, nullptr, {}});
    t.push_back({"SRankCompleteCard", StandInFamily::Production,
                 OutGameResourceID::OutGameUISRankCompleteRewardCardProductionWindowItem, "Sランクコンプリート",
                 {{N::ProductionCloseButton, "OK", [](StandInWindow& w) { w.Close(); }}}, nullptr, {}});
    t.push_back({"SRankCompleteItem", StandInFamily::Production,
                 OutGameResourceID::OutGameUISRankCompleteRewardItemProductionWindowItem, "Sランクコンプリート",
                 {{N::ProductionCloseButton, "OK", [](StandInWindow& w) { w.Close(); }}}, nullptr, {}});
    t.push_back({"ReceivedReward", StandInFamily::Dialog, OutGameResourceID::ReceivedPresentWindowItem, "コンプリート報酬",
                 {{N::ReceivedRewardCloseButton, "閉じる", close}}, nullptr, {}});
    t.push_back({"LoginBonus", StandInFamily::Production, OutGameResourceID::LoginBonusEightDays, "ログインボーナス",
                 {{N::ProductionCloseButton, "OK", [](StandInWindow& w) { w.Close(); }}}, nullptr, {}});
    t.push_back({"EventLoginBonus", StandInFamily::Production, OutGameResourceID::LoginBonusEightDaysEvent,
                 "イベントログインボーナス", {{N::ProductionCloseButton, "OK", [](StandInWindow& w) { w.Close(); }}}, nullptr, {}});
    return t;
}

}  // namespace

const std::vector<StandInScreen>& StandInScreens() {
    // Built on the first call and constant from then on. Since the vector never grows again, the
    // references and pointers to its lines held by presenters and templates stay valid until the
    // program ends.
    static const std::vector<StandInScreen> table = MakeTable();
    return table;
}

// The comparison is exact and case-sensitive, and an unknown name gives null, which both creating
// functions pass on.
const StandInScreen* FindStandInScreen(std::string_view name) {
    for (const auto& line : StandInScreens()) {
        if (name == line.name) return &line;
    }
    return nullptr;
}

// The name is the last part of the address, so the line "Gacha" has "outgame/standin/Gacha".
std::string StandInTemplateAddress(const StandInScreen& line) { return std::string("outgame/standin/") + line.name; }

namespace {

// The content view of a stand-in: a title that enters and idles, its buttons, and a node for
// the rows a screen fills in.
class StandInScreenView : public OutGameUIWindowView {};
class StandInDialogView : public OutGameUIDialogWindowView {};

// What the five stand-in kinds share: the line, the content load, the recorded hooks and the
// child screens.
class StandInCore : public StandInWindow, public IOutGameScreenInitialize {
public:
    // The line is kept by reference and not copied, so it must be one from the table and not a
    // temporary.
    explicit StandInCore(const StandInScreen& line) : line_(line) {}
    // The opening's arguments, recorded as "Name.Initialize(a,b)".
    Engine::Task<void> Initialize(std::vector<std::string> args) override {
        std::string joined;
        for (const auto& a : args) joined += (joined.empty() ? "" : ",") + a;
        // The joined text is a temporary that lives to the end of this statement, long enough for
        // Record to copy it. Arguments "3" and "7" are logged as "Initialize(3,7)".
        Record(line_, ("Initialize(" + joined + ")").c_str());
        // Kept so that PlayAnimation can log which opening it belongs to.
        initializedWith_ = joined;
        return Engine::CompletedTask();
    }
    const StandInScreen& line() const override { return line_; }
    // Null until the content has loaded; hooks and Initialize check for that before they look for
    // nodes.
    Engine::SceneObject* content() const override { return view_ ? view_->sceneObject() : nullptr; }
    // Asking for an unknown name creates an empty slot. The map keeps references to its entries
    // valid while others are added, which OpenScreen relies on when it writes to the slot.
    std::shared_ptr<OutGameUIBaseWindowPresenter>& Child(const std::string& name) override { return children_[name]; }
    // Works the same way: the first request makes an empty function, which setters fill and the
    // table's entry handler tests before calling.
    std::function<void()>& Action(const std::string& name) override { return actions_[name]; }

protected:
    // Loads the line's content template and wires its buttons.
    Engine::Task<OutGameUIWindowView*> LoadContentView() {
        Record(line_, "Load");
        auto* loader = OutGameResourceLoader::Instance();
        // The errors here travel through the awaited task to the presenter's load, which stops
        // before it hands a view to its window.
        if (!loader) throw std::runtime_error("no out-game resource loader");
        Engine::Task<Engine::SceneObject*> load = loader->LoadResourceShowLoading(line_.content);
        Engine::SceneObject* made = co_await load;
        // The search is for the base view type, so one loader serves the families although
        // BuildContent adds a different view class for several of them.
        OutGameUIWindowView* view = made ? made->GetComponent<OutGameUIWindowView>() : nullptr;
        if (!view) throw std::runtime_error(DescribeResource(line_.content) + " yielded no view for " + line_.name);
        view_ = Engine::Ref<OutGameUIWindowView>(view);
        // Buttons of a line with a panel go under the panel, so they cannot be tapped while it is
        // hidden; the others go to the common "Buttons" node.
        Engine::SceneObject* buttons = line_.panel ? made->FindChild(line_.panel) : made->FindChild("Buttons");
        // A long list (the menu's entries) starts higher to stay on the screen; a dialog's below
        // its title and rows.
        float y = line_.panel ? 0.0f : (line_.buttons.size() > 4 ? 300.0f : -200.0f);
        // The first button's centre lies half its 130 step below the title and rows. A dialog of
        // height 300 gives 150 - 130 - 0 - 65 = -45, the stamina recovery 270 - 130 - 240 - 65 =
        // -165.
        if (line_.family == StandInFamily::Dialog) y = DialogHeight(line_) / 2 - kDialogTop - DialogRows(line_) - 65.0f;
        for (const StandInButton& b : line_.buttons) {
            // If the expected node is missing, the buttons hang on the content's root, so they
            // still exist.
            AddButton(buttons ? buttons : made, *this, b.name, b.label, y, b.onClick);
            // Buttons are 110 high, so a step of 130 leaves 20 between them. DialogHeight counts
            // the same 130 per button, and the two have to change together.
            y -= 130.0f;
        }
        co_return view;
    }
    void WillShow() {
        // Called from the families' will-show hooks, before the window is visible. It is skipped
        // for lines without a hook and while no content is loaded, so a hook may use content()
        // without testing it.
        if (line_.onWillShow && content()) line_.onWillShow(*this);
    }
    void DisposeChildren() {
        for (auto& [name, child] : children_) {
            // A slot can be empty because its screen was asked for but could not be made.
            if (child) child->Dispose();
        }
        children_.clear();
    }

    const StandInScreen& line_;
    std::string initializedWith_;  // the last opening's arguments
    Engine::Ref<OutGameUIWindowView> view_;
    std::map<std::string, std::shared_ptr<OutGameUIBaseWindowPresenter>> children_;
    std::map<std::string, std::function<void()>> actions_;
};

// Frames are swapped by the manager's frame change, which is why this kind has no closing of its
// own.
class StandInFrame final : public OutGameUIFrameWindowPresenter, public StandInCore {
public:
    using StandInCore::StandInCore;
    Engine::Task<void> OnWillShowFrame() override {
        Record(line_, "OnWillShowFrame");
        WillShow();
        return Engine::CompletedTask();
    }
    Engine::Task<void> OnWillHideFrame() override {
        Record(line_, "OnWillHideFrame");
        return Engine::CompletedTask();
    }
    // Runs the same hook as an entry does, so the story's result panel, for instance, is brought
    // up to date without loading the content again.
    Engine::Task<void> ReloadFrame() override {
        Record(line_, "ReloadFrame");
        WillShow();
        return Engine::CompletedTask();
    }
    void Close() override {}
    void Dispose() override {
        Record(line_, "Dispose");
        // The child screens go first, while this window still stands; then the base class tears
        // down the window itself. The other kinds keep the same order.
        DisposeChildren();
        OutGameUIFrameWindowPresenter::Dispose();
    }

protected:
    Engine::Task<void> LoadFrameView() override {
        Engine::Task<OutGameUIWindowView*> load = LoadContentView();
        OutGameUIWindowView* view = co_await load;
        // Reached after the content has loaded with a view; a failed load throws out of the await
        // above and leaves the window without one.
        frameWindow()->SetWindowView(view);
    }
    void OnShowFrame() override { Record(line_, "OnShowFrame"); }
    void OnHideFrame() override { Record(line_, "OnHideFrame"); }
};

// Brings together the window behaviour of the presenter, the table line's content from StandInCore
// and the playing of a result. It is left open for derivation because the warm-up stage builds on
// it.
class StandInModal : public OutGameUIModalWindowPresenter, public StandInCore, public IOutGameProductionAnimation {
public:
    using StandInCore::StandInCore;
    // A result window plays until the player closes it.
    Engine::Task<void> PlayAnimation() override {
        Record(line_, ("PlayAnimation(" + initializedWith_ + ")").c_str());
        // The waiting coroutine owns the flag and the window keeps a weak pointer to it. The loop
        // reads this local flag and no member, and the flag vanishes by itself when the play ends.
        auto closed = std::make_shared<bool>(false);
        closed_ = closed;
        while (!*closed) co_await Engine::NextFrame();
    }
    void Close() override {
        // When nothing is being played the weak pointer is empty and the window is simply hidden.
        // During a play, the loop sees the flag at its next check and lets the caller go on.
        if (auto closed = closed_.lock()) *closed = true;
        Hide(true, true).Forget("[OutGame] ");
    }
    void Dispose() override {
        Record(line_, "Dispose");
        DisposeChildren();
        OutGameUIModalWindowPresenter::Dispose();
    }

protected:
    Engine::Task<void> LoadModalView() override {
        Engine::Task<OutGameUIWindowView*> load = LoadContentView();
        OutGameUIWindowView* view = co_await load;
        modalWindow()->SetWindowView(view);
    }
    Engine::Task<void> OnWillShowModal() override {
        Record(line_, "OnWillShowModal");
        OutGameUIManager* manager = Manager();
        // Paired with the call in OnWillHideModal that enables the buttons again; a role that
        // changes the header here has to undo it there.
        if (manager && line_.role == StandInRole::HidesHeaderButtons) manager->SetHeaderMenuAndProfileEnabled(false);
        if (manager && line_.role == StandInRole::RoomLobby) {
            // The lock and the modal mode are set before the lobby is visible and are both taken
            // back when it hides.
            manager->AddHeaderFooterLock(OutGameUIHeaderFooterLockFlag::MultiRoom);
            manager->ChangeModalMode(OutGameUIModalMode::NoFooter);
        }
        WillShow();
        return Engine::CompletedTask();
    }
    void OnShowModal() override { Record(line_, "OnShowModal"); }
    Engine::Task<void> OnWillHideModal() override {
        Record(line_, "OnWillHideModal");
        OutGameUIManager* manager = Manager();
        if (manager && line_.role == StandInRole::HidesHeaderButtons) manager->SetHeaderMenuAndProfileEnabled(true);
        if (line_.role == StandInRole::RoomLobby) {
            // The manager is tested separately from the role, so the room is left even when there
            // is no manager to restore the header and footer.
            if (manager) {
                manager->RemoveHeaderFooterLock(OutGameUIHeaderFooterLockFlag::MultiRoom);
                manager->ChangeModalMode(OutGameUIModalMode::Normal);
            }
            // Hiding the lobby means leaving the room, whichever way the window was closed.
            if (auto* room = Engine::World::Current().Find<AppNetworkManager>()) room->Disconnect();
        }
        return Engine::CompletedTask();
    }
    void OnHideModal() override { Record(line_, "OnHideModal"); }

private:
    std::weak_ptr<bool> closed_;
};

// The event warm-up stage: a round release plays on its panel until the player taps it away, and
// is then played out (the flag clears, so a later chain does not replay it).
class StandInWarmUpStage final : public StandInModal, public IOutGameWarmUpStage {
public:
    using StandInModal::StandInModal;
    bool IsRoundRelease() const override { return isRoundRelease_; }
    void SetIsRoundRelease(bool value) override {
        Record(line(), value ? "SetIsRoundRelease(true)" : "SetIsRoundRelease(false)");
        // Setting the flag does not start anything: the caller sets it, may ask for it through
        // IsRoundRelease, and then plays the animation, which clears it.
        isRoundRelease_ = value;
    }
    Engine::Task<void> PlayRoundReleaseAnimation() override {
        Record(line(), "PlayRoundReleaseAnimation");
        Engine::SceneObject* panel = content() ? content()->FindChild(N::RoundReleasePanel) : nullptr;
        if (panel) {
            if (Engine::SceneObject* text = panel->FindChild("ResultText")) {
                // Replaces the stage-clear text that BuildContent puts on a panel. It is written
                // on each play, before the panel is shown.
                if (auto* label = text->GetComponent<Engine::Text>()) label->set_text("ラウンド解放！");
            }
            panel->SetActive(true);
        }
        auto dismissed = std::make_shared<bool>(false);
        // The button was wired at load time to look up this action, so assigning it here is enough
        // to arm it. The lambda shares ownership of the flag, so it does not refer to the
        // coroutine's frame.
        Action(N::RoundReleaseCloseButton) = [dismissed] { *dismissed = true; };
        while (!*dismissed) co_await Engine::NextFrame();
        // Disarmed as soon as the tap is taken, so a further tap on the button finds an empty
        // action and does nothing.
        Action(N::RoundReleaseCloseButton) = nullptr;
        // Cleared after the tap and not at the start, so IsRoundRelease stays true while the
        // release is still on screen.
        isRoundRelease_ = false;
        if (panel) panel->SetActive(false);
    }

private:
    bool isRoundRelease_ = false;
};

// Differs from the other kinds in the view it needs: its window takes the full-screen view type,
// which BuildContent adds for this family.
class StandInFullScreen final : public OutGameUIFullScreenWindowPresenter, public StandInCore {
public:
    using StandInCore::StandInCore;
    void Close() override { Hide(true).Forget("[OutGame] "); }
    void Dispose() override {
        Record(line_, "Dispose");
        DisposeChildren();
        OutGameUIFullScreenWindowPresenter::Dispose();
    }

protected:
    Engine::Task<void> LoadFullScreenView() override {
        Engine::Task<OutGameUIWindowView*> load = LoadContentView();
        OutGameUIWindowView* view = co_await load;
        // LoadContentView returns the base type, so the specific view is fetched from the same
        // node. Content without it leaves the window's view unset.
        auto* fit = view->sceneObject()->GetComponent<OutGameUIFullScreenWindowView>();
        if (fit) fullScreenWindow()->SetWindowView(fit);
    }
    Engine::Task<void> OnWillShowFullScreen() override {
        Record(line_, "OnWillShowFullScreen");
        WillShow();
        return Engine::CompletedTask();
    }
    void OnShowFullScreen() override { Record(line_, "OnShowFullScreen"); }
    Engine::Task<void> OnWillHideFullScreen() override {
        Record(line_, "OnWillHideFullScreen");
        return Engine::CompletedTask();
    }
    void OnHideFullScreen() override { Record(line_, "OnHideFullScreen"); }
};

// The plain dialog, also the base of the menu and the stamina recovery, which add their own
// interface and leave the loading and hooks to this class.
class StandInDialog : public OutGameUIDialogWindowPresenter, public StandInCore {
public:
    using StandInCore::StandInCore;
    void Close() override { Hide(true).Forget("[OutGame] "); }
    void Dispose() override {
        Record(line_, "Dispose");
        DisposeChildren();
        OutGameUIDialogWindowPresenter::Dispose();
    }

protected:
    Engine::Task<void> LoadDialogView() override {
        Engine::Task<OutGameUIWindowView*> load = LoadContentView();
        OutGameUIWindowView* view = co_await load;
        dialogWindow()->SetWindowView(view);
    }
    Engine::Task<void> OnWillShowDialog() override {
        Record(line_, "OnWillShowDialog");
        WillShow();
        return Engine::CompletedTask();
    }
    void OnShowDialog() override { Record(line_, "OnShowDialog"); }
    Engine::Task<void> OnWillHideDialog() override {
        Record(line_, "OnWillHideDialog");
        return Engine::CompletedTask();
    }
    void OnHideDialog() override { Record(line_, "OnHideDialog"); }
};

// The menu dialog: its six entries run the actions the header gives it.
class StandInMenuDialog final : public StandInDialog, public IOutGameMenuDialog {
public:
    using StandInDialog::StandInDialog;
    // The action is stored under the button's name, the same key the table's handler looks up on a
    // tap. It does not depend on the content, so it can be set before or after loading, and
    // setting it again replaces the earlier one.
    void SetProfileAction(std::function<void()> a) override { Action(N::MenuProfileButton) = std::move(a); }
    void SetFriendAction(std::function<void()> a) override { Action(N::MenuFriendButton) = std::move(a); }
    void SetItemListAction(std::function<void()> a) override { Action(N::MenuItemListButton) = std::move(a); }
    void SetMaterialItemListAction(std::function<void()> a) override { Action(N::MenuMaterialItemListButton) = std::move(a); }
    void SetOptionAction(std::function<void()> a) override { Action(N::MenuOptionButton) = std::move(a); }
    void SetOtherMenuAction(std::function<void()> a) override { Action(N::MenuOtherMenuButton) = std::move(a); }

protected:
    // The dialog's one footer button, "閉じる", plays the cancel sound and closes it.
    Engine::Task<void> LoadDialogView() override {
        Engine::Task<void> load = StandInDialog::LoadDialogView();
        // The footer is laid out after the base load, when the dialog's window has been given its
        // view.
        co_await load;
        dialogWindow()->LayoutFooterButtons({{OutGameUIDialogButtonType::Common, "閉じる", [this] {
                                                  PlayOutGameSE(SoundID::se_sys_cancel);
                                                  Close();
                                              }}});
        // The button gets a fixed name so that it can be found in the scene like the table's own
        // buttons.
        if (OutGameUITextButton* close = dialogWindow()->GetLayoutFooterButton(0)) close->sceneObject()->set_name(N::MenuCloseButton);
    }
};

// The stamina recovery dialog: its rows are the current stamina and the crystals, rebuilt before
// every opening.
class StandInRecoveryDialog final : public StandInDialog, public IOutGameStaminaRecoveryDialog {
public:
    using StandInDialog::StandInDialog;
    using StandInDialog::Initialize;
    // Declaring this form hides the inherited one that takes arguments, which is why the using
    // line above brings it back. It needs loaded content: called earlier, it logs the call and
    // returns without building rows.
    void Initialize() override {
        Record(line(), "Initialize");
        Engine::SceneObject* rows = content() ? content()->FindChild("Rows") : nullptr;
        if (!rows) return;
        // The old rows are removed first, from the last down, so repeated openings do not stack
        // labels on top of each other.
        for (size_t i = rows->childCount(); i > 0; --i) Engine::Destroy(rows->GetChild(i - 1));
        auto& user = Utility::UserDataManager::Instance();
        // With a height of 540 this is 270 - 130 - 50 = 90, so stamina sits at 90 and the crystals
        // at -30, both within the 240 kept free by DialogRows and above the button at -165.
        const float top = DialogHeight(line()) / 2 - kDialogTop - 50.0f;
        Ui::Label(rows, "Stamina", "スタミナ " + std::to_string(user.CurrentStamina()) + "/" + std::to_string(user.MaxStamina()),
                  Ui::Box({0, top}, {700, 80}), Ui::Centred(40))
            ->set_color(Engine::Color(0.1f, 0.1f, 0.1f, 1));
        Ui::Label(rows, "CrystalRow", "クリスタル " + std::to_string(user.Crystal()), Ui::Box({0, top - 120}, {700, 80}),
                  Ui::Centred(40))
            ->set_color(Engine::Color(0.1f, 0.1f, 0.1f, 1));
    }
};

// Takes the same three parts as the modal, but shows its content through the production window and
// its own view type.
class StandInProduction final : public OutGameUIProductionWindowPresenter, public StandInCore, public IOutGameProductionAnimation {
public:
    using StandInCore::StandInCore;
    // Plays until the player dismisses it.
    Engine::Task<void> PlayAnimation() override {
        Record(line_, ("PlayAnimation(" + initializedWith_ + ")").c_str());
        // The same arrangement as in StandInModal: the coroutine owns the flag, and the window's
        // weak pointer is empty outside a play.
        auto dismissed = std::make_shared<bool>(false);
        dismissed_ = dismissed;
        while (!*dismissed) co_await Engine::NextFrame();
    }
    void Close() override {
        // The flag is raised before the hide is started, and the hide is not awaited, so the
        // caller of PlayAnimation may go on while the window is still leaving.
        if (auto dismissed = dismissed_.lock()) *dismissed = true;
        Hide(true).Forget("[OutGame] ");
    }
    void Dispose() override {
        Record(line_, "Dispose");
        DisposeChildren();
        OutGameUIProductionWindowPresenter::Dispose();
    }

protected:
    Engine::Task<void> LoadProductionView() override {
        Engine::Task<OutGameUIWindowView*> load = LoadContentView();
        OutGameUIWindowView* view = co_await load;
        // As with the full-screen kind, the specific view is looked up on the node because the
        // loader hands back the base type.
        auto* fit = view->sceneObject()->GetComponent<OutGameUIProductionWindowView>();
        if (fit) productionWindow()->SetWindowView(fit);
    }
    Engine::Task<void> OnWillShowProduction() override {
        Record(line_, "OnWillShowProduction");
        WillShow();
        return Engine::CompletedTask();
    }
    void OnShowProduction() override { Record(line_, "OnShowProduction"); }
    Engine::Task<void> OnWillHideProduction() override {
        Record(line_, "OnWillHideProduction");
        return Engine::CompletedTask();
    }
    void OnHideProduction() override { Record(line_, "OnHideProduction"); }

private:
    std::weak_ptr<bool> dismissed_;
};

// The content template of a line, built with the screen kit.
Engine::SceneObject* BuildContent(Engine::Scene& scene, const StandInScreen& line) {
    Engine::SceneObject* root = Engine::SceneObject::CreateUI(scene, std::string(line.name) + "View");
    Ui::Place(*root, Ui::Fill());
    OutGameUIWindowView* view = nullptr;
    // The family decides the view class, and the presenters later search for exactly that class,
    // so a new family needs its branch both here and in CreateStandInScreen.
    if (line.family == StandInFamily::FullScreen) {
        auto* fit = root->AddComponent<OutGameUIFullScreenWindowView>();
        fit->contentsRectTransform = Engine::Ref<Engine::SceneObject>(Ui::Node(root, "Contents"));
        view = fit;
    } else if (line.family == StandInFamily::Production) {
        auto* fit = root->AddComponent<OutGameUIProductionWindowView>();
        fit->contentsRectTransform = Engine::Ref<Engine::SceneObject>(Ui::Node(root, "Contents"));
        fit->isSetCanvasScale = true;
        view = fit;
    } else if (line.family == StandInFamily::Dialog) {
        // A dialog's frame takes its content's size: the title, the rows and the buttons' column.
        Ui::Place(*root, Ui::Box({0, 0}, {800, DialogHeight(line)}));
        auto* dialogView = root->AddComponent<StandInDialogView>();
        dialogView->rect = root->rectTransform();
        view = dialogView;
    } else {
        view = root->AddComponent<StandInScreenView>();
    }
    const bool frame = line.family == StandInFamily::Frame;
    const bool dialog = line.family == StandInFamily::Dialog;
    // A frame gets a nearly clear panel that lets the background through, with a white title to
    // match; the windows get an opaque light panel and a dark title. Dialogs fill their computed
    // size, the rest use a fixed 900 by 1200.
    Ui::Picture(root, "Panel", dialog ? Ui::Fill() : Ui::Box({0, 0}, {900, 1200}),
                frame ? Engine::Color(1, 1, 1, 0.15f) : Engine::Color(0.95f, 0.95f, 0.9f, 1));
    // The title enters with the window and idles while it is shown.
    Engine::Text* title = Ui::Label(root, "Title", line.title, Ui::Box({0, dialog ? DialogHeight(line) / 2 - 60 : 480}, {800, 100}),
                                    Ui::Centred(56));
    title->set_color(frame ? Engine::Color(1, 1, 1, 1) : Engine::Color(0.1f, 0.1f, 0.1f, 1));
    Engine::SceneObject* titleNode = title->sceneObject();
    // The four names here must match those assigned to the transition part below, which refers to
    // its clips by name. The loop clip is the one that repeats; entering takes 0.2 and the two of
    // zero length just set a pose.
    auto* clips = Ui::ClipPlayer(titleNode, {Ui::Clip("TitleInit", 0.0f), Ui::Clip("TitleIn", 0.2f), Ui::Clip("TitleNormal", 0.0f),
                                             Ui::Clip("TitleLoop", 1.0f, true)});
    auto* part = titleNode->AddComponent<OutGameUITransitionEventAnimation>();
    part->animationComponent = Engine::Ref<Engine::Animation>(clips);
    part->initializeAnimationClipName = "TitleInit";
    part->inAnimationClipName = "TitleIn";
    part->normalAnimationClipName = "TitleNormal";
    part->loopAnimationClipName = "TitleLoop";
    auto* group = root->AddComponent<OutGameUITransitionEventGroup>();
    group->partsEventSettings.push_back(std::make_shared<OutGameUITransitionEventSetting>(part, true, 0.0f, 0.5f));
    // The view reaches the title's animation through this group; the animation part alone is not
    // known to the view.
    view->eventGroup = Engine::Ref<OutGameUITransitionEventGroup>(group);
    // Both nodes are made even when a line has no use for them, since the loader and the hooks
    // look them up by name: "Buttons" for the table's buttons, "Rows" for quests, deck icons and
    // stamina.
    Ui::Node(root, "Buttons");
    Ui::Node(root, "Rows");
    if (line.panel) {
        Engine::SceneObject* panel = Ui::Node(root, line.panel, Ui::Box({0, -100}, {800, 500}));
        Ui::Picture(panel, "Backdrop", Ui::Fill(), Engine::Color(0.2f, 0.2f, 0.3f, 0.9f));
        // The default wording suits the story's result; the warm-up stage finds this label by its
        // name and overwrites it.
        Ui::Label(panel, "ResultText", "ステージクリア！", Ui::Box({0, 150}, {700, 90}), Ui::Centred(48));
        // Templates start with the panel down, and a will-show hook or an animation brings it up,
        // so it does not flash on the first showing.
        panel->SetActive(false);
    }
    return root;
}

template <class Kind>
std::shared_ptr<Kind> Make(const StandInScreen& line) {
    return std::make_shared<Kind>(line);
}

}  // namespace

// Each call makes a new presenter, so keeping one for reuse is up to the caller, as OpenScreen
// does with its slot. The role is looked at after the family, and a role without a class of its
// own falls through to the family's plain kind.
std::shared_ptr<OutGameUIBaseWindowPresenter> CreateStandInScreen(std::string_view name) {
    const StandInScreen* line = FindStandInScreen(name);
    if (!line) return nullptr;
    switch (line->family) {
        case StandInFamily::Frame: return Make<StandInFrame>(*line);
        case StandInFamily::Modal:
            if (line->role == StandInRole::WarmUpStage) return Make<StandInWarmUpStage>(*line);
            return Make<StandInModal>(*line);
        case StandInFamily::FullScreen: return Make<StandInFullScreen>(*line);
        case StandInFamily::Dialog:
            if (line->role == StandInRole::Menu) return Make<StandInMenuDialog>(*line);
            if (line->role == StandInRole::StaminaRecovery) return Make<StandInRecoveryDialog>(*line);
            return Make<StandInDialog>(*line);
        case StandInFamily::Production: return Make<StandInProduction>(*line);
    }
    return nullptr;
}

// Returns the frame type and therefore turns down names of other families: "Shop" gives a frame,
// "Mission" is in the table as a modal and gives null.
std::shared_ptr<OutGameUIFrameWindowPresenter> CreateStandInFrame(std::string_view name) {
    const StandInScreen* line = FindStandInScreen(name);
    if (!line || line->family != StandInFamily::Frame) return nullptr;
    return Make<StandInFrame>(*line);
}

void RegisterStandInTemplates(Engine::Templates& templates) {
    for (const StandInScreen& line : StandInScreens()) {
        // This is the address of the table's own line, not of a loop variable, so the stored
        // builder can use it long after the loop has ended.
        const StandInScreen* l = &line;
        templates.Register(StandInTemplateAddress(line), [l](Engine::Scene& scene) { return BuildContent(scene, *l); });
    }
}

namespace {

void StartFailed(std::string why) {
    // Logged first, because the next statement moves the text away.
    Engine::Debug::LogError("[OutGame] the quest was not started: " + why);
    StandInState().startFailure = std::move(why);
}

// The start check's start: the game start with the account and the selected deck's cards, the
// game's id kept in the save (a battle cut short resumes from it), then the battle scenes.
Engine::Task<void> StartQuest(uint32_t questId) {
    auto& user = Utility::UserDataManager::Instance();
    const Utility::UserAccount* account = user.PlayerUserAccount();
    if (!account) co_return StartFailed("no account");
    // An id that is not in the schedule stops here, before any request is sent. The reason ends up
    // in the state, where it can be read after the tap.
    if (!user.GetQuest(questId)) co_return StartFailed("quest " + std::to_string(questId) + " is not in the quest schedule");
    auto request = std::make_shared<Api::Game::GameGameStartRequest>();
    request->body.QuestId = questId;
    request->body.UserIds = {account->Id};
    const auto& decks = user.UserDeckArray();
    // The same bounds and null test as in the start check. With no stored deck the card list stays
    // empty and the request is sent as it is.
    if (user.SelectDeckIndex() < decks.size() && decks[user.SelectDeckIndex()]) {
        for (const auto& slot : decks[user.SelectDeckIndex()]->CardSlots) request->body.UserDeckCardIds.push_back(slot.UserCardId);
    }
    request->Send();
    // The request object is held by a shared pointer in this coroutine, so it is still there when
    // the answer arrives.
    auto answered = request->Wait();
    co_await answered;
    // Two things must hold: the request itself went through, and the reply carries a success
    // status.
    if (!request->IsSucceeded() || request->Status != ErrorStatus::Success) co_return StartFailed("the game start request failed");
    const std::string gameId = request->ResponseData.GameId;
    // The id is what gets saved and recorded below, so a reply without one ends the start before
    // anything is stored.
    if (gameId.empty()) co_return StartFailed("the game start reply named no game");
    auto save = Utility::UserDataManager::Instance().SetAndSaveGameData(gameId, false);
    const bool saved = co_await save;
    // A game whose id could not be saved does not go on to the battle, which keeps the order of
    // save first, scenes second.
    if (!saved) co_return StartFailed("the started game could not be saved");
    auto* transitions = TransitionManager::Instance();
    // The transition is asked for as part of the test, so a missing manager and a refused move end
    // in the same failure. By then the game id has already been saved.
    if (!transitions || !transitions->TransitionInGameScene()) co_return StartFailed("the battle scenes were refused");
    // Fetched after the last await, so no reference to the state is held while the coroutine is
    // suspended.
    OutGameStandInState& state = StandInState();
    state.startedGameId = gameId;
    state.startFailure.clear();
    // Counted at the very end, so a failed start changes neither the counter nor the last game's
    // id.
    ++state.gameStarts;
}

}  // namespace

void StartQuestFromStandIn(uint32_t questId) {
    // The old reason is cleared before the new start, so an empty text with an unchanged game
    // counter means the start is still under way. The call does not wait for the outcome, which is
    // read from the state.
    StandInState().startFailure.clear();
    StartQuest(questId).Forget("[OutGame] ");
}

}  // namespace Ovani::OutGame
