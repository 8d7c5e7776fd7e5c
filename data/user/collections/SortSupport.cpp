#include "data/user/collections/SortSupport.h"

#include <algorithm>
#include <array>
#include <bit>

namespace Ovani::Utility {

std::vector<uint32_t> StableOrder(std::vector<uint64_t>& keys, bool descending) {
    std::vector<uint32_t> order;
    StableOrder(keys, descending, order);
    return order;
}

void StableOrder(std::vector<uint64_t>& keys, bool descending, std::vector<uint32_t>& order) {
    const size_t n = keys.size();
    order.resize(n);
    if (n < 2) {
        if (n == 1) order[0] = 0;
        return;
    }
    const auto [lowest, highest] = std::minmax_element(keys.begin(), keys.end());
    const uint64_t lo = *lowest, hi = *highest;
    const int bits = std::bit_width(hi - lo);
    if (bits == 0) {
        for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
        return;
    }
    // Offsets from the first key of the order: ascending from the lowest, descending from the
    // highest. Least significant digit first, each pass stable, so the last pass leaves equal
    // keys in their given order. The digit width is the spread shared out over as few passes of
    // at most kMaxDigit bits as it needs: a pass costs about the same whatever its width, and
    // wider digits would make the counts outgrow the entries.
    constexpr int kMaxDigit = 11;
    const int passes = (bits + kMaxDigit - 1) / kMaxDigit;
    const int digit = (bits + passes - 1) / passes;
    const uint64_t mask = (uint64_t{1} << digit) - 1;
    auto offset = [&](uint64_t k) { return descending ? hi - k : k - lo; };
    using Counts = std::array<uint32_t, (size_t{1} << kMaxDigit)>;
    // Counts to the first place of each digit.
    auto places = [&](uint32_t* c) {
        uint32_t sum = 0;
        for (uint64_t d = 0; d <= mask; ++d) {
            const uint32_t here = c[d];
            c[d] = sum;
            sum += here;
        }
    };
    Counts low;
    std::fill(low.begin(), low.begin() + static_cast<long>(mask) + 1, 0u);
    if (passes == 1) {
        // Four tallies and four entries a step, so that a run of one key (most cards share a
        // key in some sorts) does not wait on its own last increment.
        for (uint64_t& k : keys) k = offset(k);
        std::array<Counts, 3> more;
        for (Counts& c : more) std::fill(c.begin(), c.begin() + static_cast<long>(mask) + 1, 0u);
        const size_t quads = n / 4 * 4;
        for (size_t i = 0; i < quads; i += 4) {
            ++low[keys[i]];
            ++more[0][keys[i + 1]];
            ++more[1][keys[i + 2]];
            ++more[2][keys[i + 3]];
        }
        for (size_t i = quads; i < n; ++i) ++low[keys[i]];
        for (uint64_t d = 0; d <= mask; ++d) low[d] += more[0][d] + more[1][d] + more[2][d];
        places(low.data());
        for (size_t i = 0; i < quads; i += 4) {
            // Every place read before any is written; an entry whose key an earlier one of the
            // four shares takes the place after it. The writes go in entry order, so the last
            // of a key leaves the count past it.
            const uint64_t a = keys[i], b = keys[i + 1], c = keys[i + 2], d = keys[i + 3];
            const uint32_t atA = low[a];
            const uint32_t atB = low[b] + (b == a);
            const uint32_t atC = low[c] + (c == a) + (c == b);
            const uint32_t atD = low[d] + (d == a) + (d == b) + (d == c);
            low[a] = atA + 1;
            low[b] = atB + 1;
            low[c] = atC + 1;
            low[d] = atD + 1;
            order[atA] = static_cast<uint32_t>(i);
            order[atB] = static_cast<uint32_t>(i + 1);
            order[atC] = static_cast<uint32_t>(i + 2);
            order[atD] = static_cast<uint32_t>(i + 3);
        }
        for (size_t i = quads; i < n; ++i) order[low[keys[i]]++] = static_cast<uint32_t>(i);
        return;
    }
    // Wider keys: passes of their own, least significant digit first, every digit counted in
    // the one read of the keys that makes them offsets.
    std::vector<uint32_t> counts(static_cast<size_t>(passes) << digit, 0u);
    auto countsOf = [&](int pass) { return counts.data() + (static_cast<size_t>(pass) << digit); };
    for (uint64_t& key : keys) {
        key = offset(key);
        uint64_t rest = key;
        for (int pass = 0; pass < passes; ++pass, rest >>= digit) ++countsOf(pass)[rest & mask];
    }
    for (int pass = 0; pass < passes; ++pass) places(countsOf(pass));
    uint32_t* const first = countsOf(0);
    const int placeBits = std::bit_width(n - 1);
    if (bits + placeBits <= 64) {
        // Key and place in one word, so that each pass moves one array.
        const uint64_t placeMask = (uint64_t{1} << placeBits) - 1;
        std::vector<uint64_t> words(n);
        for (size_t i = 0; i < n; ++i) words[first[keys[i] & mask]++] = keys[i] << placeBits | i;
        for (int pass = 1; pass < passes; ++pass) {
            const int shift = placeBits + pass * digit;
            uint32_t* const c = countsOf(pass);
            if (pass == passes - 1) {
                for (const uint64_t w : words) order[c[(w >> shift) & mask]++] = static_cast<uint32_t>(w & placeMask);
            } else {
                for (const uint64_t w : words) keys[c[(w >> shift) & mask]++] = w;
                words.swap(keys);
            }
        }
        return;
    }
    std::vector<uint64_t> keysOut(n);
    std::vector<uint32_t> orderOut(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t at = first[keys[i] & mask]++;
        keysOut[at] = keys[i];
        orderOut[at] = static_cast<uint32_t>(i);
    }
    for (int pass = 1; pass < passes; ++pass) {
        const int shift = pass * digit;
        const bool last = pass == passes - 1;
        keys.swap(keysOut);
        order.swap(orderOut);
        uint32_t* const c = countsOf(pass);
        for (size_t i = 0; i < n; ++i) {
            const uint32_t at = c[(keys[i] >> shift) & mask]++;
            orderOut[at] = order[i];
            if (!last) keysOut[at] = keys[i];
        }
    }
    order.swap(orderOut);
}

}  // namespace Ovani::Utility
