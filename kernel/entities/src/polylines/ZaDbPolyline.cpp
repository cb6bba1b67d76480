// The lightweight polyline entity: registration, vertex operations, filing
// entry points, transformation and explode.
#include "entities/polylines/ZaDbPolyline.h"

#include <cmath>

#include "entities/curves/ZaDbArc.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "common/ZaDbEntFiling.h"
#include "common/ZaDbEntRx.h"
#include "entities/curves/ZaDbLine.h"
#include "geometry/arcs/ZaGeCircArc2d.h"
#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/curves/ZaGeLineSeg2d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/surfaces/ZaGePlane.h"

// Implements the entity as a thin shell over its ZaDbPolylineImpl: a public call first asserts
// read or write access, then checks the index where it takes one, and then works on the record.
// Points are stored as 2D coordinates in the polyline's own plane, and toWorld or ecs carries them
// into world space. Bulges, widths and identifiers sit in arrays beside the points and may be
// shorter than the point array. Filing passes the geometry to the record after the base entity's
// data. Transformation rewrites the plane coordinates in place, while explode builds separate
// lines and arcs and leaves the polyline as it was.
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbPolyline, ZaDbCurve, 77)

ZaDbPolyline::ZaDbPolyline() : ZaDbCurve(new ZaDbPolylineImpl) {}

// The index is unsigned, so a negative value passed by a caller turns into a huge one and is
// refused by the same test.
void ZaDbPolyline::checkIndex(unsigned i) const {
  if (i >= plImpl()->numVerts()) throw ZaError_InvalidIndex();
}

unsigned ZaDbPolyline::numVerts() const {
  assertReadEnabled();
  return plImpl()->numVerts();
}
void ZaDbPolyline::getPointAt(unsigned i, ZaGePoint2d& p) const {
  assertReadEnabled();
  checkIndex(i);
  p = plImpl()->m_points[i];
}
void ZaDbPolyline::getPointAt(unsigned i, ZaGePoint3d& p) const {
  assertReadEnabled();
  checkIndex(i);
  p = plImpl()->toWorld(plImpl()->m_points[i]);
}
double ZaDbPolyline::getBulgeAt(unsigned i) const {
  assertReadEnabled();
  checkIndex(i);
  return plImpl()->getBulgeAt(i);
}
void ZaDbPolyline::getWidthsAt(unsigned i, double& start, double& end) const {
  assertReadEnabled();
  checkIndex(i);
  plImpl()->getWidthsAt(i, start, end);
}
std::int32_t ZaDbPolyline::getVertexIdentifierAt(unsigned i) const {
  assertReadEnabled();
  checkIndex(i);
  return plImpl()->getVertexIdentifierAt(i);
}
void ZaDbPolyline::setPointAt(unsigned i, const ZaGePoint2d& p) {
  assertWriteEnabled();
  checkIndex(i);
  plImpl()->m_points[i] = p;
}
void ZaDbPolyline::setBulgeAt(unsigned i, double bulge) {
  assertWriteEnabled();
  checkIndex(i);
  plImpl()->setBulgeAt(i, bulge);
}
void ZaDbPolyline::setWidthsAt(unsigned i, double start, double end) {
  assertWriteEnabled();
  checkIndex(i);
  plImpl()->setWidthsAt(i, start, end);
}
void ZaDbPolyline::setVertexIdentifierAt(unsigned i, std::int32_t id) {
  assertWriteEnabled();
  checkIndex(i);
  plImpl()->setVertexIdentifierAt(i, id);
}
// checkIndex is not used here because it refuses an index equal to the vertex count, which is the
// position an append needs.
void ZaDbPolyline::addVertexAt(unsigned i, const ZaGePoint2d& p, double bulge, double s, double e, std::int32_t id) {
  assertWriteEnabled();
  plImpl()->addVertexAt(i, p, bulge, s, e, id);
}
void ZaDbPolyline::removeVertexAt(unsigned i) {
  assertWriteEnabled();
  checkIndex(i);
  ZaDbPolylineImpl* r = plImpl();
  // The last remaining vertex can't be removed, so this call never empties the polyline.
  if (r->numVerts() == 1) throw ZaError(eDegenerateGeometry);
  r->m_points.erase(r->m_points.begin() + i);
  // The side arrays can be shorter than the point array, so each is tested against its own size.
  // With five points and two bulges, removing vertex 3 leaves the bulges alone, while removing
  // vertex 1 erases one of them.
  if (i < r->m_bulges.size()) r->m_bulges.erase(r->m_bulges.begin() + i);
  if (i < r->m_widths.size()) r->m_widths.erase(r->m_widths.begin() + i);
  if (i < r->m_ids.size()) r->m_ids.erase(r->m_ids.begin() + i);
}
void ZaDbPolyline::setClosed(bool closed) {
  assertWriteEnabled();
  plImpl()->m_closed = closed;
}
void ZaDbPolyline::setPlinegen(bool on) {
  assertWriteEnabled();
  plImpl()->m_plinegen = on;
}
void ZaDbPolyline::subSetDatabaseDefaults(ZaDbDatabase* db, bool doSubents) {
  ZaDbCurve::subSetDatabaseDefaults(db, doSubents);
  // A new entity takes its linetype generation flag from the database's PLINEGEN; without a
  // database the present flag stays.
  if (db) setPlinegen(ZaDbDatabaseImpl::getImpl(db)->getPLINEGEN());
}
bool ZaDbPolyline::hasPlinegen() const {
  assertReadEnabled();
  return plImpl()->m_plinegen;
}
double ZaDbPolyline::elevation() const {
  assertReadEnabled();
  return plImpl()->m_elevation;
}
void ZaDbPolyline::setElevation(double e) {
  assertWriteEnabled();
  plImpl()->m_elevation = e;
}
double ZaDbPolyline::thickness() const {
  assertReadEnabled();
  return plImpl()->m_thickness;
}
void ZaDbPolyline::setThickness(double t) {
  assertWriteEnabled();
  plImpl()->m_thickness = t;
}
ZaGeVector3d ZaDbPolyline::normal() const {
  assertReadEnabled();
  return plImpl()->m_normal;
}
void ZaDbPolyline::setNormal(const ZaGeVector3d& n) {
  assertWriteEnabled();
  plImpl()->setNormal(n);
}
void ZaDbPolyline::setConstantWidth(double w) {
  assertWriteEnabled();
  // The check comes before both changes, so a refused width leaves the constant width and the
  // per-vertex widths as they were.
  if (w < 0.0) throw ZaError(eInvalidInput);
  plImpl()->m_constWidth = w;
  // Per-vertex widths are dropped together with the change, so no older value remains beside the
  // uniform width.
  plImpl()->m_widths.clear();
}
double ZaDbPolyline::getConstantWidth() const {
  assertReadEnabled();
  return plImpl()->m_constWidth;
}
bool ZaDbPolyline::hasBulges() const {
  assertReadEnabled();
  return plImpl()->hasBulges();
}
bool ZaDbPolyline::hasWidth() const {
  assertReadEnabled();
  return plImpl()->hasWidth();
}
bool ZaDbPolyline::hasVertexIdentifiers() const {
  assertReadEnabled();
  return plImpl()->hasVertexIdentifiers();
}
bool ZaDbPolyline::isOnlyLines() const {
  assertReadEnabled();
  const ZaDbPolylineImpl* r = plImpl();
  // A constant width alone still counts as only lines; it takes a bulge, or a width backed by
  // per-vertex entries, to make this false.
  return !r->hasBulges() && !(r->hasWidth() && !r->m_widths.empty());
}
ZaDbPolyline::SegType ZaDbPolyline::segType(unsigned i) const {
  assertReadEnabled();
  return SegType(plImpl()->segType(i));
}

void ZaDbPolyline::getLineSegAt(unsigned i, ZaGeLineSeg3d& seg) const {
  assertReadEnabled();
  const ZaDbPolylineImpl* r = plImpl();
  // The last vertex starts a segment only when the polyline is closed. With four vertices, index 3
  // is valid for a closed polyline and refused for an open one.
  if (i >= r->numVerts() || (i + 1 == r->numVerts() && !r->m_closed)) throw ZaError_InvalidIndex();
  // The bulge is not consulted, so for an arc segment the result is its chord.
  seg.set(r->toWorld(r->m_points[i]), r->toWorld(r->m_points[r->nextIndex(i)]));
}

void ZaDbPolyline::getArcSegAt(unsigned i, ZaGeCircArc3d& arc) const {
  assertReadEnabled();
  const ZaDbPolylineImpl* r = plImpl();
  if (i >= r->numVerts() || (i + 1 == r->numVerts() && !r->m_closed)) throw ZaError_InvalidIndex();
  // A bulge this close to zero describes a straight segment, which has no finite centre or radius
  // to return.
  if (std::fabs(r->getBulgeAt(i)) <= 1e-10) throw ZaError(eInvalidInput);
  ZaDbBulgeArc a = r->arcAt(i);
  ZaGeMatrix3d e = r->ecs();
  // The reference vector points from the centre to the segment's start, so the arc's angles can
  // run from 0 to the size of the sweep.
  ZaGeVector3d ref = e * ZaGeVector3d(std::cos(a.startAngle), std::sin(a.startAngle), 0.0);
  // A clockwise segment is expressed by turning the normal over. A sweep of -90 degrees becomes an
  // arc from 0 to 90 degrees about the reversed normal, still starting at vertex i.
  ZaGeVector3d n = a.sweep < 0 ? -r->m_normal : r->m_normal;
  arc.set(r->toWorld(a.center), n, ref, a.radius, 0.0, std::fabs(a.sweep));
}

void ZaDbPolyline::getLineSegAt(unsigned i, ZaGeLineSeg2d& seg) const {
  assertReadEnabled();
  const ZaDbPolylineImpl* r = plImpl();
  if (i >= r->numVerts() || (i + 1 == r->numVerts() && !r->m_closed)) throw ZaError_InvalidIndex();
  seg.set(r->m_points[i], r->m_points[r->nextIndex(i)]);
}

void ZaDbPolyline::getArcSegAt(unsigned i, ZaGeCircArc2d& arc) const {
  assertReadEnabled();
  const ZaDbPolylineImpl* r = plImpl();
  if (i >= r->numVerts() || (i + 1 == r->numVerts() && !r->m_closed)) throw ZaError_InvalidIndex();
  const double bulge = r->getBulgeAt(i);
  if (std::fabs(bulge) <= 1e-10) throw ZaError(eInvalidInput);
  arc.set(r->m_points[i], r->m_points[r->nextIndex(i)], bulge);
}

// ----- Filing -----
namespace {
// Filers that deal in object ids alone get the base entity's part and not the geometry. Reading
// and writing must both use this test, or the two sides would disagree on what the stream holds.
bool zaPlCarriesData(const ZaDbFiler* filer) {
  ZaDb::FilerType t = filer->filerType();
  return t != ZaDb::kIdXlateFiler && t != ZaDb::kIdFiler && t != ZaDb::kPurgeFiler;
}
}  // namespace

ZaResult ZaDbPolyline::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaDbEntity::dwgOutFields(filer);
  if (zaPlCarriesData(filer)) plImpl()->dwgOutFields(filer, true);
  return eOk;
}
ZaResult ZaDbPolyline::dwgInFields(ZaDbDwgFiler* filer) {
  ZaDbEntity::dwgInFields(filer);
  if (zaPlCarriesData(filer)) plImpl()->dwgInFields(filer, true, objectId());
  return eOk;
}
ZaResult ZaDbPolyline::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  filer->wrSubclassMarker(ZaDbFileLiterals::kPolylineClassName);
  plImpl()->dxfOutFields(filer);
  return eOk;
}
ZaResult ZaDbPolyline::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // If the subclass marker is not next in the input, the geometry is left untouched and the call
  // still returns eOk.
  if (filer->atSubclassData(ZaDbFileLiterals::kPolylineClassName)) plImpl()->dxfInFields(filer, objectId());
  return eOk;
}
// This variant reads straight into the record, with no base entity pass and no subclass marker
// expected.
ZaResult ZaDbPolyline::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  plImpl()->dxfInFields(filer, objectId());
  return eOk;
}

// ----- Plane, transformation, explode -----
ZaResult ZaDbPolyline::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  const ZaDbPolylineImpl* r = plImpl();
  // An empty polyline still gets a plane, placed at the 2D origin of its own coordinate system.
  ZaGePoint3d origin = r->toWorld(r->m_points.empty() ? ZaGePoint2d(0, 0) : r->m_points[0]);
  plane.set(origin, r->m_normal);
  planarity = ZaDb::kPlanar;
  return eOk;
}
ZaGeMatrix3d ZaDbPolyline::getEcs() const {
  assertReadEnabled();
  return plImpl()->ecs();
}

ZaResult ZaDbPolyline::subTransformBy(const ZaGeMatrix3d& m) {
  // Non-uniform scaling would turn circular arcs into ellipses, which a bulge can't express. The
  // test precedes every change, so a refused matrix leaves the entity intact.
  if (!m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  ZaDbPolylineImpl* r = plImpl();
  // The old normal is saved before the base call updates the record, because the next matrix needs
  // both the old and the new plane.
  const ZaGeVector3d n0 = r->m_normal;
  r->ZaDb2dEntityImpl::transformBy(m);
  // Read from right to left: old plane coordinates to world, the transformation itself, then world
  // to the new plane. The result maps stored 2D points directly to their new stored values.
  ZaGeMatrix3d local = ZaGeMatrix3d::worldToPlane(r->m_normal) * m * ZaGeMatrix3d::planeToWorld(n0);
  double z = 0.0;
  for (ZaGePoint2d& p : r->m_points) {
    ZaGePoint3d q = local * ZaGePoint3d(p.x, p.y, r->m_elevation);
    p.set(q.x, q.y);
    z = q.z;
  }
  r->m_elevation = z;
  // Widths are lengths and follow the scale. Bulges are ratios and don't, so below they change at
  // most in sign.
  const double s = m.scale();
  r->m_constWidth *= s;
  for (auto& w : r->m_widths) {
    w.start *= s;
    w.end *= s;
  }
  ZaGeVector3d x = local * ZaGeVector3d::kXAxis, y = local * ZaGeVector3d::kYAxis;
  // A negative cross product means the plane's coordinates were mirrored, which swaps clockwise
  // and counterclockwise. If X maps to (-1,0) and Y to (0,1), z is -1 and each bulge changes sign
  // so the arcs keep bending to the proper side.
  if (x.crossProduct(y).z < 0.0)
    for (double& b : r->m_bulges) b = -b;
  xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDbPolyline::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  // Same test as subTransformBy but a different error code, telling the caller that exploding
  // first would make the transformation possible.
  if (!m.isUniScaledOrtho()) return eExplodeBeforeTransform;
  return ZaDbEntity::subGetTransformedCopy(m, copy);
}

// Walks the segments in order and appends one line or arc for each. A closed polyline of three
// vertices gives 0-1, 1-2 and 2-0; an open one stops after 1-2.
ZaResult ZaDbPolyline::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  const ZaDbPolylineImpl* r = plImpl();
  const unsigned n = r->numVerts();
  if (n == 0) return eDegenerateGeometry;
  for (unsigned i = 0;;) {
    unsigned next = i + 1;
    if (next == n) {
      // A lone vertex is let through even when open, and yields one line of zero length instead of
      // nothing.
      if (!r->m_closed && n != 1) break;
      next = 0;
    }
    const ZaGePoint2d &p = r->m_points[i], &q = r->m_points[next];
    const double b = r->getBulgeAt(i);
    ZaSmartPtr<ZaDbCurve> piece;
    // Nearly flat bulges and coincident ends become lines, which keeps a zero chord away from the
    // arc calculation.
    if (std::fabs(b) < 1e-6 || p.distanceTo(q) / 2 <= 1e-10) {
      piece = ZaSmartPtr<ZaDbCurve>(new ZaDbLine(r->toWorld(p), r->toWorld(q)), kZaRxObjAttach);
    } else {
      ZaDbBulgeArc a(p, q, b);
      // The arc entity is given ascending angles, so a clockwise segment is entered from its far
      // end. A start of 90 degrees with a sweep of -90 gives an arc from 0 to 90.
      double sa = a.sweep > 0 ? a.startAngle : a.startAngle + a.sweep;
      piece = ZaSmartPtr<ZaDbCurve>(
          new ZaDbArc(r->toWorld(a.center), r->m_normal, a.radius, sa, sa + std::fabs(a.sweep)), kZaRxObjAttach);
    }
    piece->setPropertiesFrom(this, true);
    // The line was built from two points alone, so it has to be given the polyline's normal
    // separately.
    if (ZaSmartPtr<ZaDbLine> line = ZaDbLine::cast(piece.get())) line->setNormal(r->m_normal);
    pieces.append(ZaRxObjectPtr(piece.get()));
    if (next == 0) break;
    i = next;
  }
  return eOk;
}
