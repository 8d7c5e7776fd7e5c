#pragma once
// The sealed files of the battle's suspend store and the folder operations around them.
//
// A sealed file is AES-128-CBC (one key and IV from the settings, zero padding) over one gzip
// member of the text "<md5 of body>\n<body>". The check line is the damage check: the opener
// returns the body only when it matches. Nothing here throws: failures are logged (never with the
// key or IV) and give false, empty lists or an empty result.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Ovani::Utility {
class IFileBackend;
}

namespace Ovani::Battle {

// The cipher of the suspend files. Files written under one pair open only under the same pair.
// Both are build settings with these defaults; they are never logged.
struct SuspendCipherSettings {
    std::string aesKey = "OvaniSuspendK128";
    std::string aesIV = "OvaniSuspendIV16";
    bool IsUsable() const { return aesKey.size() == 16 && aesIV.size() == 16; }
};

namespace FileUtility {

using Bytes = std::vector<uint8_t>;

// Names holding one of these are never read (editor side files).
inline constexpr std::string_view kInvalidExtensions[] = {".meta"};
// The temporary file of an unfinished write sits beside its target with this suffix.
inline constexpr std::string_view kTemporarySuffix = ".tmp";

std::string CalculateMD5(std::string_view sourceText);
Bytes GZipCompress(std::span<const uint8_t> bytes);
// The first gzip member; anything after it (the cipher's zero padding) is ignored. Nothing when
// the bytes are not a complete member.
std::optional<Bytes> GZipDecompress(std::span<const uint8_t> bytes);
// Empty on failure (an unusable key or IV included).
Bytes AESEncrypt(std::span<const uint8_t> bytes, const SuspendCipherSettings& cipher);
Bytes AESDecrypt(std::span<const uint8_t> bytes, const SuspendCipherSettings& cipher);

// The file content for a body: its check line, gzip, then the cipher.
Bytes Seal(std::string_view body, const SuspendCipherSettings& cipher);
// The opened text "<check>\n<body>", or nothing when it cannot be decrypted or decompressed.
std::optional<std::string> OpenText(std::span<const uint8_t> content, const SuspendCipherSettings& cipher);
// The body when the opened text has a check line and it matches; `corrupted` tells a text with
// a check line that does not match (a text without any line feed is not reported).
std::optional<std::string> OpenBody(std::span<const uint8_t> content, const SuspendCipherSettings& cipher,
                                    bool& corrupted);

bool IsExistsDirectory(const std::string& directoryPath);
bool IsInvalidFile(const std::string& filePath);
std::string GetFileName(const std::string& filePath);
// Every file directly in the folder (unfinished writes left out), sorted by path, ascending.
std::vector<std::string> GetFilePathList(const std::string& directoryPath);
// The temporary files of writes that never finished (a killed process leaves them).
std::vector<std::string> GetTemporaryFilePathList(const std::string& directoryPath);
std::vector<std::string> GetDirectoryPathList(const std::string& directoryPath);
// Deletes the files of the folder, then each subfolder's files and the subfolder, then the folder
// itself with `isIncludeFolder`.
void DeleteAllFile(Utility::IFileBackend& backend, const std::string& directoryPath, bool isIncludeFolder);

}  // namespace FileUtility
}  // namespace Ovani::Battle
