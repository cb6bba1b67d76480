// Width evaluators of the linetyper: the half-width vector of a wide
// polyline at a parameter of the curve being linetyped, and the outline
// built from it around sampled dash points.
#pragma once

#include <cstdint>

#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeDoubleArray.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint3d.h"
#include "geometry/basics/ZaGeVector3d.h"

class ZaGeCurve3d;
class ZaGeLineSeg3d;
class ZaGeCircArc3d;

/// The offset from the centre line to the left side, half the width long.
class LinetypeWidthEvaluator {
 public:
  virtual ZaGeVector3d halfWidthAt(double t, const ZaGePoint3d& point) const = 0;
  virtual ~LinetypeWidthEvaluator() = default;
};

/// A line segment tapering linearly from its start to its end width.
class LineSegWidthEvaluator : public LinetypeWidthEvaluator {
 public:
  /// `side`: half of the normal crossed with the unit direction.
  LineSegWidthEvaluator(double startWidth, double endWidth, const ZaGeVector3d& side, const ZaGeLineSeg3d* pSeg)
      : m_startWidth(startWidth), m_endWidth(endWidth), m_side(side), m_pSeg(pSeg) {}
  ZaGeVector3d halfWidthAt(double t, const ZaGePoint3d& point) const override;
  const ZaGeLineSeg3d* segment() const { return m_pSeg; }

 private:
  double m_startWidth;
  double m_endWidth;
  ZaGeVector3d m_side;
  const ZaGeLineSeg3d* m_pSeg;
};

/// An arc tapering linearly along a parameter range.
class CircArcWidthEvaluator : public LinetypeWidthEvaluator {
 public:
  /// The width runs from `startWidth` at parameter `lower` to `endWidth`
  /// at `upper`.
  CircArcWidthEvaluator(double startWidth, double endWidth, const ZaGeCircArc3d* pArc, const ZaGeMatrix3d* pXfm,
                        double lower, double upper);
  ZaGeVector3d halfWidthAt(double t, const ZaGePoint3d& point) const override;

 private:
  double m_startWidth;
  double m_endWidth;
  const ZaGeCircArc3d* m_pArc;
  const ZaGeMatrix3d* m_pXfm;
  double m_lower;
  double m_upper;
  ZaGeMatrix3d m_inverse;
};

/// A constant width across the tangent of any curve.
class CurveWidthEvaluator : public LinetypeWidthEvaluator {
 public:
  CurveWidthEvaluator(double width, const ZaGeCurve3d* pCurve, const ZaGeMatrix3d* pXfm, const ZaGeVector3d* pNormal);
  ZaGeVector3d halfWidthAt(double t, const ZaGePoint3d& point) const override;
  virtual double width() const { return m_width; }
  virtual const ZaGeCurve3d* curve() const { return m_pCurve; }

 protected:
  double m_width;
  const ZaGeCurve3d* m_pCurve;
  const ZaGeMatrix3d* m_pXfm;
  const ZaGeVector3d* m_pNormal;
  mutable ZaGeVector3dArray m_derivs;
  ZaGeMatrix3d m_inverse;
  ZaGeVector3d m_modelNormal;
};

/// A width per point of a point-list polyline curve: segment s takes entry
/// s + 1 of the list.
class CurveVarWidthEvaluator : public CurveWidthEvaluator {
 public:
  CurveVarWidthEvaluator(const ZaGeDoubleArray* pWidths, const ZaGeCurve3d* pCurve, const ZaGeMatrix3d* pXfm,
                         const ZaGeVector3d* pNormal)
      : CurveWidthEvaluator(0.0, pCurve, pXfm, pNormal), m_pWidths(pWidths) {}
  ZaGeVector3d halfWidthAt(double t, const ZaGePoint3d& point) const override;
  double width() const override { return m_current; }

 private:
  const ZaGeDoubleArray* m_pWidths;
  mutable double m_current = 0.0;
};

/// Collects the runs of vertices where the width vanishes.
class ThinPolygonRanges {
 public:
  struct Range {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
  };

  void addVertex(std::uint32_t i, bool thin);
  /// 0 no thin run of two or more vertices first, 1 all `count` vertices
  /// thin, 2 partly thin.
  int result(std::uint32_t count);
  /// The recorded runs in vertex order (the first one, then the list).
  void ranges(ZaArray<Range>& out) const;
  void clear();

 private:
  void closeRange();

  Range m_first;
  Range* m_pOpen = nullptr;
  bool m_openIsListed = false;
  ZaArray<Range> m_list;
};

/// Turns n centre points into a closed 2n-point outline in place: points
/// 0..n-1 along the left side, n..2n-1 back along the right. Throws
/// ZaError(eInvalidIndex) when there are fewer parameters than points.
void extendWidth(ZaGePoint3dArray& points, const ZaGeDoubleArray& params, const LinetypeWidthEvaluator& evaluator,
                 ThinPolygonRanges* pRanges);
