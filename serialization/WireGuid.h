#pragma once
// A Guid's wire text: only the bare 36-character (hyphenated) and 32-digit forms. The braces,
// parentheses and surrounding blanks the text parser also knows are not a wire form, so a Guid
// read alone and a Guid read as a record's member accept the same texts.
#include <string_view>

#include "engine/core/Guid.h"

namespace Ovani::MessagePack {

bool TryParseWireGuid(std::string_view text, Engine::Guid& result);

}  // namespace Ovani::MessagePack
