/*
 * Answers a battle world's ports with small local objects: sounds go on to the battle's own sound,
 * card panel calls are kept in four slots, and card skills are read from the quest data and the
 * master rows. The card lookups find the quest data at each call, not when they are built, so they
 * follow what the world holds by then.
 */
#include "battle/standin/PortStandIns.h"

#include <memory>

#include "battle/field/BattleSound.h"
#include "data/master/MasterDataManager.h"
#include "data/master/SkillRecords.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

void RoomSoundOverBattleSound::PlaySEOneShotPan(SoundID soundId, float pan, float /*pitch*/, float volume) {
    // The order changes on the way: the port has the pan before the volume, PlaySE the volume
    // before the pan.
    PlaySE(soundId, volume, pan);
}

CardPanelsStandIn::Panel* CardPanelsStandIn::PanelAt(int32_t slot) {
    if (slot < 0 || slot > 3) {
        // A slot outside 0 to 3 is logged and gives null, which the setters take as nothing to do:
        // slot 4 changes no panel.
        Engine::Debug::LogWarning("BattleScreen: no card panel " + std::to_string(slot));
        return nullptr;
    }
    return &panels[static_cast<size_t>(slot)];
}

void CardPanelsStandIn::SetPlayerName(int slot, const std::string& name) {
    if (Panel* panel = PanelAt(slot)) panel->name = name;
}

void CardPanelsStandIn::UpdateSSGauge(int32_t cardIndex, int32_t useGaugeNumber, bool isTurnCard) {
    if (Panel* panel = PanelAt(cardIndex)) {
        panel->gauge = useGaugeNumber;
        panel->turnCard = isTurnCard;
    }
}

void CardPanelsStandIn::SetEnableIconView(int32_t cardIndex, bool enable) {
    if (Panel* panel = PanelAt(cardIndex)) panel->iconShown = enable;
}

namespace {
template <class Port, class Impl>
void ProvideIfAbsent(Engine::World& world, const std::shared_ptr<Impl>& impl) {
    if (!world.FindOptional<Port>()) world.Provide<Port>(impl);
}
}  // namespace

void ProvidePortStandIns(Engine::World& world) {
    namespace Net = Network::Ports;
    ProvideIfAbsent<Net::IRoomSound>(world, std::make_shared<RoomSoundOverBattleSound>());
    // One object serves both ports, so names, gauges and icons land in the same panels.
    auto panels = std::make_shared<CardPanelsStandIn>();
    ProvideIfAbsent<Net::IBattleScreen>(world, panels);
    ProvideIfAbsent<Ports::ICardViews>(world, panels);
    ProvideIfAbsent<Ports::IBattleQuestData>(world, std::make_shared<BattleQuestDataStandIn>());
    ProvideIfAbsent<BattlePorts::ISpecialMoveShow>(world, std::make_shared<SpecialMoveShowStandIn>(world));
    ProvideIfAbsent<Net::ICardSkillInfo>(world, std::make_shared<CardSkillInfoStandIn>(world));
}

BattlePorts::SpecialMoveShow SpecialMoveShowStandIn::SpecialMoveShowOfCard(int32_t cardIndex) const {
    const auto* quest = world_.Find<Network::Ports::IQuestData>();
    // Without quest data, or with an index outside the quest's cards, the answer is a default one:
    // of four cards, 3 is answered and 4 is not.
    if (!quest || cardIndex < 0 || cardIndex >= quest->InGameCardCount()) return {};
    return {quest->CardIdOfCard(cardIndex), std::string(), 1};
}

void CardSkillInfoStandIn::SkillInfoOfCard(int32_t cardIndex, Network::Ports::CardSkillInfo& out) const {
    const auto* quest = world_.Find<Network::Ports::IQuestData>();
    if (!quest || cardIndex < 0 || cardIndex >= quest->InGameCardCount()) return Network::Ports::ClearCardSkillInfo(out);
    // The stand-in's cards are at skill level 1; their skills are the master rows' for it.
    const uint32_t cardID = quest->CardIdOfCard(cardIndex);
    Master::ListTable<Master::PlayerSkill> skills;
    // Without a master manager skills stays empty, and the shared empty list below stands in for
    // it, so the fill gets a list in either case.
    if (const auto* master = Master::MasterDataManager::Instance()) skills = master->GetPlayerSkill(cardID, 1);
    static const Master::RecordList<Master::PlayerSkill> none;
    Network::Ports::FillCardSkillInfo(out, cardID, 1, skills ? *skills : none);
}

}  // namespace Ovani::Battle
