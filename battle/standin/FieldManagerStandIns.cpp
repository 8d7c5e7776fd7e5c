#include "battle/standin/FieldManagerStandIns.h"

#include "battle/field/ObjectBaseController.h"
#include "engine/core/World.h"

namespace Ovani::Battle {

KindManagerStandIn::KindManagerStandIn(Engine::World& world, ObjectTypeID type) : world_(world), type_(type) {
    ObjectTypeManagers::Set(world_, type_, this);
}

KindManagerStandIn::~KindManagerStandIn() { ObjectTypeManagers::Clear(world_, type_, this); }

std::vector<Ports::ISkillItem*> ItemManagerStandIn::skillItemLists() {
    std::vector<Ports::ISkillItem*> out;
    for (const auto& ref : objects()) {
        if (auto* panel = dynamic_cast<Ports::ISkillItem*>(ref.get())) out.push_back(panel);
    }
    return out;
}

Ports::IFieldObject* PlacementObjectManagerStandIn::Find(const Engine::Guid& guid) {
    for (const auto& ref : objects()) {
        if (ObjectBaseController* o = ref.get(); o && o->guid() == guid) return o;
    }
    return nullptr;
}

std::vector<Ports::IFieldObject*> PlacementObjectManagerStandIn::GetPlacementObjectListById(int32_t objectId) {
    std::vector<Ports::IFieldObject*> out;
    for (const auto& ref : objects()) {
        if (ObjectBaseController* o = ref.get(); o && static_cast<int32_t>(o->objectID) == objectId) out.push_back(o);
    }
    return out;
}

const QuestDataStandIn::Card* QuestDataStandIn::At(int32_t cardIndex) const {
    if (cardIndex < 0 || static_cast<size_t>(cardIndex) >= cards.size()) return nullptr;
    return &cards[static_cast<size_t>(cardIndex)];
}

std::optional<uint32_t> QuestDataStandIn::SpecialMoveIdOfCard(int32_t cardIndex) const {
    const Card* c = At(cardIndex);
    return c ? c->specialMove : std::nullopt;
}

std::optional<int32_t> QuestDataStandIn::BallTimeOfCard(int32_t cardIndex) const {
    const Card* c = At(cardIndex);
    return c ? std::optional<int32_t>(c->ballTime) : std::nullopt;
}

AttributeID QuestDataStandIn::AttributeOfCard(int32_t cardIndex) const {
    const Card* c = At(cardIndex);
    return c ? c->attribute : AttributeID::Invalid;
}

}  // namespace Ovani::Battle
