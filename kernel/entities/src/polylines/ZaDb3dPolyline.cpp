// The 3D polyline: registration, type and closure, the vertex chain,
// transformation, drawing, explode and filing.
#include "entities/polylines/ZaDb3dPolyline.h"

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "curves/ZaDbCurveDrawSettings.h"
#include "database/database/ZaDbDatabase.h"
#include "common/ZaDbEntFiling.h"
#include "common/ZaDbEntRx.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "entities/curves/ZaDbLine.h"

// Turns a chain of vertex objects, plus flags and a smoothing type, into drawn lines, exploded
// lines and DWG or DXF data. Drawing and exploding get their points from collect, which parts
// curve points from spline frame points and reads the cache if there is one, so that unloaded
// vertices stay unloaded. Spline state is held twice, in the kSplineFit bit and as smoothing type
// 5 or 6, and setPolyType keeps the two in step. Closure is one flag bit: the first vertex is not
// stored again at the end, so code that needs the closing segment adds it.
ZA_DBENT_DEFINE_BUILTIN_ENTITY(ZaDb3dPolyline, ZaDbCurve, 16)

// ----- Record -----
bool ZaDb3dPolylineImpl::isValidSubentityClass(ZaRxClass* cls) const {
  // Answers false for a null class, and also while the vertex class has no descriptor.
  return cls && ZaDb3dPolylineVertex::desc() && cls->isDerivedFrom(ZaDb3dPolylineVertex::desc());
}

// Either target may be null, which drops the points of that kind, and both may be the same vector,
// as getPlane passes them, to get the whole chain in order. Points are appended; the vectors are
// not cleared first.
void ZaDb3dPolylineImpl::collect(std::vector<ZaGePoint3d>* curve, std::vector<ZaGePoint3d>* frame) const {
  if (m_cache) {
    // Read from the cache, so that no unloaded vertex comes back.
    const std::vector<std::uint8_t>& flags = m_cache->m_vertexFlags;
    for (std::size_t i = 0; i < m_cache->m_points.size(); ++i) {
      // The flag vector stays empty when every cached vertex has default flags, so a point with no
      // entry counts as a curve point.
      const bool control = i < flags.size() && (flags[i] & ZaDb3dPolylineVertexImpl::kControl);
      if (std::vector<ZaGePoint3d>* to = control ? frame : curve) to->push_back(m_cache->m_points[i]);
    }
    return;
  }
  // Without a cache each vertex has to be opened to read its position.
  for (ZaSmartPtr<ZaDbObjectIterator> it = newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDb3dPolylineVertex> v = ZaDb3dPolylineVertex::cast(it->entity().get());
    if (!v) continue;
    std::vector<ZaGePoint3d>* to = v->vertexType() == ZaDb::k3dControlVertex ? frame : curve;
    if (to) to->push_back(v->position());
  }
}

// ----- Accessors and chain -----
ZaDb3dPolyline::ZaDb3dPolyline() : ZaDbCurve(new ZaDb3dPolylineImpl) {}

// The bit and the number must agree: kSplineFit with a smoothing type other than 5 or 6 still
// reads as a simple polyline.
ZaDb::Poly3dType ZaDb3dPolyline::polyType() const {
  assertReadEnabled();
  const ZaDb3dPolylineImpl* r = polyImpl();
  if (!(r->m_polyFlags & ZaDb3dPolylineImpl::kSplineFit)) return ZaDb::k3dSimplePoly;
  if (r->m_smoothType == 5) return ZaDb::k3dQuadSplinePoly;
  return r->m_smoothType == 6 ? ZaDb::k3dCubicSplinePoly : ZaDb::k3dSimplePoly;
}

// Changes the header state only. Adding or removing fit vertices is the work of splineFit and
// straighten, which call this as one of their steps.
void ZaDb3dPolyline::setPolyType(ZaDb::Poly3dType type) {
  assertWriteEnabled();
  ZaDb3dPolylineImpl* r = polyImpl();
  switch (type) {
    case ZaDb::k3dSimplePoly:
      r->m_smoothType = 0;
      // The mask clears just the spline bit, so closure survives. The cast is there because ~ and
      // & work in int.
      r->m_polyFlags = std::int16_t(r->m_polyFlags & ~ZaDb3dPolylineImpl::kSplineFit);
      return;
    case ZaDb::k3dQuadSplinePoly:
    case ZaDb::k3dCubicSplinePoly:
      r->m_smoothType = type == ZaDb::k3dQuadSplinePoly ? 5 : 6;
      r->m_polyFlags |= ZaDb3dPolylineImpl::kSplineFit;
      return;
  }
  // Reached only by a value that is none of the three enumerators handled above.
  throw ZaError(eInvalidInput);
}

bool ZaDb3dPolyline::isClosed() const {
  assertReadEnabled();
  return polyImpl()->closed();
}
// No vertex is added. The closing segment appears when the points are used, for example in
// subWorldDraw and subExplode.
void ZaDb3dPolyline::makeClosed() {
  assertWriteEnabled();
  polyImpl()->m_polyFlags |= ZaDb3dPolylineImpl::kClosed;
}
void ZaDb3dPolyline::makeOpen() {
  assertWriteEnabled();
  polyImpl()->m_polyFlags = std::int16_t(polyImpl()->m_polyFlags & ~ZaDb3dPolylineImpl::kClosed);
}

ZaDbObjectId ZaDb3dPolyline::appendVertex(ZaDb3dPolylineVertex* vertex) {
  assertWriteEnabled();
  return polyImpl()->append(vertex);
}
// A null `after` is passed on to the container, but a null vertex is refused before the chain is
// touched. The returned id can be null; formatDbFit then goes on using the vertex pointer itself.
ZaDbObjectId ZaDb3dPolyline::insertVertexAt(const ZaDb3dPolylineVertex* after, ZaDb3dPolylineVertex* vertex) {
  assertWriteEnabled();
  if (!vertex) throw ZaError(eInvalidInput);
  return polyImpl()->insertAt(after, vertex);
}
ZaSmartPtr<ZaDbObjectIterator> ZaDb3dPolyline::vertexIterator() const {
  assertReadEnabled();
  return polyImpl()->newIterator();
}
ZaSmartPtr<ZaDbEntity> ZaDb3dPolyline::openSequenceEnd(ZaDb::OpenMode mode) const {
  assertReadEnabled();
  return polyImpl()->openSequenceEnd(mode);
}

// Control vertices are left out, and the first point is not repeated for a closed polyline: a
// closed square gives four points, not five.
std::vector<ZaGePoint3d> ZaDb3dPolyline::curvePoints() const {
  std::vector<ZaGePoint3d> points;
  polyImpl()->collect(&points, nullptr);
  return points;
}

// ----- Editing and drawing -----
ZaResult ZaDb3dPolyline::subTransformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled();
  // The polyline has no positions of its own, so each vertex is opened for write and moved.
  // Control and fit vertices go through the same matrix, which keeps the samples in line with
  // their frame.
  for (ZaSmartPtr<ZaDbObjectIterator> it = polyImpl()->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> v = it->entity(ZaDb::kForWrite);
    if (v) v->transformBy(m);
  }
  xDataTransformBy(m);
  return eOk;
}

bool ZaDb3dPolyline::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  std::vector<ZaGePoint3d> curve, frame;
  polyImpl()->collect(&curve, &frame);
  // Returning true tells the caller that no drawing per viewport is needed.
  if (curve.empty() && frame.empty()) return true;
  bool showFrame = false;
  if (ZaDbDatabase* db = ZaDbCurveDrawSettings::database(this, wd)) {
    auto* host = dynamic_cast<ZaDbHostAppServices*>(db->appServices());
    // The entity's own linetype pattern is used only if the host setting allows it. A database
    // whose services are not of the expected class is treated as if the setting were off.
    if (!host || !host->getLineType3dPline())
      wd->subEntityTraits().setLineType(db->linetypeIdOf(ZaDbFileLiterals::kLinetypeContinuous));
    showFrame = ZaDbCurveDrawSettings::splFrame(this, wd);
  }
  const bool closed = polyImpl()->closed();
  // Repeating the first point draws the closing segment. The empty checks are needed because
  // front() on an empty vector is undefined.
  if (closed && !curve.empty()) curve.push_back(curve.front());
  if (closed && !frame.empty()) frame.push_back(frame.front());
  std::int64_t marker = 1;
  if (!curve.empty()) {
    wd->geometry().polyline(std::int32_t(curve.size()), curve.data(), nullptr, marker);
    // Moves past the segments just drawn so that frame markers do not clash with them: a closed
    // curve of 4 vertices has 5 points here and takes 1 to 4, and the frame starts at 5.
    marker += std::int64_t(curve.size()) - 1;
  } else {
    // With control vertices alone, the frame is drawn whatever the setting says; otherwise the
    // entity would be invisible.
    showFrame = true;
  }
  if (showFrame && !frame.empty()) wd->geometry().polyline(std::int32_t(frame.size()), frame.data(), nullptr, marker);
  return true;
}

ZaResult ZaDb3dPolyline::subExplode(ZaArray<ZaRxObjectPtr>& pieces) const {
  assertReadEnabled();
  std::vector<ZaGePoint3d> curve = curvePoints();
  if (curve.empty()) return eDegenerateGeometry;
  // A single point is doubled into one zero-length line, so a polyline with any curve point yields
  // at least one piece. Three closed points become four entries and three lines.
  if (isClosed() || curve.size() == 1) curve.push_back(curve.front());
  for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
    // Attaching takes over the reference that `new` created instead of adding a second one, which
    // would leak the line.
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine(curve[i], curve[i + 1]), kZaRxObjAttach);
    line->setPropertiesFrom(this, true);
    pieces.append(ZaRxObjectPtr(line.get()));
  }
  return eOk;
}

// ----- Filing -----
ZaResult ZaDb3dPolyline::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dwgOutFields(filer);
  const ZaDb3dPolylineImpl* r = polyImpl();
  // The file holds its own code, 1 for type 5 and 2 for type 6, which dwgInFields turns back. The
  // order of these two bytes and the container data must match the reader.
  filer->wrUInt8(r->m_smoothType == 5 ? 1 : (r->m_smoothType == 6 ? 2 : 0));
  // Only closure is filed from the flags; the spline bit can be derived from the smoothing type on
  // reading.
  filer->wrUInt8(std::uint8_t(r->m_polyFlags & ZaDb3dPolylineImpl::kClosed));
  r->ZaEntitySeqEndContainer::dwgOutFields(filer);
  return eOk;
}

ZaResult ZaDb3dPolyline::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  ZaDb3dPolylineImpl* r = polyImpl();
  const std::uint8_t spline = filer->rdUInt8();
  // The low bit wins when both are set, so a stored 3 reads as type 5.
  r->m_smoothType = (spline & 1) ? 5 : ((spline & 2) ? 6 : 0);
  r->m_polyFlags = filer->rdUInt8();
  // Has to follow the assignment above, which replaces all the flags and would wipe the spline
  // bit.
  if (r->m_smoothType) r->m_polyFlags |= ZaDb3dPolylineImpl::kSplineFit;
  r->ZaEntitySeqEndContainer::dwgInFields(filer);
  return eOk;
}

ZaResult ZaDb3dPolyline::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDb3dPolylineImpl* r = polyImpl();
  const bool modern = filer->dwgVersion() > ZaDb::kDHL_1004;
  filer->wrSubclassMarker(ZaDbFileLiterals::k3dPolylineClassName);
  filer->wrInt16(66, 1);
  if (modern) filer->wrPoint3d(10, ZaGePoint3d::kOrigin);
  // The 3D mark is added on output, so the stored flags need not contain it.
  filer->wrInt16(70, std::int16_t(r->m_polyFlags | ZaDb3dPolylineImpl::k3dMark));
  // This kind of filer gets every group, even those holding defaults, while the branch below goes
  // through the calls that take a default value to compare with.
  if (ZaDbEntFiling::isBag(filer)) {
    filer->wrDouble(40, 0.0);
    filer->wrDouble(41, 0.0);
    filer->wrVector3d(210, ZaGeVector3d::kZAxis, 16);
    for (int code = 71; code <= 74; ++code) filer->wrInt16(code, 0);
    filer->wrInt16(75, r->m_smoothType);
    return eOk;
  }
  filer->wrDoubleOpt(40, 0.0, 0.0);
  filer->wrDoubleOpt(41, 0.0, 0.0);
  if (!modern) return eOk;
  for (int code = 71; code <= 74; ++code) filer->wrInt16Opt(code, 0, 0);
  filer->wrInt16Opt(75, r->m_smoothType, 0);
  filer->wrVector3dOpt(210, ZaGeVector3d::kZAxis, ZaGeVector3d::kZAxis, 16);
  return eOk;
}

namespace ZaDb3dPolylineDetail {
/// The groups both DXF forms read; false for a group left to the caller.
bool readCommon(ZaDbDxfFiler* filer, ZaDb3dPolylineImpl* r, int code) {
  switch (code) {
    case 70: r->m_polyFlags = filer->rdInt16(); return true;
    // Stored as read. The spline bit arrives separately in group 70, so it is not derived here as
    // it is in dwgInFields.
    case 75: r->m_smoothType = filer->rdInt16(); return true;
    // The value is read and dropped, since the polyline has no field for it and the writers put
    // out zero.
    case 40: case 41: filer->rdDouble(); return true;
    case 71: case 72: case 73: case 74: filer->rdInt16(); return true;
    case 10: case 20: case 30: case 39: return true;
    default: return false;
  }
}
}  // namespace ZaDb3dPolylineDetail

ZaResult ZaDb3dPolyline::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // Without this class's subclass marker there is nothing to read, and the polyline keeps the
  // state it has.
  if (!filer->atSubclassData(ZaDbFileLiterals::k3dPolylineClassName)) return eOk;
  ZaDb3dPolylineImpl* r = polyImpl();
  // The lambda returns true for a group it has dealt with and false to hand it back to
  // readSubclass.
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    if (ZaDb3dPolylineDetail::readCommon(filer, r, code)) return true;
    switch (code) {
      case 210: {
        ZaGeVector3d unused;
        filer->rdVector3d(unused);
        return true;
      }
      // General entity properties, such as layer (8) and colour (62), can turn up after the
      // subclass marker too, so they are handed back rather than swallowed by the default case.
      case 6: case 8: case 48: case 62: case 370: case 420: case 430: return false;
      default: return true;
    }
  });
  return eOk;
}

// This form has no subclass marker and writes group 10 without checking the version.
void ZaDb3dPolyline::dxfOutFields_R12(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dxfOutFields_R12(filer);
  const ZaDb3dPolylineImpl* r = polyImpl();
  filer->wrPoint3d(10, ZaGePoint3d::kOrigin);
  filer->wrInt16(66, 1);
  filer->wrInt16(70, std::int16_t(r->m_polyFlags | ZaDb3dPolylineImpl::k3dMark));
  filer->wrDoubleOpt(40, 0.0, 0.0);
  filer->wrDoubleOpt(41, 0.0, 0.0);
  for (int code = 71; code <= 74; ++code) filer->wrInt16Opt(code, 0, 0);
  filer->wrInt16Opt(75, r->m_smoothType, 0);
}

ZaResult ZaDb3dPolyline::dxfInFields_R12(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDb3dPolylineImpl* r = polyImpl();
  // Groups that readCommon does not know are left to readR12.
  ZaDbEntFiling::readR12(filer, r, [&](int code) { return ZaDb3dPolylineDetail::readCommon(filer, r, code); });
  return eOk;
}
