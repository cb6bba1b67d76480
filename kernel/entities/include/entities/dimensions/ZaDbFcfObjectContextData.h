// The per-scale data of an annotative feature control frame: where the
// frame sits and which way it runs under one annotation scale.
#pragma once

#include "database/annotation/ZaDbObjectContextData.h"
#include "database/objects/ZaDbFields.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGeMatrix3d;

class ZaDbFcfObjectContextDataImpl : public ZaDbAnnotScaleObjectContextDataImpl {
 public:
  ZaResult dwgInContextData(ZaDbDwgFiler* filer) override;
  void dwgOutContextData(ZaDbDwgFiler* filer) const override;

  ZaGePoint3d m_location;
  ZaGeVector3d m_horizontal;

  /// The fields after the scale data's, in the same order for DWG and DXF.
  template <class Self, class V>
  static void fields(Self& r, V& v) {
    v.point(ZaDbFieldDecl{"location", 10}, r.m_location);
    v.vector(ZaDbFieldDecl{"horizontal", 11}, r.m_horizontal);
  }
};

/// A frame's location and horizontal direction under one scale. Getters
/// need read access, setters write access.
class ZaDbFcfObjectContextData : public ZaDbAnnotScaleObjectContextData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFcfObjectContextData);
  ZaDbFcfObjectContextData() : ZaDbAnnotScaleObjectContextData(new ZaDbFcfObjectContextDataImpl) {}

  virtual ZaGeVector3d horizontal() const;
  virtual ZaGePoint3d location() const;
  virtual void setHorizontal(const ZaGeVector3d& direction);
  virtual void setLocation(const ZaGePoint3d& point);
  /// The location transformed; the direction transformed, or only turned
  /// round by a mirroring matrix.
  void transformBy(const ZaGeMatrix3d& m);
  /// The same without the write check, for the frame's own transformation
  /// of the data its store holds.
  void transformScaleData(const ZaGeMatrix3d& m);
  /// From data of this class: its DWG record; from a frame: its location
  /// and direction; from anything else: nothing.
  void copyFrom(const ZaRxObject* source) override;
  /// Groups 10 location and 11 direction after the scale section.
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;

 private:
  ZaDbFcfObjectContextDataImpl* fcfDataImpl() const {
    return static_cast<ZaDbFcfObjectContextDataImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};
