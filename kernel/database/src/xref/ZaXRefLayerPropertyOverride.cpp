// The host's overrides of referenced layers: the mask record on the
// dependent layer, and the comparison with the referenced drawing's layer
// for a layer that has no record.
#include "database/xref/ZaXRefLayerPropertyOverride.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/object/ZaResBuf.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "runtime/rx/ZaError.h"

// One switch for the whole process, on at start and shared by all databases. Only the adding of an
// override looks at it: queries and removals work the same while recording is off.
std::atomic<bool> ZaXRefLayerPropertyOverride::m_sOverridesEnabled{true};

namespace zadb_xlayerovr {
using Override = ZaXRefLayerPropertyOverride;

/// The bit of a type, -1 for a value outside the mask (enumerations hold
/// any value of their underlying type).
int bitOf(Override::XRefLayerPropertyOverrideType type) {
  const int bit = static_cast<int>(type);
  // The limit keeps the shifts by this bit defined, since shifting a 32-bit value by 32 or more,
  // or by a negative count, is undefined. Callers must test for -1 before they shift.
  return bit >= 0 && bit < 32 ? bit : -1;
}

// Throws when the id opens an object that is not a layer, so callers can use the result without a
// null test.
ZaSmartPtr<ZaDbLayerTableRecord> openLayer(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbLayerTableRecord> layer = ZaDbLayerTableRecord::cast(id.safeOpenObject(mode).get());
  if (!layer) throw ZaError(eNotThatKindOfClass);
  return layer;
}

/// The referenced drawing's own layer behind a host's dependent layer.
ZaSmartPtr<ZaDbLayerTableRecord> getXrefLayer(const ZaDbLayerTableRecord* host) {
  // An empty result here and below means there is nothing to compare with, which the queries
  // answer as "no override".
  if (!host->isDependent()) return {};
  ZaSmartPtr<ZaDbObject> object;
  if (host->xrefBlockId().openObject(object, ZaDb::kForRead) != eOk) return {};
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(object.get());
  ZaDbDatabase* xref = block ? block->xrefDatabase() : nullptr;
  if (!xref) return {};
  // The dependent name carries the drawing's name in front of the bar, while the referenced table
  // knows only the rest: "Plan|Walls" has its bar at 4, so mid(5) looks up "Walls". The search
  // starts at 1, so a leading bar is not taken as the separator.
  ZaString name = host->getName();
  const int bar = name.find(L'|', 1);
  if (bar >= 0) name = name.mid(bar + 1);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(xref->getLayerTableId().openObject(ZaDb::kForRead).get());
  const ZaDbObjectId id = table ? table->getAt(name) : ZaDbObjectId();
  ZaDbStub* stub = id;
  // While the flag is set, the id leads to the redirected layer instead of the drawing's own
  // record. It is cleared just for this one open and set again at once, because other users of the
  // id rely on the redirection.
  if (!stub || !stub->hasFlag(ZaDbStub::kStubRedirected)) return {};
  stub->setFlag(ZaDbStub::kStubRedirected, false);
  ZaSmartPtr<ZaDbObject> own;
  id.openObject(own, ZaDb::kForRead);
  stub->setFlag(ZaDbStub::kStubRedirected, true);
  return ZaDbLayerTableRecord::cast(own.get());
}

/// Both layers use the same standard linetype of their own drawings.
bool sameStandardLinetype(const ZaDbObjectId& a, ZaDbDatabase* dbA, const ZaDbObjectId& b, ZaDbDatabase* dbB) {
  // Ids of two databases never match, even for the same standard linetype, so each id is tested
  // against its own database's by-block, by-layer and continuous ids. Both sides must hit the same
  // one of the three.
  return (a == dbA->getLinetypeByBlockId() && b == dbB->getLinetypeByBlockId()) ||
         (a == dbA->getLinetypeByLayerId() && b == dbB->getLinetypeByLayerId()) ||
         (a == dbA->getLinetypeContinuousId() && b == dbB->getLinetypeContinuousId());
}

// Takes the type as an int so that a loop can count through the types; a value without a case
// counts as not different.
bool isLayerDataDifferent(const ZaDbLayerTableRecord* host, const ZaDbLayerTableRecord* xref, int type) {
  switch (type) {
    case Override::kOverrideOff: return host->isOff() != xref->isOff();
    case Override::kOverrideFrozen: return host->isFrozen() != xref->isFrozen();
    case Override::kOverrideLocked: return host->isLocked() != xref->isLocked();
    case Override::kOverridePlottable: return host->isPlottable() != xref->isPlottable();
    case Override::kOverrideColor: return !(host->color() == xref->color());
    case Override::kOverrideLinetype: {
      const ZaDbObjectId h = host->linetypeObjectId(), x = xref->linetypeObjectId();
      // Equal ids need no further test, and without both databases the standard linetypes can't be
      // looked up, so the answer is "not different". Otherwise differing ids count as a difference
      // unless both stand for the same standard linetype.
      if (h == x || !host->database() || !xref->database()) return false;
      return !sameStandardLinetype(x, xref->database(), h, host->database());
    }
    case Override::kOverrideLineWeight: return host->lineWeight() != xref->lineWeight();
    case Override::kOverrideTransparency: return !(host->transparency() == xref->transparency());
    case Override::kOverridePlotStyleName: return host->plotStyleName().compare(xref->plotStyleName()) != 0;
    case Override::kOverrideVPDFLT: return host->VPDFLT() != xref->VPDFLT();
    case Override::kOverrideDescription: return host->description().compare(xref->description()) != 0;
    default: return false;
  }
}

// Builds the two-node chain that getXdataOverride reads back: the application name under 1001,
// then the mask under 1071.
ZaSmartPtr<ZaResBuf> record(std::int32_t mask) {
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(Override::kAppName);
  head->setNext(ZaResBuf::newRb(1071).get())->setInt32(mask);
  return head;
}

/// The layer ids of the table, erased records skipped.
std::vector<ZaDbObjectId> layerIds(ZaDbDatabase* db) {
  // The ids are gathered before the caller touches a layer, so no table iterator is live while
  // layers are opened for write.
  std::vector<ZaDbObjectId> ids;
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getLayerTableId().safeOpenObject().get());
  if (!table) return ids;
  for (auto it = table->newIterator(); !it->done(); it->step())
    if (!it->getRecordId().isErased()) ids.push_back(it->getRecordId());
  return ids;
}

}  // namespace zadb_xlayerovr

// Returns -1 when there is no usable record, which differs from a mask of 0. Only the node
// directly after the application name is examined.
std::int32_t ZaXRefLayerPropertyOverride::getXdataOverride(const ZaDbObject* object) {
  ZaSmartPtr<ZaResBuf> chain = object ? object->xData(kAppName) : ZaSmartPtr<ZaResBuf>();
  ZaSmartPtr<ZaResBuf> mask = chain ? chain->next() : ZaSmartPtr<ZaResBuf>();
  return mask && mask->restype() == 1071 ? mask->getInt32() : -1;
}

bool ZaXRefLayerPropertyOverride::hasXRefLayerOverride(const ZaDbObjectId& layerId,
                                                       XRefLayerPropertyOverrideType type) {
  using namespace zadb_xlayerovr;
  ZaSmartPtr<ZaDbLayerTableRecord> layer = openLayer(layerId, ZaDb::kForRead);
  const std::int32_t mask = getXdataOverride(layer.get());
  const int bit = bitOf(type);
  // A record settles the question without looking at the referenced drawing. With mask 5 (binary
  // 101), type 2 gives 5 >> 2 & 1 = 1 and type 1 gives 0.
  if (mask >= 0) return bit >= 0 && (std::uint32_t(mask) >> bit & 1u) != 0;
  ZaSmartPtr<ZaDbLayerTableRecord> xref = getXrefLayer(layer.get());
  return xref && isLayerDataDifferent(layer.get(), xref.get(), type);
}

bool ZaXRefLayerPropertyOverride::hasAnyXRefLayerOverrides(const ZaDbObjectId& layerId) {
  using namespace zadb_xlayerovr;
  ZaSmartPtr<ZaDbLayerTableRecord> layer = openLayer(layerId, ZaDb::kForRead);
  const std::int32_t mask = getXdataOverride(layer.get());
  // A recorded 0 means "no overrides" and stops here, even if the layer's properties differ from
  // the referenced ones.
  if (mask >= 0) return mask > 0;
  ZaSmartPtr<ZaDbLayerTableRecord> xref = getXrefLayer(layer.get());
  if (!xref) return false;
  for (int type = 0; type < kTypeCount; ++type)
    if (isLayerDataDifferent(layer.get(), xref.get(), type)) return true;
  return false;
}

bool ZaXRefLayerPropertyOverride::hasAnyXRefLayerOverrides(ZaDbDatabase* db) {
  if (!db) return false;
  // The host's ordinary layers need no filter: without a record they are not dependent, so they
  // have nothing to compare with and answer false.
  for (const ZaDbObjectId& id : zadb_xlayerovr::layerIds(db))
    if (hasAnyXRefLayerOverrides(id)) return true;
  return false;
}

bool ZaXRefLayerPropertyOverride::hasXRefLayerOverride(const ZaDbBlockReference* insert) {
  // The block the insert shows: the block that holds an insert is a layout
  // or an ordinary block, which has no referenced drawing.
  if (!insert) return false;
  ZaSmartPtr<ZaDbObject> object;
  if (insert->blockTableRecord().openObject(object, ZaDb::kForRead) != eOk) return false;
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(object.get());
  ZaDbDatabase* xref = block ? block->xrefDatabase() : nullptr;
  if (!xref) return false;
  for (ZaDbObjectId id : zadb_xlayerovr::layerIds(xref)) {
    // The ids come from the referenced drawing's table and must be redirected first, so that the
    // host's dependent layer is queried. The loop variable is a copy because this call changes it.
    id.convertToRedirectedId();
    if (hasAnyXRefLayerOverrides(id)) return true;
  }
  return false;
}

void ZaXRefLayerPropertyOverride::addXRefLayerOverride(const ZaDbObjectId& id, XRefLayerPropertyOverrideType type) {
  addXRefLayerOverride(id.safeOpenObject(ZaDb::kForWrite).get(), type);
}

// The object must already be open for write, since the mask is stored on it; the overload that
// takes an id does that opening.
void ZaXRefLayerPropertyOverride::addXRefLayerOverride(ZaDbObject* object, XRefLayerPropertyOverrideType type) {
  const int bit = zadb_xlayerovr::bitOf(type);
  if (!object || !isXRefLayerPropertyOverrideRecordingEnabled() || bit < 0) return;
  ZaDbDatabase* db = object->database();
  // Property changes made while a database is loading or converting leave no mark in the mask.
  if (!db || db->isDatabaseLoading() || ZaDbDatabaseImpl::getImpl(db)->isDatabaseConverting()) return;
  const std::uint32_t flag = 1u << bit;
  ZaSmartPtr<ZaResBuf> chain = object->xData(kAppName);
  if (!chain) {
    // Extended data can only be attached under a registered application name, so this has to come
    // before setXData.
    db->newRegApp(kAppName);
    chain = ZaResBuf::newRb(1001);
    chain->setString(kAppName);
  }
  ZaSmartPtr<ZaResBuf> mask = chain->next();
  if (!mask || mask->restype() != 1071)
    chain->setNext(ZaResBuf::newRb(1071).get())->setInt32(std::int32_t(flag));
  else
    mask->setInt32(std::int32_t(std::uint32_t(mask->getInt32()) | flag));
  object->setXData(chain.get());
}

void ZaXRefLayerPropertyOverride::removeXRefLayerOverride(const ZaDbObjectId& id,
                                                          XRefLayerPropertyOverrideType type) {
  const int bit = zadb_xlayerovr::bitOf(type);
  if (bit < 0) return;
  ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaResBuf> chain = object->xData(kAppName);
  ZaSmartPtr<ZaResBuf> mask = chain ? chain->next() : ZaSmartPtr<ZaResBuf>();
  // Without a record nothing is written, so such a layer goes on being judged by comparison.
  if (!mask || mask->restype() != 1071) return;
  // Mask 5 without type 2 becomes 5 & ~4 = 1. Clearing the last bit leaves a record of 0, and from
  // then on the layer answers "no overrides" without a comparison.
  mask->setInt32(std::int32_t(std::uint32_t(mask->getInt32()) & ~(1u << bit)));
  object->setXData(chain.get());
}

void ZaXRefLayerPropertyOverride::removeXRefLayerOverride(ZaDbDatabase* db, XRefLayerPropertyOverrideType type) {
  if (!db) return;
  for (const ZaDbObjectId& id : zadb_xlayerovr::layerIds(db)) removeXRefLayerOverride(id, type);
}

// Writes a mask of 0 instead of deleting the record, and does so even where there was none. A
// deleted record would send later queries back to comparing properties.
void ZaXRefLayerPropertyOverride::removeXRefLayerOverrides(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object = id.safeOpenObject(ZaDb::kForWrite);
  if (ZaDbDatabase* db = object->database()) db->newRegApp(kAppName);
  object->setXData(zadb_xlayerovr::record(0).get());
}

void ZaXRefLayerPropertyOverride::removeXRefLayerOverrides(ZaDbDatabase* db) {
  if (!db) return;
  for (const ZaDbObjectId& id : zadb_xlayerovr::layerIds(db)) removeXRefLayerOverrides(id);
}

// The switch is a plain flag and not a counter: one enable undoes any number of disables, so
// nested users must save and restore the earlier state themselves.
bool ZaXRefLayerPropertyOverride::isXRefLayerPropertyOverrideRecordingEnabled() { return m_sOverridesEnabled.load(); }
void ZaXRefLayerPropertyOverride::enableXRefLayerPropertyOverrideRecording() { m_sOverridesEnabled.store(true); }
void ZaXRefLayerPropertyOverride::disableXRefLayerPropertyOverrideRecording() { m_sOverridesEnabled.store(false); }

void zadbRecordXRefLayerOverride(ZaDbObject* layer,
                                 ZaXRefLayerPropertyOverride::XRefLayerPropertyOverrideType type) {
  // A null pointer or an object of another kind gives null here and is ignored. The host's own
  // layers are dropped by the dependent test, as they have no referenced layer to override.
  auto* record = dynamic_cast<ZaDbSymbolTableRecord*>(layer);
  if (record && record->isDependent()) ZaXRefLayerPropertyOverride::addXRefLayerOverride(layer, type);
}
