// Recording of the 2D and 3D curve queries with the replay recorder: the
// operator bracket and the bound-block sequence both curve handles share.
#pragma once

#include <memory>
#include <type_traits>

#include "geometry/basics/ZaGeInterval.h"
#include "geometry/basics/ZaGeReplay.h"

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

namespace ZaGeCurveRecording {

/// Kind code of a 2D entity as the result of an operator.
constexpr int kResult2d = 0x1001;

// Runs the edit `run` of `curve` (returning bool or nothing), recorded as
// operation `opName` of operator `Op` with `args` when that operator is
// enabled; the recording ends with the result and the curve itself (not
// owned) as the result entity. A throw from `run` destroys the operator
// without stopping it and passes on.
template <class Op, class Curve, class Run, class... Args>
auto recordedEdit(const Curve& curve, const char* opName, Run run, const Args&... args) {
  using Result = decltype(run());
  if (!ZaReplayManager::isOperatorEnabled(Op::StaticName, nullptr)) return run();
  std::unique_ptr<Op> op(Op::create(curve, opName, args...));
  ZaReplayManager::startOperator(op.get());
  if constexpr (std::is_void_v<Result>) {
    run();
    op->setResult(&curve, kResult2d, false);
    ZaReplayManager::stopOperator(op.get());
  } else {
    const Result result = run();
    op->setBoolResult(result);
    op->setResult(&curve, kResult2d, false);
    ZaReplayManager::stopOperator(op.get());
    return result;
  }
}

}  // namespace ZaGeCurveRecording
