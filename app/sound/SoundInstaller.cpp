/*
 * Downloads one URL to a file and reports progress through a status record shared with the
 * transport's callbacks. Copy resets the record, marks it Busy and starts the request; the
 * callbacks then fill in the sizes and the outcome, which the owner polls. GetCRC32 reads the
 * finished file back from disk, so it has a value only after Complete.
 */
#include "app/sound/SoundInstaller.h"

#include <zlib.h>

#include <fstream>
#include <vector>

namespace Framework::Sound {

std::string ToString(SoundInstaller::ErrorKind kind) {
    switch (kind) {
        case SoundInstaller::ErrorKind::None: return "None";
        case SoundInstaller::ErrorKind::Timeout: return "Timeout";
        case SoundInstaller::ErrorKind::Memory: return "Memory";
        case SoundInstaller::ErrorKind::LocalFs: return "LocalFs";
        case SoundInstaller::ErrorKind::DNS: return "DNS";
        case SoundInstaller::ErrorKind::Connection: return "Connection";
        case SoundInstaller::ErrorKind::SSL: return "SSL";
        case SoundInstaller::ErrorKind::HTTP: return "HTTP";
        case SoundInstaller::ErrorKind::Internal: return "Internal";
    }
    return "Internal";
}

SoundInstaller::SoundInstaller(std::shared_ptr<Engine::ContentTransport> transport)
    : transport_(std::move(transport)), info_(std::make_shared<StatusInfo>()) {}

SoundInstaller::~SoundInstaller() { Stop(); }

void SoundInstaller::Copy(const std::string& url, const std::filesystem::path& destination) {
    Stop();
    *info_ = StatusInfo();
    destination_ = destination;
    if (!transport_) {
        info_->status = Status::Error;
        info_->error = ErrorKind::Internal;
        return;
    }
    // Busy is set before the request starts, so an outcome reported from inside FetchToFile is not
    // overwritten.
    info_->status = Status::Busy;
    // The callbacks hold the record, not this object, so one that arrives after the installer is
    // destroyed still writes to live memory.
    std::shared_ptr<StatusInfo> info = info_;
    request_ = transport_->FetchToFile(
        url, destination,
        [info](int64_t received, int64_t total) {
            info->receivedSize = received;
            info->contentsSize = total;
        },
        [info](const Engine::FetchResult& r) {
            info->httpStatusCode = r.statusCode;
            if (r.ok) {
                info->status = Status::Complete;
                info->receivedSize = r.receivedBytes;
                info->contentsSize = r.receivedBytes;
            } else {
                info->status = Status::Error;
                // A failure with code 404 becomes HTTP, one with code 0 Connection, and one with a
                // code such as 200 LocalFs, since the server did answer.
                info->error = r.statusCode >= 400 ? ErrorKind::HTTP
                                                  : (r.statusCode == 0 ? ErrorKind::Connection : ErrorKind::LocalFs);
            }
        });
}

void SoundInstaller::Stop() {
    // Only a running request is cancelled and turned to Stop; Complete and Error survive, so the
    // result can still be read afterwards.
    if (transport_ && request_ != 0 && info_->status == Status::Busy) transport_->Cancel(request_);
    request_ = 0;
    if (info_->status == Status::Busy) info_->status = Status::Stop;
}

std::optional<uint32_t> SoundInstaller::GetCRC32() const {
    if (info_->status != Status::Complete) return std::nullopt;
    std::ifstream in(destination_, std::ios::binary);
    if (!in) return std::nullopt;
    uLong crc = crc32(0L, Z_NULL, 0);
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize n = in.gcount();
        // The last block may be short and end the stream, yet its bytes count: 70,000 bytes are
        // summed as 65,536 and then 4,464.
        if (n > 0) crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(n));
    }
    return static_cast<uint32_t>(crc);
}

}  // namespace Framework::Sound
