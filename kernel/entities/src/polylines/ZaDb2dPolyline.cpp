// The 2D polyline: registration, accessors, vertex management, drawing and
// the curve queries, which go through its lightweight form.
#include "entities/polylines/ZaDb2dPolyline.h"

#include <cmath>

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/rx/RxDictionary.h"
#include "curves/ZaDbCurveDrawSettings.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "common/ZaDbEntRx.h"
#include "entities/polylines/ZaDbPolyline.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "database/object/ZaResBuf.h"

ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDb2dPolyline, ZaDbCurve, 15)

// ----- Record -----
bool ZaDb2dPolylineImpl::isValidSubentityClass(ZaRxClass* cls) const {
  // ZaDb2dVertex::desc() can still be null, in which case no class is accepted.
  return cls && ZaDb2dVertex::desc() && cls->isDerivedFrom(ZaDb2dVertex::desc());
}

// The curve-fit flag wins if both fit flags are set. For a spline, a curve type of 5 means
// quadratic and any other value cubic.
ZaDb::Poly2dType ZaDb2dPolylineImpl::polyType() const {
  if (m_flags & kCurveFitAdded) return ZaDb::k2dFitCurvePoly;
  if (!(m_flags & kSplineFitAdded)) return ZaDb::k2dSimplePoly;
  return m_curveType == 5 ? ZaDb::k2dQuadSplinePoly : ZaDb::k2dCubicSplinePoly;
}

// Both fit bits are cleared before one is set, so at most one remains, while flags such as kClosed
// are kept. A simple or curve-fit type leaves m_curveType as it was, which polyType then does not
// consult.
void ZaDb2dPolylineImpl::setPolyType(ZaDb::Poly2dType type) {
  const std::int16_t fit = kCurveFitAdded | kSplineFitAdded;
  switch (type) {
    case ZaDb::k2dSimplePoly: m_flags = std::int16_t(m_flags & ~fit); break;
    case ZaDb::k2dFitCurvePoly: m_flags = std::int16_t((m_flags & ~fit) | kCurveFitAdded); break;
    case ZaDb::k2dQuadSplinePoly:
    case ZaDb::k2dCubicSplinePoly:
      m_flags = std::int16_t((m_flags & ~fit) | kSplineFitAdded);
      // These values match the test in polyType, which looks for 5.
      m_curveType = type == ZaDb::k2dQuadSplinePoly ? 5 : 6;
      break;
  }
}

// ----- Accessors -----
ZaDb2dPolyline::ZaDb2dPolyline() : ZaDbCurve(new ZaDb2dPolylineImpl) {}

ZaDb::Poly2dType ZaDb2dPolyline::polyType() const {
  assertReadEnabled();
  return polyImpl()->polyType();
}
void ZaDb2dPolyline::setPolyType(ZaDb::Poly2dType type) {
  assertWriteEnabled();
  polyImpl()->setPolyType(type);
}
bool ZaDb2dPolyline::isClosed() const {
  assertReadEnabled();
  return (polyImpl()->m_flags & ZaDb2dPolylineImpl::kClosed) != 0;
}
void ZaDb2dPolyline::makeClosed() {
  assertWriteEnabled();
  polyImpl()->m_flags |= ZaDb2dPolylineImpl::kClosed;
}
void ZaDb2dPolyline::makeOpen() {
  assertWriteEnabled();
  polyImpl()->m_flags &= std::int16_t(~ZaDb2dPolylineImpl::kClosed);
}
bool ZaDb2dPolyline::isLinetypeGenerationOn() const {
  assertReadEnabled();
  return (polyImpl()->m_flags & ZaDb2dPolylineImpl::kPlinegen) != 0;
}
void ZaDb2dPolyline::setLinetypeGenerationOn() {
  assertWriteEnabled();
  polyImpl()->m_flags |= ZaDb2dPolylineImpl::kPlinegen;
}
void ZaDb2dPolyline::subSetDatabaseDefaults(ZaDbDatabase* db, bool doSubents) {
  ZaDbCurve::subSetDatabaseDefaults(db, doSubents);
  // Without a database there is no PLINEGEN setting to follow, and the flag keeps its value.
  if (!db) return;
  if (ZaDbDatabaseImpl::getImpl(db)->getPLINEGEN()) setLinetypeGenerationOn();
  else setLinetypeGenerationOff();
}
void ZaDb2dPolyline::setLinetypeGenerationOff() {
  assertWriteEnabled();
  polyImpl()->m_flags &= std::int16_t(~ZaDb2dPolylineImpl::kPlinegen);
}
double ZaDb2dPolyline::defaultStartWidth() const {
  assertReadEnabled();
  return polyImpl()->m_defaultStartWidth;
}
void ZaDb2dPolyline::setDefaultStartWidth(double w) {
  assertWriteEnabled();
  polyImpl()->m_defaultStartWidth = w;
}
double ZaDb2dPolyline::defaultEndWidth() const {
  assertReadEnabled();
  return polyImpl()->m_defaultEndWidth;
}
void ZaDb2dPolyline::setDefaultEndWidth(double w) {
  assertWriteEnabled();
  polyImpl()->m_defaultEndWidth = w;
}
double ZaDb2dPolyline::elevation() const {
  assertReadEnabled();
  return polyImpl()->m_elevation;
}
void ZaDb2dPolyline::setElevation(double e) {
  assertWriteEnabled();
  polyImpl()->m_elevation = e;
}
double ZaDb2dPolyline::thickness() const {
  assertReadEnabled();
  return polyImpl()->m_thickness;
}
void ZaDb2dPolyline::setThickness(double t) {
  assertWriteEnabled();
  polyImpl()->m_thickness = t;
}
ZaGeVector3d ZaDb2dPolyline::normal() const {
  assertReadEnabled();
  return polyImpl()->m_normal;
}
void ZaDb2dPolyline::setNormal(const ZaGeVector3d& n) {
  assertWriteEnabled();
  polyImpl()->setNormal(n);
}

// ----- Vertices -----
ZaDbObjectId ZaDb2dPolyline::appendVertex(ZaDb2dVertex* vertex) {
  assertWriteEnabled();
  return polyImpl()->append(vertex);
}

ZaDbObjectId ZaDb2dPolyline::insertVertexAt(const ZaDb2dVertex* index, ZaDb2dVertex* vertex) {
  assertWriteEnabled();
  if (!vertex) throw ZaError(eInvalidInput);
  ZaDb2dPolylineImpl* r = polyImpl();
  // A negative width means that none was given, so the vertex takes the polyline's default before
  // it is inserted.
  if (vertex->startWidth() < 0.0) vertex->setStartWidth(r->m_defaultStartWidth);
  if (vertex->endWidth() < 0.0) vertex->setEndWidth(r->m_defaultEndWidth);
  // The vertex takes over the polyline's properties, replacing those it was given.
  vertex->setPropertiesFrom(this, false);
  return r->insertAt(index, vertex);
}

ZaSmartPtr<ZaDbObjectIterator> ZaDb2dPolyline::vertexIterator() const {
  assertReadEnabled();
  return polyImpl()->newIterator();
}

ZaSmartPtr<ZaDbEntity> ZaDb2dPolyline::openSequenceEnd(ZaDb::OpenMode mode) const {
  assertReadEnabled();
  return polyImpl()->openSequenceEnd(mode);
}

ZaGePoint3d ZaDb2dPolyline::vertexPosition(const ZaDb2dVertex& vertex) const {
  assertReadEnabled();
  ZaGePoint3d p = vertex.position();
  // The vertex's own z is ignored in favour of the polyline's elevation: (1, 2, 9) with elevation
  // 3 becomes (1, 2, 3) before the plane's matrix takes it to world coordinates.
  p.z = polyImpl()->m_elevation;
  return polyImpl()->ecs() * p;
}

void ZaDb2dPolyline::postProcessVertices() { polyImpl()->postProcessVertices(); }

// Opens the vertices for writing and replaces the negative widths left by reading with the
// defaults. The conversion of the chain comes last, so it finds the widths settled.
void ZaDb2dPolylineImpl::postProcessVertices() {
  for (ZaSmartPtr<ZaDbObjectIterator> it = newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDb2dVertex> v = ZaDb2dVertex::cast(it->entity(ZaDb::kForWrite).get());
    if (!v) continue;
    if (v->startWidth() < 0.0) v->setStartWidth(m_defaultStartWidth);
    if (v->endWidth() < 0.0) v->setEndWidth(m_defaultEndWidth);
  }
  convertAfterDxfChain();
}

// Fills `target` for one of two uses. For drawing it may read the segment cache. For a conversion
// it reads the vertex objects, refuses with eNotApplicable if one carries extended data, and pads
// the result to two vertices. Vertices are added from index 0, so the target should come in empty;
// after a refusal its general properties have already been changed.
ZaResult ZaDb2dPolyline::fillLightweight(ZaDbPolyline& target, bool drawingUse) const {
  assertReadEnabled();
  const ZaDb2dPolylineImpl* r = polyImpl();
  target.setPropertiesFrom(this, true);
  target.setClosed(isClosed());
  target.setPlinegen(isLinetypeGenerationOn());
  target.setElevation(r->m_elevation);
  target.setThickness(r->m_thickness);
  target.setNormal(r->m_normal);
  if (r->m_cache && drawingUse) {
    // Read from the cache, so that no unloaded vertex comes back.
    r->convertCache(target);
    return eOk;
  }
  std::vector<ZaSmartPtr<ZaDb2dVertex>> verts;
  for (ZaSmartPtr<ZaDbObjectIterator> it = r->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDb2dVertex> v = ZaDb2dVertex::cast(it->entity().get());
    // Control vertices of a spline shape the curve but do not lie on its path.
    if (!v || v->vertexType() == ZaDb::k2dSplineCtlVertex) continue;
    // The vertex loop below copies position, bulge, widths and identifier, so extended data would
    // be lost in a conversion.
    if (!drawingUse && v->xData().get()) return eNotApplicable;
    verts.push_back(v);
  }
  // A negative width (a vertex read without one) stands for the default.
  std::vector<ZaGePoint2d> widths;
  for (const auto& v : verts)
    widths.emplace_back(v->startWidth() < 0.0 ? r->m_defaultStartWidth : v->startWidth(),
                        v->endWidth() < 0.0 ? r->m_defaultEndWidth : v->endWidth());
  // One width for every vertex becomes the constant width.
  bool uniform = true;
  // A width of -1 means that no vertex has been seen yet. Widths (2,2), (2,2) end with the
  // constant 2, while (2,2), (2,3) end the search at the second vertex because it tapers. With no
  // vertices it stays at -1 and no constant width is set.
  double width = -1.0;
  for (const ZaGePoint2d& w : widths) {
    if (std::fabs(w.x - w.y) > 1e-10) uniform = false;
    else if (width < 0.0) width = w.x;
    else if (std::fabs(w.x - width) > 1e-10) uniform = false;
    if (!uniform) break;
  }
  if (uniform && width >= 0.0) target.setConstantWidth(width);
  unsigned n = 0;
  for (std::size_t i = 0; i < verts.size(); ++i) {
    const ZaGePoint3d p = verts[i]->position();
    // With a constant width set on the target, the vertices get -1 and carry no widths of their
    // own.
    const bool own = !uniform || width < 0.0;
    target.addVertexAt(n++, ZaGePoint2d(p.x, p.y), verts[i]->bulge(), own ? widths[i].x : -1.0,
                       own ? widths[i].y : -1.0, verts[i]->vertexIdentifier());
  }
  if (!drawingUse) {
    // A single vertex is repeated at its own position; with none, two are placed at the origin.
    while (target.numVerts() < 2) {
      ZaGePoint2d p0(0, 0);
      if (target.numVerts()) target.getPointAt(0, p0);
      target.addVertexAt(target.numVerts(), p0, 0.0, 0.0, 0.0);
    }
  }
  return eOk;
}

// Builds a new polyline on each call and the returned pointer owns it. The curve queries below
// repeat this work each time, so a caller with many queries does better to keep one result.
ZaSmartPtr<ZaDbPolyline> ZaDb2dPolyline::lightweight() const {
  ZaSmartPtr<ZaDbPolyline> p(new ZaDbPolyline, kZaRxObjAttach);
  fillLightweight(*p);
  return p;
}

bool ZaDb2dPolyline::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  const bool fill = ZaDbCurveDrawSettings::fillMode(this, wd);
  // The fill type has to be set before the geometry is drawn, because it applies to what follows.
  wd->subEntityTraits().setFillType(fill ? kZaGiFillAlways : kZaGiFillNever);
  lightweight()->drawGeometry(wd);
  return true;
}

// ----- Plane and curve queries -----
ZaResult ZaDb2dPolyline::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  // The plane passes through the point at the polyline's elevation on its own z axis, not through
  // the origin of its coordinate system.
  plane.set(polyImpl()->ecs() * ZaGePoint3d(0, 0, polyImpl()->m_elevation), polyImpl()->m_normal);
  planarity = ZaDb::kPlanar;
  return eOk;
}
ZaGeMatrix3d ZaDb2dPolyline::getEcs() const {
  assertReadEnabled();
  return polyImpl()->ecs();
}

// The curve queries answer through the lightweight form of the path
// vertices, read from the segment cache when the polyline keeps one.
ZaResult ZaDb2dPolyline::getStartParam(double& param) const { return lightweight()->getStartParam(param); }
ZaResult ZaDb2dPolyline::getEndParam(double& param) const { return lightweight()->getEndParam(param); }
ZaResult ZaDb2dPolyline::getStartPoint(ZaGePoint3d& point) const { return lightweight()->getStartPoint(point); }
ZaResult ZaDb2dPolyline::getEndPoint(ZaGePoint3d& point) const { return lightweight()->getEndPoint(point); }
ZaResult ZaDb2dPolyline::getPointAtParam(double param, ZaGePoint3d& point) const {
  return lightweight()->getPointAtParam(param, point);
}
ZaResult ZaDb2dPolyline::getParamAtPoint(const ZaGePoint3d& point, double& param) const {
  return lightweight()->getParamAtPoint(point, param);
}
ZaResult ZaDb2dPolyline::getDistAtParam(double param, double& dist) const {
  return lightweight()->getDistAtParam(param, dist);
}
ZaResult ZaDb2dPolyline::getParamAtDist(double dist, double& param) const {
  return lightweight()->getParamAtDist(dist, param);
}
ZaResult ZaDb2dPolyline::getFirstDeriv(double param, ZaGeVector3d& deriv) const {
  return lightweight()->getFirstDeriv(param, deriv);
}
ZaResult ZaDb2dPolyline::getArea(double& area) const { return lightweight()->getArea(area); }

// ----- Transformation and explode -----
ZaResult ZaDb2dPolyline::subTransformBy(const ZaGeMatrix3d& m) {
  // The test comes before anything is opened for writing, so a refused matrix leaves the polyline
  // untouched.
  if (!m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  ZaDb2dPolylineImpl* r = polyImpl();
  const double s = m.scale();
  r->m_defaultStartWidth *= s;
  r->m_defaultEndWidth *= s;
  // The old plane's matrix has to be taken before the base transformation, since the local matrix
  // below needs both the old plane and the new one.
  const ZaGeMatrix3d p = r->ecs();
  r->ZaDb2dEntityImpl::transformBy(m);
  // Leads from old plane coordinates to world, through m, and into the plane of the new normal.
  // Vertices are stored in plane coordinates, so they need this matrix and not m.
  const ZaGeMatrix3d local = ZaGeMatrix3d::worldToPlane(r->m_normal) * m * p;
  // With the normal along z, moving up by 5 turns an elevation of 2 into 7, and scaling by 2 about
  // the origin turns it into 4.
  r->m_elevation = (local * ZaGePoint3d(0, 0, r->m_elevation)).z;
  // A negative determinant means a reflection, which reverses the sense of arcs; the vertices are
  // told of it separately from the scale.
  const bool mirror = m.det() < 0.0;
  for (ZaSmartPtr<ZaDbObjectIterator> it = r->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDb2dVertex> v = ZaDb2dVertex::cast(it->entity(ZaDb::kForWrite).get());
    if (!v) continue;
    v->assertWriteEnabled();
    v->vertexImpl()->transformBy(local, s, mirror);
    // Extended data receives the world matrix, unlike the vertex itself.
    v->xDataTransformBy(m);
  }
  xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDb2dPolyline::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbPolyline> flat = lightweight();
  // A polyline without path vertices has nothing to explode and is reported as degenerate.
  if (flat->numVerts() == 0) return eDegenerateGeometry;
  return flat->explode(pieces);
}

// ----- Conversion with the lightweight polyline -----
ZaResult ZaDbPolyline::convertFrom(ZaDbEntity* entity, bool transferId) {
  if (transferId && !objectId().isNull()) return eAlreadyInDb;
  ZaSmartPtr<ZaDb2dPolyline> source = ZaDb2dPolyline::cast(entity);
  if (!source) return eIllegalEntityType;
  const ZaDb::Poly2dType type = source->polyType();
  // Spline-fit polylines are not converted.
  if (type != ZaDb::k2dSimplePoly && type != ZaDb::k2dFitCurvePoly) return eNotApplicable;
  assertWriteEnabled();
  // Old vertices and widths are cleared because fillLightweight adds from index 0. If it then
  // refuses, this object has already lost its former contents.
  plImpl()->reset(false, 0);
  plImpl()->m_widths.clear();
  ZaResult r = source->fillLightweight(*this, false);
  // The id is handed over after a successful fill, so a failed conversion leaves the source in its
  // place.
  if (r == eOk && transferId) source->handOverTo(this);
  return r;
}

// Rebuilds `target` from this polyline: general properties first, then the old vertices are
// removed and new ones appended.
ZaResult ZaDbPolyline::convertTo(ZaDb2dPolyline& target, bool transferId) {
  assertReadEnabled();
  if (transferId && !isDBRO()) return eIllegalReplacement;
  const ZaDbPolylineImpl* r = plImpl();
  target.setPropertiesFrom(this, true);
  target.setPolyType(ZaDb::k2dSimplePoly);
  if (r->m_closed) target.makeClosed();
  else target.makeOpen();
  if (r->m_plinegen) target.setLinetypeGenerationOn();
  else target.setLinetypeGenerationOff();
  // Without widths per vertex, the constant width becomes the target's default; otherwise the
  // target keeps the defaults it had.
  if (!r->hasWidth() || r->m_widths.empty()) {
    target.setDefaultStartWidth(r->m_constWidth);
    target.setDefaultEndWidth(r->m_constWidth);
  }
  target.setThickness(r->m_thickness);
  target.setNormal(r->m_normal);
  target.setElevation(r->m_elevation);
  target.removeVertices();
  ZaResult result = eOk;
  if (transferId) {
    handOverTo(&target);
    // This is the success code of a transfer, not a failure: it tells the caller that this object
    // has given up its place and is to be deleted. The vertices are still appended after it is
    // set.
    result = eObjectToBeDeleted;
  }
  for (unsigned i = 0; i < r->numVerts(); ++i) {
    // The z is 0 because the target holds the elevation, which vertexPosition puts back in.
    ZaSmartPtr<ZaDb2dVertex> v(new ZaDb2dVertex(ZaGePoint3d(r->m_points[i].x, r->m_points[i].y, 0.0),
                                                r->getBulgeAt(i)),
                               kZaRxObjAttach);
    double s = 0, e = 0;
    r->getWidthsAt(i, s, e);
    v->setStartWidth(s);
    v->setEndWidth(e);
    v->setColorIndex(colorIndex());
    v->ignoreTangent();
    // A null layer or linetype id is not passed on, so the vertex keeps what it was created with.
    if (!layerId().isNull()) v->setLayer(layerId());
    if (!linetypeId().isNull()) v->setLinetype(linetypeId());
    v->setVertexIdentifier(r->getVertexIdentifierAt(i));
    target.appendVertex(v.get());
  }
  return result;
}
