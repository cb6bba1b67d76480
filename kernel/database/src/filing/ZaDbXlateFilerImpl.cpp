// The id translation filer and the translation of extended data.
#include "database/filing/ZaDbXlateFilerImpl.h"

#include <cstring>
#include <memory>

#include "database/database/ZaDbDatabase.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/object/ZaDxfCode.h"
#include "database/object/ZaXData.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbXlateFilerImpl, ZaDbDwgFiler)

namespace zadb_xlate {
/// One object's fields are seldom more than a few hundred bytes.
constexpr std::uint32_t kXlatePageSize = 256;
}  // namespace zadb_xlate

ZaDbXlateFilerImpl::ZaDbXlateFilerImpl(ZaDbIdMapping* mapping)
    : ZaDbCopyFilerWrap<ZaDbDwgFiler>(mapping ? mapping->origDb() : nullptr), m_pMapping(mapping) {
  stream().setPageDataSize(zadb_xlate::kXlatePageSize);
}

ZaDbObjectId ZaDbXlateFilerImpl::validate(const ZaDbObjectId& id) const {
  return id.database() == database() ? id : ZaDbObjectId();
}

ZaDbObjectId ZaDbXlateFilerImpl::translate(const ZaDbObjectId& id) const {
  if (id.isNull()) return id;
  ZaDbIdPair pair(id);
  if (m_pMapping && m_pMapping->compute(pair)) return pair.value();
  return validate(id);
}

void ZaDbXlateFilerImpl::translateObjectIds(ZaDbObject* object) { translateObject(object, m_onlyInFlux); }

void ZaDbXlateFilerImpl::translateObject(ZaDbObject* object, bool onlyInFlux) {
  if (!object || !m_pMapping) throw ZaError(eNullPtr);
  ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
  if (onlyInFlux && !impl->hasFlag(ZaDbObjectImpl::kIdsInFlux)) return;
  fileThrough(object, impl);
}

// The object writes with the source database as the filer's and reads with
// the destination's, so that validate keeps exactly the references that
// stay inside the clone's database.
void ZaDbXlateFilerImpl::fileThrough(ZaDbObject* object, ZaDbObjectImpl* impl) {
  const bool graphics = impl->hasFlag(ZaDbObjectImpl::kModifiedGraphics);
  seek(0, ZaDb::kSeekFromStart);
  setDatabase(m_pMapping->origDb());
  object->dwgOut(this);
  seek(0, ZaDb::kSeekFromStart);
  if (ZaDbDatabase* dest = m_pMapping->destDb()) setDatabase(dest);
  object->dwgIn(this);
  if (m_translateXdata) zadbTranslateXData(object, *m_pMapping);
  impl->setFlag(ZaDbObjectImpl::kIdsInFlux, false);
  impl->setFlag(ZaDbObjectImpl::kModifiedGraphics, graphics);
}

void ZaDbXlateFilerImpl::translateIds(ZaDbIdMapping& mapping) {
  m_pMapping = &mapping;
  std::unique_ptr<ZaDbIdMappingIter> it = mapping.newIterator();
  // start skips deleted slots at the front, so done() is exact from here on.
  for (it->start(); !it->done(); it->next()) {
    ZaDbIdPair pair;
    it->getMap(pair);
    if (!pair.isCloned()) continue;
    ZaSmartPtr<ZaDbObject> clone = pair.value().safeOpenObject(ZaDb::kForWrite);
    translateObjectIds(clone.get());
    ZaSmartPtr<ZaDbObject> source = pair.key().safeOpenObject(ZaDb::kForRead, true);
    ZaDbSystemInternals::getImpl(source.get())->fire_copied(source.get(), clone.get());
  }
}

// ----- Extended data -----

namespace zadb_xlate {

struct XDataContext {
  ZaDbIdMapping& mapping;
  ZaDbDatabase* source;
  ZaDbDatabase* dest;
  /// Handles are rewritten only for a clone across databases or an explode.
  bool translateHandles;
};

/// The id of `id`'s clone; null when the mapping has none with a value.
ZaDbObjectId mappedValue(const XDataContext& c, const ZaDbObjectId& id) {
  ZaDbIdPair pair(id);
  return c.mapping.compute(pair) ? pair.value() : ZaDbObjectId();
}

/// The 8-byte application key of the record at `pos` of an id-keyed holder.
void translateAppKey(const XDataContext& c, ZaXData& holder, unsigned pos, ZaXData::Item& item) {
  const ZaDbObjectId app = item.getAppId(c.source);
  if (app.isNull() || app.database() == c.dest) return;
  const ZaDbObjectId mapped = mappedValue(c, app);
  if (mapped.isNull()) return;
  const std::uint64_t key = std::uintptr_t(static_cast<ZaDbStub*>(mapped));
  std::memcpy(holder.bytes().asArrayPtr() + pos, &key, sizeof key);
}

/// The handle at the iterator's position, through the mapping.
void translateHandle(const XDataContext& c, ZaXDataIterator& it, int code) {
  const ZaDbHandle handle = it.getHandle();
  if (handle.isNull()) return;
  const ZaDbObjectId id = c.source ? c.source->getZaDbObjectId(handle) : ZaDbObjectId();
  if (id.isNull()) {
    it.setHandle(code, ZaDbHandle());
    return;
  }
  if (!c.translateHandles) return;
  ZaDbIdPair pair(id);
  if (c.mapping.compute(pair))
    it.setHandle(code, pair.value().getHandle());
  else if (c.source != c.dest && id.database() != c.dest)
    it.setHandle(code, ZaDbHandle());
}

void translateValues(const XDataContext& c, ZaXData::Item& item) {
  ZaSmartPtr<ZaXDataIterator> it = item.getReadIterator(false);
  for (; !it->atEndOfApp(); it->next()) {
    const int code = it->curRestype();
    const ZaDxfCode::Type kind = ZaDxfCode::_getType(code);
    if (kind == ZaDxfCode::kKindNone) return;
    if (kind == ZaDxfCode::kKindHandle || kind == ZaDxfCode::kKindLayerName) translateHandle(c, *it, code);
  }
}
}  // namespace zadb_xlate

void zadbTranslateXData(ZaDbObject* object, ZaDbIdMapping& mapping) {
  if (!object) throw ZaError(eNullPtr);
  ZaXData* holder = ZaDbSystemInternals::getImpl(object)->xDataHolder();
  if (!holder) return;
  const int context = int(mapping.deepCloneContext());
  const bool across = mapping.origDb() != mapping.destDb();
  const bool handles = across || context == ZaDb::kCloneExplode || context == 2;
  const zadb_xlate::XDataContext c{mapping, mapping.origDb(), mapping.destDb(), handles};
  unsigned pos = ZaXData::firstItemPos();
  ZaXData::Item item;
  for (unsigned record = pos; holder->nextItem(pos, item); record = pos) {
    if (holder->getAppAsIdFlag()) zadb_xlate::translateAppKey(c, *holder, record, item);
    try {
      zadb_xlate::translateValues(c, item);
    } catch (const ZaError&) {
      // A damaged block: what follows the damage is left as it was.
    }
  }
}
