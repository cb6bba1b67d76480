// The id translation filer (filer type 4): an object is filed out and back
// in, every id the mapping knows reading as its counterpart.
#pragma once

#include "database/filing/ZaDbCopyFilerWrap.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"

/// Reads ids through the mapping: an id it knows reads as its value (null
/// for a reserved entry never cloned); any other id stays when it belongs
/// to the destination database, else reads as null.
class ZaDbXlateFilerImpl : public ZaDbCopyFilerWrap<ZaDbDwgFiler> {
 public:
  explicit ZaDbXlateFilerImpl(ZaDbIdMapping& mapping)
      : ZaDbCopyFilerWrap<ZaDbDwgFiler>(mapping.origDb()), m_mapping(mapping) {}
  ZaDb::FilerType filerType() const override { return ZaDb::kIdXlateFiler; }
  ZaDbObjectId rdSoftOwnershipId() override { return translate(ZaDbCopyFilerWrap::rdSoftOwnershipId()); }
  ZaDbObjectId rdHardOwnershipId() override { return translate(ZaDbCopyFilerWrap::rdHardOwnershipId()); }
  ZaDbObjectId rdHardPointerId() override { return translate(ZaDbCopyFilerWrap::rdHardPointerId()); }
  ZaDbObjectId rdSoftPointerId() override { return translate(ZaDbCopyFilerWrap::rdSoftPointerId()); }

  /// Translates the ids of `object` (open for write); with `onlyInFlux` an
  /// object whose ids are not in flux is left as it is.
  void translateObject(ZaDbObject* object, bool onlyInFlux) {
    ZaDbObjectImpl* impl = ZaDbSystemInternals::getImpl(object);
    if (onlyInFlux && !impl->hasFlag(ZaDbObjectImpl::kIdsInFlux)) return;
    const bool graphics = impl->hasFlag(ZaDbObjectImpl::kModifiedGraphics);
    seek(0, ZaDb::kSeekFromStart);
    setDatabase(m_mapping.origDb());
    object->dwgOut(this);
    seek(0, ZaDb::kSeekFromStart);
    if (ZaDbDatabase* dest = m_mapping.destDb()) setDatabase(dest);
    object->dwgIn(this);
    impl->setFlag(ZaDbObjectImpl::kIdsInFlux, false);
    impl->setFlag(ZaDbObjectImpl::kModifiedGraphics, graphics);
  }

 protected:
  ZaDbIdMapping& idMapping() const { return m_mapping; }

 private:
  ZaDbObjectId translate(const ZaDbObjectId& id) const {
    if (id.isNull()) return id;
    ZaDbIdPair pair(id);
    if (m_mapping.compute(pair)) return pair.value();
    return id.database() == database() ? id : ZaDbObjectId();
  }

  ZaDbIdMapping& m_mapping;
};
