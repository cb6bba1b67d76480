// The classic leader: its vertices, flags, annotation link, dimension
// variables, plane and extents (drawing in ZaDbLeaderDraw.cpp, filing and
// audit in ZaDbLeaderFiling.cpp, transforms and explode in
// ZaDbLeaderTransform.cpp).
#include "entities/leaders/ZaDbLeader.h"

#include <cmath>

#include "common/ZaDbEntRx.h"
#include "database/annotation/ZaDbAnnotationScale.h"
#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/object/ZaCmColor.h"
#include "database/object/ZaResBuf.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/sysvars/ZaDbDimVarOverrides.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "entities/leaders/ZaDbLeaderObjectContextData.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"

// Holds a leader's state in two tiers. Vertices, horizontal direction, hook side and offsets may
// differ per annotation scale and are reached through currentValues(), while plane, flags, style
// and annotation link exist once in ZaDbLeaderImpl. New vertices are projected onto the plane
// before they are stored. Dimension variables are looked up from style and leader together, and
// their setters write to the leader. Attaching an annotation also registers the leader as a
// reactor on it, which detaching removes.
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbLeader, ZaDbCurve, 45)

ZaDbLeader::ZaDbLeader() : ZaDbCurve(new ZaDbLeaderImpl) {}

namespace ZaDbLeaderDetail {
// Moves the point along the normal by its signed distance from the plane. The normal is made unit
// length first, as the dot product is a distance only then: with origin 0 and normal Z, (3,4,5)
// becomes (3,4,0).
ZaGePoint3d onPlane(const ZaDbLeaderImpl* impl, const ZaGePoint3d& p) {
  const ZaGeVector3d n = impl->m_normal.normal();
  return p - n * (p - impl->m_planeOrigin).dotProduct(n);
}

void checkIndex(const ZaGePoint3dArray& v, int i) {
  // The unsigned casts fold both bounds into one test: -1 wraps to a huge value and fails like an
  // index past the end. An empty array rejects every index.
  if (unsigned(i) >= unsigned(v.length())) throw ZaError_InvalidIndex();
}

// The caller must read the member that fits the code's type: d for reals, i for integers and
// flags, id for object references.
ZaDbDimVarValue effective(const ZaDbLeader* leader, int code) {
  return zaDbEffectiveDimVar(leader->dimensionStyle(), code, leader);
}

// The value must be filled in the same member the matching getter reads, for example d for code
// 41, which dimasz() takes from d.
void storeOverride(ZaDbLeader* leader, int code, const ZaDbDimVarValue& value) {
  leader->assertWriteEnabled();
  setDimVar(leader, code, zaDbDimVarItem(*zaDbDimVarByCode(code), value).get());
}

/// The kind an object takes as the annotation; 3 for none of them.
std::uint8_t kindOf(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> obj;
  // The last argument also lets erased objects open, so an erased annotation still reports its
  // kind. A null id or a failed open counts as none.
  if (id.openObject(obj, ZaDb::kForRead, true) != eOk) return 3;
  if (ZaDbMText::cast(obj.get())) return 0;
  if (ZaDbFcf::cast(obj.get())) return 1;
  if (ZaDbBlockReference::cast(obj.get())) return 2;
  return 3;
}

void dropReactor(const ZaDbObjectId& annotation, const ZaDbObjectId& leader) {
  ZaSmartPtr<ZaDbObject> obj;
  // A failed open is passed over, so detachAnnotation() can still clear the leader's own link when
  // the annotation is out of reach.
  if (annotation.openObject(obj, ZaDb::kForWrite, true) == eOk) obj->removePersistentReactor(leader);
}
}  // namespace ZaDbLeaderDetail

// Returns a reference, not a copy, so vertex and offset setters change the set of the current
// scale in place and leave the sets of other scales alone.
ZaDbLeaderContextValues& ZaDbLeaderImpl::currentValues(const ZaDbObject* leader) {
  ZaSmartPtr<ZaDbLeaderObjectContextData> data = ZaDbLeaderObjectContextData::cast(getCurrentContextData(leader).get());
  // The scale data belongs to the leader's data manager, which keeps it.
  if (!data || data->isDefaultContextData()) return m_default;
  return data->leaderDataImpl()->m_values;
}

ZaGeVector3d ZaDbLeader::normal() const {
  assertReadEnabled();
  return leaderImpl()->m_normal;
}
int ZaDbLeader::numVertices() const {
  assertReadEnabled();
  return int(leaderImpl()->currentValues(this).vertices.length());
}
bool ZaDbLeader::appendVertex(const ZaGePoint3d& p) {
  assertWriteEnabled();
  ZaGePoint3dArray& v = leaderImpl()->currentValues(this).vertices;
  const ZaGePoint3d q = ZaDbLeaderDetail::onPlane(leaderImpl(), p);
  // The comparison uses the projected point, so a point differing from the last vertex only along
  // the normal is refused too: after (1,2,0) on the XY plane, (1,2,7) returns false.
  if (!v.isEmpty() && v.last().isEqualTo(q)) return false;
  v.append(q);
  return true;
}
void ZaDbLeader::removeLastVertex() {
  assertWriteEnabled();
  ZaGePoint3dArray& v = leaderImpl()->currentValues(this).vertices;
  if (!v.isEmpty()) v.removeLast();
}
ZaGePoint3d ZaDbLeader::firstVertex() const { return vertexAt(0); }
ZaGePoint3d ZaDbLeader::lastVertex() const {
  assertReadEnabled();
  // An empty leader passes -1 on, which vertexAt() turns into the invalid index exception.
  return vertexAt(int(leaderImpl()->currentValues(this).vertices.length()) - 1);
}
ZaGePoint3d ZaDbLeader::vertexAt(int i) const {
  assertReadEnabled();
  const ZaGePoint3dArray& v = leaderImpl()->currentValues(this).vertices;
  ZaDbLeaderDetail::checkIndex(v, i);
  return v[unsigned(i)];
}
// Throws on a bad index, but returns false and leaves the vertex as it was when the projected
// point would coincide with a neighbour, which would make a segment of zero length.
bool ZaDbLeader::setVertexAt(int i, const ZaGePoint3d& p) {
  assertWriteEnabled();
  ZaGePoint3dArray& v = leaderImpl()->currentValues(this).vertices;
  ZaDbLeaderDetail::checkIndex(v, i);
  const ZaGePoint3d q = ZaDbLeaderDetail::onPlane(leaderImpl(), p);
  const unsigned u = unsigned(i);
  if ((u > 0 && v[u - 1].isEqualTo(q)) || (u + 1 < v.length() && v[u + 1].isEqualTo(q))) return false;
  v[u] = q;
  return true;
}

namespace ZaDbLeaderDetail {
/// The scale the arrow size is taken at: DIMSCALE (0 counting as 1), or
/// for an annotative leader the inverse of the drawing's current
/// annotation scale.
double arrowScale(const ZaDbLeader* leader) {
  double s = leader->dimscale();
  if (std::fabs(s) <= 1e-10) s = 1.0;
  // Without a database there is no current annotation scale to ask for, so DIMSCALE stands.
  if (!leader->leaderImpl()->isAnnotative() || !leader->database()) return s;
  ZaSmartPtr<ZaDbAnnotationScale> current = leader->database()->getCANNOSCALE();
  double value = 0.0;
  // The inverse replaces DIMSCALE instead of multiplying it: a scale value of 0.02 gives 50. A
  // missing or zero scale keeps DIMSCALE.
  if (current && current->getScale(value) == eOk && std::fabs(value) > 1e-10) s = 1.0 / value;
  return s;
}
}  // namespace ZaDbLeaderDetail

// Tells whether an arrow fits, not just whether it is switched on. The first segment must be at
// least two arrow lengths long: size 0.18 at scale 1 needs 0.36.
bool ZaDbLeader::hasArrowHead() const {
  assertReadEnabled();
  const ZaGePoint3dArray& v = leaderImpl()->currentValues(this).vertices;
  if (!leaderImpl()->m_arrowHead || v.length() < 2) return false;
  const double a = dimasz();
  if (std::fabs(a) <= 1e-10) return false;
  return v[0].distanceTo(v[1]) / 2.0 >= ZaDbLeaderDetail::arrowScale(this) * a;
}
bool ZaDbLeader::isArrowHeadEnabled() const {
  assertReadEnabled();
  return leaderImpl()->m_arrowHead;
}
void ZaDbLeader::enableArrowHead() {
  assertWriteEnabled();
  leaderImpl()->m_arrowHead = true;
}
void ZaDbLeader::disableArrowHead() {
  assertWriteEnabled();
  leaderImpl()->m_arrowHead = false;
}
bool ZaDbLeader::hasHookLine() const {
  assertReadEnabled();
  return leaderImpl()->m_hookLine;
}
// Sign of the hook: when true, drawing shifts the hook end by one arrow size along
// annotationXDir(), otherwise against it.
bool ZaDbLeader::isHookLineOnXDir() const {
  assertReadEnabled();
  return leaderImpl()->currentValues(this).hookDirSameAsHorizon;
}
// Changes what curve parameters mean, from vertex index to the fit spline's own, so parameters
// fetched before the switch must not be reused.
void ZaDbLeader::setToSplineLeader() {
  assertWriteEnabled();
  leaderImpl()->m_spline = true;
}
void ZaDbLeader::setToStraightLeader() {
  assertWriteEnabled();
  leaderImpl()->m_spline = false;
}
bool ZaDbLeader::isSplined() const {
  assertReadEnabled();
  return leaderImpl()->m_spline;
}
// The cast relies on the enum following kindOf()'s numbers; a detached leader reports 3.
ZaDbLeader::AnnoType ZaDbLeader::annoType() const {
  assertReadEnabled();
  return AnnoType(leaderImpl()->m_annoType);
}
double ZaDbLeader::annoHeight() const {
  assertReadEnabled();
  return leaderImpl()->m_annoHeight;
}
// A nonzero width is also what drawing uses for the line under the text, unless it draws per
// scale; otherwise it asks the MText.
double ZaDbLeader::annoWidth() const {
  assertReadEnabled();
  return leaderImpl()->m_annoWidth;
}

// Though const, this may update the impl: a style known only by name is looked up once the leader
// has a database. The name is dropped only when the lookup succeeds, so a failed one is tried
// again at the next call.
ZaDbObjectId ZaDbLeader::dimensionStyle() const {
  assertReadEnabled();
  ZaDbLeaderImpl* impl = leaderImpl();
  if (!impl->m_pendingStyleName.isEmpty() && database()) {
    impl->m_dimStyle = database()->dimStyleIdOf(impl->m_pendingStyleName);
    if (!impl->m_dimStyle.isNull()) impl->m_pendingStyleName = ZaString();
  }
  return impl->m_dimStyle;
}
void ZaDbLeader::setDimensionStyle(const ZaDbObjectId& id) {
  assertWriteEnabled();
  leaderImpl()->m_dimStyle = id;
  // A name left pending would make the next dimensionStyle() overwrite the id just set.
  leaderImpl()->m_pendingStyleName = ZaString();
}

void ZaDbLeader::attachAnnotation(const ZaDbObjectId& id) {
  assertWriteEnabled();
  ZaDbLeaderImpl* impl = leaderImpl();
  // Detaching comes first so the old annotation loses its reactor. A null id therefore just
  // detaches, and an id of an unsupported kind throws with the old link already gone.
  detachAnnotation();
  if (id.isNull()) return;
  const std::uint8_t kind = ZaDbLeaderDetail::kindOf(id);
  if (kind == 3) throw ZaError(eInvalidInput);
  impl->m_annoType = kind;
  impl->m_annotation = id;
  ZaSmartPtr<ZaDbObject> obj = id.safeOpenObject(ZaDb::kForWrite);
  // The counterpart of dropReactor(); both must use the leader's own id.
  obj->addPersistentReactor(objectId());
  if (kind != 2) return;
  ZaDbLeaderContextValues& ctx = impl->currentValues(this);
  // The offset is measured from the last vertex, so a block can be attached only once the leader
  // has vertices. A last vertex at (5,5,0) and a block at (7,5,0) store (-2,0,0).
  if (ctx.vertices.isEmpty()) throw ZaError_InvalidIndex();
  ctx.blockInsertOffset = ctx.vertices.last() - ZaDbBlockReference::cast(obj.get())->position();
}
void ZaDbLeader::attachAnnotation(const ZaDbObjectId& id, const ZaGeVector3d& xDir, double width, double height,
                                  bool hookLineOnXDir) {
  // Runs first because it may throw; direction, sizes and hook side are then left unchanged.
  attachAnnotation(id);
  ZaDbLeaderImpl* impl = leaderImpl();
  ZaDbLeaderContextValues& ctx = impl->currentValues(this);
  ctx.horizontal = xDir;
  impl->m_annoWidth = width;
  impl->m_annoHeight = height;
  ctx.hookDirSameAsHorizon = hookLineOnXDir;
}
void ZaDbLeader::detachAnnotation() {
  ZaDbLeaderImpl* impl = leaderImpl();
  // Tested before the write check, so detaching an unlinked leader needs no write access.
  if (impl->m_annotation.isNull()) return;
  assertWriteEnabled();
  // Must precede clearing the id, which is needed to find the annotation.
  ZaDbLeaderDetail::dropReactor(impl->m_annotation, objectId());
  impl->m_annoType = 3;
  impl->m_annotation = ZaDbObjectId();
}
ZaDbObjectId ZaDbLeader::annotationObjId() const {
  assertReadEnabled();
  return leaderImpl()->m_annotation;
}
ZaGeVector3d ZaDbLeader::annotationXDir() const {
  assertReadEnabled();
  return leaderImpl()->currentValues(this).horizontal;
}
ZaGeVector3d ZaDbLeader::annotationOffset() const {
  assertReadEnabled();
  return leaderImpl()->currentValues(this).annotationOffset;
}
void ZaDbLeader::setAnnotationOffset(const ZaGeVector3d& offset) {
  assertWriteEnabled();
  leaderImpl()->currentValues(this).annotationOffset = offset;
}

void ZaDbLeader::setPlane(const ZaGePlane& plane) {
  assertWriteEnabled();
  ZaDbLeaderImpl* impl = leaderImpl();
  // Builds an in-plane frame for the old plane, which stores only origin and normal, so the
  // vertices can be carried over by their in-plane coordinates.
  const ZaGeVector3d u0 = impl->m_normal.perpVector().normal(), v0 = impl->m_normal.crossProduct(u0);
  ZaGePoint3d p;
  ZaGeVector3d u, v;
  plane.getCoordSystem(p, u, v);
  ZaGeMatrix3d m;
  // Maps the old frame onto the new one: a vertex at the old origin plus 3 times u0 lands at p
  // plus 3 times u. It reads the old origin and normal, so those may be replaced only afterwards.
  m.setToAlignCoordSys(impl->m_planeOrigin, u0, v0, impl->m_normal, p, u, v, plane.normal());
  for (ZaGePoint3d& q : impl->currentValues(this).vertices) q.transformBy(m);
  impl->m_planeOrigin = p;
  impl->m_normal = plane.normal();
}

double ZaDbLeader::dimasz() const { return ZaDbLeaderDetail::effective(this, 41).d; }
ZaCmColor ZaDbLeader::dimclrd() const {
  ZaCmColor c;
  c.setColorIndex(std::uint16_t(ZaDbLeaderDetail::effective(this, 176).i));
  return c;
}
double ZaDbLeader::dimgap() const { return ZaDbLeaderDetail::effective(this, 147).d; }
ZaDb::LineWeight ZaDbLeader::dimlwd() const { return ZaDb::LineWeight(ZaDbLeaderDetail::effective(this, 371).i); }
ZaDbObjectId ZaDbLeader::dimldrblk() const { return ZaDbLeaderDetail::effective(this, 341).id; }
bool ZaDbLeader::dimsah() const { return ZaDbLeaderDetail::effective(this, 173).i != 0; }
double ZaDbLeader::dimscale() const { return ZaDbLeaderDetail::effective(this, 40).d; }
int ZaDbLeader::dimtad() const { return std::int16_t(ZaDbLeaderDetail::effective(this, 77).i); }
double ZaDbLeader::dimtxt() const { return ZaDbLeaderDetail::effective(this, 140).d; }
void ZaDbLeader::setDimasz(double v) {
  ZaDbDimVarValue value;
  value.d = v;
  ZaDbLeaderDetail::storeOverride(this, 41, value);
}
void ZaDbLeader::setDimgap(double v) {
  ZaDbDimVarValue value;
  value.d = v;
  ZaDbLeaderDetail::storeOverride(this, 147, value);
}
void ZaDbLeader::setDimscale(double v) {
  ZaDbDimVarValue value;
  value.d = v;
  ZaDbLeaderDetail::storeOverride(this, 40, value);
}
void ZaDbLeader::setDimtad(int v) {
  ZaDbDimVarValue value;
  // Only the low byte is kept, so 256 is stored as 0.
  value.i = v & 0xFF;
  ZaDbLeaderDetail::storeOverride(this, 77, value);
}
void ZaDbLeader::setDimldrblk(const ZaDbObjectId& id) {
  ZaDbDimVarValue value;
  value.id = id;
  ZaDbLeaderDetail::storeOverride(this, 341, value);
}

ZaResult ZaDbLeader::getPlane(ZaGePlane& plane, ZaDb::Planarity& planarity) const {
  assertReadEnabled();
  plane.set(leaderImpl()->m_planeOrigin, leaderImpl()->m_normal);
  planarity = ZaDb::kPlanar;
  return eOk;
}

// Covers the vertices alone; arrow head, hook line, annotation and any bulge of a spline beyond
// them are not counted. On failure the caller's extents stay untouched.
ZaResult ZaDbLeader::subGetGeomExtents(ZaGeExtents3d& extents) const {
  assertReadEnabled();
  const ZaGePoint3dArray& v = leaderImpl()->currentValues(this).vertices;
  if (v.isEmpty()) return eInvalidExtents;
  ZaGeExtents3d box;
  for (const ZaGePoint3d& p : v) box.addPoint(p);
  extents = box;
  return eOk;
}

// Sets the kind alone, without opening an annotation or touching the link and its reactor, unlike
// attachAnnotation().
void zaDbSetLeaderAnnoType(ZaDbLeader& leader, int type) {
  leader.assertWriteEnabled();
  leader.leaderImpl()->m_annoType = std::uint8_t(type);
}
void zaDbSetLeaderHookLine(ZaDbLeader& leader, bool hook) {
  leader.assertWriteEnabled();
  leader.leaderImpl()->m_hookLine = hook;
}
