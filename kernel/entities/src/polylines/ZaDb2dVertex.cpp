// The 2D vertex: registration, accessors and filing.
#include "entities/polylines/ZaDb2dPolyline.h"

#include <cmath>

#include "common/ZaDbEntFiling.h"
#include "common/ZaDbEntRx.h"
#include "runtime/rx/ZaError.h"

// Holds the data of a 2D polyline vertex and moves it to and from DWG and DXF. The public methods
// check that the object is open for reading or writing and then work on the implementation object,
// where one flags byte carries both the vertex type and whether the tangent is in use. The DWG
// writer and reader must keep the same field order and version tests, since fields there have no
// tags. DXF fields are found by group code, and some are left out when zero.
ZA_DBENT_DEFINE_BUILTIN(ZaDbVertex, ZaDbEntity, 85, nullptr)
ZaRxObjectPtr ZaDbVertex::pseudoConstructor() { return ZaRxObjectPtr(); }
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDb2dVertex, ZaDbVertex, 10)

ZaDb::Vertex2dType ZaDb2dVertexImpl::vertexType() const {
  // The order matters when several bits are set: a control point mark wins over the fitted kinds,
  // so such a vertex is not dropped by straightening.
  if (m_flags & kSplineCtl) return ZaDb::k2dSplineCtlVertex;
  if (m_flags & kSplineFit) return ZaDb::k2dSplineFitVertex;
  if (m_flags & kCurveFit) return ZaDb::k2dCurveFitVertex;
  return ZaDb::k2dVertex;
}

// Carries the vertex through a transformation whose width scale and mirroring the caller has
// already worked out. Mirroring reverses the sense of an arc, so the bulge changes sign.
void ZaDb2dVertexImpl::transformBy(const ZaGeMatrix3d& m, double scale, bool mirror) {
  m_position.transformBy(m);
  m_startWidth *= scale;
  m_endWidth *= scale;
  if (mirror) m_bulge = -m_bulge;
  if (m_flags & kTangentUsed) {
    // The angle is transformed as a direction and measured again, which covers rotation and
    // mirroring alike: a tangent of 0 turned by 90 degrees becomes half of pi.
    ZaGeVector3d d = m * ZaGeVector3d(std::cos(m_tangent), std::sin(m_tangent), 0.0);
    m_tangent = std::atan2(d.y, d.x);
  }
}

ZaDb2dVertex::ZaDb2dVertex() : ZaDbVertex(new ZaDb2dVertexImpl) {}
ZaDb2dVertex::ZaDb2dVertex(const ZaGePoint3d& position, double bulge, double startWidth, double endWidth)
    : ZaDb2dVertex() {
  ZaDb2dVertexImpl* r = vertexImpl();
  r->m_position = position;
  r->m_bulge = bulge;
  r->m_startWidth = startWidth;
  r->m_endWidth = endWidth;
}

ZaGePoint3d ZaDb2dVertex::position() const {
  assertReadEnabled();
  return vertexImpl()->m_position;
}
void ZaDb2dVertex::setPosition(const ZaGePoint3d& p) {
  assertWriteEnabled();
  vertexImpl()->m_position = p;
}
double ZaDb2dVertex::bulge() const {
  assertReadEnabled();
  return vertexImpl()->m_bulge;
}
void ZaDb2dVertex::setBulge(double b) {
  assertWriteEnabled();
  vertexImpl()->m_bulge = b;
}
double ZaDb2dVertex::startWidth() const {
  assertReadEnabled();
  return vertexImpl()->m_startWidth;
}
void ZaDb2dVertex::setStartWidth(double w) {
  assertWriteEnabled();
  vertexImpl()->m_startWidth = w;
}
double ZaDb2dVertex::endWidth() const {
  assertReadEnabled();
  return vertexImpl()->m_endWidth;
}
void ZaDb2dVertex::setEndWidth(double w) {
  assertWriteEnabled();
  vertexImpl()->m_endWidth = w;
}
double ZaDb2dVertex::tangent() const {
  assertReadEnabled();
  return vertexImpl()->m_tangent;
}
void ZaDb2dVertex::setTangent(double t) {
  assertWriteEnabled();
  vertexImpl()->m_tangent = t;
}
// Setting a tangent stores just the angle. Curve fitting ignores it until this flag is set and
// estimates a direction instead.
void ZaDb2dVertex::useTangent() {
  assertWriteEnabled();
  vertexImpl()->m_flags |= ZaDb2dVertexImpl::kTangentUsed;
}
void ZaDb2dVertex::ignoreTangent() {
  assertWriteEnabled();
  vertexImpl()->m_flags &= std::uint8_t(~ZaDb2dVertexImpl::kTangentUsed);
}
bool ZaDb2dVertex::isTangentUsed() const {
  assertReadEnabled();
  return (vertexImpl()->m_flags & ZaDb2dVertexImpl::kTangentUsed) != 0;
}
std::int32_t ZaDb2dVertex::vertexIdentifier() const {
  assertReadEnabled();
  return vertexImpl()->m_id;
}
void ZaDb2dVertex::setVertexIdentifier(std::int32_t id) {
  assertWriteEnabled();
  vertexImpl()->m_id = id;
}
ZaDb::Vertex2dType ZaDb2dVertex::vertexType() const {
  assertReadEnabled();
  return vertexImpl()->vertexType();
}
void ZaDb2dVertex::setVertexType(ZaDb::Vertex2dType type) {
  static const std::uint8_t bits[] = {0, ZaDb2dVertexImpl::kSplineCtl, ZaDb2dVertexImpl::kSplineFit,
                                      ZaDb2dVertexImpl::kCurveFit};
  // The unsigned cast also rejects negative values, which would index outside the table. The table
  // follows the numeric order of the type values.
  if (unsigned(type) > 3) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  std::uint8_t& f = vertexImpl()->m_flags;
  // Replaces the three type bits and keeps the others, so the tangent flag survives a change of
  // type.
  f = std::uint8_t((f & ~(ZaDb2dVertexImpl::kCurveFit | ZaDb2dVertexImpl::kSplineFit | ZaDb2dVertexImpl::kSplineCtl)) |
                   bits[type]);
}

// ----- Filing -----
ZaResult ZaDb2dVertex::dwgOutFields(ZaDbDwgFiler* filer) const {
  ZaDbEntity::dwgOutFields(filer);
  const ZaDb2dVertexImpl* r = vertexImpl();
  filer->wrUInt8(r->m_flags);
  filer->wrPoint3d(r->m_position);
  // Equal widths in a file: the start width negated and no end width.
  const bool equal = filer->filerType() == ZaDb::kFileFiler && r->m_startWidth != 0.0 && r->m_startWidth == r->m_endWidth;
  // The sign is what the reader goes by: widths 0.5 and 0.5 are written as -0.5 alone, 0.5 and 1
  // as 0.5 and 1. Hence an unequal start width is written without its sign.
  filer->wrDouble(equal ? -std::fabs(r->m_startWidth) : std::fabs(r->m_startWidth));
  if (!equal) filer->wrDouble(r->m_endWidth);
  filer->wrDouble(r->m_bulge);
  if (filer->dwgVersion() > ZaDb::kDHL_1021) filer->wrInt32(r->m_id);
  filer->wrDouble(r->m_tangent);
  return eOk;
}

ZaResult ZaDb2dVertex::dwgInFields(ZaDbDwgFiler* filer) {
  ZaDbEntity::dwgInFields(filer);
  ZaDb2dVertexImpl* r = vertexImpl();
  r->m_flags = filer->rdUInt8();
  r->m_position = filer->rdPoint3d();
  // A negative start width stands for both widths.
  const double start = filer->rdDouble();
  r->m_startWidth = std::fabs(start);
  // The end width may be read only if the start is not negative; otherwise the bulge would be
  // taken for it and later fields would shift.
  r->m_endWidth = start < 0.0 ? r->m_startWidth : filer->rdDouble();
  r->m_bulge = filer->rdDouble();
  if (filer->dwgVersion() > ZaDb::kDHL_1021) r->m_id = filer->rdInt32();
  try {
    r->m_tangent = filer->rdDouble();
  } catch (const ZaError&) {
    // A record without its last field keeps the tangent it had.
  }
  return eOk;
}

ZaResult ZaDb2dVertex::dxfOutFields(ZaDbDxfFiler* filer) const {
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDb2dVertexImpl* r = vertexImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kVertexClassName);
  filer->wrSubclassMarker(ZaDbFileLiterals::k2dVertexClassName);
  filer->wrPoint3d(10, r->m_position);
  if (r->m_startWidth != 0.0) filer->wrDouble(40, r->m_startWidth);
  if (r->m_endWidth != 0.0) filer->wrDouble(41, r->m_endWidth);
  if (r->m_bulge != 0.0) filer->wrDouble(42, r->m_bulge);
  filer->wrInt16(70, r->m_flags);
  // The flags written just before tell whether this angle counts, so an unused tangent is left
  // out.
  if (r->m_flags & ZaDb2dVertexImpl::kTangentUsed) filer->wrAngle(50, r->m_tangent);
  if (filer->dwgVersion() > ZaDb::kDHL_1021 && r->m_id != 0) filer->wrInt32(91, r->m_id);
  return eOk;
}

ZaResult ZaDb2dVertex::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  ZaDb2dVertexImpl* r = vertexImpl();
  // Codes 40 and 41 are the only ones below that replace these, so a width missing from a file
  // record stays at -1.
  if (filer->filerType() == ZaDb::kFileFiler) r->m_startWidth = r->m_endWidth = -1.0;
  filer->atSubclassData(ZaDbFileLiterals::kVertexClassName);
  // A record without this section still succeeds, and the vertex keeps its position, bulge and
  // flags.
  if (!filer->atSubclassData(ZaDbFileLiterals::k2dVertexClassName)) return eOk;
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    // True reports a code whose value has been read, false one that is not handled here.
    switch (code) {
      case 10: filer->rdPoint3d(r->m_position); return true;
      case 40: r->m_startWidth = filer->rdDouble(); return true;
      case 41: r->m_endWidth = filer->rdDouble(); return true;
      case 42: r->m_bulge = filer->rdDouble(); return true;
      case 50: r->m_tangent = filer->rdAngle(); return true;
      case 70: r->m_flags = std::uint8_t(filer->rdInt16()); return true;
      case 91: r->m_id = filer->rdInt32(); return true;
      default: return false;
    }
  });
  return eOk;
}

ZaResult ZaDb2dVertex::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDb2dVertexImpl* r = vertexImpl();
  if (filer->filerType() == ZaDb::kFileFiler) r->m_startWidth = r->m_endWidth = -1.0;
  const bool bag = ZaDbEntFiling::isBag(filer);
  ZaDbEntFiling::readR12(filer, r, [&](int code) {
    switch (code) {
      case 10:
        // A bag hands over the point whole, while an R12 file gives x, y and z as separate numbers
        // under 10, 20 and 30.
        if (bag) filer->rdPoint3d(r->m_position);
        else r->m_position.x = filer->rdDouble();
        return true;
      case 20: r->m_position.y = filer->rdDouble(); return true;
      case 30: r->m_position.z = filer->rdDouble(); return true;
      case 40: r->m_startWidth = filer->rdDouble(); return true;
      case 41: r->m_endWidth = filer->rdDouble(); return true;
      case 42: r->m_bulge = filer->rdDouble(); return true;
      case 50: r->m_tangent = filer->rdAngle(); return true;
      case 70: r->m_flags = std::uint8_t(filer->rdInt16()); return true;
      default: return false;
    }
  });
  return eOk;
}

// Finds the edge belonging to this vertex by asking the owning curve. Subentities other than
// edges, and a vertex whose owner cannot be opened, give null; an owner that is not a curve
// throws.
ZaSmartPtr<ZaDbEntity> ZaDbVertex::subSubentPtr(const ZaDbFullSubentPath& path) const {
  assertReadEnabled();
  if (path.subentId().type() != ZaDb::kEdgeSubentType) return {};
  ZaSmartPtr<ZaDbObject> owner = ownerId().openObject(ZaDb::kForRead);
  if (!owner) return {};
  const ZaDbCurve* curve = ZaDbCurve::cast(owner.get()).get();
  if (!curve) throw ZaError(eNotThatKindOfClass);
  ZaDbFullSubentPath edge = path;
  // Edges count from 1, so vertex index 2 asks the curve for edge 3.
  edge.subentId().setIndex(curve->findVertexIndex(this) + 1);
  return curve->subentPtr(edge);
}
