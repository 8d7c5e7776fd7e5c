/*
 * Stands in for the sound, card and quest ports: a test sets the public fields that the queries
 * answer from, runs the code, then reads back what was asked. Actions of the sound and card fakes
 * write a line to the log given at construction, so two fakes built on one log show their calls
 * interleaved in order. Queries leave no line, and the quest fake has no log at all.
 */
#pragma once
// Recording fakes of the battle's own ports that the players and cards call (battle/ports): the
// sound seam, the card battle, the card items and the card views. Calls go into a CallLog as
// "Owner.Operation(args)", like the room's battle fakes.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/ports/BattleSoundPorts.h"
#include "battle/ports/CardPorts.h"
#include "battle/ports/QuestDataPorts.h"
#include "support/BattleFakes.h"

namespace OvaniTest {

namespace PP = Ovani::Battle::Ports;

class FakeBattleSound final : public PP::IBattleSound {
public:
    // The log is used unchecked on the first sound or voice, so it must not be null.
    explicit FakeBattleSound(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void PlaySEOneShot(Ovani::SoundID id, float pan, float volume) override {
        log_->Add("Sound.SE({},{},{})", N(id), pan, volume);
        se.push_back(N(id));
    }
    // The handle is raised before use, so the first voice gets 1 and 0 is never handed out. The
    // second argument is neither logged nor kept.
    uint64_t PlayVoice(const std::string& cue, float) override {
        log_->Add("Sound.Voice({})", cue);
        voices.push_back(cue);
        playing[++next] = true;
        return next;
    }
    // Looks up with find, so asking about an unknown handle answers false and adds no entry.
    bool IsPlayVoice(uint64_t voice) const override {
        auto it = playing.find(voice);
        return it != playing.end() && it->second;
    }
    // Every voice started so far stops.
    void EndVoices() {
        // Entries stay in the map as false; a voice started afterwards gets a fresh handle and
        // plays.
        for (auto& [id, on] : playing) on = false;
    }
    std::vector<int> se;
    std::vector<std::string> voices;

private:
    std::shared_ptr<CallLog> log_;
    std::map<uint64_t, bool> playing;
    uint64_t next = 0;
};

class FakeCardBattle final : public PP::ICardBattle, public PP::ICardItems, public PP::ICardViews {
public:
    explicit FakeCardBattle(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    // The span views the live vector, so a test that adds or removes cards invalidates a span
    // handed out earlier.
    std::span<const PP::BattleCardInfo> InGameCards() const override { return cards; }
    int32_t TurnCardIndex() const override { return turn; }
    bool IsFastShot() const override { return fastShot; }
    // The gauge never refuses and no balance is kept; the cost shows only in the log.
    bool UseSpecialShotGauge(int32_t cost, bool returnShot) override {
        log_->Add("Gauge.UseGauge({},{})", cost, B(returnShot));
        return true;
    }
    bool IsAppearItem() const override { return appear; }
    int32_t SkillItemPositionCount() const override { return positions; }
    // The position is not checked against the position count. A call with card index 2 and
    // position 0 adds {2, 0} to the list; the other arguments reach only the log.
    void CreateSkill(uint32_t cardID, int32_t objectID, int32_t cardIndex, int32_t positionIndex, bool start, bool effectOnly) override {
        log_->Add("Items.CreateSkill({},{},{},{},{},{})", cardID, objectID, cardIndex, positionIndex, B(start), B(effectOnly));
        placed.push_back({cardIndex, positionIndex});
    }
    // The index becomes part of the owner's name: index 2 logs as "Card2.UpdateSSGauge(...)".
    void UpdateSSGauge(int32_t index, int32_t gauge, bool isTurn) override {
        log_->Add("Card{}.UpdateSSGauge({},{})", index, gauge, B(isTurn));
    }
    void SetEnableIconView(int32_t index, bool enable) override { log_->Add("Card{}.SetEnableIconView({})", index, B(enable)); }

    // Only the passed pointer is registered, so it must be the one that owns this object; all
    // three ports then share one state.
    void Install(Engine::World& world, const std::shared_ptr<FakeCardBattle>& self) const {
        world.Provide<PP::ICardBattle>(self);
        world.Provide<PP::ICardItems>(self);
        world.Provide<PP::ICardViews>(self);
    }

    std::vector<PP::BattleCardInfo> cards;
    int32_t turn = 0;
    bool fastShot = false;
    bool appear = true;
    int32_t positions = 3;
    std::vector<std::pair<int, int>> placed;  // (card index, position)

private:
    std::shared_ptr<CallLog> log_;
};

class FakeBattleQuestData final : public PP::IBattleQuestData {
public:
    const std::vector<int32_t>& characterIds() const override { return characters; }
    int32_t naviCharacterId() const override { return navi; }
    bool isHideNavigationCharacter() const override { return hideNavi; }
    bool isTutorial() const override { return tutorial; }
    // With two names, index 1 gives the second, while 2 and -1 give an empty view. The view points
    // into the list and lasts only until that name changes.
    std::string_view PlayerName(int32_t orderIndex) const override {
        return orderIndex >= 0 && static_cast<size_t>(orderIndex) < names.size() ? std::string_view(names[static_cast<size_t>(orderIndex)]) : std::string_view();
    }
    std::vector<int32_t> characters;
    std::vector<std::string> names;
    int32_t navi = 10901;
    bool hideNavi = false;
    bool tutorial = false;
};

}  // namespace OvaniTest
