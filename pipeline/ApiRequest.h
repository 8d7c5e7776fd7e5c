#pragma once
// The request table. Each game API request is one declaration: its name, its path, the record of
// its body (a decimal-key map declared with OVANI_PACKABLE, or NoBody) and the record of its
// reply data (or NoReply):
//
//   struct SystemTimeReply : Framework::IPackable, Framework::IUnpackable<SystemTimeReply> {
//       OVANI_PACKABLE(SystemTimeReply, (1, uint64_t, Time))
//   };
//   OVANI_API_REQUEST(SystemTime, "/system/time", Ovani::Network::NoBody, SystemTimeReply)
//
// gives `SystemTimeRequestBase` (the body in `body`, the reply in `ResponseData`) and, with
// OVANI_API_REQUEST_PLAIN, also `SystemTimeRequest` for requests with no reply handling of
// their own. A request with reply handling derives `<Name>Request` from the base and overrides
// ResponseCallback.
#include <string>
#include <string_view>

#include "pipeline/RequestBase.h"
#include "serialization/MsgPackWriter.h"

namespace Ovani::Network {

// The body of a request without fields: nothing is sent (Content-Length 0).
struct NoBody {};

namespace detail {
inline bool WriteBodyOf(const NoBody&, Framework::MsgPackWriter&) { return false; }
template <class Body>
bool WriteBodyOf(const Body& body, Framework::MsgPackWriter& writer) {
    body.Pack(writer);
    return true;
}
}  // namespace detail

}  // namespace Ovani::Network

#define OVANI_API_REQUEST(Name, Path, BodyType, ReplyType)                                      \
    class Name##RequestBase : public ::Ovani::Network::GameRequestBase<ReplyType> {            \
    public:                                                                                     \
        using Request = BodyType;                                                               \
        static constexpr std::string_view kPath = Path;                                         \
        Name##RequestBase() { SetApiName(std::string(kPath)); }                                 \
        BodyType body{};                                                                        \
                                                                                                \
    protected:                                                                                  \
        bool WriteBody(::Framework::MsgPackWriter& writer) const override {                     \
            return ::Ovani::Network::detail::WriteBodyOf(body, writer);                         \
        }                                                                                       \
    };

#define OVANI_API_REQUEST_PLAIN(Name, Path, BodyType, ReplyType) \
    OVANI_API_REQUEST(Name, Path, BodyType, ReplyType)           \
    class Name##Request : public Name##RequestBase {};
