// Sealing and opening a suspend snapshot of 60 record lines (the check line, gzip, AES-128-CBC)
// beside the floor: the same body through raw zlib (deflateInit2/inflateInit2, gzip wrapper) and
// raw OpenSSL (EVP MD5, AES-128-CBC without padding), as a user of the two libraries would write
// it, in one run. ratio_ours_over_floor is our time over the floor's (goal: at most 1.5); ours_us
// is one seal and open (goal: well under a 33 ms frame); json_us is writing the 60 lines.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "battle/flow/FileUtility.h"
#include "battle/flow/GameInterruptedRecords.h"

namespace {

using namespace Ovani::Battle;
using Bytes = std::vector<uint8_t>;

// The body is deterministic: one game line, then 59 enemy lines whose values depend only on i, so
// each call yields the same text and timings compare across runs.
std::string SnapshotBody() {
    std::string body;
    GameInterruptedData game;
    game.gameSaveData.GameId = "bench-game";
    game.gameSaveData.DeckHp = 812;
    game.gameSaveData.DeckHpMax = 1000;
    body += InterruptedLines::ToLine(game) + "\n";
    for (int i = 1; i < 60; ++i) {
        EnemyInterruptedData enemy;
        enemy.objectTypeID = 2;
        // Ids cycle through seven values while life and position change on every line: i = 10
        // gives id 503, life 230, x 3.7 and z 3.6. The compressor therefore sees repeated
        // structure with varying numbers.
        enemy.objectID = 500 + i % 7;
        enemy.life = 100 + i * 13;
        enemy.SetTransform({0.37f * static_cast<float>(i), 0, 4.1f - 0.05f * static_cast<float>(i)},
                           Engine::Quaternion::identity(), {1, 1, 1});
        body += InterruptedLines::ToLine(enemy) + "\n";
    }
    return body;
}

// Hashes, compresses, zero-pads and encrypts. The digest is not written to the output, so here it
// only adds the hash's time to the floor.
Bytes FloorSeal(const std::string& body, const SuspendCipherSettings& c) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(body.data(), body.size(), digest, &size, EVP_md5(), nullptr);
    z_stream z{};
    // 31 is a 15-bit window plus 16, which selects the gzip wrapper; FloorOpen must pass the same
    // wrapper choice.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // deflateBound reads the stream's settings, so it has to follow deflateInit2. Its bound lets a
    // single Z_FINISH call complete the stream.
    Bytes zipped(deflateBound(&z, static_cast<uLong>(body.size())) + 64);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    z.avail_in = static_cast<uInt>(body.size());
    z.next_out = zipped.data();
    z.avail_out = static_cast<uInt>(zipped.size());
    deflate(&z, Z_FINISH);
    // Rounds up to whole AES blocks, which encryption without padding requires: 1000 compressed
    // bytes become 1008. The added bytes are zeros.
    zipped.resize((z.total_out + 15) / 16 * 16, 0);
    deflateEnd(&z);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    Bytes out(zipped.size() + 16);
    int n = 0, last = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(c.aesKey.data()),
                       reinterpret_cast<const unsigned char*>(c.aesIV.data()));
    // With padding left on, encryption would append a further block even to input that is already
    // a multiple of 16.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, out.data(), &n, zipped.data(), static_cast<int>(zipped.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &last);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<size_t>(n + last));
    return out;
}

// Undoes FloorSeal in reverse order, then hashes the plain text as an opener checking it would.
size_t FloorOpen(const Bytes& sealed, const SuspendCipherSettings& c) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    Bytes zipped(sealed.size() + 16);
    int n = 0, last = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(c.aesKey.data()),
                       reinterpret_cast<const unsigned char*>(c.aesIV.data()));
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_DecryptUpdate(ctx, zipped.data(), &n, sealed.data(), static_cast<int>(sealed.size()));
    EVP_DecryptFinal_ex(ctx, zipped.data() + n, &last);
    EVP_CIPHER_CTX_free(ctx);
    z_stream z{};
    inflateInit2(&z, 31);
    // Room for 64 KiB of plain text. A body grown beyond that would not inflate fully, and the
    // floor would do less work than ours.
    Bytes plain(64 << 10);
    z.next_in = zipped.data();
    // The count includes the zero padding; inflate stops at the gzip trailer, so total_out covers
    // the body alone.
    z.avail_in = static_cast<uInt>(n + last);
    z.next_out = plain.data();
    z.avail_out = static_cast<uInt>(plain.size());
    inflate(&z, Z_FINISH);
    const size_t size = z.total_out;
    inflateEnd(&z);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int dsize = 0;
    EVP_Digest(plain.data(), size, digest, &dsize, EVP_md5(), nullptr);
    // Not a length: mixing in a digest byte makes the result depend on both the inflate and the
    // hash.
    return size + digest[0];
}

void BM_SuspendSealOpen_SideBySide(benchmark::State& state) {
    const SuspendCipherSettings cipher;
    const std::string body = SnapshotBody();
    bool corrupted = false;
    // Checks the round trip once before timing, so the loop need not compare bodies.
    if (FileUtility::OpenBody(FileUtility::Seal(body, cipher), cipher, corrupted) != body) {
        state.SkipWithError("our seal does not open to its body");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, floorTime{}, jsonTime{};
    for (auto _ : state) {
        // Neighbouring sections share a timestamp, and the sums are updated after t3, outside all
        // three measured spans.
        auto t0 = Clock::now();
        auto sealed = FileUtility::Seal(body, cipher);
        benchmark::DoNotOptimize(FileUtility::OpenBody(sealed, cipher, corrupted));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(FloorOpen(FloorSeal(body, cipher), cipher));
        auto t2 = Clock::now();
        // Includes filling the record objects as well as turning them into lines.
        benchmark::DoNotOptimize(SnapshotBody());
        auto t3 = Clock::now();
        oursTime += t1 - t0;
        floorTime += t2 - t1;
        jsonTime += t3 - t2;
    }
    const double it = static_cast<double>(state.iterations());
    const double ours = std::chrono::duration<double>(oursTime).count();
    const double floor = std::chrono::duration<double>(floorTime).count();
    state.counters["body_bytes"] = static_cast<double>(body.size());
    // Total seconds become microseconds per iteration: 0.5 s over 1000 iterations gives 500.
    state.counters["ours_us"] = ours / it * 1e6;
    state.counters["floor_us"] = floor / it * 1e6;
    state.counters["json_us"] = std::chrono::duration<double>(jsonTime).count() / it * 1e6;
    // Both totals cover the same iterations, so the count cancels out; a zero floor time reports 0
    // instead of dividing by it.
    state.counters["ratio_ours_over_floor"] = floor > 0 ? ours / floor : 0;
}
// The unit applies to the library's own time columns, which span ours, the floor and the line
// writing together; the counters separate them.
BENCHMARK(BM_SuspendSealOpen_SideBySide)->Unit(benchmark::kMicrosecond);

}  // namespace
