// The layer filter object: a filter that passes the entities of a block
// lying on any of its layers, served by the layer index.
#pragma once

#include "database/entity/ZaDbSpatialFilter.h"

/// The layer names, in order of addition; duplicates allowed.
class ZaDbLayerFilterImpl : public ZaDbObjectImpl {
 public:
  ZaArray<ZaString> m_names;
};

/// "AcDbLayerFilter" (DXF "LAYER_FILTER").
class ZaDbLayerFilter : public ZaDbFilter {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLayerFilter);
  ZaDbLayerFilter();
  /// The layer index class.
  ZaRxClass* indexClass() const override;
  /// Every name is a layer of `db` (or of the filter's own drawing when
  /// null); false with neither; an empty list is valid.
  virtual bool isValid(ZaDbDatabase* db = nullptr) const;
  void add(const ZaString& name);
  /// Drops the first equal name (case-sensitive).
  void remove(const ZaString& name);
  /// Throws ZaError_InvalidIndex outside the list.
  ZaString getAt(int index) const;
  int layerCount() const;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

 private:
  ZaDbLayerFilterImpl* impl() const { return static_cast<ZaDbLayerFilterImpl*>(ZaDbSystemInternals::getImpl(this)); }
};
