#include "serialization/MessagePackSerializer.h"

#include <atomic>

#include "serialization/StandardResolvers.h"

namespace Ovani::MessagePack {
namespace {

// Set once per process at engine load to an immutable resolver that every client shares; the
// formatters on worker threads (socket, saving) read it too, so it cannot live in one client.
std::atomic<const IFormatterResolver*>& DefaultSlot() {
    static std::atomic<const IFormatterResolver*> slot{nullptr};
    return slot;
}

}  // namespace

const IFormatterResolver& MessagePackSerializer::DefaultResolver() {
    const IFormatterResolver* r = DefaultSlot().load(std::memory_order_acquire);
    return r ? *r : StandardResolver();
}

void MessagePackSerializer::SetDefaultResolver(const IFormatterResolver& resolver) {
    DefaultSlot().store(&resolver, std::memory_order_release);
}

}  // namespace Ovani::MessagePack
