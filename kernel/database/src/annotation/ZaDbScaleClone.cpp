// A scale list entry cloned into another database: merged onto an entry of
// the same units or added under a free name with its run-time contexts.
#include "database/annotation/ZaDbAnnotationScaleCollection.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/annotation/ZaDbScale.h"
#include "database/annotation/ZaDbScaleRuntime.h"

namespace zadb_scaleclone {

constexpr const wchar_t* kAnonymousKey = L"*A";
constexpr int kContextXrefClone = 4;

bool isXrefClone(const ZaDbIdMapping& mapping) {
  return !mapping.insertingXrefBlockId().isNull() && int(mapping.deepCloneContext()) == kContextXrefClone;
}

// The key the source entry has in its own scale list; empty without one.
ZaString sourceKey(const ZaDbObjectId& source) {
  ZaDbStub* stub = source;
  if (!stub) return ZaString();
  ZaSmartPtr<ZaDbDictionary> list = ZaDbDictionary::cast(ZaDbObjectId(stub->owner()).openObject(ZaDb::kForRead));
  return list ? list->nameAt(source) : ZaString();
}

// An xref clone takes the anonymous key without looking at the source. Any other clone keeps its
// source key, unless the source has none or the target dictionary already holds an entry under it;
// then it also falls back to the anonymous key, so no existing entry is replaced.
ZaString keyFor(const ZaDbIdPair& pair, const ZaDbDictionary* owner, bool xref) {
  if (xref) return kAnonymousKey;
  const ZaString key = sourceKey(pair.key());
  return key.isEmpty() || owner->has(key) ? ZaString(kAnonymousKey) : key;
}

}  // namespace zadb_scaleclone

void ZaDbScale::appendToOwner(ZaDbIdPair& pair, ZaDbObject* owner, ZaDbIdMapping& mapping) {
  ZaDbDictionary* dict = ZaDbDictionary::cast(owner);
  if (!dict) throw ZaError(eInvalidOwnerObject);
  // Done first, while ownerId() still names the owner the clone came with; setAt below files it
  // under the new one.
  removePersistentReactor(ownerId());
  const bool xref = zadb_scaleclone::isXrefClone(mapping);
  ZaDbDatabase* dest = mapping.destDb();
  ZaDbAnnotationScaleCollection* scales = zadbAnnotationScales(dest);
  const ZaDbAnnotationScaleImpl& s = scaleImpl()->m_scale;
  const ZaDbScaleMatch match =
      zadbMatchScale(zadbReduceScaleName(s.m_name), xref, scales, s.m_paperUnits, s.m_drawingUnits);
  // On a match the clone is not filed. The pair is pointed at the existing entry, marked as not
  // cloned and stored in the mapping, so the source id now maps to that entry.
  if (match.entry) {
    pair.setValue(ZaDbObjectId(reinterpret_cast<ZaDbStub*>(match.entry)));
    pair.setCloned(false);
    scaleImpl()->setOwnerId(dest->objectId());
    mapping.assign(pair);
    return;
  }
  // The rename has to come before the run-time calls below: they copy the entry's name into the
  // contexts and skip a name the collection already holds.
  if (match.freeName != s.m_name) zadbSetScaleNameOnly(this, match.freeName);
  dict->setAt(zadb_scaleclone::keyFor(pair, dict, xref), this);
  zadbAddRuntimeScale(scales, objectId());
  zadbAddRuntimeScale(zadbAnnotationScaleViews(dest), objectId());
}
