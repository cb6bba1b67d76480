// The page setup's shade plot values across older file versions, kept in
// the round-trip xrecord of its extension dictionary:
//   R2004:       102 SHADEPLOTID / 330 <visual style>
//   R2000 older: 102 SHADEPLOT / 70 2 / 102 SHADEPLOTRESLEVEL / 70 2 /
//                102 SHADEPLOTCUSTOMDPI / 70 300
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/objects/ZaDbXrecord.h"
#include "database/object/ZaResBuf.h"

namespace zadb_plotsettings_convert {

namespace L = ZaDbFileLiterals;

// Adds rb at the end of the chain. A null head means an empty chain, and tail is followed only
// once head is set, so both must start out null and be passed on together.
void append(ZaSmartPtr<ZaResBuf>& head, ZaSmartPtr<ZaResBuf>& tail, ZaSmartPtr<ZaResBuf> rb) {
  if (!head) head = rb;
  else tail->setNext(rb.get());
  tail = rb;
}

void marker(ZaSmartPtr<ZaResBuf>& head, ZaSmartPtr<ZaResBuf>& tail, const wchar_t* text) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(102);
  rb->setString(text);
  append(head, tail, rb);
}

void shortValue(ZaSmartPtr<ZaResBuf>& head, ZaSmartPtr<ZaResBuf>& tail, std::int16_t value) {
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(70);
  rb->setInt16(value);
  append(head, tail, rb);
}

// An object without a database, or with application services of another class, counts as round
// trip on; only a ZaDbHostAppServices can switch it off. Only saving asks: composeForLoad reads
// the xrecord back whatever the setting.
bool roundTripOn(const ZaDbObject* object) {
  ZaDbDatabase* db = object->database();
  ZaDbHostAppServices* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  return !host || host->getSAVEROUNDTRIP();
}

ZaSmartPtr<ZaResBuf> chainFor(const ZaDbPlotSettingsData& d, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaResBuf> head, tail;
  // The id goes first because takeBack looks for a 330 right after the first marker. A chain for
  // kDHL_1015 can hold both this pair and the three shade plot pairs.
  if (version > ZaDb::kDHL_1009 && version <= ZaDb::kDHL_1800 && !d.m_shadePlotId.isNull()) {
    marker(head, tail, L::kShadePlotIdMarker);
    ZaSmartPtr<ZaResBuf> id = ZaResBuf::newRb(330);
    id->setObjectId(d.m_shadePlotId);
    append(head, tail, id);
  }
  // 0, 2 and 300 are what readShadePlot sets for versions up to kDHL_1015, so a page setup with
  // just these values needs no entry. With 1, 2 and 300 all three pairs are written, since
  // takeBack finds them by position.
  const bool custom = d.m_shadePlot != 0 || d.m_shadePlotResLevel != 2 || d.m_shadePlotCustomDPI != 300;
  if (version <= ZaDb::kDHL_1015 && custom) {
    marker(head, tail, L::kShadePlotMarker);
    shortValue(head, tail, d.m_shadePlot);
    marker(head, tail, L::kShadePlotResLevelMarker);
    shortValue(head, tail, d.m_shadePlotResLevel);
    marker(head, tail, L::kShadePlotCustomDpiMarker);
    shortValue(head, tail, d.m_shadePlotCustomDPI);
  }
  return head;
}

// Two items on (the value and the marker after it); null at the end.
ZaSmartPtr<ZaResBuf> skipPair(const ZaSmartPtr<ZaResBuf>& rb) {
  ZaSmartPtr<ZaResBuf> next = rb ? rb->next() : ZaSmartPtr<ZaResBuf>();
  return next ? next->next() : ZaSmartPtr<ZaResBuf>();
}

// The walk does not check the marker texts; it stops where the chain ends.
void takeBack(ZaDbPlotSettingsData& d, const ZaResBuf* chain, ZaDbDatabase* db) {
  // Steps over the first 102 marker to its value. In a chain of marker, 330, marker, 70, skipPair
  // then leads from the 330 to the 70.
  ZaSmartPtr<ZaResBuf> rb = chain ? chain->next() : ZaSmartPtr<ZaResBuf>();
  if (rb && rb->restype() == 330) {
    d.m_shadePlotId = rb->getObjectId(db);
    rb = skipPair(rb);
  }
  if (!rb || rb->restype() != 70) return;
  d.m_shadePlot = rb->getInt16();
  // A chain that ends early leaves the remaining fields as they were.
  if (!(rb = skipPair(rb))) return;
  d.m_shadePlotResLevel = rb->getInt16();
  if (!(rb = skipPair(rb))) return;
  d.m_shadePlotCustomDPI = rb->getInt16();
}

}  // namespace zadb_plotsettings_convert

void ZaDbPlotSettingsImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
  if (!zadb_plotsettings_convert::roundTripOn(object)) return;
  ZaSmartPtr<ZaResBuf> chain = zadb_plotsettings_convert::chainFor(*this, version);
  // With nothing to carry, createXrecord is not reached and no empty xrecord is made.
  if (!chain) return;
  ZaSmartPtr<ZaDbXrecord> xrecord = object->createXrecord(ZaDbFileLiterals::kRoundTripXrecord, ZaDb::kDrcIgnore);
  if (xrecord) xrecord->setFromRbChain(chain.get(), object->database());
}

void ZaDbPlotSettingsImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                                          ZaAuditInfo* audit) {
  ZaDbObjectImpl::composeForLoad(object, saveType, version, audit);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(safeXDictionary(audit).get());
  if (!dict) return;
  ZaDbObjectId xrecordId = dict->getAt(ZaDbFileLiterals::kRoundTripXrecord);
  ZaSmartPtr<ZaDbObject> opened;
  if (xrecordId.isNull() || xrecordId.openObject(opened, ZaDb::kForWrite) != eOk) return;
  ZaSmartPtr<ZaDbXrecord> xrecord = ZaDbXrecord::cast(opened.get());
  if (!xrecord) return;
  ZaSmartPtr<ZaResBuf> chain = xrecord->rbChain(object->database());
  zadb_plotsettings_convert::takeBack(*this, chain.get(), object->database());
  // The values are in the fields by now, so the xrecord is taken out of the object; this is why it
  // was opened for write.
  xrecord->erase();
  dict->remove(ZaDbFileLiterals::kRoundTripXrecord);
  // The local pointers let go of the xrecord and the dictionary before releaseExtensionDictionary
  // deals with the dictionary itself.
  xrecord.release();
  opened.release();
  dict.release();
  object->releaseExtensionDictionary();
}
