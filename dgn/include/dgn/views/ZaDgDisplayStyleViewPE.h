// The protocol extension through which drawing code reaches a view's
// display style: the record the view names and the record it is to take.
#pragma once

#include "dgn/elements/ZaDgElementId.h"
#include "runtime/rx/RxClass.h"

class ZaDgView;

class ZaDgDisplayStyleViewPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgDisplayStyleViewPE);
  // One instance lives as long as the process; counting does nothing.
  void addRef() override {}
  void release() override {}
  /// The view's display style record; null for a null view or none.
  virtual ZaDgElementId getDisplayStyle(const ZaDgView* view) const;
  /// Needs write access on the view; as ZaDgView::setDisplayStyleId.
  virtual void setDisplayStyle(ZaDgView* view, const ZaDgElementId& style) const;
};

/// Registers the extension and attaches it to ZaDgView, and takes it away.
void zadgInitDisplayStyleViewPE();
void zadgUninitDisplayStyleViewPE();
