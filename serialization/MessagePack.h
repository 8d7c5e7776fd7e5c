#pragma once
// The serializer: formatters, resolvers and the serialize/deserialize entry points. Include this
// header (and the game's resolvers from serialization/resolvers/) rather than the parts.
#include "serialization/Collections.h"
#include "serialization/Formatter.h"
#include "serialization/MsgObject.h"
#include "serialization/Record.h"
#include "serialization/StandardFormatters.h"
#include "serialization/StandardResolvers.h"
#include "serialization/TypeOf.h"
#include "serialization/MessagePackSerializer.h"
