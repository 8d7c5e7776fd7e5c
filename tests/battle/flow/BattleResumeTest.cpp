// The resume decisions: the snapshot masks, the saved-state map, the checks of a saved record
// against the battle being started, and the resume task's fall-backs to the opening.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "SuspendFixture.h"
#include "battle/enemy/EnemyFlags.h"
#include "battle/flow/BattleResume.h"
#include "engine/core/Debug.h"
#include "net/ports/BattleIds.h"

namespace {

using namespace Ovani::Battle;
using Ovani::ApplicationState;
using Ovani::GameStateID;
using S = Ovani::GameStateID;
namespace R = Ovani::Battle::BattleResume;

// A battle does not always resume in the state it was saved in: several saved states fold into one
// the battle can start again from, and only some of them look at the deck's HP.
TEST(BattleResumeTest, SavedStateMap) {
    struct Case {
        GameStateID saved;
        int32_t deckHp;
        // Empty when no battle resumes from the saved state. RunResume then refuses the snapshot,
        // as the Exit and Invalid rows of EveryFallBackEndsAtTheOpening show.
        std::optional<GameStateID> resumed;
    };
    // Play turns on the deck's HP: saved with 0 it resumes in Turnover, with 1 in EnemyAttack.
    // Wait goes to EnemyAttack even with 0. The last row casts 99 to the enum, so a number read
    // from a file that names no resumable state must come back empty and not fall into some
    // default.
    const Case cases[] = {
        {S::Play, 0, S::Turnover},          {S::Play, 1, S::EnemyAttack},
        {S::ItemNextPosition, 0, S::Turnover}, {S::Wait, 0, S::EnemyAttack},
        {S::EnemyPrank, 5, S::EnemyAttack}, {S::WaitBossDead, 5, S::Finish},
        {S::BossDead, 5, S::Finish},        {S::WaitWaveResult, 5, S::WaitWaveResult},
        {S::PlayerChange, 5, S::PlayerChange}, {S::ContinueYes, 5, S::ContinueYes},
        {S::ItemAppear, 5, S::ItemAppear},  {S::ServiceShotWait, 5, S::ServiceShot},
        {S::Resume, 5, S::ServiceShot},     {S::Invalid, 5, std::nullopt},
        {S::Exit, 5, std::nullopt},         {static_cast<GameStateID>(99), 5, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R::ResumeGameState(c.saved, c.deckHp), c.resumed) << static_cast<int>(c.saved) << " " << c.deckHp;

    // ServiceShot is asked with both values of the flag: false leads to CheckShot, true to
    // Continue.
    EXPECT_EQ(R::DecideResumeAction(S::WaitWaveResult, false), R::ResumeAction::WaveResult);
    EXPECT_EQ(R::DecideResumeAction(S::ServiceShot, false), R::ResumeAction::CheckShot);
    EXPECT_EQ(R::DecideResumeAction(S::ServiceShot, true), R::ResumeAction::Continue);
    EXPECT_EQ(R::DecideResumeAction(S::Turnover, false), R::ResumeAction::Turnover);
}

// Whether a snapshot is stacked depends on the mode, the state being entered and the conditions
// together, so the same state can answer differently under Pause and under Play.
TEST(BattleResumeTest, SnapshotRules) {
    struct Case {
        ApplicationState mode;
        GameStateID next;
        R::StackConditions c;
        bool stacks;
    };
    // Each set of conditions below differs from this default one by a single flag, so a row that
    // answers differently from its solo twin owes it to that flag.
    R::StackConditions solo;
    R::StackConditions room;
    room.inRoom = true;
    R::StackConditions afterReturn;
    afterReturn.isAfterReturnShot = true;
    R::StackConditions resuming;
    resuming.isResumePlay = true;
    R::StackConditions tutorial;
    tutorial.isTutorialPlay = true;
    // Play mode entering ServiceShot stacks for solo, and the room, resuming and tutorial rows
    // each turn that to false. Pause mode entering ServiceShot is the reverse: false for solo,
    // true once isAfterReturnShot is set.
    const Case cases[] = {
        // Background during Play writes a pause record, so a later resume restarts at the
        // opening even though older play snapshots exist.
        {ApplicationState::Pause, S::Play, solo, true},
        {ApplicationState::Pause, S::ServiceShot, solo, false},
        {ApplicationState::Pause, S::ServiceShot, afterReturn, true},
        {ApplicationState::Pause, S::EnemyAttack, solo, false},
        {ApplicationState::Pause, S::Wait, room, true},  // the end of loading in a room
        {ApplicationState::Play, S::ServiceShot, solo, true},
        {ApplicationState::Play, S::ServiceShot, room, false},
        {ApplicationState::Play, S::EnemyAttack, solo, false},
        {ApplicationState::Play, S::WaitBossDead, solo, true},
        {ApplicationState::Play, S::ServiceShot, resuming, false},
        {ApplicationState::Play, S::ServiceShot, tutorial, false},
        {ApplicationState::Pause, S::Play, tutorial, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R::ShouldStack(c.mode, c.next, c.c), c.stacks)
            << static_cast<int>(c.mode) << " " << static_cast<int>(c.next);
}

// Starts from a record that fits and spoils one thing at a time, first in the game's own data and
// then in the object lines checked against the saved wave.
TEST(BattleResumeTest, RecordsThatDoNotFitAreRejected) {
    struct Case {
        // Both the row's label and the text the refusal must contain, so rewording a reason in
        // CheckGameRecord means changing it here too.
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*spoil)(GameSaveData&);
    };
    // The bounds are tried just outside: card index -1 and 4 are refused where the fitting
    // record's 2 passes, and deck HP -1 and 1001 against a maximum of 1000.
    const Case cases[] = {
        {"another game", [](GameSaveData& s) { s.GameId = "game-2"; }},
        {"another quest", [](GameSaveData& s) { s.QuestId = 1002; }},
        {"card index", [](GameSaveData& s) { s.CardIndex = 4; }},
        {"card index", [](GameSaveData& s) { s.CardIndex = -1; }},
        {"turn index", [](GameSaveData& s) { s.PlayerTurnIndex = 1; }},
        {"wave index", [](GameSaveData& s) { s.WaveIndex = 2; }},
        {"wave 30", [](GameSaveData& s) { s.CurrentWaveID = 30; }},
        {"deck HP", [](GameSaveData& s) { s.DeckHp = 1001; }},
        {"deck HP", [](GameSaveData& s) { s.DeckHp = -1; }},
        {"a finish snapshot in wave index 0 of 2", [](GameSaveData& s) {
             // The index and the wave's id move together, so that the finish state is the one
             // thing left that does not fit. A finish state belongs to the last wave, and index 0
             // of 2 is not it.
             s.WaveIndex = 0;
             s.CurrentWaveID = 10;
             s.GamsStateID = S::WaitBossDead;
         }},
        {"a finish snapshot in wave index 0 of 2", [](GameSaveData& s) {
             s.WaveIndex = 0;
             s.CurrentWaveID = 10;
             s.GamsStateID = S::BossDead;
         }},
    };
    // The unspoiled record has to pass first; otherwise the refusals below would prove nothing
    // about the field each row changes.
    EXPECT_EQ(R::CheckGameRecord(OvaniTest::FittingSave(), OvaniTest::FittingFacts()), std::nullopt);
    for (const auto& c : cases) {
        auto save = OvaniTest::FittingSave();
        c.spoil(save);
        auto why = R::CheckGameRecord(save, OvaniTest::FittingFacts());
        // Has to be an ASSERT, since the next line dereferences the reason.
        ASSERT_TRUE(why) << c.what;
        EXPECT_NE(why->find(c.what), std::string::npos) << *why;
    }
    // One enemy record reused for the checks that follow: its kind, flags and state are changed in
    // turn, so each check depends on what the ones before it left set.
    EnemyInterruptedData stranger;
    stranger.objectTypeID = static_cast<int32_t>(Ovani::ObjectTypeID::Enemy);
    stranger.objectID = 500;  // a kind of the first wave, not of the saved second one
    auto why = R::CheckObjectLines({InterruptedLines::ToLine(stranger)}, OvaniTest::FittingSave(),
                                   OvaniTest::FittingFacts());
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("not in the wave"), std::string::npos);
    // The same kind down and off the field is an enemy its wave left behind: it fits.
    stranger.enemyFlags = static_cast<int32_t>(Ovani::Battle::EnemyFlags::DisAppeared);
    EXPECT_EQ(R::CheckObjectLines({InterruptedLines::ToLine(stranger)}, OvaniTest::FittingSave(), OvaniTest::FittingFacts()),
              std::nullopt);
    // Saved while still dying (a wave's last kill) it is as gone: the restore takes it off the
    // field too. Standing, it is refused.
    stranger.enemyFlags = 0;
    for (const auto& [state, fits] : {std::pair{Ovani::ObjectState::Dead, true}, std::pair{Ovani::ObjectState::EventDead, true},
                                      std::pair{Ovani::ObjectState::Wait, false}}) {
        stranger.objectState = static_cast<int32_t>(state);
        // The check returns a reason or nothing, so the leading ! reads as "it fits".
        EXPECT_EQ(!R::CheckObjectLines({InterruptedLines::ToLine(stranger)}, OvaniTest::FittingSave(), OvaniTest::FittingFacts()),
                  fits)
            << static_cast<int32_t>(state);
    }
    // The loop ended with the state at Wait and the flag clear. Both are put back to a combination
    // that fits, so the refusal below comes from the kind alone.
    stranger.objectState = 0;
    stranger.enemyFlags = static_cast<int32_t>(Ovani::Battle::EnemyFlags::DisAppeared);
    // Off the field but of no wave so far: still refused.
    stranger.objectID = 503;
    EXPECT_TRUE(R::CheckObjectLines({InterruptedLines::ToLine(stranger)}, OvaniTest::FittingSave(), OvaniTest::FittingFacts()));
}

// Records what RunResume does through its hooks: how often each ran, the game data handed over and
// the object lines.
struct Resumed {
    int restores = 0;
    int creates = 0;
    GameSaveData seen;
    std::vector<std::string> objectLines;
    // The hooks capture this, so the Resumed must outlive them and stay where it is while they are
    // in use.
    R::ResumeHooks Hooks() {
        R::ResumeHooks h;
        h.restoreGameData = [this](const GameSaveData& s) {
            ++restores;
            seen = s;
        };
        // The state passed along is ignored. A test that puts its own createObjects in place of
        // this one also loses the count, and creates stays 0.
        h.createObjects = [this](const std::vector<std::string>& lines, GameStateID) {
            ++creates;
            objectLines = lines;
        };
        return h;
    }
};

TEST(BattleResumeTest, ResumeRestoresTheNewestFittingSnapshot) {
    OvaniTest::SuspendStore s;
    auto save = OvaniTest::FittingSave();
    // Set before each save, since the stamp is what makes the second snapshot the newer one.
    s.stamp = "20260101120001";
    s.SavePlay(save);
    // Only these two values change between the snapshots, so reading back 650 and 14 shows that
    // the newer was taken; the other fields checked below are the same in both.
    save.DeckHp = 650;
    save.ComboCount = 14;
    s.stamp = "20260101120002";
    s.SavePlay(save);
    Resumed r;
    const auto outcome = R::RunResume(s.store, OvaniTest::FittingFacts(), r.Hooks());
    EXPECT_EQ(outcome.resumeGameStateID, S::ServiceShot);
    EXPECT_EQ(r.restores, 1);
    EXPECT_EQ(r.seen.DeckHp, 650);
    EXPECT_EQ(r.seen.DeckHpMax, 1000);
    EXPECT_EQ(r.seen.ComboCount, 14u);
    EXPECT_EQ(r.seen.SpecialShotChargeNumber, 3);
    EXPECT_EQ(r.seen.UnionVorchChargeNumber, 5);
    EXPECT_EQ(r.seen.CardIndex, 2);
    EXPECT_EQ(r.seen.WaveIndex, 1);
    ASSERT_EQ(r.objectLines.size(), 1u);
    EXPECT_EQ(InterruptedLines::ReadEnemy(r.objectLines[0]).life, 40);
    // A resume that succeeds leaves the files in place; the refusals in the tests below delete
    // them.
    EXPECT_TRUE(s.store.IsExistsPlayInterruptedData());
}

// A game line without one of the keys the resume reads is refused whole: read as it stands it
// would resume with deck HP 0, or on card 0 and turn 0.
TEST(BattleResumeTest, AGameLineMissingAKeyIsRefused) {
    for (const char* key : {"DeckHp", "DeckHpMax", "CardIndex", "PlayerTurnIndex", "WaveIndex", "GamsStateID", "GameId"}) {
        SCOPED_TRACE(key);
        // A new store for each key, because the refusal deletes the files.
        OvaniTest::SuspendStore s;
        GameInterruptedData game;
        game.gameSaveData = OvaniTest::FittingSave();
        // The line is written by the real serializer and then has one member cut out of its text,
        // so everything else in it stays valid.
        std::string line = InterruptedLines::ToLine(game);
        // The quotes and the colon are part of the search, so looking for DeckHp does not stop at
        // DeckHpMax.
        const std::string name = std::string("\"") + key + "\":";
        const size_t at = line.find(name);
        ASSERT_NE(at, std::string::npos);
        const size_t value = at + name.size();
        // Ends up at the character just after the value: past the closing quote for a string, at
        // the next comma or brace for a number. A string value must not contain a quote itself.
        const size_t end = line[value] == '"' ? line.find('"', value + 1) + 1 : line.find_first_of(",}", value);
        ASSERT_LT(end, line.size());
        // The member and one comma beside it.
        if (line[end] == ',') {
            // With {"a":1,"b":2} and key a, at is 1 and end is 6: six characters go, the comma
            // after the value included, leaving {"b":2}.
            line.erase(at, end + 1 - at);
        } else {
            // The last member has no comma after it, so the one before it goes. With key b in the
            // same line, at is 7 and end is 12: six characters from 6 on are erased, leaving
            // {"a":1}. This needs another member in front.
            line.erase(at - 1, end - at + 1);
        }
        ASSERT_EQ(line.find(name), std::string::npos);
        // The cut line is stacked directly, as SavePlay takes the save data and would write the
        // key again.
        s.store.StackInterruptedData(std::string(kEmptyGuidText), line);
        s.store.SaveInterruptedData(ApplicationState::Play, true);
        Resumed r;
        // Must exist before RunResume, so that the error is logged while it is capturing.
        Engine::LogCapture log;
        const auto outcome = R::RunResume(s.store, OvaniTest::FittingFacts(), r.Hooks());
        EXPECT_EQ(outcome.resumeGameStateID, S::OpeningProgress);
        EXPECT_EQ(r.restores, 0);
        EXPECT_NE(outcome.rejection.find(std::string("no ") + key), std::string::npos) << outcome.rejection;
        EXPECT_FALSE(s.store.IsExistsPlayInterruptedData());
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Resume] the suspend files are not used"));
    }
}

// What the rebuild cannot make again whole refuses the snapshot: the files go and the battle
// opens, with the reason in the log.
TEST(BattleResumeTest, AnObjectTheRebuildRefusesRefusesTheSnapshot) {
    OvaniTest::SuspendStore s;
    s.SavePlay(OvaniTest::FittingSave());
    Resumed r;
    auto hooks = r.Hooks();
    // RunResume catches the exception, and its text becomes the outcome's rejection word for word,
    // which the log line then repeats after its own prefix.
    hooks.createObjects = [](const auto&, GameStateID) { throw R::RefusedSnapshot("supply spot 7 is not the wave's"); };
    Engine::LogCapture log;
    const auto outcome = R::RunResume(s.store, OvaniTest::FittingFacts(), hooks);
    EXPECT_EQ(outcome.resumeGameStateID, S::OpeningProgress);
    EXPECT_FALSE(outcome.restored);
    EXPECT_EQ(outcome.rejection, "supply spot 7 is not the wave's");
    EXPECT_FALSE(s.store.IsExistsPlayInterruptedData());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Resume] the suspend files are not used: supply spot 7"));
}

// The fall-backs differ in what they leave behind: some refuse the snapshot, delete the files and
// log an error, while others open the battle without refusing anything.
TEST(BattleResumeTest, EveryFallBackEndsAtTheOpening) {
    struct Case {
        const char* what;
        // A std::function and not a function pointer, because spoiled returns a lambda that
        // captures.
        std::function<void(OvaniTest::SuspendStore&)> arrange;
        bool throwInHook;
        bool deleted;
        // 1 where the game data was already restored before the resume turned to the opening:
        // restoreGameData runs ahead of createObjects.
        int restores;
    };
    // Turns a change to the save data into an arrange step. The pointer is captured by value, so
    // the step stays valid after this call returns.
    auto spoiled = [](void (*spoil)(GameSaveData&)) {
        return [spoil](OvaniTest::SuspendStore& s) {
            auto save = OvaniTest::FittingSave();
            spoil(save);
            s.SavePlay(save);
        };
    };
    const Case cases[] = {
        {"no files", [](OvaniTest::SuspendStore&) {}, false, false, 0},
        {"a newer pause record",
         [](OvaniTest::SuspendStore& s) {
             // The play snapshot fits and would resume by itself; the pause record saved under a
             // later stamp is what sends the battle to the opening, without a restore.
             s.SavePlay(OvaniTest::FittingSave());
             s.stamp = "20260101120005";
             s.store.SaveInterruptedData(ApplicationState::Pause, true, S::Play);
         },
         false, false, 0},
        {"another game id", spoiled([](GameSaveData& g) { g.GameId = "other"; }), false, true, 0},
        {"an out-of-range card index", spoiled([](GameSaveData& g) { g.CardIndex = 9; }), false, true, 0},
        {"a state outside the machine", spoiled([](GameSaveData& g) { g.GamsStateID = S::Exit; }), false, true, 0},
        {"no state", spoiled([](GameSaveData& g) { g.GamsStateID = S::Invalid; }), false, true, 0},
        {"before the first service shot", spoiled([](GameSaveData& g) { g.IsFirstServiceShot = false; }), false,
         false, 1},
        {"an error while rebuilding", [](OvaniTest::SuspendStore& s) { s.SavePlay(OvaniTest::FittingSave()); }, true,
         true, 1},
    };
    for (const auto& c : cases) {
        OvaniTest::SuspendStore s;
        c.arrange(s);
        Resumed r;
        auto hooks = r.Hooks();
        if (c.throwInHook) hooks.createObjects = [](const auto&, GameStateID) { throw std::runtime_error("no pool"); };
        Engine::LogCapture log;
        const auto outcome = R::RunResume(s.store, OvaniTest::FittingFacts(), hooks);
        EXPECT_EQ(outcome.resumeGameStateID, S::OpeningProgress) << c.what;
        EXPECT_EQ(r.restores, c.restores) << c.what;
        // In the throwing row the counting hook has been replaced; in the others createObjects is
        // not reached at all.
        EXPECT_EQ(r.creates, 0) << c.what;
        // Both halves are needed: with no files at all there is no play data either, but the
        // rejection is empty, so that row counts as not deleted.
        EXPECT_EQ(!s.store.IsExistsPlayInterruptedData() && !outcome.rejection.empty(), c.deleted) << c.what;
        if (c.deleted) {
            EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Resume]")) << c.what;
        }
        // Wrapped in a std::string because comparing the two character pointers would compare
        // addresses and not text.
        if (std::string(c.what) == "a state outside the machine") {
            // The message gives the state as a number, here that of S::Exit, so renumbering
            // GameStateID changes this text.
            EXPECT_TRUE(log.Contains(Engine::LogType::Error, "the saved state 35 is not one a battle resumes in"));
        }
    }
}

}  // namespace
