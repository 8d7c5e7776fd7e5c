#pragma once
// The middleware's web installer as the sound download uses it: copies one URL to a file over
// the content transport, with status, reply code, sizes and the CRC32 of the received bytes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/ContentTransport.h"

namespace Framework::Sound {

class SoundInstaller {
public:
    enum class Status { Stop, Busy, Complete, Error };
    enum class ErrorKind { None, Timeout, Memory, LocalFs, DNS, Connection, SSL, HTTP, Internal };
    struct StatusInfo {
        Status status = Status::Stop;
        ErrorKind error = ErrorKind::None;
        int httpStatusCode = -1;
        int64_t contentsSize = -1;
        int64_t receivedSize = 0;
    };

    explicit SoundInstaller(std::shared_ptr<Engine::ContentTransport> transport);
    ~SoundInstaller();
    SoundInstaller(const SoundInstaller&) = delete;
    SoundInstaller& operator=(const SoundInstaller&) = delete;

    void Copy(const std::string& url, const std::filesystem::path& destination);
    void Stop();
    const StatusInfo& GetStatusInfo() const { return *info_; }
    // The CRC32 (zlib's) of the received file; none until the copy completed.
    std::optional<uint32_t> GetCRC32() const;

private:
    std::shared_ptr<Engine::ContentTransport> transport_;
    std::shared_ptr<StatusInfo> info_;
    std::filesystem::path destination_;
    Engine::ContentTransport::RequestId request_ = 0;
};

std::string ToString(SoundInstaller::ErrorKind kind);

}  // namespace Framework::Sound
