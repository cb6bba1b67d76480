// The multiline: registration, the chain's accessors and edits, the close
// that brings edits in, database defaults, transformation and subentities.
#include "entities/mline/ZaDbMline.h"

#include <algorithm>

#include "common/ZaDbEntRx.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbMlineStyle.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/surfaces/ZaGePlane.h"
#include "runtime/rx/ZaError.h"

// Gives the multiline entity its editing and query surface over the vertex chain held in
// ZaDbMlineImpl. Edits that touch the chain either recompute around the changed vertex at once or
// mark cached data invalid, and subClose runs the full Recalculate when recalcAllowed permits it.
// A transformation brings pending edits in first, then carries the computed directions, miters and
// parameters along with the positions. The selection functions at the end translate between the
// markers set while drawing and subentity ids, and both directions must use the same offset.
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDbMline, ZaDbEntity, 47)

void MLVertex::storePrev(bool onlyIfNone) {
  // With onlyIfNone set, the first saved state survives later calls, so several moves in a row
  // still keep the state from before the first one.
  if (onlyIfNone && prev) return;
  auto copy = std::make_shared<MLVertex>(*this);
  // The copy starts out sharing this vertex's own prev. Dropping it keeps the history one step
  // deep instead of letting it grow into a chain.
  copy->prev.reset();
  prev = std::move(copy);
}

ZaDbMline::ZaDbMline() : ZaDbEntity(new ZaDbMlineImpl) {}

void ZaDbMline::setStyle(const ZaDbObjectId& style) {
  assertWriteEnabled();
  ZaDbMlineImpl* r = mlineImpl();
  // The new id is stored before the style is opened, because openStyleThrowing is handed no id of
  // its own.
  r->m_style = style;
  r->m_styleChanged = true;
  r->setStyleProperties(r->openStyleThrowing().get());
}
ZaDbObjectId ZaDbMline::style() const { return assertReadEnabled(), mlineImpl()->m_style; }

void ZaDbMline::setJustification(std::uint8_t justification) {
  assertWriteEnabled();
  // Nothing is recomputed here. Both invalidations mark data that depends on the justification,
  // just as setScale does for the scale.
  mlineImpl()->m_justification = justification;
  mlineImpl()->invalidateZeroOffset();
  mlineImpl()->invalidateVertices();
}
std::uint8_t ZaDbMline::justification() const { return assertReadEnabled(), mlineImpl()->m_justification; }

void ZaDbMline::setScale(double scale) {
  assertWriteEnabled();
  mlineImpl()->m_scale = scale;
  mlineImpl()->invalidateZeroOffset();
  mlineImpl()->invalidateVertices();
}
double ZaDbMline::scale() const { return assertReadEnabled(), mlineImpl()->m_scale; }

void ZaDbMline::setNormal(const ZaGeVector3d& normal) {
  assertWriteEnabled();
  mlineImpl()->m_normal = normal;
}
ZaGeVector3d ZaDbMline::normal() const { return assertReadEnabled(), mlineImpl()->m_normal; }

void ZaDbMline::appendSeg(const ZaGePoint3d& point) {
  assertWriteEnabled();
  ZaDbMlineImpl* r = mlineImpl();
  // The first vertex also fixes the base point, which getPlane uses as the plane's origin. A chain
  // that was emptied and is filled again gets a new one.
  if (r->m_vertices.isEmpty()) r->m_basePoint = point;
  MLVertex v;
  v.position = point;
  r->m_vertices.append(v);
  r->recalculateElement(int(r->m_vertices.length()) - 1);
}

void ZaDbMline::removeLastSeg(ZaGePoint3d& lastPoint) {
  assertWriteEnabled();
  ZaDbMlineImpl* r = mlineImpl();
  // On an empty chain the exception leaves lastPoint untouched. Otherwise the position must be
  // read before the vertex is removed.
  if (r->m_vertices.isEmpty()) throw ZaError(eNotApplicable);
  lastPoint = r->m_vertices.last().position;
  r->m_vertices.removeLast();
  // The vertex before the removed one is now the end of the chain, so its computed data has to be
  // renewed.
  if (!r->m_vertices.isEmpty()) r->recalculateElement(int(r->m_vertices.length()) - 1);
}

void ZaDbMline::moveVertexAt(int index, const ZaGePoint3d& point) {
  assertWriteEnabled();
  ZaDbMlineImpl* r = mlineImpl();
  if (index >= 0 && index < int(r->m_vertices.length())) {
    // The old state is saved before the position is overwritten; swapping these two lines would
    // save the new position instead.
    r->m_vertices[index].storePrev(true);
    r->m_vertices[index].position = point;
  }
  r->recalculateElement(index);
}

void ZaDbMline::setClosedMline(bool closed) {
  assertWriteEnabled();
  ZaDbMlineImpl* r = mlineImpl();
  // The bit operations promote to int, hence the cast back to the 16-bit field. The other flag
  // bits are kept.
  r->m_flags = std::uint16_t(closed ? r->m_flags | ZaDbMlineImpl::kClosed : r->m_flags & ~ZaDbMlineImpl::kClosed);
  if (!r->m_vertices.isEmpty()) r->recalculateElement(0);
}
bool ZaDbMline::closedMline() const { return assertReadEnabled(), mlineImpl()->closed(); }

void ZaDbMline::setSupressStartCaps(bool suppress) {
  assertWriteEnabled();
  std::uint16_t& f = mlineImpl()->m_flags;
  f = std::uint16_t(suppress ? f | ZaDbMlineImpl::kSuppressStart : f & ~ZaDbMlineImpl::kSuppressStart);
}
bool ZaDbMline::supressStartCaps() const {
  return assertReadEnabled(), (mlineImpl()->m_flags & ZaDbMlineImpl::kSuppressStart) != 0;
}
void ZaDbMline::setSupressEndCaps(bool suppress) {
  assertWriteEnabled();
  std::uint16_t& f = mlineImpl()->m_flags;
  f = std::uint16_t(suppress ? f | ZaDbMlineImpl::kSuppressEnd : f & ~ZaDbMlineImpl::kSuppressEnd);
}
bool ZaDbMline::supressEndCaps() const {
  return assertReadEnabled(), (mlineImpl()->m_flags & ZaDbMlineImpl::kSuppressEnd) != 0;
}

int ZaDbMline::numVertices() const { return assertReadEnabled(), int(mlineImpl()->m_vertices.length()); }

namespace zadb_mline {
// The shared bounds check of the read accessors. For a null result they return a fixed default
// value, so a bad index never throws there.
const MLVertex* vertexOrNull(const ZaDbMlineImpl* r, int index) {
  return index >= 0 && index < int(r->m_vertices.length()) ? &r->m_vertices[index] : nullptr;
}
}  // namespace zadb_mline

ZaGePoint3d ZaDbMline::vertexAt(int index) const {
  assertReadEnabled();
  const MLVertex* v = zadb_mline::vertexOrNull(mlineImpl(), index);
  return v ? v->position : ZaGePoint3d::kOrigin;
}
ZaGeVector3d ZaDbMline::axisAt(int index) const {
  assertReadEnabled();
  const MLVertex* v = zadb_mline::vertexOrNull(mlineImpl(), index);
  return v ? v->direction : ZaGeVector3d::kIdentity;
}
ZaGeVector3d ZaDbMline::miterAt(int index) const {
  assertReadEnabled();
  const MLVertex* v = zadb_mline::vertexOrNull(mlineImpl(), index);
  return v ? v->miter : ZaGeVector3d::kIdentity;
}

void ZaDbMline::getParametersAt(int index, ZaArray<ZaMLSegment>& params) const {
  assertReadEnabled();
  // Cleared before the lookup, so a bad index yields an empty array and not the caller's old
  // contents.
  params.clear();
  if (const MLVertex* v = zadb_mline::vertexOrNull(mlineImpl(), index)) params.append(v->segments);
}
void ZaDbMline::setParametersAt(int index, const ZaArray<ZaMLSegment>& params) {
  assertWriteEnabled();
  ZaDbMlineImpl* r = mlineImpl();
  // The records are replaced as given and nothing is recomputed; an index out of range is ignored.
  if (index >= 0 && index < int(r->m_vertices.length())) r->m_vertices[index].segments = params;
}

ZaResult ZaDbMline::getPlane(ZaGePlane& plane) const {
  assertReadEnabled();
  plane.set(mlineImpl()->m_basePoint, mlineImpl()->m_normal);
  return eOk;
}

bool ZaDbMlineImpl::recalcAllowed() const {
  ZaDbDatabase* db = database();
  // All conditions must hold: changed graphics, not erased, no ids in flux, no undo running and no
  // database loading. A multiline without a database passes the last test.
  return hasFlag(kModifiedGraphics) && !isErased() && !hasFlag(kIdsInFlux) && !hasFlag(kUndoing) &&
         !(db && db->isDatabaseLoading());
}

void ZaDbMline::subClose() {
  ZaDbEntity::subClose();
  ZaDbMlineImpl* r = mlineImpl();
  // A multiline without vertices has nothing to bring in.
  if (r->recalcAllowed() && !r->m_vertices.isEmpty()) r->Recalculate();
  // Reset even when no recalculation took place, so the flag does not outlive the close.
  r->m_styleChanged = false;
}

void ZaDbMline::subSetDatabaseDefaults(ZaDbDatabase* db, bool doSubents) {
  ZaDbEntity::subSetDatabaseDefaults(db, doSubents);
  if (!db) return;
  ZaDbMlineImpl* r = mlineImpl();
  ZaDbDatabaseImpl* d = ZaDbDatabaseImpl::getImpl(db);
  // Only values that look unset are filled in: a null style, a justification of 1 and a scale of
  // 1.0. Other values set beforehand are kept.
  if (r->m_style.isNull()) r->m_style = d->getCMLSTYLE();
  if (r->m_justification == 1) r->m_justification = std::uint8_t(d->getCMLJUST());
  if (r->m_scale == 1.0) r->m_scale = d->getCMLSCALE();
}

ZaResult ZaDbMline::subTransformBy(const ZaGeMatrix3d& m) {
  // One m_scale and one factor for the parameters cannot express different scales per axis, so
  // such matrices are refused before anything changes.
  if (!m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  ZaDbMlineImpl* r = mlineImpl();
  // Pending edits are computed in the old coordinates first, so that the loop below transforms
  // up-to-date directions, miters and parameters.
  if (r->recalcAllowed() && !r->m_vertices.isEmpty()) r->Recalculate();
  assertWriteEnabled();
  r->m_basePoint.transformBy(m);
  r->m_normal.transformBy(m).normalize();
  double f = m.scale();
  // A mirroring matrix has a negative determinant and turns the sign of m_scale, which drawArcs
  // reads to decide the side of each colour.
  if (m.det() < 0.0) f = -f;
  r->m_scale *= f;
  for (MLVertex& v : r->m_vertices) {
    v.position.transformBy(m);
    // Directions and miters are brought back to unit length, so lengths live in the parameters
    // alone. With a plain scaling by 2, a parameter of 3 becomes 6.
    v.direction.transformBy(m).normalize();
    v.miter.transformBy(m).normalize();
    for (ZaMLSegment& s : v.segments) {
      for (double& p : s.params) p *= f;
      for (double& p : s.areaFill) p *= f;
    }
  }
  xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDbMline::subGetTransformedCopy(const ZaGeMatrix3d& m, ZaSmartPtr<ZaDbEntity>& copy) const {
  // Tested before the base class is called, so no copy is made for an unsuitable matrix, and the
  // error code differs from that of subTransformBy.
  if (!m.isUniScaledOrtho()) return eExplodeBeforeTransform;
  return ZaDbEntity::subGetTransformedCopy(m, copy);
}

bool zadbMlineCheckEdgeMarker(const ZaDbMlineImpl* r, ZaGsMarker m) {
  const int n = int(r->m_vertices.length());
  const int rc = n ? int(std::max(r->m_vertices.first().segments.length(), r->m_vertices.last().segments.length())) : 0;
  // Arcs join records in pairs from the outside in, so there are at most half as many arcs as
  // records. With rc = 4 and three vertices, q is 2 and the valid markers are -33 to -32, -2 to
  // -1, 1 to 4 and 33 to 35.
  const int q = rc >= 2 ? rc / 2 : 0;
  if (q > 0 && m > -32 - q && m <= -32) return true;
  if (q > 0 && m > -1 - q && m <= -1) return true;
  if (rc > 0 && m >= 1 && m <= rc) return true;
  return n > 0 && m >= 33 && m <= 32 + n;
}

ZaResult ZaDbMline::subGetSubentPathsAtGsMarker(ZaDb::SubentType type, ZaGsMarker marker, const ZaGePoint3d&,
                                               const ZaGeMatrix3d&, ZaDbFullSubentPathArray& paths,
                                               const ZaArray<ZaDbObjectId>*) const {
  assertReadEnabled();
  if (type == ZaDb::kFaceSubentType && marker != ZaDbMlineMarkers::kFillMarker) return eInvalidInput;
  if (type != ZaDb::kFaceSubentType && type != ZaDb::kEdgeSubentType) return eWrongSubentityType;
  if (type == ZaDb::kEdgeSubentType && !zadbMlineCheckEdgeMarker(mlineImpl(), marker)) return eInvalidIndex;
  // Adding 48 lifts the negative markers into positive indices: -32 becomes 16 and 33 becomes 81.
  // The path is appended, so earlier entries of the caller stay.
  const ZaGsMarker index = type == ZaDb::kFaceSubentType ? 1 : marker + 48;
  paths.append(ZaDbFullSubentPath(objectId(), type, index));
  return eOk;
}

ZaResult ZaDbMline::subGetGsMarkersAtSubentPath(const ZaDbFullSubentPath& path, ZaArray<ZaGsMarker>& markers) const {
  assertReadEnabled();
  const ZaDbSubentId id = path.subentId();
  if (id.type() != ZaDb::kFaceSubentType && id.type() != ZaDb::kEdgeSubentType) return eWrongSubentityType;
  const bool face = id.type() == ZaDb::kFaceSubentType;
  // The inverse of the shift in subGetSubentPathsAtGsMarker. Both offsets must change together, or
  // ids would no longer lead back to their markers.
  const ZaGsMarker marker = face ? ZaDbMlineMarkers::kFillMarker : id.index() - 48;
  if (face ? id.index() != 1 : !zadbMlineCheckEdgeMarker(mlineImpl(), marker)) return eInvalidInput;
  markers.append(marker);
  return eOk;
}
