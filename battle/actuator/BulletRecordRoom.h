#pragma once
// The room of the creation records bullets keep, handed on from bullet to bullet on this thread:
// each battle's pools make their bodies afresh, and a new body copying its first record in took
// new blocks for its Guid and its kind's text. A body that goes leaves its record's strings here,
// and a body whose room is too small for the record it is set up from takes the best-fitting one
// left, so the bodies of the next battle copy their records into the room of the last one's.
#include <cstddef>

#include "battle/field/ObjectSetUp.h"

namespace Ovani::BulletRecordRoom {

// Makes `room` (a record's kept storage) large enough for `record`'s strings when a record left
// here is; what was in it is dropped. With `namesItself` (a parent, which names itself in its
// record for its children) the Guid's room holds a Guid's text whatever the record came with. Only storage moves: `room` is overwritten by the caller next.
void Fit(BulletCreateParam& room, const BulletCreateParam& record, bool namesItself);

// Leaves `room`'s strings to the next bullets of this thread (a bounded number, the largest kept).
void Leave(BulletCreateParam& room);

// The records left and not yet taken, for tests.
std::size_t LeftCount();

}  // namespace Ovani::BulletRecordRoom
