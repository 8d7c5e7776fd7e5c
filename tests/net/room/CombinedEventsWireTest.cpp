// The batch record's own writer and reader against the map codec: the writer's bytes are the
// codec's for every size class of count, code, length and payload; the reader gives what the codec
// reads from those bytes, and declines (leaving them to the codec) every other form, every cut
// and every changed byte, without a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/room/CombinedEventsWire.h"
#include "serialization/MsgPackReader.h"
#include "serialization/MsgPackWriter.h"
#include "serialization/PythonMsgpack.h"

namespace {

using Ovani::CombinedEventsParameter;
using Entry = CombinedEventsParameter::EventParameter;
using Bytes = std::vector<uint8_t>;

Bytes CodecBytes(const std::vector<Entry>& events, const Bytes& payload) {
    CombinedEventsParameter batch;
    batch.events = events;
    batch.bytes = Framework::Serialize::ArraySegment(payload);
    Framework::MsgPackWriter w;
    batch.PackMap(w);
    return w.ToArray();
}

// What the map codec reads from the bytes.
CombinedEventsParameter CodecRead(std::span<const uint8_t> bytes) {
    Framework::MsgPackReader r(bytes);
    CombinedEventsParameter batch;
    batch.UnpackMap(r);
    return batch;
}

Bytes OurBytes(const std::vector<Entry>& events, const Bytes& payload) {
    Framework::MsgPackWriter w;
    Ovani::WriteCombinedEvents(w, events, payload);
    return w.ToArray();
}

struct Shape {
    const char* what;
    std::vector<Entry> events;
    Bytes payload;
};

std::vector<Shape> Shapes() {
    std::vector<Entry> sixteen(16, Entry{1000, 7});
    std::vector<Entry> many;
    for (int i = 0; i < 3000; ++i) many.push_back({static_cast<uint16_t>(i * 37 % 65536), static_cast<uint16_t>(i % 300)});
    return {
        {"two small", {{1000, 12}, {1005, 0}}, Bytes(12, 0x42)},
        {"codes and lengths at every width bound", {{0, 127}, {127, 128}, {128, 255}, {255, 256}, {256, 65535}, {65535, 0}},
         Bytes(300, 0x11)},
        {"fifteen entries (fixarray)", std::vector<Entry>(15, Entry{1000, 1}), Bytes(15, 1)},
        {"sixteen entries (array 16)", sixteen, Bytes(16 * 7, 2)},
        {"3000 entries", many, Bytes(70000, 3)},
        {"no payload bytes", {{1000, 0}, {1001, 0}}, Bytes()},
        {"bin 8 bound", {{1000, 255}, {1001, 0}}, Bytes(255, 4)},
        {"bin 16 from 256", {{1000, 256}, {1001, 0}}, Bytes(256, 5)},
        {"bin 32 past 65535", {{1000, 65535}, {1001, 1}}, Bytes(65536, 6)},
    };
}

TEST(CombinedEventsWire, WritesTheCodecsBytesAndReadsWhatTheCodecReads) {
    for (const Shape& s : Shapes()) {
        const Bytes written = OurBytes(s.events, s.payload);
        ASSERT_EQ(written, CodecBytes(s.events, s.payload)) << s.what;
        const auto view = Ovani::ReadWrittenCombinedEvents(written);
        ASSERT_TRUE(view.has_value()) << s.what;
        const auto codec = CodecRead(written);
        ASSERT_TRUE(codec.events.has_value());
        EXPECT_EQ(view->events, *codec.events) << s.what;
        EXPECT_EQ(Bytes(view->bytes.begin(), view->bytes.end()), Bytes(codec.bytes.span().begin(), codec.bytes.span().end())) << s.what;
        // The view lies inside what was read: nothing is copied.
        if (!s.payload.empty()) {
            EXPECT_GE(view->bytes.data(), written.data());
            EXPECT_LE(view->bytes.data() + view->bytes.size(), written.data() + written.size());
        }
    }
}

// Other forms the codec reads (python3-msgpack's own, keys swapped, an unknown key, nil bytes,
// a trailing byte) are not read here; the ones in this reader's forms give the codec's values.
TEST(CombinedEventsWire, OtherFormsAreLeftToTheCodec) {
    const auto hex = OvaniTest::FromHex;
    const std::string events = "a6" + OvaniTest::ToHex(Bytes{'e', 'v', 'e', 'n', 't', 's'});
    const std::string bytesKey = "a5" + OvaniTest::ToHex(Bytes{'b', 'y', 't', 'e', 's'});
    const std::string entry = "82a9" + OvaniTest::ToHex(Bytes{'e', 'v', 'e', 'n', 't', 'C', 'o', 'd', 'e'}) + "cd03e8" + "a6" +
                              OvaniTest::ToHex(Bytes{'l', 'e', 'n', 'g', 't', 'h'}) + "02";
    struct Case {
        const char* what;
        std::string hex;
        bool readHere;
    };
    const std::vector<Case> cases = {
        {"as written", "82" + events + "91" + entry + bytesKey + "c4020102", true},
        {"wider forms than needed", "82" + events + "dc0001" + entry + bytesKey + "c600000002" + "0102", true},
        {"keys swapped", "82" + bytesKey + "c4020102" + events + "91" + entry, false},
        {"an unknown key", "83" + events + "91" + entry + bytesKey + "c4020102" + "a178" + "01", false},
        {"nil bytes", "82" + events + "91" + entry + bytesKey + "c0", false},
        {"nil list", "82" + events + "c0" + bytesKey + "c4020102", false},
        {"a trailing byte", "82" + events + "91" + entry + bytesKey + "c4020102" + "00", false},
        {"a signed code", "82" + events + "91" + "82a9" + OvaniTest::ToHex(Bytes{'e', 'v', 'e', 'n', 't', 'C', 'o', 'd', 'e'}) + "d005" +
                              "a6" + OvaniTest::ToHex(Bytes{'l', 'e', 'n', 'g', 't', 'h'}) + "02" + bytesKey + "c4020102",
         false},
    };
    for (const Case& c : cases) {
        const Bytes bytes = hex(c.hex);
        const auto view = Ovani::ReadWrittenCombinedEvents(bytes);
        EXPECT_EQ(view.has_value(), c.readHere) << c.what;
        if (!view) continue;
        const auto codec = CodecRead(bytes);
        EXPECT_EQ(view->events, *codec.events) << c.what;
        EXPECT_EQ(Bytes(view->bytes.begin(), view->bytes.end()), Bytes(codec.bytes.span().begin(), codec.bytes.span().end())) << c.what;
    }
}

TEST(CombinedEventsWire, CutsAndChangedBytesAreDeclinedOrReadAsTheCodecReadsThem) {
    const Bytes written = OurBytes({{1000, 3}, {300, 2}, {65535, 0}}, Bytes{1, 2, 3, 4, 5});
    for (size_t n = 0; n < written.size(); ++n) {
        EXPECT_FALSE(Ovani::ReadWrittenCombinedEvents(std::span<const uint8_t>(written.data(), n)).has_value()) << n;
    }
    // A list that states more entries than the bytes could hold is declined before any reserve.
    EXPECT_FALSE(Ovani::ReadWrittenCombinedEvents(OvaniTest::FromHex("82a6" + OvaniTest::ToHex(Bytes{'e', 'v', 'e', 'n', 't', 's'}) + "dcffff"))
                     .has_value());
    for (size_t i = 0; i < written.size(); ++i) {
        for (uint8_t flip : {0x01, 0x80, 0xff}) {
            Bytes changed = written;
            changed[i] ^= flip;
            const auto view = Ovani::ReadWrittenCombinedEvents(changed);
            if (!view) continue;
            // Whatever is still read here is what the codec reads.
            const auto codec = CodecRead(changed);
            ASSERT_TRUE(codec.events.has_value()) << i;
            EXPECT_EQ(view->events, *codec.events) << i;
            EXPECT_EQ(Bytes(view->bytes.begin(), view->bytes.end()), Bytes(codec.bytes.span().begin(), codec.bytes.span().end())) << i;
        }
    }
}

}  // namespace
