// The spatial index: kept only to be filed again; it answers no iterator.
#pragma once

#include "database/indexes/ZaDbIndex.h"
#include "database/object/ZaBinaryData.h"

class ZaDbSpatialIndexImpl : public ZaDbIndexImpl {
 public:
  ZaDbObjectId m_indexed;
  ZaBinaryData m_data;
  std::vector<ZaDbObjectId> m_ids;
  /// Filed unchanged; zero in an index made in memory.
  double m_values[6] = {0, 0, 0, 0, 0, 0};
};

/// "AcDbSpatialIndex", DXF "SPATIAL_INDEX".
class ZaDbSpatialIndex : public ZaDbIndex {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSpatialIndex);
  ZaDbSpatialIndex();
  /// Null for every filter.
  ZaRxObjectPtr newIterator(const ZaDbFilter* filter) const override;
  /// Build nothing.
  void rebuildFull(ZaDbIndexUpdateData* updateData) override;
  void rebuildModified(ZaDbBlockChangeIterator* changes) override;
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// eBadDxfSequence for an item other than a chunk or the end text
  /// inside the binary data.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 private:
  ZaDbSpatialIndexImpl* spatialImpl() const { return static_cast<ZaDbSpatialIndexImpl*>(indexImpl()); }
};
