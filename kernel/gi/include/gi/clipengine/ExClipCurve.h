// The work record of one curve clip: the curve, its clip kind (linear,
// circular, elliptical, NURBS) and a geometric plane kept for the crossings.
#pragma once

#include "geometry/basics/ZaGeVector3d.h"

class ZaGeCurve3d;
class ZaGePlane;

namespace ExClip {

/// Clip kinds of curves: the geometry library's entity kinds, -1 for a
/// curve the engine does not clip.
enum CurveKind : int { kCurveNone = -1, kCurveCircArc = 11, kCurveEllipArc = 17, kCurveLinear = 21, kCurveNurb = 42 };

struct CurveClipData {
  const ZaGeCurve3d* curve = nullptr;
  int kind = kCurveNone;
  ZaGePlane* plane = nullptr;
  ZaGeVector3dArray derivatives;

  CurveClipData() = default;
  CurveClipData(const CurveClipData&) = delete;
  CurveClipData& operator=(const CurveClipData&) = delete;
  ~CurveClipData() { killPlane(); }
  /// The plane object, made on first use and kept.
  ZaGePlane* getPlane();
  void killPlane();
};

}  // namespace ExClip
