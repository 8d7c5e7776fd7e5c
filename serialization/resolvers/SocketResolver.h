#pragma once
// The resolver of the real-time socket client: frames and payloads are maps from strings to
// untyped values (Dictionary<std::string, MsgObject>), read and written with the package's
// untyped, built-in and plain collection formatters only; none of the game's own formatters
// take part. Each answer is kept for the run.
#include <array>

#include "serialization/MessagePack.h"

namespace Framework::Serialize::Resolvers {

namespace MP = Ovani::MessagePack;

class SocketResolver final : public MP::CachingResolver {
public:
    using Frame = MP::Dictionary<std::string, MP::MsgObject>;

    static const SocketResolver& Instance();
    static const std::array<const MP::IFormatterResolver*, 3>& Resolvers();
    std::string_view Name() const override { return "Framework.Serialize.Resolvers.SocketResolver"; }

private:
    MP::FormatterPtr Compute(const MP::TypeInfo& type) const override;
};

}  // namespace Framework::Serialize::Resolvers
