// A curve-curve intersector run recorded for replay when the recorder
// enables it ("Intersections" or the intersector's own operator name).
#pragma once

#include <memory>

#include "geometry/basics/ZaGeReplay.h"

/// Runs `run` (an exception counts as no result); when recording is on, the
/// operator `makeOp` makes is open around the run and `finish(op, ok)`
/// stores the outcome in it.
template <class Run, class MakeOp, class Finish>
bool zaGeRunRecordedIntersector(const char* operatorName, Run run, MakeOp makeOp, Finish finish) {
  const auto runCaught = [&run] {
    try {
      return run();
    } catch (...) {
      return false;
    }
  };
  if (!ZaReplayManager::isOperatorEnabled("Intersections", nullptr) &&
      !ZaReplayManager::isOperatorEnabled(operatorName, nullptr))
    return runCaught();
  auto op = makeOp();
  ZaReplayManager::startOperator(op.get());
  const bool ok = runCaught();
  finish(*op, ok);
  ZaReplayManager::stopOperator(op.get());
  return ok;
}
