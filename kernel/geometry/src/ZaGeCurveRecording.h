// Recording of the 2D and 3D curve queries with the replay recorder: the
// operator bracket and the bound-block sequence both curve handles share.
#pragma once

#include <memory>

#include "ZaGeInterval.h"
#include "ZaGeReplay.h"

namespace ZaGeCurveRecording {

// Runs `run` inside the recording of `op` and hands its result to `out`
// before the recording is closed. A throw from `run` destroys the operator
// without stopping it and passes on.
template <class Op, class Run, class Out>
auto recorded(Op* op, Run run, Out out) {
  std::unique_ptr<Op> holder(op);
  ZaReplayManager::startOperator(op);
  auto result = run();
  out(*op, result);
  ZaReplayManager::stopOperator(op);
  return result;
}

inline bool closestPointRecording() { return ZaReplayManager::isOperatorEnabled("closestpoint", nullptr); }
inline bool boundingBoxRecording() { return ZaReplayManager::isOperatorEnabled("Findboundingbox", nullptr); }

// The whole parameter line, recorded by the bound-block forms without a range.
inline const ZaGeInterval kUnboundedRange;

// Runs the bound-block query `run` of `curve` over `range`, recorded as a
// bounding-box search when that operator is enabled; `exact` is false for
// the axis-aligned forms.
template <class Curve, class Run>
auto boundBlock(const Curve& curve, const ZaGeInterval& range, bool exact, Run run) {
  if (!boundingBoxRecording()) return run();
  return recorded(ZaGeReplayFindBoundingBox::create(curve, range, exact, false), run,
                  [](ZaGeReplayFindBoundingBox& op, const auto& block) { op.setBlock(block); });
}

}  // namespace ZaGeCurveRecording
