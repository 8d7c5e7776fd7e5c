// Sealing the envelope (Packer::EncryptBuffer: AES-256-CBC with ISO 10126 padding) beside a raw
// OpenSSL AES-256-CBC encryption of the same bytes, as a user of the library would write it
// (one context per call, the library's own padding, a vector for the output), in one run. The
// counter ratio_ours_to_openssl is the raw encryption's time over ours (1: as fast).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "serialization/Packer.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes RawEncrypt(const Bytes& plain, const Bytes& key, const Bytes& iv) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    Bytes out(plain.size() + 16);
    int n = 0, last = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_EncryptUpdate(ctx, out.data(), &n, plain.data(), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx, out.data() + n, &last) != 1) {
        EVP_CIPHER_CTX_free(ctx);
        throw std::runtime_error("raw encryption failed");
    }
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<size_t>(n + last));
    return out;
}

void BM_EnvelopeSeal_SideBySide(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    Bytes plain(size);
    for (size_t i = 0; i < size; ++i) plain[i] = static_cast<uint8_t>(i * 131 + 7);
    Bytes key, iv;
    Framework::Packer::GenerateKeyFromPassword("bench-password", key, iv, 32, 16, 1000);
    const Framework::Packer packer;
    // Both give the same length, and ours opens to the plaintext, or the comparison means nothing.
    if (packer.EncryptBuffer(plain, key, iv).size() != RawEncrypt(plain, key, iv).size() ||
        packer.DecryptBuffer(packer.EncryptBuffer(plain, key, iv), key, iv) != plain) {
        state.SkipWithError("the two encryptions differ");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, theirsTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(packer.EncryptBuffer(plain, key, iv).data());
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(RawEncrypt(plain, key, iv).data());
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        theirsTime += t2 - t1;
    }
    const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(size);
    const double ours = std::chrono::duration<double>(oursTime).count();
    const double theirs = std::chrono::duration<double>(theirsTime).count();
    state.counters["ours_bytes_per_s"] = benchmark::Counter(ours > 0 ? bytes / ours : 0);
    state.counters["openssl_bytes_per_s"] = benchmark::Counter(theirs > 0 ? bytes / theirs : 0);
    state.counters["ratio_ours_to_openssl"] = benchmark::Counter(ours > 0 ? theirs / ours : 0);
}
BENCHMARK(BM_EnvelopeSeal_SideBySide)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace
