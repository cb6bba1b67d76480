// The primitives of the clip log and its writer.
#include "gi/clipengine/ExClipLog.h"

#include <cstring>

#include "gi/clipengine/ExClipContext.h"

namespace ExClip {

// The fields go out in the order in which the matching rd function takes them back, and the comma
// operator fixes that order from left to right. A change on one side needs the same change on the
// other, here and in the pairs below.
void ClipLogBase::wrPoint(const ZaGePoint3d& p) { wrDouble(p.x), wrDouble(p.y), wrDouble(p.z); }
void ClipLogBase::wrPoint(const ZaGePoint2d& p) { wrDouble(p.x), wrDouble(p.y); }
void ClipLogBase::wrVector(const ZaGeVector3d& v) { wrDouble(v.x), wrDouble(v.y), wrDouble(v.z); }

void ClipLogBase::wrPoints(const ZaGePoint3d* p, unsigned n) {
  for (unsigned i = 0; i < n; ++i) wrPoint(p[i]);
}

void ClipLogBase::wrBools(const unsigned char* b, unsigned n) {
  // Any nonzero byte is stored as true, so the original byte value does not come back.
  for (unsigned i = 0; i < n; ++i) wrBool(b[i] != 0);
}

void ClipLogBase::wrPlane(const Plane& p) { wrPoint(p.origin), wrVector(p.normal), wrDouble(p.d); }
void ClipLogBase::wrExtents(const ZaGeExtents3d& e) { wrPoint(e.minPoint()), wrPoint(e.maxPoint()); }
void ClipLogBase::wrOBB(const ClipOBB& b) { wrPoint(b.origin), wrVector(b.axis1), wrVector(b.axis2), wrVector(b.axis3); }
void ClipLogBase::wrSphere(const ClipSphere& s) { wrPoint(s.center), wrDouble(s.radius); }
void ClipLogBase::wrTol(const ZaGeTol& t) { wrDouble(t.equalPoint()), wrDouble(t.equalVector()); }
void ClipLogBase::wrTolOverride(const TolOverride& t) { wrUInt(std::uint32_t(t.mode)), wrDouble(t.value); }

// A null parameter is stored as a lone false, which rdParam turns back into a null pointer.
void ClipLogBase::wrParam(const ClipParam* p) {
  wrBool(p != nullptr);
  if (p) wrDouble(p->param), wrInt(p->segment), wrBool(p->entering);
}

void ClipLogBase::wrIval(const ClipInterval& iv) { wrParam(iv.from.get()), wrParam(iv.to.get()); }

// No count is stored: a true precedes each interval and a false ends the list. Two intervals give
// true, interval, true, interval, false, and an empty chain gives just false.
void ClipLogBase::wrChain(const ClipIntervalChain& chain) {
  for (const ClipIntervalElem* iv = chain.first; iv; iv = iv->next) wrBool(true), wrIval(*iv);
  wrBool(false);
}

void ClipLogBase::wrVertexData(const VertexData* vd) {
  wrBool(vd != nullptr);
  if (!vd) return;
  wrInt(vd->vertexIndex), wrInt(vd->edgeIndex1), wrInt(vd->edgeIndex2), wrUInt(vd->flags);
  for (float c : vd->color) wrFloat(c);
  wrVector(vd->normal), wrPoint(vd->mappingCoords);
}

// Of the scan data only its presence is written. rdPoint still has to consume that bool, or each
// later read would be off by one value.
void ClipLogBase::wrPoint(const ClipPoint& p) {
  wrPoint(p.point);
  wrVertexData(p.vertexData.get());
  wrBool(bool(p.scanData));
}

void ClipLogBase::wrChain(const PolygonChain& points) {
  for (const ChainElem<ClipPoint>* p = points.first; p; p = p->next) wrBool(true), wrPoint(*p);
  wrBool(false);
}

// The lists nest: a single triangle gives true, then three times true and a point, then false for
// the contour and false for the list. Only the points of a contour are stored, not its flags,
// normal or ghost data.
void ClipLogBase::wrChain(const PolygonChainChain& list) {
  for (const PolygonChainElem* c = list.first; c; c = c->next) wrBool(true), wrChain(*c);
  wrBool(false);
}

ClipLogBase::LogChunk ClipLogBase::rdChunk() { return LogChunk(rdInt()); }
void ClipLogBase::rdPoint(ZaGePoint3d& p) { p.x = rdDouble(), p.y = rdDouble(), p.z = rdDouble(); }
void ClipLogBase::rdPoint(ZaGePoint2d& p) { p.x = rdDouble(), p.y = rdDouble(); }
void ClipLogBase::rdVector(ZaGeVector3d& v) { v.x = rdDouble(), v.y = rdDouble(), v.z = rdDouble(); }
void ClipLogBase::rdPlane(Plane& p) { rdPoint(p.origin), rdVector(p.normal), p.d = rdDouble(); }

void ClipLogBase::rdExtents(ZaGeExtents3d& e) {
  ZaGePoint3d lo, hi;
  rdPoint(lo), rdPoint(hi);
  e = ZaGeExtents3d(lo, hi);
}

void ClipLogBase::rdOBB(ClipOBB& b) { rdPoint(b.origin), rdVector(b.axis1), rdVector(b.axis2), rdVector(b.axis3); }
void ClipLogBase::rdSphere(ClipSphere& s) { rdPoint(s.center), s.radius = rdDouble(); }

void ClipLogBase::rdTol(ZaGeTol& t) {
  t.setEqualPoint(rdDouble());
  t.setEqualVector(rdDouble());
}

// The mode travels as unsigned and is cast back, so a mode of -1 is stored as 0xFFFFFFFF and
// returns as -1.
void ClipLogBase::rdTolOverride(TolOverride& t) {
  t.mode = std::int32_t(rdUInt());
  t.value = rdDouble();
}

ClipParamElem* ClipLogBase::rdParam() {
  if (!rdBool()) return nullptr;
  // The value and the segment are read into locals first because C++ leaves the evaluation order
  // of call arguments open. Only one read may stay inside the call.
  const double v = rdDouble();
  const std::int32_t seg = rdInt();
  return m_context->newParam(v, seg, rdBool());
}

void ClipLogBase::rdIval(ClipInterval& iv) {
  iv.from = rdParam();
  iv.to = rdParam();
}

void ClipLogBase::rdChain(ClipIntervalChain& chain) {
  while (rdBool()) {
    ClipIntervalElem* iv = m_context->newInterval(nullptr, nullptr);
    // Appended before its ends are read, so the interval already belongs to the chain if a read
    // throws.
    chain.append(iv);
    rdIval(*iv);
  }
}

// A non-null result carries one extra reference that the caller must take off again, as rdPoint
// does.
ChainElem<VertexData>* ClipLogBase::rdVertexData() {
  if (!rdBool()) return nullptr;
  ChainElem<VertexData>* vd = m_context->newVertexData();
  const TPtr<VertexData> hold(vd);  // returned to its pool when a read below throws
  vd->vertexIndex = rdInt(), vd->edgeIndex1 = rdInt(), vd->edgeIndex2 = rdInt();
  vd->flags = rdUInt();
  for (float& c : vd->color) c = rdFloat();
  rdVector(vd->normal), rdPoint(vd->mappingCoords);
  ++vd->refs;  // survives the holder
  return vd;
}

void ClipLogBase::rdPoint(ClipPoint& p) {
  rdPoint(p.point);
  ChainElem<VertexData>* vd = rdVertexData();
  // Lowered by hand, so that reaching zero does not release the element before the assignment
  // below counts it again.
  if (vd) --vd->refs;  // the point takes the count over
  p.vertexData = vd;
  rdBool();  // scan data are not stored
}

void ClipLogBase::rdChain(PolygonChain& points) {
  while (rdBool()) {
    ChainElem<ClipPoint>* p = m_context->newPoint();
    points.append(p);
    rdPoint(*p);
  }
}

void ClipLogBase::rdChain(PolygonChainChain& list) {
  while (rdBool()) {
    PolygonChainElem* c = m_context->newPolygon();
    list.append(c);
    rdChain(*c);
  }
}

// Throws unless count items of size bytes still fit in the stream. Dividing avoids the overflow
// that count * size could have: with 100 bytes left and a size of 24, 4 items pass and 5 throw. A
// position past the end counts as nothing left.
void ClipLogBase::needBytes(std::uint64_t count, std::uint64_t size) {
  const std::uint64_t len = m_stream->length(), pos = m_stream->tell();
  const std::uint64_t left = len > pos ? len - pos : 0;
  if (size != 0 && count > left / size) throw ZaError(eEndOfFile);
}

template <class P>
void ClipLogBase::wrPoly(const Polygon<P>& poly) {
  wrUInt(poly.count);
  for (std::uint32_t i = 0; i < poly.count; ++i) wrPoint(poly.points[i]);
  wrVector(poly.normal);
  wrDouble(poly.area);
}

// The polygon gets a pointer into the caller's vector, so that vector must outlive it and must not
// be resized while the polygon is in use.
template <class P>
void ClipLogBase::rdPoly(std::vector<P>& points, Polygon<P>& poly) {
  const std::uint32_t n = rdUInt();
  // Checked before the allocation, so a corrupt count cannot ask for a huge vector.
  needBytes(n, sizeof(P));
  points.assign(n, P());
  for (P& q : points) rdPoint(q);
  rdVector(poly.normal);
  const double area = rdDouble();
  poly.points = points.data();
  poly.count = n;
  if (n < 3) throw ZaError(eDegenerateGeometry);
  // A copy, so that precompute is not handed a pointer to a member of the object it works on.
  const ZaGeVector3d normal = poly.normal;
  // The stored area is not put back; it only decides this flag. An area of -2 gives true, 0 gives
  // false.
  poly.precompute(&normal, area < -1e-10 || area > 1e-10, nullptr);
}

// The template bodies live in this source file, so other sources can link only to the point types
// instantiated here.
template void ClipLogBase::wrPoly(const Polygon2d&);
template void ClipLogBase::wrPoly(const Polygon3d&);
template void ClipLogBase::rdPoly(std::vector<ZaGePoint2d>&, Polygon2d&);
template void ClipLogBase::rdPoly(std::vector<ZaGePoint3d>&, Polygon3d&);

void ClipLogBase::wrCurve(const ZaGeCurve3d* curve) { ClipContext::geCurveSave(curve, m_stream); }

void ClipLogBase::rdCurve(ZaGeCurve3d*& curve) { curve = ClipContext::geCurveLoad(m_stream); }

// ---- Logger ----

void ClipLogger::activate(ZaStreamBuf* stream) {
  // While a log is open a second call changes nothing, so the header is written once per
  // activation.
  if (!stream || m_stream) return;
  m_stream = stream;
  for (std::uint8_t b : {0x45, 0x43, 0x4C, 0x30}) m_stream->putByte(b);
  wrUInt(0xAABBCCDDu);
  wrChunk(kStartOfLog);
}

void ClipLogger::deactivate() {
  if (!m_stream) return;
  // Must come before the stream pointer is cleared, since the chunk is written through it. The
  // stream itself is not closed here.
  wrChunk(kEndOfLog);
  m_stream = nullptr;
}

void ClipLogger::saveClipSpaceTolOverride(const ClipShape* s, const TolOverride& tol, const TolOverride* secondary) {
  // A missing secondary override is written as a default one, which keeps the record's layout
  // fixed; a reader cannot tell the two apart.
  record(kTolOverride), wrAddr(s), wrTolOverride(tol), wrTolOverride(secondary ? *secondary : TolOverride());
}

void ClipLogger::saveClipSpaceSectionAccum(const ClipShape* s, bool on, const TolOverride* tol) {
  record(kSectionAccum), wrAddr(s), wrBool(on), wrTolOverride(tol ? *tol : TolOverride());
}

void ClipLogger::saveClipSpaceClipLine(const ZaGePoint3d& o, const ZaGeVector3d& d, const ClipIntervalChain& in,
                                       bool out) {
  // The flag only selects the chunk id; input and output records share one layout.
  record(out ? kClipLineOut : kClipLine), wrPoint(o), wrVector(d), wrChain(in);
}

void ClipLogger::saveClipSpaceClipRay(const ZaGePoint3d& o, const ZaGeVector3d& d, const ClipIntervalChain& in,
                                      bool out) {
  record(out ? kClipRayOut : kClipRay), wrPoint(o), wrVector(d), wrChain(in);
}

void ClipLogger::saveClipSpaceClipLineSegment(unsigned n, const ZaGePoint3d* pts, const ClipIntervalChain& in,
                                              bool out) {
  // n counts segments, so pts must hold n + 1 points: 3 segments write 4 points.
  record(out ? kClipLineSegmentOut : kClipLineSegment), wrUInt(n), wrPoints(pts, n + 1), wrChain(in);
}

void ClipLogger::saveClipSpaceClipPolygon(const PolygonChainChain& list, bool out) {
  record(out ? kClipPolygonOut : kClipPolygon), wrChain(list);
}

void ClipLogger::saveClipSpaceSimplifyPolygons(const PolygonChainChain& l, std::uint32_t method, bool flag,
                                               const ZaGeVector3d* normal, const ZaGeTol* tol) {
  record(kSimplifyPolygons), wrChain(l), wrUInt(method), wrBool(flag);
  // Each optional argument follows its own presence flag, so a null one takes up just a false.
  wrBool(normal != nullptr);
  if (normal) wrVector(*normal);
  wrBool(tol != nullptr);
  if (tol) wrTol(*tol);
}

void ClipLogger::saveClipSpaceCheckPoints(unsigned n, const ZaGePoint3d* pts, const unsigned char* status,
                                          bool flag) {
  // Here n counts points, and both pts and status must hold at least n entries.
  record(kCheckPoints), wrUInt(n), wrPoints(pts, n), wrBools(status, n), wrBool(flag);
}

}  // namespace ExClip
