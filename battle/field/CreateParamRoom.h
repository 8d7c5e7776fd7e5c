#pragma once
// The storage of the creation parameters the registry reads for each object it builds: objects
// come by the dozen a wave, and each parameter held in a std::any took its own heap block. A
// kind's last parameter is kept (per thread, battle after battle) and the next build of the kind
// reads its parameter into the same storage when it is of the same type; a parameter's value is
// whatever the reading gave it, as before.
#include <any>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace Ovani {

// `param` comes to hold `value`: in the storage `room` holds when that is a parameter of the same
// type already, else in new storage. `room` is left empty or as it was.
template <class P>
void HoldParam(std::any& param, std::any& room, P&& value) {
    if (auto* held = std::any_cast<std::remove_cvref_t<P>>(&room)) {
        *held = std::forward<P>(value);
        param = std::move(room);
    } else {
        param = std::forward<P>(value);
    }
}

// A creation parameter for one build, holding at first what `room` held (the kind's last
// parameter), given back to the room when the build ends. A build inside another of its kind finds
// the room taken and keeps a parameter of its own; a null room keeps nothing.
class CreateParamRoom {
public:
    explicit CreateParamRoom(std::any* room) : room_(room) {
        if (!room_) return;
        param = std::move(*room_);
        room_->reset();
    }
    // The room for a build from `record`. A build without one (a child made by its parent, a
    // restored object) reads no parameter, and would let the kept one go: it leaves the room as
    // it is to the next build of its kind.
    CreateParamRoom(std::any* room, const std::optional<std::string>& record)
        : CreateParamRoom(record && !record->empty() ? room : nullptr) {}
    ~CreateParamRoom() {
        if (room_ && !room_->has_value()) *room_ = std::move(param);
    }
    CreateParamRoom(const CreateParamRoom&) = delete;
    CreateParamRoom& operator=(const CreateParamRoom&) = delete;

    std::any param;

private:
    std::any* room_;
};

}  // namespace Ovani
