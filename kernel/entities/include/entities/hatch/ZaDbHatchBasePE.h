// The base hatch extension for drawing hatches: the neutral loop, style and
// fill queries that devices ask of a hatch, forwarded to ZaDbHatch.
#pragma once

#include "database/root/ZaDbBasePEs.h"

class ZaDbBaseHatchPEImpl : public ZaDbBaseHatchPE {
 public:
  int numLoops(const ZaRxObject* hatch) const override;
  int loopTypeAt(const ZaRxObject* hatch, int index) const override;
  void getLoopAt(const ZaRxObject* hatch, int index, ZaArray<ZaGeCurve2d*>& edges) const override;
  void getLoopAt(const ZaRxObject* hatch, int index, ZaArray<ZaGePoint2d>& vertices,
                 ZaArray<double>& bulges) const override;
  int hatchStyle(const ZaRxObject* hatch) const override;
  bool isGradient(const ZaRxObject* hatch) const override;
  bool isSolidFill(const ZaRxObject* hatch) const override;
  bool isReallyHatch(const ZaRxObject* hatch) const override;
};

/// Attaches the one instance to the hatch class (rxInit) and takes it off
/// again (rxUninit); the entities module calls both.
struct ZaDbHatchBasePEAttachment {
  static void rxInit();
  static void rxUninit();
};
