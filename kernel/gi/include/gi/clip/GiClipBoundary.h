// The clip boundary that block references, viewports and cross-references
// push while drawing, and the extra boundaries that may come beside it.
#pragma once

#include <cstdint>

#include "runtime/base/ZaMemory.h"
#include "runtime/rx/RxObject.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGiSectionGeometryOutput;
class ZaGiCuttedGeometryOutput;

/// A clip plane (normal and origin), a boundary polygon in that plane and
/// optional front and back Z limits. `m_xToClipSpace` maps the drawing's
/// coordinates into the clip space; `m_xInverseBlockRefXForm` undoes the
/// block reference the boundary belongs to.
class ZaGiClipBoundary {
 public:
  ZaGeVector3d m_vNormal = ZaGeVector3d::kZAxis;
  ZaGePoint3d m_ptPoint;
  ZaGePoint2dArray m_Points;
  ZaGeMatrix3d m_xToClipSpace;
  ZaGeMatrix3d m_xInverseBlockRefXForm;
  double m_dFrontClipZ = 0.0;
  double m_dBackClipZ = 0.0;
  bool m_bClippingFront = false;
  bool m_bDrawBoundary = false;
  bool m_bClippingBack = false;

  /// Normals, origins, points and matrices within the global tolerance,
  /// Z limits exactly, flags alike.
  bool operator==(const ZaGiClipBoundary& other) const;
  bool operator!=(const ZaGiClipBoundary& other) const { return !(*this == other); }
};

/// An extra boundary passed beside a clip boundary; `type` tells which.
/// Boundaries live on the kernel's heap; `clone` gives a new copy that the
/// caller owns.
class ZaGiAbstractClipBoundary {
 public:
  ZA_HEAP_OPERATORS()
  enum BoundaryType : std::int32_t {
    kNormal = 0,
    kInverted = 1,
    kExtended = 2,
    kComplex = 3,
    kPlanar = 4,
    kMulti = 5
  };
  virtual ~ZaGiAbstractClipBoundary() = default;
  virtual BoundaryType type() const { return kNormal; }
  virtual ZaGiAbstractClipBoundary* clone() const { return new ZaGiAbstractClipBoundary(*this); }
};

/// The region outside a boundary is kept instead of the inside.
class ZaGiInvertedClipBoundary : public ZaGiAbstractClipBoundary {
 public:
  BoundaryType type() const override { return kInverted; }
  ZaGiAbstractClipBoundary* clone() const override { return new ZaGiInvertedClipBoundary(*this); }
  ZaGePoint2dArray m_invBoundary;
};

/// Several contours: `m_clipBoundaryCounts` holds the point count of each
/// (a negative count marks a hole), `m_clipBoundary` all their points.
class ZaGiExtendedClipBoundary : public ZaGiAbstractClipBoundary {
 public:
  BoundaryType type() const override { return kExtended; }
  ZaGiAbstractClipBoundary* clone() const override { return new ZaGiExtendedClipBoundary(*this); }
  ZaArray<std::int32_t> m_clipBoundaryCounts;
  ZaGePoint2dArray m_clipBoundary;
};

/// Contours that may cross each other, classified as a complex region.
class ZaGiComplexClipBoundary : public ZaGiExtendedClipBoundary {
 public:
  BoundaryType type() const override { return kComplex; }
  ZaGiAbstractClipBoundary* clone() const override { return new ZaGiComplexClipBoundary(*this); }
};

/// Half-spaces (each keeps the side its normal points to) with optional
/// section and cut-away outputs for what they cut.
class ZaGiPlanarClipBoundary : public ZaGiAbstractClipBoundary {
 public:
  struct Plane {
    ZaGePoint3d origin;
    ZaGeVector3d normal;
  };
  ZaGiPlanarClipBoundary();
  ZaGiPlanarClipBoundary(const ZaGiPlanarClipBoundary& other);
  ZaGiPlanarClipBoundary& operator=(const ZaGiPlanarClipBoundary& other);
  ~ZaGiPlanarClipBoundary() override;
  BoundaryType type() const override { return kPlanar; }
  ZaGiAbstractClipBoundary* clone() const override { return new ZaGiPlanarClipBoundary(*this); }

  ZaArray<Plane> m_clipPlanes;
  ZaSmartPtr<ZaGiSectionGeometryOutput> m_pSectionGeometryOutput;
  ZaSmartPtr<ZaGiCuttedGeometryOutput> m_pCuttedGeometryOutput;
};

/// Several extra boundaries pushed as one; null entries are skipped. The
/// boundaries are not owned: destroying this releases the array only.
class ZaGiMultiClipBoundary : public ZaGiAbstractClipBoundary {
 public:
  ZaGiMultiClipBoundary() = default;
  BoundaryType type() const override { return kMulti; }
  /// A `ZaGiMultiClipBoundaryClone` holding a clone of every member (null
  /// stays null), in order. Throws ZaError(eOutOfMemory) when the array
  /// cannot be allocated.
  ZaGiAbstractClipBoundary* clone() const override;
  /// The member array becomes a share of `clipBoundaries`.
  void setClipBoundaries(const ZaArray<const ZaGiAbstractClipBoundary*>& clipBoundaries) {
    m_clipBoundaries = clipBoundaries;
  }

  ZaArray<const ZaGiAbstractClipBoundary*> m_clipBoundaries;
};

/// A multi boundary that owns its members and deletes them when destroyed.
class ZaGiMultiClipBoundaryClone : public ZaGiMultiClipBoundary {
 public:
  explicit ZaGiMultiClipBoundaryClone(const ZaArray<const ZaGiAbstractClipBoundary*>& clipBoundaries) {
    setClipBoundaries(clipBoundaries);
  }
  ZaGiMultiClipBoundaryClone(const ZaGiMultiClipBoundaryClone&) = delete;
  ZaGiMultiClipBoundaryClone& operator=(const ZaGiMultiClipBoundaryClone&) = delete;
  ~ZaGiMultiClipBoundaryClone() override { clearClonesArray(); }
  /// Deletes every non-null member and empties the array.
  void clearClonesArray();
};
