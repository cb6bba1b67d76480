// The names block records take when they are cloned between drawings, and
// nested references merged while a reference is loaded.
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaDbObject.h"

namespace zadb_blockmangle {
constexpr int kLoadClone = 4;
const ZaString kRefSuffix(L"|REF");

bool endsWithRef(const ZaString& name) {
  const int n = name.getLength(), k = kRefSuffix.getLength();
  return n >= k && name.mid(n - k) == kRefSuffix;
}
}  // namespace zadb_blockmangle

bool ZaDbBlockTableRecordImpl::mangleName(ZaDbSymbolTableRecord* record, int cloneType, int mode,
                                          const ZaString& name, int counter, const ZaString& xrefName) {
  using namespace zadb_blockmangle;
  const bool overlay = isOverlaid();
  if (isXRef() && !overlay) return false;
  if (overlay && mode != ZaDb::kDrcIgnore && mode != ZaDb::kDrcMangleName && mode != ZaDb::kDrcUnmangleName)
    return false;
  const ZaString stored = this->name();
  const bool anonymous = testFlag(kAnonymous) || (stored.getLength() > 0 && stored.getAt(0) == L'*');
  if (!anonymous) {
    const int common = overlay && mode != ZaDb::kDrcUnmangleName ? int(ZaDb::kDrcMangleName) : mode;
    return ZaDbSymbolTableRecordImpl::mangleName(record, cloneType, common, name, counter, xrefName);
  }
  ZaString result = stored;
  if (mode == ZaDb::kDrcXrefMangleName && cloneType == kLoadClone) {
    if (!endsWithRef(result)) result += kRefSuffix;
  } else if (mode == ZaDb::kDrcUnmangleName) {
    const int bar = result.getLength() > 1 ? result.mid(1).find(L'|') : -1;
    if (bar >= 0) result = result.left(bar + 1);
  }
  setKeyName(result);
  return true;
}

bool ZaDbBlockTableRecordImpl::mergeXrefTable(ZaDbIdPair& pair, ZaDbSymbolTable* table, ZaDbIdMapping& mapping,
                                              ZaDbSymbolTableRecord* record) {
  const bool placed = ZaDbSymbolTableRecordImpl::mergeXrefTable(pair, table, mapping, record);
  if (!isXRef() && !isOverlaid()) return placed;
  ZaSmartPtr<ZaDbBlockTableRecord> loading =
      ZaDbBlockTableRecord::cast(mapping.insertingXrefBlockId().safeOpenObject(ZaDb::kForRead).get());
  if (loading) ZaDbBlockTableRecordImpl::addNestedXrefId(loading.get(), pair.value());
  return placed;
}
