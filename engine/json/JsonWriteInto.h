#pragma once
// Writing a record's JSON line into text that is kept and reused: for a caller that writes many
// lines one after the other and hands each on at once (the parameters of creations, which copy
// what they are given), so that each line does not take new storage.
#include <optional>
#include <string>

#include "engine/json/JsonUtility.h"

namespace Engine::JsonUtility {

// The same line as ToJson, written over `out` (whose storage is kept); `out` is returned.
template <class T>
    requires(Json::ObjectValue<T> && !Json::NeedsPrepare<T>())
const std::optional<std::string>& ToJsonInto(std::optional<std::string>& out, const T& value) {
    Json::Writer w;
    if (out) w.text.swap(*out);
    w.text.clear();
    if (w.text.capacity() < 128) w.text.reserve(128);
    Json::ValueCodec<T>::Write(w, value);
    if (out) {
        out->swap(w.text);
    } else {
        out.emplace(std::move(w.text));
    }
    return out;
}

// A line kept by its caller (one per thread, as a thread_local) across calls.
struct KeptJsonLine {
    std::optional<std::string> text;
    bool inUse = false;
};

// The kept line for one call: a call made while another holds it (a creation that starts
// another) writes into a line of its own instead.
class KeptJsonLease {
public:
    explicit KeptJsonLease(KeptJsonLine& kept) : kept_(kept.inUse ? nullptr : &kept) {
        if (kept_) kept_->inUse = true;
    }
    ~KeptJsonLease() {
        if (kept_) kept_->inUse = false;
    }
    KeptJsonLease(const KeptJsonLease&) = delete;
    KeptJsonLease& operator=(const KeptJsonLease&) = delete;

    // The same line as ToJson; it stays until the next Write or the lease's end.
    template <class T>
    const std::optional<std::string>& Write(const T& value) {
        return ToJsonInto(kept_ ? kept_->text : own_, value);
    }

private:
    KeptJsonLine* kept_;
    std::optional<std::string> own_;
};

}  // namespace Engine::JsonUtility
