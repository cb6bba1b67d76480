// The measure of a clipped block reference for its inverted clip: what the
// reference draws together with its clip boundary, without a geometry
// pipeline, grown so that the boundary lies well inside.
#pragma once

#include "database/object/ZaDbObject.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "gi/vectorizer/GiFastExtCalc.h"

/// Infinite lines and rays add nothing to the box but make it grow by 1e10
/// on each side; otherwise it grows by 5 % of its size on each side. The
/// outermost drawable's clip boundary is added in the coordinates its
/// first model transform gives.
class ZaGiFastExtCalcForSpatialFilter : public ZaGiFastExtCalc {
 public:
  void xline(const ZaGePoint3d&, const ZaGePoint3d&) override { m_infinite = true; }
  void ray(const ZaGePoint3d&, const ZaGePoint3d&) override { m_infinite = true; }
  void pushModelTransform(const ZaGeMatrix3d& xfm) override;
  using ZaGiFastExtCalc::pushModelTransform;
  void draw(const ZaGiDrawable* drawable) override;
  /// The grown box; a single point at the origin when nothing was measured.
  void getExtents(ZaGeExtents3d& extents) const;

 private:
  void addClipBoundary(const ZaGiDrawable* drawable);

  bool m_infinite = false;
  bool m_nested = false;
  ZaGeMatrix3d m_transform;
  bool m_transformRecorded = false;
};

/// Measures `object` (open for read) with a calculator of kind `Calc` in a
/// drawing context of the object's database; true when the box is valid.
template <class Calc>
bool getObjectExtents(const ZaDbObject* object, ZaGeExtents3d& extents);

template <>
bool getObjectExtents<ZaGiFastExtCalcForSpatialFilter>(const ZaDbObject* object, ZaGeExtents3d& extents);
