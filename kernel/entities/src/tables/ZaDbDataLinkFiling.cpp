// The data link's DWG and DXF records, its copy into another drawing and
// its fate in saves for older versions.
//
//   DWG:  <object>  adapter id, description, tool tip, connection (strings)
//         option, update option, direction (int32)  time (7 x int16)
//         path option (int16)  status (int32)  message  n  n soft pointers
//         content (hard owner)  [option bit 8: m, m custom data items]
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseConvert.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/tables/ZaDbDataLink.h"
#include "runtime/rx/ZaError.h"
#include "tables/ZaDbTableDxfSupport.h"

// The custom data block of the table grid's records.
namespace zadb_ltd_dxf {
void writeDataMap(ZaDbDxfFiler* f, const ZaArray<ZaCustomData>& items);
void readDataMap(ZaDbDxfFiler* f, ZaArray<ZaCustomData>& items);
}  // namespace zadb_ltd_dxf

namespace zadb_datalink_filing {
/// A custom data item takes at least its key's length and its value's type.
constexpr std::uint32_t kMinItemBytes = 2;
/// A reference takes at least one byte.
constexpr std::uint32_t kMinIdBytes = 1;

void dwgOutStrings(ZaDbDwgFiler* f, const ZaDbDataLinkImpl* d) {
  f->wrString(d->dataAdapterId);
  f->wrString(d->description);
  f->wrString(d->toolTip);
  f->wrString(d->connectionString);
}

void dwgInStrings(ZaDbDwgFiler* f, ZaDbDataLinkImpl* d) {
  d->dataAdapterId = f->rdString();
  d->description = f->rdString();
  d->toolTip = f->rdString();
  d->connectionString = f->rdString();
}

void dwgInTargets(ZaDbDwgFiler* f, ZaDbDataLinkImpl* d) {
  const std::int32_t n = f->rdInt32();
  zadbCheckCount(f, n, kMinIdBytes);
  d->targets.setLogicalLength(unsigned(n));
  for (ZaDbObjectId& id : d->targets) id = f->rdSoftPointerId();
}

void dwgInCustomData(ZaDbDwgFiler* f, ZaDbDataLinkImpl* d) {
  d->customData.setLogicalLength(0);
  if (!(d->option & ZaDb::kDataLinkHasCustomData)) return;
  const std::int32_t m = f->rdInt32();
  zadbCheckCount(f, m, kMinItemBytes);
  d->customData.setLogicalLength(unsigned(m));
  for (ZaCustomData& item : d->customData) item.dwgIn(f);
}
}  // namespace zadb_datalink_filing

ZaResult ZaDbDataLink::dwgOutFields(ZaDbDwgFiler* f) const {
  using namespace zadb_datalink_filing;
  assertReadEnabled();
  ZaResult result = ZaDbObject::dwgOutFields(f);
  if (result != eOk) return result;
  ZaDbDataLinkImpl* d = linkImpl();
  if (d->customData.isEmpty()) d->option &= ~std::int32_t(ZaDb::kDataLinkHasCustomData);
  else d->option |= ZaDb::kDataLinkHasCustomData;
  dwgOutStrings(f, d);
  f->wrInt32(d->option);
  f->wrInt32(d->updateOption);
  f->wrInt32(d->updateDirection);
  for (std::int16_t t : d->updateTime) f->wrInt16(t);
  f->wrInt16(d->pathOption);
  f->wrInt32(d->updateStatus);
  f->wrString(d->updateStatusMessage);
  f->wrInt32(std::int32_t(d->targets.length()));
  for (const ZaDbObjectId& id : d->targets) f->wrSoftPointerId(id);
  f->wrHardOwnershipId(d->contentId);
  if (d->customData.isEmpty()) return eOk;
  f->wrInt32(std::int32_t(d->customData.length()));
  for (const ZaCustomData& item : d->customData) item.dwgOut(f);
  return eOk;
}

ZaResult ZaDbDataLink::dwgInFields(ZaDbDwgFiler* f) {
  using namespace zadb_datalink_filing;
  assertWriteEnabled();
  ZaDbObject::dwgInFields(f);
  ZaDbDataLinkImpl* d = linkImpl();
  dwgInStrings(f, d);
  d->option = f->rdInt32();
  d->updateOption = f->rdInt32();
  d->updateDirection = f->rdInt32();
  for (std::int16_t& t : d->updateTime) t = f->rdInt16();
  d->pathOption = f->rdInt16();
  d->updateStatus = f->rdInt32();
  d->updateStatusMessage = f->rdString();
  dwgInTargets(f, d);
  d->contentId = f->rdHardOwnershipId();
  dwgInCustomData(f, d);
  return eOk;
}

ZaResult ZaDbDataLink::dxfOutFields(ZaDbDxfFiler* f) const {
  using namespace ZaDbFileLiterals::DataLink;
  assertReadEnabled();
  ZaResult result = ZaDbObject::dxfOutFields(f);
  if (result != eOk) return result;
  const ZaDbDataLinkImpl* d = linkImpl();
  f->wrSubclassMarker(kClassName);
  f->wrString(1, d->dataAdapterId);
  f->wrString(300, d->description);
  f->wrString(301, d->toolTip);
  f->wrString(302, d->connectionString);
  f->wrInt32(90, d->option & ~std::int32_t(ZaDb::kDataLinkHasCustomData));
  f->wrInt32(91, d->updateOption);
  f->wrInt32(92, d->updateDirection);
  for (int i = 0; i < 7; ++i) f->wrInt16(170 + i, d->updateTime[i]);
  f->wrInt16(177, d->pathOption);
  f->wrInt32(93, d->updateStatus);
  f->wrString(304, d->updateStatusMessage);
  f->wrInt32(94, std::int32_t(d->targets.length()));
  for (const ZaDbObjectId& id : d->targets) f->wrObjectId(330, id);
  f->wrObjectId(360, d->contentId);
  f->wrString(305, kCustomDataWord);
  zadb_ltd_dxf::writeDataMap(f, d->customData);
  return eOk;
}

namespace zadb_datalink_filing {
bool dxfInString(ZaDbDxfFiler* f, ZaDbDataLinkImpl* d, int code) {
  ZaString* target = code == 1     ? &d->dataAdapterId
                     : code == 300 ? &d->description
                     : code == 301 ? &d->toolTip
                     : code == 302 ? &d->connectionString
                     : code == 304 ? &d->updateStatusMessage
                                   : nullptr;
  if (target) f->rdString(*target);
  return target != nullptr;
}

bool dxfInNumber(ZaDbDxfFiler* f, ZaDbDataLinkImpl* d, int code) {
  std::int32_t* target = code == 90   ? &d->option
                         : code == 91 ? &d->updateOption
                         : code == 92 ? &d->updateDirection
                         : code == 93 ? &d->updateStatus
                                      : nullptr;
  if (target) *target = f->rdInt32();
  else if (code >= 170 && code <= 176) d->updateTime[code - 170] = f->rdInt16();
  else if (code == 177) d->pathOption = f->rdInt16();
  else return false;
  return true;
}

void dxfInCustomData(ZaDbDxfFiler* f, ZaDbDataLinkImpl* d) {
  if (zadb_table_dxf::readWord(f) != ZaString(ZaDbFileLiterals::DataLink::kCustomDataWord)) return;
  d->customData.setLogicalLength(0);
  zadb_ltd_dxf::readDataMap(f, d->customData);
  if (d->customData.isEmpty()) d->option &= ~std::int32_t(ZaDb::kDataLinkHasCustomData);
  else d->option |= ZaDb::kDataLinkHasCustomData;
}

/// The number of targets a record may list.
constexpr unsigned kMaxTargets = 1u << 18;

void dxfInGroup(ZaDbDxfFiler* f, ZaDbDataLinkImpl* d, int code) {
  if (dxfInString(f, d, code) || dxfInNumber(f, d, code)) return;
  if (code == 94) {
    f->rdInt32();
  } else if (code == 330) {
    if (d->targets.length() >= kMaxTargets) throw ZaError(eInvalidDrawing);
    d->targets.append(f->rdObjectId());
  } else if (code == 360) {
    d->contentId = f->rdObjectId();
  } else if (code == 305) {
    dxfInCustomData(f, d);
  }
}
}  // namespace zadb_datalink_filing

ZaResult ZaDbDataLink::dxfInFields(ZaDbDxfFiler* f) {
  assertWriteEnabled();
  ZaResult result = ZaDbObject::dxfInFields(f);
  if (result != eOk) return result;
  if (!f->atSubclassData(ZaDbFileLiterals::DataLink::kClassName)) return eOk;
  ZaDbDataLinkImpl* d = linkImpl();
  d->targets.setLogicalLength(0);
  while (!zadb_table_dxf::sectionEnds(f)) zadb_datalink_filing::dxfInGroup(f, d, f->nextItem());
  return eOk;
}

// --- Copies into other drawings ------------------------------------------------------

namespace zadb_datalink_filing {
/// The destination's data link dictionary, noted in the mapping as the
/// copy of the source's.
ZaSmartPtr<ZaDbDictionary> destinationDictionary(ZaDbIdMapping& mapping) {
  ZaDbIdPair pair(zaDbDataLinkDictionaryId(mapping.origDb()));
  if (!mapping.compute(pair)) {
    ZaSmartPtr<ZaDbDictionary> dict = zaDbDataLinkDictionary(mapping.destDb(), ZaDb::kForWrite);
    mapping.assign(ZaDbIdPair(pair.key(), dict->objectId(), true));
    return dict;
  }
  const ZaSmartPtr<ZaDbObject> object = pair.value().safeOpenObject(ZaDb::kForWrite);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(object.get());
  if (!dict) zaRxThrowNotThatKindOfClass(object.get(), ZaDbDictionary::desc());
  return dict;
}

/// A same-named link of another source keeps its key; the copy takes the
/// name with the dictionary's entry count appended.
void enterUnderFreeName(ZaDbDictionary* dict, ZaDbDataLink* clone, const ZaString& name) {
  const ZaDbObjectId existing = dict->getAt(name);
  if (existing.isNull() || existing == clone->objectId()) return;
  const ZaSmartPtr<ZaDbObject> object = existing.safeOpenObject(ZaDb::kForRead);
  const ZaSmartPtr<ZaDbDataLink> other = ZaDbDataLink::cast(object.get());
  if (!other) zaRxThrowNotThatKindOfClass(object.get(), ZaDbDataLink::desc());
  if (other->connectionString() == clone->connectionString()) return;
  ZaString key;
  key.format(L"%ls_%u", name.c_str(), dict->numEntries());
  if (!clone->objectId().isNull()) dict->remove(clone->objectId());
  dict->setAt(key, clone);
}
}  // namespace zadb_datalink_filing

ZaSmartPtr<ZaDbObject> ZaDbDataLink::subWblockClone(ZaDbIdMapping& mapping, ZaDbObject*, bool) const {
  const ZaSmartPtr<ZaDbDictionary> dict = zadb_datalink_filing::destinationDictionary(mapping);
  ZaSmartPtr<ZaDbObject> clone = ZaDbObject::subWblockClone(mapping, dict.get(), true);
  const ZaSmartPtr<ZaDbDataLink> link = ZaDbDataLink::cast(clone.get());
  if (link) zadb_datalink_filing::enterUnderFreeName(dict.get(), link.get(), name());
  return clone;
}

void ZaDbDataLinkImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
  if (version > ZaDb::kDHL_1014) return;
  const bool keep = version > ZaDb::kDHL_1009 && saveType == ZaDb::kDwg && zadbSaveRoundTrip(object->database());
  if (!keep) object->erase(true);
}
