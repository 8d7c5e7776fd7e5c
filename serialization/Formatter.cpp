#include "serialization/Formatter.h"

#include <atomic>

namespace Ovani::MessagePack {
namespace {

// Hands each resolver its slot in the types' answer tables; resolvers made after the slots run
// out keep their answers in a locked map instead.
int TakeSlot() {
    static std::atomic<int> next{0};
    int slot = next.fetch_add(1);
    return slot < TypeInfo::kSlotCount ? slot : -1;
}

}  // namespace

IFormatterResolver::IFormatterResolver() : slot_(TakeSlot()) {}

const FormatterPtr& IFormatterResolver::Remembered(const TypeInfo& type) const {
    if (slot_ >= 0) {
        TypeInfo::Slot& s = type.slots[slot_];
        std::call_once(s.once, [&] { s.formatter = Answer(type); });
        return s.formatter;
    }
    std::lock_guard lock(memoMutex_);
    auto it = memo_.find(type.index);
    if (it == memo_.end()) it = memo_.emplace(type.index, Answer(type)).first;
    return it->second;
}

void IFormatterResolver::ThrowInvalidCast(std::string_view typeName, std::type_index served) {
    throw InvalidCastError("the formatter handed out for " + std::string(typeName) + " serves " + served.name());
}

}  // namespace Ovani::MessagePack
