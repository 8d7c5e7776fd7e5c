#pragma once
// The ports of a battle world whose subsystems are not built yet, each doing the least a player
// would see, and the room's sound effects, which need nothing more than the battle's own sound:
//   - the catalogue's sounds play as the battle's one-shots do (the battle's sound seam, else the
//     application's sound manager);
//   - the battle screen's card panels (not built) keep the name and the gauge each shows;
//   - the abilities (not built) keep the hit they were last told of and the timers started;
//   - the battle's quest data, until the game info sets it up, answers as the quest's absence
//     does: the four starter characters, the default navigator (10901, as a new battle's quest
//     data holds), no names;
//   - the special move's cut-in, without the quest data's cards, shows the card the battle's
//     quest names, with no move name, at level 1.
// ProvidePortStandIns gives a world each of them only where it has none yet, so a test's fake, a
// harness's own and the real one, once provided, win.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/ports/CardPorts.h"
#include "battle/ports/QuestDataPorts.h"
#include "battle/ports/SpecialMoveShowPorts.h"
#include "net/ports/AppPorts.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/CardSkillInfoPorts.h"
#include "net/ports/SkillPorts.h"

namespace Engine {
class World;
}

namespace Ovani::Battle {

class RoomSoundOverBattleSound final : public Network::Ports::IRoomSound {
public:
    // The pitch stays the cue's own: the battle's one-shots carry none.
    void PlaySEOneShotPan(SoundID soundId, float pan, float pitch, float volume) override;
};

class CardPanelsStandIn final : public Network::Ports::IBattleScreen, public Ports::ICardViews {
public:
    struct Panel {
        std::string name;
        int32_t gauge = 0;
        bool turnCard = false;
        bool iconShown = true;
    };
    // The four order slots' panels, there from the start.
    std::array<Panel, 4> panels;
    void SetPlayerName(int slot, const std::string& name) override;
    void UpdateSSGauge(int32_t cardIndex, int32_t useGaugeNumber, bool isTurnCard) override;
    void SetEnableIconView(int32_t cardIndex, bool enable) override;

private:
    Panel* PanelAt(int32_t slot);
};

class BattleQuestDataStandIn final : public Ports::IBattleQuestData {
public:
    const std::vector<int32_t>& characterIds() const override { return characterIds_; }
    // A navigator id of 0 names no character: its cut-in would fall back to the default one while
    // its lines named character 0.
    int32_t naviCharacterId() const override { return kDefaultNaviCharacterId; }
    static constexpr int32_t kDefaultNaviCharacterId = 10901;
    bool isHideNavigationCharacter() const override { return false; }
    bool isTutorial() const override { return false; }
    std::string_view PlayerName(int32_t /*orderIndex*/) const override { return {}; }

private:
    std::vector<int32_t> characterIds_{10101, 10201, 10301, 10401};
};

class SpecialMoveShowStandIn final : public BattlePorts::ISpecialMoveShow {
public:
    explicit SpecialMoveShowStandIn(Engine::World& world) : world_(world) {}
    BattlePorts::SpecialMoveShow SpecialMoveShowOfCard(int32_t cardIndex) const override;

private:
    Engine::World& world_;
};

// A card's skill information without the quest's cards: its id, level 1 and that level's player skills
// in the master rows.
class CardSkillInfoStandIn final : public Network::Ports::ICardSkillInfo {
public:
    explicit CardSkillInfoStandIn(Engine::World& world) : world_(world) {}
    using ICardSkillInfo::SkillInfoOfCard;
    void SkillInfoOfCard(int32_t cardIndex, Network::Ports::CardSkillInfo& out) const override;

private:
    Engine::World& world_;
};

void ProvidePortStandIns(Engine::World& world);

}  // namespace Ovani::Battle
