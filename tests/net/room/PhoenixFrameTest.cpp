// A channel frame's decoding against the general reading of the whole message (the tree of the
// frame, then its four keys): the frames the room hears most, the other shapes, every cut of them
// and changed bytes all give the same frame, or none, as that reading does.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/room/PhoenixChannels.h"
#include "serialization/MessagePackError.h"
#include "serialization/MsgPackWriter.h"

namespace {

using PhoenixChannels::Frame;
using PhoenixChannels::Payload;
using Bytes = std::vector<uint8_t>;

// The frame as the general reading gives it: the whole message as a tree, then the first entry
// of each of the four keys.
std::optional<Frame> GeneralReading(const Bytes& bytes) {
    // Declared outside the try because the entries found below are pointed to, not copied, so the
    // tree has to live until the frame is filled.
    Payload root;
    try {
        int readSize = 0;
        // readSize isn't compared with the message's length, so bytes after the first complete
        // value don't turn a frame into none.
        root = Payload::Deserialize(bytes, 0, readSize);
    } catch (const Ovani::MessagePack::MessagePackError&) {
        // Only this error type counts as "no frame"; an exception of another type leaves the
        // function and fails the test.
        return std::nullopt;
    }
    const auto* entries = root.TryGet<Ovani::MessagePack::MsgMap>();
    if (!entries) return std::nullopt;
    std::map<std::string, const Payload*> byKey;
    for (const auto& e : *entries) {
        // emplace leaves an existing key alone, so the first of two equal keys wins: topic "t"
        // followed by topic "u" keeps "t". Keys that aren't strings are passed over.
        if (const auto* key = e.key.TryGet<std::string>()) byKey.emplace(*key, &e.value);
    }
    // This has to come before the lookups below: operator[] on a missing key would insert a null
    // pointer, which the code there dereferences. Further keys are allowed, so a fifth one still
    // gives a frame.
    for (const char* key : {"topic", "event", "payload", "ref"}) {
        if (byKey.count(key) == 0) return std::nullopt;
    }
    // A value that is no string empties its field but doesn't reject the frame: event 5 gives a
    // frame without an event, while a missing event gives no frame.
    auto name = [](const Payload* value) -> std::optional<std::string> {
        if (const auto* s = value->TryGet<std::string>()) return *s;
        return std::nullopt;
    };
    Frame f;
    f.topic = name(byKey["topic"]);
    f.event = name(byKey["event"]);
    f.ref = name(byKey["ref"]);
    f.payload = *byKey["payload"];
    return f;
}

void ExpectSameFrame(const Bytes& bytes, const std::string& what) {
    const auto ours = PhoenixChannels::DecodeFrame(bytes);
    const auto general = GeneralReading(bytes);
    // Presence is compared first, since the fields can be read only when both sides hold a frame.
    // A failed ASSERT returns from this helper alone, so the caller's loop goes on to its next
    // case.
    ASSERT_EQ(ours.has_value(), general.has_value()) << what;
    if (!ours) return;
    EXPECT_EQ(ours->topic, general->topic) << what;
    EXPECT_EQ(ours->event, general->event) << what;
    EXPECT_EQ(ours->ref, general->ref) << what;
    EXPECT_TRUE(ours->payload == general->payload) << what;
}

using Write = std::function<void(Framework::MsgPackWriter&)>;
using Entries = std::vector<std::pair<std::string, Write>>;

void WriteMap(Framework::MsgPackWriter& w, const Entries& entries) {
    // The count comes from the list, which is a vector and not a map, so repeated keys are both
    // counted and written, in the order given.
    w.WriteMapHeader(static_cast<int>(entries.size()));
    for (const auto& [key, value] : entries) {
        w.Write(std::string_view(key));
        value(w);
    }
}
Bytes Message(const Entries& entries) {
    Framework::MsgPackWriter w;
    WriteMap(w, entries);
    return w.ToArray();
}
Write MapOf(Entries entries) {
    // The entries are captured by value and written only when the outer map reaches this value, so
    // maps can be nested before a writer exists.
    return [entries](Framework::MsgPackWriter& w) { WriteMap(w, entries); };
}
Write Text(std::string s) {
    return [s](Framework::MsgPackWriter& w) { w.Write(std::string_view(s)); };
}
Write Bin(Bytes b) {
    return [b](Framework::MsgPackWriter& w) { w.Write(std::span<const uint8_t>(b)); };
}
Write Int(int32_t v) {
    return [v](Framework::MsgPackWriter& w) { w.Write(v); };
}
const Write kNil = [](Framework::MsgPackWriter& w) { w.WriteNil(); };

struct Shape {
    const char* what;
    Bytes bytes;
};

std::vector<Shape> Shapes() {
    // 440 bytes is more than the 255 a one-byte length can express, so this payload needs a longer
    // length field.
    const Bytes event(440, 0x5a);
    // The response is a bin value whose single byte, 0x80, is itself an empty MessagePack map.
    const Write reply = MapOf({{"status", Text("ok")}, {"response", Bin({0x80})}});
    return {
        {"a relayed game event", Message({{"topic", Text("games:r1")}, {"event", Text("game_event_binary")}, {"payload", Bin(event)}, {"ref", kNil}})},
        {"a push's reply", Message({{"topic", Text("games:r1")}, {"event", Text("phx_reply")}, {"payload", reply}, {"ref", Text("12")}})},
        {"keys in another order", Message({{"ref", Text("3")}, {"payload", MapOf({{"response", Bin({})}, {"status", Text("error")}})},
                                           {"event", Text("phx_reply")}, {"topic", Text("phoenix")}})},
        {"a long event name (str 8)", Message({{"topic", Text(std::string(40, 't'))}, {"event", Text(std::string(300, 'e'))},
                                               {"payload", Bin(Bytes(70000, 1))}, {"ref", kNil}})},
        {"nil names", Message({{"topic", kNil}, {"event", kNil}, {"payload", Bin({})}, {"ref", kNil}})},
        {"a number for a name", Message({{"topic", Text("games:r1")}, {"event", Int(5)}, {"payload", Bin({})}, {"ref", Int(7)}})},
        {"a map payload of another shape", Message({{"topic", Text("t")}, {"event", Text("e")}, {"payload", MapOf({{"a", Int(1)}})}, {"ref", kNil}})},
        {"a reply without its response", Message({{"topic", Text("t")}, {"event", Text("phx_reply")}, {"payload", MapOf({{"status", Text("ok")}, {"x", Int(1)}})}, {"ref", Text("1")}})},
        {"a reply whose response is a map", Message({{"topic", Text("t")}, {"event", Text("phx_reply")},
                                                     {"payload", MapOf({{"status", Text("ok")}, {"response", MapOf({})}})}, {"ref", Text("1")}})},
        {"a status that is no string", Message({{"topic", Text("t")}, {"event", Text("phx_reply")},
                                                {"payload", MapOf({{"status", Int(0)}, {"response", Bin({})}})}, {"ref", Text("1")}})},
        {"a repeated status", Message({{"topic", Text("t")}, {"event", Text("phx_reply")},
                                       {"payload", MapOf({{"status", Text("ok")}, {"status", Text("ok")}})}, {"ref", Text("1")}})},
        {"a text payload", Message({{"topic", Text("t")}, {"event", Text("e")}, {"payload", Text("")}, {"ref", kNil}})},
        {"a fifth key", Message({{"topic", Text("t")}, {"event", Text("e")}, {"payload", Bin({})}, {"ref", kNil}, {"more", Int(1)}})},
        {"a key missing", Message({{"topic", Text("t")}, {"event", Text("e")}, {"payload", Bin({})}})},
        {"a repeated key", Message({{"topic", Text("t")}, {"topic", Text("u")}, {"payload", Bin({})}, {"ref", kNil}})},
        {"an unknown key instead of one", Message({{"topic", Text("t")}, {"event", Text("e")}, {"payload", Bin({})}, {"reff", kNil}})},
        {"not a map", Bytes{0x94, 0xc0, 0xc0, 0xc0, 0xc0}},
        {"nothing", Bytes{}},
    };
}

TEST(PhoenixFrame, FramesReadAsTheGeneralReadingReadsThem) {
    for (const Shape& s : Shapes()) ExpectSameFrame(s.bytes, s.what);
    // A trailing byte after the message is not read by either.
    Bytes trailing = Shapes()[0].bytes;
    // 0xc1 is the byte MessagePack never assigns, so a decoder that read on would find no valid
    // value there.
    trailing.push_back(0xc1);
    ExpectSameFrame(trailing, "a trailing byte");
}

TEST(PhoenixFrame, CutsAndChangedBytesGiveWhatTheGeneralReadingGives) {
    for (const Shape& s : Shapes()) {
        // Leaves out the shape with the 70000-byte payload, which would need that many cuts and
        // three times as many changed copies; the 440-byte event still takes part.
        if (s.bytes.size() > 2000) continue;
        // Runs from the empty message to one byte short of the whole, which the test above
        // compares.
        for (size_t n = 0; n < s.bytes.size(); ++n) {
            ExpectSameFrame(Bytes(s.bytes.begin(), s.bytes.begin() + static_cast<std::ptrdiff_t>(n)), std::string(s.what) + " cut at " + std::to_string(n));
        }
        for (size_t i = 0; i < s.bytes.size(); ++i) {
            // Each flip changes one bit. On the leading 0x84, a map of four, 0x01 gives 0x85, a
            // map of five; 0x10 gives 0x94, an array of four; 0x80 gives 0x04, a plain integer.
            for (uint8_t flip : {0x01, 0x10, 0x80}) {
                Bytes changed = s.bytes;
                changed[i] ^= flip;
                ExpectSameFrame(changed, std::string(s.what) + " byte " + std::to_string(i) + " ^ " + std::to_string(flip));
            }
        }
    }
}

}  // namespace
