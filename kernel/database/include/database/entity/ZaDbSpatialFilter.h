// The clip of a block reference: a spatial filter kept in the filter
// dictionary of the reference's extension dictionary, with a boundary
// polygon in its clip plane and optional front and back distances.
#pragma once

#include "gi/clip/GiClipBoundary.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeVector2d.h"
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
  /// The eye of a perspective view of the clip volume; not filed.
  bool m_hasPerspectiveCamera = false;
  ZaGePoint3d m_perspectiveCamera;
  /// The clip matrix, or the identity when it cannot be inverted.
  ZaGeMatrix3d safeClipMatrix() const;
  ZaGeMatrix3d safeInverseBlockMatrix() const;
  /// The box of the clip volume in clip space: the boundary's xy range,
  /// z from the back distance (or -1e300) to the front distance (or
  /// 1e300). Fewer than 2 boundary points throw ZaError(eNotInitializedYet).
  const ZaGeExtents3d& clipExtents() const;
  void invalidateClipExtents() { m_clipExtentsValid = false; }
  /// The polygon to clip with when inverted: the box around what the
  /// owning reference draws with the boundary cut out through a slit; the
  /// boundary itself when no such polygon can be made.
  const ZaGePoint2dArray& invertedClip() const;
  /// An inverted filter goes out with its inverted polygon as boundary and
  /// the real one in the round-trip record (versions after AC1009 with
  /// SAVEROUNDTRIP on).
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  /// Takes the round-trip record back; drops a back clip not below the
  /// front clip.
  using ZaDbObjectImpl::composeForLoad;
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;

 private:
  mutable ZaGeExtents3d m_clipExtents;
  mutable bool m_clipExtentsValid = false;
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
  /// Takes the record's boundary, planes and matrices (not its frame
  /// flag); clears the inverted flag.
  void setDefinition(const ZaGiClipBoundary& boundary, bool enabled);
  void boundary(ZaGePoint2dArray& points) const;
  ZaGeVector3d normal() const;
  ZaGePoint3d origin() const;
  bool frontClipEnabled() const;
  double frontClipDist() const;
  bool backClipDistEnabled() const;
  double backClipDist() const;
  /// Clip space to the world coordinates of the definition.
  ZaGeMatrix3d& getClipSpaceToWCSMatrix(ZaGeMatrix3d& m) const;
  /// The inverse block transform as stored.
  ZaGeMatrix3d& getOriginalInverseBlockXform(ZaGeMatrix3d& m) const;
  /// The spatial filter of `object`'s extension dictionary; null when the
  /// object is null or has none.
  static ZaSmartPtr<ZaDbSpatialFilter> getFilter(const ZaDbObject* object, ZaDb::OpenMode mode);
  /// The box around the clip volume in the owning reference's current
  /// coordinates (the identity transform without one); an absent front or
  /// back clip reaches 1e10 along the clip normal. Fewer than 2 boundary
  /// points throw ZaError(eNotInitializedYet).
  void queryBounds(ZaGeExtents3d& extents) const;
  /// Makes `camera` the eye of the clip volume's view (see getVolume); the
  /// filter needs only to be open, read suffices. The camera is not filed.
  void setPerspectiveCamera(const ZaGePoint3d& camera);
  bool hasPerspectiveCamera() const;
  /// A view that encloses the clip volume, in the block's definition
  /// coordinates: `to` the middle of the boundary's box, `from` the
  /// perspective camera or one step back along the definition's z axis,
  /// `up` its y axis, and `viewField` the box's width and height there.
  /// Fewer than 2 boundary points throw ZaError(eNotInitializedYet).
  void getVolume(ZaGePoint3d& from, ZaGePoint3d& to, ZaGeVector3d& up, ZaGeVector2d& viewField) const;
  /// Whether a box in the block's definition coordinates meets the clip
  /// volume (front and back clips not considered): the prism over the
  /// boundary, or with a perspective camera the pyramid from the camera
  /// through the boundary's box (the prism again for a camera on the box's
  /// middle or one looking along the up direction). Fewer than 2 boundary
  /// points throw ZaError(eNotInitializedYet).
  bool clipVolumeIntersectsExtents(const ZaGeExtents3d& extents) const;
  /// The boundary becomes the polyline's outline as the entities module
  /// makes it, brought from the owning reference's current coordinates into
  /// clip space; the rest of the definition stays. The module's error is
  /// returned and leaves the filter as it was (eNotImplementedYet without
  /// the module).
  ZaResult generateClipBoundaryFromPline(const ZaDbObjectId& polylineId);
  bool isEnabled() const;
  bool isFilterInverted() const;
  void setFilterInverted(bool inverted);
  /// The spatial index.
  ZaRxClass* indexClass() const override;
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

/// The first spatial filter of the filter dictionary in the
/// extension dictionary `extDict`, opened in `mode`; null when any of them
/// is missing.
ZaSmartPtr<ZaDbSpatialFilter> zadbGetSpatialFilterFromXdictionary(const ZaDbObjectId& extDict,
                                                                  ZaDb::OpenMode mode);

/// Completes the spatial filter of `entity` (in its extension dictionary)
/// after a read: the filter takes back what a save kept for it, such as
/// the real boundary of an inverted clip. Nothing happens when the entity
/// has no filter.
void zadbComposeSpatialFilterForLoad(const ZaDbObject* entity, ZaDb::SaveType saveType, ZaDb::DwgVersion version);

/// The stored inverse block transform and clip matrix, in that order.
void zaDbGetSpatialFilterMatrices(const ZaDbSpatialFilter* filter, ZaGeMatrix3d& invBlockXform,
                                  ZaGeMatrix3d& clipMatrix);
/// Stores both matrices; recomputes nothing and keeps the caches.
void zaDbSetSpatialFilterMatrices(ZaDbSpatialFilter* filter, const ZaGeMatrix3d& invBlockXform,
                                  const ZaGeMatrix3d& clipMatrix);

/// Appends to `result` the polygon of `box` with `boundary` cut out
/// through a slit of width 8e-5 from the boundary's vertex nearest to the
/// box; true when it is a valid clip boundary.
bool zadbComputeInvertedClip(const ZaGePoint2dArray& boundary, const ZaGeExtents2d& box, ZaGePoint2dArray& result);
/// Writes the round-trip record of an inverted clip into `object`'s
/// extension dictionary; false (nothing written) for a boundary of fewer
/// than 2 points or a polygon of fewer than 3.
bool zadbDecomposeInvertedClip(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                               const ZaGePoint2dArray& boundary, const ZaGePoint2dArray& inverted);
/// Reads and removes the round-trip record. With `forLoad`, `result`
/// receives the real boundary and `stored` must equal the compare section;
/// without, the roles swap. False for a missing or malformed record.
bool zadbComposeInvertedClip(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                             const ZaGePoint2dArray& stored, bool forLoad, ZaGePoint2dArray& result);
