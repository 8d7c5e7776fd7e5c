#pragma once
// Small helpers for the formatter tests: write a value through a resolver as hex, read hex back.
#include <string>

#include <gtest/gtest.h>

#include "PythonMsgpack.h"
#include "serialization/MessagePack.h"
#include "serialization/resolvers/MsgPackResolver.h"

namespace OvaniTest {

namespace MP = Ovani::MessagePack;

inline const MP::IFormatterResolver& SaveResolver() { return Framework::Serialize::Resolvers::MsgPackResolver::Instance(); }

template <class T>
std::string PackHex(const T& value, const MP::IFormatterResolver& r = SaveResolver()) {
    return ToHex(MP::MessagePackSerializer::Serialize(value, r));
}

// Reads a T from hex; readSize receives the bytes consumed.
template <class T>
T UnpackHex(const std::string& hex, int& readSize, const MP::IFormatterResolver& r = SaveResolver()) {
    Bytes bytes = FromHex(hex);
    return r.GetFormatterWithVerify<T>().Deserialize(bytes, 0, r, readSize);
}

template <class T>
T UnpackHex(const std::string& hex, const MP::IFormatterResolver& r = SaveResolver()) {
    int readSize = 0;
    T value = UnpackHex<T>(hex, readSize, r);
    EXPECT_EQ(readSize * 2, static_cast<int>(hex.size())) << "the whole item is consumed";
    return value;
}

// Hex of a MessagePack string item (fixstr).
inline std::string StrHex(const std::string& s) {
    return ToHex(Bytes{static_cast<uint8_t>(0xa0 + s.size())}) + ToHex(Bytes(s.begin(), s.end()));
}

}  // namespace OvaniTest
