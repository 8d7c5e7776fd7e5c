/*
 * Builds the message texts of the serialization errors and names the format behind a MessagePack
 * code byte. The constructors put the finished text into the base class once, when the error is
 * thrown. The invalid-code error gets its format name from the lookup below, so that lookup must
 * give an answer for each byte value.
 */
#include "serialization/MessagePackError.h"

namespace Ovani::MessagePack {

// The code is printed in decimal: 0xc1 gives "code is invalid. code:193 format:(never used)".
InvalidCodeError::InvalidCodeError(uint8_t code)
    : MessagePackError("code is invalid. code:" + std::to_string(code) + " format:" + std::string(FormatName(code))),
      code_(code) {}

OverflowError::OverflowError() : MessagePackError("Arithmetic operation resulted in an overflow.") {}

ArgumentNullError::ArgumentNullError(std::string_view parameter)
    : InvalidDataError("Value cannot be null. (Parameter '" + std::string(parameter) + "')") {}

FormatterNotRegisteredError::FormatterNotRegisteredError(std::string_view typeName, std::string_view resolverName)
    : MessagePackError(std::string(typeName) + " is not registered in this resolver. resolver:" + std::string(resolverName)) {}

std::string_view FormatName(uint8_t code) {
    // Ascending order lets each range test check just its upper bound: 0x85 fails the first test
    // and passes the second, so it is a fixmap.
    if (code <= 0x7f) return "positive fixint";
    if (code <= 0x8f) return "fixmap";
    if (code <= 0x9f) return "fixarray";
    if (code <= 0xbf) return "fixstr";
    // Taking the top range out here leaves the switch with 0xc0 to 0xdf.
    if (code >= 0xe0) return "negative fixint";
    switch (code) {
        case 0xc0: return "nil";
        case 0xc1: return "(never used)";
        case 0xc2: return "false";
        case 0xc3: return "true";
        case 0xc4: return "bin 8";
        case 0xc5: return "bin 16";
        case 0xc6: return "bin 32";
        case 0xc7: return "ext 8";
        case 0xc8: return "ext 16";
        case 0xc9: return "ext 32";
        case 0xca: return "float 32";
        case 0xcb: return "float 64";
        case 0xcc: return "uint 8";
        case 0xcd: return "uint 16";
        case 0xce: return "uint 32";
        case 0xcf: return "uint 64";
        case 0xd0: return "int 8";
        case 0xd1: return "int 16";
        case 0xd2: return "int 32";
        case 0xd3: return "int 64";
        case 0xd4: return "fixext 1";
        case 0xd5: return "fixext 2";
        case 0xd6: return "fixext 4";
        case 0xd7: return "fixext 8";
        case 0xd8: return "fixext 16";
        case 0xd9: return "str 8";
        case 0xda: return "str 16";
        case 0xdb: return "str 32";
        case 0xdc: return "array 16";
        case 0xdd: return "array 32";
        case 0xde: return "map 16";
        // The one value left at this point is 0xdf.
        default: return "map 32";
    }
}

}  // namespace Ovani::MessagePack
