#pragma once
// A request of the table with reply handling of its own: `<Name>Request` derives from the
// table's base and overrides ResponseCallback, defined in the area's .cpp.
#include "pipeline/ApiRequest.h"

#define OVANI_API_REQUEST_HANDLED(Name, Path, BodyType, ReplyType) \
    OVANI_API_REQUEST(Name, Path, BodyType, ReplyType)             \
    class Name##Request : public Name##RequestBase {               \
    protected:                                                     \
        void ResponseCallback() override;                          \
    };
