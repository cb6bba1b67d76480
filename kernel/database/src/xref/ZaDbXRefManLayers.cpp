// The layer information of a referenced drawing in its host: its named
// layer states copied under "<block>__<state>" with their layers named
// as the host names them, the refresh of dependent layers from the
// referenced drawing where the host did not override them, and the removal
// of the copied states.
#include "database/xref/ZaDbXRefMan.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/layerstates/ZaDbLayerState.h"
#include "database/layerstates/ZaDbLayerStateManager.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaDbStub.h"
#include "database/symtab/ZaDbLayerTableRecord.h"
#include "database/symtab/ZaDbSymUtil.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "database/xref/ZaXRefLayerPropertyOverride.h"
#include "runtime/rx/ZaError.h"

namespace zadb_xreflayers {
using Override = ZaXRefLayerPropertyOverride;

// Carries layer states and layer properties from a referenced drawing to its host. xrefLayerStates
// pairs the dictionaries of both drawings in the mapping and clones each state;
// swapHandleToNameLayersInXrefLayerState later turns the layer handles in those copies into host
// layer names. The translate-references flag links the two steps: false marks a copy still to be
// converted, true a finished one. syncXrefLayerOverrides and zaDbCleanXrefLayerStates rely on
// redirected stubs, through which an id of the referenced drawing opens the host's object.
bool isLive(const ZaDbObjectId& id) { return !id.isNull() && !id.isErased(); }

// Null, erased and unopenable ids and objects of another class all give null, so callers need just
// one test.
ZaSmartPtr<ZaDbDictionary> openDict(const ZaDbObjectId& id, ZaDb::OpenMode mode) {
  if (!isLive(id)) return {};
  ZaSmartPtr<ZaDbObject> object;
  if (id.openObject(object, mode) != eOk) return {};
  return ZaDbDictionary::cast(object.get());
}

/// The layer states dictionary of the drawing's layer table, or null.
ZaSmartPtr<ZaDbDictionary> layerStates(ZaDbDatabase* db, ZaDb::OpenMode mode) {
  ZaSmartPtr<ZaDbObject> table = db->getLayerTableId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> ext = openDict(table->extensionDictionary(), ZaDb::kForRead);
  return ext ? openDict(ext->getAt(ZaDbFileLiterals::kLayerStatesKey), mode) : ZaSmartPtr<ZaDbDictionary>();
}

/// The host's extension dictionary of the layer table, made when missing.
ZaSmartPtr<ZaDbDictionary> hostExtension(ZaDbDatabase* host) {
  // Opened for write because creating the extension dictionary changes the table.
  ZaSmartPtr<ZaDbObject> table = host->getLayerTableId().safeOpenObject(ZaDb::kForWrite);
  if (!isLive(table->extensionDictionary())) table->createExtensionDictionary();
  ZaSmartPtr<ZaDbDictionary> ext = openDict(table->extensionDictionary(), ZaDb::kForWrite);
  if (!ext) throw ZaError(eNotThatKindOfClass);
  return ext;
}

// The pair is entered as not cloned, since the target is a dictionary the host holds in its own
// right and not a copy of the source.
void mapPair(ZaDbIdMapping& mapping, const ZaDbObjectId& from, const ZaDbObjectId& to) {
  mapping.assign(ZaDbIdPair(from, to, false, false, true));
}

/// The name the host gives the layer of the referenced drawing's id.
ZaString hostLayerName(ZaDbIdMapping& mapping, const ZaDbObjectId& xrefLayer) {
  // A layer without a host counterpart in the mapping keeps the name it has in the referenced
  // drawing.
  ZaDbIdPair pair{xrefLayer};
  if (mapping.compute(pair) && !pair.value().isNull()) return ZaDbSymUtil::getSymbolName(pair.value());
  return ZaDbSymUtil::getSymbolName(xrefLayer);
}

/// The referenced drawing's object of a group 330 item.
ZaDbObjectId xrefObjectOf(const ZaResBuf* item, ZaDbDatabase* xref) {
  // The item may resolve to an id of another database, such as the host after cloning. Its handle
  // still counts in the referenced drawing, so it is looked up there again.
  const ZaDbObjectId id = item->getObjectId(xref);
  if (id.isNull() || id.database() == xref) return id;
  return xref->getZaDbObjectId(id.getHandle(), false);
}

/// The chain with each layer handle after the first item turned into the
/// layer's name.
ZaSmartPtr<ZaResBuf> namedChain(const ZaResBuf* chain, ZaDbIdMapping& mapping) {
  // Builds a new chain and leaves the given one alone. With valid layers, groups 330, 62, 330
  // become 330, 62, 8: the first item is kept even though it is a 330, and the later one turns
  // into a layer name. A 330 that resolves to nothing is copied unchanged.
  ZaSmartPtr<ZaResBuf> head, last;
  bool first = true;
  for (const ZaResBuf* rb = chain; rb; rb = rb->next().get(), first = false) {
    ZaSmartPtr<ZaResBuf> item = ZaResBuf::newRb(rb->restype());
    item->copyFrom(rb);
    if (!first && rb->restype() == 330) {
      const ZaDbObjectId layer = xrefObjectOf(rb, mapping.origDb());
      if (!layer.isNull()) {
        item = ZaResBuf::newRb(8);
        item->setString(hostLayerName(mapping, layer));
      }
    }
    if (last) last->setNext(item.get());
    else head = item;
    last = item;
  }
  return head;
}

/// Gives one property of the referenced layer to the host's.
void copyLinetype(ZaDbLayerTableRecord* to, const ZaDbLayerTableRecord* from) {
  // ByBlock, ByLayer and Continuous exist separately in each drawing, so they are matched by role
  // to the host's own; copying their ids would point the host layer into the referenced drawing.
  // Other ids are passed on as they are.
  ZaDbDatabase* own = from->database();
  ZaDbDatabase* host = to->database();
  const ZaDbObjectId linetype = from->linetypeObjectId();
  if (own && host && linetype == own->getLinetypeByBlockId()) to->setLinetypeObjectId(host->getLinetypeByBlockId());
  else if (own && host && linetype == own->getLinetypeByLayerId())
    to->setLinetypeObjectId(host->getLinetypeByLayerId());
  else if (own && host && linetype == own->getLinetypeContinuousId())
    to->setLinetypeObjectId(host->getLinetypeContinuousId());
  else
    to->setLinetypeObjectId(linetype);
}

/// The referenced drawing's own layer behind a forwarded id.
ZaSmartPtr<ZaDbLayerTableRecord> ownLayer(const ZaDbObjectId& id) {
  ZaDbStub* stub = id;
  const bool forwarded = stub && stub->hasFlag(ZaDbStub::kStubRedirected);
  // While the flag is set, the id opens the host's layer. Clearing it for one open reaches the
  // referenced drawing's own layer, and it must be set again at once because other code depends on
  // the forwarding.
  if (forwarded) stub->setFlag(ZaDbStub::kStubRedirected, false);
  ZaSmartPtr<ZaDbObject> object;
  id.openObject(object, ZaDb::kForRead);
  if (forwarded) stub->setFlag(ZaDbStub::kStubRedirected, true);
  return ZaDbLayerTableRecord::cast(object.get());
}

/// Copies the property with override recording off.
void copyUnrecorded(int type, ZaDbLayerTableRecord* to, const ZaDbLayerTableRecord* from) {
  // Recording is a shared switch. Left on, the setters would log this refresh as an override by
  // the host, and later refreshes would skip the property. It is turned back on only if it was on
  // before, also when the copy throws.
  const bool recording = Override::isXRefLayerPropertyOverrideRecordingEnabled();
  if (recording) Override::disableXRefLayerPropertyOverrideRecording();
  try {
    syncXrefLayerProperty(type, to, from);
  } catch (...) {
    if (recording) Override::enableXRefLayerPropertyOverrideRecording();
    throw;
  }
  if (recording) Override::enableXRefLayerPropertyOverrideRecording();
}

void syncLayer(const ZaDbObjectId& id, std::int32_t retainMode) {
  ZaSmartPtr<ZaDbLayerTableRecord> source = ownLayer(id);
  ZaDbStub* stub = id;
  // Only a redirected id has a host layer behind it; any other has nothing to refresh.
  if (!source || !stub || !stub->hasFlag(ZaDbStub::kStubRedirected)) return;
  // The same id as for the source, now opened with forwarding in force, so it yields the host's
  // layer.
  ZaSmartPtr<ZaDbLayerTableRecord> dest = ZaDbLayerTableRecord::cast(id.safeOpenObject(ZaDb::kForWrite).get());
  if (!dest || dest.get() == source.get()) return;
  // One bit for each overridden property: overrides of types 1 and 3 give 2 + 8 = 10.
  std::int32_t mask = 0;
  for (int type = 0; type < Override::kTypeCount; ++type) {
    const auto kind = static_cast<Override::XRefLayerPropertyOverrideType>(type);
    // An override by the host wins over the retain mode. Otherwise the bit of the type decides: a
    // retainMode of 5, binary 101, copies types 0 and 2 and leaves the rest as the host has them.
    if (Override::hasXRefLayerOverride(dest->objectId(), kind)) mask |= 1 << type;
    else if (retainMode >> type & 1) copyUnrecorded(type, dest.get(), source.get());
  }
  // The mask is stored once; a layer that already has data under this application name keeps it.
  if (!Override::isXRefLayerPropertyOverrideRecordingEnabled() || dest->hasXData(Override::kAppName)) return;
  // Extended data needs its application name registered in the same drawing first.
  dest->database()->newRegApp(Override::kAppName);
  ZaSmartPtr<ZaResBuf> record = ZaResBuf::newRb(1001);
  record->setString(Override::kAppName);
  // Group 1071 holds a 32-bit integer. The mask is written even when it is 0.
  record->setNext(ZaResBuf::newRb(1071).get())->setInt32(mask);
  dest->setXData(record.get());
}

}  // namespace zadb_xreflayers

// The referenced drawing is examined first, so a false result means it has no live layer states
// and the host was not changed.
bool xrefLayerStatesDic(ZaDbIdMapping& mapping, ZaDbObjectId& xrefDict, ZaDbObjectId& hostDict) {
  using namespace zadb_xreflayers;
  ZaDbDatabase* xref = mapping.origDb();
  ZaDbDatabase* host = mapping.destDb();
  ZaSmartPtr<ZaDbObject> table = xref->getLayerTableId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> xrefExt = openDict(table->extensionDictionary(), ZaDb::kForRead);
  if (!xrefExt) return false;
  xrefDict = xrefExt->getAt(ZaDbFileLiterals::kLayerStatesKey);
  if (!isLive(xrefDict)) return false;
  ZaSmartPtr<ZaDbDictionary> hostExt = hostExtension(host);
  // Both levels are paired, the extension dictionaries here and the states dictionaries below, so
  // that cloned states find their owner in the host. xrefUnmapLayerStatesDic removes the same two
  // pairs.
  mapPair(mapping, xrefExt->objectId(), hostExt->objectId());
  hostDict = hostExt->getAt(ZaDbFileLiterals::kLayerStatesKey);
  if (!isLive(hostDict)) {
    ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::createObject();
    host->addZaDbObject(dict.get(), hostExt->objectId());
    hostDict = hostExt->setAt(ZaDbFileLiterals::kLayerStatesKey, dict.get());
  }
  mapPair(mapping, xrefDict, hostDict);
  return true;
}

void xrefLayerStates(ZaDbIdMapping& mapping, const ZaString& blockName) {
  using namespace zadb_xreflayers;
  ZaDbObjectId xrefId, hostId;
  if (!xrefLayerStatesDic(mapping, xrefId, hostId)) return;
  ZaSmartPtr<ZaDbDictionary> from = openDict(xrefId, ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> to = openDict(hostId, ZaDb::kForWrite);
  if (!from || !to) return;
  ZaDbLayerStateManager* manager = mapping.destDb()->getLayerStateManager();
  for (auto it = from->newIterator(ZaRx::kDictKeyOrder); !it->done(); it->next()) {
    // Block "Site" and state "Night" give "Site__Night".
    const ZaString name = blockName + L"__" + it->name();
    // A live entry of that name is kept, so a second run adds no duplicate; an erased one does not
    // stand in the way.
    if (isLive(to->getAt(name))) continue;
    ZaSmartPtr<ZaDbObject> state;
    if (it->objectId().openObject(state, ZaDb::kForRead) != eOk || !state) continue;
    state->wblockClone(mapping, to.get(), false);
    // The clone is found through the mapping. A state that was not cloned is skipped.
    ZaDbIdPair pair{it->objectId()};
    if (!mapping.compute(pair) || !pair.isCloned() || pair.value().isNull()) continue;
    ZaSmartPtr<ZaDbXrecord> clone = ZaDbXrecord::cast(pair.value().safeOpenObject(ZaDb::kForWrite).get());
    if (!clone) continue;
    // The data still holds layer handles of the referenced drawing. The false flag marks the copy
    // for swapHandleToNameLayersInXrefLayerState, which passes over records where it is true.
    clone->setXlateReferences(false);
    to->setAt(name, clone.get());
    // Registers the copy as dependent; zaDbCleanXrefLayerStates takes it out again.
    if (manager) manager->impl()->dependentStates.insert(clone->objectId());
  }
}

void xrefUnmapLayerStatesDic(ZaDbIdMapping& mapping) {
  using namespace zadb_xreflayers;
  ZaSmartPtr<ZaDbObject> table = mapping.origDb()->getLayerTableId().safeOpenObject(ZaDb::kForRead);
  ZaSmartPtr<ZaDbDictionary> ext = openDict(table->extensionDictionary(), ZaDb::kForRead);
  if (!ext) return;
  // Pairs are keyed by the referenced drawing's ids, and this one goes even if there is no states
  // dictionary.
  mapping.del(ext->objectId());
  const ZaDbObjectId states = ext->getAt(ZaDbFileLiterals::kLayerStatesKey);
  if (!states.isNull() && !states.isErased()) mapping.del(states);
}

// A 330 item that resolves to nothing in the record's own database does not count as a layer. The
// first item does count here, though namedChain leaves it unconverted.
bool xrecordContainsNoLayers(const ZaDbXrecord* xrecord) {
  ZaSmartPtr<ZaResBuf> chain = xrecord->rbChain();
  for (ZaSmartPtr<ZaResBuf> rb = chain; rb; rb = rb->next())
    if (rb->restype() == 330 && !rb->getObjectId(xrecord->database()).isNull()) return false;
  return true;
}

void swapHandleToNameLayersInXrefLayerState(ZaDbIdMapping& mapping) {
  using namespace zadb_xreflayers;
  ZaSmartPtr<ZaDbDictionary> dict = layerStates(mapping.destDb(), ZaDb::kForRead);
  if (!dict) return;
  for (auto it = dict->newIterator(); !it->done(); it->next()) {
    ZaSmartPtr<ZaDbObject> object;
    if (it->objectId().openObject(object, ZaDb::kForWrite) != eOk) continue;
    ZaSmartPtr<ZaDbXrecord> state = ZaDbXrecord::cast(object.get());
    // Skips finished copies, other states whose flag is true, and states without any handle to
    // convert.
    if (!state || state->isXlateReferences() || xrecordContainsNoLayers(state.get())) continue;
    ZaSmartPtr<ZaResBuf> chain = state->rbChain();
    ZaSmartPtr<ZaResBuf> named = namedChain(chain.get(), mapping);
    // The new chain is complete before it replaces the old one. A failure throws before the flag
    // changes, so the state still counts as unconverted.
    const ZaResult result = state->setFromRbChain(named.get());
    if (result != eOk) throw ZaError(result);
    state->setXlateReferences(true);
  }
}

// The type is also the bit position that syncLayer tests in the retain mode and sets in the mask.
// An unknown type changes nothing.
void syncXrefLayerProperty(int type, ZaDbLayerTableRecord* to, const ZaDbLayerTableRecord* from) {
  using Override = ZaXRefLayerPropertyOverride;
  switch (type) {
    case Override::kOverrideOff: to->setIsOff(from->isOff()); break;
    case Override::kOverrideFrozen: to->setIsFrozen(from->isFrozen()); break;
    case Override::kOverrideLocked: to->setIsLocked(from->isLocked()); break;
    case Override::kOverridePlottable: to->setIsPlottable(from->isPlottable()); break;
    case Override::kOverrideColor: to->setColor(from->color()); break;
    case Override::kOverrideLinetype: zadb_xreflayers::copyLinetype(to, from); break;
    case Override::kOverrideLineWeight: to->setLineWeight(from->lineWeight()); break;
    case Override::kOverrideTransparency: to->setTransparency(from->transparency()); break;
    case Override::kOverridePlotStyleName: to->setPlotStyleName(from->plotStyleName()); break;
    case Override::kOverrideVPDFLT: to->setVPDFLT(from->VPDFLT()); break;
    case Override::kOverrideDescription: to->setDescription(from->description()); break;
    default: break;
  }
}

void syncXrefLayerOverrides(ZaDbDatabase* xref, ZaDbDatabase* host) {
  auto* services = dynamic_cast<ZaDbHostAppServices*>(host->appServices());
  // Without application services of this kind the mode is 0: no property is copied, but syncLayer
  // may still record the override masks.
  const std::int32_t retainMode = services ? services->getVISRETAINMODE() : 0;
  ZaSmartPtr<ZaDbSymbolTable> table =
      ZaDbSymbolTable::cast(xref->getLayerTableId().safeOpenObject(ZaDb::kForRead).get());
  if (!table) return;
  // Ids are gathered first, so the table walk is over before syncLayer switches stub flags and
  // opens layers for write.
  std::vector<ZaDbObjectId> ids;
  for (auto it = table->newIterator(); !it->done(); it->step())
    if (!it->getRecordId().isErased()) ids.push_back(it->getRecordId());
  for (const ZaDbObjectId& id : ids) zadb_xreflayers::syncLayer(id, retainMode);
}

void zaDbCleanXrefLayerStates(ZaDbDatabase* host, ZaDbDatabase* xref, bool dropForwarding, bool updateManager) {
  using namespace zadb_xreflayers;
  if (!host || !xref) return;
  // The ids are collected in a scope of their own, so the dictionary and its iterator are released
  // before any state is erased.
  std::vector<ZaDbObjectId> entries;
  {
    ZaSmartPtr<ZaDbDictionary> dict = openDict(ZaDbLayerState::dictionaryId(xref, false), ZaDb::kForRead);
    if (!dict) return;
    for (auto it = dict->newIterator(ZaRx::kDictKeyOrder); !it->done(); it->next()) entries.push_back(it->objectId());
  }
  ZaDbIdMapping* mapping = ZaDbDatabaseImpl::getImpl(xref)->xrefIdMapping();
  ZaDbLayerStateManager* manager = host->getLayerStateManager();
  for (const ZaDbObjectId& entry : entries) {
    ZaSmartPtr<ZaDbObject> copy;
    // Must come before the forwarding is dropped: as long as the stub is redirected, the entry
    // opens the host's copy.
    entry.openObject(copy, ZaDb::kForRead);
    if (dropForwarding) {
      if (mapping) mapping->del(entry);
      if (ZaDbStub* stub = entry) stub->setFlag(ZaDbStub::kStubRedirected, false);
    }
    // The manager forgets the id before the copy is erased, so its set keeps no entry for a dead
    // state.
    if (updateManager && copy && manager) manager->impl()->dependentStates.erase(copy->objectId());
    // Without forwarding the open yields the referenced drawing's own state, which must survive;
    // only an object of the host is erased.
    if (copy && copy->database() == host) {
      // The copy was opened for read, and erasing needs write access.
      copy->upgradeOpen();
      copy->erase();
    }
  }
}
