#include "engine/core/Object.h"

#include "engine/core/ObjectDeaths.h"
#include "engine/core/World.h"

namespace Engine {
namespace {
// Instance ids count per world so that every client numbers its objects alike.
struct ObjectIds {
    int next = 1;
};

// Objects made outside any world (plain data in tools) have id 0.
int NextInstanceId() {
    if (World* w = World::CurrentOrNull()) return w->Get<ObjectIds>().next++;
    return 0;
}
}  // namespace

Object::Object(std::string name)
    : life_(std::allocate_shared<detail::ObjectLife>(RecycledFrames::Allocator<detail::ObjectLife>{})), name_(std::move(name)), instanceId_(NextInstanceId()) {
    life_->object = this;
}

Object::Object(const Object& other) : Object(other.name_) { keptName_ = other.keptName_; }

Object::~Object() { Kill(); }

void Object::Kill() {
    if (!life_ || !life_->object) return;
    life_->object = nullptr;
    detail::objectDeaths.fetch_add(1, std::memory_order_relaxed);
}

void Object::OnObjectDestroyed() { Kill(); }

std::string Object::ToString() const { return name(); }

}  // namespace Engine
