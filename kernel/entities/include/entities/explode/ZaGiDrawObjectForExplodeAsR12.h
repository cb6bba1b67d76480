// The R12 explode: what an entity draws for an R12 file as entities that
// file can hold (single-line text with R12 styles, lines, polylines,
// circles, arcs, solids, faces and meshes).
//
//   ZaArray<ZaRxObjectPtr> pieces;
//   exExplodeAsR12(entity, deviations, pieces);   // pieces empty: none made
#pragma once

#include "geometry/basics/ZaGeDoubleArray.h"
#include "entities/explode/ZaGiDrawObjectForExplode.h"

class ZaGiDrawObjectForExplodeAsR12 : public ZaGiDrawObjectForExplode {
 public:
  /// The lightweight polyline goes down the conveyor and comes back as
  /// simpler geometry.
  void pline(const ZaGiPolyline& polyline, std::uint32_t fromIndex = 0, std::uint32_t numSegs = 0) override;
  /// Always single-line text.
  void text(const ZaGePoint3d& position, const ZaGeVector3d& normal, const ZaGeVector3d& direction,
            const wchar_t* msg, std::int32_t length, bool raw, const ZaGiTextStyle* pTextStyle) override;
  using ZaGiDrawObjectForExplode::text;
  /// A line from the first point to the second, as for a ray.
  void xline(const ZaGePoint3d& firstPoint, const ZaGePoint3d& secondPoint) override;
  /// A line from the base point to the point it runs through.
  void ray(const ZaGePoint3d& basePoint, const ZaGePoint3d& throughPoint) override;
  /// The entity's R12 rendering (`saveAs` for AC1009); no viewport draw.
  bool worldDrawEntity(const ZaDbEntity* entity) override;
  /// The base lookup, else the R12 style of `style` found or added.
  ZaDbObjectId getStyleForDbText(const ZaGiTextStyle& style) const override;
  /// The table's record named `getStyleNameR12`, else a new one of that
  /// name: an SHX font keeps its file, any other font is "txt.shx".
  ZaDbObjectId createStyleForDbText(const ZaGiTextStyle& style) const override;

  /// Sampled into at least (control points - 1) x R12SaveAccuracy + 1
  /// points, then polyline geometry.
  void nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) override;
  /// Sampled into at least R12SaveAccuracy points per quarter turn (plus
  /// one), then polyline geometry; given end points are kept exactly.
  void ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides, ZaGiArcType arcType,
                    const ZaGeVector3d* pExtrusion) override;
  using ZaGiGeometrySimplifier::ellipArcProc;

 private:
  /// The host's R12SaveAccuracy (8 without a host).
  int r12Accuracy() const;
};

/// The entity's pieces as R12 entities, sampled at `deviations` (the
/// simplifier's deviation of each type); nothing appended when it makes
/// none or fails.
void exExplodeAsR12(const ZaDbEntity* entity, const ZaGeDoubleArray& deviations, ZaArray<ZaRxObjectPtr>& pieces);
