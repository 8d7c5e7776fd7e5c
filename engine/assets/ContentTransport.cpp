/*
 * Answers fetches from a local folder, spreading each one over two passes of the frame loop. Both
 * fetch calls only queue a record; the loop handler later walks the queue, reports half the file
 * size on its first visit, and on the second takes the record out, reads the file and runs the
 * callbacks. Because callbacks run only from the handler, a caller holds its id before any report
 * arrives. Forced statuses and hangs are looked up by the path under the base, after query and
 * fragment are cut off.
 */
#include "engine/assets/ContentTransport.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/loop/PlayerLoop.h"

namespace Engine {

FileTransport::FileTransport(PlayerLoop& loop, std::string baseUrl, std::filesystem::path root)
    : loop_(loop), base_(std::move(baseUrl)), root_(std::move(root)) {
    handler_ = loop_.AddHandler(LoopPhase::MainThreadQueue, [this] { Pump(); });
}

// The handler captures this, so it has to leave the loop before the object goes. Requests still
// queued are dropped without their done being run.
FileTransport::~FileTransport() { loop_.RemoveHandler(handler_); }

ContentTransport::RequestId FileTransport::Fetch(const std::string& url, Progress progress, Done done) {
    return Start(url, {}, false, std::move(progress), std::move(done));
}

ContentTransport::RequestId FileTransport::FetchToFile(const std::string& url, const std::filesystem::path& path,
                                                       Progress progress, Done done) {
    return Start(url, path, true, std::move(progress), std::move(done));
}

ContentTransport::RequestId FileTransport::Start(const std::string& url, std::filesystem::path target, bool toFile,
                                                 Progress progress, Done done) {
    // This entry stays after the request ends or is cancelled, unlike the one in pending_.
    requests_.push_back(url);
    const RequestId id = next_++;
    pending_.push_back(Pending{id, url, std::move(target), toFile, std::move(progress), std::move(done), 0});
    return id;
}

void FileTransport::Cancel(RequestId id) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (it->id == id) {
            pending_.erase(it);
            return;
        }
    }
}

void FileTransport::SetStatus(const std::string& relativePath, int statusCode) {
    if (statusCode == 0) {
        statuses_.erase(relativePath);
    } else {
        statuses_[relativePath] = statusCode;
    }
}

void FileTransport::SetHang(const std::string& relativePath, bool hang) { hangs_[relativePath] = hang; }

namespace {

// The path under the base, without query or fragment; empty when the URL is not under the base
// or the path steps outside it.
std::string RelativeOf(const std::string& url, const std::string& base) {
    if (url.compare(0, base.size(), base) != 0) return {};
    std::string rel = url.substr(base.size());
    // What follows the base as "a/b.json?v=2" becomes "a/b.json", while "a/../b" comes back empty
    // from the loop below.
    const size_t cut = rel.find_first_of("?#");
    if (cut != std::string::npos) rel.resize(cut);
    // A leading slash would make the path absolute, and root_ / rel would then discard root_. A
    // backslash separates folders on Windows, but the loop below splits on '/' alone.
    if (rel.empty() || rel.front() == '/' || rel.find('\\') != std::string::npos) return {};
    std::stringstream parts(rel);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") return {};
    }
    return rel;
}

}  // namespace

FetchResult FileTransport::Serve(const Pending& p) const {
    FetchResult r;
    const std::string rel = RelativeOf(p.url, base_);
    if (rel.empty()) {
        r.statusCode = 404;
        r.error = "not under the served base";
        return r;
    }
    // Checked before the disk, so a path can be given a status whether or not its file exists.
    if (auto it = statuses_.find(rel); it != statuses_.end()) {
        r.statusCode = it->second;
        r.error = "status " + std::to_string(it->second);
        return r;
    }
    std::ifstream in(root_ / rel, std::ios::binary);
    if (!in) {
        r.statusCode = 404;
        r.error = "no such file";
        return r;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    r.body = bytes.str();
    r.receivedBytes = static_cast<int64_t>(r.body.size());
    r.statusCode = 200;
    r.ok = true;
    if (p.toFile) {
        std::error_code ec;
        // A failure is not read from ec; the stream below then cannot open and the check after the
        // write reports it.
        if (p.target.has_parent_path()) std::filesystem::create_directories(p.target.parent_path(), ec);
        std::ofstream out(p.target, std::ios::binary | std::ios::trunc);
        out.write(r.body.data(), static_cast<std::streamsize>(r.body.size()));
        if (!out) {
            r.ok = false;
            r.error = "cannot write " + p.target.string();
        }
        // receivedBytes was taken earlier, so a fetch to a file still reports its size.
        r.body.clear();
    }
    return r;
}

void FileTransport::Pump() {
    // Work on a snapshot: a completion may start new requests, which wait for the next frame.
    std::vector<RequestId> ids;
    ids.reserve(pending_.size());
    for (const Pending& p : pending_) ids.push_back(p.id);
    for (RequestId id : ids) {
        // Each id is looked up afresh, because an earlier callback may have cancelled this request
        // or added others, which invalidates iterators into pending_.
        auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; });
        if (it == pending_.end()) continue;
        const std::string rel = RelativeOf(it->url, base_);
        // Tested before the stage, so a hanging request keeps its place and goes on from there
        // once the hang is lifted.
        if (auto h = hangs_.find(rel); h != hangs_.end() && h->second) continue;
        if (it->stage == 0) {
            it->stage = 1;
            std::error_code ec;
            const auto size = static_cast<int64_t>(std::filesystem::file_size(root_ / rel, ec));
            // A 10-byte file reports 5 of 10. A missing file sets ec, reports nothing here and
            // becomes a 404 on the next visit.
            if (!ec && size > 1 && it->progress) it->progress(size / 2, size);
            continue;
        }
        // Taken out of the queue before its callbacks run, so they may start or cancel requests
        // without disturbing this record.
        Pending done = std::move(*it);
        pending_.erase(it);
        FetchResult r = Serve(done);
        if (r.ok && done.progress) done.progress(r.receivedBytes, r.receivedBytes);
        if (done.done) done.done(r);
    }
}

}  // namespace Engine
