// The clip curve stream: a geometry curve as its exact entity kind and the
// values that define it, raw little-endian memory images one after another.
//
// For example a segment from (0, 0, 0) to (1, 2, 3) is 52 bytes:
//   17 00 00 00 | 0.0 0.0 0.0 | 1.0 2.0 3.0   (code 23, then six doubles).
#include <cstdint>

#include "geometry/arcs/ZaGeCircArc3d.h"
#include "geometry/arcs/ZaGeEllipArc3d.h"
#include "geometry/curves/ZaGeLine3d.h"
#include "geometry/curves/ZaGeLineSeg3d.h"
#include "geometry/curves/ZaGeRay3d.h"
#include "geometry/nurbs/ZaGeNurbCurve3d.h"
#include "gi/clipengine/ExClipContext.h"
#include "runtime/io/ZaStreamBuf.h"

namespace ExClip {

namespace {

// Integer call sites name std::int32_t explicitly or pass a variable of that type, so a length
// takes four bytes in the stream whatever type the argument had.
template <class T>
void exClipPut(ZaStreamBuf* s, const T& v) {
  s->putBytes(&v, sizeof(T));  // the kernel runs on little-endian machines only
}

// The template argument fixes how many bytes are consumed, so a reader has to ask for the same
// type the writer put; a mismatch shifts every value after it.
template <class T>
T exClipGet(ZaStreamBuf* s) {
  T v{};
  s->getBytes(&v, sizeof(T));
  return v;
}

void exClipPutPoint(ZaStreamBuf* s, const ZaGePoint3d& p) {
  const double xyz[3] = {p.x, p.y, p.z};
  s->putBytes(xyz, sizeof xyz);
}

void exClipPutVector(ZaStreamBuf* s, const ZaGeVector3d& v) { exClipPutPoint(s, ZaGePoint3d(v.x, v.y, v.z)); }

// Takes in one read the 24 bytes that exClipPutPoint writes, and that exClipPutVector writes
// through it, so points and vectors are alike in the stream.
ZaGePoint3d exClipGetPoint(ZaStreamBuf* s) {
  double xyz[3] = {0.0, 0.0, 0.0};
  s->getBytes(xyz, sizeof xyz);
  return {xyz[0], xyz[1], xyz[2]};
}

ZaGeVector3d exClipGetVector(ZaStreamBuf* s) { return exClipGetPoint(s).asVector(); }

// A count of the stream, refused before anything is sized when it is
// negative or the bytes left cannot hold that many elements.
std::uint32_t exClipGetCount(ZaStreamBuf* s, std::uint32_t size) {
  const std::int32_t n = exClipGet<std::int32_t>(s);
  if (n < 0) throw ZaError(eInvalidInput);
  const std::uint64_t len = s->length(), pos = s->tell();
  // The guard on len > pos keeps the unsigned subtraction from wrapping when the position is at or
  // past the end. With 40 bytes left and 24-byte points, 40 / 24 gives 1, so a count of 1 passes
  // and a count of 2 throws.
  if (std::uint64_t(n) > (len > pos ? len - pos : 0) / size) throw ZaError(eEndOfFile);
  return std::uint32_t(n);
}

// Each array goes out behind its own count, because exClipLoadNurbs sizes its arrays from these
// counts in the same order. A curve of degree 1 with four knots, two points and no weights takes 4
// + 4 + 32 + 4 + 48 + 4 + 1 = 97 bytes after the code. The rational flag is not stored; an absence
// of weights shows as a weight count of 0.
void exClipSaveNurbs(const ZaGeNurbCurve3d& c, ZaStreamBuf* s) {
  int degree = 0;
  bool rational = false, periodic = false;
  ZaGeKnotVector knots(ZaGeKnotVector::globalKnotTolerance);
  ZaGePoint3dArray points;
  ZaGeDoubleArray weights;
  c.getDefinitionData(degree, rational, periodic, knots, points, weights);
  exClipPut<std::int32_t>(s, degree);
  exClipPut<std::int32_t>(s, knots.length());
  if (knots.length()) s->putBytes(knots.getPtr(), std::uint32_t(knots.length()) * sizeof(double));
  exClipPut<std::int32_t>(s, std::int32_t(points.length()));
  for (const ZaGePoint3d& p : points) exClipPutPoint(s, p);
  exClipPut<std::int32_t>(s, std::int32_t(weights.length()));
  if (!weights.isEmpty()) s->putBytes(weights.asArrayPtr(), weights.length() * sizeof(double));
  s->putByte(periodic ? 1 : 0);
}

ZaGeCurve3d* exClipLoadNurbs(ZaStreamBuf* s) {
  ZaGeKnotVector knots(ZaGeKnotVector::globalKnotTolerance);
  const std::int32_t degree = exClipGet<std::int32_t>(s);
  if (const std::uint32_t nK = exClipGetCount(s, sizeof(double))) {
    // The vector must have its full length before the raw read, which writes straight into its
    // storage. A count of 0 skips both steps.
    knots.setLogicalLength(int(nK));
    s->getBytes(knots.asArrayPtr(), nK * sizeof(double));
  }
  ZaGePoint3dArray points;
  // The element size passed here is three doubles, the stored size of a point, so the check
  // matches what the loop below will read.
  points.resize(exClipGetCount(s, 3 * sizeof(double)));
  for (ZaGePoint3d& p : points) p = exClipGetPoint(s);
  ZaGeDoubleArray weights;
  if (const std::uint32_t nW = exClipGetCount(s, sizeof(double))) {
    weights.resize(nW);
    s->getBytes(weights.asArrayPtr(), nW * sizeof(double));
  }
  const bool periodic = s->getByte() != 0;
  return new ZaGeNurbCurve3d(degree, knots, points, weights, periodic);
}

// The radius comes before the reference vector here, while the constructor used in exClipLoadArc
// takes them the other way round. The record is 96 bytes after the code.
void exClipSaveArc(const ZaGeCircArc3d& a, ZaStreamBuf* s) {
  exClipPutPoint(s, a.center()), exClipPutVector(s, a.normal()), exClipPut(s, a.radius());
  exClipPutVector(s, a.refVec()), exClipPut(s, a.startAng()), exClipPut(s, a.endAng());
}

// Each radius follows its own axis in the stream; the constructor in exClipLoadEllipse wants both
// axes first and then both radii.
void exClipSaveEllipse(const ZaGeEllipArc3d& e, ZaStreamBuf* s) {
  exClipPutPoint(s, e.center()), exClipPutVector(s, e.majorAxis()), exClipPut(s, e.majorRadius());
  exClipPutVector(s, e.minorAxis()), exClipPut(s, e.minorRadius());
  exClipPut(s, e.startAng()), exClipPut(s, e.endAng());
}

// Every value is read into a local first, because C++ leaves the evaluation order of constructor
// arguments open and the stream has to be read in the order it was written.
ZaGeCurve3d* exClipLoadArc(ZaStreamBuf* s) {
  const ZaGePoint3d c = exClipGetPoint(s);
  const ZaGeVector3d n = exClipGetVector(s);
  const double r = exClipGet<double>(s);
  const ZaGeVector3d ref = exClipGetVector(s);
  const double a0 = exClipGet<double>(s), a1 = exClipGet<double>(s);
  return new ZaGeCircArc3d(c, n, ref, r, a0, a1);
}

ZaGeCurve3d* exClipLoadEllipse(ZaStreamBuf* s) {
  const ZaGePoint3d c = exClipGetPoint(s);
  const ZaGeVector3d major = exClipGetVector(s);
  const double r1 = exClipGet<double>(s);
  const ZaGeVector3d minor = exClipGetVector(s);
  const double r2 = exClipGet<double>(s), a0 = exClipGet<double>(s), a1 = exClipGet<double>(s);
  return new ZaGeEllipArc3d(c, major, minor, r1, r2, a0, a1);
}

}  // namespace

// Dispatches on the exact type, not on isKindOf as geCurveType does, since loading has to rebuild
// the same class. A null curve is written as code 0 alone, and a type without a case as its code
// alone, with no values behind it.
void ClipContext::geCurveSave(const ZaGeCurve3d* curve, ZaStreamBuf* stream) {
  const std::int32_t code = curve ? std::int32_t(curve->type()) : 0;
  exClipPut(stream, code);
  switch (code) {
    case ZaGe::kCircArc3d: return exClipSaveArc(static_cast<const ZaGeCircArc3d&>(*curve), stream);
    case ZaGe::kEllipArc3d: return exClipSaveEllipse(static_cast<const ZaGeEllipArc3d&>(*curve), stream);
    case ZaGe::kLine3d:
    // Lines and rays share one layout of point and direction, so only the code tells them apart on
    // loading.
    case ZaGe::kRay3d: {
      const auto& l = static_cast<const ZaGeLinearEnt3d&>(*curve);
      return exClipPutPoint(stream, l.pointOnLine()), exClipPutVector(stream, l.direction());
    }
    case ZaGe::kLineSeg3d: {
      const auto& l = static_cast<const ZaGeLineSeg3d&>(*curve);
      return exClipPutPoint(stream, l.startPoint()), exClipPutPoint(stream, l.endPoint());
    }
    case ZaGe::kNurbCurve3d: return exClipSaveNurbs(static_cast<const ZaGeNurbCurve3d&>(*curve), stream);
    default: return;
  }
}

// Returns a new curve that the caller owns; geCurveKill is the matching delete. A code without a
// case gives null after just the four bytes of the code have been consumed.
ZaGeCurve3d* ClipContext::geCurveLoad(ZaStreamBuf* stream) {
  ZaGePoint3d p;
  switch (exClipGet<std::int32_t>(stream)) {
    case ZaGe::kCircArc3d: return exClipLoadArc(stream);
    case ZaGe::kEllipArc3d: return exClipLoadEllipse(stream);
    // The comma operator makes sure the point is read before the vector. With both reads as
    // constructor arguments the compiler could swap them.
    case ZaGe::kLine3d: return p = exClipGetPoint(stream), new ZaGeLine3d(p, exClipGetVector(stream));
    case ZaGe::kLineSeg3d: return p = exClipGetPoint(stream), new ZaGeLineSeg3d(p, exClipGetPoint(stream));
    case ZaGe::kRay3d: return p = exClipGetPoint(stream), new ZaGeRay3d(p, exClipGetVector(stream));
    case ZaGe::kNurbCurve3d: return exClipLoadNurbs(stream);
    default: return nullptr;
  }
}

}  // namespace ExClip
