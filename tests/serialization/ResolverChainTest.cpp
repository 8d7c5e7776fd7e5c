// The resolver chain of the save records, the slim map resolver, the socket resolver and the
// default resolver set at engine load.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "FormatterTestSupport.h"
#include "engine/core/Debug.h"
#include "engine/core/Guid.h"
#include "engine/math/Vector.h"
#include "serialization/resolvers/GeneratedResolver.h"
#include "serialization/resolvers/ReflectionResolvers.h"
#include "serialization/resolvers/SocketResolver.h"

using namespace OvaniTest;
namespace R = Framework::Serialize::Resolvers;
namespace F = Framework::Serialize::Formatters;
using MP::Dictionary;
using MP::DictionarySlim;
using MP::List;
using MP::MsgObject;

namespace {

// Has a 32-bit underlying type, so the fixed-width form of On (five bytes) is easy to tell from
// the smallest form (one byte).
enum class Mode : int32_t { Off = 0, On = 1 };
// LateEnum and WrongEntry each belong to one registration test. Registered entries and cached
// answers outlive a test, so sharing these types would make results depend on test order.
enum class LateEnum : int32_t { A = 0 };
enum class WrongEntry : int32_t { A = 0 };

// Carries a member table without the keyed mark, so the contractless record formatter serves it.
struct Plain {
    int32_t a = 0;
    OVANI_RECORD(Plain, Field("a", &Plain::a));
};

// Has no member table, which leaves the chain with no way to build a formatter for it.
struct NoTable {};

// Formatters are looked up by exact type, so deriving from a served list does not make this type
// served.
struct DerivedList : List<int32_t> {};

// Relies on the core being the first member of the chain. Asking it directly bypasses the answers
// the chain has cached.
const MP::IFormatterResolver& Core() {
    return *R::MsgPackResolver::Resolvers()[0];
}

// A caching resolver that counts how often it computes an answer.
class CountingResolver final : public MP::CachingResolver {
public:
    std::string_view Name() const override { return "CountingResolver"; }
    // Mutable because Compute is const, atomic because several threads may ask the resolver at
    // once.
    mutable std::atomic<int> computed{0};

private:
    // Answers "no formatter" for every type, so the count shows whether a null answer is
    // remembered or computed again.
    MP::FormatterPtr Compute(const MP::TypeInfo&) const override {
        ++computed;
        return nullptr;
    }
};

}  // namespace

TEST(MsgPackResolverTest, ChainOrderAndPerTypeAnswers) {
    const auto& chain = R::MsgPackResolver::Instance();
    // One object per type through the chain; the core alone makes a new one per call.
    EXPECT_EQ(chain.GetFormatter<Mode>(), chain.GetFormatter<Mode>());
    // Both results stay alive until the comparison ends, so different addresses really mean two
    // objects and not one reused allocation.
    EXPECT_NE(Core().Create(MP::TypeOf<Mode>()), Core().Create(MP::TypeOf<Mode>()));
    // The game's own forms win over the package's for enums, lists, dictionaries, dates, durations.
    EXPECT_EQ(PackHex(Mode::On), "d200000001");
    // The same value takes two forms: the chain writes d2, the int 32 marker, plus four big-endian
    // bytes, while the standard resolver writes the one-byte 01.
    EXPECT_EQ(PackHex(Mode::On, MP::StandardResolver()), "01");
    // The casts check which class answered, which bytes alone may not reveal. A cast gives null
    // both for another formatter class and for no formatter.
    EXPECT_NE(dynamic_cast<const F::MsgPackListFormatter<int16_t>*>(chain.GetFormatter<List<int16_t>>()), nullptr);
    EXPECT_NE((dynamic_cast<const F::MsgPackDictionaryFormatter<int16_t, int16_t>*>(
                  chain.GetFormatter<Dictionary<int16_t, int16_t>>())),
              nullptr);
    EXPECT_NE(dynamic_cast<const F::MsgPackDateTimeFormatter*>(chain.GetFormatter<Engine::DateTime>()), nullptr);
    EXPECT_NE(dynamic_cast<const F::MsgPackTimeSpanFormatter*>(chain.GetFormatter<Engine::TimeSpan>()), nullptr);
    EXPECT_NE(dynamic_cast<const F::MsgPackArrayFormatter<Mode>*>(chain.GetFormatter<std::vector<Mode>>()), nullptr);
    EXPECT_NE(dynamic_cast<const F::MsgPackArrayFormatter<Plain>*>(chain.GetFormatter<std::vector<Plain>>()), nullptr);
    EXPECT_NE(dynamic_cast<const F::ReflectionContractlessObjectFormatterAllowPrivate<Plain>*>(chain.GetFormatter<Plain>()),
              nullptr);
    // This list type is itself a record with the keyed mark, so it gets the keyed record
    // formatter, unlike Plain above.
    EXPECT_NE(dynamic_cast<const F::ReflectionObjectFormatter<F::MsgPackList<int32_t>>*>(
                  chain.GetFormatter<F::MsgPackList<int32_t>>()),
              nullptr);
    // Nullable forms, primitives and engine values pass the core by.
    for (const MP::TypeInfo* t : {&MP::TypeOf<std::optional<Mode>>(), &MP::TypeOf<std::optional<Engine::DateTime>>(),
                                  &MP::TypeOf<std::optional<Engine::Vector3>>(), &MP::TypeOf<int32_t>(),
                                  &MP::TypeOf<Engine::Vector3>(), &MP::TypeOf<DerivedList>(), &MP::TypeOf<std::string>()}) {
        SCOPED_TRACE(t->name);
        // A null from the core lets the chain go on to its later members. DerivedList is in the
        // list too, but there no later member answers either.
        EXPECT_EQ(Core().Create(*t), nullptr);
    }
    // The core declined the optional itself, yet the value inside has the core's five-byte form:
    // the formatter for the optional gets its inner formatter from the whole chain.
    EXPECT_EQ(PackHex(std::optional<Mode>(Mode::On)), "d200000001");
    Engine::Guid id("0f8fad5b-d9cb-469f-a165-70867728950e");
    std::string text = id.ToString();
    // d9 marks a string with a one-byte length, and 0x24 is 36: 32 hex digits and four hyphens.
    EXPECT_EQ(PackHex(id), "d924" + ToHex(Bytes(text.begin(), text.end())));
    EXPECT_EQ(UnpackHex<Engine::Guid>(PackHex(id)), id);
    int readSize = 0;
    EXPECT_THROW(UnpackHex<Engine::Guid>(StrHex("nope"), readSize), MP::InvalidDataError);
    // 93 opens an array of three and each ca marks a float 32: 1 is 3f800000, 2 is 40000000, 3 is
    // 40400000.
    EXPECT_EQ(PackHex(Engine::Vector3(1, 2, 3)), "93ca3f800000ca40000000ca40400000");
    // A type no member serves has no formatter, and the serializer says so.
    EXPECT_EQ(chain.GetFormatter<DerivedList>(), nullptr);
    EXPECT_EQ(chain.GetFormatter<NoTable>(), nullptr);
    // A try block instead of EXPECT_THROW, because the message must name both the resolver and the
    // type. ADD_FAILURE covers the case where nothing is thrown.
    try {
        PackHex(NoTable{});
        ADD_FAILURE() << "no formatter expected";
    } catch (const MP::FormatterNotRegisteredError& e) {
        EXPECT_NE(std::string(e.what()).find(" is not registered in this resolver. resolver:Framework.Serialize.Resolvers.MsgPackResolver"),
                  std::string::npos);
        EXPECT_NE(std::string(e.what()).find("NoTable"), std::string::npos);
    }
}

TEST(MsgPackResolverTest, RegistrationWinsAndIsReadOnceAndLogsItsStart) {
    // Must exist before the registration call, or the start message would be logged with nothing
    // capturing it.
    Engine::LogCapture log;
    R::MsgPackResolver::RegisterMsgPackFormatter();
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "RegisterMsgPackFormatter"));
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0u);
    // The registered object itself is handed out, every time.
    auto bytes = Core().Create(MP::TypeOf<std::vector<uint8_t>>());
    EXPECT_EQ(bytes, Core().Create(MP::TypeOf<std::vector<uint8_t>>()));
    EXPECT_EQ(Core().Create(MP::TypeOf<List<std::string>>()), Core().Create(MP::TypeOf<List<std::string>>()));
    EXPECT_EQ(Core().Create(MP::TypeOf<Dictionary<uint64_t, int32_t>>()), Core().Create(MP::TypeOf<Dictionary<uint64_t, int32_t>>()));
    // The contrast case: a list type with no registered object gets a new formatter from each call
    // to the core.
    EXPECT_NE(Core().Create(MP::TypeOf<List<int64_t>>()), Core().Create(MP::TypeOf<List<int64_t>>()));
    // Bytes are written as an array of integers here, not as bin: 1 and 127 fit in one byte each,
    // 128 needs the uint 8 form cc80.
    EXPECT_EQ(PackHex(std::vector<uint8_t>{1, 127, 128}), "93017fcc80");

    // A formatter registered after its type was first asked for is never seen for it.
    const auto* first = R::MsgPackResolver::Instance().GetFormatter<LateEnum>();
    R::MsgPackResolverCore::RegisterFormatter<LateEnum>(std::make_shared<MP::StandardEnumFormatter<LateEnum>>());
    EXPECT_EQ(R::MsgPackResolver::Instance().GetFormatter<LateEnum>(), first);
    EXPECT_EQ(PackHex(LateEnum::A), "d200000000");

    // A registry entry that does not serve its type fails its first request with an invalid cast.
    R::MsgPackResolverCore::RegisterFormatterObject(MP::TypeOf<WrongEntry>(), std::make_shared<MP::PrimitiveFormatter<int32_t>>());
    EXPECT_THROW(R::MsgPackResolver::Instance().GetFormatter<WrongEntry>(), MP::InvalidCastError);
}

TEST(MsgPackResolverTest, AnAnswerOfNoneIsKeptAndConcurrentFirstRequestsComputeOnce) {
    CountingResolver counting;
    EXPECT_EQ(counting.GetFormatter<NoTable>(), nullptr);
    EXPECT_EQ(counting.GetFormatter<NoTable>(), nullptr);
    // Two requests, one computation: a null answer is stored like any other. Treating null as "not
    // asked yet" would give 2.
    EXPECT_EQ(counting.computed.load(), 1);
    std::vector<std::thread> threads;
    // Plain is new to this resolver, so all eight threads compete for a first answer.
    for (int i = 0; i < 8; ++i) threads.emplace_back([&] { counting.GetFormatter<Plain>(); });
    for (auto& t : threads) t.join();
    // One computation for NoTable plus one for Plain. Threads that each computed their own answer
    // could push this up to 9.
    EXPECT_EQ(counting.computed.load(), 2);
}

TEST(SlimMapResolverTest, AnswersSlimMapsOnly) {
    const auto& slim = R::SlimMapResolver::Instance();
    using UintString = DictionarySlim<uint32_t, std::string>;
    using StringUint = DictionarySlim<std::string, uint32_t>;
    using UintStringFormatter = F::SlimMapFormatter<uint32_t, std::string>;
    using StringUintFormatter = F::SlimMapFormatter<std::string, uint32_t>;
    const auto* a = slim.GetFormatter<UintString>();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(dynamic_cast<const UintStringFormatter*>(a), nullptr);
    EXPECT_EQ(a, slim.GetFormatter<UintString>());
    EXPECT_NE(dynamic_cast<const StringUintFormatter*>(slim.GetFormatter<StringUint>()), nullptr);
    using Plain2 = Dictionary<uint32_t, std::string>;
    // Has the same key and value types as UintString, so the refusal depends on the map type
    // alone.
    EXPECT_EQ(slim.GetFormatter<Plain2>(), nullptr);
    EXPECT_EQ(slim.GetFormatter<List<int32_t>>(), nullptr);
    EXPECT_EQ(slim.GetFormatter<std::vector<int32_t>>(), nullptr);
    EXPECT_EQ(slim.GetFormatter<Plain>(), nullptr);
    EXPECT_EQ(slim.GetFormatter<Mode>(), nullptr);
    UintString m{{1, "a"}};
    // PackHex without a resolver argument uses MsgPackResolver, so this also shows that the full
    // chain serves slim maps. 81 is a map of one pair, 01 the key, a161 the text "a".
    EXPECT_EQ(PackHex(m), "8101a161");
    EXPECT_EQ(UnpackHex<UintString>("8101a161"), m);
    EXPECT_EQ(PackHex(std::optional<UintString>{}), "c0");
}

TEST(SocketResolverTest, FramesAreStringMapsOfUntypedValues) {
    const auto& socket = R::SocketResolver::Instance();
    using Frame = R::SocketResolver::Frame;
    EXPECT_EQ(socket.GetFormatter<Frame>(), socket.GetFormatter<Frame>());
    // The trailing 0 turns single floats off for this pair, which has no effect as the frame holds
    // no floats.
    Bytes frame = PythonEncode("[({'topic': 't', 'event': 'e', 'payload': {'a': [1, 2]}, 'ref': '1'}, 0)]").at(0);
    Frame a = MP::MessagePackSerializer::Deserialize<Frame>(frame, socket);
    Frame b = MP::MessagePackSerializer::Deserialize<Frame>(frame, socket);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a.at("topic").AsString(), "t");
    const MsgObject* list = a.at("payload").Find("a");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->AsArray().size(), 2u);
    EXPECT_EQ(list->AsArray()[1].AsInt64(), 2);
    // Both frames came from the same bytes through the same cached formatter, so changing one
    // shows that they share no values.
    a["topic"] = MsgObject("changed");
    EXPECT_EQ(b.at("topic").AsString(), "t");
    EXPECT_FALSE((MP::MessagePackSerializer::Deserialize<std::optional<Frame>>(FromHex("c0"), socket)).has_value());
    // Writing keeps the untyped widths and the key order.
    Frame out;
    // Inserted in an order that is not alphabetical: a sorted map would write "ref" first and fail
    // the byte comparison below.
    out["topic"] = MsgObject("room:1");
    out["ref"] = MsgObject(int32_t{7});
    Bytes written = MP::MessagePackSerializer::Serialize(out, socket);
    // The untyped int32 7 keeps its full width, d2 and four bytes, instead of shrinking to 07.
    EXPECT_EQ(ToHex(written), "82" + StrHex("topic") + StrHex("room:1") + StrHex("ref") + "d200000007");
    EXPECT_EQ(PythonDecode({written}).at(0), "{str:topic:str:room:1,str:ref:int:7}");
    // Records of the game have no formatter here.
    EXPECT_EQ(socket.GetFormatter<Plain>(), nullptr);
    EXPECT_THROW(MP::MessagePackSerializer::Serialize(Plain{}, socket), MP::FormatterNotRegisteredError);
    // 93 opens an array where a frame needs a map, so decoding fails at the first byte.
    EXPECT_THROW(MP::MessagePackSerializer::Deserialize<Frame>(FromHex("93010203"), socket), MP::InvalidCodeError);
}

namespace {

// Has no member table, so serializing it through the default resolver works only by way of the
// registered formatter below.
struct HalfVector3 {
    uint16_t x = 0, y = 0, z = 0;
};

// What a generated formatter looks like: a fixed array of the record's keyed members.
class HalfVector3Formatter final : public MP::IMessagePackFormatter<HalfVector3> {
public:
    // Returns the number of bytes written, not the end position: pos is absolute in the buffer,
    // hence the subtraction of offset.
    int Serialize(MP::ByteBuffer& bytes, int offset, const HalfVector3& v, const MP::IFormatterResolver&) const override {
        int pos = offset + MP::MessagePackBinary::WriteArrayHeader(bytes, offset, 3);
        // Takes the smallest form for each value. For {1, 2, 300} that is 01, 02 and cd012c, so
        // with the header the result is 1 + 1 + 1 + 3 = 6 bytes.
        for (uint16_t c : {v.x, v.y, v.z}) pos += MP::MessagePackBinary::WriteUInt64(bytes, pos, c);
        return pos - offset;
    }
    HalfVector3 Deserialize(MP::ByteView bytes, int offset, const MP::IFormatterResolver&, int& readSize) const override {
        int size = 0;
        int pos = offset;
        MP::MessagePackBinary::ReadArrayHeader(bytes, pos, size);
        pos += size;
        HalfVector3 v;
        // Visits the members in the order Serialize writes them; the array form has no names, so
        // position alone ties a value to its member.
        for (uint16_t* c : {&v.x, &v.y, &v.z}) {
            *c = MP::MessagePackBinary::ReadUInt16(bytes, pos, size);
            pos += size;
        }
        // size holds just the last value's length, so the total consumed is worked out from the
        // positions.
        readSize = pos - offset;
        return v;
    }
};

}  // namespace

TEST(DefaultResolverTest, TheEngineLoadCompositePutsTheGeneratedTableFirst) {
    Ovani::GeneratedResolver::Register<HalfVector3>(std::make_shared<HalfVector3Formatter>());
    // Installs the composite as the process-wide default, which the calls below that pass no
    // resolver depend on.
    Ovani::MessagePackResolverSetup::OnEngineLoaded();
    const MP::IFormatterResolver& d = MP::MessagePackSerializer::DefaultResolver();
    EXPECT_EQ(&d, &Ovani::MessagePackResolverSetup::Composite());
    EXPECT_EQ(ToHex(MP::MessagePackSerializer::Serialize(HalfVector3{1, 2, 300})), "930102cd012c");
    // The generated table declines int32_t, so the integer forms that follow come from a later
    // part of the composite.
    EXPECT_EQ(Ovani::GeneratedResolver::Instance().GetFormatter<int32_t>(), nullptr);
    // A bare integer payload in its smallest form; an array of positions as fixarrays of float 32.
    EXPECT_EQ(ToHex(MP::MessagePackSerializer::Serialize(int32_t{5})), "05");
    EXPECT_EQ(ToHex(MP::MessagePackSerializer::Serialize(int32_t{300})), "cd012c");
    std::vector<Engine::Vector3> positions{{1, 0, 0}, {0, 0, -1}};
    Bytes written = MP::MessagePackSerializer::Serialize(positions);
    // 92 opens the outer array, then each position is 93 and three float 32 values, 16 bytes
    // apiece. 1 is 3f800000 and -1 is bf800000.
    EXPECT_EQ(ToHex(written), "9293ca3f800000ca00000000ca0000000093ca00000000ca00000000cabf800000");
    auto back = MP::MessagePackSerializer::Deserialize<std::vector<Engine::Vector3>>(written);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].z, -1.0f);
    // Bytes are bin here, enums the smallest form, strings by byte count.
    EXPECT_EQ(ToHex(MP::MessagePackSerializer::Serialize(std::vector<uint8_t>{1, 2})), "c4020102");
    EXPECT_EQ(ToHex(MP::MessagePackSerializer::Serialize(Mode::On)), "01");
    // The LZ4 forms: short runs stay plain, long ones are wrapped, and both read back.
    std::vector<int32_t> many(200, 7);
    // Unwrapped, this array takes a three-byte header and 200 one-byte sevens, 203 bytes of highly
    // repetitive data.
    Bytes wrapped = MP::LZ4MessagePackSerializer::Serialize(many);
    EXPECT_TRUE(MP::Lz4Block::IsWrapped(wrapped));
    EXPECT_EQ(MP::LZ4MessagePackSerializer::Deserialize<std::vector<int32_t>>(wrapped), many);
    Bytes plain = MP::LZ4MessagePackSerializer::Serialize(int32_t{5});
    EXPECT_EQ(ToHex(plain), "05");
    // The LZ4 reader accepts plain input as well, so callers need not know which form was written.
    EXPECT_EQ(MP::LZ4MessagePackSerializer::Deserialize<int32_t>(plain), 5);
}

namespace {

// Used by one test alone, so its formatter is still unresolved when the threads start. Its members
// make each thread also need list, dictionary and nullable date formatters.
struct ThreadedSave {
    List<uint32_t> ids;
    Dictionary<uint64_t, bool> flags;
    std::optional<Engine::DateTime> savedAt;
    OVANI_RECORD(ThreadedSave, Field("ids", &ThreadedSave::ids), Field("flags", &ThreadedSave::flags),
                 Field("savedAt", &ThreadedSave::savedAt));
};

}  // namespace

TEST(MsgPackResolverTest, FirstUseFromManyThreadsAgreesOnOneFormatterAndOneForm) {
    ThreadedSave s;
    s.ids = {1, 2, 3};
    s.flags[9] = true;
    s.savedAt = Engine::DateTime(1970, 1, 1, 0, 0, 0, Engine::DateTimeKind::Utc);
    // Both vectors get their full size up front, so each thread writes its own element and nothing
    // reallocates while they run.
    std::vector<std::string> results(8);
    std::vector<const void*> formatters(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // i is captured by value because the loop changes it while threads run; the rest is shared
        // by reference and stays alive until the joins.
        threads.emplace_back([&, i] {
            formatters[i] = R::MsgPackResolver::Instance().GetFormatter<ThreadedSave>();
            results[i] = PackHex(s);
        });
    }
    for (auto& t : threads) t.join();
    // Slot 0 is the reference the other seven are compared with, and its bytes are then checked
    // against the expected form.
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(formatters[i], formatters[0]);
        EXPECT_EQ(results[i], results[0]);
    }
    // 8109c3 is the one-pair map from 9 to true. d6ff is a four-byte timestamp extension of type
    // -1 holding seconds since 1970, zero for the date above.
    EXPECT_EQ(results[0], "83" + StrHex("ids") + "93010203" + StrHex("flags") + "8109c3" + StrHex("savedAt") + "d6ff00000000");
    ThreadedSave back = UnpackHex<ThreadedSave>(results[0]);
    EXPECT_EQ(back.ids, s.ids);
    EXPECT_TRUE(back.flags.at(9));
    ASSERT_TRUE(back.savedAt.has_value());
    EXPECT_EQ(back.savedAt->Ticks(), s.savedAt->Ticks());
}
