// Decodes arbitrary bytes as a game API reply the way the pipeline does: the envelope first, then
// its data item through a reply record with nested records and lists. Either step may refuse the
// bytes with an error; it must never crash, and an envelope that decodes must survive being
// written again and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "pipeline/ApiResponse.h"
#include "serialization/MessagePackError.h"
#include "serialization/MsgPackReader.h"
#include "serialization/RecordCodec.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

struct Entry : Framework::IPackable, Framework::IUnpackable<Entry> {
    std::string Name;
    std::string Hash;
    uint32_t Size = 0;
    std::vector<uint32_t> Ids;
    static constexpr auto kCodec = Framework::Serialize::MakeRecordCodec<Entry>(
        Framework::Serialize::K(1, &Entry::Name), Framework::Serialize::K(2, &Entry::Hash),
        Framework::Serialize::K(4, &Entry::Size), Framework::Serialize::K(5, &Entry::Ids));
    void Pack(Framework::MsgPackWriter& w) const override { kCodec.Pack(*this, w); }
    Entry& Unpack(Framework::MsgPackReader& r) override {
        kCodec.Unpack(*this, r);
        return *this;
    }
};

struct Reply : Framework::IPackable, Framework::IUnpackable<Reply> {
    std::vector<Entry> Entries;
    std::string Endpoint;
    uint64_t Time = 0;
    std::shared_ptr<Entry> One;
    static constexpr auto kCodec = Framework::Serialize::MakeRecordCodec<Reply>(
        Framework::Serialize::K(1, &Reply::Entries), Framework::Serialize::K(2, &Reply::Endpoint),
        Framework::Serialize::K(3, &Reply::Time), Framework::Serialize::K(4, &Reply::One));
    void Pack(Framework::MsgPackWriter& w) const override { kCodec.Pack(*this, w); }
    Reply& Unpack(Framework::MsgPackReader& r) override {
        kCodec.Unpack(*this, r);
        return *this;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Ovani::Network::ApiReplyError;
    using Ovani::Network::ApiResponse;
    ApiResponse envelope;
    try {
        envelope = ApiResponse::Decode(std::span<const uint8_t>(data, size));
    } catch (const ApiReplyError&) {
        return 0;
    }
    const ApiResponse again = ApiResponse::Decode(envelope.Encode());
    Check(again.status == envelope.status && again.notifies == envelope.notifies &&
          again.redirect_url == envelope.redirect_url && again.message == envelope.message &&
          again.data == envelope.data);
    if (envelope.data.empty()) return 0;
    try {
        Framework::MsgPackReader reader(envelope.data);
        Reply reply;
        reply.Unpack(reader);
    } catch (const Ovani::MessagePack::MessagePackError&) {
    }
    return 0;
}
