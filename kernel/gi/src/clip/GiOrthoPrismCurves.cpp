// The prism intersector's curves, text and shapes: curves are broken down
// and their pieces cut into the recorder; a curve nothing cut passes as the
// call that brought it, so it stays analytic.
#include "gi/clip/GiOrthoPrismIntersectorImpl.h"
#include "clip/GiPrismRecorder.h"
#include "geometry/basics/ZaGeExtents3d.h"

// Runs tessellate with the recorder as destination, then decides from the two clip flags whether
// the original call or the recorded pieces go to the real destination.
template <class Call, class Tessellate>
void ZaGiOrthoPrismIntersectorImpl::clipTessellated(const Call& passWhole, const Tessellate& tessellate) {
  // The outer call owns the recorder, the flags and the decision, so the inner curve only adds its
  // pieces; clearing here would lose what the outer curve has already recorded.
  if (m_pDestGeom == m_recorder.get()) {  // a curve met while another is broken down
    tessellate();
    return;
  }
  ZaGiConveyorGeometry* dest = m_pDestGeom;
  m_recorder->clear();
  m_pDestGeom = m_recorder.get();
  // Reset per curve, since a flag left over from an earlier one would keep an uncut curve from
  // passing as its original call.
  m_polylineClipped = m_polygonClipped = false;
  m_tessellating = true;
  try {
    tessellate();
  } catch (...) {
    // Without this, m_pDestGeom would still be the recorder, and the next curve would be taken for
    // a nested one and recorded without being replayed.
    m_pDestGeom = dest;
    m_tessellating = false;
    throw;
  }
  m_pDestGeom = dest;
  m_tessellating = false;
  // The flags decide, not the recorder's contents: a curve whose pieces were all removed must have
  // set one of them, or it would be passed whole.
  if (!m_polylineClipped && !m_polygonClipped) {
    m_recorder->clear();
    passWhole(*dest);
    return;
  }
  m_recorder->replay(*dest);
  m_recorder->clear();
}

void ZaGiOrthoPrismIntersectorImpl::circleProc(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                               const ZaGeVector3d* pExtrusion) {
  // The qualified call reaches the base class's breakdown. An unqualified one would come back to
  // this override, find the recorder already in place and recurse without end.
  clipTessellated([&](ZaGiConveyorGeometry& g) { g.circleProc(center, radius, normal, pExtrusion); },
                  [&] { ZaGiGeometrySimplifier::circleProc(center, radius, normal, pExtrusion); });
}

void ZaGiOrthoPrismIntersectorImpl::circleProc2(const ZaGePoint3d& center, double radius, const ZaGeVector3d& normal,
                                                const ZaGeVector3d& startVector, const ZaGeVector3d* pExtrusion) {
  clipTessellated([&](ZaGiConveyorGeometry& g) { g.circleProc2(center, radius, normal, startVector, pExtrusion); },
                  [&] { ZaGiGeometrySimplifier::circleProc2(center, radius, normal, startVector, pExtrusion); });
}

void ZaGiOrthoPrismIntersectorImpl::circleProc(const ZaGePoint3d& p1, const ZaGePoint3d& p2, const ZaGePoint3d& p3,
                                               const ZaGeVector3d* pExtrusion) {
  clipTessellated([&](ZaGiConveyorGeometry& g) { g.circleProc(p1, p2, p3, pExtrusion); },
                  [&] { ZaGiGeometrySimplifier::circleProc(p1, p2, p3, pExtrusion); });
}

void ZaGiOrthoPrismIntersectorImpl::circularArcProc(const ZaGePoint3d& center, double radius,
                                                    const ZaGeVector3d& normal, const ZaGeVector3d& startVector,
                                                    double sweepAngle, ZaGiArcType arcType,
                                                    const ZaGeVector3d* pExtrusion) {
  clipTessellated(
      [&](ZaGiConveyorGeometry& g) {
        g.circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, pExtrusion);
      },
      [&] {
        ZaGiGeometrySimplifier::circularArcProc(center, radius, normal, startVector, sweepAngle, arcType, pExtrusion);
      });
}

void ZaGiOrthoPrismIntersectorImpl::circularArcProc(const ZaGePoint3d& start, const ZaGePoint3d& point,
                                                    const ZaGePoint3d& end, ZaGiArcType arcType,
                                                    const ZaGeVector3d* pExtrusion) {
  clipTessellated([&](ZaGiConveyorGeometry& g) { g.circularArcProc(start, point, end, arcType, pExtrusion); },
                  [&] { ZaGiGeometrySimplifier::circularArcProc(start, point, end, arcType, pExtrusion); });
}

void ZaGiOrthoPrismIntersectorImpl::ellipArcProc(const ZaGeEllipArc3d& ellipArc, const ZaGePoint3d* endPointOverrides,
                                                 ZaGiArcType arcType, const ZaGeVector3d* pExtrusion) {
  clipTessellated([&](ZaGiConveyorGeometry& g) { g.ellipArcProc(ellipArc, endPointOverrides, arcType, pExtrusion); },
                  [&] { ZaGiGeometrySimplifier::ellipArcProc(ellipArc, endPointOverrides, arcType, pExtrusion); });
}

void ZaGiOrthoPrismIntersectorImpl::nurbsProc(const ZaGeNurbCurve3d& nurbsCurve) {
  clipTessellated([&](ZaGiConveyorGeometry& g) { g.nurbsProc(nurbsCurve); },
                  [&] { ZaGiGeometrySimplifier::nurbsProc(nurbsCurve); });
}

// Measures the call by playing it into the extents accumulator and compares the resulting box with
// the prism. True means the box is wholly outside; without an accumulator or a usable box the
// answer is false, so the primitive is kept.
template <class Call>
bool ZaGiOrthoPrismIntersectorImpl::measuredOutside(const Call& call) {
  if (m_pExtAccum.isNull()) return false;
  // Minimum above maximum makes an empty box, so the extents of an earlier primitive do not widen
  // this one.
  m_pExtAccum->resetExtents(ZaGeExtents3d(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20)));
  call(m_extAccumConnector.destGeometry());
  ZaGeExtents3d box;
  if (!m_pExtAccum->getExtents(box)) return false;
  const ZaGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  // The tolerance favours keeping: with m_zMin 0 and m_zTol 0.001, a box top at -0.002 is outside,
  // while one at -0.0005 is not.
  if (m_env.hasZMin() && hi.z < m_env.m_zMin - m_env.m_zTol) return true;
  if (m_env.hasZMax() && lo.z > m_env.m_zMax + m_env.m_zTol) return true;
  if (!hasBoundary()) return false;
  // Strict comparisons without tolerance, so a box that touches the m_extMin to m_extMax rectangle
  // is not outside.
  return hi.x < m_env.m_extMin.x || lo.x > m_env.m_extMax.x || hi.y < m_env.m_extMin.y || lo.y > m_env.m_extMax.y;
}

void ZaGiOrthoPrismIntersectorImpl::textProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                             const ZaGeVector3d& upVector, const wchar_t* msg, std::int32_t length,
                                             bool raw, const ZaGiTextStyle* pTextStyle,
                                             const ZaGeVector3d* pExtrusion) {
  // Glyphs are not broken down here: text passes whole unless its box lies
  // wholly outside the prism.
  const auto call = [&](ZaGiConveyorGeometry& g) {
    g.textProc(position, direction, upVector, msg, length, raw, pTextStyle, pExtrusion);
  };
  if (!msg || length == 0) return;
  if (measuredOutside(call)) {
    // Dropping the whole text counts as clipping too, so the status is set although nothing was
    // cut.
    m_clipStatus |= kClipped;
    return;
  }
  call(*m_pDestGeom);
}

void ZaGiOrthoPrismIntersectorImpl::shapeProc(const ZaGePoint3d& position, const ZaGeVector3d& direction,
                                              const ZaGeVector3d& upVector, std::int32_t shapeNumber,
                                              const ZaGiTextStyle* pTextStyle, const ZaGeVector3d* pExtrusion) {
  const auto call = [&](ZaGiConveyorGeometry& g) {
    g.shapeProc(position, direction, upVector, shapeNumber, pTextStyle, pExtrusion);
  };
  // As with text, a shape is either dropped or passed whole; one that straddles the prism's limits
  // is not cut here.
  if (measuredOutside(call)) {
    m_clipStatus |= kClipped;
    return;
  }
  call(*m_pDestGeom);
}
