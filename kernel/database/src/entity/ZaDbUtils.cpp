// The shared database functions.
#include "database/entity/ZaDbUtils.h"

#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/object/ZaResBuf.h"

namespace {
// Line weight for each index. Indexes 24 to 27 repeat weight 0, and 28 and 29 both give -1, so
// several indexes can share one weight.
constexpr std::int16_t kZaDbUtilsLineWeights[32] = {0,   5,   9,   13,  15,  18,  20,  25, 30, 35, 40,
                                                    50,  53,  60,  70,  80,  90,  100, 106, 120, 140, 158,
                                                    200, 211, 0,   0,   0,   0,   -1,  -1, -2, -3};
/// The reverse search's copy: index 28 holds 0, so by layer is always 29.
constexpr std::int16_t kZaDbUtilsLineWeightsOut[32] = {0,   5,   9,   13,  15,  18,  20,  25, 30, 35, 40,
                                                       50,  53,  60,  70,  80,  90,  100, 106, 120, 140, 158,
                                                       200, 211, 0,   0,   0,   0,   0,   -1, -2, -3};
}  // namespace

// An index outside 0 to 31 gives by layer instead of reading past the table; index 7 gives 25.
ZaDb::LineWeight ZaDbUtils::lineWeightByIndex(std::int32_t index) {
  if (index < 0 || index > 31) return ZaDb::kLnWtByLayer;
  return ZaDb::LineWeight(kZaDbUtilsLineWeights[index]);
}

// The first match wins, so weight 0 gives index 0 and not 24; a weight that is not in the table
// gives 0xFFFF.
std::uint16_t ZaDbUtils::lineWeightIndex(ZaDb::LineWeight weight) {
  for (std::uint16_t i = 0; i < 32; ++i)
    if (kZaDbUtilsLineWeightsOut[i] == std::int16_t(weight)) return i;
  return 0xFFFF;
}

// Reads the object's present items for the application, adds copies of the chain behind them and
// writes the whole list back, so earlier items survive.
void ZaDbUtils::appendZevuXData(ZaDbObject* object, const ZaResBuf* chain) {
  ZaSmartPtr<ZaResBuf> existing = object->xData(ZaDbFileLiterals::kRegAppAcad);
  ZaSmartPtr<ZaResBuf> head = existing;
  // With no data yet, the list has to open with a 1001 item, which names the application owning
  // the items after it.
  if (!head) {
    head = ZaResBuf::newRb(1001);
    head->setString(ZaDbFileLiterals::kRegAppAcad);
  }
  ZaSmartPtr<ZaResBuf> last = head;
  while (last->next()) last = last->next();
  // The caller keeps its chain: its items are copied.
  for (const ZaResBuf* rb = chain; rb; rb = rb->next().get()) {
    ZaSmartPtr<ZaResBuf> item = ZaResBuf::newRb(rb->restype());
    item->copyFrom(rb);
    last = last->setNext(item.get());
  }
  ZaDbSystemInternals::getImpl(object)->setXData(head.get(), false, 0x8000, false, false);
}

// Order and length are kept, so position i means the same object in both arrays.
ZaArray<ZaDbObjectId> ZaDbUtils::stubPtrArrayToObjectIdsArray(const ZaArray<ZaDbStub*>& stubs) {
  ZaArray<ZaDbObjectId> ids;
  for (ZaDbStub* stub : stubs) ids.append(ZaDbObjectId(stub));
  return ids;
}

ZaArray<ZaDbStub*> ZaDbUtils::objectIdsArrayToStubPtrArray(const ZaArray<ZaDbObjectId>& ids) {
  ZaArray<ZaDbStub*> stubs;
  for (const ZaDbObjectId& id : ids) stubs.append(static_cast<ZaDbStub*>(id));
  return stubs;
}
