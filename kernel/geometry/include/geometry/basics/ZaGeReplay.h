// The geometry replay recorder as seen by the curve and surface queries that
// record themselves: "closestpoint", "Findboundingbox" and "ProjectPoint".
//
// MINIMAL VERSION: recording is not built yet. isOperatorEnabled answers
// false at once and inline, so a recorded query costs nothing over a plain
// forward; the operator classes accept their inputs and outputs and keep
// nothing. The recorder proper replaces this header with the same names.
#pragma once

#include "geometry/basics/ZaGePoint2d.h"
#include "runtime/base/ZaMemory.h"

/// One recorded call: its inputs at creation, its outputs before stop.
class ZaReplayOperator {
 public:
  ZA_HEAP_OPERATORS()
  virtual ~ZaReplayOperator() = default;
};

/// The process-wide switchboard of the recorder.
class ZaReplayManager {
 public:
  /// Whether a call of operator `name` (with `secondName`, may be null) is to
  /// be recorded now. Never fails.
  static constexpr bool isOperatorEnabled(const char* /*name*/, const char* /*secondName*/) {
    return false;
  }
  /// Opens the recording of `op` with its inputs.
  static void startOperator(ZaReplayOperator* /*op*/) {}
  /// Closes the recording of `op` with the outputs given since the start.
  static void stopOperator(ZaReplayOperator* /*op*/) {}
};

/// The "closestpoint" operator.
class ZaGeReplayClosestPointTo : public ZaReplayOperator {
 public:
  /// Any of the creation forms: the curve or surface, the query, tolerance
  /// and the flag telling whether results are points on curves.
  template <class... Inputs>
  static ZaGeReplayClosestPointTo* create(const Inputs&...) {
    return new ZaGeReplayClosestPointTo;
  }
  template <class P>
  void setPoint(const P&) {}
  template <class P>
  void setPoints(const P&, const P&) {}
  void setParam(double) {}
  void setParams(double, double) {}
};

/// The "Findboundingbox" operator.
class ZaGeReplayFindBoundingBox : public ZaReplayOperator {
 public:
  /// (curve, range, box flag, owns-curve flag).
  template <class... Inputs>
  static ZaGeReplayFindBoundingBox* create(const Inputs&...) {
    return new ZaGeReplayFindBoundingBox;
  }
  template <class Block>
  void setBlock(const Block&) {}
};

/// The "ProjectPoint" operator.
class ZaGeReplayProjectPoint : public ZaReplayOperator {
 public:
  /// (curve or surface, point, tolerance value, flag).
  template <class... Inputs>
  static ZaGeReplayProjectPoint* create(const Inputs&...) {
    return new ZaGeReplayProjectPoint;
  }
  /// Appends a query point to the "projection" list.
  template <class P>
  void appendProjection(const P&) {}
  /// The result as a 2D point ("point2d"), held by the operator.
  void setPoint2d(const ZaGePoint2d&) {}
  void setHasPoint(bool) {}
  void setCoords(int) {}
  void setOutputPresent() {}
};

/// The "joinwith" operator: a join of two curves.
class ZaGeReplayJoinWith : public ZaReplayOperator {
 public:
  static constexpr const char* StaticName = "joinwith";
  /// (curve, other curve, tolerance).
  template <class... Inputs>
  static ZaGeReplayJoinWith* create(const Inputs&...) {
    return new ZaGeReplayJoinWith;
  }
  /// The joined curve (kind code 0x1002 for a 3D entity), held by the
  /// operator only when `owns`.
  template <class Entity>
  void setResult(const Entity*, int /*kindCode*/, bool /*owns*/) {}
};

/// The "setfitinfo" operator: an edit of the fit data of a curve.
class ZaGeReplaySetFitInfo : public ZaReplayOperator {
 public:
  static constexpr const char* StaticName = "setfitinfo";
  /// (copy of the curve before the edit, operation name, arguments...).
  template <class... Inputs>
  static ZaGeReplaySetFitInfo* create(const Inputs&...) {
    return new ZaGeReplaySetFitInfo;
  }
  void setBoolResult(bool) {}
  /// The edited curve (kind code 0x1001 for a 2D entity), held by the
  /// operator only when `owns`.
  template <class Entity>
  void setResult(const Entity*, int /*kindCode*/, bool /*owns*/) {}
};

/// The "curve2d3dmodification" operator: a shape edit or query of a curve.
class ZaGeReplayCurve2d3dModification : public ZaReplayOperator {
 public:
  static constexpr const char* StaticName = "curve2d3dmodification";
  template <class... Inputs>
  static ZaGeReplayCurve2d3dModification* create(const Inputs&...) {
    return new ZaGeReplayCurve2d3dModification;
  }
  void setBoolResult(bool) {}
  /// Shares the output arrays of an intersection.
  template <class Points, class Params>
  void setOutputs(const Points&, const Params*) {}
  template <class Entity>
  void setResult(const Entity*, int /*kindCode*/, bool /*owns*/) {}
};

/// The "CurvesIntersections" operator of the 3D curve-curve intersector and
/// the "CurvesIntersections2D" one of the 2D intersector.
template <int Dim>
class ZaGeReplayCurvesIntersectorT : public ZaReplayOperator {
 public:
  /// (both curves, both ranges, both ignore-domain flags, stop-at-first flag).
  template <class... Inputs>
  static ZaGeReplayCurvesIntersectorT* create(const Inputs&...) {
    return new ZaGeReplayCurvesIntersectorT;
  }
  void setAnalytic(bool) {}
  void setSuccess(bool) {}
  template <class Records>
  void setResult(const Records&, bool /*swap*/) {}
};
using ZaGeReplayCurvesIntersector = ZaGeReplayCurvesIntersectorT<3>;
using ZaGeReplayCurvesIntersector2d = ZaGeReplayCurvesIntersectorT<2>;
/// The "CurveSelfIntersections" operator: (curve, range, tolerance), then
/// the success flag and the records.
using ZaGeReplayCurveSelfIntersectionDetector = ZaGeReplayCurvesIntersectorT<1>;

