/*
 * Turns catalogue keys into loaded assets, downloads and scene instances through operations that
 * are polled from the update pass. A request makes an operation through Make and gives it a poll;
 * Pump runs the polls, records how they ended and calls the completion callbacks. Polls resolve
 * keys through the added locators, ask Acquire for bundles, which come from the package, the cache
 * folder or the transport, and read assets out of parsed bundle JSON. Operations waiting for one
 * bundle share one fetch record. An operation stays in the live list after it ends, until it is
 * released.
 */
#include "engine/assets/AssetPackage.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/ContentTransport.h"
#include "engine/assets/Picture.h"
#include "engine/core/KeptNames.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"

namespace Engine {

namespace {
// Decodes a whole base64 text, padding included. For "TQ==" the four characters make room for
// three bytes, EVP_DecodeBlock reports 3, and the two '=' take that down to the one byte "M". An
// empty text gives an empty string.
std::string DecodeBase64(const std::string& text) {
    if (text.size() % 4 != 0) throw std::runtime_error("a base64 asset has a length that is not a multiple of four");
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) throw std::runtime_error("a base64 asset is not base64");
    // EVP_DecodeBlock counts the zero bytes that padding decodes to, so they have to be cut off
    // here or a binary asset would end in one or two extra zeros.
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}
}  // namespace

namespace {

// Gives the digest as 64 lowercase hex digits, high half of each byte first: the byte 0xAF becomes
// "af". It is compared as a string, so a catalogue hash in capitals would not match.
std::string Sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

// Returns false only when the file cannot be opened, and then leaves out as it was. Binary mode
// keeps the bytes exact, which the later size check relies on.
bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

std::runtime_error Error(const std::string& why) { return std::runtime_error(why); }

int64_t FrameNow() { return Time::frameCount(); }

// An operation, its work and its bundles' records are made for every load: each takes the block
// the last one of its size gave back.
template <class T, class... A>
std::shared_ptr<T> MakeRecycled(A&&... args) {
    return std::allocate_shared<T>(RecycledFrames::Allocator<T>{}, std::forward<A>(args)...);
}

}  // namespace

DataAssetFactories& DataAssetFactories::Current() { return World::Current().Get<DataAssetFactories>(); }

// --- cache ---

std::filesystem::path AssetCache::PathOf(const BundleInfo& bundle) const {
    // The content hash is part of the name, so a bundle whose content changes gets a new file, and
    // the file of its earlier content is not taken for it.
    return folder_ / (bundle.id + "_" + bundle.sha256 + ".bundle");
}

// Tests only that a file of that name exists. Its size and hash were compared when it was
// downloaded and are not computed again here.
bool AssetCache::Has(const BundleInfo& bundle) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(bundle), ec);
}

// Deletes the files but leaves the folders. A folder that does not exist counts as cleared; one
// file that cannot be removed makes the result false, and the rest are still tried.
bool AssetCache::ClearAll() {
    std::error_code ec;
    if (!std::filesystem::exists(folder_, ec)) return true;
    bool ok = true;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_, ec)) {
        if (entry.is_regular_file(ec) && !std::filesystem::remove(entry.path(), ec)) ok = false;
    }
    return ok;
}

// Gives the sorted ids of the cached files. An id held with two different hashes is listed twice.
std::vector<std::string> AssetCache::List() const {
    std::vector<std::string> out;
    std::error_code ec;
    if (!std::filesystem::exists(folder_, ec)) return out;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        // Cuts at the last underscore, since an id may hold underscores itself:
        // "ui_icons_ab12.bundle" gives "ui_icons".
        const size_t cut = name.rfind('_');
        if (entry.is_regular_file(ec) && cut != std::string::npos) out.push_back(name.substr(0, cut));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// --- operations ---

struct AssetOperation::Work {
    // Runs in the update pass from the frame after the call; true when the operation ended
    // (it then set status, result and exception).
    SmallFunction<bool(AssetOperation&)> poll;
    // Optional progress from 0 to 1, asked only while the operation runs.
    SmallFunction<float()> percent;
};

// An ended operation reports 1 even when it failed, so progress alone does not tell success; a
// running one without a percent function reports 0.
float AssetOperation::PercentComplete() const {
    if (IsDone()) return 1.0f;
    return work_ && work_->percent ? work_->percent() : 0.0f;
}

// The state of one bundle's arrival, shared by the operations that wait for it. ok and error mean
// something only once done is set, and received feeds the progress of a download.
struct AssetPackage::BundleFetch {
    std::shared_ptr<const BundleInfo> bundle;
    bool started = false;
    bool done = false;
    bool ok = false;
    std::string error;
    int64_t received = 0;
};

AssetPackage::AssetPackage(World& world) : world_(world), cache_({}) {
    World::Scope scope(world_);
    packagedCatalogue_ = std::filesystem::path(Application::streamingAssetsPath()) / "aa" / "catalog.json";
    cache_.set_folder(std::filesystem::path(Application::temporaryCachePath()) / "AssetBundles");
    // The handler captures this, so it must be removed before the package goes; the destructor
    // does that.
    handler_ = world_.Get<PlayerLoop>().AddHandler(LoopPhase::Update, [this] { Pump(); });
}

AssetPackage::~AssetPackage() {
    // Looks the loop up with Find and accepts null, because the world may no longer have one when
    // the package is destroyed.
    if (PlayerLoop* loop = world_.Find<PlayerLoop>()) loop->RemoveHandler(handler_);
}

AssetPackage& AssetPackage::Current() { return World::Current().Get<AssetPackage>(); }

// Sets how operations made for a key misbehave. The fault stays until it is set to None, and
// applies to each faultable operation made for that key meanwhile; frames is read only for Delay.
void AssetPackage::SetFault(const std::string& key, AssetFault fault, int frames) {
    if (fault == AssetFault::None) {
        faults_.erase(key);
    } else {
        faults_[key] = Fault{fault, frames};
    }
}

// Makes an operation and queues it, with any fault set for its key applied. The result may be null
// or invalid, or may already have a poll that decides its outcome, so callers of a faultable
// operation test all three before setting their own poll. A Throw fault leaves through the caller
// before anything is made.
AssetOperationPtr AssetPackage::Make(std::string_view name, const std::string& key, bool faultable) {
    Fault fault;
    if (faultable) {
        if (auto it = faults_.find(key); it != faults_.end()) fault = it->second;
    }
    if (fault.kind == AssetFault::Throw) throw Error("injected failure for " + key);
    if (fault.kind == AssetFault::NullOperation) return nullptr;
    auto op = MakeRecycled<AssetOperation>();
    if (key.empty()) {
        op->keptDebugName_ = &KeptNames::Get(name);
    } else if (Locate(key)) {
        op->keptKey_ = &KeptNames::Get(key);
        op->keptDebugName_ = &KeptNames::Joined({name, ", ", key});
    } else {
        // Not a catalogue's key (a catalogue's own address, a key no catalogue holds): kept by
        // the operation alone, so that no number of them grows the kept names.
        op->key_ = key;
        op->debugName_.reserve(name.size() + 2 + key.size());
        op->debugName_.append(name).append(", ").append(key);
    }
    op->work_ = MakeRecycled<AssetOperation::Work>();
    op->startFrame_ = FrameNow();
    // Made in frame 100, an operation is first polled in frame 101, or in frame 106 with a Delay
    // of 5. The caller therefore always has time to add its callbacks before the end.
    op->notBeforeFrame_ = op->startFrame_ + 1 + (fault.kind == AssetFault::Delay ? fault.frames : 0);
    if (fault.kind == AssetFault::InvalidOperation) {
        // An invalid operation is returned without entering either list: it is not polled, and
        // Release ignores it.
        op->valid_ = false;
        return op;
    }
    // A hanging operation keeps its place in the pending list but Pump passes it by, so it ends
    // only by being released.
    op->hang_ = fault.kind == AssetFault::Hang;
    if (fault.kind == AssetFault::Fail) {
        op->work_->poll = [](AssetOperation& o) {
            o.status_ = AsyncOperationStatus::Failed;
            o.exception_ = std::make_exception_ptr(Error("injected failure for " + o.key()));
            return true;
        };
    } else if (fault.kind == AssetFault::NullResult) {
        // Succeeds with an empty result, a case that users of a result have to expect.
        op->work_->poll = [](AssetOperation& o) {
            o.status_ = AsyncOperationStatus::Succeeded;
            return true;
        };
    }
    // The two lists differ in when they let go: live_ holds the operation until Release, pending_
    // until it ends or is released. An ended operation that is not released stays in live_.
    live_.push_back(op);
    pending_.push_back(op);
    return op;
}

// Marks the operation failed with a message. A poll that calls this must still return true, or
// Pump will go on polling it.
void AssetPackage::Fail(AssetOperation& op, const std::string& why) {
    op.status_ = AsyncOperationStatus::Failed;
    op.exception_ = std::make_exception_ptr(Error(why));
}

// One pass over the pending operations: start waiting fetches, poll what is due, complete what
// ended, then drop the ended and released ones.
void AssetPackage::Pump() {
    // Most frames of a battle load nothing: an operation made is pending until it ends, and a
    // fetch waits in the queue, so with neither this pass has nothing to do.
    if (pending_.empty() && fetchQueue_.empty()) return;
    const int64_t now = FrameNow();
    StartQueuedFetches();
    // A completion may make new operations; they wait for a later frame.
    std::vector<AssetOperationPtr> round = std::move(spareRound_);
    spareRound_.clear();
    // Works on a copy because a poll or callback may make an operation, and growing pending_ would
    // invalidate an iteration over it. The copy also keeps an operation alive if its own callback
    // releases it.
    round.assign(pending_.begin(), pending_.end());
    for (const AssetOperationPtr& op : round) {
        // Checked at each operation's turn, not when the round is copied, since an earlier
        // callback in the same round may have released this one.
        if (!op->valid_ || op->IsDone() || op->hang_ || now < op->notBeforeFrame_) continue;
        bool finished = true;
        try {
            finished = op->work_->poll ? op->work_->poll(*op) : true;
        } catch (...) {
            // A poll may simply throw: bad JSON, a missing asset or a destroyed parent all become
            // a failed operation here, and the rest of the round still runs.
            op->status_ = AsyncOperationStatus::Failed;
            op->exception_ = std::current_exception();
            finished = true;
        }
        if (!finished) continue;
        // Polls that succeed leave the status at None and return true; it must be set before
        // Complete, as the callbacks read it.
        if (op->status_ == AsyncOperationStatus::None) op->status_ = AsyncOperationStatus::Succeeded;
        Complete(*op);
    }
    // Filters pending_ itself and not the round, so operations made during the polls stay queued.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [](const AssetOperationPtr& o) { return !o->valid_ || o->IsDone(); }),
                   pending_.end());
    // The round's operations are let go; its room is kept for the next pass.
    round.clear();
    if (spareRound_.capacity() < round.capacity()) spareRound_ = std::move(round);
}

// Takes the callbacks out of the operation before calling them, so each is called once and a
// callback that touches the list does not disturb the loop.
void AssetPackage::Complete(AssetOperation& op) {
    RecycledFrames::Vector<AssetOperation::Callback> callbacks = std::move(op.completed_);
    op.completed_.clear();
    for (auto& cb : callbacks) {
        if (cb) RunLogged([&] { cb(op); }, "asset operation completion");
    }
}

// Ends the caller's use of an operation. One released while pending is skipped by Pump and so does
// not raise completed; it leaves pending_ at the end of the next pass.
void AssetPackage::Release(const AssetOperationPtr& op) {
    if (!op || !op->valid_) return;
    // Cleared first, so a second Release, even from one of the callbacks below, returns at once.
    // The result is already gone when those callbacks run.
    op->valid_ = false;
    op->result_.reset();
    live_.erase(std::remove(live_.begin(), live_.end(), op), live_.end());
    RecycledFrames::Vector<AssetOperation::Callback> callbacks = std::move(op->destroyed_);
    op->destroyed_.clear();
    for (auto& cb : callbacks) {
        if (cb) RunLogged([&] { cb(*op); }, "asset operation release");
    }
}

// Destroys the made object and then releases its operation. The order matters because Release
// drops the result that refers to the object. With no result yet, or an object already destroyed,
// only the operation is released.
void AssetPackage::ReleaseInstance(const AssetOperationPtr& op) {
    if (!op || !op->valid_) return;
    if (const auto* instance = op->result_.get<Ref<SceneObject>>()) {
        if (SceneObject* o = instance->get(); o && !o->isDestroying()) Destroy(o);
    }
    Release(op);
}

// Names the operations not yet released, ended ones included, in the order they were made.
std::vector<std::string> AssetPackage::LiveOperations() const {
    std::vector<std::string> out;
    for (const auto& op : live_) out.push_back(op->DebugName());
    return out;
}

// --- locators ---

void AssetPackage::AddResourceLocator(std::shared_ptr<ResourceLocationMap> locator) {
    if (locator) locators_.push_back(std::move(locator));
}

void AssetPackage::RemoveResourceLocator(const std::shared_ptr<ResourceLocationMap>& locator) {
    locators_.erase(std::remove(locators_.begin(), locators_.end(), locator), locators_.end());
}

// Asks the locators in the order they were added, so the first one that knows a key wins over
// later ones. Returns null when none does.
const ResourceLocation* AssetPackage::Locate(const std::string& key) const {
    const ResourceLocation* found = nullptr;
    for (const auto& locator : locators_) {
        if (locator->Locate(key, found)) return found;
    }
    return nullptr;
}

// Reads the packaged catalogue and adds it as a locator. Make is called with no key and no faults,
// so the operation is neither null nor invalid and needs no check.
AssetOperationPtr AssetPackage::InitializeAsync() {
    AssetOperationPtr op = Make("InitializationOperation", {}, false);
    const std::filesystem::path path = packagedCatalogue_;
    op->work_->poll = [this, path](AssetOperation& o) {
        std::string text;
        if (!ReadFile(path, text)) {
            Fail(o, "no packaged catalogue at " + path.string());
            return true;
        }
        auto map = ResourceLocationMap::Parse(text, path.parent_path().string() + "/", true, "default");
        AddResourceLocator(map);
        o.result_ = map;
        return true;
    };
    return op;
}

// Downloads a catalogue and gives the parsed map as its result. Unlike InitializeAsync it does not
// add the map: keys in it are found only after AddResourceLocator.
AssetOperationPtr AssetPackage::LoadContentCatalogAsync(const std::string& url) {
    AssetOperationPtr op = Make("ContentCatalogProvider", url, true);
    if (!op || !op->valid_ || op->work_->poll) return op;
    struct State {
        bool started = false, done = false;
        FetchResult result;
        int64_t received = 0, total = 0;
    };
    // Shared with the transport's callbacks, which may still be called after the operation has
    // been released.
    auto state = std::make_shared<State>();
    op->work_->percent = [state] { return state->total > 0 ? float(state->received) / float(state->total) : 0.0f; };
    op->work_->poll = [this, state, url](AssetOperation& o) {
        if (!state->started) {
            state->started = true;
            if (!transport_) {
                Fail(o, "no content transport");
                return true;
            }
            transport_->Fetch(
                url, [state](int64_t r, int64_t t) { state->received = r, state->total = t; },
                [state](const FetchResult& r) {
                    state->result = r;
                    state->done = true;
                });
            return false;
        }
        if (!state->done) return false;
        if (!state->result.ok) {
            Fail(o, "catalogue " + url + " failed: " + state->result.error);
            return true;
        }
        // The query or fragment goes first, since it may hold a slash of its own:
        // "x/a/catalog.json?v=b/2" becomes "x/a/catalog.json" and then the base "x/a/".
        std::string base = url.substr(0, url.find_first_of("?#"));
        base = base.substr(0, base.rfind('/') + 1);
        o.result_ = ResourceLocationMap::Parse(state->result.body, base, false, url);
        return true;
    };
    return op;
}

// --- bundles ---

std::shared_ptr<AssetPackage::BundleFetch> AssetPackage::Acquire(const std::shared_ptr<const BundleInfo>& bundle) {
    std::string& id = fetchKey_;
    id.assign(bundle->id).append("_").append(bundle->sha256);
    // A fetch that is under way or has succeeded is shared, so two operations needing one bundle
    // cause one download. A failed one is passed over and replaced, which lets a new request try
    // again.
    if (auto it = fetches_.find(id); it != fetches_.end() && !(it->second->done && !it->second->ok))
        return it->second;
    auto fetch = MakeRecycled<BundleFetch>();
    fetch->bundle = bundle;
    if (bundle->local || cache_.Has(*bundle)) {
        // Nothing to download: the record is born finished, with its full size as received so that
        // progress counts it, and is not entered in fetches_.
        fetch->done = fetch->ok = true;
        fetch->received = bundle->size;
        return fetch;
    }
    fetches_[id] = fetch;
    fetchQueue_.push_back(fetch);
    StartQueuedFetches();
    return fetch;
}

// Starts waiting fetches in the order they were queued while fewer than maxWebRequests_ run. It is
// called from Acquire, from Pump and at the end of each fetch.
void AssetPackage::StartQueuedFetches() {
    while (activeFetches_ < maxWebRequests_ && !fetchQueue_.empty()) {
        std::shared_ptr<BundleFetch> fetch = fetchQueue_.front();
        fetchQueue_.erase(fetchQueue_.begin());
        fetch->started = true;
        // Without a transport the queue is drained with each fetch failed, so its operations end
        // with an error and do not wait forever. No slot is taken.
        if (!transport_) {
            fetch->done = true;
            fetch->error = "no content transport";
            continue;
        }
        // Counted before Fetch is called, so the count is right even if the end callback runs
        // inside that call.
        ++activeFetches_;
        // Progress holds the record weakly, while the end callback holds it strongly: the record
        // lives until the download ends, even if the waiting operations have been released.
        std::weak_ptr<BundleFetch> weak = fetch;
        transport_->Fetch(
            fetch->bundle->url,
            [weak](int64_t received, int64_t) {
                if (auto f = weak.lock()) f->received = received;
            },
            [this, fetch](const FetchResult& r) {
                // The slot is given back whatever the outcome, and the call at the end of this
                // callback hands it to the next waiting fetch.
                --activeFetches_;
                fetch->done = true;
                const BundleInfo& b = *fetch->bundle;
                if (!r.ok) {
                    // The size is compared first, so a body of the wrong length is refused without
                    // being hashed.
                    fetch->error = "bundle " + b.id + " failed: " + r.error;
                } else if (static_cast<int64_t>(r.body.size()) != b.size || Sha256Hex(r.body) != b.sha256) {
                    fetch->error = "bundle " + b.id + " does not match its catalogue entry (size or SHA-256)";
                } else {
                    std::error_code ec;
                    std::filesystem::create_directories(cache_.folder(), ec);
                    const std::filesystem::path target = cache_.PathOf(b);
                    // Written under another name and then renamed, so the name that Has looks for
                    // does not appear while the bytes are still being written.
                    const std::filesystem::path temp = target.string() + ".part";
                    {
                        // The inner block closes the stream, which flushes it, before the file is
                        // renamed.
                        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
                        out.write(r.body.data(), static_cast<std::streamsize>(r.body.size()));
                    }
                    std::filesystem::rename(temp, target, ec);
                    if (ec) {
                        fetch->error = "cannot cache bundle " + b.id + ": " + ec.message();
                    } else {
                        fetch->ok = true;
                        fetch->received = b.size;
                    }
                }
                // A failed bundle counts as nothing received, whatever the progress callback
                // reported before.
                if (!fetch->ok) fetch->received = 0;
                StartQueuedFetches();
            });
    }
}

// Sums the bundles that are neither packaged nor cached at the time of the poll. With a cached one
// of 300 bytes, a packaged one of 100 and a missing one of 200, the result is 200; 0 means nothing
// is left to download.
AssetOperationPtr AssetPackage::GetDownloadSizeAsync(const std::string& key) {
    AssetOperationPtr op = Make("GetDownloadSize", key, true);
    if (!op || !op->valid_ || op->work_->poll) return op;
    op->work_->poll = [this, key](AssetOperation& o) {
        const ResourceLocation* location = Locate(key);
        if (!location) {
            Fail(o, "no location for key " + key);
            return true;
        }
        int64_t size = 0;
        for (const auto& b : location->AllBundles()) {
            if (!b->local && !cache_.Has(*b)) size += b->size;
        }
        o.result_ = size;
        return true;
    };
    return op;
}

// Brings a key's bundles into the cache without reading any asset. Success carries no result.
AssetOperationPtr AssetPackage::DownloadDependenciesAsync(const std::string& key) {
    AssetOperationPtr op = Make("DownloadDependencies", key, true);
    if (!op || !op->valid_ || op->work_->poll) return op;
    auto fetches = std::make_shared<std::vector<std::shared_ptr<BundleFetch>>>();
    auto started = std::make_shared<bool>(false);
    op->work_->percent = [fetches] {
        int64_t total = 0, done = 0;
        for (const auto& f : *fetches) {
            total += f->bundle->size;
            // Received bytes are capped at the catalogue's size, so one bundle cannot push the
            // total past 1. Two bundles of 300 and 100 bytes with 300 and 20 received give 320 /
            // 400 = 0.8.
            done += std::min(f->received, f->bundle->size);
        }
        return total > 0 ? float(double(done) / double(total)) : 0.0f;
    };
    op->work_->poll = [this, key, fetches, started](AssetOperation& o) {
        if (!*started) {
            *started = true;
            // The key is resolved in the first poll and not in the call, so a catalogue added in
            // between counts.
            const ResourceLocation* location = Locate(key);
            if (!location) {
                Fail(o, "no location for key " + key);
                return true;
            }
            for (const auto& b : location->AllBundles()) fetches->push_back(Acquire(b));
        }
        // Waits for all the bundles before looking for a failure: one failed bundle does not end
        // the operation while others are still downloading.
        for (const auto& f : *fetches) {
            if (!f->done) return false;
        }
        for (const auto& f : *fetches) {
            if (!f->ok) {
                Fail(o, f->error);
                return true;
            }
        }
        return true;
    };
    return op;
}

// A bundle's JSON with what identifies the file it came from. The entry is reused only if write
// time, size, id and hash all still agree.
struct AssetPackage::ParsedBundle {
    std::string id, sha256;
    std::filesystem::path path;
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    nlohmann::json doc;
};

namespace {
// How many bundles are kept parsed, and the bound of their files' bytes (the newest one is kept
// whatever its size): a battle loads its assets from a few bundles in turn (its field's and the
// icons', say), and each switch would otherwise read and parse a whole file again.
constexpr size_t kKeptBundles = 4;
// 8 MiB, or 8,388,608 bytes, counted in file sizes and not in the memory of the parsed documents.
constexpr std::uintmax_t kKeptBundleBytes = 8u << 20;
}  // namespace

// Gives a bundle's parsed JSON, from the kept list when its file is unchanged, otherwise by
// reading it. Throws when the file cannot be read, has the wrong size or is not JSON.
std::shared_ptr<const AssetPackage::ParsedBundle> AssetPackage::Parsed(const BundleInfo& b) {
    // A packaged bundle is read where it lies, a downloaded one from the cache. A packaged one
    // kept from an earlier read is found by its address alone, without making its path again.
    auto same = parsed_.end();
    if (b.local) same = std::find_if(parsed_.begin(), parsed_.end(), [&b](const auto& p) { return p->path.native() == b.url; });
    std::filesystem::path made;
    if (same == parsed_.end()) {
        made = b.local ? std::filesystem::path(b.url) : cache_.PathOf(b);
        same = std::find_if(parsed_.begin(), parsed_.end(), [&made](const auto& p) { return p->path == made; });
    }
    // Held while it is read from: the kept entry may be dropped below.
    const std::shared_ptr<const ParsedBundle> previous = same != parsed_.end() ? *same : nullptr;
    const std::filesystem::path& path = previous ? previous->path : made;
    // The file is asked again each time: a bundle downloaded anew, or removed from the cache,
    // is read (or fails) as it is now, and what was kept of it goes.
    std::error_code error;
    // Taken before the file is read: if it is rewritten afterwards, its new time or size differs
    // from what was kept, and the next call reads it again. A missing file sets error, so a kept
    // entry is not reused.
    const auto written = std::filesystem::last_write_time(path, error);
    const std::uintmax_t size = error ? 0 : std::filesystem::file_size(path, error);
    std::shared_ptr<const ParsedBundle> found;
    if (same != parsed_.end()) {
        const ParsedBundle& p = **same;
        if (!error && p.written == written && p.size == size && p.id == b.id && p.sha256 == b.sha256) found = *same;
        // Removed whether it matched or not. A match goes back in at the front below, which keeps
        // the list in order of use; if the read below throws, the stale entry is already gone.
        parsed_.erase(same);
    }
    if (!found) {
        std::string bytes;
        if (!ReadFile(path, bytes)) throw Error("bundle " + b.id + " cannot be read");
        // A packaged bundle is trusted as shipped and a cached one was checked when it arrived,
        // but a file rewritten in place while it is read comes back short: that is said plainly,
        // not as a syntax error of its JSON (and nothing of it is kept).
        if (static_cast<int64_t>(bytes.size()) != b.size) {
            throw Error("bundle " + b.id + " read " + std::to_string(bytes.size()) + " bytes where its catalogue says " +
                        std::to_string(b.size));
        }
        auto read = std::make_shared<ParsedBundle>();
        read->doc = nlohmann::json::parse(bytes);
        read->id = b.id;
        read->sha256 = b.sha256;
        read->path = path;
        read->written = written;
        read->size = size;
        found = std::move(read);
    }
    // Newest first; the least recently read go past the count or the bytes' bound.
    parsed_.insert(parsed_.begin(), found);
    std::uintmax_t bytesKept = found->size;
    size_t keep = 1;
    // Stops at the first entry that does not fit. With files of 3, 4 and 2 MiB, newest first, 3 +
    // 4 = 7 fits and 9 does not, so two are kept.
    while (keep < parsed_.size() && keep < kKeptBundles && bytesKept + parsed_[keep]->size <= kKeptBundleBytes) {
        bytesKept += parsed_[keep]->size;
        ++keep;
    }
    // Dropping an entry frees only the list's hold on it; a caller still reading that document
    // keeps it alive through its own pointer.
    parsed_.resize(keep);
    return found;
}

// Makes the asset at a location from its bundle, which must already be packaged or cached. An
// empty type accepts any kind. Failures are thrown, and Pump turns them into a failed operation.
std::shared_ptr<Object> AssetPackage::ReadAsset(const ResourceLocation& location, const std::string& type) {
    if (location.type == "group") throw Error("a download group is not an asset");
    if (!type.empty() && type != location.type)
        throw Error("asset " + location.primaryKey + " is a " + location.type + ", not a " + type);
    const BundleInfo& b = *location.bundle;
    // Held for the whole read: the kept document may be replaced by a later read.
    const std::shared_ptr<const ParsedBundle> parsed = Parsed(b);
    const nlohmann::json& doc = parsed->doc;
    const auto& assets = doc.at("assets");
    auto it = assets.find(location.internalId);
    if (it == assets.end()) throw Error("bundle " + b.id + " has no asset " + location.internalId);
    const std::string kind = it->value("type", std::string());
    // The catalogue and the bundle each state the type, and they have to agree before the entry is
    // read as that kind.
    if (kind != location.type) throw Error("asset " + location.internalId + " is stored as " + kind);
    // The part after the last slash: "ui/icons/sword.png" gives "sword.png". Without a slash rfind
    // gives npos, and npos + 1 wraps to 0, so the whole id is the name. The view points into the
    // location's own string.
    const std::string_view fileName = std::string_view(location.internalId).substr(location.internalId.rfind('/') + 1);
    if (kind == "template") {
        // A template's name and address are a catalogue's: read from the kept names, as every
        // instance of the template reads them.
        const std::string& address = it->at("template").get_ref<const std::string&>();
        // A template asset carries only a name and an address; the objects are built later by
        // Instantiate. Checking here makes an unregistered address fail the load and not the later
        // instantiation.
        if (!Templates::Current().Contains(address)) throw Error("no template registered at " + address);
        return MakeRecycled<PrefabAsset>(KeptNames::Get(fileName), KeptNames::Get(address), PrefabAsset::kKept);
    }
    const std::string name(fileName);
    if (kind == "text") {
        // Binary assets (formation bytes and the like) travel as base64 in the bundle's JSON.
        if (auto b64 = it->find("base64"); b64 != it->end()) {
            return std::make_shared<TextAsset>(name, DecodeBase64(b64->get<std::string>()));
        }
        return std::make_shared<TextAsset>(name, it->at("text").get<std::string>());
    }
    if (kind == "picture") {
        // Named by the address asked for, so a screen's picture says where it came from.
        return DecodePngSprite(location.primaryKey, DecodeBase64(it->at("base64").get<std::string>()));
    }
    // Kinds other than template, text and picture end here as data assets: the stored class name
    // picks the factory, which gets the value as JSON text.
    const std::string className = it->at("class").get<std::string>();
    const DataAssetFactories::Factory* factory = world_.Get<DataAssetFactories>().Find(className);
    if (!factory) throw Error("no data asset class " + className);
    std::shared_ptr<DataAsset> made = (*factory)(name, it->at("value").dump());
    if (!made) throw Error("data asset " + location.internalId + " could not be made");
    return made;
}

// Loads one asset: fetches its bundles, waits for them, then reads it. An empty type accepts
// whatever the catalogue says.
AssetOperationPtr AssetPackage::LoadAssetAsync(const std::string& key, const std::string& type) {
    AssetOperationPtr op = Make("LoadAsset", key, true);
    if (!op || !op->valid_ || op->work_->poll) return op;
    // The poll keeps its own state; the key is the operation's.
    op->work_->poll = [this, type, fetches = RecycledFrames::Vector<std::shared_ptr<BundleFetch>>{},
                       started = false](AssetOperation& o) mutable {
        const std::string& key = o.key();
        // Looked up anew in each poll, because a locator may be removed between frames; the load
        // then fails with no location.
        const ResourceLocation* location = Locate(key);
        if (!location) {
            Fail(o, "no location for key " + key);
            return true;
        }
        if (!started) {
            started = true;
            // Refused before any bundle is acquired, so asking for a group by mistake starts no
            // download.
            if (location->type == "group") {
                Fail(o, "a download group is not an asset");
                return true;
            }
            location->ForEachBundle([&](const std::shared_ptr<const BundleInfo>& b) { fetches.push_back(Acquire(b)); });
        }
        // Checked in order, so a failure is reported once the bundles before it have arrived,
        // without waiting for those after it.
        for (const auto& f : fetches) {
            if (!f->done) return false;
            if (!f->ok) {
                Fail(o, f->error);
                return true;
            }
        }
        o.result_ = ReadAsset(*location, type);
        return true;
    };
    return op;
}

// Loads a template through an inner operation and makes one instance of it. With the bundles at
// hand, a call in frame 10 makes the inner load in frame 11; that load ends in frame 12, after
// this operation's own turn, and the instance appears in frame 13.
AssetOperationPtr AssetPackage::InstantiateAsync(const std::string& key, const InstantiationParameters& parameters) {
    AssetOperationPtr op = Make("Instantiate", key, true);
    if (!op || !op->valid_) return op;
    // Set before the test for a fault's poll, so an operation with a decided outcome is marked as
    // an instance too.
    op->isInstance_ = true;
    if (op->work_->poll) return op;
    // The parent may be destroyed while the template loads. The Ref shows that by becoming null;
    // the raw pointer in parameters is only tested for whether a parent was asked for.
    Ref<SceneObject> parent(parameters.parent);
    op->work_->poll = [this, parameters, parent, load = AssetOperationPtr{}](AssetOperation& o) mutable {
        if (!load) {
            load = LoadAssetAsync(o.key(), "template");
            return false;
        }
        if (!load->IsDone()) return false;
        AssetOperationPtr inner = load;
        std::shared_ptr<PrefabAsset> prefab;
        // The prefab, status and exception are taken out before Release, which clears the inner
        // operation's result. The inner load is released on success and on failure alike, so it
        // does not stay among the live operations.
        if (const auto* asset = inner->Result().get<std::shared_ptr<Object>>())
            prefab = std::dynamic_pointer_cast<PrefabAsset>(*asset);
        const bool failed = inner->Status() == AsyncOperationStatus::Failed;
        o.exception_ = inner->OperationException();
        Release(inner);
        if (failed) {
            o.status_ = AsyncOperationStatus::Failed;
            return true;
        }
        if (!prefab) return true;  // succeeded without a result
        // Fails the operation, through Pump, so that the instance is not made at the scene's root
        // without its parent.
        if (parameters.parent && !parent.get()) throw Error("the parent was destroyed before the instance was made");
        SceneObject* made = nullptr;
        if (parameters.setPositionRotation) {
            made = parent.get() ? Instantiate(prefab->templateAddress(), parameters.position, parameters.rotation,
                                              parent.get())
                                : Instantiate(prefab->templateAddress(), parameters.position, parameters.rotation);
        } else if (parent.get()) {
            made = Instantiate(prefab->templateAddress(), parent.get(), parameters.instantiateInWorldSpace);
        } else {
            made = Instantiate(prefab->templateAddress());
        }
        // The result refers to the object and does not own it: releasing the operation alone
        // leaves the instance in the scene, and ReleaseInstance destroys it.
        if (made) o.result_ = Ref<SceneObject>(made);
        return true;
    };
    return op;
}

}  // namespace Engine
