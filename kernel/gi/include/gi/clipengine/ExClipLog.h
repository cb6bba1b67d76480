// The clip log: a byte record of every call made to a clip space, written
// by the space's logger and replayed into another space by the reader, so
// that a clipping run can be reproduced away from the drawing that caused it.
//
// Layout: "ECL0", the marker 0xAABBCCDD (little-endian), record code 41,
// records (a 32-bit code and its payload), record code 40. For example the
// record that pushes shape 0x10 on the stack is the 12 bytes
//   02 00 00 00 | 10 00 00 00 00 00 00 00.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "geometry/basics/ZaGePoint2d.h"
#include "geometry/basics/ZaGeTol.h"
#include "gi/clipengine/ExClipPoly.h"
#include "gi/clipengine/ExClipShape.h"
#include "runtime/io/ZaStreamBuf.h"

namespace ExClip {

class ClipSpace;
}  // namespace ExClip
class ZaGeCurve3d;
namespace ExClip {

/// The stream with one write and one read primitive per encoded type. All
/// values are little-endian, nothing between them. Reads of a stream that
/// runs out throw what the stream throws (a file or flat stream
/// ZaError(eEndOfFile)); counts that the bytes left cannot hold throw
/// ZaError(eEndOfFile) before anything is allocated.
class ClipLogBase {
 public:
  enum LogChunk : std::int32_t {
    kEnable = 0, kClear, kPushShape, kPopShape, kDeleteShape, kActivateShape, kDeactivateShape, kTolOverride,
    kSectionAccum, kGhostsGeneration, kNewPlane, kSetPlane, kNewPoly, kAppendPoly2d, kAppendPoly3d, kClearPoly,
    kClipLine, kClipLineOut, kClipRay, kClipRayOut, kClipLineSegment, kClipLineSegmentOut, kClipCurve,
    kClipCurveOut, kClipPolygon, kClipPolygonOut, kCheckPoint, kCheckPoints, kCheckAABB, kCheckOBB, kCheckSphere,
    kCheckPVS, kCombinePolygons, kUncombinePolygons, kSimplifyPolygons, kCleanPolygon, kCleanPolygons,
    kSectionOutputEnable, kGhostsOutputEnable, kSectionFlush, kEndOfLog, kStartOfLog
  };

  virtual ~ClipLogBase() = default;
  ZaStreamBuf* stream() const { return m_stream; }

  void wrChunk(LogChunk c) { wrInt(c); }
  void wrAddr(const void* p) { wrRaw<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)); }
  void wrInt(std::int32_t v) { wrRaw(v); }
  void wrUInt(std::uint32_t v) { wrRaw(v); }
  void wrUInt16(std::uint16_t v) { wrRaw(v); }
  void wrBool(bool v) { m_stream->putByte(v ? 1 : 0); }
  void wrDouble(double v) { wrRaw(v); }
  void wrFloat(float v) { wrRaw(v); }
  void wrPoint(const ZaGePoint3d& p);
  void wrPoint(const ZaGePoint2d& p);
  void wrVector(const ZaGeVector3d& v);
  void wrPoints(const ZaGePoint3d* p, unsigned n);
  void wrBools(const unsigned char* b, unsigned n);
  void wrPlane(const Plane& p);
  void wrExtents(const ZaGeExtents3d& e);
  void wrOBB(const ClipOBB& b);
  void wrSphere(const ClipSphere& s);
  void wrTol(const ZaGeTol& t);
  void wrTolOverride(const TolOverride& t);
  void wrParam(const ClipParam* p);
  void wrIval(const ClipInterval& iv);
  void wrChain(const ClipIntervalChain& chain);
  void wrVertexData(const VertexData* vd);
  void wrPoint(const ClipPoint& p);
  void wrChain(const PolygonChain& points);
  void wrChain(const PolygonChainChain& list);

  LogChunk rdChunk();
  std::uint64_t rdAddr() { return rdRaw<std::uint64_t>(); }
  std::int32_t rdInt() { return rdRaw<std::int32_t>(); }
  std::uint32_t rdUInt() { return rdRaw<std::uint32_t>(); }
  std::uint16_t rdUInt16() { return rdRaw<std::uint16_t>(); }
  bool rdBool() { return m_stream->getByte() != 0; }
  double rdDouble() { return rdRaw<double>(); }
  float rdFloat() { return rdRaw<float>(); }
  void rdPoint(ZaGePoint3d& p);
  void rdPoint(ZaGePoint2d& p);
  void rdVector(ZaGeVector3d& v);
  void rdPlane(Plane& p);
  void rdExtents(ZaGeExtents3d& e);
  void rdOBB(ClipOBB& b);
  void rdSphere(ClipSphere& s);
  void rdTol(ZaGeTol& t);
  void rdTolOverride(TolOverride& t);
  ClipParamElem* rdParam();
  void rdIval(ClipInterval& iv);
  void rdChain(ClipIntervalChain& chain);
  ChainElem<VertexData>* rdVertexData();
  void rdPoint(ClipPoint& p);
  void rdChain(PolygonChain& points);
  void rdChain(PolygonChainChain& list);
  /// A contour view as n, its points, normal and area.
  template <class P>
  void wrPoly(const Polygon<P>& poly);
  /// Reads a contour encoding into `points` and a view of them: the stored
  /// normal, and the area recomputed in its plane unless stored as 0. Fewer
  /// than three points throw ZaError(eDegenerateGeometry) once read.
  template <class P>
  void rdPoly(std::vector<P>& points, Polygon<P>& poly);
  /// Writes a curve through ClipContext::geCurveSave: its kind and defining
  /// values; a kind without an encoding there is its code alone.
  void wrCurve(const ZaGeCurve3d* curve);
  /// Reads a curve through ClipContext::geCurveLoad into a new object (null
  /// for a kind without fields); delete it with geCurveKill.
  void rdCurve(ZaGeCurve3d*& curve);
  /// Throws ZaError(eEndOfFile) unless `count` items of `size` bytes remain.
  void needBytes(std::uint64_t count, std::uint64_t size);

 protected:
  template <class T>
  void wrRaw(T v);
  template <class T>
  T rdRaw();

  ZaStreamBuf* m_stream = nullptr;
  ClipContext* m_context = nullptr;
};

/// Writes the log of a clip space: active exactly while a stream is
/// attached. It never owns, flushes or closes the stream.
class ClipLogger : public ClipLogBase {
 public:
  ~ClipLogger() override { deactivate(); }
  /// Nothing when the stream is null or a log is already active.
  void activate(ZaStreamBuf* stream);
  void deactivate();
  bool isActive() const { return m_stream != nullptr; }

  void saveClipSpaceEnable(bool on) { record(kEnable), wrBool(on); }
  void saveClipSpaceClear(bool deleteShapes) { record(kClear), wrBool(deleteShapes); }
  void saveClipSpacePushShape(const ClipShape* s) { record(kPushShape), wrAddr(s); }
  void saveClipSpacePopShape(const ClipShape* s, bool del) { record(kPopShape), wrAddr(s), wrBool(del); }
  void saveClipSpaceDeleteShape(const ClipShape* s) { record(kDeleteShape), wrAddr(s); }
  void saveClipSpaceActivateShape(const ClipShape* s) { record(kActivateShape), wrAddr(s); }
  void saveClipSpaceDeactivateShape(const ClipShape* s) { record(kDeactivateShape), wrAddr(s); }
  void saveClipSpaceTolOverride(const ClipShape* s, const TolOverride& tol, const TolOverride* secondary);
  void saveClipSpaceSectionAccum(const ClipShape* s, bool on, const TolOverride* tol);
  void saveClipSpaceGhostsGeneration(const ClipShape* s, bool on) { record(kGhostsGeneration), wrAddr(s), wrBool(on); }
  void saveClipSpaceNewPlane(const ClipShape* s) { record(kNewPlane), wrAddr(s); }
  void saveClipSpaceSetPlane(const ClipShape* s, const Plane& p) { record(kSetPlane), wrAddr(s), wrPlane(p); }
  void saveClipSpaceNewPoly(const ClipShape* s) { record(kNewPoly), wrAddr(s); }
  void saveClipSpaceAppendPoly(const ClipShape* s, const Polygon2d& p, std::int32_t kind) {
    record(kAppendPoly2d), wrAddr(s), wrPoly(p), wrUInt(std::uint32_t(kind));
  }
  void saveClipSpaceAppendPoly(const ClipShape* s, const Polygon3d& p, std::int32_t kind) {
    record(kAppendPoly3d), wrAddr(s), wrPoly(p), wrUInt(std::uint32_t(kind));
  }
  void saveClipSpaceClearPoly(const ClipShape* s) { record(kClearPoly), wrAddr(s); }
  void saveClipSpaceCheckPVS(const ClipShape* s) { record(kCheckPVS), wrAddr(s); }
  void saveClipSpaceClipLine(const ZaGePoint3d& o, const ZaGeVector3d& d, const ClipIntervalChain& in, bool out);
  void saveClipSpaceClipRay(const ZaGePoint3d& o, const ZaGeVector3d& d, const ClipIntervalChain& in, bool out);
  void saveClipSpaceClipLineSegment(unsigned n, const ZaGePoint3d* pts, const ClipIntervalChain& in, bool out);
  void saveClipSpaceClipPolygon(const PolygonChainChain& list, bool out);
  void saveClipSpaceClipCurve(const ZaGeCurve3d* c, bool postprocess, const ClipIntervalChain& in, bool out) {
    record(out ? kClipCurveOut : kClipCurve), wrCurve(c), wrBool(postprocess), wrChain(in);
  }
  void saveClipSpaceCheckPoint(const ZaGePoint3d& p, bool flag) { record(kCheckPoint), wrPoint(p), wrBool(flag); }
  void saveClipSpaceCheckPoints(unsigned n, const ZaGePoint3d* pts, const unsigned char* status, bool flag);
  void saveClipSpaceCheckAABB(const ZaGeExtents3d& e, unsigned short f) { record(kCheckAABB), wrExtents(e), wrUInt16(f); }
  void saveClipSpaceCheckOBB(const ClipOBB& b, unsigned short f) { record(kCheckOBB), wrOBB(b), wrUInt16(f); }
  void saveClipSpaceCheckSphere(const ClipSphere& s, unsigned short f) { record(kCheckSphere), wrSphere(s), wrUInt16(f); }
  void saveClipSpaceCleanPolygon(const PolygonChain& c, double tol) { record(kCleanPolygon), wrChain(c), wrDouble(tol); }
  void saveClipSpaceCleanPolygons(const PolygonChainChain& l, double tol) { record(kCleanPolygons), wrChain(l), wrDouble(tol); }
  void saveClipSpaceCombinePolygons(const PolygonChainChain& l, const ZaGeTol& t) { record(kCombinePolygons), wrChain(l), wrTol(t); }
  void saveClipSpaceUncombinePolygons(const PolygonChainChain& l, const ZaGeTol& t) { record(kUncombinePolygons), wrChain(l), wrTol(t); }
  void saveClipSpaceSimplifyPolygons(const PolygonChainChain& l, std::uint32_t method, bool flag,
                                     const ZaGeVector3d* normal, const ZaGeTol* tol);
  void saveClipSpaceSectionOutputEnable(bool on) { record(kSectionOutputEnable), wrBool(on); }
  void saveClipSpaceGhostsOutputEnable(bool on) { record(kGhostsOutputEnable), wrBool(on); }
  void saveClipSpaceSectionFlush(bool flush, bool wantClosed, bool wantOpened, bool releaseAll) {
    record(kSectionFlush), wrBool(flush), wrBool(wantClosed), wrBool(wantOpened), wrBool(releaseAll);
  }

 private:
  void record(LogChunk c) { wrChunk(c); }
};

/// Replays a clip log into a clip space. Every record passes its validator
/// first; queries go through a replay hook. The defaults accept every
/// well-formed record whose shapes are known and forward the queries, so the
/// plain reader replays the whole log.
class ClipLogReader : public ClipLogBase {
 public:
  /// True when the log replayed up to its end record (or the stream or the
  /// space is missing); false for a wrong header or an unknown record code.
  /// A damaged record throws ZaError; the records before it stay applied.
  bool read(ZaStreamBuf* stream, ClipSpace* space);

  virtual bool logValidateClipSpaceEnable(bool) { return true; }
  virtual bool logValidateClipSpaceClear(bool) { return true; }
  virtual bool logValidateClipSpacePushShape(ClipShape* s) { return s != nullptr; }
  virtual bool logValidateClipSpacePopShape(ClipShape* s, bool) { return s != nullptr; }
  virtual bool logValidateClipSpaceDeleteShape(ClipShape* s) { return s != nullptr; }
  virtual bool logValidateClipSpaceActivateShape(ClipShape* s) { return s != nullptr; }
  virtual bool logValidateClipSpaceDeactivateShape(ClipShape* s) { return s != nullptr; }
  virtual bool logValidateClipSpaceTolOverride(ClipShape* s, const TolOverride&, const TolOverride&) { return s != nullptr; }
  virtual bool logValidateClipSpaceSectionAccum(ClipShape* s, bool, const TolOverride&) { return s != nullptr; }
  virtual bool logValidateClipSpaceGhostsGeneration(ClipShape* s, bool) { return s != nullptr; }
  virtual bool logValidateClipSpaceNewPlane(ClipShape* s) { return s == nullptr; }
  virtual bool logValidateClipSpaceSetPlane(ClipShape* s, const Plane&) { return s != nullptr; }
  virtual bool logValidateClipSpaceNewPoly(ClipShape* s) { return s == nullptr; }
  virtual bool logValidateClipSpaceAppendPoly(ClipPoly* s, const Polygon2d&, std::uint32_t) { return s != nullptr; }
  virtual bool logValidateClipSpaceAppendPoly(ClipPoly* s, const Polygon3d&, std::uint32_t) { return s != nullptr; }
  virtual bool logValidateClipSpaceClearPoly(ClipPoly* s) { return s != nullptr; }
  virtual bool logValidateClipSpaceCheckPVS(ClipPoly* s) { return s != nullptr; }
  virtual bool logValidateClipSpaceClipLine(const ZaGePoint3d&, const ZaGeVector3d&, ClipIntervalChain&,
                                            ClipIntervalChain*) { return true; }
  virtual bool logValidateClipSpaceClipRay(const ZaGePoint3d&, const ZaGeVector3d&, ClipIntervalChain&,
                                           ClipIntervalChain*) { return true; }
  virtual bool logValidateClipSpaceClipLineSegment(unsigned, const ZaGePoint3d*, ClipIntervalChain&,
                                                   ClipIntervalChain*) { return true; }
  virtual bool logValidateClipSpaceClipCurve(const ZaGeCurve3d* c, ClipIntervalChain&, ClipIntervalChain*, bool) {
    return c != nullptr;
  }
  virtual bool logValidateClipSpaceClipPolygon(PolygonChainChain&, PolygonChainChain*) { return true; }
  virtual bool logValidateClipSpaceCheckPoint(const ZaGePoint3d&, bool) { return true; }
  virtual bool logValidateClipSpaceCheckPoints(unsigned, const ZaGePoint3d*, unsigned char*, bool) { return true; }
  virtual bool logValidateClipSpaceCheckAABB(const ZaGeExtents3d&, unsigned short) { return true; }
  virtual bool logValidateClipSpaceCheckOBB(const ClipOBB&, unsigned short) { return true; }
  virtual bool logValidateClipSpaceCheckSphere(const ClipSphere&, unsigned short) { return true; }
  virtual bool logValidateClipSpaceCleanPolygon(PolygonChain&, double) { return true; }
  virtual bool logValidateClipSpaceCleanPolygons(PolygonChainChain&, double) { return true; }
  virtual bool logValidateClipSpaceCombinePolygons(PolygonChainChain&, const ZaGeTol&) { return true; }
  virtual bool logValidateClipSpaceUncombinePolygons(PolygonChainChain&, const ZaGeTol&) { return true; }
  virtual bool logValidateClipSpaceSimplifyPolygons(PolygonChainChain&, std::uint32_t, bool, const ZaGeVector3d*,
                                                    const ZaGeTol*) { return true; }
  virtual bool logValidateClipSpaceSectionOutputEnable(bool) { return true; }
  virtual bool logValidateClipSpaceGhostsOutputEnable(bool) { return true; }
  virtual bool logValidateClipSpaceSectionFlush(bool, PolygonChainChain&, ChainLinker<OpenPolygonalChain>&, bool, bool,
                                                bool) { return true; }

  virtual bool logClipSpaceClipLine(const ZaGePoint3d& o, const ZaGeVector3d& d, ClipIntervalChain& in,
                                    ClipIntervalChain* out);
  virtual bool logClipSpaceClipRay(const ZaGePoint3d& o, const ZaGeVector3d& d, ClipIntervalChain& in,
                                   ClipIntervalChain* out);
  virtual bool logClipSpaceClipLineSegment(unsigned n, const ZaGePoint3d* pts, ClipIntervalChain& in,
                                           ClipIntervalChain* out);
  virtual bool logClipSpaceClipCurve(const ZaGeCurve3d* c, ClipIntervalChain& in, ClipIntervalChain* out,
                                     bool postprocess);
  virtual bool logClipSpaceClipPolygon(PolygonChainChain& list, PolygonChainChain* out);
  virtual int logClipSpaceCheckPoint(const ZaGePoint3d& p, bool flag);
  virtual int logClipSpaceCheckPoints(unsigned n, const ZaGePoint3d* pts, unsigned char* status, bool flag);
  virtual int logClipSpaceCheckAABB(const ZaGeExtents3d& e, unsigned short f);
  virtual int logClipSpaceCheckOBB(const ClipOBB& b, unsigned short f);
  virtual int logClipSpaceCheckSphere(const ClipSphere& s, unsigned short f);
  virtual bool logClipSpaceCheckPVS(const ClipPoly* poly);
  virtual bool logClipSpaceCleanPolygon(PolygonChain& c, double tol);
  virtual bool logClipSpaceCleanPolygons(PolygonChainChain& l, double tol);
  virtual bool logClipSpaceCombinePolygons(PolygonChainChain& l, const ZaGeTol& t);
  virtual bool logClipSpaceUncombinePolygons(PolygonChainChain& l, const ZaGeTol& t);
  virtual bool logClipSpaceSimplifyPolygons(PolygonChainChain& l, std::uint32_t method, bool flag,
                                            const ZaGeVector3d* normal, const ZaGeTol* tol);
  virtual bool logClipSpaceSectionOutputEnable(bool on);
  virtual bool logClipSpaceGhostsOutputEnable(bool on);
  /// True when either list holds anything after the flush.
  virtual bool logClipSpaceSectionFlush(bool flush, PolygonChainChain& closed, ChainLinker<OpenPolygonalChain>& opened,
                                        bool wantClosed, bool wantOpened, bool releaseAll);

 protected:
  ClipSpace* target() const { return m_target; }

 private:
  bool replay(LogChunk code);
  bool replayShapes(LogChunk code);
  void replayPolys(LogChunk code);
  template <class P>
  void replayAppendPoly(ClipPoly* s);
  void replayIntervals(LogChunk code);
  void replayCurve(LogChunk code);
  void replayChecks(LogChunk code);
  void replayPolygons(LogChunk code);
  void replaySectionFlush();
  ClipShape* shape(std::uint64_t id) const;

  ClipSpace* m_target = nullptr;
  std::map<std::uint64_t, ClipShape*> m_shapes;
};

template <class T>
inline void ClipLogBase::wrRaw(T v) {
  std::uint8_t b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));  // the kernel runs on little-endian machines only
  m_stream->putBytes(b, sizeof(T));
}

template <class T>
inline T ClipLogBase::rdRaw() {
  std::uint8_t b[sizeof(T)] = {};
  m_stream->getBytes(b, sizeof(T));
  T v;
  std::memcpy(&v, b, sizeof(T));
  return v;
}

}  // namespace ExClip
