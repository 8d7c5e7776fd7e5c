/*
 * Turns a text body into sealed bytes and back, and lists or clears the folders such files lie in.
 * Sealing runs digest line, gzip and cipher in that order; opening undoes them in reverse, and an
 * empty or missing result at one step ends the chain there. No state is kept between calls: the
 * cipher settings, the backend and the paths come in as arguments. Files are deleted through the
 * backend, while emptied folders are removed directly.
 */
#include "battle/flow/FileUtility.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "data/storage/FileBackend.h"
#include "data/storage/FileUtil.h"
#include "engine/core/Debug.h"

namespace Ovani::Battle::FileUtility {

namespace fs = std::filesystem;

std::string CalculateMD5(std::string_view sourceText) { return Utility::FileUtil::Md5Hex(sourceText); }

Bytes GZipCompress(std::span<const uint8_t> bytes) {
    z_stream z{};
    // 15 + 16: a gzip wrapper (RFC 1952) around the deflate stream.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflate runs just once, with Z_FINISH, and no loop grows the buffer, so the worst case has
    // to fit from the start.
    Bytes out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32);
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    // Anything but Z_STREAM_END means an unfinished stream, so the partial output is dropped.
    if (rc != Z_STREAM_END) return {};
    return out;
}

std::optional<Bytes> GZipDecompress(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) return std::nullopt;
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    Bytes out;
    uint8_t chunk[16384];
    int rc = Z_OK;
    // Z_OK means there may be more to come. The end of the first member gives Z_STREAM_END, and
    // input that stops short gives an error once no progress is possible, so both end the loop.
    // 40000 bytes come out as 16384, 16384 and 7232.
    while (rc == Z_OK) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
        // A suspend file holds a few kilobytes; a member that inflates past this is not one.
        if (out.size() > (size_t{64} << 20)) rc = Z_DATA_ERROR;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Both directions share this. Decrypted output still carries the up to 15 zeros that encryption
// added, so the reader must know where its data ends; a gzip member marks its own end.
Bytes RunCipher(std::span<const uint8_t> in, const SuspendCipherSettings& cipher, bool encrypt) {
    // OpenSSL takes the key and IV as bare pointers and reads 16 bytes from each, so their sizes
    // must be checked before the call.
    if (!cipher.IsUsable()) {
        Engine::Debug::LogError("[Suspend] the suspend cipher's key or IV is not 16 bytes");
        return {};
    }
    // Encryption may have to lengthen the data, hence a copy: 20 bytes become 32, while 32 stay
    // 32. For decryption a length that is not a multiple of 16 is refused.
    Bytes padded(in.begin(), in.end());
    // Zero padding: up to the next whole block, nothing when already whole.
    if (encrypt) padded.resize((padded.size() + 15) / 16 * 16, 0);
    else if (padded.size() % 16 != 0) return {};
    // The owning pointer frees the context on the early returns below as well.
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto* key = reinterpret_cast<const unsigned char*>(cipher.aesKey.data());
    const auto* iv = reinterpret_cast<const unsigned char*>(cipher.aesIV.data());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1) return {};
    // OpenSSL pads by PKCS#7 unless told otherwise: encryption would add a block to data that is
    // already whole, and decryption would reject a last block ending in zeros.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    Bytes out(padded.size() + 16);
    int n = 0, tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n, padded.data(), static_cast<int>(padded.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1)
        return {};
    out.resize(static_cast<size_t>(n + tail));
    return out;
}

// Only a view: the string must outlive the span.
std::span<const uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

Bytes AESEncrypt(std::span<const uint8_t> bytes, const SuspendCipherSettings& cipher) {
    return RunCipher(bytes, cipher, true);
}

Bytes AESDecrypt(std::span<const uint8_t> bytes, const SuspendCipherSettings& cipher) {
    return RunCipher(bytes, cipher, false);
}

// The digest covers the body alone, without the line feed. The body may hold line feeds itself,
// since OpenBody splits at the first one.
Bytes Seal(std::string_view body, const SuspendCipherSettings& cipher) {
    std::string plain = CalculateMD5(body);
    plain.reserve(plain.size() + 1 + body.size());
    plain.push_back('\n');
    plain.append(body);
    Bytes zipped = GZipCompress(AsBytes(plain));
    // Even the shortest text gives a gzip header and trailer, so an empty result can only mean
    // failure.
    if (zipped.empty()) return {};
    return AESEncrypt(zipped, cipher);
}

// With padding off, a wrong key still decrypts to bytes of the right length without an error; it
// is the gzip step that then refuses them.
std::optional<std::string> OpenText(std::span<const uint8_t> content, const SuspendCipherSettings& cipher) {
    Bytes zipped = AESDecrypt(content, cipher);
    if (zipped.empty()) return std::nullopt;
    auto plain = GZipDecompress(zipped);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

std::optional<std::string> OpenBody(std::span<const uint8_t> content, const SuspendCipherSettings& cipher,
                                    bool& corrupted) {
    // Cleared first, so that a flag reused from an earlier call does not carry over. An empty body
    // with a matching digest still counts as a body: the optional then holds an empty string.
    corrupted = false;
    auto text = OpenText(content, cipher);
    if (!text) {
        // Bytes that do not even open are damage too: the caller falls back the same way.
        corrupted = true;
        return std::nullopt;
    }
    const size_t lineEnd = text->find('\n');
    if (lineEnd == std::string::npos) return std::nullopt;
    std::string body = text->substr(lineEnd + 1);
    if (CalculateMD5(body) != std::string_view(*text).substr(0, lineEnd)) {
        corrupted = true;
        return std::nullopt;
    }
    return body;
}

bool IsExistsDirectory(const std::string& directoryPath) {
    std::error_code ec;
    if (fs::is_directory(directoryPath, ec)) return true;
    Engine::Debug::LogWarning("Directory path does not exist: " + directoryPath);
    return false;
}

bool IsInvalidFile(const std::string& filePath) {
    for (auto ext : kInvalidExtensions) {
        // Only the name is searched, not the folders before it, and the match may lie anywhere in
        // it: "a.meta.bak" is invalid, "x.meta/a.dat" is not.
        if (GetFileName(filePath).find(ext) != std::string::npos) {
            Engine::Debug::LogWarning("Invalid file: " + filePath);
            return true;
        }
    }
    return false;
}

// Only '/' separates. A path without one comes back whole, and one that ends in '/' gives an empty
// name.
std::string GetFileName(const std::string& filePath) {
    const size_t slash = filePath.find_last_of('/');
    return slash == std::string::npos ? filePath : filePath.substr(slash + 1);
}

namespace {

// One walk behind the three public lists. `directories` picks the kind of entry; `temporary` picks
// files with or without the suffix, has no say over folders, and also silences the warning for a
// missing folder.
std::vector<std::string> ListEntries(const std::string& directoryPath, bool directories, bool temporary = false) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(directoryPath, ec)) {
        if (!temporary) Engine::Debug::LogWarning("Directory path does not exist: " + directoryPath);
        return out;
    }
    // increment(ec) reports a failure where ++ would throw. The error is logged after the loop,
    // and the entries found so far are still returned.
    for (fs::directory_iterator it(directoryPath, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so that one unreadable entry is skipped without ending the walk
        // through `ec`.
        std::error_code typeError;
        const bool isDirectory = it->is_directory(typeError);
        if (typeError || isDirectory != directories) continue;
        std::string name = it->path().filename().string();
        if (!directories && name.ends_with(kTemporarySuffix) != temporary) continue;
        out.push_back(directoryPath + "/" + name);
    }
    if (ec) Engine::Debug::LogError("[Suspend] cannot list " + directoryPath + ": " + ec.message());
    // Directory iteration has no defined order. Paths compare as text, so "10" comes before "2".
    std::sort(out.begin(), out.end());
    return out;
}

void RemoveFilesIn(Utility::IFileBackend& backend, const std::string& directoryPath) {
    std::error_code ec;
    for (fs::directory_iterator it(directoryPath, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError) || typeError) continue;
        // A file that cannot be deleted is logged and the walk goes on to the next.
        if (!backend.Remove(it->path())) Engine::Debug::LogError("[Suspend] cannot delete " + it->path().string());
    }
}

}  // namespace

std::vector<std::string> GetFilePathList(const std::string& directoryPath) { return ListEntries(directoryPath, false); }

std::vector<std::string> GetTemporaryFilePathList(const std::string& directoryPath) {
    return ListEntries(directoryPath, false, true);
}

std::vector<std::string> GetDirectoryPathList(const std::string& directoryPath) {
    return ListEntries(directoryPath, true);
}

// Files go before their folder because fs::remove takes only an empty directory. A folder that
// does not exist is passed over without a log line.
void DeleteAllFile(Utility::IFileBackend& backend, const std::string& directoryPath, bool isIncludeFolder) {
    std::error_code ec;
    if (!fs::is_directory(directoryPath, ec)) return;
    RemoveFilesIn(backend, directoryPath);
    for (const auto& sub : GetDirectoryPathList(directoryPath)) {
        RemoveFilesIn(backend, sub);
        fs::remove(sub, ec);
    }
    if (isIncludeFolder) fs::remove(directoryPath, ec);
}

}  // namespace Ovani::Battle::FileUtility
