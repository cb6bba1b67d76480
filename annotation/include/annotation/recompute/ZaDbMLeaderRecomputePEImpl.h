// The multileader recompute extension: the break gaps of leader lines and
// dog-legs from the multileader's break data.
#pragma once

#include "entities/mleader/ZaDbMLeaderRecomputePE.h"

/// Holds no state; one static instance serves every multileader.
///
/// Example: a straight leader line from (0,0) to (10,0) crossed at (5,0)
/// by a line of its break data, with a style break size of 1, stores the
/// gap (4.5,0)-(5.5,0) for segment 0.
class ZaDbMLeaderRecomputePEImpl : public ZaDbMLeaderRecomputePE {
 public:
  /// eNotApplicable for a null multileader, breaks switched off, no break
  /// data or no style; otherwise the first failure of storing the gaps.
  ZaResult recomputeBreakPoints(ZaDbMLeader* leader) override;
};
