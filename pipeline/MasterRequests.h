#pragma once
// The two requests of the master-data load: the list of tables (a game API request) and the
// download of one table (a plain GET without the game headers). The list's record type belongs
// to the master-data layer above, so the list request takes it as a parameter.
#include <functional>
#include <string>
#include <vector>

#include "pipeline/ApiRequest.h"
#include "pipeline/SharedEnums.h"
#include "serialization/Packable.h"

namespace Ovani::Network {

struct MasterAllBody : Framework::IPackable, Framework::IUnpackable<MasterAllBody> {
    OVANI_PACKABLE(MasterAllBody, (1, ::Ovani::Language, Language, ::Ovani::Language::Ja))
};

template <class TMaster>
struct MasterAllResponse : Framework::IPackable, Framework::IUnpackable<MasterAllResponse<TMaster>> {
    std::vector<TMaster> Masters;
    std::string MasterEndpoint;
    static constexpr auto PackableCodec() {
        return Framework::Serialize::MakeRecordCodec<MasterAllResponse>(
            Framework::Serialize::K(1, &MasterAllResponse::Masters), Framework::Serialize::K(2, &MasterAllResponse::MasterEndpoint));
    }
    void Pack(Framework::MsgPackWriter& writer) const override { PackableCodec().Pack(*this, writer); }
    MasterAllResponse& Unpack(Framework::MsgPackReader& reader) override {
        PackableCodec().Unpack(*this, reader);
        return *this;
    }
};

template <class TMaster>
class MasterAllRequestBase : public GameRequestBase<MasterAllResponse<TMaster>> {
public:
    using Request = MasterAllBody;
    static constexpr std::string_view kPath = "/master/all";
    MasterAllRequestBase() { this->SetApiName(std::string(kPath)); }
    MasterAllBody body{};

protected:
    bool WriteBody(Framework::MsgPackWriter& writer) const override { return detail::WriteBodyOf(body, writer); }
};

template <class TMaster>
class MasterAllRequest : public MasterAllRequestBase<TMaster> {};

class MasterDataRequest : public RequestBase {
public:
    MasterDataRequest() { Method = RequestMethod::Get; }

    // Downloads the table at the address; returns at once.
    void Send(std::string url, std::string masterName);

    std::vector<uint8_t> ResponseData;
    std::string MasterName;
    // Called with the bytes on success; what it throws is logged.
    std::function<void(const std::vector<uint8_t>&)> onFinished;

protected:
    Engine::HttpRequest MakeHttpRequest(HttpConnectionManager& manager) override;
    ReplyOutcome ReadReply(const Engine::HttpResponse& response) override;
    void OnSucceeded() override;
    void OnFailed(std::optional<ErrorStatus> status, bool notifyCaller) override;
};

}  // namespace Ovani::Network
