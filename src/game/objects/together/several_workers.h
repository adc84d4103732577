#pragma once
// Work that several workers do together, one at each of the object's
// support points (the big ice, the big spider, the dragon): the order is
// taken only when that many workers are free and every support point can
// be reached from their barn. The snowball calls its pushers the same way.
// Main thread only.
#include "game/objects/subject_object.h"

namespace Map {

// Calls the object's workers all at once, one per place, as far as free
// ones are found. The operations queue serves an object that needs free
// workers only while that many are free, so workers called one per step
// would leave the last places empty for good.
void CallEveryWorker(cSubjectObject& object);

// One worker per support point the map gives (one to three), all free when
// ordered. A count of 0, or above the three points an object has, would
// wait for arrivals that never come.
void NeedWorkerPerSupport(cSubjectObject& object);

// The repair's cost (kind 2) as the hint shows it; until the hint shows,
// its worker amount is the number of workers needed. True when the store
// covers the cost.
bool SeveralWorkersCost(const cSubjectObject& object, ResourceAmounts& cost);

// Only the spend line, and only when the repair costs anything.
void SeveralWorkersHintKeys(const cSubjectObject& object, const char*& gain, const char*& spend,
                            const char*& third);

// The workers' controller finds the object reachable, and each support
// point in use has a path from the first support point of the workers'
// barn; false without a worker of the type, its barn or a path finder.
bool EverySupportReachable(const cSubjectObject& object, bool fromHome, bool freeOnly);

}  // namespace Map
