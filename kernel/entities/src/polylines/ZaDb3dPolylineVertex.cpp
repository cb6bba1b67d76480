// The 3D polyline vertex: type from its flag byte, transformation and
// filing.
#include "entities/polylines/ZaDb3dPolyline.h"
#include "common/ZaDbEntFiling.h"
#include "common/ZaDbEntRx.h"

// Stores a 3D polyline vertex as a position and one flag byte, and files both in DWG, DXF and R12
// DXF form. The vertex type is not a field of its own but is derived from two bits of that byte,
// so the type, the raw flags and the filed value share one state. The public methods check the
// open mode and then hand over to the record, which does the bit handling and the DXF work.
// Readers and writers come in pairs that must agree on order and group codes.
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDb3dPolylineVertex, ZaDbVertex, 11)

ZaDb::Vertex3dType ZaDb3dPolylineVertexImpl::vertexType() const {
  // The control bit is tested first, so it wins when both bits are set.
  if (m_vertexFlags & kControl) return ZaDb::k3dControlVertex;
  return (m_vertexFlags & kFit) ? ZaDb::k3dFitVertex : ZaDb::k3dSimpleVertex;
}

void ZaDb3dPolylineVertexImpl::setVertexType(ZaDb::Vertex3dType type) {
  // The check needs the simple, control and fit values to lie together between these two ends; it
  // throws before the flags change.
  if (type < ZaDb::k3dSimpleVertex || type > ZaDb::k3dFitVertex) throw ZaError(eInvalidInput);
  // Both type bits are cleared and the other bits kept, so a change of type does not lose
  // unrelated flags.
  m_vertexFlags = std::uint8_t(m_vertexFlags & ~(kFit | kControl));
  if (type == ZaDb::k3dControlVertex) m_vertexFlags |= kControl;
  if (type == ZaDb::k3dFitVertex) m_vertexFlags |= kFit;
}

ZaDb3dPolylineVertex::ZaDb3dPolylineVertex() : ZaDbVertex(new ZaDb3dPolylineVertexImpl) {}
ZaDb3dPolylineVertex::ZaDb3dPolylineVertex(const ZaGePoint3d& position) : ZaDb3dPolylineVertex() {
  vertexImpl()->m_position = position;
}

ZaGePoint3d ZaDb3dPolylineVertex::position() const {
  assertReadEnabled();
  return vertexImpl()->m_position;
}
void ZaDb3dPolylineVertex::setPosition(const ZaGePoint3d& p) {
  assertWriteEnabled();
  vertexImpl()->m_position = p;
}
ZaDb::Vertex3dType ZaDb3dPolylineVertex::vertexType() const {
  assertReadEnabled();
  return vertexImpl()->vertexType();
}
void ZaDb3dPolylineVertex::setVertexType(ZaDb::Vertex3dType type) {
  assertWriteEnabled();
  vertexImpl()->setVertexType(type);
}
std::uint8_t ZaDb3dPolylineVertex::vertexFlags() const {
  assertReadEnabled();
  return vertexImpl()->m_vertexFlags;
}
void ZaDb3dPolylineVertex::setVertexFlags(std::uint8_t flags) {
  assertWriteEnabled();
  // Replaces the whole byte, type bits included, so this can change what vertexType() returns.
  vertexImpl()->m_vertexFlags = flags;
}

ZaResult ZaDb3dPolylineVertex::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  vertexImpl()->m_position.transformBy(m);
  xDataTransformBy(m);
  return eOk;
}

ZaResult ZaDb3dPolylineVertex::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dwgOutFields(filer);
  // Flags first, then the point: DWG fields carry no codes, so dwgInFields must read in this same
  // order.
  filer->wrUInt8(vertexImpl()->m_vertexFlags);
  filer->wrPoint3d(vertexImpl()->m_position);
  return eOk;
}

ZaResult ZaDb3dPolylineVertex::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  // When the entity part fails, flags and position keep their old values.
  if (result != eOk) return result;
  vertexImpl()->m_vertexFlags = filer->rdUInt8();
  vertexImpl()->m_position = filer->rdPoint3d();
  return eOk;
}

void ZaDb3dPolylineVertexImpl::dxfOutVertex(ZaDbDxfFiler* filer, const wchar_t* className) const {
  const bool bag = ZaDbEntFiling::isBag(filer);
  filer->wrSubclassMarker(ZaDbFileLiterals::kVertexClassName);
  filer->wrSubclassMarker(className);
  filer->wrPoint3d(10, m_position);
  // A bag also gets fixed zeros for codes 40 to 42, 50 and 71 to 74; dxfInVertex stores none of
  // them.
  if (bag)
    for (int code = 40; code <= 42; ++code) filer->wrDouble(code, 0.0);
  filer->wrInt16Opt(70, m_vertexFlags, 0);
  if (!bag) return;
  filer->wrDouble(50, 0.0);
  for (int code = 71; code <= 74; ++code) filer->wrInt16(code, 0);
}

void ZaDb3dPolylineVertexImpl::dxfInVertex(ZaDbDxfFiler* filer, const wchar_t* className) {
  // The result for the general vertex marker is not tested; without the marker of className the
  // record stays as it is.
  filer->atSubclassData(ZaDbFileLiterals::kVertexClassName);
  if (!filer->atSubclassData(className)) return;
  ZaDbEntFiling::readSubclass(filer, this, [&](int code) {
    if (code == 10) filer->rdPoint3d(m_position);
    // Only the low byte is kept: a filed value of 257 becomes 1.
    if (code == 70) m_vertexFlags = std::uint8_t(filer->rdInt16() & 0xFF);
    return true;
  });
}

void ZaDb3dPolylineVertexImpl::dxfOutVertexR12(ZaDbDxfFiler* filer, bool flat) const {
  // The 2D form drops z and needs both a flat caller and an old enough target version; the 3D
  // polyline vertex passes false and writes the full point.
  if (flat && filer->dwgVersion() < ZaDb::kDHL_1005) filer->wrPoint2d(10, m_position.convert2d());
  else filer->wrPoint3d(10, m_position);
  filer->wrInt16Opt(70, m_vertexFlags, 0);
}

void ZaDb3dPolylineVertexImpl::dxfInVertexR12(ZaDbDxfFiler* filer) {
  // Starts from the present position, so a coordinate that is not filed keeps its value.
  ZaGePoint3d p = m_position;
  double elevation = 0.0;
  bool zRead = false;
  const bool bag = ZaDbEntFiling::isBag(filer);
  ZaDbEntFiling::readR12(filer, this, [&](int code) {
    switch (code) {
      case 10:
        // A bag holds the point as one value under code 10, while a file gives x, y and z under
        // 10, 20 and 30.
        if (bag) filer->rdPoint3d(p);
        else p.x = filer->rdDouble();
        return true;
      case 20: p.y = filer->rdDouble(); return true;
      case 30: p.z = filer->rdDouble(), zRead = true; return true;
      case 38: elevation = filer->rdDouble(); return true;
      // The value is read and dropped.
      case 67: filer->rdInt16(); return true;
      case 70: m_vertexFlags = std::uint8_t(filer->rdInt16() & 0xFF); return true;
      default: return false;
    }
  });
  // Code 38 supplies z only when no code 30 came: 10 = 1, 20 = 2 and 38 = 5 give (1, 2, 5). This
  // waits until after the loop so that the order of the codes does not matter.
  if (!zRead && std::fabs(elevation) > 1e-10) p.z = elevation;
  m_position = p;
}

ZaResult ZaDb3dPolylineVertex::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result == eOk) vertexImpl()->dxfOutVertex(filer, ZaDbFileLiterals::k3dVertexClassName);
  return result;
}

ZaResult ZaDb3dPolylineVertex::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result == eOk) vertexImpl()->dxfInVertex(filer, ZaDbFileLiterals::k3dVertexClassName);
  return result;
}

void ZaDb3dPolylineVertex::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dxfOutFields_R12(filer);
  vertexImpl()->dxfOutVertexR12(filer, false);
}

ZaResult ZaDb3dPolylineVertex::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  vertexImpl()->dxfInVertexR12(filer);
  return eOk;
}
