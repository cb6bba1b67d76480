// The protocol extension that computes a multileader's break gaps: the
// recompute module attaches one to the multileader class; without one, a
// multileader keeps the gaps it has.
#pragma once

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"
#include "runtime/rx/ZaError.h"

class ZaDbMLeader;

/// Recomputes where the objects of a multileader's break data cut its
/// leader lines and dog-legs, and stores the gaps in the multileader. The
/// class carries no pseudo-constructor.
class ZaDbMLeaderRecomputePE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbMLeaderRecomputePE);
  /// `leader` open for write; eNotApplicable when there is nothing to do.
  virtual ZaResult recomputeBreakPoints(ZaDbMLeader* leader) = 0;
};
