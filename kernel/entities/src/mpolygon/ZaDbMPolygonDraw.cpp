// The MPolygon drawn, moved, exploded and taken apart: the embedded hatch
// draws the fill in its own colour, the MPolygon outlines every loop as a
// closed polyline in its colour, shifted by the offset vector and kept
// between drawings; "POLYDISPLAY" chooses between fill and outlines.
#include <cmath>
#include <limits>

#include "database/database/ZaDbDatabaseImpl.h"
#include "database/entity/ZaDbSubentId.h"
#include "database/sysvars/ZaDbDictionaryVar.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/mpolygon/ZaDbMPolygon.h"
#include "entities/polylines/ZaGiPolylineImplForDbPolyline.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"
#include "hatch/ZaDbHatchShared.h"
#include "runtime/gi/Gi.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbMPolygonDrawDetail {
// Fallback for an entity that has no database of its own. The dynamic_cast gives null when the
// context holds no database or one of another class, and polyDisplay accepts that null.
ZaDbDatabase* contextDatabase(const ZaGiWorldDraw* wd) {
  ZaGiContext* c = wd->context();
  return c ? dynamic_cast<ZaDbDatabase*>(c->database()) : nullptr;
}

/// "POLYDISPLAY" of the drawing: 0 fill and outlines, 1 fill only, 2
/// outlines only; 0 when the drawing has no such variable.
int polyDisplay(const ZaDbDatabase* db) {
  int mode = 0;
  if (!db) return mode;
  ZaSmartPtr<ZaDbDictionaryVar> var = zaDbGetDictionaryVar(db, ZaString(L"POLYDISPLAY"));
  // A value that cannot be read as an integer counts as no setting, so the result is 0 whatever
  // valueAs may have left in mode.
  if (!var || !var->valueAs(mode)) return 0;
  return mode;
}

// Throws when the polyline class is not registered, so outline can use the new object without
// testing it.
ZaSmartPtr<ZaDbPolyline> newPolyline() {
  if (!ZaDbPolyline::desc()) throw ZaError(ZaString(L"ZaDbZaDbPolylineis not loaded"));
  return ZaDbPolyline::createObject();
}

/// The closed outline of `loop`, shifted by `offset`, in the hatch's plane.
ZaSmartPtr<ZaDbPolyline> outline(const ZaDbHatchImpl::Loop& loop, const ZaDbHatchImpl& h) {
  ZaSmartPtr<ZaDbPolyline> pl = newPolyline();
  // A loop without a chain still yields a closed polyline, but one with no vertices, so callers
  // get one polyline for each loop.
  if (ZaGeSegmentChain2d* chain = loop.chain()) {
    const ZaGePoint2dArray& v = chain->vertices();
    const ZaGeDoubleArray& b = chain->bulges();
    // The bulge list may be shorter than the vertex list; vertices past its end start a straight
    // edge. The offset is added here, so the stored loop points stay unshifted.
    for (unsigned i = 0; i < v.length(); ++i)
      pl->addVertexAt(i, v[i] + h.m_offset, i < b.length() ? b[i] : 0.0, -1.0, -1.0, 0);
  }
  // The vertices are 2D plane coordinates; normal and elevation together place them in the world.
  pl->setNormal(h.m_normal);
  pl->setElevation(h.m_elevation);
  pl->setClosed(true);
  return pl;
}

void drawPolyline(ZaGiWorldDraw* wd, const ZaDbPolyline* pl) {
  ZaGiPolylineImplForDbPolyline adaptor(pl);
  wd->geometry().pline(adaptor, 0, 0);
}

/// The loops in combined order, fill loops first.
std::vector<const ZaDbHatchImpl::Loop*> allLoops(const ZaDbMPolygonImpl& m) {
  // The pointers refer into the two loop arrays and hold only while neither array is changed.
  // subSubentPtr counts edges along this same order, so changing it would renumber the edges.
  std::vector<const ZaDbHatchImpl::Loop*> loops;
  for (const ZaDbHatchImpl::Loop& l : m.hatchImpl()->m_loops) loops.push_back(&l);
  for (const ZaDbHatchImpl::Loop& l : m.m_excludedLoops) loops.push_back(&l);
  return loops;
}

/// The 2D matrix of loop coordinates before a transformation to those
/// after it, taken from the plane-to-plane matrix `t`.
ZaGeMatrix2d planeMatrix2d(const ZaGeMatrix3d& t) {
  // The z column of t is dropped, which is right only for points at z = 0; subTransformBy arranges
  // that first. The translation moves from column 3 to column 2: a shift by (5, 7) in the plane
  // gives entry[0][2] = 5 and entry[1][2] = 7.
  ZaGeMatrix2d m;
  m.entry[0][0] = t[0][0];
  m.entry[0][1] = t[0][1];
  m.entry[0][2] = t[0][3];
  m.entry[1][0] = t[1][0];
  m.entry[1][1] = t[1][1];
  m.entry[1][2] = t[1][3];
  return m;
}

/// Edge `j` of a polyline loop as a line or an arc in the world.
ZaSmartPtr<ZaDbEntity> edgeEntity(ZaGeSegmentChain2d& chain, unsigned j, const ZaDbHatchImpl& h) {
  const ZaGePoint2dArray& v = chain.vertices();
  // The modulo closes the loop: with four vertices, edge 3 runs from v[3] to v[(3 + 1) % 4], which
  // is v[0].
  const ZaGePoint2d a = v[j], b = v[(j + 1) % v.length()];
  const double bulge = j < chain.bulges().length() ? chain.bulges()[j] : 0.0;
  const ZaGeMatrix3d toW = ZaGeMatrix3d::planeToWorld(h.m_normal);
  // For the z axis the plane axes are the world axes, so the matrices need not be applied.
  const bool turned = h.m_normal != ZaGeVector3d::kZAxis;
  // A bulge this close to zero has no usable radius, so the edge becomes a line.
  if (std::fabs(bulge) > 1e-10) {
    const ZaGeCircArc2d arc2(a, b, bulge);
    ZaGePoint3d centre(arc2.center().x, arc2.center().y, h.m_elevation);
    ZaGeVector3d ref(arc2.refVec().x, arc2.refVec().y, 0.0);
    if (turned) {
      centre.transformBy(toW);
      ref.transformBy(toW);
    }
    // An arc that runs clockwise about the normal runs counterclockwise about the reversed normal,
    // so turning the normal keeps the sense of travel.
    const ZaGeVector3d normal = arc2.isClockWise() ? -h.m_normal : h.m_normal;
    const ZaGeCircArc3d arc3(centre, normal, ref, arc2.radius(), arc2.startAng(), arc2.endAng());
    ZaSmartPtr<ZaDbArc> arc = ZaDbArc::createObject();
    // A failed conversion gives a null pointer, which subSubentPtr tests before it copies
    // properties.
    if (arc->setFromZaGeCurve(arc3, nullptr, ZaGeContext::gTol.equalPoint()) != eOk) return {};
    return arc;
  }
  ZaGePoint3d p(a.x, a.y, h.m_elevation), q(b.x, b.y, h.m_elevation);
  if (turned) {
    p.transformBy(toW);
    q.transformBy(toW);
  }
  ZaSmartPtr<ZaDbLine> line = ZaDbLine::createObject();
  if (line->setFromZaGeCurve(ZaGeLineSeg3d(p, q), &h.m_normal, ZaGeContext::gTol.equalPoint()) != eOk) return {};
  return line;
}
}  // namespace ZaDbMPolygonDrawDetail

using namespace ZaDbMPolygonDrawDetail;

// Draws the fill first and the outlines over it. Although the method is const, it refreshes the
// outline cache and its deviation in the implementation object, which later drawings use again.
bool ZaDbMPolygon::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  ZaDbMPolygonImpl& m = *mpolygonImpl();
  ZaDbHatchImpl& h = *m.hatchImpl();
  ZaDbDatabase* db = database() ? database() : contextDatabase(wd);
  const int mode = polyDisplay(db);
  const bool extents = wd->regenType() == kZaGiForExtents;
  // An extents pass leaves the fill out and goes on to the outlines, even in mode 1, where the
  // outlines are otherwise not drawn.
  if (mode != 2 && !extents) {
    wd->subEntityTraits().setTrueColor(m.m_hatch->entityColor());
    m.m_hatch->worldDraw(wd);
    if (mode == 1) return true;
  }
  double deviation = wd->deviation(kZaGiMaxDevForCurve, ZaGePoint3d::kOrigin + h.m_normal * h.m_elevation);
  // A deviation that is not finite becomes 0.0, which the test below does not treat as a finer
  // request.
  if (!std::isfinite(deviation)) deviation = 0.0;
  // The cache is dropped when a finer deviation is asked for or when none is stored yet: with 0.5
  // stored, a request for 0.1 rebuilds and one for 2.0 does not. Reaching this in mode 1 means an
  // extents pass, which wants the fill loops alone, so a filled cache is dropped there too.
  if ((mode == 1 && !m.m_edgeCache.isEmpty()) || (std::fabs(deviation) > 1e-10 && deviation < m.m_edgeDeviation) ||
      std::fabs(m.m_edgeDeviation) <= 1e-10) {
    m.m_edgeDeviation = deviation;
    m.m_edgeCache.setLogicalLength(0);
  }
  // The fill was drawn with the hatch's colour, so the MPolygon's own colour has to be set before
  // the outlines.
  wd->subEntityTraits().setTrueColor(entityColor());
  wd->subEntityTraits().setFillPlane(&h.m_normal);
  if (m.m_edgeCache.isEmpty()) {
    for (const ZaDbHatchImpl::Loop& loop : h.m_loops) m.m_edgeCache.append(outline(loop, h));
    if (mode != 1)
      for (const ZaDbHatchImpl::Loop& loop : m.m_excludedLoops) m.m_edgeCache.append(outline(loop, h));
  }
  for (const ZaSmartPtr<ZaDbPolyline>& pl : m.m_edgeCache) drawPolyline(wd, pl.get());
  // Takes back the fill plane set above, so it does not stay on the traits after this entity.
  wd->subEntityTraits().setFillPlane();
  return true;
}

ZaResult ZaDbMPolygon::subTransformBy(const ZaGeMatrix3d& xform) {
  assertWriteEnabled();
  ZaDbMPolygonImpl& m = *mpolygonImpl();
  ZaDbHatchImpl& h = *m.hatchImpl();
  // The fill loops and the excluded ones must move alike: a matrix the
  // hatch cannot follow leaves the whole MPolygon as it was.
  if (!xform.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  // Normal and elevation are saved now because transforming the hatch changes them, and the
  // excluded loops are still in the old plane.
  const ZaGeVector3d normal = h.m_normal;
  const double elevation = h.m_elevation;
  // The hatch moves its own fill loops. If it refuses, the return comes before the extended data
  // and the excluded loops are touched.
  const ZaResult result = m.m_hatch->transformBy(xform);
  if (result != eOk) return result;
  xDataTransformBy(xform);
  // Read from right to left: lift a loop point to the old elevation, take it from the old plane to
  // the world, apply xform, and express the result in the axes of the new normal.
  ZaGeMatrix3d t = ZaGeMatrix3d::worldToPlane(h.m_normal) * xform * ZaGeMatrix3d::planeToWorld(normal) *
                   ZaGeMatrix3d::translation(ZaGeVector3d(0.0, 0.0, elevation));
  // The old plane lands on a plane parallel to the new axes, so the z of one mapped point is the
  // new elevation. With normal z, elevation 3 and a move of 4 along z, the origin maps to z = 7.
  const double newElevation = (t * ZaGePoint3d::kOrigin).z;
  h.m_elevation = newElevation;
  // Subtracting the new elevation brings loop points back to z = 0, so that the 2D part of t
  // describes their whole movement.
  t = ZaGeMatrix3d::translation(ZaGeVector3d(0.0, 0.0, -newElevation)) * t;
  const ZaGeMatrix2d m2 = planeMatrix2d(t);
  for (ZaDbHatchImpl::Loop& loop : m.m_excludedLoops) ZaDbHatchTransformDetail::transformLoop(loop, m2);
  // The kept outlines show the loops before the move; an empty cache makes the next drawing build
  // them again.
  m.m_edgeCache.setLogicalLength(0);
  // A negative determinant means a mirroring. The MIRRHATCH setting is read from the database, so
  // an MPolygon outside one skips this step.
  if (database() && xform.det() < 0.0 && ZaDbDatabaseImpl::getImpl(database())->getMIRRHATCH() == 0) h.clearStrokeCache();
  return result;
}

// Gives one closed polyline per loop, fill loops first, with the MPolygon's properties and the
// offset applied. The fill itself yields no pieces.
ZaResult ZaDbMPolygon::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  const ZaDbMPolygonImpl& m = *mpolygonImpl();
  for (const ZaDbHatchImpl::Loop* loop : allLoops(m)) {
    ZaSmartPtr<ZaDbPolyline> pl = outline(*loop, *m.hatchImpl());
    pl->setPropertiesFrom(this);
    pieces.append(pl);
  }
  return eOk;
}

ZaSmartPtr<ZaDbEntity> ZaDbMPolygon::subSubentPtr(const ZaDbFullSubentPath& path) const {
  assertReadEnabled();
  if (path.subentId().type() != ZaDb::kEdgeSubentType || path.subentId().index() <= 0) return {};
  // Edge indices start at 1 and run through the loops in combined order. With loops of 4 and 3
  // vertices, index 6 gives k = 5; the first loop takes off 4, leaving edge 1 of the second.
  std::int64_t k = path.subentId().index() - 1;
  for (const ZaDbHatchImpl::Loop* loop : allLoops(*mpolygonImpl())) {
    ZaGeSegmentChain2d* chain = loop->chain();
    // A loop without a chain counts no edges, so k >= n holds and the loop is passed over before
    // the chain is dereferenced.
    const std::int64_t n = chain ? std::int64_t(chain->vertices().length()) : 0;
    if (k >= n) {
      k -= n;
      continue;
    }
    ZaSmartPtr<ZaDbEntity> edge = edgeEntity(*chain, unsigned(k), *mpolygonImpl()->hatchImpl());
    if (edge) edge->setPropertiesFrom(this, true);
    return edge;
  }
  // The index lies past the last edge of the last loop.
  return {};
}
