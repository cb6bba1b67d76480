// The clip of a block reference: a spatial filter kept in the "ACAD_FILTER"
// dictionary of the reference's extension dictionary, with a boundary
// polygon in its clip plane and optional front and back distances.
#pragma once

#include "gi/clip/GiClipBoundary.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"

/// The abstract filter base: it files only its subclass marker.
class ZaDbFilter : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFilter);
  explicit ZaDbFilter(ZaDbObjectImpl* impl) : ZaDbObject(impl) {}
  /// The class of index that serves the filter; null while none is built.
  virtual ZaRxClass* indexClass() const = 0;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
};

/// Record of a spatial filter: the clip boundary is its main state. A
/// distance of 1e300 stands for an absent front or back clip.
class ZaDbSpatialFilterImpl : public ZaDbObjectImpl, public ZaGiClipBoundary {
 public:
  static constexpr double kNoClip = 1e300;
  ZaDbSpatialFilterImpl();
  bool m_inverted = false;
  /// The polygon of an inverted filter as copies carry it; empty when
  /// not known.
  ZaGePoint2dArray m_invertedClip;
  bool m_enabled = true;
  /// The clip matrix, or the identity when it cannot be inverted.
  ZaGeMatrix3d safeClipMatrix() const;
  ZaGeMatrix3d safeInverseBlockMatrix() const;
};

/// A spatial filter ("SPATIAL_FILTER").
class ZaDbSpatialFilter : public ZaDbFilter {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSpatialFilter);
  ZaDbSpatialFilter();

  /// The clip plane through (0,0,elevation) of the normal's plane system;
  /// distances of 1e300 turn their clip off.
  void setDefinition(const ZaGePoint2dArray& points, const ZaGeVector3d& normal, double elevation, double frontClip,
                     double backClip, bool enabled);
  /// The clip space given by `clipMatrix` (drawing to clip space); a matrix
  /// that cannot be inverted throws ZaError(eDegenerateGeometry).
  void setDefinition(const ZaGePoint2dArray& points, const ZaGeMatrix3d& clipMatrix, double frontClip,
                     double backClip, bool enabled);
  void getDefinition(ZaGePoint2dArray& points, ZaGeVector3d& normal, double& elevation, double& frontClip,
                     double& backClip, bool& enabled) const;
  /// The boundary to draw with: the safe matrices, clips with finite
  /// distances, the frame by XCLIPFRAME (for plots only at 1, else unless 0).
  void getDefinition(ZaGiClipBoundary& boundary, bool& enabled, bool forPlot) const;
  bool isEnabled() const;
  bool isFilterInverted() const;
  void setFilterInverted(bool inverted);
  ZaRxClass* indexClass() const override { return nullptr; }
  /// A changed filter (not while loading) marks the graphics of the block
  /// reference that owns it as modified.
  void subClose() override;

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;

  ZaDbSpatialFilterImpl* filterImpl() const {
    return static_cast<ZaDbSpatialFilterImpl*>(ZaDbSystemInternals::getImpl(this));
  }

 private:
  void dxfInMatrices(ZaDbDxfFiler* filer);
};

/// The first spatial filter of the "ACAD_FILTER" dictionary in the
/// extension dictionary `extDict`, opened in `mode`; null when any of them
/// is missing.
ZaSmartPtr<ZaDbSpatialFilter> zadbGetSpatialFilterFromXdictionary(const ZaDbObjectId& extDict,
                                                                  ZaDb::OpenMode mode);
