#pragma once
// Parsing into a document that is kept and reused: for text read often and thrown away at once
// (a check of a peer's parameters on every creation event), so that each read does not build its
// node list and string store anew.
#include <string_view>

#include "engine/json/JsonUtility.h"

namespace Engine::Json {

// As Document::Parse, into `doc`, whose earlier contents are replaced (its storage is kept).
// Throws JsonException as Parse does; `doc` then holds nothing of use.
void ParseInto(std::string_view text, const JsonLimits& limits, Document& doc);

}  // namespace Engine::Json
