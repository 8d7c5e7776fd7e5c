// The user data: saved state across starts, overlapping saves, a sign-in reply encoded by
// python3-msgpack, player values, change callbacks, presents, missions, bonds, special box.
#include "data/user/UserDataManager.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "UserDataFixture.h"
#include "engine/core/Debug.h"
#include "serialization/PythonMsgpack.h"

using namespace Ovani::Utility;
using user_test::UserSession;

namespace {

class UserDataManagerTest : public user_test::UserDataTest {};

// Decodes one record from the whole buffer. The record starts default-constructed, so keys absent
// from the data leave their defaults, and the end check catches bytes that Unpack left unread.
template <class R>
R Unpacked(const OvaniTest::Bytes& bytes) {
    Framework::MsgPackReader reader(bytes);
    R record;
    record.Unpack(reader);
    EXPECT_TRUE(reader.AtEnd());
    return record;
}

// The sign-in reply as a server writes it: python3-msgpack packs a dict with decimal keys.
OvaniTest::Bytes SignInReply() {
    // The dict mixes ordinary rows with edge cases: items with a count of zero, a None among the
    // cards, a card without its owner key, a deck at index 12, repeated shop rows and an unknown
    // key 99. The sign-in test depends on these exact numbers, so change both together.
    auto items = OvaniTest::PythonEncode(R"PY([({
        "1": {"1": "u-1", "2": "オヴァニ"},
        "2": {"1": "u-1", "2": 31},
        "3": [{"1": 4, "2": 0, "3": 5000}, {"1": 2, "2": 1, "3": 30}, {"1": 2, "2": 2, "3": 12},
              {"1": 9, "2": 0, "3": 320}, {"1": 14, "2": 0, "3": 2}, {"1": 15, "2": 0, "3": 0},
              {"1": 7, "2": 3, "3": 0}],
        "4": [{"1": "c1", "2": "u-1", "3": 1001, "4": 40}, {"1": "c2", "3": 1002}, None, {"1": "c3", "3": 1003}],
        "5": [{"1": "h1", "3": 501}],
        "6": [{"1": "u-1", "2": "d0", "3": 0, "4": "main", "5": [{"1": "s", "2": "c1", "3": ["h1", "", ""]}]},
              {"3": 8, "4": "last"}, {"3": 12, "4": "out of range"}],
        "8": [{"1": "q", "3": 11, "5": 2, "7": 4}],
        "10": [{"3": 70, "4": 1}],
        "11": {"1": 1699999000, "2": 0},
        "17": [{"3": 5, "4": 0, "5": 2}, {"3": 5, "4": 0, "5": 1}, {"3": 5, "4": 9, "5": 4}],
        "18": [1001],
        "99": "a key this client does not know"
    }, False)])PY");
    return items.at(0);
}

}  // namespace

// Two sessions run over the same root. The inner scope destroys the first before the second loads,
// so what the second part checks has to come from disk and not from the first session's memory.
TEST_F(UserDataManagerTest, SavedStateSurvivesTheNextStart) {
    {
        UserSession s(root_);
        // The root is still empty, so there is no save to load.
        EXPECT_FALSE(s.loaded);
        EXPECT_FALSE(s.user().IsSignupComplete());
        auto& u = s.user();
        EXPECT_TRUE(s.client.Await(u.SetAndSaveUserCode(123456789012ull)));
        EXPECT_TRUE(s.client.Await(u.InitInstallId()));
        const std::string install = u.InstallID();
        EXPECT_TRUE(s.client.Await(u.InitInstallId())) << "a second call changes nothing";
        EXPECT_EQ(u.InstallID(), install);
        EXPECT_EQ(u.InstalledAt(), s.now);
        // The term counts as updated while the current version differs from the agreed one.
        // AgreeTerm stores version 3, which the second session reads back as TermVersion.
        u.CurrentTermVersion = 3;
        EXPECT_TRUE(u.IsUpdatedTerm());
        EXPECT_TRUE(s.client.Await(u.AgreeTerm()));
        EXPECT_FALSE(u.IsUpdatedTerm());
        EXPECT_TRUE(s.client.Await(u.SetAndSaveGameData("g-1", true)));
        EXPECT_TRUE(s.client.Await(u.SetAndSaveViewTips(4)));
        // Viewing the same tip twice must leave a single entry; the next session checks that
        // ViewTips has size 1.
        EXPECT_TRUE(s.client.Await(u.SetAndSaveViewTips(4)));
        EXPECT_TRUE(s.client.Await(u.SetAndSaveSelectDeckIndex(7))) << "stored without a deck there";
        // Ids are merged into the stored set instead of replacing it: {9, 3, 9} leaves 3 and 9,
        // then {1, 3} adds just 1, and the result reads back ascending.
        u.SetDisplayedMissionIds({9, 3, 9});
        u.SetDisplayedMissionIds({1, 3});
        EXPECT_EQ(u.DisplayedMissionIds(), (std::vector<uint64_t>{1, 3, 9}));
        // The repeated "c1" is dropped and the order of first appearance is kept, as the next
        // session's list shows.
        u.AddNewAcquiredUserCardIds({"c1", "c2", "c1"});
        u.AddNewAcquiredUserCharmIds({"h1"});
        EXPECT_TRUE(s.client.Await(u.SetAndSaveNewAcquiredProfileTitleIds({5, 6})));
        EXPECT_TRUE(s.client.Await(u.RemoveAllNewAquiredUserCharmIds()));
        // The mission, card and charm setters above return nothing to wait for, so this save puts
        // their changes on disk before the session ends.
        EXPECT_TRUE(s.client.Await(SaveDataManager::Instance().SaveAsync(SaveMode::CheckDirty)));
    }
    UserSession next(root_);
    ASSERT_TRUE(next.loaded);
    EXPECT_EQ(next.user().SavedData().NewAcquiredUserCardIds, (std::vector<std::string>{"c1", "c2"}));
    EXPECT_TRUE(next.user().IsNewAcquiredCard("c2"));
    EXPECT_FALSE(next.user().IsNewAcquiredCharm("h1"));
    EXPECT_TRUE(next.user().IsNewAcquiredProfileTitle(6));
    auto& u = next.user();
    EXPECT_EQ(u.MyCode(), 123456789012ull);
    EXPECT_TRUE(u.IsSignupComplete());
    EXPECT_EQ(u.GameID(), "g-1");
    EXPECT_TRUE(u.IsGuestGame());
    EXPECT_FALSE(u.IsGameStarted());
    EXPECT_FALSE(u.IsFirstView(4));
    EXPECT_TRUE(u.IsFirstView(5));
    EXPECT_EQ(u.SavedData().ViewTips.size(), 1u);
    EXPECT_EQ(u.SelectDeckIndex(), 7u);
    EXPECT_EQ(u.DisplayedMissionIds(), (std::vector<uint64_t>{1, 3, 9}));
    EXPECT_EQ(u.SavedData().TermVersion, 3u);
    // The pattern is that of a random (version 4) UUID: the third group starts with 4 and the
    // fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(u.InstallID(), std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    // No deck was loaded in this session, so index 2 is refused and the stored 7 stays.
    // SetAndSaveSelectDeckIndex, used in the first session, has no such condition.
    u.SetSelectDeckIndex(2);
    EXPECT_EQ(u.SelectDeckIndex(), 7u) << "memory-only select needs a deck at the index";
}

// Starts a second save before the first has been waited for. Both values must reach the disk, and
// WaitSaving must complete instead of hanging on the overlap.
TEST_F(UserDataManagerTest, TwoSavesInOneFrameBothPersistAndWaitingEnds) {
    {
        UserSession s(root_);
        Engine::LogCapture log;
        auto& u = s.user();
        auto started = u.SetAndSaveIsGameStarted(true);  // the battle does not wait for this one
        auto counted = u.SetAndSaveContinueCount(2, true);
        auto waiting = u.WaitSaving();
        // Steps the client until the wait ends; the two saves are then expected to be finished as
        // well, without having been awaited one by one.
        EXPECT_TRUE(s.client.StepUntil([&] { return waiting.IsCompleted(); }));
        // The && matters: Result is read after success is known, so an unfinished or failed task
        // fails the check instead of being asked for a value.
        EXPECT_TRUE(started.IsCompletedSuccessfully() && started.Result());
        EXPECT_TRUE(counted.IsCompletedSuccessfully() && counted.Result());
        EXPECT_EQ(log.Count(Engine::LogType::Error) + log.Count(Engine::LogType::Exception), 0u);
    }
    UserSession next(root_);
    EXPECT_TRUE(next.user().IsGameStarted());
    // SetAndSaveContinueCount stores the flag and the count together, so both are checked after
    // the restart.
    EXPECT_TRUE(next.user().IsContinueState());
    EXPECT_EQ(next.user().ContinueCount(), 2u);
}

// The log capture opens before the first session, so it spans creating the UUID, saving it,
// loading it again and reporting the damaged slot.
TEST_F(UserDataManagerTest, UuidsComeFromTheSecureSourceAndAreNeverLogged) {
    Engine::LogCapture log;
    std::string uuid;
    {
        UserSession s(root_);
        // A set drops repeats, so a single collision among the 200 would make it smaller than 200.
        std::set<std::string> seen;
        for (int i = 0; i < 200; ++i) seen.insert(UserDataManager::NewUUID());
        EXPECT_EQ(seen.size(), 200u);
        EXPECT_TRUE(s.user().InitializeUUID());
        EXPECT_FALSE(s.user().InitializeUUID()) << "an existing UUID is kept";
        uuid = s.user().UUID();
        EXPECT_TRUE(s.client.Await(SaveDataManager::Instance().SaveAsync(SaveMode::CheckDirty)));
    }
    {
        // This session loads the intact file first and confirms the UUID. The file is damaged
        // afterwards, so it is the next session that meets the broken slot.
        UserSession damaged(root_);
        EXPECT_EQ(damaged.user().UUID(), uuid);
        // Reads the raw stored bytes of the first slot, without decrypting them, so that the
        // damage is done to the file as it lies on disk.
        Bytes bytes = *PosixFileBackend().ReadAll(
            FileUtil::GetFilePath(FileUtil::FolderPathType::SaveData, "", SaveDataManager::kSlotNames[0]));
        // One flipped bit garbles a single cipher block, and now and then the record still reads
        // back the same (its digest then rightly passes it); a bit in every block damages it.
        for (size_t i = 0; i < bytes.size(); i += 16) bytes[i] ^= 1;
        std::string e;
        // An assertion, because a failed write would leave the good file in place and the damage
        // check below would then fail for the wrong reason.
        ASSERT_TRUE(WriteFileAtomically(PosixFileBackend::Shared(),
                                        FileUtil::GetFilePath(FileUtil::FolderPathType::SaveData, "", SaveDataManager::kSlotNames[0]),
                                        bytes, 0600, e));
    }
    UserSession after(root_);  // reports the damaged slot
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find(uuid), std::string::npos) << entry.message;
    // Proves that the capture did receive the damage report; without it the search for the UUID
    // could pass on an empty log.
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "damaged"));
}

// Applies one whole sign-in reply and checks what it leaves behind: records, derived player values
// and callbacks. The callbacks are registered before ApplySignIn so that their calls can be
// counted.
TEST_F(UserDataManagerTest, TheSignInReplyFillsRecordsValuesAndCallbacks) {
    UserSession s(root_);
    auto& u = s.user();
    // Sign-up has to be complete first, since coin, experience and crystal read as 0 until a user
    // code is set.
    ASSERT_TRUE(s.client.Await(u.SetAndSaveUserCode(77)));
    // presents starts at -1 so that a callback carrying 0 can be told from no callback.
    int account = 0, profile = 0, items = 0, presents = -1;
    std::vector<uint32_t> stamina;
    u.AddOnChangeUserAccountAction([&] { ++account; });
    u.AddOnChangeUserProfileAction([&] { ++profile; });
    // Kept as a named object because removal needs the same delegate again; a lambda passed in
    // place could not be named later.
    Engine::Delegate<void()> itemWatcher([&] { ++items; });
    u.AddOnChangeUserItemAction(itemWatcher);
    u.AddOnChangeCurrentStaminaAction([&](uint32_t v) { stamina.push_back(v); });
    u.AddOnChangePresentBoxBatchAction([&](int n) { presents = n; });

    Engine::LogCapture log;
    const UserSignInResponse reply = Unpacked<UserSignInResponse>(SignInReply());
    u.ApplySignIn(reply);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "deck index 12 is out of range"));

    // Seven item rows still raise a single item callback, since the list is applied as a whole.
    // The reply leaves no presents to receive, yet that callback runs too, with 0.
    EXPECT_EQ((std::tuple{account, profile, items, presents}), (std::tuple{1, 1, 1, 0}));
    EXPECT_EQ(u.MyId(), "u-1");
    EXPECT_EQ(u.UserName(), "オヴァニ");
    EXPECT_EQ(u.MyProfileTitleId(), 31u);
    EXPECT_EQ(u.Coin(), 5000u);
    EXPECT_EQ(u.PaidCrystal(), 30u);
    EXPECT_EQ(u.FreeCrystal(), 12u);
    // Paid and free crystals are separate items of one category, told apart by id: 30 + 12 = 42.
    EXPECT_EQ(u.Crystal(), 42u);
    EXPECT_EQ(u.UserExp(), 320u);
    // Seven rows arrive and two of them have a count of 0, which leaves five.
    EXPECT_EQ(u.UserItems().size(), 5u) << "items held zero times are not kept";
    EXPECT_EQ(u.CardBoxLimit(), 2u);
    EXPECT_EQ(u.CharmBoxLimit(), 0u);
    EXPECT_EQ(u.UserCards().size(), 3u) << "a nil element is dropped";
    EXPECT_EQ(u.UserCards()[1].UserId, "") << "a missing key keeps its default";
    // Three cards remain after the nil is dropped, against a limit of 2. The charm box has one
    // charm against a limit of 0.
    EXPECT_TRUE(u.IsCardBoxOver());
    EXPECT_TRUE(u.IsCharmBoxOver());
    // 320 experience lies between the thresholds 300 and 700 of the stub's table, so the rank is 3
    // and the next step is at 700.
    EXPECT_EQ(u.PlayerRank(), 3u);
    EXPECT_EQ(u.NextRankUpUserExp(), 700u);
    EXPECT_EQ(u.FriendMax(), 14u);
    // This depends on order inside ApplySignIn: the experience must be in place when stamina is
    // worked out, or the maximum would be rank 1's 20.
    EXPECT_EQ(u.MaxStamina(), 25u) << "the rank's maximum, from the experience the same reply carried";
    EXPECT_EQ(stamina, (std::vector<uint32_t>{5}));  // 1000 s since the recovery start: five steps of 180
    // Asserted because the following lines dereference the deck; an index that the reply did not
    // fill holds a null pointer, as index 3 shows.
    ASSERT_TRUE(u.UserDeckArray()[0]);
    EXPECT_EQ(u.UserDeckArray()[0]->CardSlots.at(0).CharmSlots, (std::vector<std::string>{"h1", "", ""}));
    EXPECT_EQ(u.UserDeckArray()[8]->DeckName, "last");
    EXPECT_EQ(u.UserDeckArray()[0].get(), u.OriginalUserDeckArray()[0].get()) << "both arrays share the decks";
    EXPECT_FALSE(u.UserDeckArray()[3]);
    // The reply put a deck at index 8, so the memory-only selection is accepted here.
    u.SetSelectDeckIndex(8);
    EXPECT_EQ(u.SelectDeckIndex(), 8u);
    EXPECT_EQ(u.GetUserQuest(11)->BestClearRank, QuestClearRank::SRank);
    EXPECT_EQ(u.GetUserQuest(12), nullptr);
    EXPECT_EQ(u.GetUserScenario(70)->ClearCount, 1u);
    // Rows for the same pair of ids are added up: 2 + 1 = 3 for (5, 0), while (5, 9) stays
    // separate with 4. An unknown pair gives 0.
    EXPECT_EQ(u.GetShopTradeCount(5, 0), 3u);
    EXPECT_EQ(u.GetShopTradeCount(5, 9), 4u);
    EXPECT_EQ(u.GetShopTradeCount(6, 0), 0u);
    EXPECT_EQ(u.MaxGradeCardIds(), (std::vector<uint32_t>{1001})) << "card master ids";
    EXPECT_TRUE(u.IsFirstVisitHomeAfterSignIn);
    EXPECT_EQ(u.KizunaSeasonId(), UserDataManager::kDefaultKizunaSeasonId);

    // Removed by identity: the same delegate object is no longer called.
    u.RemoveOnChangeUserItemAction(itemWatcher);
    // Setting an empty list replaces the old items, so the coin count drops to 0. The item counter
    // stays at 1 because the watcher was removed just before.
    u.SetUserItems({});
    EXPECT_EQ(items, 1);
    EXPECT_EQ(u.Coin(), 0u);
}

// Covers two ends: values held before sign-up completes, and experience far past the last rank.
TEST_F(UserDataManagerTest, PlayerValuesBeforeSignUpAndAtTheTopRank) {
    UserSession s(root_);
    auto& u = s.user();
    UserItem exp;
    exp.ItemCategory = ItemCategoryNumber::UserExp;
    exp.Count = 99999;
    UserItem coin;
    coin.ItemCategory = ItemCategoryNumber::Coin;
    coin.Count = 10;
    UserItem bigBox;
    bigBox.ItemCategory = ItemCategoryNumber::CardBox;
    // Above 2^31 - 1. Read as a signed 32-bit number it would be -1,294,967,296, and three cards
    // would then count as over the limit.
    bigBox.Count = 3'000'000'000ull;
    u.SetUserItems({exp, coin, bigBox});
    // The items are stored but hidden. After the user code is saved, the same coin reads as 10
    // without the items being set again.
    EXPECT_EQ(u.Coin(), 0u) << "nothing before sign-up completes";
    EXPECT_EQ(u.UserExp(), 0u);
    EXPECT_EQ(u.Crystal(), 0u);
    ASSERT_TRUE(s.client.Await(u.SetAndSaveUserCode(1)));
    EXPECT_EQ(u.Coin(), 10u);
    EXPECT_EQ(u.PlayerRank(), 5u);
    // 99999 is past the last threshold and there is no rank 6 to look up, so the answer falls back
    // to rank 5's own 1500.
    EXPECT_EQ(u.NextRankUpUserExp(), 1500u) << "the top rank names its own experience";
    EXPECT_EQ(u.FriendMax(), 20u);
    u.SetUserCards(std::vector<UserCard>(3));
    EXPECT_FALSE(u.IsCardBoxOver()) << "a limit of 2^31 or more is large, not negative";
}

TEST_F(UserDataManagerTest, PresentsMissionsBondsAndSpecialBox) {
    UserSession s(root_);
    auto& u = s.user();
    const uint32_t day = 86400;
    auto present = [&](const char* id, uint32_t created, PresentBoxState state, uint32_t received = 0) {
        UserPresentBox p;
        p.Id = id;
        p.BoxCreatedAt = created;
        p.State = state;
        p.ReceivedAt = received;
        return p;
    };
    // The rows sit on both sides of the 30-day window. Exactly 30 days old is still inside and one
    // second more is outside; a time one second ahead of the clock is outside too.
    const std::vector<UserPresentBox> box = {
        present("old", s.now - 30 * day, PresentBoxState::Unreceived),      // last second of its window
        present("expired", s.now - 30 * day - 1, PresentBoxState::Unreceived),
        present("new", s.now - 5, PresentBoxState::Unreceived),
        present("same-a", s.now - 100, PresentBoxState::Unreceived),
        present("same-b", s.now - 100, PresentBoxState::Unreceived),
        present("future", s.now + 1, PresentBoxState::Unreceived),
        present("got", s.now - 9, PresentBoxState::Received, s.now - 1),
        present("got-first", s.now - 50, PresentBoxState::Received, s.now - 30 * day),  // last second
        present("got-long-ago", s.now - 40 * day, PresentBoxState::Received, s.now - 30 * day - 1),
        present("got-ahead", s.now - 5, PresentBoxState::Received, s.now + 1),
    };
    int count = -1;
    u.AddOnChangePresentBoxBatchAction([&](int n) { count = n; });
    u.SetPresentBoxData(box);
    auto ids = [](const std::vector<UserPresentBox>& list) {
        std::vector<std::string> out;
        for (const auto& p : list) out.push_back(p.Id);
        return out;
    };
    // Newest first, and the two with equal times keep their input order. The callback's count of 4
    // covers the receivable presents and leaves out the received ones.
    EXPECT_EQ(ids(u.GetPresentBoxList()), (std::vector<std::string>{"new", "same-a", "same-b", "old"}));
    EXPECT_EQ(count, 4);
    // Receipt time decides here, not creation: "got-first" was created 50 s ago but received
    // exactly 30 days ago, the last second that counts.
    EXPECT_EQ(ids(u.GetReceivedPresentBoxList()), (std::vector<std::string>{"got", "got-first"}))
        << "received ones stay for the period after their receipt";
    EXPECT_EQ(ids(u.GetALLPresentBoxList()),
              (std::vector<std::string>{"new", "same-a", "same-b", "old", "got", "got-first"}))
        << "the two windowed lists, receivable first";

    // A bad receiving period: logged once, read as 0 days, no throw.
    {
        Engine::LogCapture log;
        // The stub is read at call time, so the new text takes effect at once. With a period of 0
        // days even the present created 5 s ago falls outside.
        s.master.constants["gift_receiving_period"] = "thirty";
        EXPECT_EQ(ids(u.GetPresentBoxList()), (std::vector<std::string>{}));
        EXPECT_NO_THROW(u.GetPresentBoxList());
        // Two calls met the bad value, but it is reported once.
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    }

    // Missions: Challenge + Weekly achieved; the callback only when the count changes.
    s.master.AddMission(1, MissionType::Challenge);
    s.master.AddMission(2, MissionType::Weekly);
    s.master.AddMission(3, MissionType::Event);
    s.master.AddMission(4, MissionType::Weekly);
    std::vector<int> announced;
    u.AddOnChangeAchievedMissionCount([&](int n) { announced.push_back(n); });
    auto mission = [](uint64_t id, MissionState st) {
        UserMission m;
        m.MissionId = id;
        m.State = st;
        return m;
    };
    // Missions 1 and 2 count. Mission 3 is achieved but of type Event, and mission 4 is still in
    // progress, so the count is 2.
    u.SetUserMissionList({mission(1, MissionState::Achieved), mission(2, MissionState::Achieved),
                          mission(3, MissionState::Achieved), mission(4, MissionState::Progressing)});
    // Again 2 achieved, so nothing is announced. The list that follows has none achieved and
    // announces 0.
    u.SetUserMissionList({mission(1, MissionState::Achieved), mission(2, MissionState::Achieved),
                          mission(4, MissionState::RewardReceived)});
    u.SetUserMissionList({mission(1, MissionState::RewardReceived)});
    EXPECT_EQ(announced, (std::vector<int>{2, 0}));
    EXPECT_EQ(u.AchievedMissionCount(), 0);

    // Bonds: season rewards at 100, 300, 600.
    s.master.kizunaRewards[202101] = {300, 100, 600};
    // The reward points above are listed out of order, so the result cannot lean on their order in
    // the master data.
    std::vector<std::tuple<int, int, bool, bool>> kizuna;
    u.AddOnChangeKizunaInfoAction([&](int v, int r, bool k, bool c) { kizuna.emplace_back(v, r, k, c); });
    UserKizunaInfo info;
    info.SeasonId = 202101;
    info.LastReceivedPoint = 100;
    info.KizunaPoints.resize(2);
    info.KizunaPoints[0].SeasonTotalPoint = 250;
    info.KizunaPoints[1].SeasonTotalPoint = 60;
    // The season points add up to 250 + 60 = 310, and 310 - 100 already received gives 210. The
    // reward at 300 is reached but not yet received, hence the first flag.
    u.SetKizunaRewardGetInfo(info);
    // Rental rewards raise the same callback, with their number as the second value.
    u.SetUserRentalRewardList({"f1", "f2"});
    info.LastReceivedPoint = 600;
    // 600 is the highest reward, so the season is complete. The shown points stop at 0 instead of
    // going to 310 - 600.
    u.SetKizunaRewardGetInfo(info);
    EXPECT_EQ(kizuna, (std::vector<std::tuple<int, int, bool, bool>>{
                          {210, 0, true, false}, {210, 2, true, false}, {0, 2, false, true}}));
    EXPECT_EQ(u.KizunaSeasonId(), 202101u);
    {
        // A season without reward rows shows nothing, not even the rental rewards waiting.
        int view = -1, rental = -1;
        // The outputs start at values that differ from the expected ones, which proves that the
        // call resets them even when it returns false.
        bool unreceived = true, complete = true;
        EXPECT_FALSE(u.TryGetKizunaInfo(202102, view, rental, unreceived, complete));
        EXPECT_EQ((std::tuple{view, rental, unreceived, complete}), (std::tuple{0, 0, false, false}));
    }

    // Special box: more points than needed leave 0 to go; a box needing none has ratio 0.
    s.master.specialBoxes = {{1, {500, 11, "金の箱"}}, {2, {0, 12, "空"}}};
    UserSpecialBox sb;
    sb.CurrentSpecialBoxId = 1;
    // 650 of 500 points: the remainder stops at 0 instead of wrapping below it, while the ratio is
    // not capped and reaches 1.3.
    sb.CurrentSpecialPoint = 650;
    sb.ActivatedAt = s.now + 60;
    u.SetUserSpecialBox(sb);
    auto special = *u.GetClientUserSpecialBox();
    EXPECT_EQ((std::tuple{special.SpecialBoxName, special.SpecialBoxResourceId}), (std::tuple{std::string("金の箱"), 11u}));
    EXPECT_EQ(special.RemainPointToComplete(), 0u);
    EXPECT_FLOAT_EQ(special.SpecialPointRatio(), 1.3f);
    EXPECT_TRUE(special.IsCompleted());
    EXPECT_TRUE(special.IsCoolTime(s.now));
    EXPECT_EQ(special.GetCoolTime(s.now).count(), 60);
    // The cool time ends exactly at ActivatedAt, and a later clock gives 0 seconds, not a negative
    // span.
    EXPECT_FALSE(special.IsCoolTime(s.now + 60));
    EXPECT_EQ(special.GetCoolTime(s.now + 61).count(), 0);
    sb.CurrentSpecialPoint = 125;
    u.SetUserSpecialBox(sb);
    EXPECT_EQ(u.GetClientUserSpecialBox()->RemainPointToComplete(), 375u);
    EXPECT_FLOAT_EQ(u.GetClientUserSpecialBox()->SpecialPointRatio(), 0.25f);
    EXPECT_FALSE(u.GetClientUserSpecialBox()->IsCompleted());
    // The 125 points remain but box 2 needs 0, so the ratio must be given as 0 without dividing by
    // the need.
    sb.CurrentSpecialBoxId = 2;
    u.SetUserSpecialBox(sb);
    EXPECT_EQ(u.GetClientUserSpecialBox()->SpecialPointRatio(), 0.0f);
    EXPECT_EQ(u.GetClientUserSpecialBox()->RemainPointToComplete(), 0u);
}

TEST_F(UserDataManagerTest, LoginBonusesShownByTypeAndDayCount) {
    UserSession s(root_);
    auto& u = s.user();
    using T = LoginBonusType;
    // Campaign id -> (type, number of days); days are listed out of order on purpose.
    const std::vector<std::tuple<uint32_t, T, uint32_t>> campaigns = {
        {1, T::Permanet, 7}, {2, T::Event, 16}, {3, T::Event, 17}, {4, T::Special, 1},
        {5, T::Special, 2},  {6, T::Apology, 1}, {7, T::Permanet, 0}};
    for (auto [id, type, days] : campaigns) {
        s.master.loginBonusTypes[id] = type;
        // Counts down with an unsigned day, so the loop has to stop at 1. Campaign 7 has 0 days
        // and gets a type but no rows.
        for (uint32_t d = days; d >= 1; --d) {
            LoginBonusItemRow row;
            row.Id = id * 100 + d;
            row.LoginBonusId = id;
            row.Idx = d;
            s.master.loginBonusItems.push_back(row);
        }
    }
    std::vector<UserLoginBonusInfo> infos;
    // Id 8 has no campaign in the master data, which checks that an unknown bonus is left out of
    // the list.
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        UserLoginBonusInfo info;
        info.LoginBonusId = id;
        info.LoginBonusItemId = id * 100 + 3;  // day three where there is one
        infos.push_back(info);
    }
    EXPECT_FALSE(u.ShouldShowLoginBonus());
    u.SetLoginBonusInfo(infos);
    std::vector<uint32_t> shown;
    for (const auto& b : u.LoginBonuses()) shown.push_back(b.BonusId());
    // Campaign 2 with 16 days is in and 3 with 17 is out. 5 is Special with two days, 7 has no
    // days, and 8 is unknown.
    EXPECT_EQ(shown, (std::vector<uint32_t>{1, 2, 4})) << "1-16 days for Permanet/Event, one for Special, never Apology";
    EXPECT_TRUE(u.ShouldShowLoginBonus());

    const ClientUserLoginBonus week(infos[0], &s.master);
    EXPECT_EQ(week.BonusCount(), 7u);
    EXPECT_EQ(week.BonusItems().front().Idx, 1u) << "days ordered by Idx";
    // The info names item 103, the row with Idx 3, which is position 2 counted from 0 once the
    // days are sorted.
    EXPECT_EQ(week.CurrentBonusIndex(), 2u);
    EXPECT_TRUE(week.HasNextBonus());
    const ClientUserLoginBonus special(infos[3], &s.master);
    // The info names item 403 but campaign 4 has just item 401, so the index falls back to the
    // first day.
    EXPECT_EQ(special.CurrentBonusIndex(), 0u) << "no day of the campaign is today's";
    EXPECT_FALSE(special.HasNextBonus());
}
