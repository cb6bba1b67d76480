// How a host draws the sheet of a paper layout: a protocol extension of the
// layout class. The system attaches none; a host that attaches one takes
// over each part of the sheet it answers true for.
#pragma once

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"

class ZaDbLayout;
class ZaGiWorldDraw;
class ZaGePoint3d;

class ZaDbLayoutPaperPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLayoutPaperPE);
  /// Each takes the four corners (lower left, upper left, upper right,
  /// lower right) and answers true when it drew the part itself.
  virtual bool drawPaperSheet(const ZaDbLayout* layout, ZaGiWorldDraw* wd, const ZaGePoint3d* corners) = 0;
  virtual bool drawPaperBorder(const ZaDbLayout* layout, ZaGiWorldDraw* wd, const ZaGePoint3d* corners) = 0;
  virtual bool drawPrintableArea(const ZaDbLayout* layout, ZaGiWorldDraw* wd, const ZaGePoint3d* corners) = 0;
};
