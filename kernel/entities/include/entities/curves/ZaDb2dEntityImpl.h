// The planar entity base: the extrusion direction (normal) and thickness
// that lines, circles, arcs, traces, solids and polylines share, how both
// follow a transformation, their DWG field forms and the entity coordinate
// system that the normal gives.
#pragma once

#include "database/object/ZaDbObjectId.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "runtime/base/ZaResult.h"

class ZaAuditInfo;
class ZaDbDwgFiler;

/// Normal (unit whenever set through this class) and thickness.
class ZaDb2dEntityImpl {
 public:
  virtual ~ZaDb2dEntityImpl() = default;

  const ZaGeVector3d& normal() const { return m_normal; }
  /// Throws ZaError(eInvalidInput) for a vector of length 1e-10 or less;
  /// stores the unit vector otherwise.
  void setNormal(const ZaGeVector3d& v);
  /// Stores the checked form of a normal read from a file; never throws.
  void setNormalWithCheck(const ZaGeVector3d& v, ZaAuditInfo* audit, const ZaDbObjectId& id);
  /// The normal by the linear part of `m`, the thickness times its length;
  /// a collapsed normal keeps the old one (thickness 0).
  virtual ZaResult transformBy(const ZaGeMatrix3d& m);

  /// Plane to world by the arbitrary-axis rule.
  ZaGeMatrix3d ecs() const { return ZaGeMatrix3d::planeToWorld(m_normal); }
  /// True when the normal differs from +Z beyond the global tolerance.
  bool isTilted() const;
  /// World to entity coordinates (unchanged for an untilted normal).
  ZaGePoint3d toOcs(const ZaGePoint3d& p) const;
  /// Entity to world coordinates (unchanged for an untilted normal).
  ZaGePoint3d toWcs(const ZaGePoint3d& p) const;

  ZaGeVector3d m_normal = ZaGeVector3d::kZAxis;
  double m_thickness = 0.0;
};

namespace ZaDb {
/// The normal a file gives, made usable: a unit vector (squared length
/// within 2e-8 of 1) stays, one shorter than 2e-8 becomes +Z, any other is
/// normalised. Replacements are reported through `audit`, or without one
/// as a warning to the host of the id's database.
ZaGeVector3d checkNormal(const ZaGeVector3d& v, ZaAuditInfo* audit, const ZaDbObjectId& id);
/// The thickness and extrusion field forms belong to the filer.
double rdThickness(ZaDbDwgFiler* filer);
void wrThickness(ZaDbDwgFiler* filer, double thickness);
void rdExtrusion(ZaDbDwgFiler* filer, ZaGeVector3d& v);
void wrExtrusion(ZaDbDwgFiler* filer, const ZaGeVector3d& v);
}  // namespace ZaDb
